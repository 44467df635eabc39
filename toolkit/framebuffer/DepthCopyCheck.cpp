// Whether the context copies depth exactly with glCopyPixels.
#include "toolkit/framebuffer/DepthCopyCheck.h"

#include <GL/gl.h>

#include <cstddef>
#include <vector>

#include "toolkit/framebuffer/VekGLScope.h"

void drawDepthRamp() {
  glBegin(GL_POLYGON);
  glVertex3f(1.0f, 1.0f, -1.0f);
  glVertex3f(-1.0f, 1.0f, -1.0f);
  glVertex3f(-1.0f, -1.0f, 1.0f);
  glVertex3f(1.0f, -1.0f, 1.0f);
  glEnd();
}

void drawAndCopyDepthRamp(const VekViewport& v) {
  const int half = v.width / 2;
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // Left half, depth always written: the reference ramp in grey.
  glViewport(v.x, v.y, half, v.height);
  glDepthFunc(GL_ALWAYS);
  glColor4d(0.745098, 0.745098, 0.745098, 1.0);
  drawDepthRamp();

  // The raster position at the middle of the bottom edge takes the current colour, red:
  // every fragment of the copy below carries it.
  v.apply();
  glColor4d(1.0, 0.0, 0.0, 1.0);
  {
    const VekMatrixScope matrix;
    glLoadIdentity();
    glRasterPos2d(0.0, -1.0);
  }
  // Not the copy's colour by GL's rule; an implementation that gives copied fragments the
  // current colour instead shows them in blue (Mesa's llvmpipe does).
  glColor4d(0.0, 0.0, 1.0, 1.0);

  // Copy, depth not equal to the cleared far plane: the left half's depth lands in the
  // right half with red, except where the copied depth is exactly 1.0.
  glDepthFunc(GL_NOTEQUAL);
  glCopyPixels(v.x, v.y, half, v.height, GL_DEPTH);
}

void drawDepthCopyTest(const VekViewport& v) {
  drawAndCopyDepthRamp(v);
  const int half = v.width / 2;

  // Right half, depth equal: the ramp again in green, kept only where the copy was exact.
  glViewport(v.x + half, v.y, half, v.height);
  glColor4d(0.0, 1.0, 0.0, 1.0);
  glDepthFunc(GL_EQUAL);
  drawDepthRamp();
  v.apply();
}

DepthCopyCount countDepthCopy(const VekViewport& v) {
  const int half = v.width / 2;
  std::vector<unsigned char> rgb(static_cast<std::size_t>(half) * v.height * 3);
  DepthCopyCount count;
  if (rgb.empty()) return count;
  {
    const VekClientAttribScope pixelStore(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(v.x + half, v.y, half, v.height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  }
  for (std::size_t i = 0; i < rgb.size(); i += 3) {
    ++count.pixels;
    if (rgb[i] != 0 || rgb[i + 1] != 255 || rgb[i + 2] != 0) ++count.changed;
  }
  return count;
}

std::string depthCopyVerdict(const DepthCopyCount& count) {
  if (count.pixels == 0) return "Depth copies cannot be checked: the window has no pixels.";
  if (count.changed == 0) {
    return "Depth copies are exact: all " + std::to_string(count.pixels) +
           " copied pixels kept their depth.";
  }
  return "Depth copies are not exact: " + std::to_string(count.changed) + " of " +
         std::to_string(count.pixels) + " copied pixels changed their depth.";
}

bool depthCopyIsExact(const VekViewport& v) {
  DepthCopyCount count;
  {
    const VekAttribScope attributes(GL_ALL_ATTRIB_BITS);
    const VekMatrixScope projection(GL_PROJECTION);
    glLoadIdentity();
    const VekMatrixScope modelView(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glDepthRange(0.0, 1.0);
    drawDepthCopyTest(v);
    count = countDepthCopy(v);
  }
  return count.pixels > 0 && count.changed == 0;
}
