// CSG tree nodes, the normal form of trees, its simplification and its text and POV-Ray forms.
#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "csg/model/CsgNode.h"
#include "csg/model/CsgProducts.h"

namespace {

using Shape = ReferenceCountPtr<VekShape>;

// A ball that knows which points it holds, logs its draws and writes a recognisable POV-Ray text.
class TestBall : public VekShape {
 public:
  // The name matters more than the shape in most tests, since descriptions and the comparison of
  // items go by it. The log is borrowed, not owned, and must outlive the ball.
  TestBall(const std::string& ballName, const Vector& centre, double radius,
           std::vector<std::string>* drawLog = nullptr)
      : VekShape(true), centre_(centre), radius_(radius), drawLog_(drawLog) {
    setName(ballName);
  }

  // Writes the name down instead of drawing, so the order of draws can be checked without a
  // graphics context. A ball without a log is drawn without leaving a trace.
  void draw() override {
    if (drawLog_ != nullptr) drawLog_->push_back(name());
  }
  // Compares squares, which saves the root. A point exactly on the surface counts as outside.
  bool inside(const Vector& point) const override {
    return dist2(point, centre_) < radius_ * radius_;
  }
  // Whatever the caller's box held is thrown away first. The ball around (1, 2, 3) with radius 0.5
  // gives the corners (0.5, 1.5, 2.5) and (1.5, 2.5, 3.5), which
  // ProductsShareThePrimitivesAndTakeTheirBounds expects.
  void boundingBox(BoundingBox& box) const override {
    box.reset();
    box.add({centre_ - VectorOne * radius_, centre_ + VectorOne * radius_});
  }
  // Writes the bare object, "sphere { < 0,0,0 >, 1 }" for a unit ball at the origin. The name, the
  // #declare and the closing semicolon are added by the products.
  bool povray(std::ostream& out) const override {
    out << "sphere { " << centre_ << ", " << radius_ << " }";
    return true;
  }

 private:
  Vector centre_;
  double radius_;
  std::vector<std::string>* drawLog_;
};

// By default all balls are the same unit ball at the origin, which is enough where only names
// count. Tests that ask about points or bounds pass a centre and a radius.
Shape ball(const std::string& name, const Vector& centre = VectorZero, double radius = 1.0) {
  return Shape(new TestBall(name, centre, radius));
}

// The operands are shared and not copied, so one subtree can be given to several nodes or to both
// sides of one.
Shape node(int operation, const Shape& left, const Shape& right) {
  auto* result = new CsgNode;
  result->setOperation(operation);
  result->setLeft(left);
  result->setRight(right);
  return Shape(result);
}

// Reads a tree written like the model's "Tree" statements, e.g. "((A+B).C)"; every name
// refers to one shared primitive of the reader, made on first use.
class TreeText {
 public:
  // Resets the text and the position but not the primitives, so two texts read by one reader refer
  // to the same balls.
  Shape read(const std::string& text) {
    text_ = text;
    position_ = 0;
    Shape tree = expression();
    EXPECT_EQ(position_, text_.size()) << "unread text in " << text;
    return tree;
  }
  // The map makes an empty pointer for a new name, which is then filled. Elements of a std::map
  // stay where they are, so the returned reference remains valid when later names are added.
  const Shape& primitive(const std::string& name) {
    Shape& shape = primitives_[name];
    if (!shape) shape = ball(name);
    return shape;
  }

 private:
  // Follows the grammar directly: an operand is a name or a parenthesis holding an operand, an
  // operator and an operand. In "((A+B).C)" the inner call returns with the position on the '.',
  // which the outer call takes as its operator.
  Shape expression() {
    // At the end of the text std::string yields a null character, so this test is well defined
    // there and falls through to the name.
    if (text_[position_] == '(') {
      ++position_;
      Shape left = expression();
      const char operatorCharacter = text_[position_++];
      Shape right = expression();
      EXPECT_EQ(text_[position_], ')');
      ++position_;
      // Anything other than '+' and '.' becomes a difference, so a mistyped operator in a test's
      // tree is not reported.
      const int operation = operatorCharacter == '+'   ? csgUnion
                            : operatorCharacter == '.' ? csgIntersection
                                                       : csgDifference;
      return node(operation, left, right);
    }
    std::string name;
    // The length is checked because a tree may be a bare name that ends with the text. The cast is
    // needed because isalnum is undefined for negative values, which a plain char can have.
    while (position_ < text_.size() && std::isalnum(static_cast<unsigned char>(text_[position_]))) {
      name += text_[position_++];
    }
    return primitive(name);
  }

