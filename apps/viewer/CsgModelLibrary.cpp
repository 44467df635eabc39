// The built-in model texts: the literal models, the families built by rule, and the
// compressed StepTool block.
#include "apps/viewer/CsgModelLibrary.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "apps/viewer/StepToolBlock.h"
#include "csg/model/CsgModelFamilies.h"
#include "toolkit/data/StringHelpers.h"
#include "toolkit/data/Vekz.h"
#include "toolkit/math/VekRandom.h"

namespace {

// A model stored as its lines; each line ends with a newline in the text.
struct LiteralModel {
  int value;
  std::vector<const char*> lines;
};

const std::vector<LiteralModel>& literalModels() {
  static const std::vector<LiteralModel> models = {
      {10000,
       {"X1 = sphere    yellow scale 2.0 2.0 2.0",
        "X2 = box       green  scale 1.5 1.5 1.5",
        "A = cylinder  orange scale 0.8 0.8 5.0 translate 0.0 0.0 -2.5",
        "B = cylinder  orange scale 0.8 0.8 5.0 translate 0.0 0.0 -2.5 rotate 0.0 1.0 0.0 90.0",
        "Tree = (X1+X2)",
        "Tree = (X1.X2)",
        "Tree = (X1-X2)",
        "Tree = (X2-X1)",
        "Tree = (A+B)",
        "Tree = (A.B)",
        "Tree = ((X1+X2)+(A+B))",
        "Tree = ((X1.X2)-(A+B))",
        "Tree = (X1-(A+B))",
        "Tree = (X2-(A+B))",
        "Tree = ((X1-X2)-(A+B))",
        "Tree = ((X1-X2)+(A+B))",
        "Tree = (((X1-X2)+(A+B))-(X1.(A+B)))",
        "Tree = (X1-A)",
        "Tree = (X1-B)",
        "Tree = (X2-A)",
        "Tree = (X2-B)"}},
      {10001,
       {"S00 =    sphere blue scale 0.2 0.2 0.2 translate -1.0  0.0 0.2",
        "S01 =    sphere blue scale 0.2 0.2 0.2 translate -0.5 -0.0 0.2",
        "S02 =    sphere blue scale 0.2 0.2 0.2 translate -0.0 -0.0 0.2",
        "S03 =    sphere blue scale 0.2 0.2 0.2 translate  0.5  0.0 0.2",
        "S04 =    sphere blue scale 0.2 0.2 0.2 translate  1.0  0.0 0.2",
        "Tree = (S00+(S01+(S02+(S03+S04))))", "Tree = (S00-S01)", "Tree = (S00.S01)"}},
      {10003,
       {"A = cylinder blue  scale 1.0 1.0 3.0 translate 0.0 0.0 -1.5",
        "B = cylinder green scale 0.7 0.7 3.4 translate 0.0 0.0 -1.7",
        "C = cylinder red   scale 0.6 0.6 2.0 translate 0.0 0.0 -1.0 rotate 1.0 0.0 0.0 90 "
        "translate 0.0 1.0 0.0",
        "Tree = (A+(B+C))", "Tree = (A-(B+C))"}},
      {10004,
       {"A = box       green  scale 3.0 3.0 0.5",
        "B = sphere    yellow scale 2.5 2.5 2.5 translate 0 0 1.5", "Tree = (A+B)", "Tree = (A-B)",
        "Tree = (A.B)"}},
      {10005,
       {"A = cylinder          slateBlue scale 1.0 1.0 4.0 translate 0.0 0.0 0.5",
        "B = helix 0.4 5.0 2.0 15 20 orange ",
        "C = helix 0.4 5.0 2.0 15 20 yellow rotate 0.0 0.0 1.0 180.0  ", "Tree = (A+B)",
        "Tree = (A-B)", "Tree = (A.B)", "Tree = (B-A)", "Tree = (B+C)", "Tree = (A-(B+C))",
        "Transform = translate 0.0 0.0 -2.5"}},
      {10010,
       {"PO = cylinder  orangeRed scale 0.3 0.3 2.00",
        "PI = cylinder  pink      scale 0.2 0.2 2.02", "",
        "QO = cylinder  orangeRed scale 0.3 0.3 2.00 rotate 0 1 0 120",
        "QI = cylinder  pink      scale 0.2 0.2 2.02 rotate 0 1 0 120", "",
        "SO  = sphere    orangeRed scale 0.3 0.3 0.3",
        "SI  = sphere    pink      scale 0.2 0.2 0.2", "", "Tree = (PO+PI)", "Tree = (PO-PI)",
        "Tree = (QO+QI)", "Tree = (QO-QI)", "Tree = (PO+(PI+(QO+QI)))", "Tree = (SO-(PI+(QI+SI)))",
        "Tree = ((SO+(PO+QO)) - (SI+(PI+QI)))"}},
      {10011,
       {"A = sphere yellow ", "B = sphere green translate 0.0 2.5 0.0", "Tree = (A+B)",
        "Tree = (A.B)", "Tree = (A-B)"}},
      {10012,
       {"A = box green  scale 1.0 1.0 1.0",
        "B = box red    scale 0.6 1.1 0.8 translate 0.5 0.0 0.4",
        "C = box blue   scale 1.2 0.6 0.5 translate 0.0 0.6 0.6", "", "Tree = (A+(B+C))",
        "Tree = (A-(B+C))", "Tree = (A-B)", "Tree = (A-C)", "Tree = (A.(B+C))"}},
      {10013,
       {"A = cylinder grey scale 1 1 2 translate 0 0 -1", "B = sphere red   translate -1.2 0.0 0.0",
        "C = sphere green translate  0.0 1.2 0.0", "D = sphere blue  translate  1.2 0.0 0.0",
        "Tree = (A+(B+(C+D)))", "Tree = (A-(B+(C+D)))", "Tree = (A.(B+(C+D)))"}},
      {10014,
       {"A = cylinder grey scale 1 1 2 translate 0 0 -1", "B = sphere red    translate -1.2  0.0 0",
        "C = sphere green  translate  0.0  1.2 0", "D = sphere blue   translate  1.2  0.0 0",
        "E = sphere orange translate  0.0 -1.2 0", "Tree = (A+(B+(C+(D+E))))",
        "Tree = (A-(B+(C+(D+E))))", "Tree = (A.(B+(C+(D+E))))"}},
      {10015,
       {"A = cylinder grey scale 1.2 1.2 2 translate 0 0 -1",
        "B = sphere red    translate  1.5 0 0                 ",
        "C = sphere green  translate  1.5 0 0 rotate 0 0 1  72",
        "D = sphere blue   translate  1.5 0 0 rotate 0 0 1 144",
        "E = sphere orange translate  1.5 0 0 rotate 0 0 1 216",
        "F = sphere yellow translate  1.5 0 0 rotate 0 0 1 288", "Tree = (A+(B+(C+(D+(E+F)))))",
        "Tree = (A-(B+(C+(D+(E+F)))))", "Tree = (A.(B+(C+(D+(E+F)))))"}},
      {10018,
       {"A = box    red   translate -1.2 0 0", "B = sphere green translate  1.2 0 0",
        "Tree = (A+B)", "Tree = (A.B)", "Tree = (A-B)"}},
      {10019,
       {"X = box grey scale 3 3 .3", "A = cylinder green scale 1 1 2 translate 0 0 4",
        "Tree = (X+A)", "Tree = (X.A)", "Tree = (X-A)"}},
      {10020,
       {"A = box grey scale 3 3 .3",
        "B = cylinder red   translate 0 0 -.5 scale 1.3 1.3 5 translate -1.5 0 0",
        "C = cylinder green translate 0 0 -.5 scale 1.3 1.3 5 translate  1.5 0 0",
        "Tree = (A+(B+C))", "Tree = (A.(B+C))", "Tree = (A-(B+C))"}},
      {10021,
       {"X = box grey scale 3 3 .3",
        "A = cylinder red   translate 0 0 -.5 scale 1 1 4.00 translate -1.5 0 0",
        "B = cylinder green translate 0 0 -.5 scale 1 1 4.01 translate  0.0 0 0",
        "C = cylinder blue  translate 0 0 -.5 scale 1 1 4.02 translate  1.5 0 0",
        "Tree = (X+(A+(B+C)))", "Tree = (X.(A+(B+C)))", "Tree = (X-(A+(B+C)))"}},
      {10022,
       {"X = box grey scale 3 3 .3",
        "A = cylinder red    translate 0 0 -.5 scale 1 1 4.00 translate  1.3  0.0 0",
        "B = cylinder green  translate 0 0 -.5 scale 1 1 4.01 translate  0.0  1.3 0",
        "C = cylinder blue   translate 0 0 -.5 scale 1 1 4.02 translate -1.3  0.0 0",
        "D = cylinder yellow translate 0 0 -.5 scale 1 1 4.03 translate  0.0 -1.3 0",
        "Tree = (X+(A+(B+(C+D))))", "Tree = (X.(A+(B+(C+D))))", "Tree = (X-(A+(B+(C+D))))"}},
      {10023,
       {"A = box grey scale 3 3 .3",
        "B = cylinder red    translate 0 0 -.5 scale 1 1 4.00 translate  0.8  0.0 0",
        "C = cylinder green  translate 0 0 -.5 scale 1 1 4.01 translate -0.8  0.0 0",
        "D = cylinder blue   translate 0 0 -.5 scale 1 1 4.02 translate  0.0  0.8 0",
        "E = cylinder yellow translate 0 0 -.5 scale 1 1 4.03 translate  0.0 -0.8 0",
        "Tree = (A+(B+(C+(D+E))))", "Tree = (A.(B+(C+(D+E))))", "Tree = (A-(B+(C+(D+E))))"}},
      {10024,
       {"X = box grey scale 3 3 .3",
        "A = cylinder red    translate 0 0 -.5 scale 1 1 4.00 translate -1.5  0.7 0",
        "B = cylinder green  translate 0 0 -.5 scale 1 1 4.01 translate -1.5 -0.7 0",
        "C = cylinder blue   translate 0 0 -.5 scale 1 1 4.02 translate  1.5  0.7 0",
        "D = cylinder yellow translate 0 0 -.5 scale 1 1 4.03 translate  1.5 -0.7 0",
        "Tree = (X+(A+(B+(C+D))))", "Tree = (X.(A+(B+(C+D))))", "Tree = (X-(A+(B+(C+D))))"}},
      {10025,
       {"A = box grey scale 3 3 .3",
        "B = cylinder red    translate 0 0 -.5 scale 1 1 4.00 translate -1.6  0.7 0",
        "C = cylinder red    translate 0 0 -.5 scale 1 1 4.00 translate -1.6 -0.7 0",
        "D = cylinder green  translate 0 0 -.5 scale 1 1 4.01 translate -0.8  0.0 0",
        "E = cylinder green  translate 0 0 -.5 scale 1 1 4.01 translate  0.8  0.0 0",
        "F = cylinder yellow translate 0 0 -.5 scale 1 1 4.00 translate  1.6  0.7 0",
        "G = cylinder yellow translate 0 0 -.5 scale 1 1 4.00 translate  1.6 -0.7 0",
        "Tree = (A+(B+(C+(D+(E+(F+G))))))", "Tree = (A.(B+(C+(D+(E+(F+G))))))",
        "Tree = (A-(B+(C+(D+(E+(F+G))))))"}},
      {10026,
       {"X = box grey scale 3 3 .3",
        "A = cylinder red   translate 0 0 -.5 scale 0.8 0.8 4 translate -1  0.7 0",
        "B = cylinder red   translate 0 0 -.5 scale 0.8 0.8 4 translate -1 -0.7 0",
        "C = cylinder red   translate 0 0 -.5 scale 0.8 0.8 4 translate -1.9  0.0 0",
        "D = cylinder green translate 0 0 -.5 scale 0.8 0.8 4 translate  1  0.7 0",
        "E = cylinder green translate 0 0 -.5 scale 0.8 0.8 4 translate  1 -0.7 0",
        "F = cylinder green translate 0 0 -.5 scale 0.8 0.8 4 translate  1.9  0.0 0",
        "Tree = (X+(A+(B+(C+(D+(E+F))))))", "Tree = (X.(A+(B+(C+(D+(E+F))))))",
        "Tree = (X-(A+(B+(C+(D+(E+F))))))"}},
  };
  return models;
}

std::string joinLines(const std::vector<const char*>& lines) {
  std::string text;
  for (const char* line : lines) {
    text += line;
    text += '\n';
  }
  return text;
}

// "(a+(b+(...+z)))" over the names, with the operator given; a single name stands alone.
std::string rightNested(const std::vector<std::string>& names, char operation) {
  std::string text = names.back();
  for (std::size_t i = names.size() - 1; i-- > 0;) {
    text = "(" + names[i] + operation + text + ")";
  }
  return text;
}

std::string gridModel() {
  std::string text = "WP  = box    slateBlue   scale 1.0 1.0 0.1\n";
  std::vector<std::string> spheres;
  for (int k = 0; k < 25; ++k) {
    // Positions in tenths keep the grid exact; the middle column is written "-0.0".
    const int x = -8 + 4 * (k % 5);
    const int y = -8 + 4 * (k / 5);
    std::string xText = "-0.0";
    if (x != 0) {
      stringPrintf(xText, "%4.1f", x / 10.0);
    }
    std::string row;
    stringPrintf(row, "S%02d = sphere grey           scale 0.2 0.2 0.2 translate %s %4.1f  0.2\n",
                 k, xText.c_str(), y / 10.0);
    text += row;
    spheres.push_back(row.substr(0, 3));
  }
  const std::string all = rightNested(spheres, '+');
  text += "\n";
  text += "Tree = (WP-" + all + ")\n";
  text += "Tree = (WP+" + all + ")\n";
  text += "Tree = " + all + "\n";
  return text;
}

std::string convexHelixModel() {
  std::string text = "A = cylinder          slateBlue scale 1.0 1.0 4.0 translate 0.0 0.0 0.5\n";
  // The union is written with blanks around every operand and bracket.
  std::string all;
  std::string closing;
  for (int k = 0; k < 20; ++k) {
    const char name = static_cast<char>('B' + k);
    std::string row;
    stringPrintf(row, "%c = helixseg 0.4 5.0 2.0 15 20 %2d orange\n", name, k);
    text += row;
    if (k < 19) {
      all += std::string("( ") + name + " + ";
      closing += " )";
    } else {
      all += name;
    }
  }
  all += closing;
  text += "Tree = " + all + "\n";
  text += "Tree = ( A + " + all + " )\n";
  text += "Tree = ( A - " + all + " )\n";
  text += "Transform = translate 0.0 0.0 -2.5\n";
  return text;
}

// The 50 holes of both Swiss Cheese models. The first is fixed; the others come from
// the toolkit's generator with a seed of their own, within the bounds of the first.
std::string swissCheeseHoles(std::vector<std::string>& names) {
  VekRandom generator;
  generator.seed(20000, 90618, 189419);
  auto uniform = [&generator](double low, double high) {
    return low + (high - low) * VekRandom::unitDouble(generator.next());
  };
  std::string text;
  for (int k = 1; k <= 50; ++k) {
    double r = 0.17;
    double x = 1.04;
    double y = -0.44;
    double a = -158.4;
    if (k > 1) {
      r = uniform(0.10, 0.29);
      x = uniform(0.18, 2.20);
      y = uniform(-0.60, 0.60);
      a = uniform(-177.6, -124.8);
    }
    const std::string name = "Hole" + std::to_string(k);
    names.push_back(name);
    std::string row;
    stringPrintf(row,
                 "%-6s = sphere orange scale %6.2f %6.2f %6.2f translate %6.2f %6.2f %6.2f "
                 "rotate 0 1 0 %.1f\n",
                 name.c_str(), r, r, r, x, y, 0.0, a);
    text += row;
  }
  return text;
}

std::string swissCheeseModel() {
  std::vector<std::string> holes;
  std::string text =
      "Sphere      = sphere orange scale 2 2 2\n"
      "ClipTop     = box yellow scale 2 0.7 2      translate 0 1.3 0\n"
      "ClipBottom  = box yellow scale 2 0.7 2      translate 0 -1.3 0\n"
      "ClipLeft    = box yellow scale 2.1 0.8 1.05 translate 0 0 1.05\n"
      "ClipRight   = box yellow scale 2.1 0.8 1.05 translate 0 0 1.05 rotate 0 1 0 240\n";
  text += swissCheeseHoles(holes);
  const std::vector<std::string> clips = {"ClipTop", "ClipBottom", "ClipLeft", "ClipRight"};
  std::vector<std::string> clipsAndHoles = clips;
  clipsAndHoles.insert(clipsAndHoles.end(), holes.begin(), holes.end());
  text += "\n";
  text += "Tree = (Sphere-" + rightNested(clips, '+') + ")\n";
  text += "Tree = (Sphere+" + rightNested(clipsAndHoles, '+') + ")\n";
  text += "Tree = (Sphere-" + rightNested(clipsAndHoles, '+') + ")\n";
  text += "Tree = " + rightNested(clipsAndHoles, '+') + "\n";
  text += "Tree = " + rightNested(holes, '+') + "\n";
  return text;
}

std::string swissCheese2Model() {
  std::vector<std::string> holes;
  std::string text =
      "Sphere      = sphere orange scale 2 2 2\n"
      "Slice1      = box yellow scale 2 0.6 2\n"
      "Slice2      = box yellow translate 1 0 1 scale 1 0.61 1 rotate 0 1 0 180\n"
      "Slice3      = box yellow translate 1 0 1 scale 1 0.61 1 rotate 0 1 0 150\n";
  text += swissCheeseHoles(holes);
  text += "\n";
  text += "Tree = (Sphere.(Slice1.(Slice2.Slice3)))\n";
  text += "Tree = (Sphere.(Slice1.(Slice2.(Slice3-" + rightNested(holes, '+') + "))))\n";
  text += "Tree = " + rightNested(holes, '+') + "\n";
  return text;
}

// Fifteen spheres on a circle (Ring) or a widening spiral (Spiral) sunk into a slab.
std::string sphereCircleModel(bool spiral) {
  const double degrees = std::acos(-1.0) / 180.0;
  std::string text = "X = box gray95 scale 20 20 5.0\n";
  std::vector<std::string> spheres;
  for (int k = 0; k < 15; ++k) {
    const double radius = spiral ? 10.0 + 0.65 * k : 16.5;
    const double angle = (spiral ? k * 360.0 / 14.0 : 24.0 * k) * degrees;
    const std::string name = "C" + std::to_string(k);
    spheres.push_back(name);
    std::string row;
    stringPrintf(row, "%s = sphere yellow %sscale 4.5 4.5 4.5 translate %g %g 5\n", name.c_str(),
                 k < 10 ? "    " : "   ", radius * std::sin(angle), radius * std::cos(angle));
    text += row;
  }
  text += "Tree = (X-" + rightNested(spheres, '+') + ")\n";
  text += "Tree = " + rightNested(spheres, '+') + "\n";
  return text;
}

std::string stepToolModel() {
  std::string text;
  decodeVekz(text, stepToolBlock, stepToolBlockSize);
  return text;
}

// The labels and counts of the families that grow with a count, in menu order.
const int cylinderCounts[] = {2, 3, 4, 5, 6, 8, 10, 15, 20, 50, 100};
constexpr int firstCylinders = 10027;
constexpr int firstCheese = 10038;
constexpr int firstSwissCheese = 10048;
constexpr int firstDrilling = 10056;

const char* const namedLabels[] = {"Gadget",
                                   "Row",
                                   "Grid",
                                   "Hollow",
                                   "BoxSphere",
                                   "Helix",
                                   "Convex Helix",
                                   "StepTool",
                                   "Swiss Cheese",
                                   "Swiss Cheese II",
                                   "Pipe",
                                   "Degenerate",
                                   "TrickleBoxes",
                                   "GSCS Acyclic",
                                   "GSCS Ring4",
                                   "GSCS Ring5",
                                   "Spiral",
                                   "Ring",
                                   "NoOverlap",
                                   "Fig 1. External",
                                   "Two Subtractions",
                                   "Fig 2. Leaf Nodes",
                                   "Fig 3. Ring Graph",
                                   "Fig 5. Cyclic",
                                   "Two Subgraphs",
                                   "Articulation Points",
                                   "Fig 4. Disconnected"};

}  // namespace

