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
       "Error parsing CSG shape type: cub\nError parsing CSG shape: B\n", 2},
      // The text ends inside a tree: the last line that has anything on it.
      {"A = sphere red\nTree = (A+\n\n", "Error parsing CSG tree.\n", 2},
      {"oops", "Error parsing CSG tree or shape, unexpected \"oops\"\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::ostringstream out;
    const ModelReading reading = readModel(c.text, out);
    EXPECT_FALSE(reading.ok);
    EXPECT_EQ(reading.errors, c.errors);
    EXPECT_EQ(reading.line, c.line);
  }
}

TEST(ModelReadingTest, GoodTextAndErrorText) {
  std::ostringstream out;
  const ModelReading good = readModel("A = sphere red\nB = box blue\nTree = (A-B)\n", out);
  EXPECT_TRUE(good.ok);
  EXPECT_EQ(good.errors, "");
  EXPECT_EQ(good.model.primitives.size(), 2u);
  ASSERT_EQ(good.model.trees.size(), 1u);
  EXPECT_EQ(good.model.trees[0]->description(), "(A-B)");

  const ModelReading bad = readModel("A = sphere red\nTree = (A-Q)\n", out);
  EXPECT_EQ(modelErrorText("m.csg", bad), "Error in m.csg, line 2:\nError parsing CSG tree.\n");
}

}  // namespace