  std::string text_;
  std::size_t position_ = 0;
  std::map<std::string, Shape> primitives_;
};

// A refused tree is recorded as a failure, and the test goes on with no products instead of
// throwing on an empty optional.
CsgProducts normalized(const Shape& tree) {
  std::optional<CsgProducts> products = normalize(tree);
  EXPECT_TRUE(products.has_value());
  return products.value_or(CsgProducts());
}

CsgProducts simplified(const Shape& tree) {
  CsgProducts products = normalized(tree);
  products.simplify();
  return products;
}

// Counts every occurrence, so a primitive repeated within a product or among products counts each
// time. That is the measure the size limit uses.
std::size_t itemCount(const CsgProducts& products) {
  std::size_t count = 0;
  for (const CsgProduct& product : products) count += product.items.size();
  return count;
}

TEST(CsgNormalFormTest, NodeDescriptionReadsLikeTheTreeText) {
  TreeText trees;
  EXPECT_EQ(trees.read("((X1-X2)+(A+B))")->description(), "((X1-X2)+(A+B))");
  EXPECT_EQ(trees.read("((A.B)-(C.(D-E)))")->description(), "((A.B)-(C.(D-E)))");

  CsgNode empty;
  EXPECT_TRUE(empty.solid());
  EXPECT_EQ(empty.operation(), csgUnion);
  EXPECT_EQ(empty.description(), "");
  // A node that lacks an operand contributes nothing inside its parent.
  Shape half(new CsgNode);
  static_cast<CsgNode&>(*half).setLeft(trees.primitive("A"));
  // The parent still writes its own parentheses and operator, and the empty text of the incomplete
  // node goes between them.
  EXPECT_EQ(node(csgDifference, trees.primitive("B"), half)->description(), "(B-)");
}

TEST(CsgNormalFormTest, NodeDrawsItsPrimitivesLeftToRight) {
  std::vector<std::string> log;
  const Shape a(new TestBall("A", VectorZero, 1.0, &log));
  const Shape b(new TestBall("B", VectorZero, 1.0, &log));
  const Shape c(new TestBall("C", VectorZero, 1.0, &log));
  const Shape tree = node(csgDifference, node(csgUnion, a, b), node(csgIntersection, c, a));
  tree->draw();
  // A is in the tree twice and is drawn twice. The operations play no part in the order, which
  // follows the operands from left to right.
  EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "C", "A"}));
}

