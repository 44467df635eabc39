// The Menger sponge as a CSG model text: a cube minus the square bars that hollow it out.
#include "bench/MengerSponge.h"

#include <cassert>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// A run of cells along one axis: its first cell and its length.
struct Run {
  int start;
  int length;
};

// The names joined by '+' in nested pairs, so the text nests only as deep as the logarithm
// of their count.
void balancedUnion(std::ostringstream& text, const std::vector<std::string>& names,
                   std::size_t first, std::size_t last) {
  if (last - first == 1) {
    text << names[first];
    return;
  }
  const std::size_t middle = (first + last) / 2;
  text << '(';
  balancedUnion(text, names, first, middle);
  text << '+';
  balancedUnion(text, names, middle, last);
  text << ')';
}

}  // namespace

std::string mengerSpongeModelText(int level) {
  assert(level >= 1 && "mengerSpongeModelText: level below 1");
  int edge = 1;
  for (int k = 0; k < level; ++k) edge *= 3;
  const double half = edge / 2.0;

  std::ostringstream text;
  text << "Cube = box lightSteelBlue scale " << half << ' ' << half << ' ' << half << '\n';
  std::vector<std::string> bars;
  // Pairs of runs (across the bar, in its two other coordinates) whose digits agree with a
  // bar of this level and with none of the earlier ones.
  int width = edge;
  std::vector<std::pair<Run, Run>> pairs{{{0, edge}, {0, edge}}};
  for (int k = 1; k <= level; ++k) {
    width /= 3;
    std::vector<std::pair<Run, Run>> next;
    std::vector<std::pair<Run, Run>> holes;
    for (const auto& [u, v] : pairs) {
      for (int a = 0; a < 3; ++a) {
        for (int b = 0; b < 3; ++b) {
          const std::pair<Run, Run> cell{{u.start + a * width, width},
                                         {v.start + b * width, width}};
          // Both digits 1: the bar of this level; every finer bar there lies inside it.
          (a == 1 && b == 1 ? holes : next).push_back(cell);
        }
      }
    }
    const char axisNames[] = {'X', 'Y', 'Z'};
    for (int axis = 0; axis < 3; ++axis) {
      for (const auto& [u, v] : holes) {
        // The bar runs along axis; u and v are the runs of the next two axes in turn.
        double scale[3];
        double centre[3];
        scale[axis] = half;
        centre[axis] = 0.0;
        const int across[2] = {(axis + 1) % 3, (axis + 2) % 3};
        const Run runs[2] = {u, v};
        for (int i = 0; i < 2; ++i) {
          scale[across[i]] = runs[i].length / 2.0;
          centre[across[i]] = runs[i].start + runs[i].length / 2.0 - half;
        }
        const std::string name =
            std::string(1, axisNames[axis]) + std::to_string(k) + "_" + std::to_string(bars.size());
        text << name << " = box orange scale " << scale[0] << ' ' << scale[1] << ' ' << scale[2]
             << " translate " << centre[0] << ' ' << centre[1] << ' ' << centre[2] << '\n';
        bars.push_back(name);
      }
    }
    pairs = std::move(next);
  }
  text << "Tree = (Cube-";
  balancedUnion(text, bars, 0, bars.size());
  text << ")\n";
  return text.str();
}
