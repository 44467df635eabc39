// Polygon shape: vertices with normals and texture coordinates, and triangles and quads over them.
#ifndef TARNEL_TOOLKIT_SHAPES_MESH_H
#define TARNEL_TOOLKIT_SHAPES_MESH_H

#include <GL/gl.h>

#include <cstddef>
#include <deque>
#include <iosfwd>
#include <string>
#include <vector>

#include "toolkit/math/BoundingBox.h"
#include "toolkit/math/Plane.h"
#include "toolkit/math/Vector.h"
#include "toolkit/shapes/VekShape.h"

struct MeshVertex {
  Vector position;
  // A zero normal on a face's first vertex makes the face draw flat, with its face normal.
  Vector normal;
  Vector texCoord;
};

// A triangle over three vertices of one mesh, held by address.
class MeshTriangle {
 public:
  // No vertices and a zero normal.
  MeshTriangle() = default;
  // The normal is (b - a) x (c - a) of the positions, not normalised.
  MeshTriangle(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c);

  const MeshVertex* vertexA() const { return vertexA_; }
  const MeshVertex* vertexB() const { return vertexB_; }
  const MeshVertex* vertexC() const { return vertexC_; }
  const Vector& normal() const { return normal_; }

  // Vertex 0, 1 or 2 (A, B, C); null for any other index.
  const MeshVertex* vertex(int index) const;
  // Through vertex A's position, with the face normal.
  Plane plane() const;
  // True when the other triangle has exactly the same three positions, in any order.
  // A triangle without vertices matches nothing.
  bool matches(const MeshTriangle& other) const;

 private:
  const MeshVertex* vertexA_ = nullptr;
  const MeshVertex* vertexB_ = nullptr;
  const MeshVertex* vertexC_ = nullptr;
  Vector normal_;
};

// A quadrilateral over four vertices of one mesh, held by address.
class MeshQuad {
 public:
  // No vertices and a zero normal.
  MeshQuad() = default;
  // The normal is the plane normal of the first three positions, not normalised.
  MeshQuad(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c, const MeshVertex& d);

  const MeshVertex* vertexA() const { return vertexA_; }
  const MeshVertex* vertexB() const { return vertexB_; }
  const MeshVertex* vertexC() const { return vertexC_; }
  const MeshVertex* vertexD() const { return vertexD_; }
  const Vector& normal() const { return normal_; }

  // Vertex 0 to 3 (A to D); null for any other index.
  const MeshVertex* vertex(int index) const;
  // Through vertex A's position, with the face normal.
  Plane plane() const;
  // True when the other quad has exactly the same four positions in the same cyclic
  // order, walked in either direction. A quad without vertices matches nothing.
  bool matches(const MeshQuad& other) const;

 private:
  const MeshVertex* vertexA_ = nullptr;
  const MeshVertex* vertexB_ = nullptr;
  const MeshVertex* vertexC_ = nullptr;
  const MeshVertex* vertexD_ = nullptr;
  Vector normal_;
};

// Where a mesh fails to be closed: edges are matched by position, and an edge is sound when
// exactly two faces run along it, in opposite directions. Edges of zero length are ignored.
struct MeshOpenEdges {
  // Sound edges are not counted; 0 for a closed mesh.
  std::size_t count = 0;
  // The first unsound edge in the order of the faces (triangles, then quads), as that face
  // runs along it.
  Vector from;
  Vector to;
};

// Vertices, triangles and quads grow only at their ends and never move once
// appended (deques), so faces may hold their vertices by address. Meshes are
// not copied, which would leave the copied faces pointing into the original.
class Mesh : public VekShape {
 public:
  // Solid, with no vertices or faces.
  Mesh();

  void draw() override;
  // False as soon as the point lies in front of or on the plane of any face; the
  // planes are taken as stored, without the transformation. Meaningful for convex
  // meshes whose faces point outwards.
  bool inside(const Vector& point) const override;
  // The transformed positions of all vertices, used by faces or not.
  void boundingBox(BoundingBox& box) const override;
  std::string description() const override;
  // A POV-Ray mesh of the triangles; quads are not written.
  bool povray(std::ostream& out) const override;

  // Appends the vertex and returns its index.
  std::size_t addVertex(const MeshVertex& vertex);
  const MeshVertex& vertex(std::size_t index) const;
  // The vertices must belong to this mesh.
  void addTriangle(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c);
  void addQuad(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c, const MeshVertex& d);

  const std::deque<MeshVertex>& vertices() const { return vertices_; }
  const std::deque<MeshTriangle>& triangles() const { return triangles_; }
  const std::deque<MeshQuad>& quads() const { return quads_; }
  bool cullFaces() const { return cullFaces_; }
  // The parity and depth passes of the CSG renderers need closed, consistently oriented
  // solids; this tells where a mesh is not. Linear in the number of faces.
  MeshOpenEdges openEdges() const;
  void setCullFaces(bool cullFaces) { cullFaces_ = cullFaces; }

 private:
  // The vertex arrays of every triangle, then every quad, in local coordinates.
  void fillArrays();

  std::deque<MeshVertex> vertices_;
  std::deque<MeshTriangle> triangles_;
  std::deque<MeshQuad> quads_;
  bool cullFaces_ = false;
  // Counts the edits; the arrays are filled again when they were filled before the last.
  unsigned long revision_ = 0;
  unsigned long arraysRevision_ = ~0ul;
  // Three floats a face corner: the faces drawn from client-side vertex arrays. Unlike a
  // display list these give llvmpipe's immediate-mode depths exactly (a list turned a quad
  // into triangles whose depths differed in the last bit), and they belong to no context.
  std::vector<GLfloat> positions_;
  std::vector<GLfloat> normals_;
  std::vector<GLfloat> texCoords_;
};

#endif
