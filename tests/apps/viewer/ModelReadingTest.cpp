// Reading a model apart from the shown one: the error lines and the line the read stopped on.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "apps/viewer/ModelReading.h"

namespace {

TEST(ModelReadingTest, LineOfTheError) {
  struct Case {
    const char* text;
    const char* errors;
    int line;
  };
  const Case cases[] = {
      // An unknown primitive name in a tree, on its own line after a blank line.
      {"A = sphere red\n\nTree = (A-Q)\n", "Error parsing CSG tree.\n", 3},
      // A missing number: the line that lacks it, not the next statement's.
      {"A = sphere red scale 1 1\n\n\nTree = (A)\n",
       "Error parsing scale, expecting vector.\n"
       "Error parsing transformation matrix\n"
       "Error parsing CSG shape: A\n",
       1},
      {"A = sphere red\nB = cub blue\n",
       "Error parsing CSG shape type: cub (the types are sphere, box, cylinder, cone, torus, "
       "helix, helixseg and mesh)\nError parsing CSG shape: B\n",
       2},
      // The text ends inside a tree: the last line that has anything on it.
      {"A = sphere red\nTree = (A+\n\n", "Error parsing CSG tree.\n", 2},
      {"oops", "Error parsing CSG tree or shape, unexpected \"oops\"\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::ostringstream out;
    const ModelReading reading = readModel(c.text, out, "m.csg");
    EXPECT_FALSE(reading.ok);
    std::string expected;
    std::istringstream lines(c.errors);
    for (std::string line; std::getline(lines, line);)
      expected += "m.csg:" + std::to_string(c.line) + ": " + line + "\n";
    EXPECT_EQ(reading.messages, expected);
    EXPECT_EQ(reading.line, c.line);
  }
}

TEST(ModelReadingTest, GoodTextAndItsWarnings) {
  std::ostringstream out;
  const ModelReading good = readModel("A = sphere red\nB = box blue\nTree = (A-B)\n", out, "m.csg");
  EXPECT_TRUE(good.ok);
  EXPECT_EQ(good.messages, "");
  EXPECT_EQ(good.line, 0);
  EXPECT_EQ(good.model.primitives.size(), 2u);
  ASSERT_EQ(good.model.trees.size(), 1u);
  EXPECT_EQ(good.model.trees[0]->description(), "(A-B)");

  // A model that reads keeps its warnings.
  const ModelReading open =
      readModel("polyhedron(points = [[0, 0, 0], [1, 0, 0], [0, 1, 0]], faces = [[0, 1, 2]]);\n",
                out, "o.csg");
  EXPECT_TRUE(open.ok);
  EXPECT_EQ(open.messages.rfind("o.csg:1: mesh polyhedron1 is open: 3 edges", 0), 0u)
      << open.messages;
}

}  // namespace
