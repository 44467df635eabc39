// Fuzz target: a model read and its first trees and primitives selected, which normalises,
// simplifies and builds the overlap graphs, then every text made of the products. Small
// products' graphs are checked against testing every pair of items.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "csg/model/CsgPrimitiveOverlap.h"
#include "csg/model/CsgProductGraphs.h"
#include "csg/render/CsgShape.h"
#include "fuzz/FuzzSupport.h"

namespace {

// The selections tried per input; each can be as costly as the bounds allow.
constexpr int kSelections = 3;
// Products up to this many items are compared with the answer of testing every pair.
constexpr std::size_t kCheckedItems = 48;
// The dot and LaTeX texts, written on request in the viewer, take a dozen bytes per pair of
// items; they are made for selections up to this many pairs.
constexpr double kTextCells = 1 << 20;

void checkGraph(const CsgProduct& product) {
  const std::size_t n = product.items.size();
  fuzzCheck(product.graph.size() == n, "a graph has a vertex per item");
  fuzzCheck(product.graph.matrixText().size() == (n == 0 ? 0 : n * (n + 1) - 1),
            "a matrix text has n lines of n characters");
  if (n > kCheckedItems) return;
  for (unsigned int i = 0; i < n; ++i) {
    for (unsigned int j = i + 1; j < n; ++j) {
      const CsgProductItem& a = product.items[i];
      const CsgProductItem& b = product.items[j];
      const bool expected =
          a.bounds.intersects(b.bounds) && primitivesOverlap(*a.primitive, *b.primitive, 1) != 0;
      fuzzCheck(product.graph.edge(i, j) == expected && product.graph.edge(j, i) == expected,
                "the graph links the pairs that testing every pair links");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(fuzzText(data, size));
  std::ostringstream out;
  std::ostringstream err;
  CsgShape shape;
  shape.read(in, out, err);
  const int count = static_cast<int>(shape.trees.size() + shape.primitives.size());
  for (int index = 0; index < std::min(count, kSelections); ++index) {
    if (!shape.select(index)) continue;
    for (const CsgProduct& product : shape.products()) checkGraph(product);
    std::ostringstream texts;
    texts << shape.products().description() << overlapMatrixText(shape.products());
    shape.povrayProducts(texts);
    if (overlapGraphCells(shape.products()) <= kTextCells) {
      shape.writeOverlapDot(texts);
      shape.writeOverlapLaTeX(texts);
    }
  }
  return 0;
}
