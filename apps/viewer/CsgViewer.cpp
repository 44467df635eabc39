// The viewer window: construction, GL set-up, display cycle, idle step, menus and keys.
#include "apps/viewer/CsgViewer.h"

#include <GL/glu.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>

#include "apps/viewer/CommandLine.h"
#include "apps/viewer/CsgModelLibrary.h"
#include "apps/viewer/DepthRange.h"
#include "apps/viewer/ModelReading.h"
#include "apps/viewer/PovrayScene.h"
#include "csg/model/CsgOverlapGraph.h"
#include "csg/render/CsgZBufferStore.h"
#include "toolkit/data/GlInfo.h"
#include "toolkit/data/PrintableText.h"
#include "toolkit/data/RegularFile.h"
#include "toolkit/data/StringHelpers.h"
#include "toolkit/data/VekFont8x8.h"
#include "toolkit/fields/VekFields.h"
#include "toolkit/fields/VekRegistry.h"
#include "toolkit/framebuffer/DepthCopyCheck.h"
#include "toolkit/math/VekRandom.h"
#include "toolkit/window/GlutMaster.h"

namespace {

// Matrices beyond a million characters would not fit the window in any font, and would cost
// memory quadratic in the items of a product.
constexpr double kAdjacencyPageCells = 1048576.0;

// The per-user store key of the viewer's settings.
const char* const kSettingsKey = "Software\\Tarnel";

const char* const kPageNames[CsgViewer::pageCount] = {"Hidden",   "Intro",      "OpenGL", "CSG",
                                                      "Adjacent", "Frame Rate", "Menu",   "Verify"};

const char* const kIntroduction =
    "Tarnel\n"
    "\n"
    "The tarnel developers\n"
    "Image-space CSG rendering\n"
    "4th June 2003\n"
    "\n"
    "Left mouse button for menu.";

constexpr double kTwoPi = 6.283185307179586;

// How often a watched model file is looked at.
constexpr unsigned int kWatchPeriodMs = 500;

// The viewer's timer values: a look at the watched file; the menus have closed.
constexpr int kWatchLook = 0;
constexpr int kMenusClosed = 1;

// Uniform in [0, 1) from the toolkit's generator.
double uniform() {
  return VekRandom::unitDouble(vekRandom.next());
}

}  // namespace

