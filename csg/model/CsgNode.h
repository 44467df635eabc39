// Inner node of a CSG tree: two operands combined by union, intersection or difference.
#ifndef TARNEL_CSG_MODEL_CSGNODE_H
#define TARNEL_CSG_MODEL_CSGNODE_H

#include <cassert>
#include <string>

#include "toolkit/data/ReferenceCountPtr.h"
#include "toolkit/shapes/VekShape.h"

// Values of CsgNode::operation, the operator characters "+", "." and "-" of the model text.
enum CsgOperation : int { csgUnion = 0, csgIntersection = 1, csgDifference = 2 };

// A tree node whose operands are further nodes or the model's primitives themselves (shared,
// never copied). Destruction, drawing and description walk the tree without recursion, so
// trees thousands of levels deep are safe.
class CsgNode : public VekShape {
 public:
  // Solid, with both operands empty and operation union.
  CsgNode();
  // Releases right, then left.
  ~CsgNode() override;

  // Draws left, then right, each with its own transformation and colour.
  void draw() override;
  // "(" left operator right ")", nodes by their description and primitives by their name;
  // empty when an operand is missing.
  std::string description() const override;

  const ReferenceCountPtr<VekShape>& left() const { return left_; }
  void setLeft(const ReferenceCountPtr<VekShape>& left) { left_ = left; }
  const ReferenceCountPtr<VekShape>& right() const { return right_; }
  void setRight(const ReferenceCountPtr<VekShape>& right) { right_ = right; }
  int operation() const { return operation_; }
  void setOperation(int operation) {
    assert(operation >= csgUnion && operation <= csgDifference &&
           "CsgNode::setOperation: unknown operation");
    operation_ = operation;
  }

 private:
  ReferenceCountPtr<VekShape> left_;
  ReferenceCountPtr<VekShape> right_;
  int operation_ = csgUnion;
};

#endif