TEST(CsgNormalFormTest, NormalFormsAndTheirSimplifications) {
  struct Case {
    // In "(A-(B-C))" a point stays if it is in A and not in B, or in A and in C, because C is not
    // taken away from A. That gives "(A-B) + (A.C)".
    const char* tree;
    // The products as normalize leaves them, repeated and contradictory items included. A product
    // reads from left to right: "A-B.C" holds the points in A, not in B and in C. The order of
    // products and items is part of the expectation.
    const char* normalForm;
    // The result of both phases. For the six products of the X1 row, phase 1 drops (X1-X2-X1),
    // (A-A-B) and (B-A-B), each asking for a point both inside and outside one primitive, and
    // three remain. For "((A-B)+B)" the lone product B adds all of B anyway, so taking B away from
    // A changes nothing and "(A) + (B)" is left.
    const char* simplified;
  };
  const Case cases[] = {
      {"A", "(A)", "(A)"},
      {"(A-(B+C))", "(A-B-C)", "(A-B-C)"},
      {"(A.(B+C))", "(A.B) + (A.C)", "(A.B) + (A.C)"},
      {"((A+B)-C)", "(A-C) + (B-C)", "(A-C) + (B-C)"},
      {"((A+B).(C+D))", "(A.C) + (B.C) + (A.D) + (B.D)", "(A.C) + (B.C) + (A.D) + (B.D)"},
      {"(((X1-X2)+(A+B))-(X1.(A+B)))",
       "(X1-X2-X1) + (A-X1) + (B-X1) + (X1-X2-A-B) + (A-A-B) + (B-A-B)",
       "(A-X1) + (B-X1) + (X1-X2-A-B)"},
      {"((A-B).C)", "(A-B.C)", "(A-B.C)"},
      {"(A-(B.C))", "(A-B) + (A-C)", "(A-B) + (A-C)"},
      {"(A-(B-C))", "(A-B) + (A.C)", "(A-B) + (A.C)"},
      {"(A.(B-C))", "(A.B-C)", "(A.B-C)"},
      {"(A.(B.C))", "(A.B.C)", "(A.B.C)"},
      // Rules that use an operand twice must leave two independent copies behind.
      {"((A-B).((C+D)+E))", "(A-B.C) + (A-B.D) + (A-B.E)", "(A-B.C) + (A-B.D) + (A-B.E)"},
      {"((A.B)-((C+D).E))", "(A.B-C-D) + (A.B-E)", "(A.B-C-D) + (A.B-E)"},
      // Phase 1: a repeated primitive stays once, a contradictory product goes.
      {"((A.B).A)", "(A.B.A)", "(A.B)"},
      {"((A.B)-A)", "(A.B-A)", ""},
      {"((A.A).A)", "(A.A.A)", "(A)"},
      {"(((A.A).A)-A)", "(A.A.A-A)", ""},
      // Phase 2: products inside others go; lone products cancel subtractions.
      {"(A+(A.B))", "(A) + (A.B)", "(A)"},
      {"((A.B)+A)", "(A.B) + (A)", "(A)"},
      {"(A+A)", "(A) + (A)", "(A)"},
      {"((A-B)+B)", "(A-B) + (B)", "(A) + (B)"},
      {"((A-B)+(B-A))", "(A-B) + (B-A)", "(A-B) + (B-A)"},
      {"(((A-B)-C)+(C+(A-B)))", "(A-B-C) + (C) + (A-B)", "(C) + (A-B)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tree);
    TreeText trees;
    const Shape tree = trees.read(c.tree);
    CsgProducts products = normalized(tree);
    EXPECT_EQ(products.description(), c.normalForm);
    // Works on the list in place, so the normal form has to be checked before this call.
    products.simplify();
    EXPECT_EQ(products.description(), c.simplified);
  }
}

TEST(CsgNormalFormTest, ProductsShareThePrimitivesAndTakeTheirBounds) {
  const Shape a = ball("A", Vector(1.0, 2.0, 3.0), 0.5);
  const Shape b = ball("B");
  // A-(B+A) becomes the single product A-B-A. Nothing is simplified here, so the contradictory
  // third item is still there to be looked at.
  const CsgProducts products = normalized(node(csgDifference, a, node(csgUnion, b, a)));
  ASSERT_EQ(products.size(), 1u);
  const std::vector<CsgProductItem>& items = products[0].items;
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].primitive, a);
  EXPECT_EQ(items[1].primitive, b);
  EXPECT_EQ(items[2].primitive, a);
  EXPECT_TRUE(items[0].intersected);
  EXPECT_FALSE(items[1].intersected);
  EXPECT_FALSE(items[2].intersected);
  ASSERT_TRUE(items[0].bounds.defined);
  EXPECT_EQ(items[0].bounds.min, Vector(0.5, 1.5, 2.5));
  EXPECT_EQ(items[0].bounds.max, Vector(1.5, 2.5, 3.5));

  // Items compare by name and sign, not by object.
  EXPECT_EQ(items[0], CsgProductItem(ball("A"), true));
  // The same object with the other sign is a different item, while the expectation above takes a
  // separate ball A at another place for equal. Names therefore have to identify the shapes in a
  // tree.
  EXPECT_NE(items[0], items[2]);
  EXPECT_NE(items[0], CsgProductItem(ball("B"), true));
}

// An empty root is a valid tree without points: the result is a value holding an empty list,
// unlike a refused tree, which gives no value.
TEST(CsgNormalFormTest, EmptyRootHasNoProducts) {
  const std::optional<CsgProducts> products = normalize(Shape());
  ASSERT_TRUE(products.has_value());
  EXPECT_TRUE(products->empty());
  EXPECT_EQ(products->description(), "");
}

