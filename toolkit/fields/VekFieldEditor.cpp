// Keyboard browser and editor of a settings tree, producing the text listing that shows it.
#include "toolkit/fields/VekFieldEditor.h"

#include <GL/glut.h>

#include <algorithm>
#include <tuple>
#include <type_traits>

#include "toolkit/data/StringHelpers.h"
#include "toolkit/fields/VekFields.h"

namespace {

constexpr unsigned char kEnter = 13;
constexpr unsigned char kEscape = 27;
constexpr unsigned char kDelete = 127;

bool changeBool(VekFields::VekFieldBool& field, unsigned char c) {
  switch (c) {
    case kEnter:
    case ' ':
    case '!':
    case '+':
    case '-':
      field.value = !field.value;
      return true;
    case '0':
    case 'F':
    case 'f':
      field.value = false;
      return true;
    case '1':
    case 'T':
    case 't':
      field.value = true;
      return true;
    case kDelete:
      return field.reset();
    default:
      return false;
  }
}

// Int steps wrap around at the ends of the range instead of overflowing.
int plus(int value, int step) {
  return static_cast<int>(static_cast<unsigned int>(value) + static_cast<unsigned int>(step));
}

double plus(double value, double step) {
  return value + step;
}

float plus(float value, float step) {
  return value + step;
}

// The keys every number field shares: "+" and "-" step, "0" and "1" set, delete resets.
template <class Field, class Number>
bool changeNumber(Field& field, Number step, unsigned char c) {
  switch (c) {
    case '+':
      field.value = plus(field.value, step);
      return true;
    case '-':
      field.value = plus(field.value, -step);
      return true;
    case '0':
      field.value = 0;
      return true;
    case '1':
      field.value = 1;
      return true;
    case kDelete:
      return field.reset();
    default:
      return false;
  }
}

// Float and double fields step by their own step and also scale and negate; "*" and "/"
// scale by 1.25 and 0.8, which undo each other.
template <class Field>
bool changeReal(Field& field, unsigned char c) {
  using Real = std::remove_reference_t<decltype(field.value)>;
  switch (c) {
    case '*':
      field.value *= Real(1.25);
      return true;
    case '/':
      field.value *= Real(0.8);
      return true;
    case 'n':
    case 'r':
      field.value = -field.value;
      return true;
    default:
      return changeNumber(field, field.step, c);
  }
}

bool changeEnum(VekFields::VekFieldEnum& field, unsigned char c) {
  const int last = static_cast<int>(field.names.size()) - 1;
  if (c >= '0' && c <= '9') {
    if (last >= 0) field.value = std::min(c - '0', last);
    return true;
  }
  switch (c) {
    case '+':
      if (field.value < last) ++field.value;
      return true;
    case '-':
      if (field.value > 0) --field.value;
      return true;
    case kDelete:
      return field.reset();
    default:
      return false;
  }
}

}  // namespace

VekFieldEditor::VekFieldEditor(ReferenceCountPtr<VekField> root) : root_(std::move(root)) {}

bool VekFieldEditor::specialKey(int key) {
  if (group_ == nullptr) {
    if (key != GLUT_KEY_RIGHT) return false;
    auto* root = dynamic_cast<VekFields*>(root_.get());
    if (root == nullptr) return false;
    stack_.clear();
    group_ = root;
    index_ = 0;
    return true;
  }
  const int count = static_cast<int>(group_->children.size());
  switch (key) {
    case GLUT_KEY_RIGHT: {
      auto* child = dynamic_cast<VekFields*>(selected());
      if (child == nullptr) return false;
      stack_.emplace_back(group_, index_);
      group_ = child;
      index_ = 0;
      return true;
    }
    case GLUT_KEY_LEFT:
      if (!stack_.empty()) {
        std::tie(group_, index_) = stack_.back();
        stack_.pop_back();
        return true;
      }
      close();
      return true;
    // In a group without children there is nothing to move to: the key is taken and the
    // selection stays at 0, so the editor can still leave the group.
    case GLUT_KEY_UP:
      if (count > 0) index_ = (index_ + count - 1) % count;
      return true;
    case GLUT_KEY_DOWN:
      if (count > 0) index_ = (index_ + 1) % count;
      return true;
    default:
      return false;
  }
}

bool VekFieldEditor::key(unsigned char c) {
  if (group_ == nullptr) return false;
  if (c == kEscape) {
    close();
    return true;
  }
  VekField* field = selected();
  if (field == nullptr) return false;
  if (auto* boolField = dynamic_cast<VekFields::VekFieldBool*>(field)) {
    return changeBool(*boolField, c);
  }
  if (auto* doubleField = dynamic_cast<VekFields::VekFieldDouble*>(field)) {
    return changeReal(*doubleField, c);
  }
  if (auto* floatField = dynamic_cast<VekFields::VekFieldFloat*>(field)) {
    return changeReal(*floatField, c);
  }
  if (auto* intField = dynamic_cast<VekFields::VekFieldInt*>(field)) {
    return changeNumber(*intField, 1, c);
  }
  if (auto* enumField = dynamic_cast<VekFields::VekFieldEnum*>(field)) {
    return changeEnum(*enumField, c);
  }
  // Any other field (a string, a function) or group: Enter or blank sets the empty text.
  if (c == kEnter || c == ' ') return field->setText(std::string());
  return false;
}

std::string VekFieldEditor::listing() const {
  if (group_ == nullptr) return std::string();
  std::string text;
  for (const auto& level : stack_) text += level.first->name + ".";
  text += group_->name + "\n\n";
  for (std::size_t i = 0; i < group_->children.size(); ++i) {
    const VekField& child = *group_->children[i];
    const bool isGroup = dynamic_cast<const VekFields*>(&child) != nullptr;
    std::string line;
    stringPrintf(line, " %-15s %10s ", child.name.c_str(),
                 isGroup ? ">>" : child.displayText().c_str());
    if (i > 0) text += '\n';
    text += (static_cast<int>(i) == index_ ? "->" : "  ") + line;
  }
  return text;
}

VekField* VekFieldEditor::selected() const {
  if (index_ < 0 || static_cast<std::size_t>(index_) >= group_->children.size()) return nullptr;
  return group_->children[static_cast<std::size_t>(index_)].get();
}

void VekFieldEditor::close() {
  stack_.clear();
  group_ = nullptr;
  index_ = 0;
}