CsgViewer::CsgViewer(int width, int height, const std::string& settingsText,
                     const std::string& iniFile)
    : GlutWindowExaminer("Tarnel", width, height, 10, 10,
                         GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL),
      background_(greyBackground()),
      settings_(new VekFields("tarnel")),
      browser_(settings_) {
  for (int i = 0; i < pageCount; ++i) {
    ReferenceCountPtr<VekTextOverlay> page(new VekTextOverlay(font_, viewport()));
    if (i == pageFrameRate) {
      page->setHorizontalAlignment(2);
      page->setVerticalAlignment(2);
      page->setBoxOutline(false);
      page->setBoxColor(VekColor(0.0, 0.0, 0.0, 0.25));
    }
    pages_.push_back(page);
  }
  pages_[pageIntro]->setText(kIntroduction);
  // The driver and statistics pages hold lines of a label and values, wider than a small
  // window; they wrap rather than run past its edge.
  pages_[pageOpenGL]->setWrap(true);
  pages_[pageCsg]->setWrap(true);
  // Styled as the info pages, on a red box that tells it apart from them.
  modelErrorPage_ = ReferenceCountPtr<VekTextOverlay>(new VekTextOverlay(font_, viewport()));
  modelErrorPage_->setBoxColor(VekColor(0.6, 0.0, 0.0, 0.75));

  material_.specular = VekColor(1.0, 1.0, 1.0, 1.0);
  material_.shininess = 40.0f;
  light0_.ambient = VekColor(0.1, 0.1, 0.1, 1.0);
  light0_.diffuse = VekColor(1.0, 1.0, 1.0, 0.0);
  light0_.specular = VekColor(0.5, 0.5, 0.5, 0.0);
  light0_.position = Vector(0.2, 0.5, 10.0);
  light0_.enabled = true;

  const Matrix defaultView = matrixScale(0.1);
  setViewMatrix(defaultView);

  buildSettings();
  if (!iniFile.empty()) {
    iniFile_ = iniFile;
    std::string problem;
    readFile(settings_, iniFile_, problem);
    // A missing file is made at the first save, so it is no mistake. Any other file that could
    // not be read is no settings file of ours, and "|" leaves it as it is.
    struct stat info {};
    const bool missing =
        stat(iniFile_.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR);
    if (!problem.empty() && !missing) {
      iniRefusal_ = problem;
      std::cerr << "Settings file " << printableText(iniFile_) << " " << problem
                << "; its settings are not used." << std::endl;
    }
  } else {
    VekRegistryNote note;
    const bool read = loadRegistry(settings_, kSettingsKey, note);
    if (!note.problem.empty()) {
      std::cerr << "Settings store " << printableText(note.file) << " " << note.problem;
      if (read) {
        std::cerr << "; what it holds validly is used, and it is kept as "
                  << printableText(note.keptAs) << " when the settings are saved.";
      } else {
        std::cerr << "; its settings are not used.";
      }
      std::cerr << std::endl;
    }
  }
  readSettingsText(settings_, settingsText, std::cerr);
  // The settings may have brought a view of their own, which a model file then keeps: a
  // view that differs from the default, or one -set names, even as the default.
  viewFromSettings_ = viewMatrix_ != defaultView ||
                      settingsText.find("tarnel.viewing.viewMatrix") != std::string::npos;
  setViewMatrix(viewMatrix_);

  vekRandom.seed(static_cast<std::uint32_t>(orientSeed_), 90618, 189419);

  loadModelText(builtInModels().front().text());
}

void CsgViewer::buildSettings() {
  VekFields& root = static_cast<VekFields&>(*settings_);

  ReferenceCountPtr<VekFields> display(new VekFields("display"));
  display->addEnum(info_, pageCount, kPageNames, "info");
  display->addBool(degrade_, "degrade");
  display->addBool(benchmark_, "benchmark");
  display->addBool(randomOrientation_, "randomOrientation");
  ReferenceCountPtr<VekFields> spin(new VekFields("spin"));
  spin->addBool(spin_.active(), "active");
  spin_.period() = 10.0;
  spin->addDouble(spin_.period(), "duration");
  spin->addVector(spin_.center(), "origin");
  spin->addVector(spin_.axis(), "axis");
  spin->addMatrix(spinMatrix_, "matrix");
  display->add(spin);
  display->addBool(histograms_.rBuffer(), "rHistogram");
  display->addBool(histograms_.gBuffer(), "gHistogram");
  display->addBool(histograms_.bBuffer(), "bHistogram");
  display->addBool(histograms_.zBuffer(), "zHistogram");
  root.add(display);

  ReferenceCountPtr<VekFields> window(new VekFields("window"));
  window->addColor(background_, "background");
  window->addOrtho(ortho(), "ortho");
  window->addLight(light0_, "light0");
  window->addMaterial(material_, "material");
  window->add(sky_.settings(), "skySphere");
  root.add(window);

  ReferenceCountPtr<VekFields> viewing(new VekFields("viewing"));
  viewing->addMatrix(viewMatrix_, "viewMatrix");
  viewing->addMatrix(viewMatrixInv_, "viewMatrixInv");
  root.add(viewing);

  ReferenceCountPtr<VekFields> frame(new VekFields("frame"));
  frame->addInt(captureCount(), "file");
  frame->addBool(captureExit_, "captureExit");
  ReferenceCountPtr<VekFields> capture(new VekFields("capture"));
  capture->addBool(capture_.active, "active");
  capture->addInt(capture_.color, "color");
  capture->addInt(capture_.depth, "depth");
  capture->addInt(capture_.stencil, "stencil");
  capture->addInt(capture_.colorCRC, "colorCRC");
  frame->add(capture);
  frame->addInt(orientSeed_, "orientSeed");
  root.add(frame);

  root.addInt(samples_, "samples");
  root.add(shape_.settings());
  root.addBool(saveIni_, "saveIni");
}

