// Subtraction sequences: tables and constructions, ring sequences, the overlap-graph
// strategy, the choice per product, and the property that makes SCS exact: every order
// in which primitives can be met is a subsequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "csg/render/CsgSequence.h"
#include "csg/render/CsgShape.h"
#include "toolkit/shapes/GlutSphere.h"

namespace {

// Objects 0, 1, 2 ... as letters a, b, c ..., separated by spaces.
std::string letters(const CsgSequence& sequence) {
  std::string text;
  for (const std::uint32_t object : sequence) {
    if (!text.empty()) text += ' ';
    text += static_cast<char>('a' + object);
  }
  return text;
}

// The names of the items a sequence names, separated by spaces.
std::string names(const CsgSequence& sequence, const CsgProduct& product) {
  std::string text;
  for (const std::uint32_t entry : sequence) {
    if (!text.empty()) text += ' ';
    text += product.items.at(entry).primitive->name();
  }
  return text;
}

bool isSubsequence(const std::vector<std::uint32_t>& order, const CsgSequence& sequence) {
  std::size_t next = 0;
  for (const std::uint32_t entry : sequence) {
    if (next < order.size() && entry == order[next]) ++next;
  }
  return next == order.size();
}

// A product whose items are spheres named by the words; a leading '-' makes the item
// subtracted (the name is the rest). The edges link items by name.
CsgProduct product(const std::vector<std::string>& words,
                   const std::vector<std::pair<std::string, std::string>>& edges) {
  CsgProduct result;
  for (const std::string& word : words) {
    const bool subtracted = word[0] == '-';
    ReferenceCountPtr<VekShape> sphere(new GlutSphere(true, 1.0, 8, 8));
    sphere->setName(subtracted ? word.substr(1) : word);
    result.items.emplace_back(sphere, !subtracted);
  }
  const auto index = [&](const std::string& name) {
    for (unsigned int i = 0; i < result.items.size(); ++i) {
      if (result.items[i].primitive->name() == name) return i;
    }
    ADD_FAILURE() << "no item " << name;
    return 0u;
  };
  result.graph = CsgOverlapGraph(static_cast<unsigned int>(result.items.size()));
  for (const auto& edge : edges) result.graph.setEdge(index(edge.first), index(edge.second), true);
  return result;
}

CsgOptions graphOptions() {
  CsgOptions options;
  options.overlapGraph = true;
  return options;
}

TEST(CsgSequenceTest, PermutationSequencesOfTheTableAndTheConstructions) {
  const struct {
    unsigned int n, k;
    const char* expected;
  } cases[] = {
      {0, 0, ""},
      {5, 0, ""},
      {4, 1, "a b c d"},
      {3, 3, "a b c a b a c"},
      {5, 5, "a b c d e a b c d a e b c a d b c e a"},
      // Constructed: the block of the last objects around runs of the first k - 1.
      {8, 3, "c d e f g h a b c d e f g h a b c d e f g h"},
      {9, 4, "d e f g h i a b c d e f g h i a b d e f g h i c a b d e f g h i"},
      // Sweeps back and forth.
      {10, 2, "a b c d e f g h i j i h g f e d c b a"},
      {8, 1, "a b c d e f g h"},
      // A depth complexity above the number of objects is the number of objects.
      {2, 5, "a b a"},
      {0, 3, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(letters(permutationSequence(c.n, c.k)), c.expected) << "n " << c.n << " k " << c.k;
  }
  EXPECT_EQ(permutationSequence(8, 8).size(), 52u);
}

TEST(CsgSequenceTest, SequenceLengthsForHundredsOfObjects) {
  // The passes the renderer pays for with 200 subtracted primitives. Every arrangement
  // stays covered by a longer sequence too, so only these lengths catch one that grows.
  EXPECT_EQ(permutationSequence(200, 200).size(), 39604u);
  EXPECT_EQ(permutationSequence(200, 7).size(), 1390u);
  EXPECT_EQ(permutationSequence(200, 2).size(), 399u);
  EXPECT_EQ(permutationSequence(200, 1).size(), 200u);
  EXPECT_EQ(ringSequence(200).size(), 795u);
}

// Every arrangement of k of the n objects must occur; k-arrangements cover all shorter ones.
TEST(CsgSequenceTest, PermutationSequencesHoldEveryArrangement) {
  for (unsigned int n = 1; n <= 8; ++n) {
    for (unsigned int k = 1; k <= n; ++k) {
      const CsgSequence sequence = permutationSequence(n, k);
      std::vector<std::uint32_t> objects(n);
      std::iota(objects.begin(), objects.end(), 0u);
      std::size_t missing = 0;
      // Permuting all n objects visits every k-prefix; each distinct prefix is checked.
      do {
        const std::vector<std::uint32_t> order(objects.begin(), objects.begin() + k);
        if (!isSubsequence(order, sequence)) ++missing;
        std::reverse(objects.begin() + k, objects.end());
      } while (std::next_permutation(objects.begin(), objects.end()));
      EXPECT_EQ(missing, 0u) << "n " << n << " k " << k << ": " << letters(sequence);
    }
  }
  // Larger constructed sequences: random arrangements from a fixed seed.
  std::mt19937 random(20261215);
  for (const auto& [n, k] : {std::pair{12u, 5u}, {20u, 4u}, {30u, 9u}, {15u, 15u}, {40u, 2u}}) {
    const CsgSequence sequence = permutationSequence(n, k);
    std::vector<std::uint32_t> objects(n);
    std::iota(objects.begin(), objects.end(), 0u);
    for (int trial = 0; trial < 3000; ++trial) {
      std::shuffle(objects.begin(), objects.end(), random);
      const std::vector<std::uint32_t> order(objects.begin(), objects.begin() + k);
      ASSERT_TRUE(isSubsequence(order, sequence))
          << "n " << n << " k " << k << ": " << letters(order);
    }
  }
}

TEST(CsgSequenceTest, RingSequences) {
  EXPECT_EQ(letters(ringSequence(0)), "");
  EXPECT_EQ(letters(ringSequence(3)), "a b c a b c a");
  EXPECT_EQ(letters(ringSequence(4)), "a b c d c b a d b c");
  EXPECT_EQ(letters(ringSequence(11)),
            "a b c d e f g h i j k a b c d e f g h i j i h g f e d c b a k j i h g f e d c");
  for (unsigned int m = 11; m <= 40; ++m) EXPECT_EQ(ringSequence(m).size(), 4 * m - 5);
}

// A ray can meet ring members only as a walk along the ring, in either direction.
TEST(CsgSequenceTest, RingSequencesHoldEveryWalkAlongTheRing) {
  for (unsigned int m = 1; m <= 24; ++m) {
    const CsgSequence sequence = ringSequence(m);
    for (unsigned int start = 0; start < m; ++start) {
      for (const int direction : {1, -1}) {
        for (unsigned int length = 1; length <= m; ++length) {
          std::vector<std::uint32_t> walk;
          for (unsigned int step = 0; step < length; ++step) {
            walk.push_back(static_cast<std::uint32_t>((start + m + direction * int(step)) % m));
          }
          EXPECT_TRUE(isSubsequence(walk, sequence))
              << "ring of " << m << " misses " << letters(walk) << " in " << letters(sequence);
        }
      }
    }
  }
}

TEST(CsgSequenceTest, GraphSequencesOfSmallGraphs) {
  const CsgOptions options = graphOptions();
  const struct {
    const char* what;
    CsgProduct product;
    const char* expected;
  } cases[] = {
      {"intersected primitives that do not overlap", product({"A", "B", "-a"}, {{"A", "a"}}), ""},
      {"two overlapping subtractions",
       product({"A", "-a", "-b"}, {{"A", "a"}, {"A", "b"}, {"a", "b"}}), "a b a"},
      {"three separate subtractions",
       product({"A", "-a", "-b", "-c"}, {{"A", "a"}, {"A", "b"}, {"A", "c"}}), "a b c"},
      {"a subtraction that misses an intersected primitive",
       product({"A", "B", "-a", "-b"}, {{"A", "B"}, {"A", "a"}, {"B", "a"}, {"A", "b"}}), "a"},
      {"nothing to subtract", product({"A", "B"}, {{"A", "B"}}), ""},
      {"a ring of three from its smallest vertex",
       product({"A", "-a", "-b", "-c"},
               {{"A", "a"}, {"A", "b"}, {"A", "c"}, {"a", "b"}, {"b", "c"}, {"c", "a"}}),
       "a b c a b c a"},
      {"a ring of four walked to the smaller neighbour",
       product({"A", "-p", "-q", "-r", "-s"}, {{"A", "p"},
                                               {"A", "q"},
                                               {"A", "r"},
                                               {"A", "s"},
                                               {"p", "r"},
                                               {"r", "q"},
                                               {"q", "s"},
                                               {"s", "p"}}),
       // The walk p r q s takes "abcdcbadbc".
       "p r q s q r p s r q"},
      {"a star",
       product(
           {"A", "-x", "-c", "-y", "-z"},
           {{"A", "x"}, {"A", "c"}, {"A", "y"}, {"A", "z"}, {"c", "x"}, {"c", "y"}, {"c", "z"}}),
       "x y z c z y x"},
      {"a chain peeled from both ends",
       product({"A", "-a", "-b", "-c", "-d", "-e"}, {{"A", "a"},
                                                     {"A", "b"},
                                                     {"A", "c"},
                                                     {"A", "d"},
                                                     {"A", "e"},
                                                     {"a", "b"},
                                                     {"b", "c"},
                                                     {"c", "d"},
                                                     {"d", "e"}}),
       "a e b d c d b e a"},
      {"a triangle with a tail: the tail first and last, the triangle as a ring",
       product({"A", "-t", "-a", "-b", "-c"}, {{"A", "t"},
                                               {"A", "a"},
                                               {"A", "b"},
                                               {"A", "c"},
                                               {"t", "a"},
                                               {"a", "b"},
                                               {"b", "c"},
                                               {"c", "a"}}),
       "t a b c a b c a t"},
      {"four that all overlap: one component in search order",
       product({"A", "-d", "-c", "-b", "-a"}, {{"A", "a"},
                                               {"A", "b"},
                                               {"A", "c"},
                                               {"A", "d"},
                                               {"a", "b"},
                                               {"a", "c"},
                                               {"a", "d"},
                                               {"b", "c"},
                                               {"b", "d"},
                                               {"c", "d"}}),
       "d c b a d c b d a c d b"},
  };
  for (const auto& c : cases) {
    CsgStatistics statistics;
    EXPECT_EQ(names(graphSequence(c.product, options, {}, statistics), c.product), c.expected)
        << c.what;
  }
}

TEST(CsgSequenceTest, GraphSequenceLeavesTheStoredGraphAndTimesOnlyNonEmptyProducts) {
  const CsgProduct star = product({"A", "-x", "-c", "-y"},
                                  {{"A", "x"}, {"A", "c"}, {"A", "y"}, {"c", "x"}, {"c", "y"}});
  const std::string before = star.graph.matrixText();
  CsgStatistics statistics;
  graphSequence(star, graphOptions(), {}, statistics);
  EXPECT_EQ(star.graph.matrixText(), before);
  EXPECT_TRUE(statistics.encodeTime.active);

  // An empty intersection returns at once, before any time is counted.
  CsgStatistics emptyStatistics;
  EXPECT_TRUE(
      graphSequence(product({"A", "B", "-a"}, {}), graphOptions(), {}, emptyStatistics).empty());
  EXPECT_FALSE(emptyStatistics.encodeTime.active);
}

TEST(CsgSequenceTest, LimitSubtractionsKeepsTheFirstThatTouchTheProduct) {
  // a misses B and so is dropped before counting; b, c, d and e all overlap each other.
  const CsgProduct chain = product({"A", "B", "-a", "-b", "-c", "-d", "-e"}, {{"A", "B"},
                                                                              {"A", "a"},
                                                                              {"A", "b"},
                                                                              {"B", "b"},
                                                                              {"A", "c"},
                                                                              {"B", "c"},
                                                                              {"A", "d"},
                                                                              {"B", "d"},
                                                                              {"A", "e"},
                                                                              {"B", "e"},
                                                                              {"b", "c"},
                                                                              {"b", "d"},
                                                                              {"b", "e"},
                                                                              {"c", "d"},
                                                                              {"c", "e"},
                                                                              {"d", "e"}});
  const struct {
    int limit;
    const char* expected;
  } cases[] = {{-1, "b c d e b c d b e c b d"},
               {0, ""},
               {1, "b"},
               // Two that overlap are leaves of each other; three form a ring.
               {2, "b c b"},
               {3, "b c d b c d b"},
               {4, "b c d e b c d b e c b d"},
               {10, "b c d e b c d b e c b d"}};
  for (const auto& c : cases) {
    CsgOptions options = graphOptions();
    options.limitSubtractions = c.limit;
    CsgStatistics statistics;
    EXPECT_EQ(names(graphSequence(chain, options, {}, statistics), chain), c.expected)
        << "limit " << c.limit;
  }
  // The permutation strategy orders all subtracted primitives whatever the limit.
  CsgOptions options = graphOptions();
  options.overlapGraph = false;
  options.limitSubtractions = 0;
  CsgSequence sequence;
  CsgStatistics statistics;
  chooseSequence(chain, options, {}, sequence, statistics);
  EXPECT_EQ(sequence.size(), permutationSequence(5, 5).size());
}

TEST(CsgSequenceTest, ProductWithoutGraphIsOrderedAsIfEverythingOverlaps) {
  CsgProduct noGraph = product({"A", "-a", "-b", "-c", "-d"}, {});
  noGraph.graph = CsgOverlapGraph();
  CsgStatistics statistics;
  EXPECT_EQ(names(graphSequence(noGraph, graphOptions(), {}, statistics), noGraph),
            "a b c d a b c a d b a c");
  const CsgProduct none;
  EXPECT_TRUE(graphSequence(none, graphOptions(), {}, statistics).empty());
}

TEST(CsgSequenceTest, ChooseSequenceTranslatesToItemsAndCountsOnce) {
  const CsgProduct mixed = product({"A", "-a", "B", "-b", "-c"}, {});
  CsgOptions options = graphOptions();
  options.overlapGraph = false;
  CsgSequence sequence = {7, 7, 7};
  CsgStatistics statistics;
  chooseSequence(mixed, options, {}, sequence, statistics);
  // "abcabac" over the subtracted items 1, 3 and 4.
  EXPECT_EQ(names(sequence, mixed), "a b c a b a c");
  EXPECT_EQ(sequence, (CsgSequence{1, 3, 4, 1, 3, 1, 4}));
  EXPECT_TRUE(statistics.encodeTime.active);
  EXPECT_FALSE(statistics.depthComplexity.active);

  chooseSequence(product({"A"}, {}), options, {}, sequence, statistics);
  EXPECT_TRUE(sequence.empty());
}

// The builders take the depth complexity from the measure they are given: the permutation
// strategy asks it once for all subtracted items and keeps at most their number, the graph
// strategy asks it per component; without a measure they assume the most.
TEST(CsgSequenceTest, DepthComplexityComesFromTheMeasureGiven) {
  const CsgProduct mixed = product({"A", "-a", "B", "-b", "-c"}, {});
  const CsgProduct clique = product({"A", "-a", "-b", "-c", "-d"}, {{"A", "a"},
                                                                    {"A", "b"},
                                                                    {"A", "c"},
                                                                    {"A", "d"},
                                                                    {"a", "b"},
                                                                    {"a", "c"},
                                                                    {"a", "d"},
                                                                    {"b", "c"},
                                                                    {"b", "d"},
                                                                    {"c", "d"}});
  const struct {
    const char* what;
    const CsgProduct& product;
    bool graph;
    unsigned int answer;
    std::vector<unsigned int> asked;
    unsigned int k;
  } cases[] = {
      {"permutation, 2", mixed, false, 2, {1, 3, 4}, 2},
      {"permutation, above the count", mixed, false, 9, {1, 3, 4}, 3},
      {"graph, 2", clique, true, 2, {1, 2, 3, 4}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CsgOptions options;
    options.overlapGraph = c.graph;
    std::vector<std::vector<unsigned int>> asked;
    const CsgDepthComplexityMeasure measure = [&](const std::vector<CsgProductItem>& items,
                                                  const std::vector<unsigned int>& indices) {
      EXPECT_EQ(&items, &c.product.items);
      asked.push_back(indices);
      return c.answer;
    };
    CsgSequence sequence;
    CsgStatistics statistics;
    chooseSequence(c.product, options, measure, sequence, statistics);
    EXPECT_EQ(asked, std::vector<std::vector<unsigned int>>{c.asked});
    // The permutation sequence of that depth complexity over the items asked about.
    const auto n = static_cast<unsigned int>(c.asked.size());
    const auto over = [&c](const CsgSequence& objects) {
      CsgSequence items;
      for (const std::uint32_t object : objects) items.push_back(c.asked[object]);
      return items;
    };
    EXPECT_EQ(sequence, over(permutationSequence(n, c.k)));
    chooseSequence(c.product, options, {}, sequence, statistics);
    EXPECT_EQ(sequence, over(permutationSequence(n, n)));
  }
}

TEST(CsgSequenceTest, SequenceText) {
  const CsgProduct pair =
      product({"A", "-Hole1", "-Hole2"}, {{"A", "Hole1"}, {"A", "Hole2"}, {"Hole1", "Hole2"}});
  EXPECT_EQ(sequenceText(CsgSequence{1, 2, 1}, pair), "3: Hole1 Hole2 Hole1 ");
  EXPECT_EQ(sequenceText(CsgSequence{}, pair), "0: ");
}

// The shape's description ends with the sequence of every product of more than one item.
TEST(CsgSequenceTest, ShapeDescriptionListsTheSequences) {
  CsgShape shape;
  std::istringstream text(
      "A = sphere red\n"
      "B = sphere red translate 1 0 0\n"
      "C = sphere red translate 1.5 0 0\n"
      "D = sphere red translate -1.2 0 0\n"
      "E = sphere red translate 10 0 0\n"
      "Tree = (((A-(B+C))-D)+E)\n");
  std::ostringstream out, errors;
  ASSERT_TRUE(shape.read(text, out, errors)) << errors.str();
  ASSERT_TRUE(shape.select(0));
  // B and C overlap only each other (leaves, before and after the rest); D overlaps neither.
  EXPECT_EQ(shape.description(), "(((A-(B+C))-D)+E)\n(A-B-C-D) + (E)\n5: B C D C B ");
}

// Convex primitives that overlap pairwise form chains along a ray: the surface can be
// pushed from one into the next only where they overlap. Every simple path of the overlap
// graph between subtracted primitives that touch the intersection must be a subsequence.
TEST(CsgSequenceTest, GraphSequencesHoldEveryPathOfRandomGraphs) {
  std::mt19937 random(1215);
  for (int trial = 0; trial < 400; ++trial) {
    const unsigned int subtracted = 1 + random() % 8;
    std::vector<std::string> words = {"A", "B"};
    for (unsigned int i = 0; i < subtracted; ++i) words.push_back("-s" + std::to_string(i));
    const auto n = static_cast<unsigned int>(words.size());
    CsgProduct generated = product(words, {{"A", "B"}});
    // Most subtracted primitives touch both intersected ones; a few miss one.
    for (unsigned int i = 2; i < n; ++i) {
      if (random() % 8 != 0) generated.graph.setEdge(0, i, true);
      if (random() % 8 != 0) generated.graph.setEdge(1, i, true);
    }
    const unsigned int density = 1 + random() % 4;
    for (unsigned int i = 2; i < n; ++i) {
      for (unsigned int j = i + 1; j < n; ++j) {
        if (random() % 6 < density) generated.graph.setEdge(i, j, true);
      }
    }
    std::vector<bool> touches(n, false);
    for (unsigned int i = 2; i < n; ++i) {
      touches[i] = generated.graph.edge(0, i) && generated.graph.edge(1, i);
    }

    CsgStatistics statistics;
    const CsgSequence sequence = graphSequence(generated, graphOptions(), {}, statistics);
    for (std::size_t e = 0; e < sequence.size(); ++e) {
      ASSERT_TRUE(touches.at(sequence[e])) << "trial " << trial << " entry " << e;
      if (e > 0) {
        ASSERT_NE(sequence[e], sequence[e - 1]) << "trial " << trial;
      }
    }
    std::size_t paths = 0;
    std::vector<std::uint32_t> path;
    std::vector<bool> onPath(n, false);
    const std::function<void(unsigned int)> extend = [&](unsigned int v) {
      path.push_back(v);
      onPath[v] = true;
      ++paths;
      ASSERT_TRUE(isSubsequence(path, sequence))
          << "trial " << trial << ": path " << names(path, generated) << " not in "
          << names(sequence, generated);
      for (unsigned int u = 2; u < n; ++u) {
        if (touches[u] && !onPath[u] && generated.graph.edge(v, u)) extend(u);
      }
      onPath[v] = false;
      path.pop_back();
    };
    for (unsigned int v = 2; v < n; ++v) {
      if (touches[v]) extend(v);
    }
    ASSERT_GE(paths, std::count(touches.begin(), touches.end(), true));
  }
}

}  // namespace
