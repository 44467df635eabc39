// Frame times of the CSG renderers on the model families, or the loading times of models that
// grow to a hundred thousand primitives, as a markdown table on standard output; progress goes
// to standard error, so that a long run is never silent.
//
// Every scene is drawn in a 512 x 512 window through CsgShape in each mode: one warm-up frame,
// then frames until the frame count or the time budget of the mode runs out (at least one).
// A warm-up frame that alone exceeds the budget is the mode's only measurement. Each frame of a
// CSG mode is followed by a Preview frame, and the mode's ratio to Preview is taken against
// those, since the speed of a shared machine drifts over seconds.
// Each frame is cleared, drawn and finished with glFinish, and timed on the steady clock: the
// C library clock() counts the CPU time of all of llvmpipe's threads, not the time a user waits.
//
//   tarnel_bench [--frames N] [--seconds S] [scene ...]
//   tarnel_bench --scale [--sizes N,N,...]
//   tarnel_bench --against OLD [--frames N] [--seconds S] [scene ...]
//   tarnel_bench --against OLD --scale [--sizes N,N,...]
//   tarnel_bench --serve
//
// --frames caps the frames per scene and mode (default 10), --seconds the time spent on one
// (default 2); scene names such as "Cheese 100" limit the run to those scenes.
// --scale times reading, selecting and the first frames of a union of n spheres on a grid, of
// one box minus n spheres, and of the n products of the box minus each sphere, for each n of
// --sizes (default 1000,4000,10000,40000,100000).
//
// --against OLD compares this binary with another build of the benchmark, OLD (scripts/bench
// --against builds an older revision with this file in it): both run as servers of frames
// (--serve, a command a line on standard input, an answer a line on standard output), and
// this process, which opens no window, asks them for frames in turn, one of each binary in
// every pair and the first of a pair alternating. A shared machine's speed drifts by two times
// within minutes, so only frames drawn side by side give a ratio; each row reports new time
// over old time, the median of the pairs' ratios and their spread, whether the two binaries
// drew the same pictures (colour and depth of the first frame) and counted the same
// statistics in every frame.
#include <GL/freeglut.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "apps/viewer/CsgModelLibrary.h"
#include "bench/MengerSponge.h"
#include "csg/model/CsgModelFamilies.h"
#include "csg/model/CsgNode.h"
#include "csg/model/CsgProducts.h"
#include "csg/model/CsgStatistics.h"
#include "csg/render/CsgAlgorithm.h"
#include "csg/render/CsgShape.h"
#include "csg/verify/CsgReference.h"
#include "toolkit/math/BoundingBox.h"
#include "toolkit/math/Matrix.h"
#include "toolkit/math/Vector.h"

