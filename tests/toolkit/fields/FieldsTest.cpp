// Settings fields: text forms of every kind, the tree operations, and reading hostile text.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/color/VekColor.h"
#include "toolkit/color/VekLight.h"
#include "toolkit/color/VekMaterial.h"
#include "toolkit/data/ReferenceCountPtr.h"
#include "toolkit/fields/VekFieldFunc.h"
#include "toolkit/fields/VekFields.h"
#include "toolkit/math/Matrix.h"
#include "toolkit/math/Vector.h"
#include "toolkit/math/VekOrtho.h"

namespace {

using Ptr = ReferenceCountPtr<VekField>;

// Comparing bits tells apart what == cannot: -0.0 == 0.0 holds though the sign bits differ, and a
// NaN never equals itself. memcpy is the well-defined way to read the bytes, where a pointer cast
// would break the aliasing rules.
std::uint64_t bitsOf(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Inverse of bitsOf, needed for values that have no literal, such as a NaN with a chosen payload.
double doubleOfBits(std::uint64_t bits) {
  double value = 0.0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// The position in the table is the number stored in the int, so shape 1 writes as "Box". The
// length 3 is passed by hand wherever the table is used and has to follow a change here.
const char* const kShapes[] = {"Sphere", "Box", "Cone"};

// A tree "root" holding one field of every kind and a group "sub" with an int.
struct Tree {
  // The fields refer to these members instead of copying them, and the values here at construction
  // become the defaults that reset() restores. root is declared last and so is destroyed first,
  // while the variables its fields refer to still exist.
  bool flag = true;
  int count = 5;
  float ratio = 0.5f;
  double scale = 1.0;
  std::string label = "hello";
  int shape = 1;
  int inner = 7;
  Ptr root;

  // Binds the members by reference, so a copied Tree would share root with the first one and its
  // fields would still change the first one's members. The order of the add calls is the order of
  // the written lines.
  Tree() {
    // The typed pointer stays in use for the add calls, while root takes hold of the group at once
    // and keeps it alive.
    auto* group = new VekFields("root");
    root = Ptr(group);
    group->addBool(flag, "flag");
    group->addInt(count, "count");
    group->addFloat(ratio, "ratio");
    group->addDouble(scale, "scale");
    group->addString(label, "label");
    group->addEnum(shape, 3, kShapes, "shape");
    auto* sub = new VekFields("sub");
    sub->addInt(inner, "inner");
    group->add(sub);
  }

  std::string write(const std::string& path = std::string()) const {
    std::ostringstream out;
    writeText(root, out, path);
    return out.str();
  }
};

// The size is unsigned, so 60 - head.size() would wrap to a huge count for a longer head; the test
// before it yields 0 blanks instead. "root.flag: " has 11 characters and gets 49 blanks.
std::string padded(const std::string& head) {
  return head + std::string(head.size() < 60 ? 60 - head.size() : 0, ' ');
}

TEST(FieldsTest, TextOfEveryKind) {
  Tree tree;
  tree.scale = 1.0;
  tree.ratio = 0.5f;
  // Listed in the order the Tree constructor adds the fields. The hexadecimal part shows the bytes
  // in little-endian memory order: 0.5f is 0x3F000000 and appears as 0000003F, and the double 1.0
  // is 0x3FF0000000000000 and ends in F03F.
  const std::pair<const char*, const char*> lines[] = {
      {"root.flag: ", "true"},
      {"root.count: ", "5"},
      {"root.ratio: ", "0.500000\t# 0x0000003F "},
      {"root.scale: ", "1.000000\t# 0x000000000000F03F "},
      {"root.label: ", "hello"},
      {"root.shape: ", "Box"},
      {"root.sub.inner: ", "7"}};
  std::string expected;
  for (const auto& [head, value] : lines) expected += padded(head) + value + "\n";
  EXPECT_EQ(tree.write(), expected);

  const Ptr scale = find(tree.root, "root.scale");
  // The field was found before this assignment, so the new text proves that it reads the variable
  // each time and holds no copy. -12.25 is 0xC028800000000000, which reversed byte by byte ends in
  // 8028C0.
  tree.scale = -12.25;
  EXPECT_EQ(scale->displayText(), "-12.250000");
  EXPECT_EQ(scale->text(), "-12.250000\t# 0x00000000008028C0 ");
  EXPECT_EQ(find(tree.root, "root.ratio")->displayText(), "0.500000");
  EXPECT_EQ(find(tree.root, "root.flag")->displayText(), "true");
  // A group has no text of its own and refuses to be given one; its lines come from the fields
  // below it.
  EXPECT_EQ(tree.root->text(), "");
  EXPECT_FALSE(tree.root->setText("anything"));
}

TEST(FieldsTest, WriteLayoutAndPaths) {
  int value = 5;
  auto* a = new VekFields("a");
  const Ptr root(a);
  auto* b = new VekFields("b");
  a->add(b);
  b->addInt(value, "c");
  // "a.b." plus 70 letters plus ": " makes 76 characters, which is past column 60, while "a.b.c: "
  // has 7 and is filled up with 53 blanks.
  const std::string longName(70, 'n');
  b->addInt(value, longName);

  std::ostringstream whole;
  EXPECT_TRUE(writeText(root, whole, ""));
  // The value starts in column 60; a longer path pushes it right, unpadded.
  EXPECT_EQ(whole.str(), "a.b.c: " + std::string(53, ' ') + "5\n" + "a.b." + longName + ": 5\n");

  std::ostringstream group;
  // b is the sole child of a, so writing the group gives the same lines as writing the whole tree.
  // The paths stay full, starting from the root, whichever part is written.
  EXPECT_TRUE(writeText(root, group, "a.b"));
  EXPECT_EQ(group.str(), whole.str());
  std::ostringstream single;
  EXPECT_TRUE(writeText(root, single, "a.b.c"));
  EXPECT_EQ(single.str(), "a.b.c: " + std::string(53, ' ') + "5\n");

  // A path has to begin with the root's name and go on to a child, so neither "a" nor "b" is
  // found. A path that fails must leave the stream untouched as well as return false.
  for (const char* missing : {"a", "b", "a.x", "a.b.c.d", "a..b", "a.b.", ".a.b"}) {
    std::ostringstream out;
    EXPECT_FALSE(writeText(root, out, missing)) << missing;
    EXPECT_EQ(out.str(), "") << missing;
  }
}

TEST(FieldsTest, FindFollowsTheTree) {
  Tree tree;
  // The empty path is the one way to name the root itself; its own name does not find it, as the
  // first miss below shows.
  EXPECT_EQ(find(tree.root, ""), tree.root);
  EXPECT_TRUE(find(tree.root, "root.sub"));
  EXPECT_EQ(find(tree.root, "root.sub.inner")->name, "inner");
  struct Miss {
    const char* path;
    const char* why;
  };
  const Miss misses[] = {
      {"root", "the root's name alone"},
      {"Root.count", "names compare case-sensitively"},
      {"other.count", "another root name"},
      {"root.nothing", "no such child"},
      {"root.count.x", "a field is not a group"},
      {"root.sub.inner.x", "past a leaf"},
      {"root..count", "empty part"},
      {"root.count.", "empty last part"},
      {" root.count", "paths are not trimmed"},
  };
  for (const Miss& miss : misses) {
    EXPECT_FALSE(find(tree.root, miss.path)) << miss.why;
  }
  int value = 0;
  const Ptr leaf(new VekFields::VekFieldInt(value, "leaf"));
  EXPECT_FALSE(find(leaf, "leaf")) << "a root that is not a group";
  EXPECT_FALSE(find(Ptr(), "root.count")) << "an empty root";
  // Even with the empty path, which otherwise finds the root, an empty pointer has to give false
  // and not be dereferenced.
  EXPECT_FALSE(setValue(Ptr(), "", "1"));
}

TEST(FieldsTest, SetTextOfBoolAndInt) {
  bool flag = false;
  VekFields::VekFieldBool boolField(flag, "b");
  struct BoolCase {
    const char* text;
    bool result;
  };
  // Exactly four texts mean false: "", "0", "no" and "false". The comparison is of the whole text
  // and case-sensitive, so "NO", "00" and " 0" all read as true.
  const BoolCase bools[] = {{"", false},         {"0", false}, {"no", false},   {"false", false},
                            {"true", true},      {"1", true},  {"False", true}, {"NO", true},
                            {"false # c", true}, {"00", true}, {" 0", true},    {"yes", true}};
  for (const BoolCase& c : bools) {
    // Starting from the opposite value makes a setText that returns true without storing anything
    // fail the check.
    flag = !c.result;
    EXPECT_TRUE(boolField.setText(c.text));
    EXPECT_EQ(flag, c.result) << '"' << c.text << '"';
  }

  int number = 99;
  VekFields::VekFieldInt intField(number, "i");
  struct IntCase {
    std::string text;
    int result;
  };
  // Reading skips leading blanks, takes decimal digits and stops at the first other character:
  // "12abc" gives 12, "0x1F" stops at the x and gives 0. Without digits the result is 0, and
  // numbers outside the range of int are held at its ends instead of wrapping.
  const IntCase ints[] = {
      {"42", 42},
      {"  -17", -17},
      {"+8", 8},
      {"12abc", 12},
      {"abc", 0},
      {"", 0},
      {"0x1F", 0},
      {"3.9", 3},
      {std::string(100000, '9'), INT_MAX},
      {"-" + std::string(30, '9'), INT_MIN},
      {"2147483648", INT_MAX},
      {"-2147483648", INT_MIN},
  };
  for (const IntCase& c : ints) {
    // 99 is none of the expected results, so a 0 for "abc" or "" was really stored and not left
    // over.
    number = 99;
    EXPECT_TRUE(intField.setText(c.text));
    // Cut to 20 characters because one case has 100000 digits, which would flood the failure
    // message.
    EXPECT_EQ(number, c.result) << c.text.substr(0, 20);
  }
}

TEST(FieldsTest, SetTextOfFloatStringAndEnum) {
  float ratio = 1.0f;
  VekFields::VekFieldFloat floatField(ratio, 0.1f, "f");
  // A float's bytes are never read back: only the decimal part counts.
  EXPECT_TRUE(floatField.setText("0.250000\t# 0x0000803F "));
  // The bytes in the text stand for 1.0f, so 0.25 shows that the decimals were used. Doubles
  // follow the opposite rule.
  EXPECT_EQ(ratio, 0.25f);
  // The text is read as a double and that double rounded to float: this text lies just
  // above the midpoint of 1 and the next float, but its double is the midpoint itself,
  // which rounds to even. Rounding the text straight to float would give the next float.
  EXPECT_TRUE(floatField.setText("1.000000059604644775390625000001"));
  EXPECT_EQ(ratio, 1.0f);
  // The largest float as commonly printed: above it as a double, yet it rounds to it.
  EXPECT_TRUE(floatField.setText("3.4028235e38"));
  EXPECT_EQ(ratio, FLT_MAX);
  EXPECT_TRUE(floatField.setText("-3.4028235e38"));
  EXPECT_EQ(ratio, -FLT_MAX);
  // 1e50 fits a double but lies far beyond the largest float, so it becomes infinity in the
  // narrowing step.
  EXPECT_TRUE(floatField.setText("1e50"));
  EXPECT_EQ(ratio, std::numeric_limits<float>::infinity());
  // Text without a number is still accepted and stores 0; setText of a number field does not
  // report bad input here.
  EXPECT_TRUE(floatField.setText("junk"));
  EXPECT_EQ(ratio, 0.0f);

  std::string label;
  VekFields::VekFieldString stringField(label, "s");
  // The explicit length is needed because of the NUL inside: built from the bare literal, the
  // string would end there.
  const std::string odd("  a\tb # c // d \xff\xfe\0z ", 19);
  EXPECT_TRUE(stringField.setText(odd));
  EXPECT_EQ(label, odd);

  int shape = 2;
  VekFields::VekFieldEnum enumField(shape, 3, kShapes, "e");
  EXPECT_TRUE(enumField.setText("Sphere"));
  EXPECT_EQ(shape, 0);
  // Names must match exactly, in case and with nothing after them, and an index such as "3" is not
  // taken for a name. A refused text leaves the 0 stored by "Sphere" in place.
  for (const char* wrong : {"sphere", "BOX", "Cone ", "", "3", "Sphere\n"}) {
    EXPECT_FALSE(enumField.setText(wrong)) << wrong;
    EXPECT_EQ(shape, 0) << wrong;
  }
  // An index outside the table has no name; it writes as empty instead of reading past it.
  shape = 3;
  EXPECT_EQ(enumField.text(), "");
  shape = -1;
  EXPECT_EQ(enumField.text(), "");
}

TEST(FieldsTest, DoublesRoundTripBitForBit) {
  // The six decimals alone would lose most of these: -2.5e-300 prints as a zero. The bytes written
  // after them are what brings back the exact value, including the sign of zero and the payload of
  // the NaN.
  const double values[] = {0.0,
                           -0.0,
                           0.1,
                           1.0 / 3.0,
                           -2.5e-300,
                           4.9406564584124654e-324,  // smallest subnormal
                           DBL_MAX,
                           -DBL_MAX,
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           doubleOfBits(0x7FF8000000000001ULL),  // NaN with a payload
                           123456789.123456789};
  for (const double original : values) {
    double variable = original;
    VekFields::VekFieldDouble field(variable, 0.1, "d");
    const std::string text = field.text();
    // Overwritten so that the value compared below can have come from the text alone.
    variable = 42.0;
    EXPECT_TRUE(field.setText(text));
    EXPECT_EQ(bitsOf(variable), bitsOf(original)) << text;
  }
}

TEST(FieldsTest, DoubleTextRules) {
  double value = 0.0;
  VekFields::VekFieldDouble field(value, 0.1, "d");
  struct Case {
    std::string text;
    std::uint64_t bits;
    const char* why;
  };
  // A text of 18 characters or more, the length of "0x" and 16 digits, is searched for its first
  // "0x" and the digits after it are taken as bytes, lowest first. With 17 characters or fewer, or
  // no "0x", it is read as a number: 0x00000000000F03F is hexadecimal 0xF03F, or 61503. With
  // digits ending in F03 the last byte is 3 followed by a missing 0, so 0x30 is the top byte.
  const Case cases[] = {
      {"2.5", bitsOf(2.5), "plain number"},
      {"2.5 # edited by hand", bitsOf(2.5), "no 0x: the number"},
      {"2.500000\t# 0x000000000000F03F ", bitsOf(1.0), "the bytes win over the decimals"},
      {"0x000000000000F03F", bitsOf(1.0), "18 characters, bytes alone"},
      {"0x00000000000F03F", bitsOf(61503.0), "17 characters: a number, hexadecimal here"},
      {"7 # 0x000000000000f03f", bitsOf(1.0), "lower-case digits"},
      {"7 # 0x000000000000F03F 0x0000000000000040", bitsOf(1.0), "the first 0x counts"},
      {"0x1p3", bitsOf(8.0), "short texts are numbers, hexadecimal ones too"},
      {"12345678901234567", bitsOf(12345678901234567.0), "17 characters, no 0x"},
      // Non-digits count as 0; positions past the end of the text count as 0 digits.
      {"7 # 0xZZZZZZZZZZZZF03F", bitsOf(1.0), "non-digits"},
      {"7.000000\t# 0x000000000000F0", 0x00F0000000000000ULL, "one byte missing"},
      {"7.000000\t# 0x000000000000F03", 0x30F0000000000000ULL, "one digit missing"},
      {"123456789012345670x", 0, "0x at the very end"},
      {"1234567890123456x0x", 0, "0x at the very end after a lone x"},
      {std::string("7 # 0x\0\0\0\0\0\0\0\0\0\0\0\0F03F", 22), bitsOf(1.0), "embedded NULs"},
      {"1" + std::string(400, '0'), bitsOf(std::numeric_limits<double>::infinity()),
       "too large: infinity"},
      {"junk that is longer than eighteen", 0, "no number"},
  };
  for (const Case& c : cases) {
    // -1.0 is not expected by any case, so each result, the zeros included, must have been stored
    // by setText.
    value = -1.0;
    EXPECT_TRUE(field.setText(c.text));
    EXPECT_EQ(bitsOf(value), c.bits) << c.why;
  }
}

TEST(FieldsTest, ResetAndIsDefault) {
  Tree tree;
  // The tree is held through pointers to the base type, so the cast is needed to reach the
  // children.
  const auto* group = dynamic_cast<VekFields*>(tree.root.get());
  ASSERT_NE(group, nullptr);
  for (const Ptr& child : group->children) {
    if (child->name != "sub") {
      EXPECT_TRUE(child->isDefault()) << child->name;
    }
  }
  // A group reports false even while all its fields hold their defaults, which is why the loops
  // leave out the group "sub".
  EXPECT_FALSE(tree.root->isDefault());

  // Each value differs from its default. The last line has no newline, since an empty line after
  // it would make the result false.
  EXPECT_TRUE(readText(tree.root,
                       "root.flag: no\nroot.count: 1\nroot.ratio: 2\nroot.scale: 3\n"
                       "root.label: x\nroot.shape: Cone\nroot.sub.inner: 9"));
  for (const Ptr& child : group->children) {
    if (child->name != "sub") {
      EXPECT_FALSE(child->isDefault()) << child->name;
    }
  }
  // Resetting the root goes down into nested groups too: inner returns from 9 to 7 although it
  // belongs to "sub".
  EXPECT_TRUE(tree.root->reset());
  EXPECT_TRUE(tree.flag);
  EXPECT_EQ(tree.count, 5);
  EXPECT_EQ(tree.ratio, 0.5f);
  EXPECT_EQ(tree.scale, 1.0);
  EXPECT_EQ(tree.label, "hello");
  EXPECT_EQ(tree.shape, 1);
  EXPECT_EQ(tree.inner, 7);

  // A child that cannot be reset makes the group's result false, but the others still reset.
  auto* mixed = new VekFields("mixed");
  const Ptr mixedRoot(mixed);
  // A bare VekField cannot be reset. It stands before the int, so a loop that stopped at the first
  // failure would leave number at 4.
  mixed->add(new VekField("plain"));
  int number = 3;
  mixed->addInt(number, "n");
  number = 4;
  EXPECT_FALSE(mixedRoot->reset());
  EXPECT_EQ(number, 3);
}

TEST(FieldsTest, WrittenTreeReadsBack) {
  Tree tree;
  tree.flag = false;
  tree.count = -123;
  tree.ratio = 0.1f;
  tree.scale = 0.1;
  tree.label = "two words # and a comment";
  tree.shape = 2;
  tree.inner = INT_MIN;
  const std::string text = tree.write();

  Tree copy;
  // Every line is a setting; the empty line after the final newline is not, hence false.
  EXPECT_FALSE(readText(copy.root, text));
  // Dropping the final newline removes the empty last line, so that each line left is a setting.
  // The previous call already applied the values; this one checks the result.
  EXPECT_TRUE(readText(copy.root, text.substr(0, text.size() - 1)));
  EXPECT_EQ(copy.flag, false);
  EXPECT_EQ(copy.count, -123);
  EXPECT_EQ(copy.ratio, 0.1f);  // six decimals are enough for this float
  EXPECT_EQ(bitsOf(copy.scale), bitsOf(0.1));
  EXPECT_EQ(copy.label, tree.label);
  EXPECT_EQ(copy.shape, 2);
  EXPECT_EQ(copy.inner, INT_MIN);
  // Writing the copy must give the same text, so saving and loading again does not let the
  // settings drift.
  EXPECT_EQ(copy.write(), text);

  // A float comes back through its six decimals only.
  copy.ratio = 1.0e-7f;
  const std::string small = copy.write("root.ratio");
  copy.ratio = 5.0f;
  readText(copy.root, small);
  EXPECT_EQ(copy.ratio, 0.0f);
}

TEST(FieldsTest, ReadTextLineRules) {
  // Holds the expected state after reading, beside the result; whatever the text does not change
  // stays at Tree's starting values: count 5, label "hello", flag true.
  struct Case {
    const char* text;
    bool result;
    int count;
    std::string label;
    bool flag;
    const char* why;
  };
  // The result tells whether each line had the form of a setting, a colon with no comment mark
  // before it. It does not tell whether the path was found or the value accepted, so
  // "root.nothing: 8" gives true and changes nothing.
  const Case cases[] = {
      {"root.count: 8", true, 8, "hello", true, "a setting"},
      {"root.count:8", true, 8, "hello", true, "no blank needed"},
      {"root.count: \t 8", true, 8, "hello", true, "blanks and tabs skipped"},
      {"root.count: 8\n", false, 8, "hello", true, "final newline gives an empty last line"},
      {"root.count: 8\n\nroot.flag: 0", false, 8, "hello", false, "a blank line is not used"},
      {"# root.count: 8", false, 5, "hello", true, "comment before the colon"},
      {"// root.count: 8", false, 5, "hello", true, "// comment before the colon"},
      {"root.count# : 8", false, 5, "hello", true, "# before the colon"},
      {"root.label: a # b", true, 5, "a # b", true, "# after the colon is value"},
      {"root.label: a // b  ", true, 5, "a // b  ", true, "trailing blanks kept"},
      {"root.label:", true, 5, "", true, "empty value"},
      {"root.label:   ", true, 5, "", true, "only blanks: empty value"},
      {"root.label: a:b", true, 5, "a:b", true, "path ends at the first colon"},
      {"root.label: x\r", true, 5, "x\r", true, "carriage return kept in the value"},
      {"root.flag:", true, 5, "hello", false, "empty bool value is false"},
      {"root.flag: true # on", true, 5, "hello", true, "true and a comment"},
      {"root.flag: false # off", true, 5, "hello", true, "false and a comment reads true"},
      {"root.flag: false", true, 5, "hello", false, "false alone"},
      {" root.count: 8", true, 5, "hello", true, "path not trimmed: no match, line used"},
      {"root.nothing: 8", true, 5, "hello", true, "unknown path changes nothing"},
      {"root.shape: cone", true, 5, "hello", true, "enum name in other case, line used"},
      {"root.sub: 3", true, 5, "hello", true, "a group takes no value"},
      {"root.count 8", false, 5, "hello", true, "no colon"},
      {"", false, 5, "hello", true, "empty text is one empty line"},
  };
  for (const Case& c : cases) {
    // A new tree for each case keeps the values stored by one case out of the checks of the next.
    Tree tree;
    EXPECT_EQ(readText(tree.root, c.text), c.result) << c.why;
    EXPECT_EQ(tree.count, c.count) << c.why;
    EXPECT_EQ(tree.label, c.label) << c.why;
    EXPECT_EQ(tree.flag, c.flag) << c.why;
    EXPECT_EQ(tree.shape, 1) << c.why;
  }
  // The same line as the "cone" case but with the right case of letters, which shows that the
  // spelling alone kept shape at 1 there.
  Tree tree;
  EXPECT_TRUE(readText(tree.root, "root.shape: Cone"));
  EXPECT_EQ(tree.shape, 2);
}

TEST(FieldsTest, SetValue) {
  Tree tree;
  EXPECT_TRUE(setValue(tree.root, "root.sub.inner", "11"));
  EXPECT_EQ(tree.inner, 11);
  // Unlike readText, setValue passes on a refusal by the field and also reports a path that is not
  // found. Callers who need to know whether a value was stored have to use this one.
  EXPECT_FALSE(setValue(tree.root, "root.shape", "Pyramid"));
  EXPECT_EQ(tree.shape, 1);
  EXPECT_FALSE(setValue(tree.root, "root.sub", "1"));
  EXPECT_FALSE(setValue(tree.root, "root.missing", "1"));
  EXPECT_FALSE(setValue(tree.root, "", "1")) << "the root group takes no text";
}

TEST(FieldsTest, HostileTextChangesNothingItDoesNotName) {
  Tree tree;
  std::string text;
  // 12 characters of path and blank plus 6 bytes of value make 18. The length is given so that the
  // NUL and what follows it become part of the line.
  text += std::string("root.label: a\0b\xff\xc0\x80", 18) + "\n";
  text += "root.count: " + std::string(1 << 20, '7') + "\n";
  // The NUL belongs to the path, so this is not root.flag, and the flag must stay true.
  text += std::string("root\0.flag: no", 14) + "\n";
  text += "root.scale: 9" + std::string(1 << 20, ' ') + "0x\n";
  // The path before the first colon is empty, which names the root group; it refuses the remaining
  // colons as a value.
  text += std::string(1 << 20, ':') + "\n";
  // The lines "#", "//" and "." have no colon, and they alone are enough to make the result of
  // readText false.
  text += "\xff\xfe:\xff\n#\n//\n:\n.\n..:..\n";
  text += "root.ratio: 1e999";
  EXPECT_FALSE(readText(tree.root, text));
  EXPECT_EQ(tree.label, std::string("a\0b\xff\xc0\x80", 6));
  EXPECT_EQ(tree.count, INT_MAX);
  EXPECT_TRUE(tree.flag);
  EXPECT_EQ(bitsOf(tree.scale), 0u) << "a 0x at the very end gives zero bytes, not the 9";
  EXPECT_EQ(tree.ratio, std::numeric_limits<float>::infinity());
  EXPECT_EQ(tree.shape, 1);
  EXPECT_EQ(tree.inner, 7);

  // Random texts over an alphabet rich in separators, comment marks, NULs and high bytes, but
  // without the letter 'n': the int "inner" can never be named, so it must never change.
  std::mt19937 random(20240611);
  // The 7 stands in a literal of its own because a hexadecimal escape takes in all hexadecimal
  // digits that follow: "\x807" would be one escape too large for a char.
  const char letters[] =
      "root.sub.i:er #/0x\n\t \0\xff\x80"
      "7";
  // Taking sizeof minus 1 keeps the NUL inside the alphabet and leaves out the one that ends the
  // literal.
  const std::string alphabet(letters, sizeof letters - 1);
  for (int round = 0; round < 2000; ++round) {
    std::string fuzz;
    const int length = static_cast<int>(random() % 200);
    for (int i = 0; i < length; ++i) fuzz += alphabet[random() % alphabet.size()];
    readText(tree.root, fuzz);
    // The alphabet lacks letters these paths need, such as the c of count and the a of ratio, so
    // readText cannot reach these fields with a random text. Setting them directly sends the same
    // text through each kind of value.
    for (const char* path : {"root.count", "root.ratio", "root.scale", "root.label"}) {
      setValue(tree.root, path, fuzz);
    }
    // Stops at the first round that changes the int, so the printed number is that of the text
    // which did it.
    ASSERT_EQ(tree.inner, 7) << round;
  }
}

struct Counter {
  int calls = 0;
  void bump() { ++calls; }
};

TEST(FieldsTest, FieldFuncCallsItsFunction) {
  Counter counter;
  auto* group = new VekFields("root");
  const Ptr root(group);
  // The last argument decides whether the field is written. Both can be found and called by path,
  // whichever value it has.
  group->add(new VekFieldFunc<Counter>(counter, &Counter::bump, "reset", true));
  group->add(new VekFieldFunc<Counter>(counter, &Counter::bump, "hidden", false));

  std::ostringstream out;
  EXPECT_TRUE(writeText(root, out, ""));
  // A function has no value, so its line is the path and the padding alone. Writing must not call
  // it.
  EXPECT_EQ(out.str(), padded("root.reset: ") + "\n");
  EXPECT_EQ(counter.calls, 0);

  // Reading a line that names the field calls the function, whatever its value, so loading a saved
  // tree runs each visible function once.
  EXPECT_TRUE(readText(root, out.str().substr(0, out.str().size() - 1)));
  EXPECT_EQ(counter.calls, 1);
  EXPECT_TRUE(setValue(root, "root.hidden", "whatever the text"));
  EXPECT_EQ(counter.calls, 2);
  // reset() here is the field operation, which a function field cannot perform; it is unrelated to
  // this field being named "reset".
  EXPECT_FALSE(find(root, "root.reset")->reset());
}

TEST(FieldsTest, AddSharesAndRenamesGroupsOnly) {
  int value = 1;
  auto* shared = new VekFields("shared");
  const Ptr sharedPtr(shared);
  shared->addInt(value, "v");
  const Ptr leaf(new VekFields::VekFieldInt(value, "leaf"));

  auto* first = new VekFields("first");
  const Ptr firstRoot(first);
  first->add(sharedPtr);
  first->add(leaf, "renamed");
  auto* second = new VekFields("second");
  const Ptr secondRoot(second);
  second->add(sharedPtr, "alias");

  // The three owners are sharedPtr and the two trees: adding a group shares it and makes no copy.
  EXPECT_EQ(sharedPtr.useCount(), 3);
  // The name is kept in the group itself and not in its parent, so renaming it while adding it to
  // the second tree also changes its path in the first.
  EXPECT_EQ(shared->name, "alias");
  EXPECT_EQ(find(firstRoot, "first.alias.v"), find(secondRoot, "second.alias.v"));
  EXPECT_TRUE(find(firstRoot, "first.leaf")) << "a field keeps its own name";
  EXPECT_FALSE(find(firstRoot, "first.renamed"));
}

// Each record builder makes a sub-group whose paths, in order, bind to the record's members.
struct Binding {
  std::string path;
  double* target;
};

// Checks that the written lines match the bindings in order and in number, and compares addresses,
// not values, so two members that happen to hold equal numbers cannot be mixed up unnoticed. The
// ASSERT macros leave this function but not the calling test.
void expectBindings(const Ptr& root, const std::vector<Binding>& bindings, double step) {
  std::ostringstream out;
  writeText(root, out, "");
  std::istringstream lines(out.str());
  std::string line;
  for (const Binding& b : bindings) {
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line.substr(0, line.find(':')), b.path);
    // The pointer returned by find is gone at the end of this statement; the plain pointer stays
    // valid because the tree still owns the field.
    const auto* field = dynamic_cast<VekFields::VekFieldDouble*>(find(root, b.path).get());
    ASSERT_NE(field, nullptr) << b.path;
    EXPECT_EQ(field->step, step) << b.path;
    EXPECT_EQ(&field->value, b.target) << b.path;
  }
  EXPECT_FALSE(std::getline(lines, line)) << line;
}

TEST(FieldsTest, RecordBuilders) {
  Vector vector(1, 2, 3);
  Matrix matrix;
  VekColor color(0.1, 0.2, 0.3, 0.4);
  VekOrtho ortho;

  auto* vectorGroup = new VekFields("r");
  const Ptr vectorRoot(vectorGroup);
  vectorGroup->addVector(vector, "v");
  expectBindings(vectorRoot, {{"r.v.x", &vector.x}, {"r.v.y", &vector.y}, {"r.v.z", &vector.z}},
                 1.0);

  auto* matrixGroup = new VekFields("r");
  const Ptr matrixRoot(matrixGroup);
  matrixGroup->addMatrix(matrix, "m");
  std::vector<Binding> elements;
  const char* const names[] = {"00", "01", "02", "03", "04", "05", "06", "07",
                               "08", "09", "10", "11", "12", "13", "14", "15"};
  // The names have two digits each, so element 7 is r.m.07, and they follow the index that
  // operator[] takes.
  for (int i = 0; i < 16; ++i) elements.push_back({std::string("r.m.") + names[i], &matrix[i]});
  expectBindings(matrixRoot, elements, 1.0);

  auto* colorGroup = new VekFields("r");
  const Ptr colorRoot(colorGroup);
  colorGroup->addColor(color, "c");
  expectBindings(colorRoot,
                 {{"r.c.red", &color.red()},
                  {"r.c.green", &color.green()},
                  {"r.c.blue", &color.blue()},
                  {"r.c.alpha", &color.alpha()}},
                 0.05);

  auto* orthoGroup = new VekFields("r");
  const Ptr orthoRoot(orthoGroup);
  orthoGroup->addOrtho(ortho, "o");
  // The names x, y, width and height stand for left, right, bottom and top in that order: setting
  // r.o.width changes ortho.bottom. Settings written earlier depend on these names.
  expectBindings(orthoRoot,
                 {{"r.o.x", &ortho.left},
                  {"r.o.y", &ortho.right},
                  {"r.o.width", &ortho.bottom},
                  {"r.o.height", &ortho.top},
                  {"r.o.zNear", &ortho.zNear},
                  {"r.o.zFar", &ortho.zFar}},
                 0.1);

  // Values set through the text reach the record, and the defaults are the values at binding.
  EXPECT_TRUE(setValue(colorRoot, "r.c.alpha", "0.75"));
  EXPECT_EQ(color.alpha(), 0.75);
  EXPECT_TRUE(colorRoot->reset());
  EXPECT_EQ(color.alpha(), 0.4);
}

// Cutting at the first colon is enough, as readText also ends the path there, and the order of the
// lines is kept.
std::vector<std::string> writtenPaths(const Ptr& root) {
  std::ostringstream out;
  writeText(root, out, "");
  std::istringstream lines(out.str());
  std::vector<std::string> paths;
  for (std::string line; std::getline(lines, line);)
    paths.push_back(line.substr(0, line.find(':')));
  return paths;
}

TEST(FieldsTest, LightAndMaterialBuilders) {
  // Declared before root, so both records outlive the fields that refer to them.
  VekLight light(GL_LIGHT0);
  VekMaterial material(GL_FRONT);
  auto* group = new VekFields("r");
  const Ptr root(group);
  group->addLight(light, "light");
  group->addMaterial(material, "material");

  // Built in the order of writing: 24 lines for the light (1 switch, 12 color parts, 6
  // coordinates, 5 numbers) and 17 for the material. A field added, removed or moved in either
  // builder has to be followed here.
  std::vector<std::string> expected = {"r.light.enabled"};
  for (const char* c : {"ambient", "diffuse", "specular"}) {
    for (const char* part : {"red", "green", "blue", "alpha"}) {
      expected.push_back(std::string("r.light.") + c + "." + part);
    }
  }
  for (const char* v : {"position", "spotDirection"}) {
    for (const char* axis : {"x", "y", "z"})
      expected.push_back(std::string("r.light.") + v + "." + axis);
  }
  for (const char* f : {"spotExponent", "spotCutoff", "attenuation.constant", "attenuation.linear",
                        "attenuation.quadratic"}) {
    expected.push_back(std::string("r.light.") + f);
  }
  for (const char* c : {"ambient", "diffuse", "specular", "emission"}) {
    for (const char* part : {"red", "green", "blue", "alpha"}) {
      expected.push_back(std::string("r.material.") + c + "." + part);
    }
  }
  expected.push_back("r.material.shininess");
  EXPECT_EQ(writtenPaths(root), expected);

  // One setting of each sort is sent through the text, to show that the paths reach the right
  // members and not merely that they exist. attenuation is a group in the path, but its value
  // lands in light.quadratic directly.
  EXPECT_TRUE(readText(root,
                       "r.light.enabled: 1\nr.light.spotDirection.y: 2\n"
                       "r.light.attenuation.quadratic: 0.5\nr.material.emission.green: 0.25\n"
                       "r.material.shininess: 64"));
  EXPECT_TRUE(light.enabled);
  EXPECT_EQ(light.spotDirection.y, 2.0);
  EXPECT_EQ(light.quadratic, 0.5f);
  EXPECT_EQ(material.emission.green(), 0.25);
  EXPECT_EQ(material.shininess, 64.0f);
  const auto* cutoff =
      dynamic_cast<VekFields::VekFieldFloat*>(find(root, "r.light.spotCutoff").get());
  ASSERT_NE(cutoff, nullptr);
  EXPECT_EQ(cutoff->step, 0.1f);
  // The default is the value the light had when it was bound, so 180 comes from the light's own
  // starting state.
  EXPECT_EQ(cutoff->defaultValue, 180.0f);
}

}  // namespace
