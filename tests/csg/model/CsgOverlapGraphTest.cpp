// The overlap graph: edges, copies, its walks and its matrix text, against a plain matrix.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "csg/model/CsgOverlapGraph.h"
#include "tests/csg/model/OverlapFixtures.h"

namespace {

using overlaptest::DenseGraph;
using overlaptest::expectSameGraph;
using overlaptest::Vertices;

TEST(CsgOverlapGraphTest, EdgesAreSymmetricAndCopiesIndependent) {
  CsgOverlapGraph graph(4);
  EXPECT_EQ(graph.size(), 4u);
  graph.setEdge(0, 2, true);
  graph.setEdge(2, 3, true);
  EXPECT_TRUE(graph.edge(2, 0));
  EXPECT_FALSE(graph.edge(0, 1));
  EXPECT_FALSE(graph.edge(9, 0));
  EXPECT_EQ(graph.degree(2), 2u);

  CsgOverlapGraph copy = graph;
  copy.setEdge(2, 0, false);
  EXPECT_FALSE(copy.edge(0, 2));
  EXPECT_FALSE(copy.edge(2, 0));
  EXPECT_EQ(copy.degree(0), 0u);
  EXPECT_EQ(copy.degree(2), 1u);
  EXPECT_TRUE(graph.edge(0, 2));

  const std::string before = graph.matrixText();
  graph.isolate(1);
  EXPECT_EQ(graph.matrixText(), before);
  graph.isolate(2);
  EXPECT_EQ(graph.degree(0), 0u);
  EXPECT_EQ(graph.degree(2), 0u);
  EXPECT_EQ(graph.degree(3), 0u);
}

TEST(CsgOverlapGraphTest, MatrixTextMarksEdgesButNotTheDiagonal) {
  CsgOverlapGraph pair(2);
  pair.setEdge(0, 1, true);
  EXPECT_EQ(pair.matrixText(), ".X\nX.");

  CsgOverlapGraph three(3);
  three.setEdge(0, 2, true);
  EXPECT_EQ(three.matrixText(), "..X\n...\nX..");
  EXPECT_EQ(CsgOverlapGraph().matrixText(), "");
}

CsgOverlapGraph graphOf(unsigned int n,
                        const std::vector<std::pair<unsigned int, unsigned int>>& edges) {
  CsgOverlapGraph graph(n);
  for (const auto& e : edges) graph.setEdge(e.first, e.second, true);
  return graph;
}

TEST(CsgOverlapGraphTest, LeavesArePeeledPassByPass) {
  // A star: the centre loses its edges but is left for the components.
  CsgOverlapGraph star = graphOf(4, {{0, 1}, {0, 2}, {0, 3}});
  std::vector<bool> done(4, false);
  EXPECT_EQ(star.leaves(done), (Vertices{1, 2, 3}));
  EXPECT_EQ(done, (std::vector<bool>{false, true, true, true}));
  EXPECT_EQ(star.degree(0), 0u);
  EXPECT_EQ(star.component(done), (Vertices{0}));
  EXPECT_TRUE(star.component(done).empty());

  // A path is peeled from both ends, two vertices per pass; its middle is left without edges.
  CsgOverlapGraph path = graphOf(5, {{0, 1}, {1, 2}, {2, 3}, {3, 4}});
  std::vector<bool> pathDone(5, false);
  EXPECT_EQ(path.leaves(pathDone), (Vertices{0, 4, 1, 3}));
  EXPECT_FALSE(pathDone[2]);

  // Flagged vertices are passed over although they have one edge.
  CsgOverlapGraph pair = graphOf(3, {{0, 2}});
  std::vector<bool> pairDone = {true, false, false};
  EXPECT_EQ(pair.leaves(pairDone), (Vertices{2}));
}

TEST(CsgOverlapGraphTest, RingsAreWalkedTowardsTheSmallerNeighbour) {
  // A square 0-2-1-3 and a triangle 4-5-6.
  CsgOverlapGraph graph = graphOf(7, {{0, 3}, {3, 1}, {1, 2}, {2, 0}, {4, 5}, {5, 6}, {6, 4}});
  std::vector<bool> done(7, false);
  EXPECT_EQ(graph.ring(done), (Vertices{0, 2, 1, 3}));
  EXPECT_EQ(done, (std::vector<bool>{true, true, true, true, false, false, false}));
  EXPECT_EQ(graph.degree(1), 0u);
  EXPECT_EQ(graph.degree(5), 2u);
  EXPECT_EQ(graph.ring(done), (Vertices{4, 5, 6}));
  EXPECT_TRUE(graph.ring(done).empty());

  // A triangle with a tail is no ring: the walk stops at the vertex of degree 3.
  CsgOverlapGraph tailed = graphOf(4, {{0, 1}, {1, 2}, {2, 0}, {2, 3}});
  std::vector<bool> tailedDone(4, false);
  EXPECT_TRUE(tailed.ring(tailedDone).empty());
  EXPECT_EQ(tailedDone, std::vector<bool>(4, false));
  EXPECT_EQ(tailed.degree(2), 3u);

  // Nor is a cycle through a flagged vertex.
  CsgOverlapGraph flagged = graphOf(3, {{0, 1}, {1, 2}, {2, 0}});
  std::vector<bool> flaggedDone = {false, true, false};
  EXPECT_TRUE(flagged.ring(flaggedDone).empty());
}

TEST(CsgOverlapGraphTest, ComponentsAreSearchedBreadthFirst) {
  // Neighbours are queued in increasing order; 3 is reached twice and taken once.
  CsgOverlapGraph graph = graphOf(7, {{0, 4}, {0, 1}, {1, 3}, {4, 3}, {3, 2}, {5, 6}});
  std::vector<bool> done(7, false);
  EXPECT_EQ(graph.component(done), (Vertices{0, 1, 4, 3, 2}));
  EXPECT_EQ(graph.degree(3), 0u);
  EXPECT_TRUE(graph.edge(5, 6));
  EXPECT_EQ(graph.component(done), (Vertices{5, 6}));
  EXPECT_EQ(done, std::vector<bool>(7, true));
  EXPECT_TRUE(graph.component(done).empty());

  // The search starts at the first unflagged vertex and does not cross flagged ones.
  CsgOverlapGraph chain = graphOf(4, {{0, 1}, {1, 2}, {2, 3}});
  std::vector<bool> chainDone = {true, false, true, false};
  EXPECT_EQ(chain.component(chainDone), (Vertices{1}));
}

TEST(CsgOverlapGraphTest, GraphsAndTheirWalksMatchAPlainMatrix) {
  std::mt19937 random(16);
  const auto below = [&](unsigned int n) {
    return std::uniform_int_distribution<unsigned int>(0, n - 1)(random);
  };
  for (int round = 0; round < 800; ++round) {
    const CsgOverlapGraph::Form form =
        round % 2 == 0 ? CsgOverlapGraph::Form::lists : CsgOverlapGraph::Form::bits;
    SCOPED_TRACE("round " + std::to_string(round));
    const unsigned int n = below(round % 8 < 2 ? 141 : 41);
    CsgOverlapGraph graph(n, form);
    DenseGraph reference(n);
    // Sparse graphs give leaves and rings, dense ones large components.
    const unsigned int density = 1 + below(8);
    for (unsigned int i = 0; i < n; ++i) {
      for (unsigned int j = i + 1; j < n; ++j) {
        if (below(4 * n / density + 1) == 0) {
          graph.setEdge(i, j, true);
          reference.setEdge(i, j, true);
        }
      }
    }
    if (n > 3 && below(2) == 0) {
      // A ring over random vertices.
      Vertices order(n);
      for (unsigned int v = 0; v < n; ++v) order[v] = v;
      std::shuffle(order.begin(), order.end(), random);
      const unsigned int length = 3 + below(n - 2);
      for (unsigned int k = 0; k < length; ++k) {
        graph.setEdge(order[k], order[(k + 1) % length], true);
        reference.setEdge(order[k], order[(k + 1) % length], true);
      }
    }
    ASSERT_NO_FATAL_FAILURE(expectSameGraph(graph, reference));
    for (int step = 0; step < 12 && n >= 2; ++step) {
      const unsigned int i = below(n);
      const unsigned int j = (i + 1 + below(n - 1)) % n;
      std::vector<bool> done(n);
      for (unsigned int v = 0; v < n; ++v) done[v] = below(6) == 0;
      std::vector<bool> referenceDone = done;
      switch (below(8)) {
        case 0:
        case 1: {
          const bool value = below(3) != 0;
          graph.setEdge(i, j, value);
          reference.setEdge(i, j, value);
          break;
        }
        case 2:
          graph.isolate(i);
          reference.isolate(i);
          break;
        case 3:
          ASSERT_EQ(graph.leaves(done), reference.leaves(referenceDone));
          break;
        case 4:
          ASSERT_EQ(graph.ring(done, i), reference.ring(referenceDone, i));
          break;
        case 5:
          ASSERT_EQ(graph.component(done, i), reference.component(referenceDone, i));
          break;
        case 6: {
          // Every ring, then every component, each search going on after the last one found,
          // as the sequences take them, against searches from the first vertex.
          for (Vertices ring = graph.ring(done);; ring = graph.ring(done, ring.front() + 1)) {
            ASSERT_EQ(ring, reference.ring(referenceDone));
            if (ring.empty()) break;
          }
          for (Vertices part = graph.component(done);;
               part = graph.component(done, part.front() + 1)) {
            ASSERT_EQ(part, reference.component(referenceDone));
            if (part.empty()) break;
          }
          break;
        }
        default: {
          // A copy edited and walked leaves the graph as it was.
          CsgOverlapGraph copy = graph;
          copy.setEdge(i, j, !copy.edge(i, j));
          copy.isolate(j);
          std::vector<bool> copyDone = done;
          copy.leaves(copyDone);
          copy.component(copyDone);
          break;
        }
      }
      ASSERT_EQ(done, referenceDone) << "step " << step;
      ASSERT_NO_FATAL_FAILURE(expectSameGraph(graph, reference)) << "step " << step;
    }
  }
}

// Products over named placeholder spheres whose graphs the tests set by hand.

}  // namespace
