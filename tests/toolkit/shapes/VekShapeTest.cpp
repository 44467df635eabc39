// Shape base, container and primitives without a GL context: ownership, purge, bounds,
// volumes, inside tests, settings and POV-Ray text.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "toolkit/fields/VekFields.h"
#include "toolkit/shapes/GlutCone.h"
#include "toolkit/shapes/GlutCube.h"
#include "toolkit/shapes/GlutCylinder.h"
#include "toolkit/shapes/GlutSphere.h"
#include "toolkit/shapes/GlutTorus.h"
#include "toolkit/shapes/VekShapes.h"

namespace {

using ShapePtr = ReferenceCountPtr<VekShape>;

// A leaf that counts its deletions and can be given a bounding box.
class ProbeShape : public VekShape {
 public:
  ProbeShape(int* deletions, const std::string& shapeName) : VekShape(true), deletions_(deletions) {
    setName(shapeName);
  }
  ~ProbeShape() override { ++*deletions_; }

  void draw() override {}

 private:
  // Borrowed, and written by the destructor, so the counter must outlive every holder of the
  // probe. The tests declare it before the shapes and containers for that reason.
  int* deletions_;
};

std::vector<std::string> entryNames(const VekShapes& shapes) {
  std::vector<std::string> names;
  for (const ShapePtr& entry : shapes) {
    // A container may hold empty pointers, so an entry is tested before its name is read.
    names.push_back(entry ? entry->name() : std::string("(empty)"));
  }
  return names;
}

// Returns what the shape writes. The result of povray() goes to written if the caller passes one,
// which tells a shape without a POV-Ray form from one that wrote its text.
std::string povrayText(const VekShape& shape, bool* written = nullptr) {
  std::ostringstream out;
  const bool result = shape.povray(out);
  if (written != nullptr) {
    *written = result;
  }
  return out.str();
}

// The transformation line as the matrix writes it; its own format is the maths' business.
std::string placementLine(const Matrix& m) {
  std::ostringstream out;
  m.povray(out);
  return out.str() + "\n";
}

void expectBox(const BoundingBox& box, const Vector& min, const Vector& max) {
  // A failed ASSERT leaves only this helper, not the calling test. It keeps the corners of an
  // undefined box from being compared.
  ASSERT_TRUE(box.defined);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(box.min[i], min[i], 1e-12) << "min axis " << i;
    EXPECT_NEAR(box.max[i], max[i], 1e-12) << "max axis " << i;
  }
}

TEST(VekShapeTest, SharedShapeIsDeletedOnceWhenItsLastHolderGoes) {
  int deletions = 0;
  {
    ShapePtr shape(new ProbeShape(&deletions, "A"));
    VekShapes first;
    VekShapes second;
    first.push_back(shape);
    second.push_back(shape);
    // The local pointer and the two containers each hold the shape once.
    EXPECT_EQ(shape.useCount(), 3);
    shape.reset();
    EXPECT_TRUE(shape.empty());
    first.erase(0);
    EXPECT_EQ(deletions, 0);
    // The count of 1 also shows that reading an entry by index adds no holder.
    EXPECT_EQ(second[0].useCount(), 1);
  }
  // The end of the block destroyed the second container, the last holder.
  EXPECT_EQ(deletions, 1);

  // Releasing pointers that hold nothing deletes nothing and leaves them empty.
  ShapePtr none;
  none.reset();
  ShapePtr null(static_cast<VekShape*>(nullptr));
  // A pointer constructed from null still counts itself as a holder, yet it is empty; reset()
  // brings the count down to 0.
  EXPECT_EQ(null.useCount(), 1);
  null.reset();
  EXPECT_TRUE(null.empty());
  EXPECT_EQ(null.useCount(), 0);
}

