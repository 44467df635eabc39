// A record of the GL state that screen-space drawing touches, to check that a draw
// leaves it as found.
#ifndef TARNEL_TESTS_SUPPORT_GLSTATESNAPSHOT_H
#define TARNEL_TESTS_SUPPORT_GLSTATESNAPSHOT_H

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>

namespace gltest {

// Copies GL state into plain members through queries, so two copies taken around a draw can be
// compared and printed. A test would typically call setUnusualState, take a snapshot with take or
// takeWide, draw, pass the snapshot to stateKept and finish with clearUnusualState. stateKept
// takes the second snapshot itself, as wide as the first, and compares the two with operator==;
// describe supplies the text for a mismatch. Each of these steps works on the current GL context,
// so the same one must stay current from the first snapshot to the check.
struct GLStateSnapshot {
  // GL counts a matrix stack with nothing pushed as depth 1, but an empty attribute stack as depth
  // 0.
  GLint matrixMode = 0, modelviewDepth = 0, projectionDepth = 0, attribDepth = 0;
  GLint clientAttribDepth = 0;
  // Column-major, as GL returns them: element 12 is the x translation, not element 3.
  std::array<GLdouble, 16> modelview{}, projection{};
  std::array<GLint, 4> viewport{};
  // In the order of caps in take: lighting, depth test, blending, culling, 2D texturing, light 0,
  // colour material. describe prints them in this order without names.
  std::array<GLboolean, 7> enabled{};
  GLint blendSrc = 0, blendDst = 0, depthFunc = 0, shadeModel = 0, unpackAlignment = 0;
  // GL returns two values here, the front mode and then the back mode, so the array needs both
  // places.
  std::array<GLint, 2> polygonMode{};
  GLboolean depthMask = GL_FALSE;
  std::array<GLfloat, 4> color{};

  // Only in a wide snapshot (takeWide), for code that promises to keep every state:
  // the stencil, scissor and normalising enables, the pack alignment, the culled face,
  // the colour write mask, the raster position, the stencil state and the scissor box.
  bool wide = false;
  // In the order of caps in takeWide: stencil test, scissor test, normalising.
  std::array<GLboolean, 3> moreEnabled{};
  GLint packAlignment = 0, cullFaceMode = 0;
  std::array<GLboolean, 4> colorMask{};
  std::array<GLfloat, 4> rasterPosition{};
  // Function, reference, value mask, fail, depth-fail and pass operations, write mask.
  std::array<GLint, 7> stencil{};
  std::array<GLint, 4> scissor{};

