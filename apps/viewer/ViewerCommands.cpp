// The viewer's commands in one table, and the menus made from the tables.
#include <climits>
#include <cstring>

#include "apps/viewer/CsgModelLibrary.h"
#include "apps/viewer/CsgViewer.h"

namespace {

// value + step, held at INT_MAX and INT_MIN instead of overflowing.
void stepSaturating(int& value, int step) {
  if ((step > 0 && value > INT_MAX - step) || (step < 0 && value < INT_MIN - step)) {
    value = step > 0 ? INT_MAX : INT_MIN;
  } else {
    value += step;
  }
}

}  // namespace

const char examinerKeys[] = "azxcmngbfvio\t\x1bqQ";

const std::vector<ViewerCommand>& CsgViewer::commands() {
  using V = CsgViewer;
  // The Algorithm menu first: one entry per row of the algorithm table.
  const auto withAlgorithms = [](const std::vector<ViewerCommand>& rest) {
    std::vector<ViewerCommand> rows;
    for (const CsgAlgorithm& algorithm : csgAlgorithms) {
      rows.push_back({"", "Algorithm", algorithm.label,
                      [mode = algorithm.mode](V& v, unsigned char) { v.setAlgorithm(mode); }});
    }
    rows.insert(rows.end(), rest.begin(), rest.end());
    return rows;
  };
  static const std::vector<ViewerCommand> table = withAlgorithms({
      {"", "Options/Display", "Fast Manipulation",
       [](V& v, unsigned char) { v.degrade_ = !v.degrade_; }},
      {"", "Options/Display", "Bounding Boxes",
       [](V& v, unsigned char) {
         v.shape_.options.boundingBoxes = !v.shape_.options.boundingBoxes;
       }},
      {"", "Options/Display", "Z Histogram",
       [](V& v, unsigned char) {
         v.toggleAndReport(v.histograms_.zBuffer(), "_histograms.zBuffer()");
       }},
      {" ", "Options/Display", "Benchmark Mode",
       [](V& v, unsigned char) {
         v.toggleAndReport(v.benchmark_, "_benchmark");
         v.setIdleProcessing(v.benchmark_);
       }},
      {"", "Options/Display/Background", "White",
       [](V& v, unsigned char) { v.background_ = VekColor(1.0, 1.0, 1.0, 1.0); }},
      {"", "Options/Display/Background", "Grey",
       [](V& v, unsigned char) { v.background_ = greyBackground(); }},
      {"", "Options/Display/Background", "Black",
       [](V& v, unsigned char) { v.background_ = VekColor(0.0, 0.0, 0.0, 1.0); }},
      {"", "Options/Display/Spin", "Stop", [](V& v, unsigned char) { v.spin(0.0); }},
      {"", "Options/Display/Spin", "Slow", [](V& v, unsigned char) { v.spin(10.0); }},
      {"", "Options/Display/Spin", "Fast", [](V& v, unsigned char) { v.spin(1.0); }},

      {"!", "Options/Info", "Introduction", [](V& v, unsigned char) { v.info_ = pageIntro; }},
      {"@", "Options/Info", "OpenGL Driver", [](V& v, unsigned char) { v.info_ = pageOpenGL; }},
      {"#", "Options/Info", "CSG Information", [](V& v, unsigned char) { v.info_ = pageCsg; }},
      {"$", "Options/Info", "Overlap", [](V& v, unsigned char) { v.info_ = pageAdjacent; }},
      {"%", "Options/Info", "Frame Rate", [](V& v, unsigned char) { v.info_ = pageFrameRate; }},
      {"^", "Options/Info", "Hide", [](V& v, unsigned char) { v.info_ = pageHidden; }},

      {"", "Options/CSG Rendering", "Copy/Draw",
       [](V& v, unsigned char) { v.shape_.options.zBufferCopy = !v.shape_.options.zBufferCopy; }},
      {"/", "Options/CSG Rendering", "Sample K",
       [](V& v, unsigned char) {
         v.toggleAndReport(v.shape_.options.sampleDepthComplexity,
                           "_shape.options().sampleDepthComplexity");
       }},
      {"?", "Options/CSG Rendering", "Overlap Graph",
       [](V& v, unsigned char) {
         v.toggleAndReport(v.shape_.options.overlapGraph, "_shape.options().overlapGraph");
       }},
      {"", "Options/CSG Rendering", "Cull Faces",
       [](V& v, unsigned char) {
         v.toggleAndReport(v.shape_.options.cullFaces, "_shape.options().cullFaces");
       }},
      // Selecting the current index again refreshes the overlap page.
      {"", "Options/CSG Rendering", "Calculate Adjacency",
       [](V& v, unsigned char) { v.select(-1); }},

      {"", "Save", "RGB", [](V& v, unsigned char) { v.saveColorBuffer(); }},
      {"", "Save", "Stencil Buffer", [](V& v, unsigned char) { v.saveStencilBuffer(); }},
      {"", "Save", "Z-Buffer", [](V& v, unsigned char) { v.saveDepthBuffer(); }},
      {";", "Save", "Overlap (LaTeX)",
       [](V& v, unsigned char) { v.writeExport(".txt", &CsgViewer::writeLaTeX); }},
      {"Pp", "Save", "Overlap (dot)",
       [](V& v, unsigned char) { v.writeExport(".dot", &CsgViewer::writeDot); }},
      {"", "Save", "Povray",
       [](V& v, unsigned char) { v.writeExport(".pov", &CsgViewer::writePovray); }},
      {"h", "", "View all", [](V& v, unsigned char) { v.viewAll(); }},
      {"V", "", "Verify", [](V& v, unsigned char) { v.verify(); }},
      {"", "", "Close", [](V& v, unsigned char) { v.close(); }},

      {"0123456789", nullptr, "Select tree or primitive",
       [](V& v, unsigned char key) { v.select(key - '0'); }},
      {".", nullptr, "Real time", [](V& v, unsigned char) { v.toggleRealTime(); }, false, true},
      {"+", nullptr, "More subtractions",
       [](V& v, unsigned char) { stepSaturating(v.shape_.options.limitSubtractions, 1); }},
      {"-", nullptr, "Fewer subtractions",
       [](V& v, unsigned char) { stepSaturating(v.shape_.options.limitSubtractions, -1); }},
      {"l", nullptr, "Next layer",
       [](V& v, unsigned char) { stepSaturating(v.shape_.options.layer, 1); }},
      {"L", nullptr, "Previous layer",
       [](V& v, unsigned char) { stepSaturating(v.shape_.options.layer, -1); }},
      {"R", nullptr, "Random colours", [](V& v, unsigned char) { v.randomColors(); }},
      {"r", nullptr, "Random orientation",
       [](V& v, unsigned char) { v.randomOrientation_ = !v.randomOrientation_; }},
      {"[", nullptr, "Widen depth range", [](V& v, unsigned char) { v.scaleDepthRange(1.25); }},
      {"]", nullptr, "Narrow depth range", [](V& v, unsigned char) { v.scaleDepthRange(0.8); }},
      {"{", nullptr, "Move depth range", [](V& v, unsigned char) { v.moveDepthRange(0.02); }},
      {"}", nullptr, "Move depth range back", [](V& v, unsigned char) { v.moveDepthRange(-0.02); }},
      {"|", nullptr, "Write settings", [](V& v, unsigned char) { v.saveIniFile(); }},
  });
  return table;
}

