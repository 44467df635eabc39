// Product items, the simplification of a list of products, and their text and POV-Ray forms.
#include "csg/model/CsgProducts.h"

#include <GL/gl.h>

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "toolkit/framebuffer/VekGLScope.h"

CsgProductItem::CsgProductItem(const ReferenceCountPtr<VekShape>& shape, bool isIntersected)
    : primitive(shape), intersected(isIntersected) {
  assert(primitive && "CsgProductItem: an item needs a primitive");
  primitive->boundingBox(bounds);
}

namespace {

void drawCulled(const ReferenceCountPtr<VekShape>& primitive, GLenum culledFace) {
  if (!primitive) {
    return;
  }
  const VekAttribScope culling(GL_ENABLE_BIT | GL_POLYGON_BIT);
  glEnable(GL_CULL_FACE);
  glCullFace(culledFace);
  primitive->draw();
}

}  // namespace

bool CsgProduct::mayOverlap(std::size_t i, std::size_t k) const {
  if (graph.size() != items.size()) return true;
  return graph.edge(static_cast<unsigned int>(i), static_cast<unsigned int>(k));
}

void CsgProductItem::drawFront() const {
  drawCulled(primitive, GL_BACK);
}

void CsgProductItem::drawBack() const {
  drawCulled(primitive, GL_FRONT);
}

bool operator==(const CsgProductItem& a, const CsgProductItem& b) {
  return a.intersected == b.intersected && a.primitive->name() == b.primitive->name();
}

bool operator!=(const CsgProductItem& a, const CsgProductItem& b) {
  return !(a == b);
}

namespace {

void removeEmptyProducts(std::vector<CsgProduct>& products) {
  products.erase(std::remove_if(products.begin(), products.end(),
                                [](const CsgProduct& product) { return product.items.empty(); }),
                 products.end());
}

// Phase 1. Within a product the first item of each name stays and later ones of the same sign
// go; one of the other sign empties the product, which intersects and subtracts the same
// primitive. Every later item of the name is looked at, not only the next one, so a name
// written three times also ends up once.
void removeRepeatedItems(std::vector<CsgProduct>& products) {
  std::unordered_map<std::string, bool> signs;
  for (CsgProduct& product : products) {
    signs.clear();
    std::vector<CsgProductItem> kept;
    for (CsgProductItem& item : product.items) {
      const auto [sign, first] = signs.emplace(item.primitive->name(), item.intersected);
      if (first) {
        kept.push_back(std::move(item));
      } else if (sign->second != item.intersected) {
        kept.clear();
        break;
      }
    }
    product.items = std::move(kept);
  }
  removeEmptyProducts(products);
}

// Item sets of products in a trie: one path per set, its keys in one fixed order, and the
// products holding that set at the path's end. The subsets of a set are found by walking only
// the paths made of its own keys.
class ProductTrie {
 public:
  ProductTrie() : nodes_(1) {}

  // Files a product under its keys, given in trie order; returns the node it is filed at.
  std::size_t add(const std::vector<int>& keys, std::size_t product) {
    std::size_t node = 0;
    for (int key : keys) {
      const auto [link, made] = links_.emplace(linkKey(node, key), nodes_.size());
      if (made) {
        nodes_[node].children.emplace_back(key, nodes_.size());
        nodes_.emplace_back();
      }
      node = link->second;
    }
    nodes_[node].products.insert(product);
    return node;
  }
  void remove(std::size_t node, std::size_t product) { nodes_[node].products.erase(product); }

