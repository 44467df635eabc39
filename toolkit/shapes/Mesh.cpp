// Polygon shape: vertices with normals and texture coordinates, and triangles and quads over them.
#include "toolkit/shapes/Mesh.h"

#include <GL/gl.h>

#include <cassert>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <unordered_map>
#include <utility>
#include <vector>

#include "toolkit/framebuffer/VekGLScope.h"

namespace {

void append(std::vector<GLfloat>& array, const Vector& v) {
  // The conversion GL applies to glVertex3d and its kin, so the arrays hold the very
  // numbers immediate mode would.
  array.push_back(static_cast<GLfloat>(v.x));
  array.push_back(static_cast<GLfloat>(v.y));
  array.push_back(static_cast<GLfloat>(v.z));
}

}  // namespace

// Keeps the addresses of a, b and c, so they have to stay alive and in place as long as the
// triangle. The normal is computed here once and follows no later change of position. For (0,0,0),
// (1,0,0), (0,1,0) it is (0,0,1): the side from which the corners run anticlockwise is the front.
MeshTriangle::MeshTriangle(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c)
    : vertexA_(&a),
      vertexB_(&b),
      vertexC_(&c),
      normal_(planeNormal(a.position, b.position, c.position)) {}

const MeshVertex* MeshTriangle::vertex(int index) const {
  switch (index) {
    case 0:
      return vertexA_;
    case 1:
      return vertexB_;
    case 2:
      return vertexC_;
    default:
      return nullptr;
  }
}

Plane MeshTriangle::plane() const {
  // Testing A alone is enough, since a triangle gets either all three vertices or none.
  assert(vertexA_ != nullptr && "MeshTriangle::plane: triangle without vertices");
  return Plane(vertexA_->position, normal_);
}

bool MeshTriangle::matches(const MeshTriangle& other) const {
  if (vertexA_ == nullptr || other.vertexA_ == nullptr) {
    return false;
  }
  const Vector theirs[3] = {other.vertexA_->position, other.vertexB_->position,
                            other.vertexC_->position};
  // When several of the other's corners equal A, stopping at the first is enough: whichever copy
  // is removed, the same pair of positions is left to compare with B and C.
  for (int i = 0; i < 3; ++i) {
    if (theirs[i] != vertexA_->position) {
      continue;
    }
    // The first of the other's vertices equal to A is taken; B and C must then be
    // the remaining two, in either order.
    const Vector& next = theirs[(i + 1) % 3];
    const Vector& last = theirs[(i + 2) % 3];
    const Vector& b = vertexB_->position;
    const Vector& c = vertexC_->position;
    return (b == next && c == last) || (b == last && c == next);
  }
  return false;
}

// D plays no part in the normal, so the normal and plane() describe the whole quad only while D
// lies in the plane of A, B and C.
MeshQuad::MeshQuad(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c,
                   const MeshVertex& d)
    : vertexA_(&a),
      vertexB_(&b),
      vertexC_(&c),
      vertexD_(&d),
      normal_(planeNormal(a.position, b.position, c.position)) {}

const MeshVertex* MeshQuad::vertex(int index) const {
  switch (index) {
    case 0:
      return vertexA_;
    case 1:
      return vertexB_;
    case 2:
      return vertexC_;
    case 3:
      return vertexD_;
    default:
      return nullptr;
  }
}

Plane MeshQuad::plane() const {
  assert(vertexA_ != nullptr && "MeshQuad::plane: quad without vertices");
  return Plane(vertexA_->position, normal_);
}

bool MeshQuad::matches(const MeshQuad& other) const {
  if (vertexA_ == nullptr || other.vertexA_ == nullptr) {
    return false;
  }
  const Vector theirs[4] = {other.vertexA_->position, other.vertexB_->position,
                            other.vertexC_->position, other.vertexD_->position};
  for (int i = 0; i < 4; ++i) {
    if (theirs[i] != vertexA_->position) {
      continue;
    }
    // A's opposite corner must be C; B and D take the two neighbours of A in either
    // order, which admits both directions of travel round the quad.
    if (theirs[(i + 2) % 4] != vertexC_->position) {
      return false;
    }
    // For the other quad listed as C, D, A, B, A is found at i = 2; its opposite is index 0, C,
    // next is index 3, B, and previous is index 1, D, so the quads match.
    const Vector& next = theirs[(i + 1) % 4];
    const Vector& previous = theirs[(i + 3) % 4];
    const Vector& b = vertexB_->position;
    const Vector& d = vertexD_->position;
    return (b == next && d == previous) || (b == previous && d == next);
  }
  return false;
}