const ViewerCommand* CsgViewer::commandForKey(unsigned char key) {
  if (key == 0) {
    return nullptr;
  }
  for (const ViewerCommand& command : commands()) {
    if (std::strchr(command.keys, key) != nullptr) {
      return &command;
    }
  }
  return nullptr;
}

MenuNode CsgViewer::commandMenu() {
  MenuNode menu;
  const std::vector<ViewerCommand>& table = commands();
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i].menu != nullptr) {
      addMenuEntry(menu, table[i].menu, table[i].label,
                   menuValue(MenuKind::command, static_cast<int>(i)));
    }
  }
  return menu;
}

MenuNode CsgViewer::modelMenu() {
  MenuNode menu;
  const std::vector<BuiltInModel>& models = builtInModels();
  for (std::size_t i = 0; i < models.size(); ++i) {
    addMenuEntry(menu, models[i].group, models[i].label,
                 menuValue(MenuKind::model, static_cast<int>(i)));
  }
  return menu;
}

MenuNode CsgViewer::primitiveMenu() const {
  return menuList("Primitive", MenuKind::primitive, static_cast<int>(shape_.primitives.size()),
                  [this](int i) { return shape_.primitives[i]->name(); });
}

MenuNode CsgViewer::treeMenu() const {
  return menuList("Tree", MenuKind::tree, static_cast<int>(shape_.trees.size()),
                  [this](int i) { return shape_.trees[i]->description().substr(0, 50); });
}