TEST(VekShapeTest, PurgeRemovesConsecutiveExpiredEntriesAndDescends) {
  int deletions = 0;
  // The lambda's own pointer is gone once the entry is stored, which leaves the container as the
  // only holder. Purging an entry therefore deletes its probe at once.
  auto probe = [&deletions](const char* name, bool expired) {
    ShapePtr shape(new ProbeShape(&deletions, name));
    shape->setExpired(expired);
    return shape;
  };
  ReferenceCountPtr<VekShapes> inner(new VekShapes);
  inner->setName("inner");
  inner->push_back(probe("D", true));
  inner->push_back(probe("E", false));
  inner->push_back(probe("F", true));

  VekShapes outer;
  outer.push_back(probe("A", true));
  outer.push_back(probe("B", true));
  outer.push_back(ShapePtr());
  outer.push_back(probe("C", false));
  outer.push_back(inner);
  outer.push_back(probe("G", true));
  outer.push_back(probe("H", true));

  // A, B and G, H are expired neighbours: a loop that steps on after an erase would skip the entry
  // that moved into the gap. The pair at the end also checks that the loop stops at the shrunken
  // size.
  outer.purge();
  EXPECT_EQ(entryNames(outer), (std::vector<std::string>{"(empty)", "C", "inner"}));
  EXPECT_EQ(entryNames(*inner), (std::vector<std::string>{"E"}));
  // A, B, G and H from the outer container, D and F from the inner one.
  EXPECT_EQ(deletions, 6);

  // An expired container goes as a whole, with the shapes only it held.
  inner->setExpired(true);
  // Gives up the test's own hold, so that the purge destroys the inner container and with it E,
  // the seventh deletion.
  inner.reset();
  outer.purge();
  EXPECT_EQ(entryNames(outer), (std::vector<std::string>{"(empty)", "C"}));
  EXPECT_EQ(deletions, 7);
}

TEST(VekShapeTest, ContainerDescriptionCountsEntries) {
  VekShapes shapes;
  EXPECT_EQ(shapes.description(), "Shape container with 0 elements.");
  shapes.push_back(ShapePtr(new GlutSphere(true, 1.0, 15, 15)));
  shapes.push_back(ShapePtr());
  shapes.push_back(ShapePtr(new GlutTorus(true, 0.2, 1.0, 10, 16)));
  // The empty entry counts as well.
  EXPECT_EQ(shapes.description(), "Shape container with 3 elements.");
}

TEST(VekShapeTest, ShapeDescriptionIsItsName) {
  GlutCube cube(true, 2.0);
  EXPECT_EQ(cube.description(), "");
  cube.setName("X1");
  EXPECT_EQ(cube.description(), "X1");
}

TEST(VekShapeTest, ContainerPovrayIsUnionOfEntriesPlacedByItsTransformation) {
  VekShapes empty;
  bool written = false;
  // An empty container still writes a complete union and reports success.
  EXPECT_EQ(povrayText(empty, &written), "union { \n" + placementLine(Matrix()) + "}\n");
  EXPECT_TRUE(written);

  ReferenceCountPtr<GlutSphere> sphere(new GlutSphere(true, 1.0, 15, 15));
  sphere->setColor(VekColor(1.0, 0.0, 0.0, 1.0));
  VekShapes shapes;
  shapes.setTransformation(matrixTranslate(Vector(1.0, 2.0, 3.0)));
  shapes.push_back(ShapePtr(new GlutCone(true, 1.0, 1.0, 15, 10, true)));
  // The sphere is kept in a typed pointer because its own text is needed for the expected output.
  shapes.push_back(sphere);
  shapes.push_back(ShapePtr());
  shapes.push_back(ShapePtr(new GlutTorus(true, 0.2, 1.0, 10, 16)));
  // The cone and the torus have no POV-Ray form and write nothing.
  EXPECT_EQ(povrayText(shapes),
            "union { \n" + povrayText(*sphere) + placementLine(shapes.transformation()) + "}\n");
}

