// Inner node of a CSG tree: release, drawing and description by explicit stacks.
#include "csg/model/CsgNode.h"

#include <utility>
#include <vector>

namespace {

char operatorCharacter(int operation) {
  switch (operation) {
    case csgIntersection:
      return '.';
    case csgDifference:
      return '-';
    default:
      return '+';
  }
}

}  // namespace

CsgNode::CsgNode() : VekShape(true) {}

CsgNode::~CsgNode() {
  // A node held only by this tree is emptied before its last share goes, so its own
  // destructor finds nothing to release and the depth of the tree never reaches the stack.
  std::vector<ReferenceCountPtr<VekShape>> pending;
  pending.push_back(std::move(left_));
  pending.push_back(std::move(right_));
  while (!pending.empty()) {
    ReferenceCountPtr<VekShape> shape = std::move(pending.back());
    pending.pop_back();
    if (shape.useCount() == 1) {
      if (auto* node = dynamic_cast<CsgNode*>(shape.get())) {
        pending.push_back(std::move(node->left_));
        pending.push_back(std::move(node->right_));
      }
    }
  }
}

void CsgNode::draw() {
  // Nodes draw nothing themselves, so walking through them in order leaves exactly the
  // primitives' draws, left before right.
  std::vector<VekShape*> pending{right_.get(), left_.get()};
  while (!pending.empty()) {
    VekShape* shape = pending.back();
    pending.pop_back();
    if (shape == nullptr) continue;
    if (auto* node = dynamic_cast<CsgNode*>(shape)) {
      pending.push_back(node->right_.get());
      pending.push_back(node->left_.get());
    } else {
      shape->draw();
    }
  }
}

std::string CsgNode::description() const {
  // Each entry is a shape still to describe or, with a null shape, a character to append.
  struct Piece {
    const VekShape* shape;
    char character;
  };
  std::string text;
  std::vector<Piece> pending{{this, 0}};
  while (!pending.empty()) {
    const Piece piece = pending.back();
    pending.pop_back();
    if (piece.shape == nullptr) {
      text += piece.character;
    } else if (auto* node = dynamic_cast<const CsgNode*>(piece.shape)) {
      if (node->left_ && node->right_) {
        pending.push_back({nullptr, ')'});
        pending.push_back({node->right_.get(), 0});
        pending.push_back({nullptr, operatorCharacter(node->operation_)});
        pending.push_back({node->left_.get(), 0});
        pending.push_back({nullptr, '('});
      }
    } else {
      text += piece.shape->name();
    }
  }
  return text;
}
