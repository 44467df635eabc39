// Conversion of a CSG tree into its normal form by Goldfeather's rewrite rules.
//
// First the size of the result is worked out from the tree, and a tree whose normal form
// would exceed csgMaxProductItems is refused. Otherwise the tree is copied into a working
// tree of CsgNormalNode, rewritten in place until every intersection and difference has a
// primitive as its right operand and no union below it, and read off as products. Every walk
// uses an explicit stack, so trees thousands of levels deep cannot exhaust the call stack.
// The working tree's nodes live in one store owned by the conversion and go with it.
#include <algorithm>
#include <cassert>
#include <deque>
#include <iostream>
#include <unordered_map>
#include <utility>
#include <vector>

#include "csg/model/CsgNode.h"
#include "csg/model/CsgProducts.h"

namespace {

// Node of the working tree. Leaves hold a primitive; internal nodes are rewritten in place.
//
// Rules 2, 3, 5, 8 and 9 use one operand twice, and both places share the one subtree rather
// than a copy. That is sound because a rule changes only the node it works on, never its
// operands, and always into an expression with the same solid: a shared subtree rewritten
// through one place is rewritten into the same normal form for every place, exactly as a copy
// would have been, and walking it again from the other place changes nothing.
struct CsgNormalNode {
  bool leaf = false;
  ReferenceCountPtr<VekShape> primitive;
  int operation = csgUnion;
  CsgNormalNode* left = nullptr;
  CsgNormalNode* right = nullptr;
  // The subtree is in normal form already. Rules never modify their operands, only the node
  // under work, so a normal subtree stays normal wherever a rule moves it, and the driver
  // need not walk it again; walking it would change nothing and cost its depth each time.
  bool normal = false;
};

// Size of a normal form: its number of products and of items over all products.
struct FormSize {
  double products = 1.0;
  double items = 1.0;
};

FormSize unionSize(const FormSize& a, const FormSize& b) {
  return {a.products + b.products, a.items + b.items};
}

// Every product of one side meets every product of the other.
FormSize intersectionSize(const FormSize& a, const FormSize& b) {
  return {a.products * b.products, a.items * b.products + b.items * a.products};
}

// Sizes of the normal forms of a subtree and of its complement, as the rewrite rules expand
// them without simplification: a complement of a union is an intersection of complements and
// the other way round, and X - Y is X intersected with the complement of Y.
struct TreeSize {
  FormSize solid;
  FormSize complement;
};

bool isOperation(const CsgNormalNode* node, int operation) {
  return !node->leaf && node->operation == operation;
}

// The working tree with the store of its nodes, the rewrite rules and the driver.
class CsgNormalTree {
 public:
  // Every occurrence of a primitive becomes a leaf of its own; nodes become internal nodes.
  explicit CsgNormalTree(const ReferenceCountPtr<VekShape>& root) {
    std::vector<std::pair<const ReferenceCountPtr<VekShape>*, CsgNormalNode**>> pending{
        {&root, &root_}};
    while (!pending.empty()) {
      const auto [shape, target] = pending.back();
      pending.pop_back();
      if (const auto* node = dynamic_cast<const CsgNode*>(shape->get())) {
        *target = makeNode(node->operation(), nullptr, nullptr);
        pending.push_back({&node->right(), &(*target)->right});
        pending.push_back({&node->left(), &(*target)->left});
      } else {
        nodes_.emplace_back();
        nodes_.back().leaf = true;
        nodes_.back().primitive = *shape;
        *target = &nodes_.back();
      }
    }
  }
  CsgNormalTree(const CsgNormalTree&) = delete;
  CsgNormalTree& operator=(const CsgNormalTree&) = delete;

  const CsgNormalNode* root() const { return root_; }

  // The driver: rules at a node, then its left operand normalised, then either on along the
  // right operand or the rules again when the left operand turned into a union. The recursion
  // on left operands runs on an explicit stack of frames.
  void normalize() {
    enum class Step { start, rewrite, afterLeft };
    // A frame moves along right operands; its first node is normal once the frame ends.
    struct Frame {
      CsgNormalNode* first;
      CsgNormalNode* node;
      Step step;
    };
    std::vector<Frame> frames{{root_, root_, Step::start}};
    while (!frames.empty()) {
      Frame& frame = frames.back();
      CsgNormalNode* t = frame.node;
      switch (frame.step) {
        case Step::start:
          if (t->leaf || t->normal || (t->left->leaf && t->right->leaf)) {
            if (!frame.first->leaf) frame.first->normal = true;
            frames.pop_back();
          } else {
            frame.step = Step::rewrite;
          }
          break;
        case Step::rewrite:
          applyRules(*t);
          frame.step = Step::afterLeft;
          frames.push_back({t->left, t->left, Step::start});
          break;
        case Step::afterLeft:
          if (t->operation == csgUnion ||
              (t->right->leaf && !t->left->leaf && t->left->operation != csgUnion)) {
            frame.node = t->right;
            frame.step = Step::start;
          } else {
            frame.step = Step::rewrite;
          }
          break;
      }
    }
  }

