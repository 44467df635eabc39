// Subtraction sequences: permutation tables and constructions, ring sequences, the
// overlap-graph strategy and the per-product choice.
#include "csg/render/CsgSequence.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

#include "toolkit/shapes/VekStopwatch.h"

namespace {

// Shortest known sequences for n objects (row) and depth complexity k (column); letter 'a'
// is object 0. Empty cells fall through to the constructions below.
const char* const permutationTable[8][8] = {
    {},
    {nullptr, "a"},
    {nullptr, "ab", "aba"},
    {nullptr, "abc", "abcab", "abcabac"},
    {nullptr, "abcd", "abcdabc", "abcdabcabd", "abcdabcadbac"},
    {nullptr, "abcde", "abcdeabcd", "abcdeabcdabce", "abcdeabcdabecabd", "abcdeabcdaebcadbcea"},
    {nullptr, "abcdef", "abcdefabcde", "abcdefabcdefabcd"},
    {nullptr, "abcdefg", "abcdefgabcdef"},
};

// Short ring sequences, object i being the i-th primitive along the ring. Rings of 6, 7, 8
// and 10 take the general construction (at most one step longer): the short orders tried
// for them miss walks along the ring, for 6 and 10 even walks over four neighbours, which
// a ray meets in practice.
const char* const ringTable[11] = {
    "",                                // 0
    "a",                               // 1
    "aba",                             // 2
    "abcabca",                         // 3
    "abcdcbadbc",                      // 4
    "abcdedcbaedbcd",                  // 5
    nullptr,                           // 6
    nullptr,                           // 7
    nullptr,                           // 8
    "abcdefgedcbhiaibhcgdfedcbfgaih",  // 9
    nullptr,                           // 10
};

void appendLetters(const char* letters, CsgSequence& sequence) {
  for (const char* letter = letters; *letter != '\0'; ++letter) {
    sequence.push_back(static_cast<std::uint32_t>(*letter - 'a'));
  }
}

// For 3 <= k <= n: the block of objects k - 1 ... n - 1, then runs of the first k - 1
// objects with the block inserted after object c for c = k - 2 down to 1, then the block.
CsgSequence constructedSequence(unsigned int n, unsigned int k) {
  CsgSequence sequence;
  sequence.reserve(static_cast<std::size_t>(k) * (n - 2) + 4);
  const auto block = [&] {
    for (unsigned int object = k - 1; object < n; ++object) sequence.push_back(object);
  };
  block();
  unsigned int c = k - 2;
  const std::size_t last = static_cast<std::size_t>(k - 3) * k + 3;
  for (std::size_t i = 0; i <= last; ++i) {
    const auto v = static_cast<std::uint32_t>(i % (k - 1));
    sequence.push_back(v);
    if (v == c && c > 0) {
      block();
      --c;
    }
  }
  block();
  return sequence;
}

// k sweeps over n >= 1 objects, forward first, each later sweep turning at the end where
// the previous one stopped.
CsgSequence sweepSequence(unsigned int n, unsigned int k) {
  CsgSequence sequence;
  if (k == 0) return sequence;
  sequence.reserve(static_cast<std::size_t>(k) * (n - 1) + 1);
  for (unsigned int object = 0; object < n; ++object) sequence.push_back(object);
  for (unsigned int sweep = 1; sweep < k; ++sweep) {
    if (sweep % 2 == 1) {
      for (unsigned int object = n - 1; object-- > 0;) sequence.push_back(object);
    } else {
      for (unsigned int object = 1; object < n; ++object) sequence.push_back(object);
    }
  }
  return sequence;
}

// Appends the objects of a builder's sequence as the vertices they stand for, dropping an
// entry equal to the one before it.
void appendThrough(const CsgSequence& objects, const std::vector<unsigned int>& vertices,
                   CsgSequence& out) {
  for (const std::uint32_t object : objects) {
    const std::uint32_t vertex = vertices[object];
    if (out.empty() || out.back() != vertex) out.push_back(vertex);
  }
}

// The graph strategy without its timing. Returns false, with an empty sequence, when two
// intersected items do not overlap.
bool walkGraph(const CsgProduct& product, const CsgOptions& options,
               const CsgDepthComplexityMeasure& measure, CsgSequence& sequence) {
  sequence.clear();
  const std::vector<CsgProductItem>& items = product.items;
  const auto n = static_cast<unsigned int>(items.size());
  const bool hasGraph = product.graph.size() == n;
  const auto overlaps = [&](unsigned int i, unsigned int j) {
    return !hasGraph || product.graph.edge(i, j);
  };

  std::vector<bool> done(n, false);
  std::vector<unsigned int> intersected;
  for (unsigned int i = 0; i < n; ++i) {
    if (items[i].intersected) {
      done[i] = true;
      intersected.push_back(i);
    }
  }
  for (std::size_t a = 0; a < intersected.size(); ++a) {
    for (std::size_t b = a + 1; b < intersected.size(); ++b) {
      if (!overlaps(intersected[a], intersected[b])) return false;
    }
  }
  // A subtracted primitive that misses one intersected primitive cannot touch the product.
  for (unsigned int i = 0; i < n; ++i) {
    if (done[i]) continue;
    for (const unsigned int j : intersected) {
      if (!overlaps(i, j)) {
        done[i] = true;
        break;
      }
    }
  }
  // Only the first limitSubtractions subtracted primitives that can touch it remain.
  if (options.limitSubtractions >= 0) {
    const auto limit = static_cast<unsigned int>(options.limitSubtractions);
    unsigned int kept = 0;
    unsigned int position = 0;
    for (; position < n && kept < limit; ++position) {
      if (!done[position]) ++kept;
    }
    for (; position < n; ++position) done[position] = true;
  }
  if (std::find(done.begin(), done.end(), false) == done.end()) return true;

  // From here the working graph links only the subtracted items still to be ordered.
  CsgOverlapGraph graph(n);
  if (hasGraph) {
    graph = product.graph;
    for (unsigned int v = 0; v < n; ++v) {
      if (done[v]) graph.isolate(v);
    }
  } else {
    for (unsigned int i = 0; i < n; ++i) {
      for (unsigned int j = i + 1; j < n; ++j) {
        if (!done[i] && !done[j]) graph.setEdge(i, j, true);
      }
    }
  }

  // Leaves are subtracted before and after everything else: two steps each.
  const std::vector<unsigned int> leaves = graph.leaves(done);
  sequence.assign(leaves.begin(), leaves.end());

  // Each search goes on from the start of the last ring or component found: the vertices
  // before it are flagged or start no ring, so searching from 0 each time would make many
  // small rings or components cost the square of the vertices.
  for (std::vector<unsigned int> ring = graph.ring(done); !ring.empty();
       ring = graph.ring(done, ring.front() + 1)) {
    appendThrough(ringSequence(static_cast<unsigned int>(ring.size())), ring, sequence);
  }
  for (std::vector<unsigned int> component = graph.component(done); !component.empty();
       component = graph.component(done, component.front() + 1)) {
    const auto size = static_cast<unsigned int>(component.size());
    unsigned int k = size;
    if (measure && size > 1) {
      k = std::min(measure(items, component), size);
    }
    appendThrough(permutationSequence(size, k), component, sequence);
  }
  for (auto leaf = leaves.rbegin(); leaf != leaves.rend(); ++leaf) {
    if (sequence.empty() || sequence.back() != *leaf) sequence.push_back(*leaf);
  }
  return true;
}

// Adds the real milliseconds since start, whatever the animation clock does.
void addEncodeTime(int start, CsgStatistics& statistics) {
  statistics.encodeTime.active = true;
  statistics.encodeTime.value += clockMilliseconds() - start;
}

}  // namespace