namespace {

constexpr int windowSize = 512;

struct Scene {
  std::string name;
  std::string text;
  // The modes that rely on any of these CsgUse flags are left out of the default run because
  // a single frame takes minutes here; naming the scene on the command line runs them too.
  unsigned int slowFor = 0;
};

// The text of the viewer's built-in model of that label; empty when there is none.
std::string builtInModelText(const std::string& label) {
  for (const BuiltInModel& model : builtInModels()) {
    if (label == model.label) return model.text();
  }
  return {};
}

// The spheres S<first> to S<last - 1> joined by one operation in nested pairs, so that the text
// nests only as deep as the logarithm of the count.
void balancedTree(std::ostringstream& text, char operation, int first, int last) {
  if (last - first == 1) {
    text << 'S' << first;
    return;
  }
  const int middle = (first + last) / 2;
  text << '(';
  balancedTree(text, operation, first, middle);
  text << operation;
  balancedTree(text, operation, middle, last);
  text << ')';
}

// The models of the scale section, each of n spheres of radius 1 on a square grid of spacing
// 1.5, so that neighbours overlap.
struct Family {
  const char* name;
  // A box under the grid, the spheres sitting on its top face, and the tree the box minus
  // the spheres joined by the operation.
  bool box;
  char operation;
};

// A union of the spheres: n products of one item. The box minus their union: one product of
// n + 1 items. The box minus their intersection: n products (B-Si), all of which share their
// one intersected item.
const Family scaleFamilies[] = {{"Union of spheres", false, '+'},
                                {"Box minus spheres", true, '+'},
                                {"Box minus each sphere", true, '.'}};

std::string scaleModelText(const Family& family, int n) {
  int side = 1;
  while (side * side < n) ++side;
  const double spacing = 1.5;
  std::ostringstream text;
  if (family.box) {
    const double half = (side - 1) * spacing / 2.0 + 1.0;
    text << "B = box gray70 scale " << half << ' ' << half << " 1 translate "
         << (side - 1) * spacing / 2.0 << ' ' << (side - 1) * spacing / 2.0 << " 0\n";
  }
  for (int i = 0; i < n; ++i) {
    text << 'S' << i << " = sphere " << (family.box ? "orange" : "skyBlue") << " translate "
         << (i % side) * spacing << ' ' << (i / side) * spacing << ' ' << (family.box ? 1 : 0)
         << '\n';
  }
  text << "Tree = " << (family.box ? "(B-" : "");
  balancedTree(text, family.operation, 0, n);
  text << (family.box ? ")\n" : "\n");
  return text.str();
}

std::vector<Scene> scenes() {
  return {
      {"Cylinders 10", cylindersModelText(10)},
      {"Cylinders 50", cylindersModelText(50)},
      {"Cylinders 100", cylindersModelText(100), csgUsesLayers},
      {"Cheese 50", cheeseModelText(50)},
      {"Cheese 100", cheeseModelText(100)},
      {"Drilling 50", drillingModelText(50)},
      {"Drilling 100", drillingModelText(100)},
      {"Drilling 200", drillingModelText(200)},
      {"Gadget", builtInModelText("Gadget")},
      {"Menger sponge 3", mengerSpongeModelText(3)},
      {"Union of spheres 10000", scaleModelText(scaleFamilies[0], 10000)},
  };
}

// Preview, then every image-space algorithm in the table's order.
std::vector<int> benchModes() {
  std::vector<int> modes{csgModePreview};
  for (const CsgAlgorithm& algorithm : csgImageSpaceAlgorithms()) modes.push_back(algorithm.mode);
  return modes;
}

const char* modeLabel(int mode) {
  return csgAlgorithm(mode).shortName;
}

// The scene is seen from above and to the side, so that drills and holes show their depth.
const Matrix view =
    matrixRotate(Vector(0.0, 0.0, 1.0), 20.0) * matrixRotate(Vector(1.0, 0.0, 0.0), -55.0);

// The box that holds what the tree draws: a union's boxes merged, the overlap of an
// intersection's (its left box when they do not overlap), a difference's left box.
BoundingBox resultBox(const VekShape& shape) {
  BoundingBox box;
  const auto* node = dynamic_cast<const CsgNode*>(&shape);
  if (node == nullptr) {
    shape.boundingBox(box);
    return box;
  }
  box = resultBox(*node->left());
  if (node->operation() == csgDifference) return box;
  const BoundingBox right = resultBox(*node->right());
  if (node->operation() == csgUnion || !box.defined) {
    box.merge(right);
  } else if (box.intersects(right)) {
    box.min = Vector(std::max(box.min.x, right.min.x), std::max(box.min.y, right.min.y),
                     std::max(box.min.z, right.min.z));
    box.max = Vector(std::min(box.max.x, right.max.x), std::min(box.max.y, right.max.y),
                     std::min(box.max.z, right.max.z));
  }
  return box;
}

// The lowest and highest view coordinates of the box's corners, under the model's transform.
void viewExtent(const CsgShape& shape, const BoundingBox& box, Vector& low, Vector& high) {
  low = Vector(1e300, 1e300, 1e300);
  high = Vector(-1e300, -1e300, -1e300);
  for (int corner = 0; corner < 8; ++corner) {
    const Vector local((corner & 1) ? box.max.x : box.min.x, (corner & 2) ? box.max.y : box.min.y,
                       (corner & 4) ? box.max.z : box.min.z);
    const Vector seen = view * (shape.transform * local);
    low = Vector(std::min(low.x, seen.x), std::min(low.y, seen.y), std::min(low.z, seen.z));
    high = Vector(std::max(high.x, seen.x), std::max(high.y, seen.y), std::max(high.z, seen.z));
  }
}

// An orthographic projection that fits the box of the selected tree's result, turned by the
// view, into 90% of the window. Its depth range holds every primitive whole: a primitive cut
// by the near or far plane is no longer a closed solid, and the renderers' counts assume one.
void fitProjection(const CsgShape& shape) {
  Vector low, high;
  viewExtent(shape, resultBox(*shape.current()), low, high);
  const double half = std::max(high.x - low.x, high.y - low.y) / 2.0 / 0.9;
  const double cx = (low.x + high.x) / 2.0;
  const double cy = (low.y + high.y) / 2.0;
  BoundingBox all;
  for (const ReferenceCountPtr<VekShape>& primitive : shape.primitives) {
    BoundingBox part;
    primitive->boundingBox(part);
    all.merge(part);
  }
  viewExtent(shape, all, low, high);
  const double margin = (high.z - low.z) * 0.05 + 1e-3;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(cx - half, cx + half, cy - half, cy + half, -high.z - margin, -low.z + margin);
  glMatrixMode(GL_MODELVIEW);
}

// One light from the viewer's side; the primitives' colours drive the material.
void setUpLighting() {
  const GLfloat position[] = {0.3f, 0.5f, 1.0f, 0.0f};
  glLightfv(GL_LIGHT0, GL_POSITION, position);
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHTING);
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  glEnable(GL_COLOR_MATERIAL);
  // The model's scalings would otherwise change the lengths of the normals.
  glEnable(GL_NORMALIZE);
  glEnable(GL_DEPTH_TEST);
}

double drawFrame(CsgShape& shape) {
  const auto start = std::chrono::steady_clock::now();
  glClearColor(0.2f, 0.2f, 0.3f, 1.0f);
  glClearDepth(1.0);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glLoadIdentity();
  view.glMultMatrix();
  shape.draw();
  glFinish();
  const auto end = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::milli>(end - start).count();
}

// A Preview frame of the shape drawn between the frames of another mode, leaving its mode and
// statistics as they were. The machine's speed drifts over seconds, so each mode is compared
// with Preview frames of its own moment rather than with the Preview row alone.
double drawPreviewFrame(CsgShape& shape) {
  const int mode = shape.mode;
  const CsgStatistics kept = shape.statistics;
  shape.mode = csgModePreview;
  const double ms = drawFrame(shape);
  shape.mode = mode;
  shape.statistics = kept;
  return ms;
}

double median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  const std::size_t n = times.size();
  return n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2.0;
}

// Modes whose first frame is timed at each size. A mode whose first frame took longer than
// this is left out at the family's larger sizes.
const int scaleModes[] = {csgModePreview, csgModeScs};
constexpr double scaleFrameLimitMs = 60000.0;

double millisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

void progress(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::fflush(stderr);
}

// Reading and selecting each family at each size, and the first frame in each scale mode.
// Normal form is the selection's normalisation and simplification alone, timed again on
// their own; the rest of the selection builds the overlap graphs.
int runScale(const std::vector<int>& sizes) {
  std::printf(
      "| Family | n | Primitives | Products | Read ms | Select ms | Normal form ms | Preview "
      "first frame ms | SCS first frame ms |\n");
  std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---:|\n");
  std::fflush(stdout);
  std::string skipped;
  std::string refused;
  for (const Family& family : scaleFamilies) {
    std::vector<bool> tooSlow(std::size(scaleModes), false);
    for (int n : sizes) {
      const std::string label = std::string(family.name) + " " + std::to_string(n);
      const std::string text = scaleModelText(family, n);
      CsgShape shape;
      progress(label + ": reading");
      std::istringstream in(text);
      auto start = std::chrono::steady_clock::now();
      const bool read = shape.read(in);
      const double readMs = millisecondsSince(start);
      progress(label + ": selecting");
      start = std::chrono::steady_clock::now();
      const bool selected = read && shape.select(0);
      const double selectMs = millisecondsSince(start);
      if (!read) {
        std::fprintf(stderr, "%s: the model does not load.\n", label.c_str());
        return 1;
      }
      if (!selected) {
        // The viewer refuses the selection too (select says why): a row without times, and
        // the run goes on.
        std::printf("| %s | %d | %zu | - | %.1f | - | - | - | - |\n", family.name, n,
                    shape.primitives.size(), readMs);
        std::fflush(stdout);
        refused += (refused.empty() ? "" : ", ") + label;
        continue;
      }
      progress(label + ": normal form");
      start = std::chrono::steady_clock::now();
      std::optional<CsgProducts> normalForm = normalize(shape.current());
      normalForm->simplify();
      const double normalFormMs = millisecondsSince(start);

      fitProjection(shape);
      std::string frames;
      for (std::size_t m = 0; m < std::size(scaleModes); ++m) {
        const int mode = scaleModes[m];
        if (tooSlow[m]) {
          frames += " - |";
          skipped += (skipped.empty() ? "" : ", ") + std::string(modeLabel(mode)) + " on " + label;
          continue;
        }
        progress(label + ": " + modeLabel(mode) + ", first frame");
        shape.mode = mode;
        const double frameMs = drawFrame(shape);
        char cell[32];
        std::snprintf(cell, sizeof cell, " %.1f |", frameMs);
        frames += cell;
        tooSlow[m] = frameMs > scaleFrameLimitMs;
        glutSwapBuffers();
        glutMainLoopEvent();
        if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
          std::fprintf(stderr, "%s, %s: GL error 0x%04x\n", label.c_str(), modeLabel(mode), error);
        }
      }
      std::printf("| %s | %d | %zu | %d | %.1f | %.1f | %.1f |%s\n", family.name, n,
                  shape.primitives.size(), shape.productCount(), readMs, selectMs, normalFormMs,
                  frames.c_str());
      std::fflush(stdout);
    }
  }
  if (!skipped.empty()) {
    std::printf("\nNot run, since a first frame of a smaller model took more than %.0f s: %s.\n",
                scaleFrameLimitMs / 1000.0, skipped.c_str());
  }
  if (!refused.empty()) {
    std::printf("\nNot selected, since its overlap graphs would exceed the viewer's limit: %s.\n",
                refused.c_str());
  }
  return 0;
}

struct Options {
  int frames = 10;
  double seconds = 2.0;
  std::vector<std::string> only;
  bool scale = false;
  std::vector<int> sizes{1000, 4000, 10000, 40000, 100000};
  bool serve = false;
  // The benchmark binary to compare with; empty for a run of this one alone.
  std::string against;
};

// Whether this run leaves the mode out on the scene, adding "<mode> on <scene>" to skipped if
// so: a mode the scene is slow for runs only when scenes are named.
bool leftOut(const Scene& scene, int mode, const Options& options, std::string& skipped) {
  if ((csgAlgorithm(mode).uses & scene.slowFor) == 0 || !options.only.empty()) return false;
  skipped += (skipped.empty() ? "" : ", ") + std::string(modeLabel(mode)) + " on " + scene.name;
  return true;
}

// A comma-separated list of positive counts.
bool parseSizes(const std::string& text, std::vector<int>& sizes) {
  sizes.clear();
  std::istringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    char* end = nullptr;
    const long value = std::strtol(item.c_str(), &end, 10);
    if (item.empty() || *end != '\0' || value < 1 || value > 10000000) return false;
    sizes.push_back(static_cast<int>(value));
  }
  return !sizes.empty();
}

bool parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--scale") {
      options.scale = true;
    } else if (argument == "--serve") {
      options.serve = true;
    } else if (argument == "--against" && i + 1 < argc) {
      options.against = argv[++i];
    } else if (argument == "--sizes" && i + 1 < argc) {
      if (!parseSizes(argv[++i], options.sizes)) return false;
    } else if ((argument == "--frames" || argument == "--seconds") && i + 1 < argc) {
      char* end = nullptr;
      const double value = std::strtod(argv[++i], &end);
      if (*end != '\0' || !(value > 0.0)) return false;
      if (argument == "--frames")
        options.frames = std::max(1, static_cast<int>(value));
      else
        options.seconds = value;
    } else if (!argument.empty() && argument[0] == '-') {
      return false;
    } else {
      options.only.push_back(argument);
    }
  }
  return true;
}

