// Field editor: moving through the tree, the keys of every field kind, and the listing.
#include <GL/glut.h>
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "toolkit/data/ReferenceCountPtr.h"
#include "toolkit/fields/VekFieldEditor.h"
#include "toolkit/fields/VekFieldFunc.h"
#include "toolkit/fields/VekFields.h"

namespace {

using Ptr = ReferenceCountPtr<VekField>;

// The enum field stores an index into this table, so with five names its value runs from 0 to 4.
const char* const kNames[] = {"zero", "one", "two", "three", "four"};

// Target of the function field: the count shows how often a key ran bump, and that a refused key
// did not run it.
struct Counter {
  int calls = 0;
  void bump() { ++calls; }
};

// Root "top": a bool, an int, a double, a float, an enum of five names, a string, a function
// field, a group "a" > "b" > "c" each holding an int, and an empty group.
struct Tree {
  // The starting values matter to the key tests: key 127 is expected to bring each field back to
  // them, for instance number to 3 and choice to 1 ("one").
  bool flag = false;
  int number = 3;
  double real = 2.0;
  float single = 0.5f;
  int choice = 1;
  std::string text = "words";
  Counter counter;
  int deep = 0;
  Ptr root;
  // Borrowed pointer to the group that root holds. It is valid as long as root is, and serves for
  // adding fields and for comparing with the group the editor reports.
  VekFields* top = nullptr;

