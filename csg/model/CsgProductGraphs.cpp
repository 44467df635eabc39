// Overlap graphs of products: built from their items' overlaps, and written as text.
#include "csg/model/CsgProductGraphs.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <unordered_map>
#include <utility>
#include <vector>

#include "csg/model/CsgOverlapGraph.h"
#include "csg/model/CsgPrimitiveOverlap.h"

double overlapGraphCells(const CsgProducts& products) {
  double cells = 0.0;
  for (const CsgProduct& product : products) {
    const auto n = static_cast<double>(product.items.size());
    cells += n * n;
  }
  return cells;
}

namespace {

// A box of an item that can intersect anything: one that is undefined or has no x extent to
// compare intersects nothing.
bool sweepable(const BoundingBox& box) {
  return box.defined && !std::isnan(box.min.x) && !std::isnan(box.max.x);
}

// BoundingBox::intersects for two defined boxes, here where the sweep can inline it.
bool boxesMeet(const BoundingBox& a, const BoundingBox& b) {
  return a.min.x <= b.max.x && a.max.x >= b.min.x && a.min.y <= b.max.y && a.max.y >= b.min.y &&
         a.min.z <= b.max.z && a.max.z >= b.min.z;
}

// Sweep along x over boxes sorted by their low x: the boxes that start before one ends are
// the only ones that can meet it. Calls meet(a, b) for each pair of indices into sorted whose
// boxes meet, each pair once; stops when it returns false.
template <typename Box, typename Meet>
void sweepPairs(const std::vector<Box>& sorted, Meet meet) {
  for (std::size_t a = 0; a < sorted.size(); ++a) {
    const BoundingBox& first = sorted[a].box;
    for (std::size_t b = a + 1; b < sorted.size(); ++b) {
      const BoundingBox& second = sorted[b].box;
      if (second.min.x > first.max.x) break;
      if (boxesMeet(first, second) && !meet(a, b)) return;
    }
  }
}

struct SortedBox {
  BoundingBox box;
};

// The pairs of the product's items whose boxes meet, counted up to `most` (the count stops
// at most + 1).
double meetingPairs(const CsgProduct& product, double most) {
  std::vector<SortedBox> sorted;
  for (const CsgProductItem& item : product.items) {
    if (sweepable(item.bounds)) sorted.push_back({item.bounds});
  }
  std::sort(sorted.begin(), sorted.end(),
            [](const SortedBox& a, const SortedBox& b) { return a.box.min.x < b.box.min.x; });
  double pairs = 0.0;
  sweepPairs(sorted, [&](std::size_t, std::size_t) { return ++pairs <= most; });
  return pairs;
}

// The bytes the graphs may take together: the edges of the bound as lists, and the lists'
// own size for the most items a normal form has, so that a refused selection has more than
// csgMaxOverlapGraphEdges pairs whose boxes meet.
constexpr double kMaxGraphBytes = 8.0 * static_cast<double>(csgMaxOverlapGraphEdges) +
                                  24.0 * static_cast<double>(csgMaxProductItems);

// The cheaper form of each product's graph, counting pairs only as far as the choice needs;
// nothing when the cheaper forms together pass kMaxGraphBytes. Pairs whose boxes meet stand
// for edges: the exact tests only ever remove some, and most pairs have none to apply.
std::optional<std::vector<CsgOverlapGraph::Form>> chooseForms(const CsgProducts& products) {
  std::vector<CsgOverlapGraph::Form> forms;
  double needed = 0.0;
  for (const CsgProduct& product : products) {
    const auto n = static_cast<double>(product.items.size());
    const double bits = CsgOverlapGraph::bitsBytes(n);
    const double lists = CsgOverlapGraph::listBytes(n, 0.0);
    // Lists are cheaper up to this many edges; the bound allows this many in lists.
    const double cheaper = std::floor((bits - lists) / 8.0);
    const double allowed = std::floor((kMaxGraphBytes - needed - lists) / 8.0);
    double cost = bits;
    CsgOverlapGraph::Form form = CsgOverlapGraph::Form::bits;
    if (cheaper >= 0.0) {
      const double most = std::max(0.0, std::min(cheaper, allowed));
      const double pairs = meetingPairs(product, most);
      if (pairs <= cheaper) {
        cost = CsgOverlapGraph::listBytes(n, pairs);
        form = CsgOverlapGraph::Form::lists;
      }
    }
    needed += cost;
    if (needed > kMaxGraphBytes) return std::nullopt;
    forms.push_back(form);
  }
  return forms;
}

}  // namespace

