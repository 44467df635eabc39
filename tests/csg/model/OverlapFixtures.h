// Placed primitives and a plain reference graph for the overlap tests.
#ifndef TARNEL_TESTS_CSG_MODEL_OVERLAPFIXTURES_H
#define TARNEL_TESTS_CSG_MODEL_OVERLAPFIXTURES_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "csg/model/CsgOverlapGraph.h"
#include "toolkit/shapes/GlutCube.h"
#include "toolkit/shapes/GlutCylinder.h"
#include "toolkit/shapes/GlutSphere.h"
#include "toolkit/shapes/Mesh.h"

namespace overlaptest {

using Shape = ReferenceCountPtr<VekShape>;

inline Shape placed(VekShape* shape, const std::string& name, const Matrix& place) {
  shape->setName(name);
  shape->setTransformation(place);
  return Shape(shape);
}

inline Shape sphere(const Matrix& place, const std::string& name = "S") {
  return placed(new GlutSphere(true, 1.0, 15, 15), name, place);
}

inline Shape cylinder(const Matrix& place, const std::string& name = "C") {
  return placed(new GlutCylinder(true, 1.0, 1.0, 15, 10, 5), name, place);
}

// The cube places itself from the two corners.
inline Shape cube(const Vector& low, const Vector& high, const std::string& name = "B") {
  auto* shape = new GlutCube(true, low, high);
  shape->setName(name);
  return Shape(shape);
}

// The octahedron |x| + |y| + |z| <= size, as eight outward-facing triangles.
inline Shape octahedron(double size, const Matrix& place) {
  auto* mesh = new Mesh();
  for (int axis = 0; axis < 3; ++axis) {
    for (double sign : {1.0, -1.0}) {
      Vector tip;
      tip[axis] = sign * size;
      mesh->addVertex(MeshVertex{tip, tip, Vector()});
    }
  }
  // Vertex 2 axis + (0 for +, 1 for -).
  for (int sx = 0; sx < 2; ++sx) {
    for (int sy = 0; sy < 2; ++sy) {
      for (int sz = 0; sz < 2; ++sz) {
        const MeshVertex& x = mesh->vertex(static_cast<std::size_t>(sx));
        const MeshVertex& y = mesh->vertex(static_cast<std::size_t>(2 + sy));
        const MeshVertex& z = mesh->vertex(static_cast<std::size_t>(4 + sz));
        // (y - x) x (z - x) points outwards when an even number of signs is negative.
        if ((sx + sy + sz) % 2 == 0) {
          mesh->addTriangle(x, y, z);
        } else {
          mesh->addTriangle(x, z, y);
        }
      }
    }
  }
  return placed(mesh, "M", place);
}

inline Matrix translate(double x, double y, double z) {
  return matrixTranslate(Vector(x, y, z));
}

using Vertices = std::vector<unsigned int>;

// A plain matrix with the graph's operations and walks written the simplest way, against
// which the graph is compared.
class DenseGraph {
 public:
  explicit DenseGraph(unsigned int n) : edges_(n, std::vector<bool>(n, false)) {}

  unsigned int size() const { return static_cast<unsigned int>(edges_.size()); }
  bool edge(unsigned int i, unsigned int j) const { return edges_[i][j]; }
  void setEdge(unsigned int i, unsigned int j, bool value) { edges_[i][j] = edges_[j][i] = value; }
  void isolate(unsigned int v) {
    for (unsigned int u = 0; u < size(); ++u) setEdge(u, v, false);
  }
  Vertices neighbours(unsigned int v) const {
    Vertices found;
    for (unsigned int u = 0; u < size(); ++u) {
      if (edges_[v][u]) found.push_back(u);
    }
    return found;
  }
  unsigned int degree(unsigned int v) const {
    return static_cast<unsigned int>(neighbours(v).size());
  }

  Vertices leaves(std::vector<bool>& done) {
    Vertices taken;
    for (;;) {
      Vertices pass;
      for (unsigned int v = 0; v < size(); ++v) {
        if (!done[v] && degree(v) == 1) pass.push_back(v);
      }
      if (pass.empty()) return taken;
      for (const unsigned int v : pass) {
        done[v] = true;
        taken.push_back(v);
      }
      for (const unsigned int v : pass) isolate(v);
    }
  }
  Vertices ring(std::vector<bool>& done, unsigned int from = 0) {
    for (unsigned int start = from; start < size(); ++start) {
      if (done[start] || degree(start) != 2) continue;
      Vertices path = {start, neighbours(start)[0]};
      for (;;) {
        const unsigned int u = path.back();
        if (done[u] || degree(u) != 2) break;
        const Vertices next = neighbours(u);
        const unsigned int step = next[0] != path[path.size() - 2] ? next[0] : next[1];
        if (step == start) {
          for (const unsigned int v : path) done[v] = true;
          for (const unsigned int v : path) isolate(v);
          return path;
        }
        path.push_back(step);
      }
    }
    return {};
  }
  Vertices component(std::vector<bool>& done, unsigned int from = 0) {
    Vertices found;
    for (unsigned int v = from; v < size() && found.empty(); ++v) {
      if (!done[v]) found.push_back(v);
    }
    for (std::size_t k = 0; k < found.size(); ++k) {
      done[found[k]] = true;
      for (const unsigned int u : neighbours(found[k])) {
        if (!done[u] && std::find(found.begin(), found.end(), u) == found.end()) {
          found.push_back(u);
        }
      }
    }
    for (const unsigned int v : found) isolate(v);
    return found;
  }
  std::string matrixText() const {
    std::string text;
    for (unsigned int j = 0; j < size(); ++j) {
      if (j > 0) text += '\n';
      for (unsigned int k = 0; k < size(); ++k) text += edges_[k][j] ? 'X' : '.';
    }
    return text;
  }

 private:
  std::vector<std::vector<bool>> edges_;
};

inline void expectSameGraph(const CsgOverlapGraph& graph, const DenseGraph& reference) {
  ASSERT_EQ(graph.size(), reference.size());
  std::size_t ends = 0;
  for (unsigned int v = 0; v < reference.size(); ++v) {
    ASSERT_EQ(graph.neighbours(v), reference.neighbours(v)) << "vertex " << v;
    ASSERT_EQ(graph.degree(v), reference.degree(v)) << "vertex " << v;
    for (unsigned int u = 0; u < reference.size(); ++u) {
      ASSERT_EQ(graph.edge(v, u), reference.edge(v, u)) << v << ", " << u;
    }
    ends += reference.degree(v);
  }
  ASSERT_EQ(graph.edgeCount(), ends / 2);
  ASSERT_EQ(graph.matrixText(), reference.matrixText());
}

// Seeded random graphs in both forms, of up to 40 vertices and, one round in four, up to 140
// (rows of several words in the matrix), go through random edits, isolations and walks
// (with random flags and starts), and copies edited apart from them; after every step the
// graph, the walk's result and its flags equal the matrix's.

}  // namespace overlaptest

#endif