// Phase 2 compared pair by pair, as a plain reading of its rule, against the indexed version.
void simplifyPairwise(std::vector<std::vector<std::string>>& products) {
  const auto itemIn = [](const std::string& item, const std::vector<std::string>& product) {
    return std::find(product.begin(), product.end(), item) != product.end();
  };
  // Products are handled in order, and each is compared with the list as the earlier steps left
  // it. Of two equal products the first goes, because the second one covers it: "(A) + (A)" leaves
  // the later A.
  for (std::size_t p = 0; p < products.size();) {
    bool removed = false;
    for (std::size_t q = 0; q < products.size() && !removed; ++q) {
      if (q == p) continue;
      const std::vector<std::string>& qItems = products[q];
      // If all items of q are also in p, then p asks for everything q asks for and perhaps more,
      // so its points lie within q and it adds nothing. With p = +A+B and q = +A, p goes.
      if (std::all_of(qItems.begin(), qItems.end(),
                      [&](const std::string& item) { return itemIn(item, products[p]); })) {
        removed = true;
      } else if (qItems.size() == 1) {
        // A lone item is taken to be an intersected one, "+B", whose opposite is "-B". That holds
        // because the first item of a product is intersected.
        const std::string opposite = "-" + qItems[0].substr(1);
        auto at = std::find(products[p].begin(), products[p].end(), opposite);
        // One erase is enough, as a name occurs at most once in a product here. The first item of
        // p is intersected, so p cannot become empty. The shorter p is what the remaining products
        // are compared with; the earlier ones are not visited again.
        if (at != products[p].end()) products[p].erase(at);
      }
    }
    if (removed) {
      // The next product moves to index p, so p must not advance, or that product would be
      // skipped.
      products.erase(products.begin() + p);
    } else {
      ++p;
    }
  }
}

// Each product as its items, "+" or "-" before each name.
std::vector<std::vector<std::string>> itemTexts(const CsgProducts& products) {
  std::vector<std::vector<std::string>> texts;
  for (const CsgProduct& product : products) {
    texts.emplace_back();
    for (const CsgProductItem& item : product.items) {
      texts.back().push_back((item.intersected ? "+" : "-") + item.primitive->name());
    }
  }
  return texts;
}

TEST(CsgNormalFormTest, CoveredProductsGoAsInAPairwiseWalk) {
  // The fixed seed lets a failing round be repeated with the same standard library. The
  // generator's numbers are laid down by the standard, but those of the distributions and of
  // shuffle are not.
  std::mt19937 random(20240611);
  const char* names[] = {"A", "B", "C", "D", "E"};
  std::map<std::string, Shape> primitives;
  for (const char* name : names) primitives[name] = ball(name);
  for (int round = 0; round < 500; ++round) {
    // Products of distinct names, the first one intersected, as phase 1 leaves them.
    std::vector<std::vector<std::string>> expected;
    CsgProducts products;
    // Up to 8 products of at most 3 out of 5 names are few enough choices for products to cover
    // each other often.
    const int productCount = std::uniform_int_distribution<int>(1, 8)(random);
    for (int p = 0; p < productCount; ++p) {
      // Taking the first names of a shuffled list keeps them distinct. With nothing repeated or
      // contradictory, phase 1 has no work, and the result can be compared with phase 2 alone.
      std::vector<int> order{0, 1, 2, 3, 4};
      std::shuffle(order.begin(), order.end(), random);
      const int size = std::uniform_int_distribution<int>(1, 3)(random);
      std::vector<std::string> texts;
      CsgProduct product;
      for (int i = 0; i < size; ++i) {
        // The first item must be intersected, which both versions rely on. The others get either
        // sign with equal chance.
        const bool intersected = i == 0 || random() % 2 == 0;
        texts.push_back((intersected ? "+" : "-") + std::string(names[order[i]]));
        product.items.emplace_back(primitives[names[order[i]]], intersected);
      }
      expected.push_back(texts);
      products.push_back(product);
    }
    // Walks the texts while simplify works on the real products, and both change their own list in
    // place. The comparison includes the order of products and items.
    simplifyPairwise(expected);
    products.simplify();
    ASSERT_EQ(itemTexts(products), expected) << "round " << round;
  }
}

// Random trees over a few balls: the products, before and after simplification, hold exactly
// the points the tree holds, and their size is the one worked out in advance.
bool insideTree(const VekShape& shape, const Vector& point) {
  const auto* treeNode = dynamic_cast<const CsgNode*>(&shape);
  // A shape that is not a CsgNode is a leaf and answers for itself. For a node both operands must
  // be present, as they are used without a check.
  if (treeNode == nullptr) return shape.inside(point);
  const bool left = insideTree(*treeNode->left(), point);
  const bool right = insideTree(*treeNode->right(), point);
  switch (treeNode->operation()) {
    case csgIntersection:
      return left && right;
    case csgDifference:
      return left && !right;
    default:
      return left || right;
  }
}

// The products form a union, and a product holds a point if the point is inside each intersected
// item and outside each subtracted one. An empty list holds no point, but a product without items
// would hold every point.
bool insideProducts(const CsgProducts& products, const Vector& point) {
  for (const CsgProduct& product : products) {
    bool inside = true;
    for (const CsgProductItem& item : product.items) {
      if (item.primitive->inside(point) != item.intersected) inside = false;
    }
    if (inside) return true;
  }
  return false;
}