// Builds graphs from primitives prepared once each, and remembers the answers for pairs with a
// mesh, whose tests walk the mesh's faces.
class CsgOverlapGraphBuilder {
 public:
  void build(CsgProduct& product, CsgOverlapGraph::Form form) {
    const std::vector<CsgProductItem>& items = product.items;
    const auto n = static_cast<unsigned int>(items.size());
    product.graph = CsgOverlapGraph(n, form);
    CsgOverlapGraph& graph = product.graph;

    // The boxes sorted by their low x. The buffers are the builder's, so that many small
    // products do not allocate them anew.
    std::vector<Candidate>& sorted = sorted_;
    sorted.clear();
    for (unsigned int i = 0; i < n; ++i) {
      const BoundingBox& box = items[i].bounds;
      if (sweepable(box)) {
        const std::size_t primitive = prepare(*items[i].primitive);
        const CsgOverlapPrimitive& prepared = primitives_[primitive];
        sorted.push_back({box, i, primitive, prepared.mesh != nullptr, prepared.roundSphere,
                          prepared.uprightCylinder});
      }
    }
    std::sort(sorted.begin(), sorted.end(),
              [](const Candidate& a, const Candidate& b) { return a.box.min.x < b.box.min.x; });
    // Each pair comes once, as (lower item, higher item): into the matrix at once, or kept
    // to fill lists of the right size.
    std::vector<std::pair<unsigned int, unsigned int>>& edges = edges_;
    edges.clear();
    CsgOverlapGraph::Bits* bits = nullptr;
    if (form == CsgOverlapGraph::Form::bits) {
      bits = &graph.ownBits();
    }
    sweepPairs(sorted, [&](std::size_t a, std::size_t b) {
      // The exact tests take the pair in item order, as the mesh rules depend on it.
      const bool inOrder = sorted[a].item < sorted[b].item;
      const Candidate& low = inOrder ? sorted[a] : sorted[b];
      const Candidate& high = inOrder ? sorted[b] : sorted[a];
      if (mayTest(low, high) && overlap(low.primitive, high.primitive) == 0) return true;
      if (bits != nullptr) {
        (*bits)[low.item * graph.words_ + high.item / 64] |= std::uint64_t{1} << (high.item % 64);
        (*bits)[high.item * graph.words_ + low.item / 64] |= std::uint64_t{1} << (low.item % 64);
        ++graph.degrees_[low.item];
        ++graph.degrees_[high.item];
      } else {
        edges.emplace_back(low.item, high.item);
      }
      return true;
    });
    if (edges.empty()) return;

    // Every list is sized first and sorted once filled.
    auto lists = std::make_shared<CsgOverlapGraph::Lists>(n);
    for (const auto& [i, j] : edges) {
      ++graph.degrees_[i];
      ++graph.degrees_[j];
    }
    for (unsigned int v = 0; v < n; ++v) (*lists)[v].reserve(graph.degrees_[v]);
    for (const auto& [i, j] : edges) {
      (*lists)[i].push_back(j);
      (*lists)[j].push_back(i);
    }
    for (std::vector<unsigned int>& list : *lists) std::sort(list.begin(), list.end());
    graph.lists_ = std::move(lists);
  }

 private:
  struct Candidate {
    BoundingBox box;
    unsigned int item;
    std::size_t primitive;
    bool mesh;
    bool roundSphere;
    bool uprightCylinder;
  };

  // Whether an exact test can apply to the pair; primitivesOverlap gives any other pair the
  // fallback, here 1, which most pairs of a large model get.
  static bool mayTest(const Candidate& a, const Candidate& b) {
    return a.mesh || b.mesh || (a.roundSphere && b.roundSphere) ||
           (a.uprightCylinder && b.uprightCylinder);
  }

  std::size_t prepare(const VekShape& shape) {
    const auto [found, added] = indices_.emplace(&shape, primitives_.size());
    if (added) primitives_.emplace_back(shape);
    return found->second;
  }

