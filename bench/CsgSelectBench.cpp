// Time of reading and selecting a box model built to stress the normal form and the overlap
// graphs: Tree = ((a0+...+a(A-1))-(b0+...+b(B-1))) with balanced unions, every box at the
// origin so that every pair overlaps, or spread out along x when "spread" is given. Prints the
// phases' wall times in ms, once one by one and once as CsgShape::select, then the peak memory
// and CPU time at the end of the selection, before the matrix text; /usr/bin/time -v gives
// those of the run.
//
//   tarnel_select_bench A B [spread]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "csg/model/CsgProductGraphs.h"
#include "csg/render/CsgShape.h"

namespace {

std::string boxModel(int unioned, int subtracted, bool spread) {
  std::ostringstream text;
  const auto box = [&](const std::string& name, int index) {
    text << name << index << " = box red";
    if (spread) text << " translate " << index * 3 << " 0 0";
    text << '\n';
  };
  for (int i = 0; i < unioned; ++i) box("a", i);
  for (int i = 0; i < subtracted; ++i) box("b", i);
  // Balanced unions, as chains of many thousands would be nested too deeply for the reader.
  const std::function<void(const std::string&, int, int)> unionOf = [&](const std::string& name,
                                                                        int first, int last) {
    if (last - first == 1) {
      text << name << first;
      return;
    }
    const int middle = (first + last) / 2;
    text << '(';
    unionOf(name, first, middle);
    text << '+';
    unionOf(name, middle, last);
    text << ')';
  };
  text << "Tree = (";
  unionOf("a", 0, unioned);
  text << '-';
  unionOf("b", 0, subtracted);
  text << ")\n";
  return text.str();
}

double msSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: tarnel_select_bench A B [spread]\n");
    return 2;
  }
  const std::string text = boxModel(std::atoi(argv[1]), std::atoi(argv[2]),
                                    argc > 3 && std::string(argv[3]) == "spread");
  auto start = std::chrono::steady_clock::now();
  CsgShape shape;
  std::istringstream in(text);
  if (!shape.read(in)) return 1;
  const double readMs = msSince(start);
  // The phases of the selection one by one, then the selection itself.
  start = std::chrono::steady_clock::now();
  std::optional<CsgProducts> products = normalize(shape.trees.front());
  const double normalizeMs = msSince(start);
  start = std::chrono::steady_clock::now();
  if (products) products->simplify();
  const double simplifyMs = msSince(start);
  start = std::chrono::steady_clock::now();
  if (products) buildOverlapGraphs(*products);
  const double graphsMs = msSince(start);
  products.reset();
  std::printf("normalize %.1f ms, simplify %.1f ms, graphs %.1f ms\n", normalizeMs, simplifyMs,
              graphsMs);
  start = std::chrono::steady_clock::now();
  const bool selected = shape.select(0);
  const double selectMs = msSince(start);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak memory after the selection %ld KB, CPU time so far %.1f ms\n", usage.ru_maxrss,
              usage.ru_utime.tv_sec * 1e3 + usage.ru_utime.tv_usec / 1e3 +
                  usage.ru_stime.tv_sec * 1e3 + usage.ru_stime.tv_usec / 1e3);
  start = std::chrono::steady_clock::now();
  const std::size_t matrixBytes = overlapMatrixText(shape.products()).size();
  const double matrixMs = msSince(start);
  std::printf(
      "text %zu bytes, read %.1f ms, select %s %.1f ms (%d products), matrix text %zu bytes %.1f "
      "ms\n",
      text.size(), readMs, selected ? "ok" : "refused", selectMs, shape.productCount(), matrixBytes,
      matrixMs);
  return 0;
}