Shape randomTree(std::mt19937& random, const std::vector<Shape>& balls, int depth) {
  // A quarter of the calls above depth 0 end early in a leaf, so the trees vary in shape. Depth 5
  // allows at most 32 leaves.
  if (depth == 0 || random() % 4 == 0) return balls[random() % balls.size()];
  const int operation = static_cast<int>(random() % 3);
  // The left subtree is built in a statement of its own. As two arguments of one call, the
  // subtrees could be built in either order, and the same seed would give other trees with another
  // compiler.
  Shape left = randomTree(random, balls, depth - 1);
  return node(operation, left, randomTree(random, balls, depth - 1));
}

TEST(CsgNormalFormTest, RandomTreesNormaliseToTheSameSolid) {
  std::mt19937 random(1977);
  std::uniform_real_distribution<double> coordinate(-1.0, 1.0);
  std::uniform_real_distribution<double> radius(0.4, 1.2);
  // Centres lie within 1 of the origin on each axis and radii go up to 1.2, so the balls reach as
  // far as 2.2. Sampling this range covers all of them and some space around them.
  std::uniform_real_distribution<double> sample(-2.2, 2.2);
  for (int round = 0; round < 300; ++round) {
    std::vector<Shape> balls;
    for (const char* name : {"A", "B", "C", "D"}) {
      balls.push_back(ball(name, Vector(coordinate(random), coordinate(random), coordinate(random)),
                           radius(random)));
    }
    const Shape tree = randomTree(random, balls, 5);
    SCOPED_TRACE(tree->description());
    const std::optional<CsgProducts> normalForm = normalize(tree);
    ASSERT_TRUE(normalForm.has_value());
    // The size worked out in advance is a double and must agree exactly with the list that was
    // built, since the limit is applied to it.
    EXPECT_EQ(normalFormItems(tree), static_cast<double>(itemCount(*normalForm)));
    for (const CsgProduct& product : *normalForm) {
      ASSERT_FALSE(product.items.empty());
      // The first item is the solid from which the others are cut, and the simplification depends
      // on its being intersected.
      EXPECT_TRUE(product.items.front().intersected);
    }
    // A copy, since simplify changes the list and both forms are compared with the tree below.
    CsgProducts simple = *normalForm;
    simple.simplify();
    for (int i = 0; i < 300; ++i) {
      const Vector point(sample(random), sample(random), sample(random));
      const bool expected = insideTree(*tree, point);
      ASSERT_EQ(insideProducts(*normalForm, point), expected) << normalForm->description();
      ASSERT_EQ(insideProducts(simple, point), expected) << simple.description();
    }
  }
}

// The whole simplification read plainly: within each product the first item of a name stays
// and one of the other sign empties it, then phase 2 pair by pair.
std::vector<std::vector<std::string>> simplifiedPlainly(const CsgProducts& products) {
  std::vector<std::vector<std::string>> kept;
  for (const std::vector<std::string>& items : itemTexts(products)) {
    std::vector<std::string> product;
    for (const std::string& item : items) {
      const std::string opposite = (item[0] == '+' ? "-" : "+") + item.substr(1);
      // The items kept so far are searched for the other sign: "+A+B-A" keeps A and B, meets -A
      // and ends up empty, while "+A+B+A" just skips the second A.
      if (std::find(product.begin(), product.end(), opposite) != product.end()) {
        // Leaving the loop matters as much as the clearing: otherwise the items after the
        // contradiction would be added again to the emptied product.
        product.clear();
        break;
      }
      if (std::find(product.begin(), product.end(), item) == product.end()) {
        product.push_back(item);
      }
    }
    // Empty here means contradictory, so the product is left out. Passed on, it would count as
    // covering every other product, since all of its items would be in each of them.
    if (!product.empty()) kept.push_back(product);
  }
  simplifyPairwise(kept);
  return kept;
}

// Larger random trees over more names than above, so that products share items, repeat, cover
// each other and lose subtractions to products of one item in every order.
TEST(CsgNormalFormTest, RandomTreesSimplifyAsThePlainReading) {
  std::mt19937 random(31337);
  std::vector<Shape> balls;
  for (const char* name : {"A", "B", "C", "D", "E", "F", "G", "H"}) balls.push_back(ball(name));
  int compared = 0;
  for (int round = 0; round < 3000; ++round) {
    const Shape tree = randomTree(random, balls, 7);
    // The pairwise walk compares each product with each other one, so very large normal forms
    // would take too long. The size is asked for first, without building the products.
    if (normalFormItems(tree) > 4000.0) continue;
    CsgProducts products = normalized(tree);
    // Worked out before simplify changes the products it is derived from.
    const std::vector<std::vector<std::string>> expected = simplifiedPlainly(products);
    products.simplify();
    ASSERT_EQ(itemTexts(products), expected) << tree->description();
    ++compared;
  }
  // Guards against the limit above skipping nearly every tree, which would let the test pass
  // without comparing anything.
  EXPECT_GT(compared, 2000);
}

