// The viewer's info pages: their table and the texts the viewer writes on them.
#include "apps/viewer/CsgViewer.h"
#include "csg/model/CsgProductGraphs.h"
#include "toolkit/data/StringHelpers.h"

namespace {

// Matrices beyond a million characters would not fit the window in any font, and would cost
// memory quadratic in the items of a product.
constexpr double kAdjacencyPageCells = 1048576.0;

const char* const kIntroduction =
    "Tarnel\n"
    "\n"
    "The tarnel developers\n"
    "Image-space CSG rendering\n"
    "4th June 2003\n"
    "\n"
    "Left mouse button for menu.";

}  // namespace

const std::vector<ViewerPage>& CsgViewer::pageRows() {
  using V = CsgViewer;
  // The enum Page names the rows by index.
  static const std::vector<ViewerPage> rows = {
      {"Hidden", "Hide", "^", PageLook::box, nullptr},
      {"Intro", "Introduction", "!", PageLook::box, [](V&) { return std::string(kIntroduction); }},
      {"OpenGL", "OpenGL Driver", "@", PageLook::wrapped, nullptr},
      {"CSG", "CSG Information", "#", PageLook::wrapped, nullptr},
      {"Adjacent", "Overlap", "$", PageLook::box, [](V& v) { return v.adjacencyText(); }},
      {"Frame Rate", "Frame Rate", "%", PageLook::corner, [](V& v) { return v.frameRateText(); }},
      {"Menu", nullptr, "", PageLook::box, nullptr},
      {"Verify", nullptr, "", PageLook::box, nullptr},
  };
  return rows;
}

const std::string& CsgViewer::adjacencyText() {
  if (adjacencyStale_) {
    adjacencyStale_ = false;
    adjacencyText_ = adjacencyPageText(shape_);
  }
  return adjacencyText_;
}

std::string adjacencyPageText(const CsgShape& shape) {
  const double cells = overlapGraphCells(shape.products());
  if (cells > kAdjacencyPageCells) {
    return "The overlap matrices of this selection hold " +
           std::to_string(static_cast<long long>(cells)) + " cells, too many to show.";
  }
  std::string text;
  for (int i = 0; i < shape.productCount(); ++i) {
    if (i > 0 && !text.empty()) {
      text += "\n\n";
    }
    text += shape.product(i).graph.matrixText();
  }
  return text;
}

std::string CsgViewer::frameRateText() const {
  std::string rate;
  stringPrintf(rate, "%s %5.1f fps", csgAlgorithm(shape_.mode).name, meter_.framesPerSecond());
  return rate;
}

std::string CsgViewer::statisticsPage() const {
  std::string text = shape_.statistics.report();
  // A save that failed stays said until one works.
  if (!saveFailure_.empty()) {
    text += "\n" + saveFailure_;
  }
  // Only while the page is shown: the test walks the selection's primitives.
  if (info_ != pageCsg) {
    return text;
  }
  CsgView view;
  view.width = width();
  view.height = height();
  view.modelView = shape_.transform * shape_.transformation() * frameView_;
  const Matrix windowFromModel = view.windowFromModel();
  // Worked out again only for a new view or selection, not on every frame.
  if (depthCutStale_ || windowFromModel != depthCutView_) {
    depthCutStale_ = false;
    depthCutView_ = windowFromModel;
    const std::string cut = depthCutText(depthCut(shape_.products(), windowFromModel));
    depthCutLine_.clear();
    if (!cut.empty()) {
      stringPrintf(depthCutLine_, "\n%-24s %s", "Depth Range:", cut.c_str());
    }
  }
  return text + depthCutLine_;
}

void CsgViewer::drawTextPage() {
  if (browser_.open()) {
    pages_.setText(pageMenu, browser_.listing());
    pages_.draw(pageMenu, *this);
  } else if (pages_.modelErrorShown()) {
    pages_.drawModelError();
  } else {
    pages_.draw(info_, *this);
  }
}