bool builtInModelText(int value, std::string& text) {
  for (const LiteralModel& model : literalModels()) {
    if (model.value == value) {
      text = joinLines(model.lines);
      return true;
    }
  }
  switch (value) {
    case 10002:
      text = gridModel();
      return true;
    case 10006:
      text = convexHelixModel();
      return true;
    case 10007:
      text = stepToolModel();
      return true;
    case 10008:
      text = swissCheeseModel();
      return true;
    case 10009:
      text = swissCheese2Model();
      return true;
    case 10016:
      text = sphereCircleModel(true);
      return true;
    case 10017:
      text = sphereCircleModel(false);
      return true;
    default:
      break;
  }
  if (value >= firstCylinders && value < firstCheese) {
    text = cylindersModelText(cylinderCounts[value - firstCylinders]);
  } else if (value >= firstCheese && value < firstSwissCheese) {
    text = cheeseModelText(10 * (value - firstCheese + 1));
  } else if (value >= firstSwissCheese && value < firstDrilling) {
    text = swissCheeseModelText(25 * (value - firstSwissCheese + 1));
  } else if (value >= firstDrilling && value < firstBuiltInModel + builtInModelCount) {
    text = drillingModelText(25 * (value - firstDrilling + 1));
  } else {
    return false;
  }
  return true;
}

std::string builtInModelLabel(int value) {
  if (value >= firstBuiltInModel && value < firstCylinders) {
    return namedLabels[value - firstBuiltInModel];
  }
  if (value >= firstCylinders && value < firstCheese) {
    return std::to_string(cylinderCounts[value - firstCylinders]);
  }
  if (value >= firstCheese && value < firstSwissCheese) {
    return std::to_string(10 * (value - firstCheese + 1));
  }
  if (value >= firstSwissCheese && value < firstBuiltInModel + builtInModelCount) {
    const int first = value < firstDrilling ? firstSwissCheese : firstDrilling;
    std::string label;
    stringPrintf(label, "%3d", 25 * (value - first + 1));
    return label;
  }
  return std::string();
}