 private:
  CsgNormalNode* makeNode(int operation, CsgNormalNode* left, CsgNormalNode* right) {
    nodes_.emplace_back();
    CsgNormalNode* node = &nodes_.back();
    node->operation = operation;
    node->left = left;
    node->right = right;
    return node;
  }

  // Rules 1 to 6 until a whole pass changes nothing, then rules 8 and 9 once each.
  void applyRules(CsgNormalNode& t) {
    bool changed = true;
    while (changed) {
      changed = false;
      for (auto rule : {&CsgNormalTree::rule1, &CsgNormalTree::rule2, &CsgNormalTree::rule3,
                        &CsgNormalTree::rule4, &CsgNormalTree::rule5, &CsgNormalTree::rule6}) {
        if ((this->*rule)(t)) changed = true;
      }
    }
    rule8(t);
    rule9(t);
  }

  // The rewrite rules, each at one node t, changing it in place when it matches.
  // X, Y, Z are subtrees; + union, . intersection, - difference.

  // Rule 1: X - (Y + Z) -> (X - Y) - Z
  bool rule1(CsgNormalNode& t) {
    if (t.operation != csgDifference || !isOperation(t.right, csgUnion)) return false;
    const CsgNormalNode* yz = t.right;
    t.left = makeNode(csgDifference, t.left, yz->left);
    t.right = yz->right;
    return true;
  }

  // Rule 2: X . (Y + Z) -> (X . Y) + (X . Z)
  bool rule2(CsgNormalNode& t) {
    if (t.operation != csgIntersection || !isOperation(t.right, csgUnion)) return false;
    const CsgNormalNode* yz = t.right;
    t.operation = csgUnion;
    t.right = makeNode(csgIntersection, t.left, yz->right);
    t.left = makeNode(csgIntersection, t.left, yz->left);
    return true;
  }

  // Rule 3: X - (Y . Z) -> (X - Y) + (X - Z)
  bool rule3(CsgNormalNode& t) {
    if (t.operation != csgDifference || !isOperation(t.right, csgIntersection)) return false;
    const CsgNormalNode* yz = t.right;
    t.operation = csgUnion;
    t.right = makeNode(csgDifference, t.left, yz->right);
    t.left = makeNode(csgDifference, t.left, yz->left);
    return true;
  }

  // Rule 4: X . (Y . Z) -> (X . Y) . Z
  bool rule4(CsgNormalNode& t) {
    if (t.operation != csgIntersection || !isOperation(t.right, csgIntersection)) return false;
    const CsgNormalNode* yz = t.right;
    t.left = makeNode(csgIntersection, t.left, yz->left);
    t.right = yz->right;
    return true;
  }

  // Rule 5: X - (Y - Z) -> (X - Y) + (X . Z)
  bool rule5(CsgNormalNode& t) {
    if (t.operation != csgDifference || !isOperation(t.right, csgDifference)) return false;
    const CsgNormalNode* yz = t.right;
    t.operation = csgUnion;
    t.right = makeNode(csgIntersection, t.left, yz->right);
    t.left = makeNode(csgDifference, t.left, yz->left);
    return true;
  }

  // Rule 6: X . (Y - Z) -> (X . Y) - Z
  bool rule6(CsgNormalNode& t) {
    if (t.operation != csgIntersection || !isOperation(t.right, csgDifference)) return false;
    const CsgNormalNode* yz = t.right;
    t.operation = csgDifference;
    t.left = makeNode(csgIntersection, t.left, yz->left);
    t.right = yz->right;
    return true;
  }

  // Rule 8: (X + Y) - Z -> (X - Z) + (Y - Z)
  bool rule8(CsgNormalNode& t) {
    if (t.operation != csgDifference || !isOperation(t.left, csgUnion)) return false;
    const CsgNormalNode* xy = t.left;
    t.operation = csgUnion;
    t.left = makeNode(csgDifference, xy->left, t.right);
    t.right = makeNode(csgDifference, xy->right, t.right);
    return true;
  }