  // Whether some filed product other than `self` holds only keys of `keys` (given in trie
  // order, with position[key] its index there or -1) and comes before the limit of each of
  // its keys.
  bool hasSubset(const std::vector<int>& keys, const std::vector<int>& position,
                 const std::vector<std::size_t>& limit, std::size_t self) {
    struct Step {
      std::size_t node;
      std::size_t next;  // first index of keys a child may take
      std::size_t before;
    };
    std::vector<Step> pending{{0, 0, std::numeric_limits<std::size_t>::max()}};
    while (!pending.empty()) {
      const Step step = pending.back();
      pending.pop_back();
      const Node& node = nodes_[step.node];
      auto first = node.products.begin();
      if (first != node.products.end() && *first == self) ++first;
      if (first != node.products.end() && *first < step.before) return true;
      const auto visit = [&](int key, std::size_t child) {
        pending.push_back({child, static_cast<std::size_t>(position[key]) + 1,
                           std::min(step.before, limit[key])});
      };
      // Whichever is shorter: the node's children, or the keys left to take.
      if (node.children.size() <= keys.size() - step.next) {
        for (const auto& [key, child] : node.children) {
          if (position[key] >= 0) visit(key, child);
        }
      } else {
        for (std::size_t i = step.next; i < keys.size(); ++i) {
          const auto link = links_.find(linkKey(step.node, keys[i]));
          if (link != links_.end()) visit(keys[i], link->second);
        }
      }
    }
    return false;
  }

 private:
  struct Node {
    std::vector<std::pair<int, std::size_t>> children;
    std::set<std::size_t> products;
  };
  static std::uint64_t linkKey(std::size_t node, int key) {
    return (static_cast<std::uint64_t>(node) << 32) | static_cast<std::uint32_t>(key);
  }

  std::vector<Node> nodes_;
  std::unordered_map<std::uint64_t, std::size_t> links_;
};

// Phase 2. For each product P in order and each other product Q in order: when Q's items are a
// subset of P's, P lies inside Q and is dropped; otherwise, when Q is one item and P holds it
// with the other sign, P loses that item ((A-B) beside (B) becomes (A)).
//
// Comparing every pair would be quadratic in the number of products, so the same decisions
// are found through indexes. Only a product of one item takes items from P, and only
// subtracted ones, so P loses each subtracted item whose intersected twin is a product of
// one item, at the first such product in list order. A product Q covers P when Q is a subset
// of what P still holds on reaching Q: a subset of P's items that comes before the loss of
// any of its own items. The trie finds those subsets, the products of one item are kept per
// item, and P's items go only when no subset covers it.
void removeCoveredProducts(std::vector<CsgProduct>& products) {
  const std::size_t count = products.size();

  // Each item becomes a key: the number of its name, doubled, plus one when intersected.
  std::unordered_map<std::string, int> nameNumbers;
  std::vector<std::vector<int>> keys(count);
  for (std::size_t p = 0; p < count; ++p) {
    assert(!products[p].items.empty() && products[p].items.front().intersected &&
           "removeCoveredProducts: a product must start with an intersected item");
    for (const CsgProductItem& item : products[p].items) {
      const int number =
          nameNumbers.emplace(item.primitive->name(), static_cast<int>(nameNumbers.size()))
              .first->second;
      keys[p].push_back(2 * number + (item.intersected ? 1 : 0));
    }
  }
  const std::size_t keyCount = 2 * nameNumbers.size();

  // The trie's order: commoner keys first, so that products sharing items share paths.
  std::vector<std::size_t> frequency(keyCount, 0);
  for (const std::vector<int>& productKeys : keys) {
    for (int key : productKeys) ++frequency[key];
  }
  std::vector<int> byFrequency(keyCount);
  for (std::size_t key = 0; key < keyCount; ++key) byFrequency[key] = static_cast<int>(key);
  std::stable_sort(byFrequency.begin(), byFrequency.end(),
                   [&frequency](int a, int b) { return frequency[a] > frequency[b]; });
  std::vector<std::size_t> rank(keyCount);
  for (std::size_t i = 0; i < keyCount; ++i) rank[byFrequency[i]] = i;
  const auto inTrieOrder = [&rank](std::vector<int> productKeys) {
    std::sort(productKeys.begin(), productKeys.end(),
              [&rank](int a, int b) { return rank[a] < rank[b]; });
    return productKeys;
  };

  ProductTrie trie;
  std::vector<std::size_t> filedAt(count);
  for (std::size_t q = 0; q < count; ++q) filedAt[q] = trie.add(inTrieOrder(keys[q]), q);

  // Products of one item, per key, as heaps with the first in list order on top. Products
  // that went are dropped from the top when met.
  std::vector<bool> alive(count, true);
  std::vector<std::vector<std::size_t>> singles(keyCount);
  const auto addSingle = [&singles](int key, std::size_t product) {
    singles[key].push_back(product);
    std::push_heap(singles[key].begin(), singles[key].end(), std::greater<>());
  };
  const auto firstSingle = [&singles, &alive](int key) {
    std::vector<std::size_t>& heap = singles[key];
    while (!heap.empty() && !alive[heap.front()]) {
      std::pop_heap(heap.begin(), heap.end(), std::greater<>());
      heap.pop_back();
    }
    return heap.empty() ? std::optional<std::size_t>() : heap.front();
  };
  for (std::size_t q = 0; q < count; ++q) {
    if (keys[q].size() == 1) addSingle(keys[q].front(), q);
  }

  constexpr std::size_t never = std::numeric_limits<std::size_t>::max();
  std::vector<int> position(keyCount, -1);
  std::vector<std::size_t> lostAt(keyCount, never);
  for (std::size_t p = 0; p < count; ++p) {
    const std::vector<int> sorted = inTrieOrder(keys[p]);
    bool loses = false;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
      const int key = sorted[i];
      position[key] = static_cast<int>(i);
      if ((key & 1) == 0) {
        if (const std::optional<std::size_t> single = firstSingle(key ^ 1)) {
          lostAt[key] = *single;
          loses = true;
        }
      }
    }
    const bool covered = trie.hasSubset(sorted, position, lostAt, p);

    if (covered) {
      alive[p] = false;
      trie.remove(filedAt[p], p);
    } else if (loses) {
      std::vector<CsgProductItem>& items = products[p].items;
      std::vector<int>& pKeys = keys[p];
      std::size_t kept = 0;
      for (std::size_t i = 0; i < pKeys.size(); ++i) {
        if (lostAt[pKeys[i]] != never) continue;
        items[kept] = std::move(items[i]);
        pKeys[kept] = pKeys[i];
        ++kept;
      }
      items.resize(kept);
      pKeys.resize(kept);
      trie.remove(filedAt[p], p);
      filedAt[p] = trie.add(inTrieOrder(pKeys), p);
      if (kept == 1) addSingle(pKeys.front(), p);
    }
    for (int key : sorted) {
      position[key] = -1;
      lostAt[key] = never;
    }
  }

