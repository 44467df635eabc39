// Fuzz target: the reader of OpenSCAD's CSG export on any text. It may refuse the text, never
// crash on it; a refusal says why, and a tree it builds holds only the model's primitives,
// each placed without a mirror.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "csg/model/CsgModel.h"
#include "csg/model/CsgNode.h"
#include "csg/model/CsgScadReader.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = fuzzText(data, size);
  CsgModel model;
  std::vector<CsgReadMessage> messages;
  const bool read = readScadModel(text, model.primitives, model.trees, messages);
  std::size_t errors = 0;
  for (const CsgReadMessage& m : messages) {
    fuzzCheck(m.line >= 1, "a message names a line");
    errors += m.warning ? 0 : 1;
  }
  fuzzCheck(read ? errors == 0 : errors == 1, "a refused text has one error line, a read one none");
  fuzzCheck(model.trees.size() <= 1, "one tree at most");

  std::set<const VekShape*> primitives;
  for (const auto& p : model.primitives) {
    primitives.insert(p.get());
    const double d = p->transformation().determinant();
    fuzzCheck(!(d < 0.0), "no primitive is placed by a mirror", p->name());
  }
  // The tree walked without recursion: it may be as deep as the nesting allows.
  std::vector<const VekShape*> open;
  if (!model.trees.empty()) open.push_back(model.trees[0].get());
  while (!open.empty()) {
    const VekShape* shape = open.back();
    open.pop_back();
    const auto* node = dynamic_cast<const CsgNode*>(shape);
    if (node == nullptr) {
      fuzzCheck(primitives.count(shape) == 1, "a leaf is one of the model's primitives");
      continue;
    }
    fuzzCheck(!node->left().empty() && !node->right().empty(), "a node has both operands");
    open.push_back(node->left().get());
    open.push_back(node->right().get());
  }
  return 0;
}
