// The built-in models in menu order: the literal models, the families built by rule, and
// the compressed StepTool block.
#include "apps/viewer/CsgModelLibrary.h"

#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "apps/viewer/StepToolBlock.h"
#include "csg/model/CsgModelFamilies.h"
#include "toolkit/data/StringHelpers.h"
#include "toolkit/data/Vekz.h"
#include "toolkit/math/VekRandom.h"

namespace {

// The lines, each ended by a newline.
std::string joinLines(std::initializer_list<const char*> lines) {
  // The newline follows the last line too, so callers can append further lines without adding a
  // separator. An empty string in the list becomes a blank line in the model text.
  std::string text;
  for (const char* line : lines) {
    text += line;
    text += '\n';
  }
  return text;
}

// "(a+(b+(...+z)))" over the names, with the operator given; a single name stands alone.
std::string rightNested(const std::vector<std::string>& names, char operation) {
  // The names must not be empty, since back() needs an element. The expression grows from the
  // innermost pair outwards: for A, B, C and '+' the text goes "C", "(B+C)", "(A+(B+C))". With one
  // name the loop body never runs.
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
    // The column comes from the remainder and the row from the quotient, each running from -8 to 8
    // in steps of 4. For k = 7, x is -8 + 8 = 0 and y is -8 + 4 = -4, which places S07 at "-0.0
    // -0.4". Spheres of radius 0.2 at this spacing of 0.4 just touch their neighbours.
    const int y = -8 + 4 * (k / 5);
    std::string xText = "-0.0";
    if (x != 0) {
      stringPrintf(xText, "%4.1f", x / 10.0);
    }
    std::string row;
    stringPrintf(row, "S%02d = sphere grey           scale 0.2 0.2 0.2 translate %s %4.1f  0.2\n",
                 k, xText.c_str(), y / 10.0);
    text += row;
    // The name is cut from the finished row, which works because "%02d" makes every name exactly
    // three characters, S00 to S24. A longer name would need a longer cut.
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
  // Collects one closing bracket for each one opened, to be added after the innermost operand.
  // Three segments would give "( B + ( C + D ) )"; the 20 here open and close 19 brackets.
  std::string closing;
  for (int k = 0; k < 20; ++k) {
    // The names run from B to U, leaving A to the cylinder. Single letters last for 25 segments at
    // most, as the 25th would be Z.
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
  // The cylinder A runs from z 0.5 to 4.5 if its unscaled height is 1, so this shift brings its
  // middle, 2.5, to the origin.
  text += "Transform = translate 0.0 0.0 -2.5\n";
  return text;
}

// The 50 holes of both Swiss Cheese models. The first is fixed; the others come from
// the toolkit's generator with a seed of their own, within the bounds of the first.
std::string swissCheeseHoles(std::vector<std::string>& names) {
  VekRandom generator;
  // The seed is fixed and the generator is local, so each call gives the same 50 holes and both
  // models share them. Changing any of the three numbers changes every hole but the first.
  generator.seed(20000, 90618, 189419);
  auto uniform = [&generator](double low, double high) {
    // Maps a unit value linearly onto the range: 0.5 in the range 0.18 to 2.20 gives 0.18 + 2.02 *
    // 0.5 = 1.19.
    return low + (high - low) * VekRandom::unitDouble(generator.next());
  };
  std::string text;
  for (int k = 1; k <= 50; ++k) {
    double r = 0.17;
    double x = 1.04;
    double y = -0.44;
    double a = -158.4;
    if (k > 1) {
      // The four draws are separate statements so that their order is fixed; as arguments of one
      // call they could be evaluated in any order. Swapping them, or adding a draw, would change
      // every hole from here on. Hole1 draws nothing, so Hole2 gets the generator's first four
      // values.
      r = uniform(0.10, 0.29);
      x = uniform(0.18, 2.20);
      y = uniform(-0.60, 0.60);
      a = uniform(-177.6, -124.8);
    }
    const std::string name = "Hole" + std::to_string(k);
    // Names are appended without clearing the vector, so callers pass an empty one and get Hole1
    // to Hole50 in the order of the rows.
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
  // Has to come before the expressions are built, because this call also fills holes, and
  // rightNested needs at least one name.
  text += swissCheeseHoles(holes);
  const std::vector<std::string> clips = {"ClipTop", "ClipBottom", "ClipLeft", "ClipRight"};
  std::vector<std::string> clipsAndHoles = clips;
  clipsAndHoles.insert(clipsAndHoles.end(), holes.begin(), holes.end());
  text += "\n";
  // The clips alone leave a wedge of the sphere. ClipTop and ClipBottom take away everything
  // beyond y 0.6 and -0.6, and the two side boxes, one turned by 240 degrees, leave 60 degrees
  // around the y axis. The holes' angles, -177.6 to -124.8, span 52.8 degrees and fall inside that
  // wedge.
  text += "Tree = (Sphere-" + rightNested(clips, '+') + ")\n";
  text += "Tree = (Sphere+" + rightNested(clipsAndHoles, '+') + ")\n";
  // The four clips and 50 holes form one union of 54 names that is subtracted in a single step.
  // The same union is also given added to the sphere and on its own, to show what is being
  // removed.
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
  // Builds the wedge by intersection instead of subtraction: Slice1 keeps y between -0.6 and 0.6,
  // and two quarter boxes turned 30 degrees apart share 60 degrees. Their y scale of 0.61 keeps
  // their faces from coinciding with those of Slice1.
  text += "Tree = (Sphere.(Slice1.(Slice2.Slice3)))\n";
  // The holes are taken from Slice3 alone. As the result is intersected with the other solids
  // anyway, this equals taking them from the whole wedge. The four closing brackets match the four
  // opened before the holes.
  text += "Tree = (Sphere.(Slice1.(Slice2.(Slice3-" + rightNested(holes, '+') + "))))\n";
  text += "Tree = " + rightNested(holes, '+') + "\n";
  return text;
}

// Fifteen spheres on a circle (Ring) or a widening spiral (Spiral) sunk into a slab.
std::string sphereCircleModel(bool spiral) {
  // Degrees to radians, with pi taken as acos(-1), because sin and cos below expect radians.
  const double degrees = std::acos(-1.0) / 180.0;
  std::string text = "X = box gray95 scale 20 20 5.0\n";
  std::vector<std::string> spheres;
  for (int k = 0; k < 15; ++k) {
    // The spiral's radius grows from 10.0 at C0 to 10.0 + 0.65 * 14 = 19.1 at C14, while the
    // ring's stays 16.5.
    const double radius = spiral ? 10.0 + 0.65 * k : 16.5;
    // The ring divides the circle by 15, so C14 stops at 336 degrees and does not fall on C0. The
    // spiral divides by 14, so C14 completes the turn and lies in the same direction as C0, but
    // 9.1 further out.
    const double angle = (spiral ? k * 360.0 / 14.0 : 24.0 * k) * degrees;
    const std::string name = "C" + std::to_string(k);
    spheres.push_back(name);
    std::string row;
    // Angles are measured from the y axis, so the ring's C0 is at "0 16.5 5". The sine of the
    // spiral's half and full turns is a rounding remainder and not exactly 0, so %g writes the x
    // of C7 and C14 with an exponent, which whatever reads the model must accept.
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
  // The model text is unpacked from stepToolBlock on every call, so a change to this model has to
  // be made in the packed block.
  decodeVekz(text, stepToolBlock, stepToolBlockSize);
  return text;
}

std::string spiralModel() {
  // The table in builtInModels needs functions without arguments, so this one and ringModel each
  // fix the flag of sphereCircleModel.
  return sphereCircleModel(true);
}

std::string ringModel() {
  return sphereCircleModel(false);
}

}  // namespace

// The list is built once, on the first call, and the returned reference stays valid until the
// program ends. An entry holds a function, so its model text is made only when that function is
// called. Names repeat between groups ("100" occurs in four), so an entry is identified by name
// and group together. Sizes in the comments below take spheres and cylinders of radius 1,
// cylinders from z 0 to 1 and boxes from -1 to 1 before scaling.
const std::vector<BuiltInModel>& builtInModels() {
  static const std::vector<BuiltInModel> models = {
      {"Gadget", "WSCG 2000",
       [] {
         // The two strings of B have no comma between them and so form one line; a comma there
         // would split the statement. The box's faces, at 1.5, lie inside the sphere of radius 2
         // while its corners stick out, so neither X1-X2 nor X2-X1 is empty. A and B reach 2.5
         // from the centre and pass through both solids.
         return joinLines({"X1 = sphere    yellow scale 2.0 2.0 2.0",
                           "X2 = box       green  scale 1.5 1.5 1.5",
                           "A = cylinder  orange scale 0.8 0.8 5.0 translate 0.0 0.0 -2.5",
                           "B = cylinder  orange scale 0.8 0.8 5.0 translate 0.0 0.0 -2.5 rotate "
                           "0.0 1.0 0.0 90.0",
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
                           "Tree = (X2-B)"});
       }},
      {"Grid", "WSCG 2000", gridModel},
      {"Hollow", "WSCG 2000",
       [] {
         // Each z shift is half the z scale, which centres the cylinder. B reaches 1.7 and A only
         // 1.5, so subtracting B opens both ends of A without any end faces coinciding. C is
         // turned and shifted into a side bore.
         return joinLines(
             {"A = cylinder blue  scale 1.0 1.0 3.0 translate 0.0 0.0 -1.5",
              "B = cylinder green scale 0.7 0.7 3.4 translate 0.0 0.0 -1.7",
              "C = cylinder red   scale 0.6 0.6 2.0 translate 0.0 0.0 -1.0 rotate 1.0 0.0 0.0 90 "
              "translate 0.0 1.0 0.0",
              "Tree = (A+(B+C))", "Tree = (A-(B+C))"});
       }},
      {"Swiss Cheese", "WSCG 2000", swissCheeseModel},
      {"Pipe", "WSCG 2000",
       [] {
         // The inner cylinders are 2.02 long against 2.00 for the outer ones, so a subtraction
         // cuts cleanly through the ends. The last expression joins all outer parts before
         // removing all inner ones; subtracting pipe by pipe would leave walls inside the joint.
         return joinLines({"PO = cylinder  orangeRed scale 0.3 0.3 2.00",
                           "PI = cylinder  pink      scale 0.2 0.2 2.02", "",
                           "QO = cylinder  orangeRed scale 0.3 0.3 2.00 rotate 0 1 0 120",
                           "QI = cylinder  pink      scale 0.2 0.2 2.02 rotate 0 1 0 120", "",
                           "SO  = sphere    orangeRed scale 0.3 0.3 0.3",
                           "SI  = sphere    pink      scale 0.2 0.2 0.2", "", "Tree = (PO+PI)",
                           "Tree = (PO-PI)", "Tree = (QO+QI)", "Tree = (QO-QI)",
                           "Tree = (PO+(PI+(QO+QI)))", "Tree = (SO-(PI+(QI+SI)))",
                           "Tree = ((SO+(PO+QO)) - (SI+(PI+QI)))"});
       }},
      {"2", "WSCG 2002/Cylinders", [] { return cylindersModelText(2); }},
      {"3", "WSCG 2002/Cylinders", [] { return cylindersModelText(3); }},
      {"4", "WSCG 2002/Cylinders", [] { return cylindersModelText(4); }},
      {"5", "WSCG 2002/Cylinders", [] { return cylindersModelText(5); }},
      {"6", "WSCG 2002/Cylinders", [] { return cylindersModelText(6); }},
      {"8", "WSCG 2002/Cylinders", [] { return cylindersModelText(8); }},
      {"10", "WSCG 2002/Cylinders", [] { return cylindersModelText(10); }},
      {"15", "WSCG 2002/Cylinders", [] { return cylindersModelText(15); }},
      {"20", "WSCG 2002/Cylinders", [] { return cylindersModelText(20); }},
      {"50", "WSCG 2002/Cylinders", [] { return cylindersModelText(50); }},
      {"100", "WSCG 2002/Cylinders", [] { return cylindersModelText(100); }},
      {"10", "WSCG 2002/Cheese", [] { return cheeseModelText(10); }},
      {"20", "WSCG 2002/Cheese", [] { return cheeseModelText(20); }},
      {"30", "WSCG 2002/Cheese", [] { return cheeseModelText(30); }},
      {"40", "WSCG 2002/Cheese", [] { return cheeseModelText(40); }},
      {"50", "WSCG 2002/Cheese", [] { return cheeseModelText(50); }},
      {"60", "WSCG 2002/Cheese", [] { return cheeseModelText(60); }},
      {"70", "WSCG 2002/Cheese", [] { return cheeseModelText(70); }},
      {"80", "WSCG 2002/Cheese", [] { return cheeseModelText(80); }},
      {"90", "WSCG 2002/Cheese", [] { return cheeseModelText(90); }},
      {"100", "WSCG 2002/Cheese", [] { return cheeseModelText(100); }},
      {"Fig 1. External", "Graphite 2003",
       [] {
         // A starts at z 4, well clear of the slab, which ends at .3. X.A is therefore empty and
         // X-A is the whole slab.
         return joinLines({"X = box grey scale 3 3 .3",
                           "A = cylinder green scale 1 1 2 translate 0 0 4", "Tree = (X+A)",
                           "Tree = (X.A)", "Tree = (X-A)"});
       }},
      {"Fig 2. Leaf Nodes", "Graphite 2003",
       [] {
         // Shifting by -.5 before the scale centres a cylinder whatever its length. The lengths
         // 4.00, 4.01 and 4.02 keep the end faces of overlapping cylinders at different depths.
         // Neighbours 1.5 apart overlap, while A and C, 3.0 apart, do not, so the overlaps form a
         // chain.
         return joinLines({"X = box grey scale 3 3 .3",
                           "A = cylinder red   translate 0 0 -.5 scale 1 1 4.00 translate -1.5 0 0",
                           "B = cylinder green translate 0 0 -.5 scale 1 1 4.01 translate  0.0 0 0",
                           "C = cylinder blue  translate 0 0 -.5 scale 1 1 4.02 translate  1.5 0 0",
                           "Tree = (X+(A+(B+C)))", "Tree = (X.(A+(B+C)))", "Tree = (X-(A+(B+C)))"});
       }},
      {"Fig 3. Ring Graph", "Graphite 2003",
       [] {
         // Adjacent cylinders are 1.3 * 1.414 = 1.84 apart and overlap, since their radii add up
         // to 2; opposite ones are 2.6 apart and do not. The overlaps therefore close into a ring,
         // which a shift below 1 would turn into overlaps between all pairs.
         return joinLines(
             {"X = box grey scale 3 3 .3",
              "A = cylinder red    translate 0 0 -.5 scale 1 1 4.00 translate  1.3  0.0 0",
              "B = cylinder green  translate 0 0 -.5 scale 1 1 4.01 translate  0.0  1.3 0",
              "C = cylinder blue   translate 0 0 -.5 scale 1 1 4.02 translate -1.3  0.0 0",
              "D = cylinder yellow translate 0 0 -.5 scale 1 1 4.03 translate  0.0 -1.3 0",
              "Tree = (X+(A+(B+(C+D))))", "Tree = (X.(A+(B+(C+D))))", "Tree = (X-(A+(B+(C+D))))"});
       }},
      {"Fig 4. Disconnected", "Graphite 2003",
       [] {
         // With radius 0.8, centres closer than 1.6 overlap. A and B are 1.4 apart and C is 1.14
         // from both, so the red three hang together, as do the green three. The nearest red and
         // green centres are 2.0 apart, which keeps the groups separate.
         return joinLines(
             {"X = box grey scale 3 3 .3",
              "A = cylinder red   translate 0 0 -.5 scale 0.8 0.8 4 translate -1  0.7 0",
              "B = cylinder red   translate 0 0 -.5 scale 0.8 0.8 4 translate -1 -0.7 0",
              "C = cylinder red   translate 0 0 -.5 scale 0.8 0.8 4 translate -1.9  0.0 0",
              "D = cylinder green translate 0 0 -.5 scale 0.8 0.8 4 translate  1  0.7 0",
              "E = cylinder green translate 0 0 -.5 scale 0.8 0.8 4 translate  1 -0.7 0",
              "F = cylinder green translate 0 0 -.5 scale 0.8 0.8 4 translate  1.9  0.0 0",
              "Tree = (X+(A+(B+(C+(D+(E+F))))))", "Tree = (X.(A+(B+(C+(D+(E+F))))))",
              "Tree = (X-(A+(B+(C+(D+(E+F))))))"});
       }},
      {"Fig 5. Cyclic", "Graphite 2003",
       [] {
         // At a distance of 0.8 from the centre even opposite cylinders are only 1.6 apart, so
         // each of the four overlaps the other three.
         return joinLines(
             {"A = box grey scale 3 3 .3",
              "B = cylinder red    translate 0 0 -.5 scale 1 1 4.00 translate  0.8  0.0 0",
              "C = cylinder green  translate 0 0 -.5 scale 1 1 4.01 translate -0.8  0.0 0",
              "D = cylinder blue   translate 0 0 -.5 scale 1 1 4.02 translate  0.0  0.8 0",
              "E = cylinder yellow translate 0 0 -.5 scale 1 1 4.03 translate  0.0 -0.8 0",
              "Tree = (A+(B+(C+(D+E))))", "Tree = (A.(B+(C+(D+E))))", "Tree = (A-(B+(C+(D+E))))"});
       }},
      {" 25", "Graphite 2003/Fig 7. Swiss Cheese", [] { return swissCheeseModelText(25); }},
      {" 50", "Graphite 2003/Fig 7. Swiss Cheese", [] { return swissCheeseModelText(50); }},
      {" 75", "Graphite 2003/Fig 7. Swiss Cheese", [] { return swissCheeseModelText(75); }},
      {"100", "Graphite 2003/Fig 7. Swiss Cheese", [] { return swissCheeseModelText(100); }},
      {"125", "Graphite 2003/Fig 7. Swiss Cheese", [] { return swissCheeseModelText(125); }},
      {"150", "Graphite 2003/Fig 7. Swiss Cheese", [] { return swissCheeseModelText(150); }},
      {"175", "Graphite 2003/Fig 7. Swiss Cheese", [] { return swissCheeseModelText(175); }},
      {"200", "Graphite 2003/Fig 7. Swiss Cheese", [] { return swissCheeseModelText(200); }},
      {" 25", "Graphite 2003/Fig 9. 3-Axis Drilling", [] { return drillingModelText(25); }},
      {" 50", "Graphite 2003/Fig 9. 3-Axis Drilling", [] { return drillingModelText(50); }},
      {" 75", "Graphite 2003/Fig 9. 3-Axis Drilling", [] { return drillingModelText(75); }},
      {"100", "Graphite 2003/Fig 9. 3-Axis Drilling", [] { return drillingModelText(100); }},
      {"125", "Graphite 2003/Fig 9. 3-Axis Drilling", [] { return drillingModelText(125); }},
      {"150", "Graphite 2003/Fig 9. 3-Axis Drilling", [] { return drillingModelText(150); }},
      {"175", "Graphite 2003/Fig 9. 3-Axis Drilling", [] { return drillingModelText(175); }},
      {"200", "Graphite 2003/Fig 9. 3-Axis Drilling", [] { return drillingModelText(200); }},
      {"Two Subtractions", "Graphite 2003/Misc",
       [] {
         // The centres are 3.0 apart and the radii add up to 2.6, so B and C cut the slab without
         // meeting each other.
         return joinLines(
             {"A = box grey scale 3 3 .3",
              "B = cylinder red   translate 0 0 -.5 scale 1.3 1.3 5 translate -1.5 0 0",
              "C = cylinder green translate 0 0 -.5 scale 1.3 1.3 5 translate  1.5 0 0",
              "Tree = (A+(B+C))", "Tree = (A.(B+C))", "Tree = (A-(B+C))"});
       }},
      {"Two Subgraphs", "Graphite 2003/Misc",
       [] {
         // The cylinders of a pair are 1.4 apart and overlap, but the pairs are 3.0 apart, which
         // gives two separate groups of two.
         return joinLines(
             {"X = box grey scale 3 3 .3",
              "A = cylinder red    translate 0 0 -.5 scale 1 1 4.00 translate -1.5  0.7 0",
              "B = cylinder green  translate 0 0 -.5 scale 1 1 4.01 translate -1.5 -0.7 0",
              "C = cylinder blue   translate 0 0 -.5 scale 1 1 4.02 translate  1.5  0.7 0",
              "D = cylinder yellow translate 0 0 -.5 scale 1 1 4.03 translate  1.5 -0.7 0",
              "Tree = (X+(A+(B+(C+D))))", "Tree = (X.(A+(B+(C+D))))", "Tree = (X-(A+(B+(C+D))))"});
       }},
      {"Articulation Points", "Graphite 2003/Misc",
       [] {
         // D and E, 1.6 apart, are the only link between the red and yellow pairs: B is 1.06 from
         // D but 2.5 from E. Moving either green cylinder outwards by more than 0.4 would break
         // the link.
         return joinLines(
             {"A = box grey scale 3 3 .3",
              "B = cylinder red    translate 0 0 -.5 scale 1 1 4.00 translate -1.6  0.7 0",
              "C = cylinder red    translate 0 0 -.5 scale 1 1 4.00 translate -1.6 -0.7 0",
              "D = cylinder green  translate 0 0 -.5 scale 1 1 4.01 translate -0.8  0.0 0",
              "E = cylinder green  translate 0 0 -.5 scale 1 1 4.01 translate  0.8  0.0 0",
              "F = cylinder yellow translate 0 0 -.5 scale 1 1 4.00 translate  1.6  0.7 0",
              "G = cylinder yellow translate 0 0 -.5 scale 1 1 4.00 translate  1.6 -0.7 0",
              "Tree = (A+(B+(C+(D+(E+(F+G))))))", "Tree = (A.(B+(C+(D+(E+(F+G))))))",
              "Tree = (A-(B+(C+(D+(E+(F+G))))))"});
       }},
      {"Helix", "Helix",
       [] {
         // C repeats B's helix turned half a turn about z, so the two strands wind opposite each
         // other. The closing Transform centres the cylinder, which runs from z 0.5 to 4.5.
         return joinLines(
             {"A = cylinder          slateBlue scale 1.0 1.0 4.0 translate 0.0 0.0 0.5",
              "B = helix 0.4 5.0 2.0 15 20 orange ",
              "C = helix 0.4 5.0 2.0 15 20 yellow rotate 0.0 0.0 1.0 180.0  ", "Tree = (A+B)",
              "Tree = (A-B)", "Tree = (A.B)", "Tree = (B-A)", "Tree = (B+C)", "Tree = (A-(B+C))",
              "Transform = translate 0.0 0.0 -2.5"});
       }},
      {"Convex Helix", "Helix", convexHelixModel},
      {"Row", "Misc",
       [] {
         // Spheres of radius 0.2 spaced 0.5 apart leave gaps of 0.1, so S00-S01 is all of S00 and
         // S00.S01 is empty.
         return joinLines({"S00 =    sphere blue scale 0.2 0.2 0.2 translate -1.0  0.0 0.2",
                           "S01 =    sphere blue scale 0.2 0.2 0.2 translate -0.5 -0.0 0.2",
                           "S02 =    sphere blue scale 0.2 0.2 0.2 translate -0.0 -0.0 0.2",
                           "S03 =    sphere blue scale 0.2 0.2 0.2 translate  0.5  0.0 0.2",
                           "S04 =    sphere blue scale 0.2 0.2 0.2 translate  1.0  0.0 0.2",
                           "Tree = (S00+(S01+(S02+(S03+S04))))", "Tree = (S00-S01)",
                           "Tree = (S00.S01)"});
       }},
      {"Swiss Cheese II", "Misc", swissCheese2Model},
      {"Degenerate", "Misc",
       [] {
         // The centres are 2.5 apart and the radii add up to 2, so the intersection is empty and
         // the difference is A unchanged.
         return joinLines({"A = sphere yellow ", "B = sphere green translate 0.0 2.5 0.0",
                           "Tree = (A+B)", "Tree = (A.B)", "Tree = (A-B)"});
       }},
      {"GSCS Acyclic", "Misc",
       [] {
         // B and C, like C and D, are 1.70 apart and overlap, while B and D are 2.4 apart and do
         // not. The overlaps form an open chain.
         return joinLines({"A = cylinder grey scale 1 1 2 translate 0 0 -1",
                           "B = sphere red   translate -1.2 0.0 0.0",
                           "C = sphere green translate  0.0 1.2 0.0",
                           "D = sphere blue  translate  1.2 0.0 0.0", "Tree = (A+(B+(C+D)))",
                           "Tree = (A-(B+(C+D)))", "Tree = (A.(B+(C+D)))"});
       }},
      {"GSCS Ring4", "Misc",
       [] {
         // The fourth sphere closes the chain of the previous model: E overlaps both B and D, but
         // not C, which is 2.4 away.
         return joinLines(
             {"A = cylinder grey scale 1 1 2 translate 0 0 -1",
              "B = sphere red    translate -1.2  0.0 0", "C = sphere green  translate  0.0  1.2 0",
              "D = sphere blue   translate  1.2  0.0 0", "E = sphere orange translate  0.0 -1.2 0",
              "Tree = (A+(B+(C+(D+E))))", "Tree = (A-(B+(C+(D+E))))", "Tree = (A.(B+(C+(D+E))))"});
       }},
      {"GSCS Ring5", "Misc",
       [] {
         // Turning by 72 degrees spaces the five spheres evenly. Neighbours are 2 * 1.5 * sin 36 =
         // 1.76 apart and overlap; the others are 2.85 apart and do not.
         return joinLines({"A = cylinder grey scale 1.2 1.2 2 translate 0 0 -1",
                           "B = sphere red    translate  1.5 0 0                 ",
                           "C = sphere green  translate  1.5 0 0 rotate 0 0 1  72",
                           "D = sphere blue   translate  1.5 0 0 rotate 0 0 1 144",
                           "E = sphere orange translate  1.5 0 0 rotate 0 0 1 216",
                           "F = sphere yellow translate  1.5 0 0 rotate 0 0 1 288",
                           "Tree = (A+(B+(C+(D+(E+F)))))", "Tree = (A-(B+(C+(D+(E+F)))))",
                           "Tree = (A.(B+(C+(D+(E+F)))))"});
       }},
      {"BoxSphere", "Misc",
       [] {
         // The sphere reaches down to z -1.0, below the box's underside at -0.5, so A-B is a box
         // with a hole right through. The hole narrows from a radius of 2.29 at the top to 1.5 at
         // the bottom.
         return joinLines({"A = box       green  scale 3.0 3.0 0.5",
                           "B = sphere    yellow scale 2.5 2.5 2.5 translate 0 0 1.5",
                           "Tree = (A+B)", "Tree = (A-B)", "Tree = (A.B)"});
       }},
      {"StepTool", "Misc", stepToolModel},
      {"TrickleBoxes", "Misc",
       [] {
         // B spans x -0.1 to 1.1, y -1.1 to 1.1 and z -0.4 to 1.2, so it cuts a channel through A
         // that is open at both y sides, at the +x side and at the top. C is wider than A in x and
         // cuts along its upper y edge, crossing B.
         return joinLines({"A = box green  scale 1.0 1.0 1.0",
                           "B = box red    scale 0.6 1.1 0.8 translate 0.5 0.0 0.4",
                           "C = box blue   scale 1.2 0.6 0.5 translate 0.0 0.6 0.6", "",
                           "Tree = (A+(B+C))", "Tree = (A-(B+C))", "Tree = (A-B)", "Tree = (A-C)",
                           "Tree = (A.(B+C))"});
       }},
      {"NoOverlap", "Misc",
       [] {
         // The box ends at x -0.2 and the sphere begins at 0.2, so A.B is empty and A-B is the
         // whole box.
         return joinLines({"A = box    red   translate -1.2 0 0",
                           "B = sphere green translate  1.2 0 0", "Tree = (A+B)", "Tree = (A.B)",
                           "Tree = (A-B)"});
       }},
      {"Spiral", "Misc", spiralModel},
      {"Ring", "Misc", ringModel},
  };
  return models;
}