  std::vector<CsgProduct> kept;
  for (std::size_t p = 0; p < count; ++p) {
    if (alive[p]) kept.push_back(std::move(products[p]));
  }
  products = std::move(kept);
}

}  // namespace

void CsgProducts::simplify() {
  removeRepeatedItems(*this);
  removeCoveredProducts(*this);
}

std::string CsgProducts::description() const {
  std::string text;
  for (const CsgProduct& product : *this) {
    if (!text.empty()) text += " + ";
    text += '(';
    for (const CsgProductItem& item : product.items) {
      if (&item != &product.items.front()) text += item.intersected ? '.' : '-';
      text += item.primitive->name();
    }
    text += ')';
  }
  return text;
}

void CsgProducts::povray(std::ostream& out) const {
  out << "// Primitive shapes" << '\n' << '\n';
  std::unordered_set<const VekShape*> declared;
  for (const CsgProduct& product : *this) {
    for (const CsgProductItem& item : product.items) {
      const VekShape& primitive = *item.primitive;
      if (!declared.insert(&primitive).second) continue;
      out << "// " << primitive.name() << '\n';
      out << "#declare " << primitive.name() << " = " << '\n';
      primitive.povray(out);
      out << ";" << '\n' << '\n';
    }
  }

  out << "// CSG Trees" << '\n' << '\n';
  for (const CsgProduct& product : *this) {
    out << "difference {" << '\n';
    out << "intersection {" << '\n';
    for (const CsgProductItem& item : product.items) {
      if (item.intersected) out << '\t' << "object { " << item.primitive->name() << " }" << '\n';
    }
    out << "}" << '\n';
    for (const CsgProductItem& item : product.items) {
      if (!item.intersected) out << '\t' << "object { " << item.primitive->name() << " }" << '\n';
    }
    out << "}" << '\n';
  }
}