CsgSequence permutationSequence(unsigned int n, unsigned int k) {
  k = std::min(k, n);
  if (n < 8 && k < 8 && permutationTable[n][k] != nullptr) {
    CsgSequence sequence;
    appendLetters(permutationTable[n][k], sequence);
    return sequence;
  }
  if (n >= 3 && k >= 3) return constructedSequence(n, k);
  return sweepSequence(n, k);
}

CsgSequence ringSequence(unsigned int m) {
  CsgSequence sequence;
  if (m < 11 && ringTable[m] != nullptr) {
    appendLetters(ringTable[m], sequence);
    return sequence;
  }
  // Twice around the ring forward (but the last step), then back around from the far side.
  sequence.reserve(4 * static_cast<std::size_t>(m) - 5);
  for (std::size_t i = 0; i + 2 <= 2 * static_cast<std::size_t>(m); ++i) {
    sequence.push_back(static_cast<std::uint32_t>(i % m));
  }
  for (std::size_t i = 3; i + 2 <= 2 * static_cast<std::size_t>(m); ++i) {
    sequence.push_back(static_cast<std::uint32_t>((2 * m - i) % m));
  }
  return sequence;
}

CsgSequence graphSequence(const CsgProduct& product, const CsgOptions& options,
                          const CsgDepthComplexityMeasure& measure, CsgStatistics& statistics) {
  const int start = clockMilliseconds();
  CsgSequence sequence;
  if (walkGraph(product, options, measure, sequence)) addEncodeTime(start, statistics);
  return sequence;
}

void chooseSequence(const CsgProduct& product, const CsgOptions& options,
                    const CsgDepthComplexityMeasure& measure, CsgSequence& sequence,
                    CsgStatistics& statistics) {
  const int start = clockMilliseconds();
  if (options.overlapGraph) {
    walkGraph(product, options, measure, sequence);
  } else {
    std::vector<unsigned int> subtracted;
    for (std::size_t i = 0; i < product.items.size(); ++i) {
      if (!product.items[i].intersected) subtracted.push_back(static_cast<unsigned int>(i));
    }
    const auto n = static_cast<unsigned int>(subtracted.size());
    unsigned int k = n;
    if (measure) {
      // Nothing to draw when nothing is subtracted: the measurement would be 0 anyway.
      k = n == 0 ? 0 : std::min(measure(product.items, subtracted), n);
      statistics.depthComplexity.active = true;
      statistics.depthComplexity.value = static_cast<int>(k);
    }
    const CsgSequence objects = permutationSequence(n, k);
    sequence.clear();
    sequence.reserve(objects.size());
    for (const std::uint32_t object : objects) {
      sequence.push_back(subtracted[object]);
    }
  }
  addEncodeTime(start, statistics);
}

std::string sequenceText(const CsgSequence& sequence, const CsgProduct& product) {
  std::string text = std::to_string(sequence.size()) + ": ";
  for (const std::uint32_t entry : sequence) {
    assert(entry < product.items.size() && "sequenceText: entry beyond the product's items");
    const ReferenceCountPtr<VekShape>& primitive = product.items[entry].primitive;
    if (primitive) text += primitive->name();
    text += ' ';
  }
  return text;
}