// (A0+B0).(A1+B1)...: the normal form doubles with every factor.
Shape productOfUnions(int factors) {
  Shape tree = node(csgUnion, ball("A0"), ball("B0"));
  for (int i = 1; i < factors; ++i) {
    const std::string index = std::to_string(i);
    tree = node(csgIntersection, tree, node(csgUnion, ball("A" + index), ball("B" + index)));
  }
  return tree;
}

// X-((A0.B0)+(A1.B1)+...): the complement of the union doubles with every term.
Shape differenceOfProducts(int terms) {
  Shape subtracted = node(csgIntersection, ball("A0"), ball("B0"));
  for (int i = 1; i < terms; ++i) {
    const std::string index = std::to_string(i);
    subtracted =
        node(csgUnion, subtracted, node(csgIntersection, ball("A" + index), ball("B" + index)));
  }
  return node(csgDifference, ball("X"), subtracted);
}

TEST(CsgNormalFormTest, TreesWhoseNormalFormIsTooLargeAreRefused) {
  // Spelled out in full, so a change of csgMaxProductItems shows up here.
  const std::string message = "CSG tree too large to normalise: more than 200000 product items.\n";
  struct Case {
    Shape tree;
    std::size_t products;  // 0: refused
    // The items the full normal form would have, refused or not; 0 leaves them unchecked. 13
    // factors give 13 * 8192 = 106496, below the limit, and 14 give 14 * 16384 = 229376, above it.
    // The count for 300 factors would not fit the type.
    std::size_t items;
  };
  const Case cases[] = {
      {productOfUnions(13), 8192, 13 * 8192},
      {productOfUnions(14), 0, 14 * 16384},
      {differenceOfProducts(13), 8192, 14 * 8192},
      {differenceOfProducts(14), 0, 15 * 16384},
      {productOfUnions(300), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tree->description().substr(0, 40));
    // The message goes straight to the standard error stream, so it has to be captured. Each
    // capture must be ended by reading it back before the next one starts.
    testing::internal::CaptureStderr();
    const std::optional<CsgProducts> products = normalize(c.tree);
    const std::string errors = testing::internal::GetCapturedStderr();
    if (c.products == 0) {
      EXPECT_FALSE(products.has_value());
      EXPECT_EQ(errors, message);
    } else {
      ASSERT_TRUE(products.has_value());
      EXPECT_EQ(errors, "");
      EXPECT_EQ(products->size(), c.products);
      EXPECT_EQ(itemCount(*products), c.items);
    }
    if (c.items != 0) {
      // The count does not need the products, so it can be checked for the refused trees as well.
      // These values are small enough for a double to hold them exactly.
      EXPECT_EQ(normalFormItems(c.tree), static_cast<double>(c.items));
    }
  }

  // Shared subtrees: each level intersects the level below with itself, squaring the number
  // of products, so a tree of 40 nodes stands for more products than atoms in the universe.
  Shape shared = node(csgUnion, ball("A"), ball("B"));
  // The two products become 4, 16, 256 and so on, 2 to the power 2^40 after 40 levels, which is
  // beyond the range of a double. The refusal must cope with that and must come before any product
  // is built.
  for (int level = 0; level < 40; ++level) shared = node(csgIntersection, shared, shared);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(normalize(shared).has_value());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), message);
}

// The intersection of `count` occurrences of one primitive, with subtrees shared so that the
// tree has only a few nodes: its normal form is one product of `count` items.
Shape intersectionOf(const Shape& primitive, std::size_t count) {
  if (count == 1) return primitive;
  const Shape half = intersectionOf(primitive, count / 2);
  const Shape even = node(csgIntersection, half, half);
  return count % 2 == 0 ? even : node(csgIntersection, even, primitive);
}