bool CsgViewer::loadModel(std::istream& in, const std::string& source) {
  if (!in) {
    return false;
  }
  if (!shape_.read(in, std::cout, std::cerr, source)) {
    std::cerr << "Error loading CSG model." << std::endl;
    return false;
  }
  showModelError_ = false;
  select(0);
  buildMenus();
  return true;
}

bool CsgViewer::loadModelText(const std::string& text) {
  std::istringstream in(text);
  return loadModel(in);
}

bool CsgViewer::select(int index) {
  if (index == -1) {
    index = currentSelection_;
  }
  const bool selected = shape_.select(index);
  overlay_.clear();
  if (selected) {
    currentSelection_ = index;
    postRedisplay();
  }
  // The matrices take a character per item pair: they are written when the page is shown.
  adjacencyStale_ = true;
  depthCutStale_ = true;
  return selected;
}

void CsgViewer::refreshAdjacencyPage() {
  adjacencyStale_ = false;
  pages_[pageAdjacent]->setText(adjacencyPageText(shape_));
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

void CsgViewer::appendKeys(const std::string& keys) {
  pendingKeys_ += keys;
}

bool CsgViewer::watchModelFile(const std::string& path) {
  const bool looking = watch_ != nullptr;
  watch_ = std::make_unique<FileWatch>(path);
  std::string reason;
  const bool opened = reloadWatchedModel(reason);
  if (!opened) {
    std::cerr << modelFileErrorText(path, reason) << std::flush;
  }
  // A timer rather than idle steps: idle processing would keep a core busy between looks.
  if (!looking) {
    startTimer(kWatchPeriodMs, kWatchLook);
  }
  return opened && !showModelError_;
}

void CsgViewer::onTimer(int value) {
  if (watch_ == nullptr) {
    return;
  }
  if (value == kMenusClosed) {
    if (!waitingText_) {
      return;
    }
    // A menu opened again before this turn came: wait for that one too.
    if (GlutMaster::menusInUse()) {
      GlutMaster::startTimerAfterMenus(this, kMenusClosed);
      return;
    }
    const std::string text = std::move(*waitingText_);
    waitingText_.reset();
    applyWatchedText(text);
    return;
  }
  // An editor's save may be caught half way; the rest of it is the next change. A file that
  // is gone for a moment (saved by a rename) is no news; one that cannot serve is said.
  std::string reason;
  if (watch_->changed() && !reloadWatchedModel(reason) && reason != "does not exist") {
    std::cerr << modelFileErrorText(watch_->path(), reason) << std::flush;
  }
  startTimer(kWatchPeriodMs, kWatchLook);
}

bool CsgViewer::reloadWatchedModel(std::string& reason) {
  std::string text;
  if (!readRegularFile(watch_->path(), kModelFileLimit, text, reason)) {
    return false;
  }
  if (GlutMaster::menusInUse()) {
    // A later change read before the menus close replaces this one.
    if (!waitingText_) {
      GlutMaster::startTimerAfterMenus(this, kMenusClosed);
    }
    waitingText_ = text;
    return true;
  }
  applyWatchedText(text);
  return true;
}

void CsgViewer::applyWatchedText(const std::string& text) {
  std::ostream silent(nullptr);
  ModelReading reading = readModel(text, quiet_ ? silent : std::cout, watch_->path());
  std::cerr << reading.messages;
  if (!reading.ok) {
    std::cerr << "Error loading CSG model." << std::endl;
    modelErrorPage_->setText(reading.messages + "The last good model stays on screen.");
    showModelError_ = true;
    postRedisplay();
    return;
  }
  const int trees = static_cast<int>(shape_.trees.size());
  const bool keepTree =
      currentSelection_ < trees && currentSelection_ < static_cast<int>(reading.model.trees.size());
  setModel(std::move(reading.model), keepTree ? currentSelection_ : 0);
}

void CsgViewer::onOpen() {
  GlutWindowExaminer::onOpen();
  setMouseMode(1);

  lightModel_.setAmbient(0.0f, 0.0f, 0.0f, 0.0f);
  lightModel_.setLocalViewer(false);
  lightModel_.setTwoSide(true);

  glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
  glEnable(GL_COLOR_MATERIAL);
  glShadeModel(GL_SMOOTH);
  glEnable(GL_LIGHTING);
  glEnable(GL_NORMALIZE);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_DITHER);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glClearDepth(1.0);

  // Colour bands by the angle from the pole: blue above, white at the horizon, black below.
  const double pi = kTwoPi / 2.0;
  VekColorMap& bands = sky_.colorMap();
  bands.clear();
  bands.insert(0.0, VekColor(0.0, 0.0, 1.0, 1.0));
  bands.insert(0.1 * pi, VekColor(0.0, 0.0, 1.0, 1.0));
  bands.insert(0.4 * pi, VekColor(0.678431, 0.847059, 0.901961, 1.0));
  bands.insert(0.5 * pi, VekColor(1.0, 1.0, 1.0, 1.0));
  bands.insert(0.6 * pi, VekColor(0.827451, 0.827451, 0.827451, 1.0));
  bands.insert(0.9 * pi, VekColor(0.0, 0.0, 0.0, 1.0));
  bands.insert(pi, VekColor(0.0, 0.0, 0.0, 1.0));

  postRedisplay();
  spin_.setLoop(true);
  // Copy mode copies depth only where this context does so exactly. The check draws into
  // the back buffer, which the first frame clears.
  shape_.options.depthCopiesExact = depthCopyIsExact(VekViewport(true));
  pages_[pageOpenGL]->setText(
      shape_.options.depthCopiesExact ? glInfo() : glInfo() + "\n" + depthCopyNotice());
  // Automatic captures run on idle steps, so they need them even outside benchmark mode.
  setIdleProcessing(benchmark_ || capture_.active);
  font_.init(vekFont8x8, vekFont8x8Size);
  ortho().zNear = -10.0;
  ortho().zFar = 10.0;
  applyProjection();
  buildMenus();
}