  int overlap(std::size_t a, std::size_t b) {
    const CsgOverlapPrimitive& first = primitives_[a];
    const CsgOverlapPrimitive& second = primitives_[b];
    if (first.mesh == nullptr && second.mesh == nullptr) {
      return primitivesOverlap(first, second, 1);
    }
    const auto [found, added] = meshPairs_.emplace(std::make_pair(a, b), 0);
    if (added) found->second = primitivesOverlap(first, second, 1);
    return found->second;
  }

  struct PairHash {
    std::size_t operator()(const std::pair<std::size_t, std::size_t>& pair) const {
      return std::hash<std::size_t>()(pair.first * 0x9E3779B97F4A7C15ull ^ pair.second);
    }
  };

  std::unordered_map<const VekShape*, std::size_t> indices_;
  std::vector<CsgOverlapPrimitive> primitives_;
  std::unordered_map<std::pair<std::size_t, std::size_t>, int, PairHash> meshPairs_;
  std::vector<Candidate> sorted_;
  std::vector<std::pair<unsigned int, unsigned int>> edges_;
};

bool buildOverlapGraph(CsgProduct& product) {
  CsgProducts one;
  one.push_back(CsgProduct{product.items, CsgOverlapGraph()});
  const std::optional<std::vector<CsgOverlapGraph::Form>> forms = chooseForms(one);
  if (!forms) return false;
  CsgOverlapGraphBuilder().build(product, forms->front());
  return true;
}

bool buildOverlapGraphs(CsgProducts& products) {
  const std::optional<std::vector<CsgOverlapGraph::Form>> forms = chooseForms(products);
  if (!forms) return false;
  CsgOverlapGraphBuilder builder;
  for (std::size_t p = 0; p < products.size(); ++p) {
    if (!products[p].items.empty()) builder.build(products[p], (*forms)[p]);
  }
  return true;
}

// The text outputs walk the items and read only the vertices the graph has, so a product whose
// graph was not built yet writes no edges instead of reading past it.

void writeOverlapDot(const CsgProducts& products, std::ostream& out) {
  for (const CsgProduct& product : products) {
    const std::vector<CsgProductItem>& items = product.items;
    if (items.empty()) continue;
    out << "Graph G {\n";
    out << "\tsize = \"3,3\";\n";
    for (std::size_t i = 0; i < items.size(); ++i) {
      out << items[i].primitive->name() << " -- { ";
      // Only subtracted items keep their edges: the order of subtractions is what the
      // graph is drawn for.
      if (!items[i].intersected && i < product.graph.size()) {
        for (const unsigned int j : product.graph.neighbours(static_cast<unsigned int>(i))) {
          if (j > i && !items[j].intersected) out << items[j].primitive->name() << ' ';
        }
      }
      out << " }\n";
    }
    out << "}\n";
  }
}

void writeOverlapLaTeX(const CsgProducts& products, std::ostream& out) {
  for (const CsgProduct& product : products) {
    const std::vector<CsgProductItem>& items = product.items;
    if (items.empty()) continue;
    out << "\\begin{tabular}{|c|";
    for (std::size_t j = 0; j < items.size(); ++j) out << (j > 0 ? " c" : "c");
    out << "|}\\hline\n";
    out << "  ";
    for (const CsgProductItem& item : items) out << "& " << item.primitive->name() << ' ';
    out << "\\\\ \\hline\n";
    for (std::size_t i = 0; i < items.size(); ++i) {
      out << items[i].primitive->name() << ' ';
      const std::vector<unsigned int> row =
          i < product.graph.size() ? product.graph.neighbours(static_cast<unsigned int>(i))
                                   : std::vector<unsigned int>();
      auto next = row.begin();
      for (std::size_t j = 0; j < items.size(); ++j) {
        // The row's neighbours come in increasing order, so one pass along them marks it.
        const bool edge = next != row.end() && *next == j;
        if (edge) ++next;
        const bool marked = j == i || edge;
        // Ten spaces keep the columns as wide as "$\bullet$ ".
        out << "& " << (marked ? "$\\bullet$ " : "          ");
      }
      out << "\\\\\n";
    }
    out << "\\hline\\end{tabular}\n";
  }
}

std::string overlapMatrixText(const CsgProducts& products) {
  std::string text;
  text.reserve(static_cast<std::size_t>(overlapGraphCells(products)) + 2 * products.size());
  for (std::size_t p = 0; p < products.size(); ++p) {
    if (p > 0) text += "\n\n";
    text += products[p].graph.matrixText();
  }
  return text;
}