// The mean of a statistic over the timed frames, or "-" when no renderer counted it.
template <typename T>
std::string mean(const CsgStatistic<T>& statistic, const char* format = "%.0f") {
  if (!statistic.active || statistic.count == 0) return "-";
  char text[32];
  std::snprintf(text, sizeof text, format, statistic.mean());
  return text;
}

// The time spent choosing subtraction sequences as a share of the renderer's draw time.
std::string encodeShare(const CsgStatistics& s) {
  if (!s.encodeTime.active || !s.drawTime.active || s.drawTime.sum <= 0) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f%%",
                100.0 * static_cast<double>(s.encodeTime.sum) / s.drawTime.sum);
  return text;
}

std::string row(const std::string& scene, std::size_t primitives, int mode,
                const std::string& frames, double median, double preview, const CsgStatistics& s) {
  char times[96];
  std::snprintf(times, sizeof times, "| %s | %.2f | %.2f |", frames.c_str(), median,
                median / preview);
  return "| " + scene + " | " + std::to_string(primitives) + " | " + modeLabel(mode) + " " + times +
         " " + mean(s.subtractions) + " | " + mean(s.intersections) + " | " +
         mean(s.depthComplexity) + " | " + mean(s.depthClears) + " | " + mean(s.depthReads) +
         " | " + mean(s.depthWrites) + " | " + mean(s.stencilClears) + " | " +
         mean(s.stencilReads) + " | " + mean(s.stencilWrites) + " | " + mean(s.encodeTime, "%.1f") +
         " | " + mean(s.drawTime, "%.1f") + " | " + encodeShare(s) + " |";
}

// The counted statistics of a frame, in the frame table's order; the times are left out, as
// they differ from frame to frame.
std::vector<const CsgStatistic<int>*> signedCounts(const CsgStatistics& s) {
  return {&s.subtractions, &s.intersections, &s.depthComplexity};
}
std::vector<const CsgStatistic<unsigned int>*> unsignedCounts(const CsgStatistics& s) {
  return {&s.depthClears,   &s.depthReads,   &s.depthWrites,
          &s.stencilClears, &s.stencilReads, &s.stencilWrites};
}
const char* const countLabels[] = {"Subtractions",   "Intersections", "Depth complexity",
                                   "Depth clears",   "Depth reads",   "Depth writes",
                                   "Stencil clears", "Stencil reads", "Stencil writes"};
constexpr std::size_t countCount = std::size(countLabels);

// The counts of the frame just drawn, "-" for those no renderer counted, blank-separated.
std::string frameCounts(const CsgStatistics& s) {
  std::string text;
  const auto add = [&text](bool active, long long value) {
    text += text.empty() ? "" : " ";
    text += active ? std::to_string(value) : "-";
  };
  for (const CsgStatistic<int>* c : signedCounts(s)) add(c->active && c->count > 0, c->last);
  for (const CsgStatistic<unsigned int>* c : unsignedCounts(s)) {
    add(c->active && c->count > 0, c->last);
  }
  return text;
}

// A 64-bit FNV-1a hash of the colour and depth buffers of the window: equal pictures, equal
// hashes; any changed pixel changes it but for a chance of one in 2^64.
std::string pictureHash() {
  std::vector<unsigned char> colour(static_cast<std::size_t>(windowSize) * windowSize * 4);
  std::vector<GLuint> depth(static_cast<std::size_t>(windowSize) * windowSize);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, windowSize, windowSize, GL_RGBA, GL_UNSIGNED_BYTE, colour.data());
  glReadPixels(0, 0, windowSize, windowSize, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, depth.data());
  std::uint64_t hash = 14695981039346656037ull;
  const auto mix = [&hash](const unsigned char* bytes, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  };
  mix(colour.data(), colour.size());
  mix(reinterpret_cast<const unsigned char*>(depth.data()), depth.size() * sizeof(GLuint));
  char text[20];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// Frames on request, for a comparing run (--against). One command a line, one answer a line:
//   scene NAME           loads a scene of the frame table: "ok PRIMITIVES", or "no"
//   scale FAMILY N       loads family 0, 1 or 2 of the scale section at size n, timing the
//                        read and the selection: "ok PRIMITIVES PRODUCTS READMS SELECTMS", or "no"
//   frame MODE           draws one frame in the mode: "MS" and the frame's counts
//   picture              the hash of the colour and depth the last frame left
//   renderer             the GL renderer and the GL version, a tab between them
// The process ends at "quit" or at the end of its input.
int serve() {
  std::unique_ptr<CsgShape> shape;
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream command(line);
    std::string verb;
    command >> verb;
    std::string answer = "no";
    if (verb == "scene") {
      std::string name;
      std::getline(command >> std::ws, name);
      shape.reset();
      for (const Scene& scene : scenes()) {
        if (scene.name != name) continue;
        auto loaded = std::make_unique<CsgShape>();
        std::istringstream in(scene.text);
        if (loaded->read(in) && loaded->select(0)) {
          fitProjection(*loaded);
          answer = "ok " + std::to_string(loaded->primitives.size());
          shape = std::move(loaded);
        }
      }
    } else if (verb == "scale") {
      std::size_t family = 0;
      int n = 0;
      shape.reset();
      if (command >> family >> n && family < std::size(scaleFamilies) && n > 0) {
        auto loaded = std::make_unique<CsgShape>();
        std::istringstream in(scaleModelText(scaleFamilies[family], n));
        auto start = std::chrono::steady_clock::now();
        const bool read = loaded->read(in);
        const double readMs = millisecondsSince(start);
        start = std::chrono::steady_clock::now();
        const bool selected = read && loaded->select(0);
        const double selectMs = millisecondsSince(start);
        if (selected) {
          fitProjection(*loaded);
          char text[96];
          std::snprintf(text, sizeof text, "ok %zu %d %.3f %.3f", loaded->primitives.size(),
                        loaded->productCount(), readMs, selectMs);
          answer = text;
          shape = std::move(loaded);
        }
      }
    } else if (verb == "frame" && shape) {
      int mode = 0;
      if (command >> mode) {
        shape->mode = mode;
        shape->statistics.reset();
        char ms[32];
        std::snprintf(ms, sizeof ms, "%.3f ", drawFrame(*shape));
        answer = ms + frameCounts(shape->statistics);
        if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
          std::fprintf(stderr, "mode %d: GL error 0x%04x\n", mode, error);
        }
      }
    } else if (verb == "picture" && shape) {
      answer = pictureHash();
    } else if (verb == "renderer") {
      answer = std::string(reinterpret_cast<const char*>(glGetString(GL_RENDERER))) + '\t' +
               reinterpret_cast<const char*>(glGetString(GL_VERSION));
    } else if (verb == "quit") {
      break;
    }
    std::cout << answer << std::endl;
    glutMainLoopEvent();
  }
  return 0;
}

