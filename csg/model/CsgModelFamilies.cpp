// Model texts of the built-in families that grow with a count: cylinders, cheeses, drilled boxes.
#include "csg/model/CsgModelFamilies.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "toolkit/data/StringHelpers.h"
#include "toolkit/math/VekRandom.h"

namespace {

// One spherical hole: radius, centre (x, y, 0), then a turn of angle degrees about y.
struct SphereHole {
  double r, x, y, angle;
};

// One vertical drill: radius r, length h, standing on (x, y, 6 - h) so that every drill
// starts above the box (top face at z = 5) and reaches down into it.
struct Drill {
  double r, h, x, y;
};

// Uniform draws within closed bounds, rounded to four decimals so that the text shows the
// value used. The bounds themselves have at most four decimals, so rounding keeps a draw
// within them.
class Draws {
 public:
  Draws(std::uint32_t a, std::uint32_t b, std::uint32_t c) { random_.seed(a, b, c); }
  double within(double low, double high) {
    const double value = low + (high - low) * VekRandom::unitDouble(random_.next());
    return std::round(value * 1e4) / 1e4;
  }

 private:
  VekRandom random_;
};

// Bounds of the entries of the cheese lists.
struct HoleBounds {
  double rLow, rHigh, xLow, xHigh, yLow, yHigh, aLow, aHigh;
};

std::vector<SphereHole> sphereHoles(const SphereHole& first, int count, const HoleBounds& b,
                                    Draws draws) {
  std::vector<SphereHole> holes{first};
  while (static_cast<int>(holes.size()) < count) {
    SphereHole hole;
    hole.r = draws.within(b.rLow, b.rHigh);
    hole.x = draws.within(b.xLow, b.xHigh);
    hole.y = draws.within(b.yLow, b.yHigh);
    hole.angle = draws.within(b.aLow, b.aHigh);
    holes.push_back(hole);
  }
  return holes;
}

const std::vector<SphereHole>& cheeseHoles() {
  static const std::vector<SphereHole> holes =
      sphereHoles({0.186579, 0.561341, 0.0012207, 52.9989}, cheeseHoleCount,
                  {0.0036, 0.248, 0.003, 0.999, 0.001, 0.992, 0.54, 79.9}, Draws(1001, 2002, 3003));
  return holes;
}

const std::vector<SphereHole>& swissCheeseHoles() {
  static const std::vector<SphereHole> holes =
      sphereHoles({0.142169, 0.277169, 0.778564, 22.6668}, swissCheeseHoleCount,
                  {0.0019, 0.190, 0.024, 0.995, 0.002, 1.0, 0.87, 80.0}, Draws(4004, 5005, 6006));
  return holes;
}

const std::vector<Drill>& drills() {
  static const std::vector<Drill> list = [] {
    std::vector<Drill> result{{1.4965, 4.38686, -7.51787, 7.09274}};
    Draws draws(7007, 8008, 9009);
    while (static_cast<int>(result.size()) < drillingHoleCount) {
      Drill drill;
      drill.r = draws.within(1.005, 2.997);
      drill.h = draws.within(1.002, 11.95);
      drill.x = draws.within(-19.8, 19.9);
      drill.y = draws.within(-19.8, 19.9);
      result.push_back(drill);
    }
    return result;
  }();
  return list;
}

// The right-nested combination (P0 op (P1 op (... op Pn-1))) of the names prefix0 to
// prefix(n-1); a single name stands alone.
std::string rightNested(const char* prefix, int n, char op) {
  std::string text;
  for (int k = 0; k < n - 1; ++k) text += "(" + std::string(prefix) + std::to_string(k) + op;
  text += prefix + std::to_string(n - 1);
  text.append(n - 1, ')');
  return text;
}

std::string cheeseText(const char* color, const std::vector<SphereHole>& holes, int n,
                       bool holesTree) {
  n = std::clamp(n, 1, static_cast<int>(holes.size()));
  const std::string c(color);
  std::string text = "X = sphere " + c + " scale 1.0 2.0 1.0\n";
  text += "Slice1      = box " + c + " translate 1 1 1 scale 1 0.50 1\n";
  text += "Slice2      = box " + c + " translate 1 1 1 scale 1 0.51 1 rotate 0 1 0 -10\n";
  for (int k = 0; k < n; ++k) {
    const SphereHole& h = holes[k];
    std::string line;
    stringPrintf(line, "A%d = sphere orange scale %g %g %g translate %g %g 0 rotate 0 1 0 %g\n", k,
                 h.r, h.r, h.r, h.x, h.y, h.angle);
    text += line;
  }
  const std::string holeUnion = rightNested("A", n, '+');
  text += "Tree = (X.(Slice1.(Slice2-" + holeUnion + ")))\n";
  if (holesTree) text += "Tree = " + holeUnion + "\n";
  text += "Transform =  translate  -0.4 -0.5 -0.4\n";
  return text;
}

}  // namespace

std::string cylindersModelText(int n) {
  n = std::max(n, 1);
  std::string text;
  for (int k = 0; k < n; ++k) {
    std::string line;
    stringPrintf(line, "C%d = cylinder orange   scale 1 1 2 translate 0 0 -1 rotate 0 1 0 %g\n", k,
                 k * 180.0 / n);
    text += line;
  }
  text += "Tree = " + rightNested("C", n, '.') + "\n";
  return text;
}

std::string cheeseModelText(int n) {
  return cheeseText("yellow", cheeseHoles(), n, true);
}

std::string swissCheeseModelText(int n) {
  return cheeseText("skyBlue3", swissCheeseHoles(), n, false);
}

std::string drillingModelText(int n) {
  n = std::clamp(n, 1, drillingHoleCount);
  std::string text = "X = box gray95 scale 20 20 5.0\n";
  for (int k = 0; k < n; ++k) {
    const Drill& d = drills()[k];
    // The blanks after the colour shrink as the name grows, keeping "scale" in one column.
    const char* blanks = k < 10 ? "     " : k < 100 ? "    " : "   ";
    std::string line;
    stringPrintf(line, "C%d = cylinder skyBlue3%sscale %g %g %g translate %g %g %g\n", k, blanks,
                 d.r, d.r, d.h, d.x, d.y, 6.0 - d.h);
    text += line;
  }
  const std::string drillUnion = rightNested("C", n, '+');
  text += "Tree = (X-" + drillUnion + ")\n";
  text += "Tree = " + drillUnion + "\n";
  return text;
}