TEST(VekShapeTest, PrimitivePovrayTexts) {
  // The left factor applies first: points are scaled, then moved.
  const Matrix placement =
      matrixScale(Vector(1.0, 2.0, 3.0)) * matrixTranslate(Vector(4.0, 5.0, 6.0));
  const std::string tail = placementLine(placement) + "}\n";

  GlutSphere sphere(true, 1.0, 15, 15);
  // The alpha of 0.25 must not show up, since the pigment is written as plain rgb.
  sphere.setColor(VekColor(1.0, 0.0, 0.0, 0.25));
  sphere.setTransformation(placement);
  bool written = false;
  EXPECT_EQ(povrayText(sphere, &written),
            "sphere { < 0,0,0 >, 1\npigment { color rgb < 1,0,0 >}\n" + tail);
  EXPECT_TRUE(written);

  GlutCube cube(true, 3.0);
  cube.setColor(VekColor(0.0, 0.5, 1.0, 1.0));
  cube.setTransformation(placement);
  // A cube of edge 3 is centred on the origin, so its corners lie at plus and minus 1.5.
  EXPECT_EQ(povrayText(cube, &written),
            "box { < 1.5,1.5,1.5 >, < -1.5,-1.5,-1.5 >\npigment { color rgb < 0,0.5,1 >}\n" + tail);
  EXPECT_TRUE(written);

  GlutCylinder cylinder(true, 0.5, 2.0, 15, 10, 5);
  cylinder.setTransformation(placement);
  // No colour was set here, so the text shows the default, black.
  EXPECT_EQ(povrayText(cylinder, &written),
            "cylinder { < 0,0,0 >, < 0,0,2 >, 0.5\npigment { color rgb < 0,0,0 >}\n" + tail);
  EXPECT_TRUE(written);

  GlutCone cone(true, 1.0, 1.0, 15, 10, true);
  EXPECT_EQ(povrayText(cone, &written), "");
  EXPECT_FALSE(written);
  GlutTorus torus(true, 0.25, 1.0, 10, 16);
  EXPECT_EQ(povrayText(torus, &written), "");
  EXPECT_FALSE(written);
}

TEST(VekShapeTest, PrimitiveVolumes) {
  const double pi = 3.141592653589793;
  // The volumes are those of the exact solids; the 15 slices used for drawing do not enter. The
  // torus and the container report 0.
  EXPECT_DOUBLE_EQ(GlutSphere(true, 2.0, 15, 15).volume(), 4.0 / 3.0 * pi * 8.0);
  EXPECT_DOUBLE_EQ(GlutCube(true, 2.0).volume(), 8.0);
  EXPECT_DOUBLE_EQ(GlutCylinder(true, 2.0, 3.0, 15, 10, 5).volume(), pi * 4.0 * 3.0);
  EXPECT_DOUBLE_EQ(GlutCone(true, 2.0, 3.0, 15, 10, true).volume(), pi * 4.0 * 3.0 / 3.0);
  EXPECT_EQ(GlutTorus(true, 0.25, 1.0, 10, 16).volume(), 0.0);
  EXPECT_EQ(VekShapes().volume(), 0.0);
}

TEST(VekShapeTest, PrimitiveBoundingBoxesUnderTheIdentity) {
  // One box serves all the calls, so each must replace the previous content and not merge with it.
  // The cylinder would otherwise keep the sphere's 1.5 instead of its own 0.5.
  BoundingBox box;
  GlutCube(true, 2.0).boundingBox(box);
  expectBox(box, Vector(-1, -1, -1), Vector(1, 1, 1));
  GlutSphere(true, 1.5, 15, 15).boundingBox(box);
  expectBox(box, Vector(-1.5, -1.5, -1.5), Vector(1.5, 1.5, 1.5));
  GlutCylinder(true, 0.5, 2.0, 15, 10, 5).boundingBox(box);
  expectBox(box, Vector(-0.5, -0.5, 0), Vector(0.5, 0.5, 2));
  GlutCone(true, 1.0, 3.0, 15, 10, true).boundingBox(box);
  expectBox(box, Vector(-1, -1, 0), Vector(1, 1, 3));
  GlutTorus(true, 0.25, 1.0, 10, 16).boundingBox(box);
  // The outer reach is ring radius plus tube radius, 1 + 0.25, while along z only the tube counts.
  expectBox(box, Vector(-1.25, -1.25, -0.25), Vector(1.25, 1.25, 0.25));
}