  Tree() {
    top = new VekFields("top");
    root = Ptr(top);
    // The order of these calls fixes the positions that the enum below names: flag is 0, the group
    // "a" is 7 and "empty" is 8. A field added in between needs an entry at the same place there.
    top->addBool(flag, "flag");
    top->addInt(number, "number");
    top->addDouble(real, "real");
    top->addFloat(single, "single");
    top->addEnum(choice, 5, kNames, "choice");
    top->addString(text, "text");
    top->add(new VekFieldFunc<Counter>(counter, &Counter::bump, "bump", true));
    auto* a = new VekFields("a");
    auto* b = new VekFields("b");
    auto* c = new VekFields("c");
    top->add(a);
    a->add(b);
    b->add(c);
    c->addInt(deep, "deep");
    top->add(new VekFields("empty"));
  }
};

// Positions of the children of "top".
enum { kFlag, kNumber, kReal, kSingle, kChoice, kText, kBump, kGroupA, kEmpty, kCount };

// An editor opened on the root with the child at index selected.
void openAt(VekFieldEditor& editor, int index) {
  // Needs a closed editor: the right arrow then opens the root at index 0, and index presses of
  // the down arrow reach the wanted child. A failed ASSERT_ returns from this helper only, so the
  // calling test would still go on.
  ASSERT_TRUE(editor.specialKey(GLUT_KEY_RIGHT));
  for (int i = 0; i < index; ++i) ASSERT_TRUE(editor.specialKey(GLUT_KEY_DOWN));
  ASSERT_EQ(editor.index(), index);
}

TEST(VekFieldEditorTest, OpenMoveAndClose) {
  Tree tree;
  VekFieldEditor editor(tree.root);
  // A new editor is closed: it has no group and an empty listing, and of the arrow keys only the
  // right one does anything.
  EXPECT_FALSE(editor.open());
  EXPECT_EQ(editor.group(), nullptr);
  EXPECT_EQ(editor.listing(), "");
  for (int key : {GLUT_KEY_LEFT, GLUT_KEY_UP, GLUT_KEY_DOWN, GLUT_KEY_F1}) {
    EXPECT_FALSE(editor.specialKey(key)) << "closed editor, key " << key;
  }
  EXPECT_FALSE(editor.key('+'));

  EXPECT_TRUE(editor.specialKey(GLUT_KEY_RIGHT));
  EXPECT_TRUE(editor.open());
  EXPECT_EQ(editor.group(), tree.top);
  EXPECT_EQ(editor.index(), 0);
  EXPECT_TRUE(editor.specialKey(GLUT_KEY_UP));
  // kCount - 1 is 8, the group "empty".
  EXPECT_EQ(editor.index(), kCount - 1) << "up on the first entry wraps to the last";
  EXPECT_TRUE(editor.specialKey(GLUT_KEY_DOWN));
  EXPECT_EQ(editor.index(), 0) << "down on the last entry wraps to the first";
  // Index 0 is the bool field, so there is nothing to descend into and the key is reported as not
  // handled.
  EXPECT_FALSE(editor.specialKey(GLUT_KEY_RIGHT)) << "a field is not entered";
  EXPECT_FALSE(editor.specialKey(GLUT_KEY_PAGE_UP));

  EXPECT_TRUE(editor.specialKey(GLUT_KEY_LEFT));
  EXPECT_FALSE(editor.open());
  EXPECT_EQ(editor.group(), nullptr);
  EXPECT_FALSE(editor.specialKey(GLUT_KEY_LEFT)) << "a second left arrow";

  int value = 0;
  // The root here is a single int field rather than a group, so the editor has nothing to open and
  // stays closed.
  VekFieldEditor leaf(Ptr(new VekFields::VekFieldInt(value, "leaf")));
  EXPECT_FALSE(leaf.specialKey(GLUT_KEY_RIGHT)) << "only a group can be opened";
  EXPECT_FALSE(leaf.open());
}

TEST(VekFieldEditorTest, EnteringAndLeavingGroups) {
  Tree tree;
  VekFieldEditor editor(tree.root);
  openAt(editor, kGroupA);
  // Each group holds the next as its first child, so a right arrow alone goes one level deeper,
  // and the selection starts at 0 on each level.
  for (const char* name : {"a", "b", "c"}) {
    ASSERT_TRUE(editor.specialKey(GLUT_KEY_RIGHT));
    EXPECT_EQ(editor.group()->name, name);
    EXPECT_EQ(editor.index(), 0);
  }
  // The heading is the path of names joined by dots, then an empty line: nine characters and two
  // line ends make the 11 compared.
  EXPECT_EQ(editor.listing().substr(0, 11), "top.a.b.c\n\n");
  EXPECT_TRUE(editor.specialKey(GLUT_KEY_LEFT));
  EXPECT_EQ(editor.group()->name, "b");
  // Two steps up, from "b" to "a" and from "a" to "top".
  EXPECT_TRUE(editor.specialKey(GLUT_KEY_LEFT));
  EXPECT_TRUE(editor.specialKey(GLUT_KEY_LEFT));
  EXPECT_EQ(editor.group(), tree.top);
  EXPECT_EQ(editor.index(), kGroupA) << "leaving restores the selection above";

  // Escape from three levels down closes at once; right then reopens at the root's start.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(editor.specialKey(GLUT_KEY_RIGHT));
  EXPECT_TRUE(editor.key(27));
  EXPECT_FALSE(editor.open());
  EXPECT_EQ(editor.group(), nullptr);
  EXPECT_EQ(editor.listing(), "");
  EXPECT_FALSE(editor.specialKey(GLUT_KEY_LEFT));
  EXPECT_TRUE(editor.specialKey(GLUT_KEY_RIGHT));
  EXPECT_EQ(editor.group(), tree.top);
  EXPECT_EQ(editor.index(), 0);
  // One left arrow is enough to close, which shows that Escape dropped the whole path of entered
  // groups and not just the innermost one.
  EXPECT_TRUE(editor.specialKey(GLUT_KEY_LEFT));
  EXPECT_FALSE(editor.open()) << "one level again after the escape";
}

TEST(VekFieldEditorTest, AGroupWithoutChildren) {
  Tree tree;
  VekFieldEditor editor(tree.root);
  openAt(editor, kEmpty);
  ASSERT_TRUE(editor.specialKey(GLUT_KEY_RIGHT));
  EXPECT_EQ(editor.listing(), "top.empty\n\n");
  // Up and down are taken and leave the selection at 0; nothing else reacts.
  EXPECT_TRUE(editor.specialKey(GLUT_KEY_UP));
  EXPECT_TRUE(editor.specialKey(GLUT_KEY_DOWN));
  EXPECT_EQ(editor.index(), 0);
  EXPECT_FALSE(editor.specialKey(GLUT_KEY_RIGHT));
  EXPECT_FALSE(editor.key('+'));
  EXPECT_FALSE(editor.key(13));
  EXPECT_TRUE(editor.specialKey(GLUT_KEY_LEFT));
  // The selection of the level above survives the visit to a group without children.
  EXPECT_EQ(editor.index(), kEmpty);
}

TEST(VekFieldEditorTest, BoolIntAndOtherFields) {
  Tree tree;
  VekFieldEditor editor(tree.root);
  openAt(editor, kFlag);
  struct Step {
    unsigned char key;
    bool handled;
    bool after;
  };
  // The rows build on each other: every one starts from the value the row before left, beginning
  // with false. Enter, space, '!', '+' and '-' flip the flag; 'x' and '*' are refused and leave it
  // true; key 127 then restores the starting false.
  const Step bools[] = {{13, true, true},   {' ', true, false}, {'!', true, true},
                        {'+', true, false}, {'-', true, true},  {'0', true, false},
                        {'T', true, true},  {'F', true, false}, {'t', true, true},
                        {'f', true, false}, {'1', true, true},  {'x', false, true},
                        {'*', false, true}, {127, true, false}};
  for (const Step& step : bools) {
    EXPECT_EQ(editor.key(step.key), step.handled) << "key " << int(step.key);
    EXPECT_EQ(tree.flag, step.after) << "key " << int(step.key);
  }

  ASSERT_TRUE(editor.specialKey(GLUT_KEY_DOWN));
  // A running sequence from 3: '+' gives 4, two '-' give 2, the digits set 0 and 1, '*' leaves 1,
  // and key 127 returns to 3.
  const std::pair<unsigned char, int> ints[] = {{'+', 4}, {'-', 3}, {'-', 2}, {'0', 0},
                                                {'1', 1}, {'*', 1}, {127, 3}};
  for (const auto& [key, after] : ints) {
    // The result is not checked here because '*' is in the table and is not handled; the line
    // after the loop checks that.
    editor.key(key);
    EXPECT_EQ(tree.number, after) << "key " << key;
  }
  EXPECT_FALSE(editor.key('*'));
  // Written straight to the variable: the field works on it by reference, so the next key starts
  // from this value. Signed overflow is undefined in C++, so the field cannot get the wrapped
  // result from a plain signed addition.
  tree.number = INT_MAX;
  EXPECT_TRUE(editor.key('+'));
  EXPECT_EQ(tree.number, INT_MIN) << "steps past the end of the range wrap";
  EXPECT_TRUE(editor.key('-'));
  EXPECT_EQ(tree.number, INT_MAX);

  // A string becomes empty, a function field runs, a group refuses; other keys do nothing.
  for (int i = kNumber; i < kText; ++i) ASSERT_TRUE(editor.specialKey(GLUT_KEY_DOWN));
  EXPECT_FALSE(editor.key('x'));
  EXPECT_EQ(tree.text, "words");
  EXPECT_TRUE(editor.key(' '));
  EXPECT_EQ(tree.text, "");
  ASSERT_TRUE(editor.specialKey(GLUT_KEY_DOWN));
  // Enter and space each run bump once and '+' does not, hence the count of 2.
  EXPECT_TRUE(editor.key(13));
  EXPECT_TRUE(editor.key(' '));
  EXPECT_FALSE(editor.key('+'));
  EXPECT_EQ(tree.counter.calls, 2);
  ASSERT_TRUE(editor.specialKey(GLUT_KEY_DOWN));
  EXPECT_FALSE(editor.key(13));
  EXPECT_EQ(editor.group(), tree.top) << "Enter does not enter a group";
}

TEST(VekFieldEditorTest, DoubleAndFloatSteps) {
  Tree tree;
  VekFieldEditor editor(tree.root);
  openAt(editor, kReal);
  // Starting at 2.0, '+' adds 0.1, and '*' multiplies by 1.25 to give 2.625. The comparisons allow
  // a few units in the last place, since 0.1 has no exact binary form.
  EXPECT_TRUE(editor.key('+'));
  EXPECT_DOUBLE_EQ(tree.real, 2.1) << "the step of an added double is 0.1";
  EXPECT_TRUE(editor.key('*'));
  EXPECT_DOUBLE_EQ(tree.real, 2.1 * 1.25);
  EXPECT_TRUE(editor.key('/'));
  EXPECT_DOUBLE_EQ(tree.real, 2.1) << "'*' then '/' gives the value back";
  // Continues from 2.1, each row from the result of the one before; 'n' changes the sign, taking
  // 2.0 to -2.0.
  const std::pair<unsigned char, double> steps[] = {{'-', 2.0}, {'n', -2.0}, {'r', 2.0},
                                                    {'0', 0.0}, {'1', 1.0},  {127, 2.0}};
  for (const auto& [key, after] : steps) {
    EXPECT_TRUE(editor.key(key)) << "key " << key;
    EXPECT_DOUBLE_EQ(tree.real, after) << "key " << key;
  }
  EXPECT_FALSE(editor.key('x'));
  EXPECT_FALSE(editor.key(13));
  EXPECT_DOUBLE_EQ(tree.real, 2.0);

  ASSERT_TRUE(editor.specialKey(GLUT_KEY_DOWN));
  // From 0.5: times 1.25 is 0.625, plus 0.1 is 0.725, then negated. The last check is exact
  // because key 127 restores the stored starting value instead of computing one.
  EXPECT_TRUE(editor.key('*'));
  EXPECT_FLOAT_EQ(tree.single, 0.625f);
  EXPECT_TRUE(editor.key('+'));
  EXPECT_FLOAT_EQ(tree.single, 0.725f);
  EXPECT_TRUE(editor.key('n'));
  EXPECT_FLOAT_EQ(tree.single, -0.725f);
  EXPECT_TRUE(editor.key(127));
  EXPECT_EQ(tree.single, 0.5f);
}

TEST(VekFieldEditorTest, EnumLimits) {
  Tree tree;
  VekFieldEditor editor(tree.root);
  openAt(editor, kChoice);
  const std::pair<unsigned char, int> steps[] = {
      {'7', 4},                                // past the table: the last entry
      {'+', 4},                                // already the last
      {'2', 2}, {'-', 1}, {'-', 0}, {'-', 0},  // already the first, but handled
      {'+', 1}, {'9', 4}, {'0', 0}, {127, 1}};
  for (const auto& [key, after] : steps) {
    // A key that hits a limit counts as handled although the value stays the same, so the result
    // is true for every row.
    EXPECT_TRUE(editor.key(key)) << "key " << key;
    EXPECT_EQ(tree.choice, after) << "key " << key;
  }
  EXPECT_FALSE(editor.key('*'));
  EXPECT_FALSE(editor.key(13));
}

TEST(VekFieldEditorTest, Listing) {
  Tree tree;
  VekFieldEditor editor(tree.root);
  openAt(editor, kReal);
  // The arrow marks the selected row, a function field has a blank value, and a group shows ">>".
  // Values are right-aligned with one blank after them, and line ends stand between rows only, so
  // the last row has none.
  const std::string expected =
      "top\n\n"
      "   flag                 false \n"
      "   number                   3 \n"
      "-> real              2.000000 \n"
      "   single            0.500000 \n"
      "   choice                 one \n"
      "   text                 words \n"
      "   bump                       \n"
      "   a                       >> \n"
      "   empty                   >> ";
  EXPECT_EQ(editor.listing(), expected);

  // Five steps down lead from "real" at 2 to the group "a" at 7; the two right arrows then enter
  // "a" and "b", whose only child is "c".
  ASSERT_TRUE(editor.specialKey(GLUT_KEY_DOWN));
  ASSERT_TRUE(editor.specialKey(GLUT_KEY_DOWN));
  ASSERT_TRUE(editor.specialKey(GLUT_KEY_DOWN));
  ASSERT_TRUE(editor.specialKey(GLUT_KEY_DOWN));
  ASSERT_TRUE(editor.specialKey(GLUT_KEY_DOWN));
  ASSERT_TRUE(editor.specialKey(GLUT_KEY_RIGHT));
  ASSERT_TRUE(editor.specialKey(GLUT_KEY_RIGHT));
  EXPECT_EQ(editor.listing(), "top.a.b\n\n-> c                       >> ");
}

}  // namespace