void CsgViewer::onClose() {
  if (saveIni_) {
    VekRegistryNote note;
    if (!saveRegistry(settings_, kSettingsKey, note)) {
      std::cerr << "Settings store " << printableText(note.file) << " " << note.problem
                << "; the settings are not saved." << std::endl;
    }
  }
  browser_.key(27);
}

void CsgViewer::onIdle() {
  if (benchmark_) {
    postRedisplay();
  }
  // Automatic captures wait for the scripted keys, so that they show what the keys did.
  if (!pendingKeys_.empty()) {
    postRedisplay();
    return;
  }
  const bool capturing = capture_.active;
  for (int value : capture_.step()) {
    onMenu(value);
  }
  if (captureExit_ && capture_.done) {
    close();
  } else if (capturing && !capture_.active) {
    setIdleProcessing(benchmark_ || !realTime_);
  }
  if (!realTime_) {
    advanceClock(40);
  }
  spin_.draw();
}

void CsgViewer::onPreDisplay() {
  // A view set through the settings browser reaches the examiner here.
  if (viewMatrix_ != viewMatrix()) {
    setViewMatrix(viewMatrix_);
  }
  GlutWindowExaminer::onPreDisplay();
}

void CsgViewer::viewChanged(const Matrix& view, const Matrix& inverse) {
  viewMatrix_ = view;
  viewMatrixInv_ = inverse;
}

