// The CSG model reader: tokens, statements, trees, transformation lists, primitives and
// every error path, with the exact lines written to the error stream.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "csg/model/CsgModel.h"
#include "csg/model/CsgNode.h"
#include "toolkit/math/Matrix.h"
#include "toolkit/shapes/GlutSphere.h"
#include "toolkit/shapes/GlutTorus.h"
#include "toolkit/shapes/Mesh.h"

namespace {

// Feeds short texts to CsgModel::read and checks three things together: whether the read
// succeeded, what the model holds afterwards and the exact text sent to the error stream. Most
// tests go through read, which makes new streams for each call and hands back everything written
// to them, while the model belongs to the test and can be read into more than once. Tokens are
// tested one layer lower: tokens calls readToken until it returns false and keeps the tokens
// delivered before that. Tables of cases cover the statement forms and failures, and the later
// tests try sizes and depths that must end in an ordinary result.
std::vector<std::string> tokens(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> result;
  for (std::string token; readToken(in, token);) result.push_back(token);
  return result;
}

// Reads text into model, returning the result and the error and output text.
struct Read {
  // What CsgModel::read returned. A warning leaves it true, so err can hold text although ok is
  // true, as OpenMeshIsAWarning shows.
  bool ok;
  std::string err;
  std::string out;
};

// The streams live for one call, so err and out hold the text of that call alone, even when a test
// reads into the same model again.
Read read(CsgModel& model, const std::string& text) {
  std::istringstream in(text);
  std::ostringstream out, err;
  const bool ok = model.read(in, out, err);
  // The values follow the order of the members in Read. err and out are both strings, so swapping
  // them would compile and go unnoticed until an expectation failed.
  return {ok, err.str(), out.str()};
}

// What ends a token depends on how it starts. After a digit, '-' and '.' belong to it, so "1-2"
// and "1.5.A" are single tokens, while "X.1" splits into three. readToken keeps a carriage return
// in the token, as "x\r" shows, so the reading built on it has to cope with CRLF texts.
TEST(CsgModelTest, Tokens) {
  using V = std::vector<std::string>;
  const struct {
    const char* text;
    V expected;
  } cases[] = {
      // The newline ending a line is an empty token of its own.
      {"(X1-(A+B))\n", V{"(", "X1", "-", "(", "A", "+", "B", ")", ")", ""}},
      {"(1-2)\n", V{"(", "1-2", ")", ""}},
      {"(1.5.A)\n", V{"(", "1.5.A", ")", ""}},
      {"(X.1)\n", V{"(", "X", ".", "1", ")", ""}},
      {"  a\t b\n\nc\n", V{"a", "b", "", "", "c", ""}},
      {"x\r\n", V{"x\r", ""}},
      // The last token needs something after it: the end of the text is a failure.
      {"abc", V{}},
      {"-abc ", V{"-", "abc"}},
  };
  // The text is added to the message because all cases share this line, and the failure would not
  // say which one it was.
  for (const auto& c : cases) EXPECT_EQ(tokens(c.text), c.expected) << c.text;
}

// Blank lines arrive as empty tokens, so read has to skip them rather than take them for the start
// of a statement.
TEST(CsgModelTest, EmptyAndBlankTextsReadIntoAnEmptyModel) {
  for (const char* text : {"", "   \n\t\n  "}) {
    CsgModel model;
    // The model starts with a transform that is not the default, so the comparison below proves
    // that read resets it and does not merely leave it alone.
    model.transform = matrixTranslate(Vector(1, 2, 3));
    const Read r = read(model, text);
    EXPECT_TRUE(r.ok) << text;
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(model.primitives.empty());
    EXPECT_TRUE(model.trees.empty());
    EXPECT_EQ(model.transform, Matrix());
  }
}

// One text with all three kinds of statement. Runs of spaces count as one separator, a second Tree
// statement adds a tree instead of replacing the first, and a tree may be a bare name.
TEST(CsgModelTest, PrimitivesTreesAndTransform) {
  CsgModel model;
  const Read r = read(model,
                      "X1 = sphere    yellow scale 2.0 2.0 2.0\n"
                      "A = box #ff0000 scale 0.8 0.8 5.0 translate 0.0 0.0 -2.5\n"
                      "B = torus 0.25 1.5 blue\n"
                      "Tree = (X1-(A+B))\n"
                      "Tree = A\n"
                      "Transform = rotate 0 0 1 90\n");
  // The assertions that stop the test guard the indexing that follows: after a failed read the
  // lists may be too short for it.
  ASSERT_TRUE(r.ok) << r.err;
  ASSERT_EQ(model.primitives.size(), 3u);
  EXPECT_EQ(model.primitives[0]->name(), "X1");
  EXPECT_EQ(model.primitives[0]->color(), VekColor(1.0, 1.0, 0.0, 1.0));
  // Two hex digits make one channel, ff being 1.0, so #ff0000 is full red; the fourth component,
  // 1.0, is not in the text.
  EXPECT_EQ(model.primitives[1]->color(), VekColor(1.0, 0.0, 0.0, 1.0));
  // Scaled first, then moved: the corner (1, 1, 1) lands at (0.8, 0.8, 2.5).
  const Vector corner = model.primitives[1]->transformation() * Vector(1, 1, 1);
  EXPECT_NEAR(corner.x, 0.8, 1e-12);
  // The corner's z is 1 * 5 - 2.5 = 2.5. Moving before scaling would give (1 - 2.5) * 5 = -7.5, so
  // this line catches a reversed matrix product.
  EXPECT_NEAR(corner.z, 2.5, 1e-12);
  // The cast gives an empty pointer when the shape is of another type, hence the check before the
  // torus is used.
  const auto torus = model.primitives[2].dynamicCast<GlutTorus>();
  ASSERT_FALSE(torus.empty());
  // Both radii are exact binary fractions, so they can be compared without a tolerance.
  EXPECT_EQ(torus->innerRadius(), 0.25);
  EXPECT_EQ(torus->outerRadius(), 1.5);

  ASSERT_EQ(model.trees.size(), 2u);
  EXPECT_EQ(model.trees[0]->description(), "(X1-(A+B))");
  // The tree holds the model's primitives themselves.
  const auto root = model.trees[0].dynamicCast<CsgNode>();
  ASSERT_FALSE(root.empty());
  EXPECT_EQ(root->left().get(), model.primitives[0].get());
  // A tree that is a bare name is the primitive itself, with no CsgNode around it.
  EXPECT_EQ(model.trees[1].get(), model.primitives[1].get());
  // Exact equality works because the expected matrix comes from the same axis and angle as the
  // statement, not from rounded entries.
  EXPECT_EQ(model.transform, matrixRotate(Vector(0, 0, 1), 90));
}

TEST(CsgModelTest, DuplicateNamesAreKeptAndTreesUseTheFirst) {
  CsgModel model;
  ASSERT_TRUE(read(model, "A = sphere red\nA = box green\nTree = A\n").ok);
  ASSERT_EQ(model.primitives.size(), 2u);
  // Both shapes named A are stored, but the name leads to the sphere, which was read first.
  EXPECT_EQ(model.trees[0].get(), model.primitives[0].get());
}

// A tree ends at its closing parenthesis and not at the line end, so the C after it begins a new
// statement.
TEST(CsgModelTest, TreeFollowedByAStatementOnTheSameLine) {
  CsgModel model;
  const Read r = read(model, "A = sphere red\nB = box red\nTree = (A-B) C = sphere green\n");
  ASSERT_TRUE(r.ok) << r.err;
  EXPECT_EQ(model.trees.size(), 1u);
  ASSERT_EQ(model.primitives.size(), 3u);
  EXPECT_EQ(model.primitives[2]->name(), "C");
}

// The last line needs no line end, whatever it ends in.
TEST(CsgModelTest, LastLineWithoutNewline) {
  // The texts end in a number, a name, spaces and a parenthesis. readToken fails on a token with
  // nothing after it, as the Tokens test shows with "abc", so read has to make up for the missing
  // line end or the last word would be lost.
  const struct {
    const char* text;
    size_t primitives;
    size_t trees;
  } cases[] = {
      {"A = sphere red scale 1 2 3", 1, 0}, {"A = sphere red", 1, 0},
      {"A = sphere red   ", 1, 0},          {"A = sphere red\nTree = (A+A)", 1, 1},
      {"A = box red\nTree = A", 1, 1},      {"A = box red\nTransform = scale 1 2 3", 1, 0},
  };
  for (const auto& c : cases) {
    CsgModel model;
    const Read r = read(model, c.text);
    EXPECT_TRUE(r.ok) << c.text << "\n" << r.err;
    // The counts show that the last statement was taken in and not silently dropped: a read that
    // ignored it could still return true.
    EXPECT_EQ(model.primitives.size(), c.primitives) << c.text;
    EXPECT_EQ(model.trees.size(), c.trees) << c.text;
  }
}

// Every failure: the lines on the error stream, innermost first, each starting with the line
// it is about, and what the model kept.
TEST(CsgModelTest, Errors) {
  // The message is compared in full, so a type added to the reader's list must be added here too,
  // in the same place.
  const std::string types =
      " (the types are sphere, box, cylinder, cone, torus, helix, helixseg and mesh)";
  const struct {
    const char* text;
    int line;
    // The messages without their "line N: " beginnings, which the loop adds. They name the value
    // that could not be read: in "helix 1 2 3 1.5" the slices take the 1, and the remaining ".5"
    // is no whole number, so the stacks are at fault.
    std::string err;
    // Statements read before the error stay in the model, while the failing one adds nothing: in
    // the cube row the sphere and its tree are kept.
    size_t primitives;
    size_t trees;
  } cases[] = {
      {"X1=sphere red\n", 1, "Error parsing CSG tree or shape, unexpected \"X1=sphere\"\n", 0, 0},
      {"A = sphere red\n\n  A : sphere red\n", 3,
       "Error parsing CSG tree or shape, unexpected \"A\"\n", 1, 0},
      {"A = sphere red\nTree = (A-B)\nB = box red\n", 2, "Error parsing CSG tree.\n", 1, 0},
      {"A = sphere red\nB = box red\nTree = (A-\nB)\n", 3, "Error parsing CSG tree.\n", 2, 0},
      {"A = sphere red\nB = box red\nTree = (A-B-A)\n", 3, "Error parsing CSG tree.\n", 2, 0},
      {"A = sphere red\nTree = (A*A)\n", 2, "Error parsing CSG tree.\n", 1, 0},
      {"A = sphere red\nTree = (A+A(\n", 2, "Error parsing CSG tree.\n", 1, 0},
      // Blank lines between the error and the end or the next statement move no error line.
      {"A = sphere red\n\nTree = (A-Q)\n", 3, "Error parsing CSG tree.\n", 1, 0},
      {"A = sphere red\nTree = (A+\n\n", 2, "Error parsing CSG tree.\n", 1, 0},
      {"A = sphere red scale 1 1\n\n\nTree = (A)\n", 1,
       "Error parsing scale, expecting vector.\nError parsing transformation matrix\n"
       "Error parsing CSG shape: A\n",
       0, 0},
      {"oops", 1, "Error parsing CSG tree or shape, unexpected \"oops\"\n", 0, 0},
      // A mistyped type lists the valid ones.
      {"A = sphere red\nTree = (A+A)\nA = cube red\n", 3,
       "Error parsing CSG shape type: cube" + types + "\nError parsing CSG shape: A\n", 1, 1},
      // A missing colour is reported on its own line, not on the next statement's.
      {"Block = box\nTree = Block\n", 1, "Error parsing color\nError parsing CSG shape: Block\n", 0,
       0},
      {"A = sphere red wobble 1\n", 1,
       "Error parsing transformation, expecting translate, rotate or scale: found \"wobble\"\n"
       "Error parsing transformation matrix\nError parsing CSG shape: A\n",
       0, 0},
      // A bad item after good ones fails the primitive all the same.
      {"A = sphere red scale 2 2 2 wobble 3\n", 1,
       "Error parsing transformation, expecting translate, rotate or scale: found \"wobble\"\n"
       "Error parsing transformation matrix\nError parsing CSG shape: A\n",
       0, 0},
      {"A = sphere red scale 1 x\n", 1,
       "Error parsing scale, expecting vector.\nError parsing transformation matrix\n"
       "Error parsing CSG shape: A\n",
       0, 0},
      {"A = sphere red translate\n", 1,
       "Error parsing translation, expecting vector.\nError parsing transformation matrix\n"
       "Error parsing CSG shape: A\n",
       0, 0},
      {"A = sphere red rotate 1 0 0 x\n", 1,
       "Error parsing rotation angle, expecting double.\nError parsing transformation matrix\n"
       "Error parsing CSG shape: A\n",
       0, 0},
      {"A = sphere red rotate 1 0\n", 1,
       "Error parsing rotation axis, expecting vector.\nError parsing transformation matrix\n"
       "Error parsing CSG shape: A\n",
       0, 0},
      {"Transform = spin 1\n", 1,
       "Error parsing transformation, expecting translate, rotate or scale: found \"spin\"\n"
       "Error parsing transformation.\n",
       0, 0},
      {"T = torus x\n", 1, "Error parsing torus inner radius.\nError parsing CSG shape: T\n", 0, 0},
      {"T = torus 1 x\n", 1, "Error parsing torus outer radius.\nError parsing CSG shape: T\n", 0,
       0},
      {"H = helix x\n", 1, "Error parsing helix radius.\nError parsing CSG shape: H\n", 0, 0},
      {"H = helix 1 x\n", 1, "Error parsing helix height.\nError parsing CSG shape: H\n", 0, 0},
      {"H = helix 1 2 x\n", 1, "Error parsing helix period.\nError parsing CSG shape: H\n", 0, 0},
      {"H = helix 1 2 3 1.5\n", 1, "Error parsing helix stacks.\nError parsing CSG shape: H\n", 0,
       0},
      {"H = helix 1 2 3 x\n", 1, "Error parsing helix slices.\nError parsing CSG shape: H\n", 0, 0},
      {"H = helixseg 0.2 2 3 8 4 x\n", 1,
       "Error parsing helix segment index.\nError parsing CSG shape: H\n", 0, 0},
      {"M = mesh 1 0 0 0 0 0 1  1 0 0\n", 1,
       "Error parsing triangle 0\nError parsing mesh.\nError parsing CSG shape: M\n", 0, 0},
      {"M = mesh 0 1 0 0 0 0 0 1  1 0 0 0 0 1  1 1 0 0 0 1\n", 1,
       "Error parsing quad 0\nError parsing mesh.\nError parsing CSG shape: M\n", 0, 0},
      {"M = mesh x\n", 1, "Error parsing mesh.\nError parsing CSG shape: M\n", 0, 0},
  };
  for (const auto& c : cases) {
    // Attaches the text to every failure in this round of the loop, since the rows share the same
    // expectations.
    SCOPED_TRACE(c.text);
    CsgModel model;
    const Read r = read(model, c.text);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(model.errorLine, c.line);
    // Every line starts with the line it is about.
    std::string expected;
    std::istringstream lines(c.err);
    for (std::string line; std::getline(lines, line);)
      expected += "line " + std::to_string(c.line) + ": " + line + "\n";
    EXPECT_EQ(r.err, expected);
    EXPECT_EQ(model.primitives.size(), c.primitives);
    EXPECT_EQ(model.trees.size(), c.trees);
  }
}

// A caller's name for the text starts every line, as compilers write it.
TEST(CsgModelTest, ErrorLinesStartWithTheSource) {
  CsgModel model;
  std::istringstream in("A = sphere red\nTree = (A-Q)\n");
  std::ostringstream out, err;
  EXPECT_FALSE(model.read(in, out, err, "m.csg"));
  EXPECT_EQ(err.str(), "m.csg:2: Error parsing CSG tree.\n");
}

// A line cut short after a good item, as an editor's save caught half way leaves it: the
// last good items do not make a model of it.
TEST(CsgModelTest, HalfWrittenLastLineFails) {
  const struct {
    const char* text;
    int line;
  } cases[] = {
      {"A = box red scale 1 1 1 translate 5 5", 1},
      {"A = box red scale 1 1 1 translate 5 5\n", 1},
      {"A = box red\nB = box red scale 1 1 1 translate 5 5\nTree = (A+B)\n", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CsgModel model;
    const Read r = read(model, c.text);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(model.errorLine, c.line);
    const std::string where = "line " + std::to_string(c.line) + ": ";
    // The messages go from the innermost step outwards: the vector, the matrix, then the
    // primitive. The name at the end is the one on the failing line, A in the first two rows and B
    // in the third.
    EXPECT_EQ(r.err, where + "Error parsing translation, expecting vector.\n" + where +
                         "Error parsing transformation matrix\n" + where +
                         "Error parsing CSG shape: " + (c.line == 1 ? "A" : "B") + "\n");
  }
}

// CRLF line ends read as LF ones: the same colours, no messages.
TEST(CsgModelTest, CrlfReadsAsLf) {
  // The line ends fall after a number, a hex colour, a colour name, a mesh count and a closing
  // parenthesis, so a carriage return gets next to each kind of value. The mesh has no triangles
  // and one quad.
  const std::string lf =
      "A = sphere red scale 1 2 3\nB = box #00ff00\nM = mesh 0\n1\n"
      "0 0 0 0 0 1 1 0 0 0 0 1 1 1 0 0 0 1 0 1 0 0 0 1 blue\nTree = ((A-B)+M)\n";
  std::string crlf;
  for (const char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  CsgModel a, b;
  const Read ra = read(a, lf);
  const Read rb = read(b, crlf);
  ASSERT_TRUE(ra.ok) << ra.err;
  ASSERT_TRUE(rb.ok) << rb.err;
  // The two error texts are compared with each other and not with an empty one, so a warning about
  // the mesh would have to read the same in both.
  EXPECT_EQ(rb.err, ra.err);
  ASSERT_EQ(b.primitives.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(b.primitives[i]->color(), a.primitives[i]->color());
    EXPECT_EQ(b.primitives[i]->transformation(), a.primitives[i]->transformation());
  }
  // The comparisons above would also pass if both reads got the same wrong colour, so this pins
  // the sphere to red.
  EXPECT_EQ(b.primitives[0]->color(), VekColor(1.0, 0.0, 0.0, 1.0));
  EXPECT_EQ(b.trees[0]->description(), "((A-B)+M)");
  // An error in a CRLF text names its line like any other.
  CsgModel c;
  EXPECT_EQ(read(c, "A = sphere red\r\nB = box\r\nTree = A\r\n").err,
            "line 2: Error parsing color\nline 2: Error parsing CSG shape: B\n");
}

// An open mesh is a warning with its name and line; the model still reads.
TEST(CsgModelTest, OpenMeshIsAWarning) {
  CsgModel model;
  const Read r = read(model,
                      "A = sphere red\n"
                      "\n"
                      "M = mesh 1\n"
                      "0 0 0 0 0 0  1 0 0 0 0 0  0 1 0 0 0 0\n"
                      "0 red\n"
                      "Tree = (A-M)\n");
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.err,
            "line 3: mesh M is open: 3 edges do not have exactly two faces running along it in "
            "opposite directions, the first from (0, 0, 0) to (1, 0, 0)\n");
  // Zero means that no statement failed; a warning does not set the line.
  EXPECT_EQ(model.errorLine, 0);
  EXPECT_EQ(model.trees.size(), 1u);
  // A warning before an error is kept, and the error still fails the read.
  const Read bad = read(model, "M = mesh 1 0 0 0 0 0 0 1 0 0 0 0 0 0 1 0 0 0 0\n0 red\nX = y\n");
  EXPECT_FALSE(bad.ok);
  EXPECT_EQ(bad.err.rfind("line 1: mesh M is open: 3 edges", 0), 0u) << bad.err;
  EXPECT_NE(bad.err.find("\nline 3: Error parsing CSG shape type: y"), std::string::npos)
      << bad.err;
}

// These numbers can all be read but make no helix. The slices come before the stacks, and a
// segment index counts from 0: with 4 stacks, 4 and -1 are refused while 3 is accepted in
// HelixAndSegmentMeshes. A product of 100000 slices and 100000 stacks is ten thousand million,
// more than a 32-bit int holds, and must end in a message.
TEST(CsgModelTest, ImpossibleHelicesAreParseErrors) {
  const struct {
    const char* text;
    // Only the beginning of the first message, compared as such; what follows it is left open.
    const char* firstLine;
  } cases[] = {
      {"H = helix 0.2 2 3 0 10 red\n",
       "Error parsing helix, slices and stacks must be at least 1."},
      {"H = helix 0.2 2 3 8 -1 red\n",
       "Error parsing helix, slices and stacks must be at least 1."},
      {"H = helix 0.2 2 3 100000 100000 red\n", "Error building helix tube"},
      {"H = helixseg 0.2 2 3 8 4 4 red\n", "Error parsing helix segment index, 4 is not"},
      {"H = helixseg 0.2 2 3 8 4 -1 red\n", "Error parsing helix segment index, -1 is not"},
  };
  for (const auto& c : cases) {
    CsgModel model;
    const Read r = read(model, c.text);
    EXPECT_FALSE(r.ok) << c.text;
    EXPECT_EQ(r.err.rfind(std::string("line 1: ") + c.firstLine, 0), 0u) << r.err;
    EXPECT_NE(r.err.find("\nline 1: Error parsing CSG shape: H\n"), std::string::npos) << r.err;
  }
}

TEST(CsgModelTest, HelixAndSegmentMeshes) {
  CsgModel model;
  const Read r = read(model,
                      "H = helix 0.2 2 3 8 4 red\n"
                      "S = helixseg 0.2 2 3 8 4 3 green translate 1 0 0\n");
  ASSERT_TRUE(r.ok) << r.err;
  const auto helix = model.primitives[0].dynamicCast<Mesh>();
  const auto segment = model.primitives[1].dynamicCast<Mesh>();
  ASSERT_FALSE(helix.empty());
  ASSERT_FALSE(segment.empty());
  EXPECT_TRUE(helix->keepPolygonMode());
  EXPECT_TRUE(segment->keepPolygonMode());
  // The segment is one of the four pieces along the helix, so it needs fewer triangles than the
  // whole tube.
  EXPECT_GT(helix->triangles().size(), segment->triangles().size());
  EXPECT_EQ(segment->name(), "S");
  EXPECT_EQ(segment->transformation(), matrixTranslate(Vector(1, 0, 0)));
}

// A mesh is a count of triangles with their corners, then a count of quads with theirs, then the
// colour. Each corner is six numbers, the first three being its position. Line ends between them
// have no meaning.
TEST(CsgModelTest, MeshLists) {
  CsgModel model;
  const Read r = read(model,
                      "M = mesh 1\n"
                      "0 0 0  0 0 1   1 0 0  0 0 1   0 1 0  0 0 1\n"
                      "1\n"
                      "0 0 0  0 0 1   1 0 0  0 0 1   1 1 0  0 0 1   0 1 0  0 0 1 white\n");
  ASSERT_TRUE(r.ok) << r.err;
  EXPECT_EQ(r.out, "Reading 1 triangles...\nReading 1 quads...\n");
  const auto mesh = model.primitives[0].dynamicCast<Mesh>();
  ASSERT_FALSE(mesh.empty());
  // Three corners of the triangle and four of the quad. Corners at the same position, such as (0,
  // 0, 0), are stored once for each face and not merged.
  EXPECT_EQ(mesh->vertices().size(), 7u);
  EXPECT_EQ(mesh->triangles().size(), 1u);
  EXPECT_EQ(mesh->quads().size(), 1u);
  EXPECT_EQ(mesh->triangles()[0].vertexB()->position, Vector(1, 0, 0));
  EXPECT_TRUE(mesh->keepPolygonMode());
  EXPECT_FALSE(mesh->cullFaces());
}

// The text holds six numbers, one corner of the first triangle. The reader must fail there, at
// triangle 0, and not set aside room for two thousand million triangles on the word of the count.
TEST(CsgModelTest, HugeMeshCountFailsWhereTheTextEnds) {
  CsgModel model;
  const Read r = read(model, "M = mesh 2000000000 0 0 0 0 0 1\n");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.err,
            "line 1: Error parsing triangle 0\nline 1: Error parsing mesh.\n"
            "line 1: Error parsing CSG shape: M\n");
}

TEST(CsgModelTest, NestingDepthIsBounded) {
  // Each level adds one pair of parentheses on the right-hand side: depth 2 gives "(A+(A+A))".
  const auto nested = [](int depth) {
    std::string tree;
    for (int i = 0; i < depth; ++i) tree += "(A+";
    tree += "A";
    tree += std::string(depth, ')');
    return "A = sphere red\nTree = " + tree + "\n";
  };
  CsgModel model;
  // The limit itself is allowed and one level more is refused, so the pair of reads pins the exact
  // boundary.
  Read r = read(model, nested(CsgModel::maxTreeDepth));
  // Cut short because a failure text for a tree this deep could be very long.
  EXPECT_TRUE(r.ok) << r.err.substr(0, 200);
  EXPECT_EQ(model.trees.size(), 1u);

  r = read(model, nested(CsgModel::maxTreeDepth + 1));
  EXPECT_FALSE(r.ok);
  // The number is spelled out in the expected text, so changing CsgModel::maxTreeDepth means
  // changing this line as well.
  EXPECT_EQ(r.err,
            "line 2: Error parsing CSG tree, nested deeper than 10000 levels.\n"
            "line 2: Error parsing CSG tree.\n");
  // A million opening parentheses are refused just the same, without a crash.
  r = read(model, "A = sphere red\nTree = " + std::string(1000000, '(') + "\n");
  EXPECT_FALSE(r.ok);
}

TEST(CsgModelTest, LongTransformationListsAndArbitraryBytes) {
  std::string list;
  // A reader that called itself once for each item would be 100000 calls deep here.
  for (int i = 0; i < 100000; ++i) list += " translate 0.001 0 0";
  CsgModel model;
  Read r = read(model, "A = sphere red" + list + "\n");
  ASSERT_TRUE(r.ok);
  // 100000 steps of 0.001 make 100. The tolerance allows for the rounding that adds up over so
  // many matrix products.
  EXPECT_NEAR((model.primitives[0]->transformation() * VectorZero).x, 100.0, 1e-6);

  // Arbitrary bytes fail cleanly.
  std::string noise;
  // A fixed start value gives the same bytes in every run, so a failure can be repeated. Unsigned
  // arithmetic wraps around by definition, and the byte is taken from the upper bits because the
  // low bits of such a generator repeat after few steps.
  unsigned state = 12345;
  for (int i = 0; i < 20000; ++i) {
    state = state * 1103515245u + 12345u;
    noise += static_cast<char>(state >> 16);
  }
  r = read(model, noise);
  EXPECT_FALSE(r.ok);
}

}  // namespace