TEST(VekShapeTest, BoundingBoxOfRotatedShapeHoldsTheRotatedCorners) {
  BoundingBox box;
  GlutSphere sphere(true, 1.0, 15, 15);
  // Turned in place, then moved to x = 3. In the other order the rotation would carry the centre
  // over to the y axis.
  sphere.setTransformation(matrixRotate(VectorZ, 90.0) * matrixTranslate(Vector(3.0, 0.0, 0.0)));
  sphere.boundingBox(box);
  expectBox(box, Vector(2, -1, -1), Vector(4, 1, 1));

  // A turn by 45 degrees grows the box to the diagonal of the local cube.
  const double d = std::sqrt(2.0);
  sphere.setTransformation(matrixRotate(VectorZ, 45.0));
  sphere.boundingBox(box);
  // The corner (1, 1) turns onto an axis at distance sqrt(2). The sphere itself still reaches only
  // 1, so the box encloses the shape without being the tightest one.
  expectBox(box, Vector(-d, -d, -1), Vector(d, d, 1));

  // The cylinder's box is not centred: turned about x by 90 degrees, z runs into y.
  GlutCylinder cylinder(true, 1.0, 2.0, 15, 10, 5);
  cylinder.setTransformation(matrixRotate(VectorX, 90.0));
  cylinder.boundingBox(box);
  EXPECT_NEAR(box.max.z - box.min.z, 2.0, 1e-12);
  EXPECT_NEAR(box.max.y - box.min.y, 2.0, 1e-12);
  // The y range is 0 to 2 or -2 to 0, depending on the sense of rotation. The absolute value of
  // the sum accepts either, but rejects a centred box from -1 to 1.
  EXPECT_NEAR(std::fabs(box.min.y + box.max.y), 2.0, 1e-12);

  GlutCone cone(true, 1.0, 2.0, 15, 10, true);
  cone.setTransformation(matrixScale(2.0));
  cone.boundingBox(box);
  // The scale doubles the radius from 1 to 2 and the height from 2 to 4, while the base stays at z
  // = 0.
  expectBox(box, Vector(-2, -2, 0), Vector(2, 2, 4));
}

TEST(VekShapeTest, CubeFromCornersFillsTheBoxBetweenThem) {
  BoundingBox box;
  // The corners are mixed on purpose: x and y fall from the first to the second while z rises, so
  // the lower and upper ends have to be sorted out for each axis.
  GlutCube cube(false, Vector(1.0, 2.0, 3.0), Vector(-1.0, 0.0, 7.0));
  EXPECT_FALSE(cube.solid());
  // size() stays 1 although the edges measure 2, 2 and 4, so it does not tell the extent of a cube
  // made from corners.
  EXPECT_EQ(cube.size(), 1.0);
  cube.boundingBox(box);
  expectBox(box, Vector(-1, 0, 3), Vector(1, 2, 7));
}

TEST(VekShapeTest, ContainerBoundsMergeEntriesWithoutItsOwnTransformation) {
  VekShapes shapes;
  BoundingBox box;
  // Set beforehand to show that a container without entries clears the flag and does not leave a
  // stale box marked as valid.
  box.defined = true;
  shapes.boundingBox(box);
  EXPECT_FALSE(box.defined);

  ShapePtr cube(new GlutCube(true, 2.0));
  cube->setTransformation(matrixTranslate(Vector(5.0, 0.0, 0.0)));
  shapes.push_back(cube);
  shapes.push_back(ShapePtr());
  shapes.push_back(ShapePtr(new GlutSphere(true, 0.5, 15, 15)));
  shapes.setTransformation(matrixScale(10.0));
  shapes.boundingBox(box);
  // The moved cube covers x from 4 to 6 and the sphere -0.5 to 0.5, which merge to -0.5 to 6. With
  // the container's scale applied, the upper end would be 60.
  expectBox(box, Vector(-0.5, -1, -1), Vector(6, 1, 1));
}

TEST(VekShapeTest, IntersectsComparesBoundingBoxes) {
  int deletions = 0;
  GlutCube cube(true, 2.0);
  GlutSphere sphere(true, 1.0, 15, 15);
  ProbeShape unbounded(&deletions, "unbounded");
  VekShapes emptyContainer;

  // The sphere's box now runs from x = 0.5 to 2.5 and overlaps the cube's, which ends at 1.
  sphere.setTransformation(matrixTranslate(Vector(1.5, 0.0, 0.0)));
  EXPECT_TRUE(cube.intersects(sphere));
  EXPECT_TRUE(sphere.intersects(cube));
  // Boxes that touch at x = 1 intersect.
  sphere.setTransformation(matrixTranslate(Vector(2.0, 0.0, 0.0)));
  EXPECT_TRUE(cube.intersects(sphere));
  // The box starts at x = 1.001, just clear of the cube.
  sphere.setTransformation(matrixTranslate(Vector(2.001, 0.0, 0.0)));
  EXPECT_FALSE(cube.intersects(sphere));

  // A shape without bounds intersects nothing, not even itself.
  EXPECT_FALSE(unbounded.intersects(cube));
  EXPECT_FALSE(cube.intersects(unbounded));
  EXPECT_FALSE(unbounded.intersects(unbounded));
  EXPECT_FALSE(emptyContainer.intersects(cube));

  // A torus around a sphere in its hole: the boxes overlap.
  GlutTorus torus(true, 0.25, 1.0, 10, 16);
  // The hole has a radius of 1 - 0.25 = 0.75 and the sphere one of 0.5, so the surfaces do not
  // meet. A true result means only that the shapes may touch.
  EXPECT_TRUE(torus.intersects(GlutSphere(true, 0.5, 15, 15)));
}