Mesh::Mesh() : VekShape(true) {}

void Mesh::draw() {
  // The saved groups cover the culling switch and the polygon mode changed below, so neither
  // reaches the shapes drawn afterwards.
  const VekAttribScope saved(GL_ENABLE_BIT | GL_POLYGON_BIT);
  const VekMatrixScope matrix;
  transformation_.glMultMatrix();
  applyColor();
  if (!keepPolygonMode_) {
    glPolygonMode(GL_FRONT_AND_BACK, solid_ ? GL_FILL : GL_LINE);
  }
  // Culling is only ever switched on here; without cullFaces_ the caller's setting stays in force.
  if (cullFaces_) {
    glEnable(GL_CULL_FACE);
  }

  // The two counters start out different, so the first draw fills the arrays even for a mesh that
  // was never edited.
  if (arraysRevision_ != revision_) {
    fillArrays();
    arraysRevision_ = revision_;
  }
  const GLsizei triangleVertices = static_cast<GLsizei>(triangles_.size() * 3);
  const GLsizei quadVertices = static_cast<GLsizei>(quads_.size() * 4);
  const VekClientAttribScope arrays(GL_CLIENT_VERTEX_ARRAY_BIT);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  // GL keeps these pointers and reads through them in glDrawArrays, so the vectors must not change
  // between here and the draw calls.
  glVertexPointer(3, GL_FLOAT, 0, positions_.data());
  glNormalPointer(GL_FLOAT, 0, normals_.data());
  glTexCoordPointer(3, GL_FLOAT, 0, texCoords_.data());
  if (triangleVertices > 0) glDrawArrays(GL_TRIANGLES, 0, triangleVertices);
  // Quads follow the triangles in the same arrays. With 2 triangles and 1 quad, the quad starts at
  // vertex 6 and takes 4.
  if (quadVertices > 0) glDrawArrays(GL_QUADS, triangleVertices, quadVertices);
}

// The order of the faces here must stay triangles first, then quads, because draw() works out the
// offset of the quads from it.
void Mesh::fillArrays() {
  positions_.clear();
  normals_.clear();
  texCoords_.clear();
  // A face whose first vertex has a zero normal is flat: the face normal at all its
  // vertices. Otherwise each vertex brings its own normal.
  const auto addFace = [this](std::initializer_list<const MeshVertex*> corners,
                              const Vector& faceNormal) {
    const bool flat = (*corners.begin())->normal == VectorZero;
    for (const MeshVertex* corner : corners) {
      append(positions_, corner->position);
      append(normals_, flat ? faceNormal : corner->normal);
      append(texCoords_, corner->texCoord);
    }
  };
  for (const MeshTriangle& t : triangles_) {
    addFace({t.vertexA(), t.vertexB(), t.vertexC()}, t.normal());
  }
  for (const MeshQuad& q : quads_) {
    addFace({q.vertexA(), q.vertexB(), q.vertexC(), q.vertexD()}, q.normal());
  }
}

// A mesh without faces contains every point, as no plane rules one out.
bool Mesh::inside(const Vector& point) const {
  for (const MeshTriangle& triangle : triangles_) {
    if (triangle.plane().inFront(point)) {
      return false;
    }
  }
  for (const MeshQuad& quad : quads_) {
    if (quad.plane().inFront(point)) {
      return false;
    }
  }
  return true;
}

void Mesh::boundingBox(BoundingBox& box) const {
  std::vector<Vector> points;
  points.reserve(vertices_.size());
  for (const MeshVertex& vertex : vertices_) {
    points.push_back(vertex.position);
  }
  boundPoints(std::move(points), box);
}

std::string Mesh::description() const {
  return "Mesh";
}

bool Mesh::povray(std::ostream& out) const {
  out << "mesh {" << std::endl;
  for (const MeshTriangle& triangle : triangles_) {
    const MeshVertex* corners[3] = {triangle.vertexA(), triangle.vertexB(), triangle.vertexC()};
    // The same test of the first corner as in fillArrays(), so a triangle is flat or smooth in the
    // export as it is on screen.
    if (corners[0]->normal == VectorZero) {
      out << "triangle { " << corners[0]->position << "," << corners[1]->position << ","
          << corners[2]->position << "} " << std::endl;
    } else {
      out << "smooth_triangle { ";
      for (int i = 0; i < 3; ++i) {
        out << corners[i]->position << ", " << corners[i]->normal << (i < 2 ? ", " : " ");
      }
      out << "} " << std::endl;
    }
  }
  // The mesh block is still open at this point, and povrayClose() has to end it.
  povrayClose(out);
  return true;
}

