// Product items, the simplification of a list of products, and their text and POV-Ray forms.
#include "csg/model/CsgProducts.h"

#include <GL/gl.h>

#include <algorithm>
#include <cassert>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <unordered_map>
#include <unordered_set>
#include <utility>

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
  glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT);
  glEnable(GL_CULL_FACE);
  glCullFace(culledFace);
  primitive->draw();
  glPopAttrib();
}

}  // namespace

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

// Products filed under one item, in list order. A product that goes is skipped through links
// that jump over it and are shortened as they are followed, so no walk pays twice for it.
class ProductFile {
 public:
  // Files a product after all filed so far; returns its position.
  std::size_t add(std::size_t product) {
    products_.push_back(product);
    next_.push_back(next_.size());
    return products_.size() - 1;
  }
  void remove(std::size_t position) { next_[position] = position + 1; }
  // The first position at or after the given one whose product is still filed; size() if none.
  std::size_t first(std::size_t position) {
    std::size_t found = position;
    while (found < next_.size() && next_[found] != found) found = next_[found];
    while (position < found) {
      const std::size_t after = next_[position];
      next_[position] = found;
      position = after;
    }
    return found;
  }
  std::size_t size() const { return products_.size(); }
  std::size_t product(std::size_t position) const { return products_[position]; }

 private:
  std::vector<std::size_t> products_;
  std::vector<std::size_t> next_;
};

// Phase 2. For each product P in order and each other product Q in order: when Q's items are a
// subset of P's, P lies inside Q and is dropped; otherwise, when Q is one item and P holds it
// with the other sign, P loses that item ((A-B) beside (B) becomes (A)).
//
// Comparing every pair would be quadratic in the number of products, which normalize allows
// to reach the hundred thousands, so the same decisions are found through indexes:
// - a subset Q of P holds every intersected item of Q, and no product ever loses an
//   intersected item, so each Q is filed under one of its intersected items (the rarest) and
//   P only looks at the products filed under its own intersected items;
// - only a product of one item can take items from P, so those are kept per item, and P looks
//   up the first of them for each of its items.
// P then meets those products in list order, as the pairwise walk would.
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

  std::vector<std::size_t> frequency(keyCount, 0);
  for (const std::vector<int>& productKeys : keys) {
    for (int key : productKeys) ++frequency[key];
  }
  std::vector<ProductFile> files(keyCount);
  std::vector<std::pair<int, std::size_t>> filedAt(count);
  for (std::size_t q = 0; q < count; ++q) {
    int best = keys[q].front();
    for (int key : keys[q]) {
      if ((key & 1) != 0 && frequency[key] < frequency[best]) best = key;
    }
    filedAt[q] = {best, files[best].add(q)};
  }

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

  struct Cursor {
    ProductFile* file;
    std::size_t position;
  };
  std::vector<bool> inP(keyCount, false);
  std::vector<Cursor> cursors;
  std::vector<std::pair<std::size_t, int>> losses;
  for (std::size_t p = 0; p < count; ++p) {
    std::vector<int>& pKeys = keys[p];
    const std::size_t sizeBefore = pKeys.size();
    for (int key : pKeys) inP[key] = true;

    cursors.clear();
    losses.clear();
    for (int key : pKeys) {
      if ((key & 1) != 0 && files[key].size() != 0) cursors.push_back({&files[key], 0});
      if (const std::optional<std::size_t> single = firstSingle(key ^ 1)) {
        losses.emplace_back(*single, key);
      }
    }
    std::sort(losses.begin(), losses.end());

    // The next candidate in list order from the cursors, skipping P itself; count when none.
    const auto nextCandidate = [&cursors, p, count]() {
      Cursor* first = nullptr;
      for (Cursor& cursor : cursors) {
        cursor.position = cursor.file->first(cursor.position);
        if (cursor.position < cursor.file->size() && cursor.file->product(cursor.position) == p) {
          cursor.position = cursor.file->first(cursor.position + 1);
        }
        if (cursor.position < cursor.file->size() &&
            (first == nullptr ||
             cursor.file->product(cursor.position) < first->file->product(first->position))) {
          first = &cursor;
        }
      }
      return first != nullptr ? first->file->product(first->position++) : count;
    };

    bool covered = false;
    std::size_t candidate = nextCandidate();
    auto loss = losses.begin();
    while (!covered && (candidate != count || loss != losses.end())) {
      // At one position the subset test comes before the loss of an item.
      if (loss == losses.end() || candidate <= loss->first) {
        const std::vector<int>& qKeys = keys[candidate];
        covered = std::all_of(qKeys.begin(), qKeys.end(), [&inP](int key) { return inP[key]; });
        candidate = nextCandidate();
      } else {
        const auto at = std::find(pKeys.begin(), pKeys.end(), loss->second);
        inP[loss->second] = false;
        products[p].items.erase(products[p].items.begin() + std::distance(pKeys.begin(), at));
        pKeys.erase(at);
        ++loss;
      }
    }

    for (int key : pKeys) inP[key] = false;
    if (covered) {
      alive[p] = false;
      files[filedAt[p].first].remove(filedAt[p].second);
    } else if (pKeys.size() == 1 && sizeBefore > 1) {
      addSingle(pKeys.front(), p);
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
