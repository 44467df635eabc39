// Normal form of a CSG tree: a union of products of intersected and subtracted primitives.
#ifndef TARNEL_CSG_MODEL_CSGPRODUCTS_H
#define TARNEL_CSG_MODEL_CSGPRODUCTS_H

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "csg/model/CsgOverlapGraph.h"
#include "toolkit/data/ReferenceCountPtr.h"
#include "toolkit/math/BoundingBox.h"
#include "toolkit/shapes/VekShape.h"

// One primitive of a product, shared with the model.
struct CsgProductItem {
  ReferenceCountPtr<VekShape> primitive;
  // True: the primitive is intersected; false: it is subtracted.
  bool intersected = true;
  // The primitive's bounding box when the item was made.
  BoundingBox bounds;

  CsgProductItem() = default;
  // Takes the bounds from the primitive's boundingBox.
  CsgProductItem(const ReferenceCountPtr<VekShape>& shape, bool isIntersected);

  // Draw the primitive with only its front faces (back faces culled), or only its back
  // faces; the cull state returns as it was. Nothing without a primitive.
  void drawFront() const;
  void drawBack() const;
};

// Items are equal when their primitives have the same name and their flags agree, so
// primitives are told apart by name.
bool operator==(const CsgProductItem& a, const CsgProductItem& b);
bool operator!=(const CsgProductItem& a, const CsgProductItem& b);

// The intersection of the intersected items minus the subtracted ones; the first item is
// always intersected.
struct CsgProduct {
  std::vector<CsgProductItem> items;
  // Which items may overlap; without vertices until the products are complete.
  CsgOverlapGraph graph;

  // Whether items i and k may overlap in space: as the graph says, and yes without a graph
  // over the items.
  bool mayOverlap(std::size_t i, std::size_t k) const;
};

// The union of its products.
class CsgProducts : public std::vector<CsgProduct> {
 public:
  // Drops repeated and contradictory items within products, then products that lie inside
  // others, and subtractions of primitives that are products of their own.
  void simplify();
  // The products joined by " + ", each as "(" its names, later ones after "." or "-", ")".
  std::string description() const;
  // The POV-Ray declarations of the primitives, each object once, then one difference of
  // an intersection per product.
  void povray(std::ostream& out) const;
};

// Largest number of product items, summed over all products, that normalize produces.
// The normal form can grow exponentially with the tree ((A+B).(C+D)... doubles with every
// factor); models drawn at interactive rates stay far below this.
inline constexpr std::size_t csgMaxProductItems = 200000;

// Number of product items, summed over all products, in the unsimplified normal form of a
// tree, worked out without building it (infinite when beyond the range of double); nothing
// when a node lacks an operand.
std::optional<double> normalFormItems(const ReferenceCountPtr<VekShape>& root);

// The unsimplified normal form of a tree (a CsgNode or a primitive; an empty root gives no
// products). Writes a line to the error stream and returns nothing when the normal form would
// exceed csgMaxProductItems or a node lacks an operand; callers then keep what they had.
std::optional<CsgProducts> normalize(const ReferenceCountPtr<VekShape>& root);

#endif
