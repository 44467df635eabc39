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
//
// --frames caps the frames per scene and mode (default 10), --seconds the time spent on one
// (default 2); scene names such as "Cheese 100" limit the run to those scenes.
// --scale times reading, selecting and the first frames of a union of n spheres on a grid, of
// one box minus n spheres, and of the n products of the box minus each sphere, for each n of
// --sizes (default 1000,4000,10000,40000,100000).
#include <GL/freeglut.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "apps/viewer/CsgModelLibrary.h"
#include "csg/model/CsgModelFamilies.h"
#include "csg/model/CsgNode.h"
#include "csg/model/CsgProducts.h"
#include "csg/model/CsgStatistics.h"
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
  // Modes left out of the default run because a single frame takes minutes here; naming
  // the scene on the command line runs them too.
  std::vector<int> slow;
};

// The text of the viewer's built-in model of that label; empty when there is none.
std::string builtInModelText(const std::string& label) {
  for (const BuiltInModel& model : builtInModels()) {
    if (label == model.label) return model.text();
  }
  return {};
}

std::vector<Scene> scenes() {
  return {
      {"Cylinders 10", cylindersModelText(10), {}},
      {"Cylinders 50", cylindersModelText(50), {}},
      {"Cylinders 100",
       cylindersModelText(100),
       {csgModeLayeredGoldfeather, csgModeImprovedLayeredGoldfeather}},
      {"Cheese 50", cheeseModelText(50), {}},
      {"Cheese 100", cheeseModelText(100), {}},
      {"Drilling 50", drillingModelText(50), {}},
      {"Drilling 100", drillingModelText(100), {}},
      {"Drilling 200", drillingModelText(200), {}},
      {"Gadget", builtInModelText("Gadget"), {}},
  };
}

const int benchModes[] = {csgModePreview, csgModeGoldfeather, csgModeLayeredGoldfeather,
                          csgModeImprovedLayeredGoldfeather, csgModeScs};

const char* modeLabel(int mode) {
  switch (mode) {
    case csgModePreview:
      return "Preview";
    case csgModeGoldfeather:
      return "Goldfeather";
    case csgModeLayeredGoldfeather:
      return "Layered";
    case csgModeImprovedLayeredGoldfeather:
      return "Improved Layered";
    default:
      return "SCS";
  }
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
};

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
  glutInit(&argc, argv);
  Options options;
  if (!parse(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: tarnel_bench [--frames N] [--seconds S] [scene ...]\n"
                 "       tarnel_bench --scale [--sizes N,N,...]\n");
    return 2;
  }
  glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL);
  glutInitWindowSize(windowSize, windowSize);
  glutCreateWindow("tarnel benchmark");
  glutDisplayFunc([] {});
  glutMainLoopEvent();
  glViewport(0, 0, windowSize, windowSize);
  setUpLighting();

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
    for (int mode : benchModes) {
      const bool slow = std::find(scene.slow.begin(), scene.slow.end(), mode) != scene.slow.end();
      if (slow && options.only.empty()) {
        skipped +=
            (skipped.empty() ? "" : ", ") + std::string(modeLabel(mode)) + " on " + scene.name;
        continue;
      }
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
