// Which primitives of a tree a solid sphere or cube of the same tree hides wholly, under the
// current matrices and state.
#include "csg/render/CsgHiddenPrimitives.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "toolkit/math/BoundingBox.h"
#include "toolkit/math/Matrix.h"
#include "toolkit/math/Vector.h"
#include "toolkit/shapes/GlutCone.h"
#include "toolkit/shapes/GlutCube.h"
#include "toolkit/shapes/GlutCylinder.h"
#include "toolkit/shapes/GlutSphere.h"
#include "toolkit/shapes/GlutTorus.h"

namespace {

// Whether the current state draws a plain depth-tested pass, in which a fragment behind the
// depth already stored leaves no trace: depth test LESS or LEQUAL with depth writes, no stencil,
// alpha test, polygon offset, stipple or clip plane, filled polygons, rendering to the frame
// buffer outside any display list.
bool plainDepthPass() {
  GLint function = 0;
  GLboolean depthWrites = GL_FALSE;
  GLint polygonModes[2] = {0, 0};
  GLint renderMode = 0;
  GLint list = 0;
  GLint clipPlanes = 0;
  glGetIntegerv(GL_DEPTH_FUNC, &function);
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
  glGetIntegerv(GL_POLYGON_MODE, polygonModes);
  glGetIntegerv(GL_RENDER_MODE, &renderMode);
  glGetIntegerv(GL_LIST_INDEX, &list);
  glGetIntegerv(GL_MAX_CLIP_PLANES, &clipPlanes);
  for (GLint plane = 0; plane < clipPlanes; ++plane) {
    if (glIsEnabled(static_cast<GLenum>(GL_CLIP_PLANE0 + plane))) return false;
  }
  return glIsEnabled(GL_DEPTH_TEST) && (function == GL_LESS || function == GL_LEQUAL) &&
         depthWrites && !glIsEnabled(GL_STENCIL_TEST) && !glIsEnabled(GL_ALPHA_TEST) &&
         !glIsEnabled(GL_POLYGON_OFFSET_FILL) && !glIsEnabled(GL_POLYGON_STIPPLE) &&
         polygonModes[0] == GL_FILL && polygonModes[1] == GL_FILL && renderMode == GL_RENDER &&
         list == 0;
}

// The leaves of the tree in the order CsgNode::draw draws them.
std::vector<VekShape*> treeLeaves(CsgNode& tree) {
  std::vector<VekShape*> leaves;
  std::vector<VekShape*> pending{tree.right().get(), tree.left().get()};
  while (!pending.empty()) {
    VekShape* shape = pending.back();
    pending.pop_back();
    if (shape == nullptr) continue;
    if (auto* node = dynamic_cast<CsgNode*>(shape)) {
      pending.push_back(node->right().get());
      pending.push_back(node->left().get());
    } else {
      leaves.push_back(shape);
    }
  }
  return leaves;
}

// Primitives whose draw does nothing but issue their colour and their fragments, so that a
// hidden one is left out by issuing its colour alone.
bool plainPrimitive(const VekShape& shape) {
  return dynamic_cast<const GlutSphere*>(&shape) || dynamic_cast<const GlutCube*>(&shape) ||
         dynamic_cast<const GlutCylinder*>(&shape) || dynamic_cast<const GlutCone*>(&shape) ||
         dynamic_cast<const GlutTorus*>(&shape);
}

// The distance from the centre of a sphere of radius 1, tessellated with this many slices
// around z and stacks along it, to the nearest plane of its faces: the tessellation holds the
// ball of that radius. Its vertices sit on rings at equal angles, and each band between two
// rings is made of planar trapezoids (triangles at the poles). 0 for fewer than 3 slices or
// 2 stacks, which close no solid.
double sphereInnerRadius(int slices, int stacks) {
  if (slices < 3 || stacks < 2) return 0.0;
  const double pi = 3.141592653589793;
  const double turn = 2.0 * pi / slices;
  double inner = 1.0;
  for (int band = 0; band < stacks; ++band) {
    const double top = pi * band / stacks;
    const double bottom = pi * (band + 1) / stacks;
    // Two points of the ring nearer the equator and one of the other span the face's plane.
    const double ring = std::sin(top) > std::sin(bottom) ? top : bottom;
    const double other = ring == top ? bottom : top;
    const Vector a(std::sin(ring), 0.0, std::cos(ring));
    const Vector b(std::sin(ring) * std::cos(turn), std::sin(ring) * std::sin(turn),
                   std::cos(ring));
    const Vector c(std::sin(other), 0.0, std::cos(other));
    const Vector normal = cross(b - a, c - a);
    inner = std::min(inner, std::fabs(dot(normal, a)) / normal.length());
  }
  return inner;
}

// A solid sphere or cube drawn in the same pass, as it hides what lies inside it: its
// transformation, its inverse, and the local region (a ball or a cube about the origin) that
// its tessellation holds.
struct Cover {
  const VekShape* shape = nullptr;
  BoundingBox box;
  double volume = 0.0;
  Matrix inverse;
  bool ball = true;
  // The radius of the ball, or the half side of the cube.
  double reach = 0.0;
  // Half the side of the local cube that holds every vertex.
  double extent = 0.0;
};

// Reach of the region kept clear of the cover's faces: rounding moves vertices by float
// epsilons, far less than this.
constexpr double kCoverShrink = 0.99;

bool coverOf(const VekShape& shape, Cover& cover) {
  if (!shape.solid()) return false;
  if (const auto* sphere = dynamic_cast<const GlutSphere*>(&shape)) {
    cover.ball = true;
    cover.extent = std::fabs(sphere->radius());
    cover.reach = std::fabs(sphere->radius()) *
                  sphereInnerRadius(sphere->slices(), sphere->stacks()) * kCoverShrink;
  } else if (const auto* cube = dynamic_cast<const GlutCube*>(&shape)) {
    cover.ball = false;
    cover.extent = std::fabs(cube->size()) / 2.0;
    cover.reach = std::fabs(cube->size()) / 2.0 * kCoverShrink;
  } else {
    return false;
  }
  shape.boundingBox(cover.box);
  if (cover.reach <= 0.0 || !cover.box.defined) return false;
  const Vector extent = cover.box.max - cover.box.min;
  cover.volume = extent.x * extent.y * extent.z;
  cover.shape = &shape;
  cover.inverse = shape.transformation().inverse();
  return true;
}

// Window depth gained per unit of local length along a view ray through the cover, under the
// current matrices; 0 where the cover's hiding cannot be relied on: a projection that is not
// orthographic, a cover cut by the near or far plane, or culling that would drop the faces the
// rays enter it by.
// The current pass's matrices and state, read once for all covers: the model-view matrix then
// the projection, the span of the depth range (negative when reversed), and culling.
struct PassState {
  Matrix eyeToClip;
  double depthSpan = 0.0;
  bool culling = false;
  // Whether culling drops back faces with counterclockwise front faces.
  bool cullsBackOfCounterclockwise = false;
};

PassState currentPassState() {
  PassState state;
  state.eyeToClip = Matrix(GL_MODELVIEW_MATRIX) * Matrix(GL_PROJECTION_MATRIX);
  GLdouble depthRange[2];
  glGetDoublev(GL_DEPTH_RANGE, depthRange);
  state.depthSpan = depthRange[1] - depthRange[0];
  state.culling = glIsEnabled(GL_CULL_FACE);
  GLint culled = 0;
  GLint front = 0;
  glGetIntegerv(GL_CULL_FACE_MODE, &culled);
  glGetIntegerv(GL_FRONT_FACE, &front);
  state.cullsBackOfCounterclockwise = culled == GL_BACK && front == GL_CCW;
  return state;
}

double coverDepthRate(const Cover& cover, const PassState& pass) {
  // Local to clip coordinates, column-major as GL keeps it.
  const Matrix localToClip = cover.shape->transformation() * pass.eyeToClip;
  const double* clip = localToClip.data();
  if (clip[3] != 0.0 || clip[7] != 0.0 || clip[11] != 0.0 || clip[15] != 1.0) return 0.0;
  const Vector rowX(clip[0], clip[4], clip[8]);
  const Vector rowY(clip[1], clip[5], clip[9]);
  const Vector rowZ(clip[2], clip[6], clip[10]);
  // The whole cover lies between the near and far planes, so no ray sees into it.
  for (const Vector& corner :
       {Vector(-1, -1, -1), Vector(1, -1, -1), Vector(-1, 1, -1), Vector(1, 1, -1),
        Vector(-1, -1, 1), Vector(1, -1, 1), Vector(-1, 1, 1), Vector(1, 1, 1)}) {
    const double z = dot(rowZ, corner * cover.extent) + clip[14];
    if (std::fabs(z) > 1.0 - 1e-6) return 0.0;
  }
  const Vector ray = cross(rowX, rowY);
  const double length = ray.length();
  if (length == 0.0) return 0.0;
  // With an orientation-keeping view (this determinant negative, as z grows away from the
  // eye) the faces rays enter by turn counterclockwise: front faces.
  const double determinant = dot(rowZ, ray);
  if (pass.culling && (!pass.cullsBackOfCounterclockwise || !(determinant < 0.0))) return 0.0;
  // A depth range reversed (far below near) makes the rate negative, and hides nothing.
  return std::fabs(determinant) / length / 2.0 * pass.depthSpan;
}

// Steps of the depth buffer that must separate a hidden primitive from its cover in the window,
// so that rounding never lets them tie.
constexpr double kHiddenDepthSteps = 64.0;

// Which leaves draw no fragment that survives the depth test of a plain pass: those wholly
// inside a solid sphere or cube of the same pass, far enough inside that its faces are nearer
// at every pixel they share.
std::vector<bool> hiddenLeaves(const std::vector<VekShape*>& leaves) {
  std::vector<bool> hidden(leaves.size(), false);
  std::vector<Cover> covers;
  for (const VekShape* leaf : leaves) {
    Cover cover;
    if (coverOf(*leaf, cover)) covers.push_back(cover);
  }
  if (covers.empty()) return hidden;
  // Largest first. A leaf inside a cover's region has a box of at most kCoverShrink cubed of
  // the cover's box volume, so only covers with boxes larger by a clear factor are compared
  // (boxes of equal primitives differ by rounding).
  std::sort(covers.begin(), covers.end(),
            [](const Cover& a, const Cover& b) { return a.volume > b.volume; });
  std::vector<double> rates(covers.size(), -1.0);
  const PassState pass = currentPassState();
  // Without a depth buffer every fragment passes: then no step is small enough.
  GLint depthBits = 0;
  glGetIntegerv(GL_DEPTH_BITS, &depthBits);
  const double neededGap = kHiddenDepthSteps * std::ldexp(1.0, -depthBits);
  for (std::size_t i = 0; i < leaves.size(); ++i) {
    if (!plainPrimitive(*leaves[i])) continue;
    BoundingBox box;
    leaves[i]->boundingBox(box);
    if (!box.defined) continue;
    const Vector extent = box.max - box.min;
    const double volume = extent.x * extent.y * extent.z;
    for (std::size_t c = 0; c < covers.size() && covers[c].volume > volume * 1.01 && !hidden[i];
         ++c) {
      const Cover& cover = covers[c];
      if (cover.shape == leaves[i] || box.min.x < cover.box.min.x || box.min.y < cover.box.min.y ||
          box.min.z < cover.box.min.z || box.max.x > cover.box.max.x ||
          box.max.y > cover.box.max.y || box.max.z > cover.box.max.z) {
        continue;
      }
      // The least distance, in the cover's local coordinates, from the leaf's box to the
      // region the cover's faces enclose; the box holds every vertex the leaf draws.
      double gap = cover.reach;
      for (const Vector& corner :
           {Vector(box.min.x, box.min.y, box.min.z), Vector(box.max.x, box.min.y, box.min.z),
            Vector(box.min.x, box.max.y, box.min.z), Vector(box.max.x, box.max.y, box.min.z),
            Vector(box.min.x, box.min.y, box.max.z), Vector(box.max.x, box.min.y, box.max.z),
            Vector(box.min.x, box.max.y, box.max.z), Vector(box.max.x, box.max.y, box.max.z)}) {
        const Vector p = cover.inverse * corner;
        const double reached =
            cover.ball ? p.length() : std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
        gap = std::min(gap, cover.reach - reached);
      }
      if (gap <= 0.0) continue;
      if (rates[c] < 0.0) rates[c] = coverDepthRate(cover, pass);
      hidden[i] = gap * rates[c] > neededGap;
    }
  }
  return hidden;
}

}  // namespace

std::vector<PreviewPrimitive> previewPrimitives(CsgNode& tree) {
  const std::vector<VekShape*> leaves = treeLeaves(tree);
  const std::vector<bool> hidden =
      plainDepthPass() ? hiddenLeaves(leaves) : std::vector<bool>(leaves.size(), false);
  std::vector<PreviewPrimitive> primitives;
  primitives.reserve(leaves.size());
  for (std::size_t i = 0; i < leaves.size(); ++i) primitives.push_back({leaves[i], hidden[i]});
  return primitives;
}