  static GLStateSnapshot take() {
    GLStateSnapshot s;
    glGetIntegerv(GL_MATRIX_MODE, &s.matrixMode);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &s.modelviewDepth);
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &s.projectionDepth);
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &s.attribDepth);
    glGetIntegerv(GL_CLIENT_ATTRIB_STACK_DEPTH, &s.clientAttribDepth);
    glGetDoublev(GL_MODELVIEW_MATRIX, s.modelview.data());
    glGetDoublev(GL_PROJECTION_MATRIX, s.projection.data());
    glGetIntegerv(GL_VIEWPORT, s.viewport.data());
    // The loop below runs over the size of enabled, not of caps, so a capability added here needs
    // the array enlarged with it.
    const GLenum caps[] = {GL_LIGHTING,   GL_DEPTH_TEST, GL_BLEND,         GL_CULL_FACE,
                           GL_TEXTURE_2D, GL_LIGHT0,     GL_COLOR_MATERIAL};
    for (std::size_t i = 0; i < s.enabled.size(); ++i) s.enabled[i] = glIsEnabled(caps[i]);
    glGetIntegerv(GL_BLEND_SRC, &s.blendSrc);
    glGetIntegerv(GL_BLEND_DST, &s.blendDst);
    glGetIntegerv(GL_DEPTH_FUNC, &s.depthFunc);
    glGetIntegerv(GL_SHADE_MODEL, &s.shadeModel);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &s.unpackAlignment);
    glGetIntegerv(GL_POLYGON_MODE, s.polygonMode.data());
    glGetBooleanv(GL_DEPTH_WRITEMASK, &s.depthMask);
    glGetFloatv(GL_CURRENT_COLOR, s.color.data());
    return s;
  }

  static GLStateSnapshot takeWide() {
    // Starting from take keeps the common members the same in both kinds, which lets a narrow and
    // a wide snapshot be compared.
    GLStateSnapshot s = take();
    s.wide = true;
    const GLenum caps[] = {GL_STENCIL_TEST, GL_SCISSOR_TEST, GL_NORMALIZE};
    for (std::size_t i = 0; i < s.moreEnabled.size(); ++i) s.moreEnabled[i] = glIsEnabled(caps[i]);
    glGetIntegerv(GL_PACK_ALIGNMENT, &s.packAlignment);
    glGetIntegerv(GL_CULL_FACE_MODE, &s.cullFaceMode);
    glGetBooleanv(GL_COLOR_WRITEMASK, s.colorMask.data());
    glGetFloatv(GL_CURRENT_RASTER_POSITION, s.rasterPosition.data());
    const GLenum stencil[] = {GL_STENCIL_FUNC,
                              GL_STENCIL_REF,
                              GL_STENCIL_VALUE_MASK,
                              GL_STENCIL_FAIL,
                              GL_STENCIL_PASS_DEPTH_FAIL,
                              GL_STENCIL_PASS_DEPTH_PASS,
                              GL_STENCIL_WRITEMASK};
    for (std::size_t i = 0; i < s.stencil.size(); ++i) glGetIntegerv(stencil[i], &s.stencil[i]);
    glGetIntegerv(GL_SCISSOR_BOX, s.scissor.data());
    return s;
  }

  // Floating-point values are compared exactly, so a matrix must come back bit for bit, as a push
  // and pop gives, and not through an inverse transform that rounds. The wide members count only
  // if both sides are wide. One narrow snapshot can therefore equal two wide ones that differ from
  // each other, and wide itself is not compared.
  bool operator==(const GLStateSnapshot& o) const {
    return matrixMode == o.matrixMode && modelviewDepth == o.modelviewDepth &&
           projectionDepth == o.projectionDepth && attribDepth == o.attribDepth &&
           clientAttribDepth == o.clientAttribDepth && modelview == o.modelview &&
           projection == o.projection && viewport == o.viewport && enabled == o.enabled &&
           blendSrc == o.blendSrc && blendDst == o.blendDst && depthFunc == o.depthFunc &&
           shadeModel == o.shadeModel && unpackAlignment == o.unpackAlignment &&
           polygonMode == o.polygonMode && depthMask == o.depthMask && color == o.color &&
           (!wide || !o.wide ||
            (moreEnabled == o.moreEnabled && packAlignment == o.packAlignment &&
             cullFaceMode == o.cullFaceMode && colorMask == o.colorMask &&
             rasterPosition == o.rasterPosition && stencil == o.stencil && scissor == o.scissor));
  }

  std::string describe() const {
    std::ostringstream out;
    // With nothing pushed the stacks read 1/1/0/0.
    out << "mode " << matrixMode << ", stacks " << modelviewDepth << "/" << projectionDepth << "/"
        << attribDepth << "/" << clientAttribDepth << ", viewport " << viewport[0] << " "
        << viewport[1] << " " << viewport[2] << " " << viewport[3] << ", enabled";
    // GLboolean is an unsigned char, which a stream would write as a raw character; the cast
    // prints 0 or 1.
    for (GLboolean e : enabled) out << " " << int(e);
    out << ", blend " << blendSrc << " " << blendDst << ", depth func " << depthFunc << ", mask "
        << int(depthMask) << ", shade " << shadeModel << ", polygon " << polygonMode[0] << " "
        << polygonMode[1] << ", unpack " << unpackAlignment << ", colour " << color[0] << " "
        << color[1] << " " << color[2] << " " << color[3] << ", modelview[0,12] " << modelview[0]
        << " " << modelview[12] << ", projection[0,12] " << projection[0] << " " << projection[12];
    // In a narrow snapshot the remaining members still hold their initial zeros, which would read
    // like real state.
    if (!wide) return out.str();
    out << ", stencil/scissor/normalize";
    for (GLboolean e : moreEnabled) out << " " << int(e);
    out << ", pack " << packAlignment << ", cull " << cullFaceMode << ", colour mask "
        << int(colorMask[0]) << int(colorMask[1]) << int(colorMask[2]) << int(colorMask[3])
        << ", raster " << rasterPosition[0] << " " << rasterPosition[1] << " " << rasterPosition[2]
        << ", stencil";
    for (GLint v : stencil) out << " " << v;
    out << ", scissor " << scissor[0] << " " << scissor[1] << " " << scissor[2] << " "
        << scissor[3];
    return out.str();
  }
};

// Sets state unlike the defaults that screen-space drawing changes, so a draw that
// fails to restore it shows: lighting, depth test and culling on, an odd blend
// function, line polygons, flat shading, a coloured current colour, unpack
// alignment 2, and non-identity matrices.
inline void setUnusualState() {
  glEnable(GL_LIGHTING);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  // Blending off is GL's default, set here explicitly so that a draw which turns it on and leaves
  // it on shows up.
  glDisable(GL_BLEND);
  glBlendFunc(GL_DST_COLOR, GL_SRC_COLOR);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glShadeModel(GL_FLAT);
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
  glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
  glMatrixMode(GL_PROJECTION);
  // glOrtho multiplies the current matrix, so the identity must be loaded first.
  glLoadIdentity();
  glOrtho(-3, 3, -3, 3, -3, 3);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // The scale is applied to a vertex before the translation: (1, 1, 0) becomes (2, 2, 0) and then
  // (2.25, 2.5, 0), which the projection divides by 3 to (0.75, 0.83, 0). describe shows this
  // modelview as 2 and 0.25.
  glTranslated(0.25, 0.5, 0);
  glScaled(2, 2, 2);
}

// Undoes setUnusualState for the tests that follow.
inline void clearUnusualState() {
  // Goes back to GL's defaults, not to whatever was set before setUnusualState. Blending and the
  // depth mask are left out because setUnusualState gives them their default values.
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glBlendFunc(GL_ONE, GL_ZERO);
  glDepthFunc(GL_LESS);
  glShadeModel(GL_SMOOTH);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glColor4f(1, 1, 1, 1);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // The modelview matrix comes last so that the matrix mode also ends at its default.
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

// Succeeds when the state now equals before (as widely as before was taken) and GL reports
// no error.
inline ::testing::AssertionResult stateKept(const GLStateSnapshot& before) {
  // Read before the second snapshot, so an error raised by the queries is not blamed on the draw.
  // An error already pending before the draw is reported as well, so start with none.
  const GLenum error = glGetError();
  const GLStateSnapshot after = before.wide ? GLStateSnapshot::takeWide() : GLStateSnapshot::take();
  // An error takes precedence: the message then does not say whether the state changed too.
  if (error != GL_NO_ERROR)
    return ::testing::AssertionFailure() << "GL error " << error << " after drawing";
  if (after == before) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "GL state changed\n before: " << before.describe() << "\n after:  " << after.describe();
}

}  // namespace gltest

#endif
