// The examiner's framing view, which needs no window: points turned, centred and scaled to
// fill a given part of the ortho volume.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "toolkit/window/GlutWindowExaminer.h"

namespace {

// The largest |x| and |y| of the points under the view, and their centre.
struct Extent {
  double x = 0.0;
  double y = 0.0;
  Vector centre;
};

Extent extent(const std::vector<Vector>& points, const Matrix& view) {
  Vector low = view * points.front(), high = low;
  for (const Vector& p : points) {
    const Vector q = view * p;
    low = Vector(std::min(low.x, q.x), std::min(low.y, q.y), std::min(low.z, q.z));
    high = Vector(std::max(high.x, q.x), std::max(high.y, q.y), std::max(high.z, q.z));
  }
  Extent e;
  e.x = std::max(std::fabs(low.x), std::fabs(high.x));
  e.y = std::max(std::fabs(low.y), std::fabs(high.y));
  e.centre = (low + high) * 0.5;
  return e;
}

std::vector<Vector> boxCorners(const Vector& low, const Vector& high) {
  std::vector<Vector> corners;
  for (int i = 0; i < 8; ++i) {
    corners.emplace_back(i & 1 ? high.x : low.x, i & 2 ? high.y : low.y, i & 4 ? high.z : low.z);
  }
  return corners;
}

TEST(FramingViewTest, CentresAndFillsThePartAsked) {
  const Matrix turns[] = {Matrix(), matrixRotate(VectorY, -30.0) * matrixRotate(VectorX, 25.0)};
  // A box far off the origin and tiny, one long and flat, one huge.
  const std::vector<Vector> boxes[] = {
      boxCorners(Vector(100.0, 200.0, -50.0), Vector(100.01, 200.02, -49.99)),
      boxCorners(Vector(-8.0, -0.5, 0.0), Vector(8.0, 0.5, 0.1)),
      boxCorners(Vector(-1e6, -2e6, -3e6), Vector(1e6, 2e6, 3e6)),
  };
  for (const Matrix& turn : turns) {
    for (const std::vector<Vector>& box : boxes) {
      const Extent e = extent(box, framingView(box, turn, 0.8));
      EXPECT_NEAR(std::max(e.x, e.y), 0.8, 1e-9);
      EXPECT_NEAR(e.centre.x, 0.0, 1e-9);
      EXPECT_NEAR(e.centre.y, 0.0, 1e-9);
      EXPECT_NEAR(e.centre.z, 0.0, 1e-9);
    }
  }
}

TEST(FramingViewTest, TheTurnShowsThreeFacesOfABox) {
  const Matrix turn = matrixRotate(VectorY, -30.0) * matrixRotate(VectorX, 25.0);
  const Matrix view = framingView(boxCorners(Vector(-1, -1, -1), Vector(1, 1, 1)), turn, 0.8);
  // A face shows when its outward normal points towards the viewer (+z in eye space).
  int shown = 0;
  for (const Vector& normal : {VectorX, VectorY, VectorZ, -VectorX, -VectorY, -VectorZ}) {
    shown += (view * normal - view * VectorZero).z > 0.1;
  }
  EXPECT_EQ(shown, 3);
}

TEST(FramingViewTest, NoPointsOrOneSpotKeepTheScale) {
  const Matrix turn = matrixRotate(VectorY, 40.0);
  EXPECT_TRUE(framingView({}, turn, 0.8) == turn);
  const std::vector<Vector> spot(3, Vector(2.0, 3.0, 4.0));
  const Matrix view = framingView(spot, turn, 0.8);
  const Vector moved = view * Vector(2.0, 3.0, 4.0);
  EXPECT_NEAR(moved.length(), 0.0, 1e-12);
  EXPECT_NEAR((view * Vector(3.0, 3.0, 4.0) - moved).length(), 1.0, 1e-12);
}

}  // namespace
