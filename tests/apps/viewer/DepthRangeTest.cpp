// The depth range's limits and the test of whether its planes cut a selection, without a window.
#include <gtest/gtest.h>

#include "apps/viewer/DepthRange.h"
#include "csg/model/CsgProducts.h"
#include "toolkit/data/ReferenceCountPtr.h"
#include "toolkit/math/Matrix.h"
#include "toolkit/shapes/GlutSphere.h"

namespace {

TEST(DepthRangeTest, UsableRanges) {
  struct Case {
    double zNear, zFar;
    bool usable;
  };
  const Case cases[] = {
      {-10.0, 10.0, true},
      {10.0, -10.0, true},  // inverted, as the settings may give it
      {-5e-4, 5e-4, true},  // the narrowest range
      {-4e-4, 4e-4, false},
      {0.0, 0.0, false},
      {-1e6, 1e6, true},  // the farthest planes
      {-1.1e6, 1e6, false},
      {19970.0, 19990.0, true},  // a range of 20 at most a thousand times its width away
      {19990.0, 20010.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.zNear << " " << c.zFar);
    EXPECT_EQ(usableDepthRange(c.zNear, c.zFar), c.usable);
  }
}

// A sphere of radius 1 turned so that a corner of its bounding box points along z, where the
// box reaches about 1.7 from the centre; window depth 0 to 1 spans model z from -1.2 to 1.2.
TEST(DepthRangeTest, PlanesCutWhatIsDrawnNotItsBox) {
  const auto sphereAt = [](double z) {
    ReferenceCountPtr<VekShape> sphere(new GlutSphere(true, 1.0, 16, 8));
    sphere->setTransformation(matrixRotate(Vector(1.0, 0.0, 0.0), 45.0) *
                              matrixRotate(Vector(0.0, 1.0, 0.0), 35.26) *
                              matrixTranslate(Vector(0.0, 0.0, z)));
    CsgProducts products;
    products.emplace_back();
    products.front().items.push_back(CsgProductItem(sphere, true));
    return products;
  };
  const Matrix window =
      matrixScale(Vector(1.0, 1.0, 1.0 / 2.4)) * matrixTranslate(Vector(0.0, 0.0, 0.5));
  struct Case {
    double z;
    double scale;  // of the depth range, about its middle
    bool nearPlane, farPlane;
    const char* text;
  };
  const Case cases[] = {
      {0.0, 1.0, false, false, ""},
      {0.0, 1.2 / 0.9, true, true, "the near and far planes cut the selected tree"},
      {-0.5, 1.0, true, false, "the near plane cuts the selected tree"},
      {0.5, 1.0, false, true, "the far plane cuts the selected tree"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    BoundingBox box;
    sphereAt(c.z).front().items.front().primitive->boundingBox(box);
    // The box alone would say the planes cut the centred sphere.
    if (c.z == 0.0) {
      EXPECT_GT(box.max.z, 1.5);
    }
    const Matrix windowFromModel = window * matrixTranslate(Vector(0.0, 0.0, -0.5)) *
                                   matrixScale(Vector(1.0, 1.0, c.scale)) *
                                   matrixTranslate(Vector(0.0, 0.0, 0.5));
    const DepthCut cut = depthCut(sphereAt(c.z), windowFromModel);
    EXPECT_EQ(cut.nearPlane, c.nearPlane);
    EXPECT_EQ(cut.farPlane, c.farPlane);
    EXPECT_EQ(depthCutText(cut), c.text);
  }
}

}  // namespace