std::size_t Mesh::addVertex(const MeshVertex& vertex) {
  vertices_.push_back(vertex);
  ++revision_;
  return vertices_.size() - 1;
}

const MeshVertex& Mesh::vertex(std::size_t index) const {
  assert(index < vertices_.size() && "Mesh::vertex: index out of range");
  return vertices_[index];
}

// The face normal is taken from the positions as they are now, so the vertices need their final
// positions before the face is added.
void Mesh::addTriangle(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c) {
  triangles_.emplace_back(a, b, c);
  ++revision_;
}

void Mesh::addQuad(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c,
                   const MeshVertex& d) {
  quads_.emplace_back(a, b, c, d);
  ++revision_;
}

namespace {

// A position as a key, with -0 taken as 0 so that the two compare and hash alike.
struct PositionKey {
  double x, y, z;
  explicit PositionKey(const Vector& p) : x(p.x + 0.0), y(p.y + 0.0), z(p.z + 0.0) {}
  // A NaN coordinate makes a key unequal even to itself, so such a corner gets a new number on
  // each visit and its edges count as open.
  bool operator==(const PositionKey& o) const { return x == o.x && y == o.y && z == o.z; }
};

struct PositionHash {
  std::size_t operator()(const PositionKey& k) const {
    const std::hash<double> h;
    std::size_t seed = h(k.x);
    seed ^= h(k.y) + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
    seed ^= h(k.z) + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
    return seed;
  }
};

// How often faces run along one undirected edge in each direction: forward from the lower
// position number to the higher, backward the other way.
struct EdgeUse {
  std::size_t forward = 0;
  std::size_t backward = 0;
};

// Calls visit(a, b) for every directed edge of every face, triangles first, then quads.
template <typename Visit>
void forEachEdge(const std::deque<MeshTriangle>& triangles, const std::deque<MeshQuad>& quads,
                 Visit visit) {
  for (const MeshTriangle& t : triangles) {
    // The modulo closes the loop: the last edge runs from corner 2 back to corner 0. Corners are
    // dereferenced unchecked, so each face must have its vertices.
    for (int i = 0; i < 3; ++i) visit(*t.vertex(i), *t.vertex((i + 1) % 3));
  }
  for (const MeshQuad& q : quads) {
    for (int i = 0; i < 4; ++i) visit(*q.vertex(i), *q.vertex((i + 1) % 4));
  }
}

}  // namespace

// Works in two passes over the faces: the first tallies each edge's directions, the second looks
// for the first unsound edge, since the hash map does not keep face order. A lone triangle gives a
// count of 3, with its edge from A to B reported.
MeshOpenEdges Mesh::openEdges() const {
  std::unordered_map<PositionKey, std::uint64_t, PositionHash> numbers;
  const auto number = [&numbers](const Vector& p) {
    // A new position gets the next number, 0, 1, 2 and so on; emplace leaves a known one with the
    // number it has, so vertices at equal positions share it.
    return numbers.emplace(PositionKey(p), numbers.size()).first->second;
  };
  const auto key = [](std::uint64_t a, std::uint64_t b) {
    // The smaller number goes into the upper half, so both directions share a key: 2 to 5 and 5 to
    // 2 give (2 << 32) | 5. Numbers must fit in 32 bits.
    return a < b ? (a << 32) | b : (b << 32) | a;
  };
  std::unordered_map<std::uint64_t, EdgeUse> uses;
  forEachEdge(triangles_, quads_, [&](const MeshVertex& from, const MeshVertex& to) {
    const std::uint64_t a = number(from.position);
    const std::uint64_t b = number(to.position);
    if (a == b) return;
    EdgeUse& use = uses[key(a, b)];
    ++(a < b ? use.forward : use.backward);
  });

  MeshOpenEdges open;
  // Two faces that run the same way along an edge give 2 and 0, a border gives 1 and 0, and a
  // third face gives 2 and 1; all of these are unsound.
  const auto sound = [](const EdgeUse& use) { return use.forward == 1 && use.backward == 1; };
  for (const auto& entry : uses) {
    if (!sound(entry.second)) ++open.count;
  }
  if (open.count == 0) return open;
  bool found = false;
  forEachEdge(triangles_, quads_, [&](const MeshVertex& from, const MeshVertex& to) {
    // forEachEdge cannot be stopped early, so the flag makes the remaining visits do nothing and
    // keeps the first hit.
    if (found) return;
    const std::uint64_t a = number(from.position);
    const std::uint64_t b = number(to.position);
    if (a != b && !sound(uses[key(a, b)])) {
      found = true;
      open.from = from.position;
      open.to = to.position;
    }
  });
  return open;
}