void CsgViewer::onDisplay() {
  settleView();
  if (verifyRun_) {
    verifyAll();
    return;
  }
  drawScene(nullptr, nullptr);
  drawVerifyOverlay();

  drawTextPage();
  histograms_.draw();
  if (!pictureFile_.empty() && pendingKeys_.empty()) {
    writePicture();
  }

  meter_.frame(clock_.seconds());
  if (info_ == pageFrameRate) {
    std::string rate;
    const int m = shape_.mode >= 0 && shape_.mode < csgModeCount ? shape_.mode : 0;
    stringPrintf(rate, "%s %5.1f fps", csgModeNames[m], meter_.framesPerSecond());
    pages_[pageFrameRate]->setText(rate);
  }
  pages_[pageCsg]->setText(statisticsPage());

  if (samples_ >= 0) {
    const bool last = samples_ == 1;
    --samples_;
    if (last) {
      samples_ = -1;
      close();
      std::cout << std::endl << shape_.statistics.report() << std::endl;
    } else if (samples_ > 0) {
      // The countdown draws its frames without waiting for benchmark mode.
      postRedisplay();
    }
  }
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

void CsgViewer::drawScene(CsgDrawnPicture* picture, CsgView* view) {
  material_.set();
  glPushMatrix();
  glLoadIdentity();
  light0_.set();
  glPopMatrix();

  glPushMatrix();
  if (randomOrientation_) {
    applyRandomOrientation();
  }
  spinMatrix_.glMultMatrix();

  glClearDepth(1.0);
  background_.glClearColor();
  glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDepthFunc(GL_LESS);
  sky_.draw();
  if (picture != nullptr) readView(*picture, *view);

  // Fast Manipulation: the image-space algorithms give way to plain primitives while a
  // button is held, so turning the model stays interactive.
  const bool solid = shape_.solid();
  if (degrade_ && anyButtonDown() && shape_.mode >= csgModeGoldfeather &&
      shape_.mode <= csgModeScs) {
    shape_.setSolid(false);
  }
  frameView_ = Matrix(GL_MODELVIEW_MATRIX) * Matrix(GL_PROJECTION_MATRIX);
  const bool noticeKept = !shape_.statistics.notice.empty();
  const bool rendered =
      shape_.solid() && shape_.mode >= csgModeGoldfeather && shape_.mode <= csgModeScs;
  shape_.draw();
  // What a renderer could not draw as asked is said on the error stream once per selection,
  // when the statistics first keep it; the user is told once that copy mode goes through
  // memory here.
  if (!noticeKept && !shape_.statistics.notice.empty()) {
    std::cerr << shape_.statistics.notice << std::endl;
  }
  if (rendered && !toldCopiesInexact_ && copyModeGoesThroughMemory(shape_.options)) {
    toldCopiesInexact_ = true;
    std::cerr << depthCopyNotice() << std::endl;
  }
  shape_.setSolid(solid);
  glPopMatrix();
  if (picture != nullptr) readPicture(*picture);
}

void CsgViewer::applyRandomOrientation() {
  const double z = 2.0 * uniform() - 1.0;
  const double azimuth = kTwoPi * uniform();
  const double r = std::sqrt(1.0 - z * z);
  const Vector p(r * std::cos(azimuth), r * std::sin(azimuth), z);
  // Crossing with an axis far from p keeps q and s well defined.
  const double ax = std::fabs(p.x), ay = std::fabs(p.y), az = std::fabs(p.z);
  const Vector a = (ax > ay && ax > az) || ay > az ? VectorZ : VectorX;
  Vector q = cross(p, a);
  q.normalize();
  Vector s = cross(q, p);
  s.normalize();
  const double theta = kTwoPi * uniform();
  matrixOrient(p, q * std::sin(theta) + s * std::cos(theta),
               q * std::cos(theta) - s * std::sin(theta))
      .glMultMatrix();
}

void CsgViewer::drawTextPage() {
  if (browser_.open()) {
    pages_[pageMenu]->setText(browser_.listing());
    pages_[pageMenu]->draw();
  } else if (showModelError_) {
    modelErrorPage_->draw();
  } else if (info_ >= 0 && info_ < pageCount) {
    if (info_ == pageAdjacent && adjacencyStale_) {
      refreshAdjacencyPage();
    }
    pages_[info_]->draw();
  }
}

void CsgViewer::settleView() {
  bool moved = false;
  if (refineFraming_) {
    frameDrawnPixels();
    moved = true;
  }
  // Keys act before the frame that follows them, as a key pressed in a live window does. For
  // -verify the first batch picks what to verify (a tree, options, the view).
  moved = playPendingKeys() || moved;
  if (moved) {
    GlutWindowExaminer::onPreDisplay();
  }
}

bool CsgViewer::playPendingKeys() {
  if (playingKeys_ || pendingKeys_.empty()) {
    return false;
  }
  playingKeys_ = true;
  const std::string batch = takeKeyBatch(pendingKeys_);
  for (char key : batch) {
    onKeyboard(static_cast<unsigned char>(key), 0, 0);
  }
  // The next batch waits for the next frame.
  if (!pendingKeys_.empty()) {
    postRedisplay();
  }
  playingKeys_ = false;
  return true;
}

void CsgViewer::setIdleProcessing(bool on) {
  GlutMaster::setIdle(this, on);
}

void CsgViewer::toggleAndReport(bool& flag, const char* label) {
  flag = !flag;
  std::cout << "\t" << label << " -> " << (flag ? 1 : 0) << std::endl;
}

void CsgViewer::onMenu(int value) {
  const MenuTarget target = menuTarget(value);
  const int index = target.index;
  switch (target.kind) {
    case MenuKind::command:
      if (index < static_cast<int>(commands().size())) {
        run(commands()[index], 0);
      }
      break;
    case MenuKind::model:
      if (index < static_cast<int>(builtInModels().size())) {
        loadModelText(builtInModels()[index].text());
        refresh();
      }
      break;
    case MenuKind::tree:
      select(index);
      break;
    case MenuKind::primitive:
      select(static_cast<int>(shape_.trees.size()) + index);
      break;
    case MenuKind::none:
      GlutWindowExaminer::onMenu(value);
      break;
  }
}

void CsgViewer::run(const ViewerCommand& command, unsigned char key) {
  command.action(*this, key);
  if (!command.refreshesItself) {
    refresh();
  }
}

void CsgViewer::refresh() {
  postRedisplay();
  shape_.statistics.reset();
}

void CsgViewer::setAlgorithm(int mode) {
  shape_.mode = mode;
  shape_.setSolid(true);
}

void CsgViewer::toggleRealTime() {
  if (realTime_) {
    // Each idle step now advances the animations by a fixed 40 ms; the statistics go on
    // counting, so a benchmark that starts with this key counts its first frame.
    realTime_ = false;
    freezeClock();
    if (spin_.active()) {
      spin_.resume();
    }
    setIdleProcessing(true);
    return;
  }
  thawClock();
  toggleAndReport(realTime_, "_realTime");
  refresh();
}

void CsgViewer::spin(double period) {
  if (period > 0.0) {
    spin_.start(period, spin_.loop());
  } else {
    spin_.stop();
  }
  // Idle steps turn the spin; they follow benchmark mode again.
  setIdleProcessing(benchmark_);
}

void CsgViewer::writeExport(const char* suffix, void (CsgViewer::*write)(std::ostream&)) {
  // A file that cannot be created is skipped; its number is used up all the same.
  std::ofstream out(nextCaptureName(suffix));
  if (out) {
    (this->*write)(out);
  }
}

void CsgViewer::writeDot(std::ostream& out) {
  shape_.writeOverlapDot(out);
}

void CsgViewer::writeLaTeX(std::ostream& out) {
  shape_.writeOverlapLaTeX(out);
}

void CsgViewer::writePovray(std::ostream& out) {
  const VekColor clear(true);
  writePovrayScene(out, shape_, clear, viewMatrix(), Matrix(GL_PROJECTION_MATRIX));
}

void CsgViewer::onKeyboard(unsigned char key, int x, int y) {
  if (browser_.key(key)) {
    postRedisplay();
    return;
  }
  if (const ViewerCommand* command = commandForKey(key)) {
    run(*command, key);
  } else {
    GlutWindowExaminer::onKeyboard(key, x, y);
  }
}

void CsgViewer::saveIniFile() {
  std::string problem = iniRefusal_;
  if (problem.empty()) {
    writeFile(settings_, iniFile_, "", problem);
  }
  saveFailure_.clear();
  if (!problem.empty()) {
    saveFailure_ = "Settings file " + printableText(iniFile_) + " " + problem +
                   "; the settings are not saved.";
    std::cerr << saveFailure_ << std::endl;
  }
}

void CsgViewer::randomColors() {
  for (ReferenceCountPtr<VekShape>& primitive : shape_.primitives) {
    VekColor color = primitive->color();
    color.fromHsv(uniform() * 360.0, 1.0, 1.0);
    primitive->setColor(color);
  }
}

void CsgViewer::scaleDepthRange(double factor) {
  setDepthRange(ortho().zNear * factor, ortho().zFar * factor);
}

void CsgViewer::moveDepthRange(double step) {
  const double distance = (ortho().zFar - ortho().zNear) * step;
  setDepthRange(ortho().zNear + distance, ortho().zFar + distance);
}

void CsgViewer::setDepthRange(double zNear, double zFar) {
  // A key held down stops at the last range that keeps the projection usable.
  if (!usableDepthRange(zNear, zFar)) {
    return;
  }
  ortho().zNear = zNear;
  ortho().zFar = zFar;
  applyProjection();
}

void CsgViewer::applyProjection() {
  onReshape(width(), height());
}

void CsgViewer::onSpecial(int key, int x, int y) {
  if (browser_.specialKey(key)) {
    postRedisplay();
    return;
  }
  GlutWindowExaminer::onSpecial(key, x, y);
}

void CsgViewer::onMouse(int button, int state, int x, int y) {
  GlutWindowExaminer::onMouse(button, state, x, y);
  if (degrade_ && !anyButtonDown()) {
    postRedisplay();
  }
}

namespace {

void fillMenu(GlutMenu& menu, const MenuNode& node) {
  for (const MenuNode& item : node.items) {
    if (item.items.empty()) {
      menu.addEntry(item.label, item.value);
    } else {
      // GLUT takes a sub-menu once it has its entries.
      GlutMenu& sub = menu.newSubMenu();
      fillMenu(sub, item);
      menu.addSubMenu(item.label, sub);
    }
  }
}

const GlutMenu& fixedSubMenu(GlutMenu& owner, const MenuNode& node) {
  GlutMenu& sub = owner.newSubMenu();
  fillMenu(sub, node);
  return sub;
}

}  // namespace

void CsgViewer::buildMenus() {
  if (!isOpen()) {
    return;
  }
  const MenuNode commands = commandMenu();
  if (modelMenu_ == nullptr) {
    modelMenu_ = &fixedSubMenu(fixedMenus_, modelMenu());
    for (const MenuNode& item : commands.items) {
      if (!item.items.empty()) {
        commandMenus_.emplace_back(item.label, &fixedSubMenu(fixedMenus_, item));
      }
    }
  }
  GlutMenu& menu = leftMenu();
  menu.detach();
  menu.clear();
  menu.addSubMenu("Model", *modelMenu_);
  // A model without trees or primitives (an empty text, or one whose reading failed early)
  // leaves out that list: GLUT has no empty sub-menus.
  for (const MenuNode& list : {primitiveMenu(), treeMenu()}) {
    if (!list.items.empty()) {
      GlutMenu& sub = menu.newSubMenu();
      fillMenu(sub, list);
      menu.addSubMenu(list.label, sub);
    }
  }
  for (const MenuNode& item : commands.items) {
    if (item.items.empty()) {
      menu.addEntry(item.label, item.value);
      continue;
    }
    for (const auto& fixed : commandMenus_) {
      if (fixed.first == item.label) {
        menu.addSubMenu(item.label, *fixed.second);
      }
    }
  }
  menu.attach();
}