// A benchmark binary running as a server of frames, fed through pipes.
class FrameServer {
 public:
  explicit FrameServer(const std::string& path) : path_(path) {
    int toChild[2];
    int fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(toChild[0], STDIN_FILENO);
      dup2(fromChild[1], STDOUT_FILENO);
      close(toChild[0]);
      close(toChild[1]);
      close(fromChild[0]);
      close(fromChild[1]);
      execl(path.c_str(), path.c_str(), "--serve", static_cast<char*>(nullptr));
      std::perror(path.c_str());
      _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    to_ = fdopen(toChild[1], "w");
    from_ = fdopen(fromChild[0], "r");
  }
  ~FrameServer() {
    if (to_ != nullptr) {
      std::fputs("quit\n", to_);
      std::fclose(to_);
    }
    if (from_ != nullptr) std::fclose(from_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  FrameServer(const FrameServer&) = delete;
  FrameServer& operator=(const FrameServer&) = delete;

  // The answer to one command; empty when the server is gone.
  std::string ask(const std::string& command) {
    if (to_ == nullptr || from_ == nullptr) return {};
    std::fprintf(to_, "%s\n", command.c_str());
    std::fflush(to_);
    std::string answer;
    for (int c = std::fgetc(from_); c != EOF && c != '\n'; c = std::fgetc(from_)) {
      answer += static_cast<char>(c);
    }
    return answer;
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  pid_t pid_ = -1;
  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
};

// The header lines that name the GL renderer and version the server draws with.
std::string rendererLines(FrameServer& server) {
  const std::string answer = server.ask("renderer");
  const std::size_t tab = answer.find('\t');
  if (tab == std::string::npos) return "GL renderer: unknown  ";
  return "GL renderer: " + answer.substr(0, tab) + "  \nGL version: " + answer.substr(tab + 1) +
         "  ";
}

// One frame as a server reported it.
struct Frame {
  double ms = 0.0;
  std::string counts;
};

bool askFrame(FrameServer& server, int mode, Frame& frame) {
  std::istringstream answer(server.ask("frame " + std::to_string(mode)));
  if (!(answer >> frame.ms)) return false;
  std::getline(answer >> std::ws, frame.counts);
  return true;
}

// A frame of each binary, the first of the two alternating with the pair's index.
bool askPair(FrameServer& fresh, FrameServer& old, int mode, std::size_t index, Frame& freshFrame,
             Frame& oldFrame) {
  if (index % 2 == 0) return askFrame(fresh, mode, freshFrame) && askFrame(old, mode, oldFrame);
  return askFrame(old, mode, oldFrame) && askFrame(fresh, mode, freshFrame);
}

// "0.52 (1.20 - 0.48)": a median ratio and the spread of the pairs' ratios, lowest to highest.
std::string ratioCell(std::vector<double> ratios) {
  char text[64];
  std::sort(ratios.begin(), ratios.end());
  if (ratios.size() == 1) {
    std::snprintf(text, sizeof text, "%.2f", ratios[0]);
  } else {
    std::snprintf(text, sizeof text, "%.2f (%.2f - %.2f)", median(ratios), ratios.front(),
                  ratios.back());
  }
  return text;
}

// The mean of each count over the frames, "-" for those not counted.
std::string countCells(const std::vector<Frame>& frames) {
  std::vector<double> sums(countCount, 0.0);
  std::vector<bool> counted(countCount, true);
  for (const Frame& frame : frames) {
    std::istringstream in(frame.counts);
    for (std::size_t i = 0; i < countCount; ++i) {
      std::string word;
      in >> word;
      if (word == "-" || word.empty()) {
        counted[i] = false;
      } else {
        sums[i] += std::strtod(word.c_str(), nullptr);
      }
    }
  }
  std::string cells;
  for (std::size_t i = 0; i < countCount; ++i) {
    char cell[32];
    std::snprintf(cell, sizeof cell, " %.0f |", sums[i] / static_cast<double>(frames.size()));
    cells += counted[i] && !frames.empty() ? std::string(cell) : " - |";
  }
  return cells;
}

// Loads the same model into both servers, the first alternating with index; false with the
// message printed when either refuses it.
bool loadBoth(FrameServer& fresh, FrameServer& old, const std::string& command, std::size_t index,
              std::string& freshAnswer, std::string& oldAnswer) {
  if (index % 2 == 0) {
    freshAnswer = fresh.ask(command);
    oldAnswer = old.ask(command);
  } else {
    oldAnswer = old.ask(command);
    freshAnswer = fresh.ask(command);
  }
  const bool loaded = freshAnswer.rfind("ok", 0) == 0 && oldAnswer.rfind("ok", 0) == 0;
  if (!loaded) {
    std::fprintf(stderr, "%s: new answers \"%s\", old \"%s\"\n", command.c_str(),
                 freshAnswer.c_str(), oldAnswer.c_str());
  }
  return loaded;
}

// The frame table of a comparing run: new time over old time per scene and mode.
int compareFrames(FrameServer& fresh, FrameServer& old, const Options& options) {
  std::printf(
      "%s\nNew: %s  \nOld: %s  \nWindow: %d x %d, up to %d pairs of frames or %g s per scene and "
      "mode after one warm-up pair; a warm-up pair longer than that is the mode's only "
      "measurement. A pair is one frame of each binary, drawn one after the other, the first "
      "alternating. New / old is the median of the pairs' ratios, lowest and highest in "
      "brackets; lower is better. Pictures compares the colour and depth of the warm-up frames, "
      "Counts the statistics of every frame; the counts shown are the new binary's.\n\n",
      rendererLines(fresh).c_str(), fresh.path().c_str(), old.path().c_str(), windowSize,
      windowSize, options.frames, options.seconds);
  std::string header =
      "| Scene | Primitives | Mode | Pairs | New ms | Old ms | New / old | "
      "Pictures | Counts |";
  std::string rule = "|---|---:|---|---:|---:|---:|---:|---|---|";
  for (const char* label : countLabels) {
    header += std::string(" ") + label + " |";
    rule += "---:|";
  }
  std::printf("%s\n%s\n", header.c_str(), rule.c_str());
  std::fflush(stdout);
  std::string skipped;
  std::string refused;
  std::size_t loads = 0;
  for (const Scene& scene : scenes()) {
    const bool named =
        std::find(options.only.begin(), options.only.end(), scene.name) != options.only.end();
    if (!options.only.empty() && !named) continue;
    std::string freshAnswer, oldAnswer;
    progress(scene.name + ": loading");
    if (!loadBoth(fresh, old, "scene " + scene.name, loads++, freshAnswer, oldAnswer)) {
      refused += (refused.empty() ? "" : ", ") + scene.name;
      continue;
    }
    const std::string primitives = freshAnswer.substr(3);
    for (int mode : benchModes()) {
      if (leftOut(scene, mode, options, skipped)) continue;
      const std::string where = scene.name + ", " + modeLabel(mode) + ", pair ";
      progress(where + "1 (warm-up)");
      Frame freshFrame, oldFrame;
      if (!askPair(fresh, old, mode, 0, freshFrame, oldFrame)) {
        std::fprintf(stderr, "%s: a server stopped answering.\n", scene.name.c_str());
        return 1;
      }
      const bool samePicture = fresh.ask("picture") == old.ask("picture");
      bool sameCounts = freshFrame.counts == oldFrame.counts;
      const double budget = options.seconds * 1000.0;
      std::vector<Frame> freshFrames{freshFrame};
      std::vector<Frame> oldFrames{oldFrame};
      const bool warmUpOnly = std::max(freshFrame.ms, oldFrame.ms) > budget;
      if (!warmUpOnly) {
        freshFrames.clear();
        oldFrames.clear();
        double spent = 0.0;
        while (static_cast<int>(freshFrames.size()) < options.frames && spent < budget) {
          progress(where + std::to_string(freshFrames.size() + 1) + " of at most " +
                   std::to_string(options.frames));
          if (!askPair(fresh, old, mode, freshFrames.size(), freshFrame, oldFrame)) {
            std::fprintf(stderr, "%s: a server stopped answering.\n", scene.name.c_str());
            return 1;
          }
          sameCounts = sameCounts && freshFrame.counts == oldFrame.counts;
          freshFrames.push_back(freshFrame);
          oldFrames.push_back(oldFrame);
          spent += std::max(freshFrame.ms, oldFrame.ms);
        }
      }
      std::vector<double> freshMs, oldMs, ratios;
      for (std::size_t i = 0; i < freshFrames.size(); ++i) {
        freshMs.push_back(freshFrames[i].ms);
        oldMs.push_back(oldFrames[i].ms);
        ratios.push_back(freshFrames[i].ms / oldFrames[i].ms);
      }
      char times[96];
      std::snprintf(times, sizeof times, "%.2f | %.2f |", median(freshMs), median(oldMs));
      std::printf("| %s | %s | %s | %s | %s %s | %s | %s |%s\n", scene.name.c_str(),
                  primitives.c_str(), modeLabel(mode),
                  warmUpOnly ? "1 (warm-up)" : std::to_string(freshFrames.size()).c_str(), times,
                  ratioCell(ratios).c_str(), samePicture ? "same" : "DIFFER",
                  sameCounts ? "same" : "DIFFER", countCells(freshFrames).c_str());
      std::fflush(stdout);
    }
  }
  if (!skipped.empty()) {
    std::printf(
        "\nNot run, since one frame takes close to a minute or more: %s. Name the scene "
        "to run them.\n",
        skipped.c_str());
  }
  if (!refused.empty()) {
    std::printf("\nNot run, since a binary could not load the scene: %s.\n", refused.c_str());
  }
  return 0;
}

// The scale section of a comparing run: both binaries read, select and draw the first frames
// of each model side by side.
int compareScale(FrameServer& fresh, FrameServer& old, const Options& options) {
  std::printf(
      "%s\nNew: %s  \nOld: %s  \nWindow: %d x %d. Each cell is new over old, then the new and "
      "the old milliseconds; every step is done once by each binary, one after the other, the "
      "first alternating. Read is the model text read into primitives and trees; Select "
      "normalises and simplifies the tree and builds the overlap graphs; first frames are "
      "single frames, timed to glFinish, the Preview frame first.\n\n",
      rendererLines(fresh).c_str(), fresh.path().c_str(), old.path().c_str(), windowSize,
      windowSize);
  std::printf(
      "| Family | n | Primitives | Products | Read | Select | Preview first frame | SCS first "
      "frame | Pictures | Counts |\n");
  std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---|---|\n");
  std::fflush(stdout);
  std::string skipped;
  std::size_t steps = 0;
  const auto cell = [](double newMs, double oldMs) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f (%.2f / %.2f)", newMs / oldMs, newMs, oldMs);
    return std::string(text);
  };
  for (std::size_t f = 0; f < std::size(scaleFamilies); ++f) {
    const Family& family = scaleFamilies[f];
    std::vector<bool> tooSlow(std::size(scaleModes), false);
    for (int n : options.sizes) {
      const std::string label = std::string(family.name) + " " + std::to_string(n);
      progress(label + ": reading and selecting");
      std::string freshAnswer, oldAnswer;
      if (!loadBoth(fresh, old, "scale " + std::to_string(f) + " " + std::to_string(n), steps++,
                    freshAnswer, oldAnswer)) {
        std::printf("| %s | %d | - | - | - | - | - | - | - | - |\n", family.name, n);
        continue;
      }
      std::istringstream freshIn(freshAnswer.substr(3));
      std::istringstream oldIn(oldAnswer.substr(3));
      std::size_t primitives = 0;
      int products = 0;
      double freshRead = 0, freshSelect = 0, oldRead = 0, oldSelect = 0;
      std::size_t oldPrimitives = 0;
      int oldProducts = 0;
      freshIn >> primitives >> products >> freshRead >> freshSelect;
      oldIn >> oldPrimitives >> oldProducts >> oldRead >> oldSelect;
      std::string frames;
      bool samePictures = true;
      bool sameCounts = oldPrimitives == primitives && oldProducts == products;
      for (std::size_t m = 0; m < std::size(scaleModes); ++m) {
        const int mode = scaleModes[m];
        if (tooSlow[m]) {
          frames += " - |";
          skipped += (skipped.empty() ? "" : ", ") + std::string(modeLabel(mode)) + " on " + label;
          continue;
        }
        progress(label + ": " + modeLabel(mode) + ", first frames");
        Frame freshFrame, oldFrame;
        if (!askPair(fresh, old, mode, steps++, freshFrame, oldFrame)) {
          std::fprintf(stderr, "%s: a server stopped answering.\n", label.c_str());
          return 1;
        }
        samePictures = samePictures && fresh.ask("picture") == old.ask("picture");
        sameCounts = sameCounts && freshFrame.counts == oldFrame.counts;
        frames += " " + cell(freshFrame.ms, oldFrame.ms) + " |";
        tooSlow[m] = std::max(freshFrame.ms, oldFrame.ms) > scaleFrameLimitMs;
      }
      std::printf("| %s | %d | %zu | %d | %s | %s |%s %s | %s |\n", family.name, n, primitives,
                  products, cell(freshRead, oldRead).c_str(), cell(freshSelect, oldSelect).c_str(),
                  frames.c_str(), samePictures ? "same" : "DIFFER", sameCounts ? "same" : "DIFFER");
      std::fflush(stdout);
    }
  }
  if (!skipped.empty()) {
    std::printf("\nNot run, since a first frame of a smaller model took more than %.0f s: %s.\n",
                scaleFrameLimitMs / 1000.0, skipped.c_str());
  }
  return 0;
}

// The comparing run: this binary and the old one as servers, this process between them.
int compare(const Options& options) {
  char self[4096];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) {
    std::fprintf(stderr, "tarnel_bench: cannot find its own binary.\n");
    return 1;
  }
  self[length] = '\0';
  // A server that is gone must not end this process as it writes to it: its answers are empty.
  std::signal(SIGPIPE, SIG_IGN);
  FrameServer fresh(self);
  FrameServer old(options.against);
  for (FrameServer* server : {&fresh, &old}) {
    if (server->ask("renderer").empty()) {
      std::fprintf(stderr, "tarnel_bench: %s does not serve frames.\n", server->path().c_str());
      return 1;
    }
  }
  return options.scale ? compareScale(fresh, old, options) : compareFrames(fresh, old, options);
}

}  // namespace

