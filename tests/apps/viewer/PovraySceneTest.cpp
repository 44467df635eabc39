// The POV-Ray scene the viewer writes around a shape's products.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "apps/viewer/PovrayScene.h"
#include "csg/render/CsgShape.h"
#include "toolkit/color/VekColor.h"
#include "toolkit/math/Matrix.h"

namespace {

// Writes the scene for a shape read from a one-sphere model and compares the whole text with an
// expected one built in three parts. The fixed head and the matrix tail are spelled out here,
// while the middle comes from the shape's own product writer, so only the wrapping around the
// products is pinned.
TEST(PovraySceneTest, SceneAroundTheProducts) {
  CsgShape shape;
  std::istringstream model("A = sphere red\n");
  std::ostringstream out, err;
  ASSERT_TRUE(shape.read(model, out, err));
  ASSERT_TRUE(shape.select(0));
  std::ostringstream scene;
  // The two matrices differ in kind, so swapping them would show: the 0.1 scale must appear under
  // modelview and the 1,2,3 translation under projection.
  writePovrayScene(scene, shape, VekColor(0.25, 0.5, 1.0, 1.0), matrixScale(0.1),
                   matrixTranslate(Vector(1.0, 2.0, 3.0)));
  const std::vector<std::string> head = {
      "// Exported from tarnel",
      "// Tarnel",
      "// The tarnel developers: image-space CSG rendering",
      "// https://tarnel.invalid/",
      "",
      "global_settings { assumed_gamma 1.0 }",
      "#include \"colors.inc\"",
      "#include \"skies.inc\"",
      "background { color rgb < 0.25,0.5,1 >}",
      "//sphere { <0,0,0>, 100.0 pigment { P_Cloud2 } finish { ambient 0.5  diffuse 0.0 "
      "specular 0.0 } hollow }",
      "camera { orthographic location z*10 right 2*x*(4/3) up 2*y direction -z }",
      "light_source { < 1, 1, 10> color rgb <1,1,1>  }",
      "light_source { <-3, 5, 10> color rgb <1,1,1>  }",
      "",
      "union { "};
  std::string expected;
  for (const std::string& line : head) expected += line + "\n";
  // The shape's products as the shape writes them, inside the union.
  std::ostringstream products;
  ASSERT_TRUE(shape.povrayProducts(products));
  // Empty products would be expected and written alike, and the comparison would then pass on an
  // empty union.
  ASSERT_FALSE(products.str().empty());
  expected += products.str();
  // The text is compared exactly, so even the sign in "-0" counts; the last brace closes the union
  // opened in the head.
  expected +=
      "\n// OpenGL modelview matrix\n"
      "scale < 0.1,0.1,0.1 > rotate < 0,-0,0 > translate < 0,0,0 > \n"
      "// OpenGL projection matrix\n"
      "scale < 1,1,1 > rotate < 0,-0,0 > translate < 1,2,3 > }\n";
  EXPECT_EQ(scene.str(), expected);
}

}  // namespace
