// OpenSCAD's CSG export read into the viewer's model: which texts take that form, the trees,
// primitives, placements and colours they give, every refused node, numbers, comments,
// nesting, and the exact error lines.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "csg/model/CsgModel.h"
#include "csg/model/CsgNode.h"
#include "csg/model/CsgScadReader.h"
#include "toolkit/color/VekColorTable.h"
#include "toolkit/math/BoundingBox.h"
#include "toolkit/shapes/GlutCone.h"
#include "toolkit/shapes/GlutCube.h"
#include "toolkit/shapes/GlutCylinder.h"
#include "toolkit/shapes/GlutSphere.h"
#include "toolkit/shapes/Mesh.h"

namespace {

struct Read {
  bool ok;
  std::string err;
};

Read read(CsgModel& model, const std::string& text) {
  std::istringstream in(text);
  std::ostringstream out, err;
  const bool ok = model.read(in, out, err);
  EXPECT_EQ(out.str(), "") << "OpenSCAD's form reports no sizes";
  return {ok, err.str()};
}

// The model's tree as text, "-" for none.
std::string treeText(const CsgModel& model) {
  if (model.trees.empty()) return "-";
  const auto node = model.trees[0].dynamicCast<CsgNode>();
  return node.empty() ? model.trees[0]->name() : node->description();
}

BoundingBox boxOf(const VekShape& shape) {
  BoundingBox box;
  shape.boundingBox(box);
  return box;
}

::testing::AssertionResult boxNear(const VekShape& shape, const Vector& min, const Vector& max) {
  const BoundingBox box = boxOf(shape);
  const double e = 1e-12;
  const auto near = [e](const Vector& a, const Vector& b) {
    return std::fabs(a.x - b.x) <= e && std::fabs(a.y - b.y) <= e && std::fabs(a.z - b.z) <= e;
  };
  if (box.defined && near(box.min, min) && near(box.max, max)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "box " << box.min << " to " << box.max << ", expected " << min << " to " << max;
}

// Signed volume by the divergence theorem: positive when the faces point outwards.
double signedVolume(const Mesh& mesh) {
  double sum = 0.0;
  for (const MeshTriangle& t : mesh.triangles()) {
    sum += dot(t.vertexA()->position, cross(t.vertexB()->position, t.vertexC()->position));
  }
  return sum / 6.0;
}

TEST(CsgScadReaderTest, TheFormIsToldByHowTheTextStarts) {
  const struct {
    const char* text;
    bool scad;
  } cases[] = {
      {"group() {\n}\n", true},
      {"  \n\tcube(size = 1);", true},
      {"// exported\n/* by hand\n */ union ()", true},
      {"// nothing but a comment\n", true},
      {"A = sphere red\n", false},
      {"Tree = (A-B)\n", false},
      {"X1 = box red\n", false},
      {"", false},
      {"  \n", false},
      {"cube;", false},
      {"cube\n  /* size */ (1);", true},
      {"/* never closed", true},
  };
  for (const auto& c : cases) EXPECT_EQ(isScadText(c.text), c.scad) << c.text;
}

// Trees: n-ary nodes become balanced binary nodes, the first child of a difference less the
// union of the others, and nodes that hold nothing are dropped.
TEST(CsgScadReaderTest, Trees) {
  const struct {
    const char* text;
    const char* tree;
    size_t primitives;
  } cases[] = {
      {"cube();", "cube1", 1},
      {"cube(); sphere();", "(cube1+sphere2)", 2},
      {"group() { cube(); sphere(); }", "(cube1+sphere2)", 2},
      {"union() { cube(); sphere(); cylinder(); cube(); }", "((cube1+sphere2)+(cylinder3+cube4))",
       4},
      {"difference() { cube(); sphere(); cylinder(); }", "(cube1-(sphere2+cylinder3))", 3},
      {"intersection() { cube(); sphere(); }", "(cube1.sphere2)", 2},
      {"render(convexity = 2) { difference() { cube(); sphere(); } }", "(cube1-sphere2)", 2},
      {"difference() { union() { cube(); sphere(); } intersection() { cylinder(); cube(); } }",
       "((cube1+sphere2)-(cylinder3.cube4))", 4},
      // One child without braces.
      {"multmatrix([[1, 0, 0, 1], [0, 1, 0, 0], [0, 0, 1, 0], [0, 0, 0, 1]]) color(\"red\") "
       "cube(); sphere();",
       "(cube1+sphere2)", 2},
      // Nothing: empty nodes, and what holds them.
      {"", "-", 0},
      {"group();", "-", 0},
      {"group() { }", "-", 0},
      {"union() { group() { } group(); }", "-", 0},
      {"union() { group(); cube(); }", "cube1", 1},
      {"difference() { group(); cube(); }", "-", 1},
      {"difference() { cube(); group(); sphere(); }", "(cube1-sphere2)", 2},
      {"difference() { cube(); group(); }", "cube1", 1},
      {"intersection() { cube(); group(); }", "-", 1},
      {"intersection() { }", "-", 0},
      // Solids of no size are nothing too.
      {"union() { cube([1, 0, 1]); sphere(r = 0); cylinder(h = 0); cylinder(r = 0); }", "-", 0},
      {"group() { cube(size = -1); sphere(1); }", "sphere1", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CsgModel model;
    const Read r = read(model, std::string("// the form\n") + c.text);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(treeText(model), c.tree);
    EXPECT_EQ(model.primitives.size(), c.primitives);
    EXPECT_EQ(model.transform, Matrix());
  }
}

// The tree holds the model's primitives themselves, as the viewer's own form does.
TEST(CsgScadReaderTest, TreesHoldThePrimitives) {
  CsgModel model;
  ASSERT_TRUE(read(model, "difference() { cube(); sphere(); }").ok);
  const auto root = model.trees[0].dynamicCast<CsgNode>();
  ASSERT_FALSE(root.empty());
  EXPECT_EQ(root->left().get(), model.primitives[0].get());
  EXPECT_EQ(root->right().get(), model.primitives[1].get());
}

// Each solid as the viewer's primitive of the same place and size: cubes from the origin
// or centred, spheres by radius or diameter, cylinders along z from 0 to h or centred, and
// cones to a point at either end.
TEST(CsgScadReaderTest, SolidsArePlacedAsOpenScadPlacesThem) {
  CsgModel model;
  const Read r = read(model,
                      "cube(size = [1, 2, 3], center = false);\n"
                      "cube(size = 2, center = true);\n"
                      "cube([4, 5, 6]);\n"
                      "sphere(r = 2);\n"
                      "sphere(d = 3, $fn = 30, $fa = 12, $fs = 2);\n"
                      "cylinder(h = 3, r1 = 1, r2 = 1, center = false);\n"
                      "cylinder(h = 4, r = 0.5, center = true);\n"
                      "cylinder(h = 2, r1 = 1.5, r2 = 0);\n"
                      "cylinder(h = 2, r1 = 0, r2 = 1.5);\n"
                      "cylinder(h = 2, d1 = 3, r2 = 0, center = true);\n"
                      "cylinder(5, 2, 2);\n");
  ASSERT_TRUE(r.ok) << r.err;
  ASSERT_EQ(model.primitives.size(), 11u);
  const auto& p = model.primitives;
  EXPECT_EQ(p[0]->name(), "cube1");
  EXPECT_FALSE(p[0].dynamicCast<GlutCube>().empty());
  EXPECT_TRUE(boxNear(*p[0], Vector(0, 0, 0), Vector(1, 2, 3)));
  EXPECT_TRUE(boxNear(*p[1], Vector(-1, -1, -1), Vector(1, 1, 1)));
  EXPECT_TRUE(boxNear(*p[2], Vector(0, 0, 0), Vector(4, 5, 6)));
  EXPECT_EQ(p[3]->name(), "sphere4");
  ASSERT_FALSE(p[3].dynamicCast<GlutSphere>().empty());
  EXPECT_EQ(p[3].dynamicCast<GlutSphere>()->radius(), 2.0);
  EXPECT_TRUE(boxNear(*p[3], Vector(-2, -2, -2), Vector(2, 2, 2)));
  EXPECT_EQ(p[4].dynamicCast<GlutSphere>()->radius(), 1.5);
  ASSERT_FALSE(p[5].dynamicCast<GlutCylinder>().empty());
  EXPECT_EQ(p[5]->name(), "cylinder6");
  EXPECT_TRUE(boxNear(*p[5], Vector(-1, -1, 0), Vector(1, 1, 3)));
  EXPECT_TRUE(boxNear(*p[6], Vector(-0.5, -0.5, -2), Vector(0.5, 0.5, 2)));
  // A cone from its base at 0 to its point at h, and one turned over, its point at 0.
  const auto cone = p[7].dynamicCast<GlutCone>();
  ASSERT_FALSE(cone.empty());
  EXPECT_TRUE(cone->closed());
  EXPECT_EQ(cone->base(), 1.5);
  EXPECT_NEAR((p[7]->transformation() * Vector(0, 0, 2)).z, 2.0, 1e-12);
  EXPECT_TRUE(boxNear(*p[7], Vector(-1.5, -1.5, 0), Vector(1.5, 1.5, 2)));
  ASSERT_FALSE(p[8].dynamicCast<GlutCone>().empty());
  EXPECT_EQ(p[8]->transformation() * Vector(0, 0, 2), Vector(0, 0, 0));
  EXPECT_EQ(p[8]->transformation() * Vector(1.5, 0, 0), Vector(1.5, 0, 2));
  EXPECT_GT(p[8]->transformation().determinant(), 0.0);
  EXPECT_TRUE(boxNear(*p[9], Vector(-1.5, -1.5, -1), Vector(1.5, 1.5, 1)));
  // Positional arguments in OpenSCAD's order: h, r1, r2.
  EXPECT_TRUE(boxNear(*p[10], Vector(-2, -2, 0), Vector(2, 2, 5)));
}

// A cylinder between two radii is a closed mesh of the frustum, facing outwards.
TEST(CsgScadReaderTest, FrustumIsAClosedOutwardMesh) {
  CsgModel model;
  const Read r = read(model, "cylinder(h = 2, r1 = 1, r2 = 0.5);");
  ASSERT_TRUE(r.ok) << r.err;
  EXPECT_EQ(r.err, "");
  const auto mesh = model.primitives[0].dynamicCast<Mesh>();
  ASSERT_FALSE(mesh.empty());
  EXPECT_EQ(mesh->openEdges().count, 0u);
  // The 15-gon's area is k r^2; a frustum holds h / 3 (A1 + sqrt(A1 A2) + A2).
  const double k = 7.5 * std::sin(6.283185307179586 / 15);
  const double volume = 2.0 / 3.0 * k * (1.0 + 0.5 + 0.25);
  EXPECT_NEAR(signedVolume(*mesh), volume, 1e-12);
  EXPECT_TRUE(mesh->keepPolygonMode());
}

// Points and faces listed clockwise seen from outside, as OpenSCAD has them, give a closed
// mesh whose faces point outwards; faces of more than three points are fanned.
TEST(CsgScadReaderTest, PolyhedronFacesOutwards) {
  CsgModel model;
  const Read r = read(model,
                      "polyhedron(points = [[0, 0, 0], [1, 0, 0], [0, 1, 0], [0, 0, 1]],\n"
                      "           faces = [[0, 1, 2], [0, 3, 1], [0, 2, 3], [1, 3, 2]],\n"
                      "           convexity = 1);\n"
                      "polyhedron(points = [[0, 0, 0], [1, 0, 0], [1, 1, 0], [0, 1, 0],\n"
                      "                     [0, 0, 1], [1, 0, 1], [1, 1, 1], [0, 1, 1]],\n"
                      "           faces = [[0, 1, 2, 3], [4, 5, 1, 0], [7, 6, 5, 4],\n"
                      "                    [5, 6, 2, 1], [6, 7, 3, 2], [7, 4, 0, 3]]);\n");
  ASSERT_TRUE(r.ok) << r.err;
  EXPECT_EQ(r.err, "");
  const auto tetrahedron = model.primitives[0].dynamicCast<Mesh>();
  const auto cube = model.primitives[1].dynamicCast<Mesh>();
  ASSERT_FALSE(tetrahedron.empty());
  ASSERT_FALSE(cube.empty());
  EXPECT_EQ(model.primitives[0]->name(), "polyhedron1");
  EXPECT_EQ(tetrahedron->triangles().size(), 4u);
  EXPECT_NEAR(signedVolume(*tetrahedron), 1.0 / 6.0, 1e-15);
  EXPECT_EQ(cube->triangles().size(), 12u);
  EXPECT_NEAR(signedVolume(*cube), 1.0, 1e-15);
  EXPECT_EQ(cube->openEdges().count, 0u);
  EXPECT_FALSE(cube->cullFaces());
}

// Matrices nest by product, the inner one applying first; the innermost colour wins.
TEST(CsgScadReaderTest, MatricesAndColoursNest) {
  CsgModel model;
  const Read r = read(model,
                      "multmatrix(m = [[1, 0, 0, 1], [0, 1, 0, 0], [0, 0, 1, 0], [0, 0, 0, 1]]) {\n"
                      "  color([1, 0, 0, 1]) {\n"
                      "    multmatrix([[2, 0, 0, 0], [0, 2, 0, 0], [0, 0, 2, 0], [0, 0, 0, 1]]) {\n"
                      "      cube(size = 1, center = true);\n"
                      "      color(\"LightBlue\") sphere(r = 0.5);\n"
                      "    }\n"
                      "    color(c = \"#00ff0080\") cylinder();\n"
                      "    color([0, 0, 1], 0.25) cube();\n"
                      "  }\n"
                      "}\n"
                      "cube();\n");
  ASSERT_TRUE(r.ok) << r.err;
  ASSERT_EQ(model.primitives.size(), 5u);
  const auto& p = model.primitives;
  // Scaled by 2 about the origin, then moved by 1 along x.
  EXPECT_TRUE(boxNear(*p[0], Vector(0, -1, -1), Vector(2, 1, 1)));
  EXPECT_TRUE(boxNear(*p[1], Vector(0, -1, -1), Vector(2, 1, 1)));
  EXPECT_EQ(p[0]->color(), VekColor(1.0, 0.0, 0.0, 1.0));
  EXPECT_EQ(p[1]->color(), namedColors::lightBlue);
  EXPECT_EQ(p[2]->color(), VekColor(0.0, 1.0, 0.0, 128 / 255.0));
  EXPECT_EQ(p[3]->color(), VekColor(0.0, 0.0, 1.0, 0.25));
  EXPECT_TRUE(boxNear(*p[3], Vector(1, 0, 0), Vector(2, 1, 1)));
  // Outside every colour node: OpenSCAD's yellow.
  EXPECT_EQ(p[4]->color(), VekColor(249 / 255.0, 215 / 255.0, 44 / 255.0, 1.0));
}

// A mirroring matrix leaves every solid where OpenSCAD has it, with faces still facing
// outwards: every primitive's own transformation keeps a positive determinant (the mirror
// taken by the solid's own symmetry, or by its points), and meshes face outwards in their
// own coordinates.
TEST(CsgScadReaderTest, MirrorsKeepFacesOutwards) {
  CsgModel model;
  const Read r = read(model,
                      "multmatrix([[-1, 0, 0, 0], [0, 1, 0, 0], [0, 0, 1, 0], [0, 0, 0, 1]]) {\n"
                      "  cube([1, 2, 3]);\n"
                      "  sphere(1);\n"
                      "  cylinder(h = 1, r = 1);\n"
                      "  cylinder(h = 1, r1 = 1, r2 = 0);\n"
                      "  cylinder(h = 1, r1 = 1, r2 = 0.5);\n"
                      "  polyhedron([[0, 0, 0], [1, 0, 0], [0, 1, 0], [0, 0, 1]],\n"
                      "             [[0, 1, 2], [0, 3, 1], [0, 2, 3], [1, 3, 2]]);\n"
                      "}\n");
  ASSERT_TRUE(r.ok) << r.err;
  ASSERT_EQ(model.primitives.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i)
    EXPECT_GT(model.primitives[i]->transformation().determinant(), 0.0) << i;
  EXPECT_TRUE(boxNear(*model.primitives[0], Vector(-1, 0, 0), Vector(0, 2, 3)));
  EXPECT_TRUE(boxNear(*model.primitives[5], Vector(-1, 0, 0), Vector(0, 1, 1)));
  for (std::size_t i = 4; i < 6; ++i) {
    const auto mesh = model.primitives[i].dynamicCast<Mesh>();
    ASSERT_FALSE(mesh.empty());
    EXPECT_GT(signedVolume(*mesh), 0.0) << i;
    EXPECT_EQ(mesh->openEdges().count, 0u) << i;
  }
}

TEST(CsgScadReaderTest, NumbersInEveryCForm) {
  const struct {
    const char* number;
    double value;
  } cases[] = {{"1", 1.0},       {"1e-3", 1e-3}, {".5", 0.5},    {"5.", 5.0},
               {"-0", 0.0},      {"0x10", 16.0}, {"+2", 2.0},    {"1E+2", 100.0},
               {"-.25e1", -2.5}, {"0.000", 0.0}, {"1e-400", 0.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    CsgModel model;
    const Read r = read(model, std::string("multmatrix([[1, 0, 0, ") + c.number +
                                   "], [0, 1, 0, 0], [0, 0, 1, 0], [0, 0, 0, 1]]) sphere();");
    ASSERT_TRUE(r.ok) << r.err;
    EXPECT_EQ(model.primitives[0]->transformation()[12], c.value);
  }
}

TEST(CsgScadReaderTest, CommentsAnywhere) {
  CsgModel model;
  const Read r = read(model,
                      "/* OpenSCAD's export,\n   written by hand */\n"
                      "difference() { // the block\n"
                      "  cube(size = /* edge */ 2);\n"
                      "  /* and the hole\n */ sphere(r = 1); // last\n"
                      "}\n"
                      "// the end");
  ASSERT_TRUE(r.ok) << r.err;
  EXPECT_EQ(treeText(model), "(cube1-sphere2)");
}

// Every node that cannot be drawn here refuses the file, naming the node and its line.
TEST(CsgScadReaderTest, RefusedNodesNameThemselvesAndTheirLine) {
  for (const char* node : {"hull", "minkowski", "linear_extrude", "rotate_extrude", "import",
                           "surface", "projection", "text", "square", "circle", "polygon"}) {
    SCOPED_TRACE(node);
    CsgModel model;
    const Read r = read(model, std::string("group() {\n  cube();\n  ") + node +
                                   "(convexity = 2) {\n    sphere();\n  }\n}\n");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(model.errorLine, 3);
    EXPECT_EQ(r.err, "line 3: Error parsing OpenSCAD model: " + std::string(node) +
                         "() cannot be drawn here: only cube, sphere, cylinder and polyhedron, "
                         "combined by group, union, difference, intersection, multmatrix, color "
                         "and render, are read\n");
    EXPECT_TRUE(model.trees.empty());
  }
}

// Errors: one line each, starting with the line the fault is on.
TEST(CsgScadReaderTest, Errors) {
  const struct {
    const char* text;
    const char* err;
  } cases[] = {
      {"group() {\n  offset(r = 1);\n}", "line 2: unknown node offset()"},
      {"group() {\n  cube();\n", "line 1: group() is not closed: the text ends inside it"},
      {"cube();\n}\n", "line 2: \"}\" closes no node"},
      {"group() {\n  cube()\n}\n",
       "line 3: cube() is a solid and takes no children: expecting \";\", found \"}\""},
      {"cube(size = [1, 2]);", "line 1: cube() takes a number or three numbers for size"},
      {"cube(center = 1);", "line 1: cube() takes true or false for center"},
      {"sphere(r = \"big\");", "line 1: sphere() takes a number for r"},
      {"cylinder(\n  h = [1]);", "line 1: cylinder() takes a number for h"},
      {"multmatrix([[1, 0, 0], [0, 1, 0], [0, 0, 1]]) cube();",
       "line 1: multmatrix() takes four rows of four numbers"},
      {"multmatrix() { }", "line 1: multmatrix() takes four rows of four numbers"},
      {"color(\"nosuchcolour\") cube();",
       "line 1: color() does not know the colour \"nosuchcolour\""},
      {"color(\"#12345\") cube();",
       "line 1: color() takes \"#rrggbb\" or \"#rrggbbaa\", not \"#12345\""},
      {"color([1, 0]) cube();", "line 1: color() takes three or four numbers, or a colour's name"},
      {"color() cube();", "line 1: color() needs a colour"},
      {"polyhedron(points = [[0, 0, 0]]);", "line 1: polyhedron() needs points and faces"},
      {"polyhedron(points = [[0, 0]], faces = []);",
       "line 1: polyhedron() point 0 is not three numbers"},
      {"polyhedron(points = [[0, 0, 0], [1, 0, 0], [0, 1, 0]], faces = [[0, 1]]);",
       "line 1: polyhedron() face 0 is not a list of three or more point numbers"},
      {"polyhedron(points = [[0, 0, 0], [1, 0, 0], [0, 1, 0]], faces = [[0, 1, 3]]);",
       "line 1: polyhedron() face 0 names a point that is not one of the 3 points"},
      {"polyhedron(points = [[0, 0, 0], [1, 0, 0], [0, 1, 0]], faces = [[0, 1, 1.5]]);",
       "line 1: polyhedron() face 0 names a point that is not one of the 3 points"},
      {"cube(size = 1x);", "line 1: malformed number \"1x\""},
      {"cube(size = 1.2.3);", "line 1: malformed number \"1.2.3\""},
      {"cube(size = 0x);", "line 1: malformed number \"0x\""},
      {"\n\ncube(size = 1e999);", "line 3: number 1e999 is out of range"},
      {"cube(size = -x);", "line 1: expecting a number after a sign, found \"x\""},
      {"cube(size = nan);", "line 1: expecting a value, found \"nan\""},
      {"cube(size 1);", "line 1: expecting a value, found \"size\""},
      {"cube(size = 1 2);",
       "line 1: expecting \",\" or \")\" in the arguments of cube(), found \"2\""},
      {"cube(size = [1, 2 3]);", "line 1: expecting \",\" or \"]\" in a list, found \"3\""},
      {"group() {\n  cube(size = 2",
       "line 2: expecting \",\" or \")\" in the arguments of cube(), found the end of the text"},
      {"group() {\n  cube(size = 2)",
       "line 2: cube() is a solid and takes no children: expecting \";\", found the end of the "
       "text"},
      {"cube\n\n  (size = 1) {}",
       "line 3: cube() is a solid and takes no children: expecting \";\", found \"{\""},
      {"group() {\n  cube(); # sphere();\n}", "line 2: unexpected character \"#\""},
      {"group() {\n  /* never\n closed", "line 2: a comment \"/*\" is not closed"},
      {"cube();\ncolor(\"red\n\n", "line 2: a string is not closed"},
      {"group() { cube(); } 7", "line 1: expecting a node such as group() or cube(), found \"7\""},
      {"multmatrix([[1, 0, 0, 0], [0, 1, 0, 0], [0, 0, 1, 0], [0, 0, 0, 1]]) }",
       "line 1: multmatrix() has no child before \"}\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CsgModel model;
    const Read r = read(model, c.text);
    EXPECT_FALSE(r.ok);
    const std::string err = c.err;
    const std::string where = err.substr(0, err.find(": ") + 2);
    EXPECT_EQ(r.err, where + "Error parsing OpenSCAD model: " + err.substr(where.size()) + "\n");
    EXPECT_EQ("line " + std::to_string(model.errorLine) + ": ", where);
  }
}

// Nesting as deep as the viewer's own trees may go reads; deeper is refused without
// exhausting the stack, however deep the text goes.
TEST(CsgScadReaderTest, NestingDepthIsBounded) {
  const auto nested = [](int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "difference(){";
    text += "cube();";
    for (int i = 0; i < depth; ++i) text += "sphere();}";
    return text;
  };
  CsgModel model;
  Read r = read(model, nested(CsgModel::maxTreeDepth));
  EXPECT_TRUE(r.ok) << r.err.substr(0, 200);
  EXPECT_EQ(model.primitives.size(), static_cast<size_t>(CsgModel::maxTreeDepth) + 1);
  ASSERT_EQ(model.trees.size(), 1u);

  r = read(model, nested(CsgModel::maxTreeDepth + 1));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.err, "line 1: Error parsing OpenSCAD model: nodes nested deeper than 10000 levels\n");
  // Braces without end, and nodes without braces, are refused the same way.
  std::string braces, bare;
  for (int i = 0; i < 200000; ++i) {
    braces += "group(){";
    bare += "group() ";
  }
  EXPECT_FALSE(read(model, braces).ok);
  EXPECT_FALSE(read(model, bare).ok);
  // Lists nest no deeper than 64 levels.
  r = read(model, "cube(size = " + std::string(100000, '[') + ");");
  EXPECT_EQ(r.err, "line 1: Error parsing OpenSCAD model: lists nested deeper than 64 levels\n");
}

// An open polyhedron is a warning with its name and line; the model still reads.
TEST(CsgScadReaderTest, OpenPolyhedronIsAWarning) {
  CsgModel model;
  std::istringstream in(
      "group() {\n  cube();\n  polyhedron(points = [[0, 0, 0], [1, 0, 0], [0, 1, 0], "
      "[0, 0, 1]],\n faces = [[0, 1, 2], [0, 3, 1], [0, 2, 3]]);\n}\n");
  std::ostringstream out, err;
  EXPECT_TRUE(model.read(in, out, err, "open.csg"));
  EXPECT_EQ(err.str(),
            "open.csg:3: mesh polyhedron2 is open: 3 edges do not have exactly two faces running "
            "along it in opposite directions, the first from (0, 1, 0) to (1, 0, 0)\n");
  EXPECT_EQ(treeText(model), "(cube1+polyhedron2)");
}

}  // namespace