// The exact reference on Drilling 200 in the frame table's view: one render, timed from the
// tree to the image, as the viewer's Verify command computes it beside a frame. Runs after
// the frame table, or alone when "Exact reference" is the scene named.
void referenceRow() {
  CsgShape shape;
  std::istringstream in(drillingModelText(200));
  if (!shape.read(in) || !shape.select(0)) return;
  fitProjection(shape);
  progress("Drilling 200, exact reference");
  CsgView frame;
  frame.width = frame.height = windowSize;
  frame.projection = Matrix(GL_PROJECTION_MATRIX);
  frame.modelView = shape.transform * shape.transformation() * view;
  const auto start = std::chrono::steady_clock::now();
  const CsgReferenceImage image = CsgReference(shape.current()).render(frame);
  const double ms = millisecondsSince(start);
  std::size_t covered = 0;
  for (bool c : image.covered) covered += c;
  std::printf(
      "\nExact reference (csg/verify) on Drilling 200 at %d x %d, %u threads: %.0f ms "
      "(%zu pixels covered).\n",
      windowSize, windowSize, std::max(1u, std::thread::hardware_concurrency()), ms, covered);
}

int main(int argc, char** argv) {
  Options options;
  if (!parse(argc, argv, options) || (options.serve && !options.against.empty())) {
    std::fprintf(stderr,
                 "usage: tarnel_bench [--frames N] [--seconds S] [scene ...]\n"
                 "       tarnel_bench --scale [--sizes N,N,...]\n"
                 "       tarnel_bench --against OLD [--frames N] [--seconds S] [scene ...]\n"
                 "       tarnel_bench --against OLD --scale [--sizes N,N,...]\n"
                 "       tarnel_bench --serve\n");
    return 2;
  }
  // The comparing process draws nothing: its two servers do.
  if (!options.against.empty()) return compare(options);
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL);
  glutInitWindowSize(windowSize, windowSize);
  glutCreateWindow("tarnel benchmark");
  glutDisplayFunc([] {});
  glutMainLoopEvent();
  glViewport(0, 0, windowSize, windowSize);
  setUpLighting();

  if (options.serve) return serve();
  if (options.scale) {
    std::printf(
        "GL renderer: %s  \nGL version: %s  \nWindow: %d x %d. Read is the model text read into "
        "primitives and trees; Select normalises and simplifies the tree and builds the overlap "
        "graphs (the viewer's menus are not built); Normal form is the normalisation and "
        "simplification alone. First frames are single frames, timed to glFinish.\n\n",
        reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
        reinterpret_cast<const char*>(glGetString(GL_VERSION)), windowSize, windowSize);
    return runScale(options.sizes);
  }

  std::printf(
      "GL renderer: %s  \nGL version: %s  \nWindow: %d x %d, up to %d frames or %g s "
      "per scene and mode after one warm-up frame; a warm-up frame longer than that is the "
      "mode's only measurement. x Preview is a mode's median over the median of the Preview "
      "frames drawn one after each of its frames, as the machine's speed drifts.\n\n",
      reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
      reinterpret_cast<const char*>(glGetString(GL_VERSION)), windowSize, windowSize,
      options.frames, options.seconds);
  std::printf(
      "| Scene | Primitives | Mode | Frames | Median ms | x Preview | Subtractions | Intersections "
      "| "
      "Depth complexity | Depth clears | Depth reads | Depth writes | Stencil clears | "
      "Stencil reads | Stencil writes | Encode ms | Draw ms | Encode / draw |\n");
  std::printf(
      "|---|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
      "\n");
  std::fflush(stdout);

  std::string skipped;
  for (const Scene& scene : scenes()) {
    if (!options.only.empty() &&
        std::find(options.only.begin(), options.only.end(), scene.name) == options.only.end()) {
      continue;
    }
    CsgShape shape;
    std::istringstream in(scene.text);
    if (!shape.read(in) || !shape.select(0)) {
      std::fprintf(stderr, "%s: the model does not load.\n", scene.name.c_str());
      return 1;
    }
    fitProjection(shape);
    for (int mode : benchModes()) {
      if (leftOut(scene, mode, options, skipped)) continue;
      shape.mode = mode;
      shape.statistics.reset();
      const std::string where = scene.name + ", " + modeLabel(mode) + ", frame ";
      progress(where + "1 (warm-up)");
      const double budget = options.seconds * 1000.0;
      const bool interleave = mode != csgModePreview;
      std::vector<double> times{drawFrame(shape)};
      std::vector<double> previews;
      // A warm-up frame longer than the budget is the one measurement of its mode: the
      // first-use costs it carries are small against such a frame.
      const bool warmUpOnly = times[0] > budget;
      if (warmUpOnly && interleave) previews.push_back(drawPreviewFrame(shape));
      if (!warmUpOnly) {
        times.clear();
        shape.statistics.reset();
        double spent = 0.0;
        while (static_cast<int>(times.size()) < options.frames && spent < budget) {
          progress(where + std::to_string(times.size() + 1) + " of at most " +
                   std::to_string(options.frames));
          times.push_back(drawFrame(shape));
          spent += times.back();
          if (interleave) previews.push_back(drawPreviewFrame(shape));
        }
      }
      const double modeMedian = median(times);
      const double preview = interleave ? median(previews) : modeMedian;
      std::printf("%s\n", row(scene.name, shape.primitives.size(), mode,
                              warmUpOnly ? "1 (warm-up)" : std::to_string(times.size()), modeMedian,
                              preview, shape.statistics)
                              .c_str());
      std::fflush(stdout);
      glutSwapBuffers();
      glutMainLoopEvent();
      if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
        std::fprintf(stderr, "%s, %s: GL error 0x%04x\n", scene.name.c_str(), modeLabel(mode),
                     error);
      }
    }
  }
  if (!skipped.empty()) {
    std::printf(
        "\nNot run, since one frame takes close to a minute or more: %s. Name the scene "
        "to run them.\n",
        skipped.c_str());
  }
  if (options.only.empty() ||
      std::find(options.only.begin(), options.only.end(), "Exact reference") != options.only.end())
    referenceRow();
  return 0;
}
