// Writes the StepTool model, a stepped cutting tool with two helical flutes, as a C++
// source holding one LZF-compressed VEKZ block (method 1). Run by the build; the
// argument is the source file to write.
#include <lzf.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "apps/viewer/tools/Crc32.h"

namespace {

// Builds the model as text, packs it and prints the result as a C++ byte array. The text defines
// the solid bodies and 24 flute meshes first, then the trees that combine them by name. The main
// function compresses that text, puts a header with sizes and checksum in front, and writes each
// byte as a decimal number. The small vector functions serve the mesh geometry.
struct Point {
  double x, y, z;
};

Point operator+(Point a, Point b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Point operator-(Point a, Point b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Point operator*(double s, Point a) {
  return {s * a.x, s * a.y, s * a.z};
}
double dot(Point a, Point b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
Point cross(Point a, Point b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// The vector must not have zero length: the division would give infinity and the components NaN.
Point unit(Point a) {
  return (1.0 / std::sqrt(dot(a, a))) * a;
}

std::string number(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}

// Sides of the flute's cross-section; a prism over it has 4 * sides - 4 = 48 triangles.
constexpr int kSides = 13;
// Segments in one full turn, 30 degrees each; with a rise of 0.5 per step a flute climbs from z =
// -1.5 to 4.5.
constexpr int kSegments = 12;
constexpr double kPi = 3.14159265358979323846;

// One flute segment: the horizontal 13-gon of radius 0.35 around the flute's centre line
// at step k, swept to the centre at step k + 1. A polygon swept along a straight line is
// convex, which the SCS renderer needs; each triangle is turned to face outwards.
std::string fluteSegment(int flute, int k) {
  const double radius = 1.0;
  const double section = 0.35;
  auto centre = [&](int step) {
    // Flute 1 starts half a turn from flute 0. For flute 0 at step 3 the angle is 90 degrees and
    // the centre is about (0, 1, 0).
    const double angle = flute * kPi + step * 2.0 * kPi / kSegments;
    return Point{radius * std::cos(angle), radius * std::sin(angle), -1.5 + 0.5 * step};
  };
  const Point c0 = centre(k);
  const Point sweep = centre(k + 1) - c0;
  std::vector<Point> bottom;
  std::vector<Point> top;
  for (int i = 0; i < kSides; ++i) {
    const double phi = i * 2.0 * kPi / kSides;
    bottom.push_back(c0 + section * Point{std::cos(phi), std::sin(phi), 0.0});
    top.push_back(bottom.back() + sweep);
  }
  std::vector<std::vector<Point>> triangles;
  for (int i = 0; i < kSides; ++i) {
    // The remainder closes the ring: after side 12 comes corner 0 again.
    const int j = (i + 1) % kSides;
    triangles.push_back({bottom[i], bottom[j], top[j]});
    triangles.push_back({bottom[i], top[j], top[i]});
  }
  // Each end is a fan of 11 triangles from corner 0, which with the 26 side triangles makes 48.
  // The two fans wind in opposite directions, since they face opposite ways.
  for (int i = 1; i + 1 < kSides; ++i) {
    triangles.push_back({bottom[0], bottom[i + 1], bottom[i]});
    triangles.push_back({top[0], top[i], top[i + 1]});
  }
  // The centre of the convex prism lies inside it, so it can tell outward from inward for each
  // face.
  const Point middle = c0 + 0.5 * sweep;
  std::string text = "M" + std::to_string(flute) + "_" + std::to_string(k) + " = mesh " +
                     std::to_string(triangles.size());
  for (std::vector<Point>& t : triangles) {
    Point normal = unit(cross(t[1] - t[0], t[2] - t[0]));
    // A negative product means the normal points towards the inside. Swapping two corners reverses
    // the winding, and the normal is negated with it so that the two still agree.
    if (dot(normal, t[0] - middle) < 0) {
      std::swap(t[1], t[2]);
      normal = -1.0 * normal;
    }
    for (const Point& p : t) {
      // The one face normal is repeated at all three corners, giving 18 numbers per triangle.
      for (double v : {p.x, p.y, p.z, normal.x, normal.y, normal.z}) {
        text += " " + number(v);
      }
    }
  }
  return text + " 0 " + (flute == 0 ? "red" : "green") + "\n";
}

std::string modelText() {
  std::string text =
      "X  = cylinder grey scale 1 1 4.0 translate 0 0 0.5\n"
      "Y1 = cylinder grey scale 1.2 1.2 3.0 translate 0 0 -1.5\n"
      "Y2 = cylinder grey scale 0.8 0.8 3.0 translate 0 0 1.5\n"
      "Y3 = cone grey scale 0.8 0.8 0.8 translate 0 0 4.5\n";
  std::string flutes;
  std::string closing;
  for (int flute = 0; flute < 2; ++flute) {
    for (int k = 0; k < kSegments; ++k) {
      text += fluteSegment(flute, k);
      // Must be spelled exactly as in fluteSegment, or the trees would name meshes that are not
      // defined.
      const std::string name = "M" + std::to_string(flute) + "_" + std::to_string(k);
      // The union nests to the right, as in (A+(B+C)). The last mesh opens no bracket, so 24
      // meshes give 23 opening and 23 closing ones.
      if (flute == 1 && k == kSegments - 1) {
        flutes += name;
      } else {
        flutes += "(" + name + "+";
        closing += ")";
      }
    }
  }
  const std::string s = flutes + closing;
  text += "\n";
  // The union string brings its own outer brackets, so it can stand directly after a minus sign.
  text += "Tree = (X-" + s + ")\n";
  text += "Tree = (Y1+(Y2+Y3))\n";
  text += "Tree = " + s + "\n";
  text += "Tree = ((Y1+(Y2+Y3))-" + s + ")\n";
  text += "Tree = ((Y1+Y2)-" + s + ")\n";
  text += "Tree = (Y1-" + s + ")\n";
  text += "Tree = (Y2-" + s + ")\n";
  text += "Tree = (Y3-" + s + ")\n";
  text += "Transform = translate 0 0 -2.5\n";
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: StepToolGenerator output.cpp\n";
    return 1;
  }
  const std::string text = modelText();
  // Leaves room for text that does not shrink: 1600 bytes get 1764. LZF returns 0 when its output
  // does not fit.
  std::vector<char> payload(text.size() + text.size() / 16 + 64);
  const unsigned int compressed =
      lzf_compress(text.data(), static_cast<unsigned int>(text.size()), payload.data(),
                   static_cast<unsigned int>(payload.size()));
  if (compressed == 0) {
    std::cerr << "StepToolGenerator: LZF found no room for the block\n";
    return 1;
  }
  // Both the second size and the checksum describe the uncompressed text, so they can be checked
  // after unpacking.
  std::string block = "VEKZ 1 " + std::to_string(compressed) + " " + std::to_string(text.size()) +
                      " " + std::to_string(crc32(text));
  // The zero byte separates the header from the payload. The payload may hold zero bytes itself,
  // so it is appended by length.
  block += '\0';
  block.append(payload.data(), compressed);

  std::ofstream out(argv[1]);
  out << "// Written by apps/viewer/tools/StepToolGenerator.cpp: the StepTool model, "
      << text.size() << " bytes, as a VEKZ block.\n"
      << "#include \"apps/viewer/StepToolBlock.h\"\n\n"
      << "const unsigned char stepToolBlock[] = {";
  for (std::size_t i = 0; i < block.size(); ++i) {
    out << (i % 16 == 0 ? "\n   " : "") << " "
        << static_cast<unsigned int>(static_cast<unsigned char>(block[i])) << ",";
  }
  out << "\n};\n\nconst std::size_t stepToolBlockSize = sizeof stepToolBlock;\n";
  // If the file could not be opened, the output above did nothing and the status is 1.
  return out ? 0 : 1;
}