TEST(CsgNormalFormTest, TheBoundCountsItemsExactly) {
  const Shape a = ball("A");
  // A normal form of exactly csgMaxProductItems items is accepted and one more is refused below,
  // which pins the comparison to "more than".
  const std::optional<CsgProducts> largest = normalize(intersectionOf(a, csgMaxProductItems));
  ASSERT_TRUE(largest.has_value());
  ASSERT_EQ(largest->size(), 1u);
  EXPECT_EQ((*largest)[0].items.size(), csgMaxProductItems);

  testing::internal::CaptureStderr();
  EXPECT_FALSE(normalize(intersectionOf(a, csgMaxProductItems + 1)).has_value());
  EXPECT_NE(testing::internal::GetCapturedStderr(), "");
}

TEST(CsgNormalFormTest, NodeWithoutOperandIsRefused) {
  Shape half(new CsgNode);
  static_cast<CsgNode&>(*half).setLeft(ball("A"));
  testing::internal::CaptureStderr();
  // The incomplete node sits below the root, so normalize has to look for missing operands
  // throughout the tree and not just at the top.
  EXPECT_FALSE(normalize(node(csgUnion, ball("B"), half)).has_value());
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "CSG tree incomplete: a node lacks an operand.\n");
}

// Runs the work on a thread with a stack of 256 KiB. A walk that recursed once per level of a
// tree 10000 levels deep would need several times that and crash.
template <typename Work>
void runOnSmallStack(Work work) {
  pthread_attr_t attributes;
  // These assertions return from the function when they fail, which is allowed only in a function
  // returning void.
  ASSERT_EQ(pthread_attr_init(&attributes), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, 256 * 1024), 0);
  pthread_t thread;
  // A lambda without captures converts to the plain function pointer that pthread_create takes, so
  // the work has to come in through the void pointer.
  const auto run = [](void* argument) -> void* {
    (*static_cast<Work*>(argument))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attributes, run, &work), 0);
  // The thread uses work through its address, and work is a parameter of this function, so the
  // function may not return before the thread has ended.
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

// The same depth as the nesting limit of the model reader, so the deepest tree it accepts is
// covered.
constexpr int deepLevels = 10000;

TEST(CsgNormalFormTest, DeepTreesNeedNoDeepStack) {
  std::vector<Shape> balls;
  for (int i = 0; i < 10; ++i) balls.push_back(ball("P" + std::to_string(i)));
  struct Case {
    int operation;
    bool leftDeep;
    // The products of the normal form: one for each leaf of a union, but a single long one for
    // intersections and differences. In each case there are 10001 items altogether.
    std::size_t products;
    // The ten names repeat every ten levels. A union keeps one product for each name and an
    // intersection one product of ten items. In the chain of differences P0 is also subtracted, at
    // level 10, so its product is contradictory and goes.
    std::size_t simplifiedProducts;
  };
  const Case cases[] = {
      {csgUnion, true, deepLevels + 1, 10}, {csgUnion, false, deepLevels + 1, 10},
      {csgIntersection, true, 1, 1},        {csgIntersection, false, 1, 1},
      {csgDifference, true, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.operation << (c.leftDeep ? " left" : " right"));
    // The tree is built, used and released inside the thread. Releasing it is part of the test,
    // since destroying a chain of nodes can recurse just as a walk can.
    runOnSmallStack([&]() {
      Shape tree = balls[0];
      for (int i = 1; i <= deepLevels; ++i) {
        const Shape& next = balls[i % balls.size()];
        tree = c.leftDeep ? node(c.operation, tree, next) : node(c.operation, next, tree);
      }
      const std::string description = tree->description();
      // Each level adds two parentheses and an operator, and each of the 10001 leaves a name of
      // two characters: 30000 + 20002 = 50002.
      EXPECT_EQ(description.size(), 3u * deepLevels + 2u * (deepLevels + 1));

      CsgProducts products = normalized(tree);
      EXPECT_EQ(products.size(), c.products);
      EXPECT_EQ(itemCount(products), static_cast<std::size_t>(deepLevels) + 1);
      products.simplify();
      EXPECT_EQ(products.size(), c.simplifiedProducts);
    });
  }

  runOnSmallStack([&]() {
    // A union at the bottom of a chain of differences splits every level above it in two.
    Shape split = node(csgUnion, balls[0], balls[1]);
    // The subtracted names run from P2 to P9 and leave out P0 and P1, which are in the union at
    // the bottom. The result is two products, each one ball from the union with all 10000
    // subtractions.
    for (int i = 0; i < deepLevels; ++i) split = node(csgDifference, split, balls[2 + i % 8]);
    const CsgProducts halves = normalized(split);
    ASSERT_EQ(halves.size(), 2u);
    EXPECT_EQ(halves[0].items.front().primitive, balls[0]);
    EXPECT_EQ(halves[1].items.front().primitive, balls[1]);
    EXPECT_EQ(halves[1].items.size(), static_cast<std::size_t>(deepLevels) + 1);
    // The last level has i = 9999, and 9999 % 8 = 7, so the item subtracted last is P9. This shows
    // that the items keep the order of the levels.
    EXPECT_EQ(halves[1].items.back().primitive, balls[2 + (deepLevels - 1) % 8]);

    std::vector<std::string> log;
    // Only this ball has a log. It lies at the very bottom, so the single entry shows that the
    // walk got there, and got there once.
    Shape drawn(new TestBall("D", VectorZero, 1.0, &log));
    for (int i = 0; i < deepLevels; ++i) drawn = node(csgUnion, drawn, balls[0]);
    drawn->draw();
    EXPECT_EQ(log.size(), 1u);
  });
}

