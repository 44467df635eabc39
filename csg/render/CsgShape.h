// The drawable CSG object: a model, its selected tree in normal form, and the choice of renderer.
#ifndef TARNEL_CSG_RENDER_CSGSHAPE_H
#define TARNEL_CSG_RENDER_CSGSHAPE_H

#include <iosfwd>
#include <string>

#include "csg/model/CsgModel.h"
#include "csg/model/CsgProducts.h"
#include "csg/model/CsgStatistics.h"
#include "csg/render/CsgAlgorithm.h"
#include "csg/render/CsgOptions.h"
#include "toolkit/data/ReferenceCountPtr.h"
#include "toolkit/fields/VekFields.h"
#include "toolkit/shapes/VekShape.h"

// Owns its model (the CsgModel base); the selected tree or primitive and the products share
// the model's primitives. Selecting normalises, simplifies and builds the overlap graphs;
// drawing hands the products to the renderer of the mode.
class CsgShape : public VekShape, public CsgModel {
 public:
  // Solid, with no model, no selection, the default options and the "Preview" mode.
  CsgShape();

  // Without a selection nothing at all. Otherwise one frame of the statistics: culling from
  // options.cullFaces (left so), the shape's and the model's transformations, the shape's
  // colour, then the drawing of the mode's row in csgAlgorithms (the "Wireframe" row's
  // when the shape is not solid; a mode outside the table draws like "Preview"), then the
  // bounding boxes if asked for. The "Layer" mode needs the stencil buffer cleared per
  // frame.
  void draw() override;
  // The selection's description; then, with products, a line with theirs, and a line with
  // the subtraction sequence of every product of more than one item.
  std::string description() const override;
  // The group "shape": "mode", "solid" and the sub-group "options" with the eleven options.
  ReferenceCountPtr<VekFields> settings() override;
  // Writes the POV-Ray text of the products; true.
  virtual bool povrayProducts(std::ostream& out) const;

  // Tree index 0 to T-1, then primitive index T to T+P-1: makes it the selection, its
  // simplified normal form with overlap graphs the products, and resets the statistics.
  // False, keeping the previous selection, for any other index, when the normal form of
  // the choice is too large to build or its overlap graphs would have more than
  // csgMaxOverlapGraphEdges edges (a line on the error stream says which).
  bool select(int index);
  // Builds the overlap graph of every product that has items; false past
  // csgMaxOverlapGraphEdges, with the graphs not to be used.
  bool buildGraphs();

  const ReferenceCountPtr<VekShape>& current() const { return current_; }
  const CsgProducts& products() const { return products_; }
  int productCount() const { return static_cast<int>(products_.size()); }
  // index must be below productCount().
  const CsgProduct& product(int index) const;

  // The overlap graphs of the products with items, as dot graphs or LaTeX tables.
  void writeOverlapDot(std::ostream& out) const;
  void writeOverlapLaTeX(std::ostream& out) const;

  CsgOptions options;
  CsgStatistics statistics;
  // A mode of csgAlgorithms; bound to the "mode" setting.
  int mode = csgModePreview;

 private:
  ReferenceCountPtr<VekShape> current_;
  CsgProducts products_;
};

// Wire cubes (grey70) around the bounding boxes of the shape's primitives, walking through
// shape containers and CSG nodes with their transformations.
void drawBoundingBoxes(const VekShape& shape);

#endif
