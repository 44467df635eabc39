// The viewer's pieces that need no window: the automatic capture steps, the frame-rate
// meter and the POV-Ray scene around a shape's products.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "apps/viewer/CaptureController.h"
#include "apps/viewer/CsgViewer.h"
#include "apps/viewer/FrameRateMeter.h"
#include "apps/viewer/PovrayScene.h"
#include "csg/render/CsgShape.h"
#include "toolkit/color/VekColor.h"
#include "toolkit/math/Matrix.h"

namespace {

constexpr int kColor = 0xFF01;
constexpr int kStencil = 0xFF02;
constexpr int kDepth = 0xFF03;

TEST(ViewerPartsTest, CaptureSteps) {
  CaptureController c;
  EXPECT_TRUE(c.step().empty());  // inactive
  c.active = true;
  c.color = 2;
  c.depth = 1;
  c.stencil = 1;
  c.colorCRC = 3;
  EXPECT_EQ(c.step(), (std::vector<int>{kColor, kDepth, kStencil}));
  EXPECT_FALSE(c.done);
  EXPECT_EQ(c.step(), (std::vector<int>{kColor}));
  EXPECT_FALSE(c.done);  // colorCRC still delays completion by one step
  EXPECT_TRUE(c.step().empty());
  EXPECT_TRUE(c.done);
  EXPECT_FALSE(c.active);
  EXPECT_TRUE(c.step().empty());

  // Made active with nothing to count, it never completes.
  CaptureController idle;
  idle.active = true;
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(idle.step().empty());
  EXPECT_FALSE(idle.done);
  EXPECT_TRUE(idle.active);
}

TEST(ViewerPartsTest, FrameRate) {
  FrameRateMeter meter;
  meter.frame(0.0);
  EXPECT_EQ(meter.framesPerSecond(), 0.0);  // one stamp gives no rate
  // Frames 1/16 s apart (exact in binary): updated once 0.2 s have passed.
  for (int i = 1; i <= 3; ++i) meter.frame(0.0625 * i);
  EXPECT_EQ(meter.framesPerSecond(), 0.0);
  meter.frame(0.25);
  EXPECT_EQ(meter.secondsPerFrame(), 0.0625);
  EXPECT_EQ(meter.framesPerSecond(), 16.0);
  // The ring keeps seven stamps: after slower frames the mean spans the last six gaps.
  for (int i = 1; i <= 6; ++i) meter.frame(0.25 + 0.125 * i);
  EXPECT_EQ(meter.secondsPerFrame(), 0.125);
  EXPECT_EQ(meter.frames(), 11);
  // Frames within one clock tick leave the last rate.
  FrameRateMeter same;
  same.frame(1.0);
  same.frame(1.0);
  EXPECT_EQ(same.framesPerSecond(), 0.0);
}

TEST(ViewerPartsTest, PovrayScene) {
  CsgShape shape;
  std::istringstream model("A = sphere red\n");
  std::ostringstream out, err;
  ASSERT_TRUE(shape.read(model, out, err));
  ASSERT_TRUE(shape.select(0));
  std::ostringstream scene;
  writePovrayScene(scene, shape, VekColor(0.25, 0.5, 1.0, 1.0), matrixScale(0.1),
                   matrixTranslate(Vector(1.0, 2.0, 3.0)));
  const std::vector<std::string> head = {
      "// Exported from tarnel", "// Tarnel", "// The tarnel developers: image-space CSG rendering",
      "// https://tarnel.invalid/", "", "global_settings { assumed_gamma 1.0 }",
      "#include \"colors.inc\"", "#include \"skies.inc\"", "background { color rgb < 0.25,0.5,1 >}",
      "//sphere { <0,0,0>, 100.0 pigment { P_Cloud2 } finish { ambient 0.5  diffuse 0.0 "
      "specular 0.0 } hollow }",
      "camera { orthographic location z*10 right 2*x*(4/3) up 2*y direction -z }",
      "light_source { < 1, 1, 10> color rgb <1,1,1>  }",
      "light_source { <-3, 5, 10> color rgb <1,1,1>  }", "", "union { ",
      // The shape's products: the primitive, selected alone, as the one product.
      "// Primitive shapes", "", "// A", "#declare A = ", "sphere { < 0,0,0 >, 1",
      "pigment { color rgb < 1,0,0 >}", "scale < 1,1,1 > rotate < 0,-0,0 > translate < 0,0,0 > ",
      "}", ";", "", "// CSG Trees", "", "difference {", "intersection {", "\tobject { A }", "}",
      "}"};
  std::string expected;
  for (const std::string& line : head) expected += line + "\n";
  expected +=
      "\n// OpenGL modelview matrix\n"
      "scale < 0.1,0.1,0.1 > rotate < 0,-0,0 > translate < 0,0,0 > \n"
      "// OpenGL projection matrix\n"
      "scale < 1,1,1 > rotate < 0,-0,0 > translate < 1,2,3 > }\n";
  EXPECT_EQ(scene.str(), expected);
}

// The Adjacent page shows the matrices of a small selection and only their size for one whose
// matrices would take more than a million characters.
TEST(ViewerPartsTest, AdjacencyPage) {
  const auto selected = [](int spheres) {
    auto shape = std::make_unique<CsgShape>();
    std::string text = "B = box gray95\n";
    std::string tree = "B";
    for (int k = 0; k < spheres; ++k) {
      text += "S" + std::to_string(k) + " = sphere gray95 translate " + std::to_string(3 * k) +
              " 0 0\n";
      tree = "(" + tree + "-S" + std::to_string(k) + ")";
    }
    text += "Tree = " + tree + "\n";
    std::istringstream in(text);
    EXPECT_TRUE(shape->read(in));
    EXPECT_TRUE(shape->select(0));
    return shape;
  };
  EXPECT_EQ(adjacencyPageText(*selected(2)), ".X.\nX..\n...");
  EXPECT_EQ(adjacencyPageText(*selected(1100)),
            "The overlap matrices of this selection hold 1212201 cells, too many to show.");
}

}  // namespace