TEST(CsgNormalFormTest, PovraySectionDeclaresEachPrimitiveOnce) {
  // The outer difference is written even if nothing is subtracted, so all products have the same
  // form.
  const std::string single =
      "// Primitive shapes\n\n"
      "// A\n#declare A = \nsphere { < 0,0,0 >, 1 };\n\n"
      "// CSG Trees\n\n"
      "difference {\nintersection {\n\tobject { A }\n}\n}\n";
  const std::string subtraction =
      "// Primitive shapes\n\n"
      "// X1\n#declare X1 = \nsphere { < 0,0,0 >, 1 };\n\n"
      "// A\n#declare A = \nsphere { < 0,0,0 >, 1 };\n\n"
      "// B\n#declare B = \nsphere { < 0,0,0 >, 1 };\n\n"
      "// CSG Trees\n\n"
      "difference {\nintersection {\n\tobject { X1 }\n}\n\tobject { A }\n\tobject { B }\n}\n";
  // The products are (A-C) and (B-C). Primitives are declared in the order in which they first
  // occur there, A, C, B, and C is declared once although both products use it.
  const std::string shared =
      "// Primitive shapes\n\n"
      "// A\n#declare A = \nsphere { < 0,0,0 >, 1 };\n\n"
      "// C\n#declare C = \nsphere { < 0,0,0 >, 1 };\n\n"
      "// B\n#declare B = \nsphere { < 0,0,0 >, 1 };\n\n"
      "// CSG Trees\n\n"
      "difference {\nintersection {\n\tobject { A }\n}\n\tobject { C }\n}\n"
      "difference {\nintersection {\n\tobject { B }\n}\n\tobject { C }\n}\n";
  struct Case {
    const char* tree;
    // A reference to one of the strings above, which live until the end of the test and so outlast
    // the table.
    const std::string& text;
  };
  const Case cases[] = {{"A", single}, {"(X1-(A+B))", subtraction}, {"((A+B)-C)", shared}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tree);
    TreeText trees;
    std::ostringstream out;
    simplified(trees.read(c.tree)).povray(out);
    EXPECT_EQ(out.str(), c.text);
  }

  std::ostringstream empty;
  // Without products both headings are still written.
  CsgProducts().povray(empty);
  EXPECT_EQ(empty.str(), "// Primitive shapes\n\n// CSG Trees\n\n");
}

TEST(CsgNormalFormTest, PovrayDeclaresByObjectAndRefersByName) {
  // Two objects of one name are two declarations; a product names each item in product order,
  // intersected ones inside the intersection.
  CsgProducts products;
  // Put together by hand, because a tree read from text uses one object for each name. It is not
  // simplified: items compare by name and sign, so simplify would take the second A for a
  // repetition and drop it.
  CsgProduct product;
  product.items.emplace_back(ball("A"), true);
  product.items.emplace_back(ball("B"), false);
  product.items.emplace_back(ball("A"), true);
  products.push_back(product);
  std::ostringstream out;
  products.povray(out);
  EXPECT_EQ(out.str(),
            "// Primitive shapes\n\n"
            "// A\n#declare A = \nsphere { < 0,0,0 >, 1 };\n\n"
            "// B\n#declare B = \nsphere { < 0,0,0 >, 1 };\n\n"
            "// A\n#declare A = \nsphere { < 0,0,0 >, 1 };\n\n"
            "// CSG Trees\n\n"
            "difference {\nintersection {\n\tobject { A }\n\tobject { A }\n}\n"
            "\tobject { B }\n}\n");
}

}  // namespace
