// The drawable CSG object: a model, its selected tree in normal form, and the choice of renderer.
#include "csg/render/CsgShape.h"

#include <GL/gl.h>

#include <algorithm>
#include <cassert>
#include <iostream>
#include <ostream>
#include <utility>
#include <vector>

#include "csg/model/CsgNode.h"
#include "csg/model/CsgOverlapGraph.h"
#include "csg/render/CsgDepthComplexity.h"
#include "csg/render/CsgRender.h"
#include "csg/render/CsgSequence.h"
#include "csg/render/CsgStencilBits.h"
#include "toolkit/color/VekColorTable.h"
#include "toolkit/shapes/GlutCube.h"
#include "toolkit/shapes/VekShapes.h"

// Turns one tree or primitive of the model into products and draws it by the algorithm that the
// mode names. select() must succeed first: it sets current_ and products_ together, and until then
// draw() returns without touching GL. In each frame draw() sets culling, matrices and colour, and
// drawSelection() picks the path. The Goldfeather variants and SCS work on products_, while the
// other modes draw the tree in current_ directly.
const char* const csgModeNames[csgModeCount] = {"Preview",
                                                "Goldfeather",
                                                "Layered Goldfeather",
                                                "Improved Layered Goldfeather",
                                                "SCS",
                                                "Depth Complexity",
                                                "Layer",
                                                "Wireframe"};

CsgShape::CsgShape() : VekShape(true) {}

// All that can fail works on locals, so an early return leaves current_, products_ and statistics
// untouched.
bool CsgShape::select(int index) {
  const int treeCount = static_cast<int>(trees.size());
  const int primitiveCount = static_cast<int>(primitives.size());
  if (index < 0 || index >= treeCount + primitiveCount) {
    return false;
  }
  // With 3 trees and 2 primitives, indices 0 to 4 are valid and index 3 picks primitives[0].
  const ReferenceCountPtr<VekShape>& root =
      index < treeCount ? trees[index] : primitives[index - treeCount];
  std::optional<CsgProducts> normal = normalize(root);
  if (!normal) {
    return false;
  }
  // Simplifying comes before the graphs, which must describe the items as they finally stand.
  normal->simplify();
  // The graphs are built before the selection changes, so a refusal keeps the previous one.
  if (!buildOverlapGraphs(*normal)) {
    std::cerr << "CSG normal form too large for its overlap graphs: more than "
              << csgMaxOverlapGraphEdges << " overlapping item pairs in its products." << std::endl;
    return false;
  }
  current_ = root;
  products_ = std::move(*normal);
  statistics.reset();
  return true;
}

// Works in place on products_, so unlike in select() a refusal has no earlier graphs to fall back
// on.
bool CsgShape::buildGraphs() {
  return buildOverlapGraphs(products_);
}

const CsgProduct& CsgShape::product(int index) const {
  assert(index >= 0 && index < productCount() && "CsgShape::product: index out of range");
  return products_[static_cast<std::size_t>(index)];
}

void CsgShape::draw() {
  if (!current_) {
    return;
  }
  // Comes after the selection check, so that every frame begun here is also ended below.
  statistics.beginFrame();
  if (options.cullFaces) {
    glEnable(GL_CULL_FACE);
  } else {
    glDisable(GL_CULL_FACE);
  }
  glPushMatrix();
  // GL multiplies on the right, so vertices go through transform first and transformation_ second.
  transformation_.glMultMatrix();
  transform.glMultMatrix();
  applyColor();
  drawSelection();
  // Drawn before the matrix is popped, so that the boxes get the same placement as the shape.
  if (options.boundingBoxes) {
    drawBoundingBoxes(*current_);
  }
  glPopMatrix();
  statistics.endFrame();
}

