// Reading a model apart from the shown one: the error lines and the line the read stopped on.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "apps/viewer/ModelReading.h"
#include "csg/model/CsgModel.h"

namespace {

// The reader's own texts and error lines are the model reader's tests' business; here they
// must arrive as the reader gives them, for texts that fail at different lines.
TEST(ModelReadingTest, KeepsTheReadersMessagesAndErrorLine) {
  for (const char* text :
       {"A = sphere red\n\nTree = (A-Q)\n", "A = sphere red scale 1 1\n\n\nTree = (A)\n",
        "A = sphere red\nB = cub\n"}) {
    SCOPED_TRACE(text);
    std::ostringstream out, err;
    std::istringstream in(text);
    CsgModel direct;
    EXPECT_FALSE(direct.read(in, out, err, "m.csg"));
    const ModelReading reading = readModel(text, out, "m.csg");
    EXPECT_FALSE(reading.ok);
    EXPECT_EQ(reading.messages, err.str());
    EXPECT_GT(reading.line, 0);
    EXPECT_EQ(reading.line, direct.errorLine);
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