  // Rule 9: (X + Y) . Z -> (X . Z) + (Y . Z)
  bool rule9(CsgNormalNode& t) {
    if (t.operation != csgIntersection || !isOperation(t.left, csgUnion)) return false;
    const CsgNormalNode* xy = t.left;
    t.operation = csgUnion;
    t.left = makeNode(csgIntersection, xy->left, t.right);
    t.right = makeNode(csgIntersection, xy->right, t.right);
    return true;
  }

  // A deque keeps its elements in place as it grows, so the links stay valid.
  std::deque<CsgNormalNode> nodes_;
  CsgNormalNode* root_ = nullptr;
};

// Reads the products off a normalised tree: unions list their left products before their
// right ones; every other internal node heads a left-deep chain whose leaves, left to right,
// are one product's items, those right of a difference subtracted.
CsgProducts collectProducts(const CsgNormalNode* root) {
  CsgProducts products;
  std::vector<const CsgNormalNode*> pending{root};
  while (!pending.empty()) {
    const CsgNormalNode* node = pending.back();
    pending.pop_back();
    if (isOperation(node, csgUnion)) {
      pending.push_back(node->right);
      pending.push_back(node->left);
      continue;
    }
    CsgProduct product;
    for (; !node->leaf; node = node->left) {
      assert(node->operation != csgUnion && node->right->leaf &&
             "collectProducts: tree not in normal form");
      product.items.emplace_back(node->right->primitive, node->operation == csgIntersection);
    }
    product.items.emplace_back(node->primitive, true);
    std::reverse(product.items.begin(), product.items.end());
    products.push_back(std::move(product));
  }
  return products;
}

}  // namespace

std::optional<double> normalFormItems(const ReferenceCountPtr<VekShape>& root) {
  if (!root) return 0.0;
  const auto* rootNode = dynamic_cast<const CsgNode*>(root.get());
  if (rootNode == nullptr) return 1.0;

  std::unordered_map<const CsgNode*, TreeSize> sizes;
  const auto sizeOf = [&sizes](const ReferenceCountPtr<VekShape>& shape) {
    const auto* node = dynamic_cast<const CsgNode*>(shape.get());
    return node != nullptr ? sizes.at(node) : TreeSize();
  };

  // Post-order walk: a node is sized once both its operands are. Subtrees shared by several
  // parents are sized once.
  std::vector<std::pair<const CsgNode*, bool>> pending{{rootNode, false}};
  while (!pending.empty()) {
    const auto [node, operandsSized] = pending.back();
    if (sizes.count(node) != 0) {
      pending.pop_back();
      continue;
    }
    if (!node->left() || !node->right()) return std::nullopt;
    if (!operandsSized) {
      pending.back().second = true;
      for (const CsgNode* operand : {dynamic_cast<const CsgNode*>(node->right().get()),
                                     dynamic_cast<const CsgNode*>(node->left().get())}) {
        if (operand != nullptr && sizes.count(operand) == 0) pending.push_back({operand, false});
      }
      continue;
    }
    pending.pop_back();
    const TreeSize a = sizeOf(node->left());
    const TreeSize b = sizeOf(node->right());
    TreeSize size;
    switch (node->operation()) {
      case csgIntersection:
        size = {intersectionSize(a.solid, b.solid), unionSize(a.complement, b.complement)};
        break;
      case csgDifference:
        size = {intersectionSize(a.solid, b.complement), unionSize(a.complement, b.solid)};
        break;
      default:
        size = {unionSize(a.solid, b.solid), intersectionSize(a.complement, b.complement)};
        break;
    }
    sizes.emplace(node, size);
  }
  return sizes.at(rootNode).solid.items;
}

std::optional<CsgProducts> normalize(const ReferenceCountPtr<VekShape>& root) {
  if (!root) return CsgProducts();
  // No rule drops an operand, so the working tree, its shared subtrees written out, never has
  // more leaves than the result has items: the bound also keeps the work on the way in check.
  const std::optional<double> items = normalFormItems(root);
  if (!items) {
    std::cerr << "CSG tree incomplete: a node lacks an operand." << std::endl;
    return std::nullopt;
  }
  if (*items > static_cast<double>(csgMaxProductItems)) {
    std::cerr << "CSG tree too large to normalise: more than " << csgMaxProductItems
              << " product items." << std::endl;
    return std::nullopt;
  }
  CsgNormalTree tree(root);
  tree.normalize();
  return collectProducts(tree.root());
}