void CsgShape::drawSelection() {
  // A shape that is not solid is drawn as wireframe whatever its mode.
  if (!solid_ || mode == csgModeWireframe) {
    glPushAttrib(GL_POLYGON_BIT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    current_->draw();
    glPopAttrib();
    return;
  }
  switch (mode) {
    case csgModeGoldfeather:
      renderGoldfeather(products_, options, statistics);
      break;
    case csgModeLayeredGoldfeather:
      renderLayeredGoldfeather(products_, options, statistics);
      break;
    case csgModeImprovedLayeredGoldfeather:
      renderImprovedLayeredGoldfeather(products_, options, statistics);
      break;
    case csgModeScs:
      renderSCS(products_, options, statistics);
      break;
    case csgModeDepthComplexity:
      statistics.depthComplexity.active = true;
      // The count follows the culling set in draw(): a lone closed cube gives 2 with culling off
      // and 1 with it on.
      statistics.depthComplexity.value += static_cast<int>(drawDepthComplexity(*current_));
      break;
    case csgModeLayer:
      drawLayer();
      break;
    default:
      current_->draw();
      break;
  }
}

void CsgShape::drawLayer() {
  glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  // Layer pass: every fragment counts at its pixel whatever its depth, and only the one that
  // arrives at count `layer` (counted from 0 in drawing order) is written.
  glDepthFunc(GL_ALWAYS);
  glDepthMask(GL_TRUE);
  // With layer 1, a pixel's first fragment finds count 0 and fails, the second finds 1 and is
  // written, and the third finds 2 and fails; each raises the count. This relies on counts
  // starting at 0. A negative layer is taken as 0, as the cast would make it a huge count.
  passNthFragment(static_cast<unsigned int>(std::max(options.layer, 0)), kAllStencilBits);
  current_->draw();
  glPopAttrib();
}

void drawBoundingBoxes(const VekShape& shape) {
  // Walked with a list rather than recursion, and with the transformations multiplied here
  // rather than on GL's matrix stack, so deep trees need neither a deep stack nor more than
  // one GL matrix level.
  std::vector<std::pair<const VekShape*, Matrix>> pending{{&shape, MatrixIdentity}};
  while (!pending.empty()) {
    // Taken by value, since pop_back() destroys the entry that a reference would point to.
    const auto [current, placement] = pending.back();
    pending.pop_back();
    if (current == nullptr) {
      continue;
    }
    if (const auto* node = dynamic_cast<const CsgNode*>(current)) {
      // The node's own transformation stands on the left because it applies to points before those
      // of its ancestors.
      const Matrix inner = node->transformation() * placement;
      // The right child is pushed first so that the left one, on top of the list, is handled
      // first.
      pending.emplace_back(node->right().get(), inner);
      pending.emplace_back(node->left().get(), inner);
    } else if (const auto* shapes = dynamic_cast<const VekShapes*>(current)) {
      const Matrix inner = shapes->transformation() * placement;
      // Counts down for the same reason: size 3 pushes 2, 1, 0, so element 0 is popped first.
      // Testing before the decrement keeps the unsigned index from wrapping into the body when the
      // container is empty.
      for (std::size_t i = shapes->size(); i-- > 0;) {
        pending.emplace_back((*shapes)[i].get(), inner);
      }
    } else {
      BoundingBox box;
      current->boundingBox(box);
      // A primitive without a defined box gets no cube.
      if (box.defined) {
        GlutCube cube(false, box.min, box.max);
        cube.setColor(namedColors::grey70);
        glPushMatrix();
        placement.glMultMatrix();
        cube.draw();
        glPopMatrix();
      }
    }
  }
}

std::string CsgShape::description() const {
  if (!current_) {
    return std::string();
  }
  std::string text = current_->description();
  if (!products_.empty()) {
    text += '\n';
    text += products_.description();
  }
  // The sequences the graph strategy gives with full depth complexity: sampling would draw
  // into the stencil buffer, under whatever view is current, from a text query.
  CsgStatistics scratch;
  for (const CsgProduct& product : products_) {
    if (product.items.size() > 1) {
      text += '\n';
      // Counters go to scratch, so asking for text leaves the frame statistics as they were.
      text += sequenceText(graphSequence(product, options, {}, scratch), product);
    }
  }
  return text;
}

// select() reads none of these values and draw() reads them afresh, so a changed setting needs no
// new selection.
ReferenceCountPtr<VekFields> CsgShape::settings() {
  ReferenceCountPtr<VekFields> group(new VekFields("shape"));
  group->addEnum(mode, csgModeCount, csgModeNames, "mode");
  group->addBool(solid_, "solid");
  ReferenceCountPtr<VekFields> optionGroup(new VekFields("options"));
  optionGroup->addBool(options.zBufferCopy, "zBufferCopy");
  optionGroup->addBool(options.sampleDepthComplexity, "sampleDepthComplexity");
  optionGroup->addBool(options.cullFaces, "cullFaces");
  optionGroup->addBool(options.overlapGraph, "overlapGraph");
  optionGroup->addInt(options.layer, "layer");
  optionGroup->addBool(options.boundingBoxes, "boundingBoxes");
  optionGroup->addInt(options.limitSubtractions, "limitSubtractions");
  optionGroup->addBool(options.nvidiaHardware, "nvidiaHardware");
  optionGroup->addBool(options.msDriver, "msDriver");
  optionGroup->addBool(options.scsSubtraction, "scsSubtraction");
  optionGroup->addBool(options.scsZBufferClip, "scsZBufferClip");
  group->add(ReferenceCountPtr<VekField>(optionGroup));
  return group;
}

// Returns true whatever the state of the stream; before any selection the products are empty.
bool CsgShape::povrayProducts(std::ostream& out) const {
  products_.povray(out);
  return true;
}

// The leading :: is needed in the body, as the plain name would find this member and not the free
// function.
void CsgShape::writeOverlapDot(std::ostream& out) const {
  ::writeOverlapDot(products_, out);
}

// Reads the graphs that select() built, so it must not follow a buildGraphs() that returned false.
void CsgShape::writeOverlapLaTeX(std::ostream& out) const {
  ::writeOverlapLaTeX(products_, out);
}