TEST(VekShapeTest, SphereInsideIsStrictAndFollowsTheTransformation) {
  GlutSphere sphere(true, 1.0, 15, 15);
  // This makes an ellipsoid reaching from x = 8 to 12 and 1 to either side in y and z. Points
  // exactly on the surface, such as x = 12 or y = 1, count as outside.
  sphere.setTransformation(matrixScale(Vector(2.0, 1.0, 1.0)) *
                           matrixTranslate(Vector(10.0, 0.0, 0.0)));
  struct Case {
    Vector point;
    bool inside;
  };
  const Case cases[] = {
      {{10.0, 0.0, 0.0}, true},   {{11.9, 0.0, 0.0}, true}, {{12.0, 0.0, 0.0}, false},
      {{8.0, 0.0, 0.0}, false},   {{10.0, 0.9, 0.0}, true}, {{10.0, 1.0, 0.0}, false},
      {{10.0, 0.0, -1.1}, false}, {{0.0, 0.0, 0.0}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sphere.inside(c.point), c.inside) << c.point;
  }
  // Only the sphere knows its inside.
  EXPECT_FALSE(GlutCube(true, 2.0).inside(VectorZero));
  EXPECT_FALSE(GlutCylinder(true, 1.0, 1.0, 15, 10, 5).inside(Vector(0.0, 0.0, 0.5)));
  EXPECT_FALSE(GlutCone(true, 1.0, 1.0, 15, 10, true).inside(Vector(0.0, 0.0, 0.1)));
  EXPECT_FALSE(GlutTorus(true, 0.25, 1.0, 10, 16).inside(Vector(1.0, 0.0, 0.0)));
}

TEST(VekShapeTest, SettingsGroupIsBoundToTheShape) {
  GlutSphere sphere(false, 1.0, 15, 15);
  sphere.setName("ball");
  sphere.setColor(VekColor(0.5, 0.25, 0.0, 1.0));
  const ReferenceCountPtr<VekFields> group = sphere.settings();
  // A second pointer to the same group, typed as the base class for the text functions below.
  const ReferenceCountPtr<VekField> root = group;
  EXPECT_EQ(group->name, "ball");
  std::vector<std::string> names;
  for (const ReferenceCountPtr<VekField>& child : group->children) {
    names.push_back(child->name);
  }
  EXPECT_EQ(names,
            (std::vector<std::string>{"visible", "solid", "name", "color", "transformation"}));

  EXPECT_TRUE(readText(root,
                       "ball.visible: false\n"
                       "ball.solid: true\n"
                       "ball.color.green: 0.75\n"
                       "ball.transformation.13: 4"));
  EXPECT_FALSE(sphere.visible());
  EXPECT_TRUE(sphere.solid());
  EXPECT_EQ(sphere.color().green(), 0.75);
  // Only the named component changes; the rest of the colour keeps its value.
  EXPECT_EQ(sphere.color().red(), 0.5);
  // Element 13 is the y part of the translation, so setting it to 4 in an identity matrix gives a
  // move by 4 along y.
  EXPECT_EQ(sphere.transformation(), matrixTranslate(Vector(0.0, 4.0, 0.0)));
  // The name field renames the shape; the group keeps the name it was made with.
  EXPECT_TRUE(setValue(root, "ball.name", "globe"));
  EXPECT_EQ(sphere.name(), "globe");
  EXPECT_EQ(sphere.description(), "globe");
}

TEST(VekShapeTest, TransformPointsAppliesTheTransformation) {
  GlutCube cube(true, 1.0);
  cube.setTransformation(matrixScale(2.0) * matrixTranslate(Vector(1.0, 2.0, 3.0)));
  std::vector<Vector> points = {VectorOne, VectorZero};
  cube.transformPoints(points);
  // The points are changed in place: (1, 1, 1) is doubled and then moved to (3, 4, 5), while the
  // origin shows the translation alone.
  EXPECT_EQ(points, (std::vector<Vector>{Vector(3.0, 4.0, 5.0), Vector(1.0, 2.0, 3.0)}));
}

}  // namespace
