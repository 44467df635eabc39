// The viewer window: construction, GL set-up, the frame loop, the idle step, and the wiring of
// keys and menus to the command table.
#include "apps/viewer/CsgViewer.h"

#include <cmath>
#include <iostream>
#include <sstream>

#include "apps/viewer/CsgModelLibrary.h"
#include "csg/render/CsgZBufferStore.h"
#include "toolkit/data/GlInfo.h"
#include "toolkit/data/VekFont8x8.h"
#include "toolkit/fields/VekFields.h"
#include "toolkit/framebuffer/DepthCopyCheck.h"
#include "toolkit/framebuffer/VekGLScope.h"
#include "toolkit/math/VekRandom.h"
#include "toolkit/window/GlutMaster.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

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
  readSettings(iniFile);
  readSettingsText(settings_, settingsText, std::cerr);
  // The settings may have brought a view of their own, which a model file then keeps: a
  // view that differs from the default, or one -set names, even as the default.
  viewFromSettings_ = viewMatrix_ != defaultView ||
                      settingsText.find("tarnel.viewing.viewMatrix") != std::string::npos;
  setViewMatrix(viewMatrix_);

  vekRandom.seed(static_cast<std::uint32_t>(orientSeed_), 90618, 189419);

  loadModelText(builtInModels().front().text());
}

bool CsgViewer::loadModel(std::istream& in, const std::string& source) {
  if (!in) {
    return false;
  }
  if (!shape_.read(in, std::cout, std::cerr, source)) {
    std::cerr << "Error loading CSG model." << std::endl;
    return false;
  }
  pages_.hideModelError();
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

void CsgViewer::appendKeys(const std::string& keys) {
  pendingKeys_ += keys;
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
  pages_.setText(pageOpenGL,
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
    saveSettingsToStore();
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
  overlay_.draw(frameView_, shape_.current().get(), shape_.mode);

  drawTextPage();
  histograms_.draw();
  if (!pictureFile_.empty() && pendingKeys_.empty()) {
    writePicture();
  }

  meter_.frame(clock_.seconds());
  pages_.setText(pageCsg, statisticsPage());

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

void CsgViewer::drawScene(CsgDrawnPicture* picture, CsgView* view) {
  material_.set();
  {
    const VekMatrixScope eye;
    glLoadIdentity();
    light0_.set();
  }

  {
    const VekMatrixScope matrix;
    drawTurnedScene(picture, view);
  }
  if (picture != nullptr) readPicture(*picture);
}

void CsgViewer::drawTurnedScene(CsgDrawnPicture* picture, CsgView* view) {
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
  if (degrade_ && anyButtonDown() && csgImageSpace(shape_.mode)) {
    shape_.setSolid(false);
  }
  frameView_ = Matrix(GL_MODELVIEW_MATRIX) * Matrix(GL_PROJECTION_MATRIX);
  const bool noticeKept = !shape_.statistics.notice.empty();
  const bool rendered = shape_.solid() && csgImageSpace(shape_.mode);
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
  if (command.after == AfterCommand::redraw) {
    refresh();
  }
}

void CsgViewer::refresh() {
  postRedisplay();
  shape_.statistics.reset();
}

void CsgViewer::onKeyboard(unsigned char key, int x, int y) {
  if (browser_.key(key)) {
    postRedisplay();
    return;
  }
  const ViewerCommand* command = commandForKey(commands(), key);
  if (command != nullptr && command->action) {
    run(*command, key);
  } else {
    GlutWindowExaminer::onKeyboard(key, x, y);
  }
}

void CsgViewer::applyProjection() {
  onReshape(width(), height());
}

void CsgViewer::onSpecial(int key, int x, int y) {
  // The closed browser opens through the command table.
  if (browser_.open() && browser_.specialKey(key)) {
    postRedisplay();
    return;
  }
  const ViewerCommand* command = commandForSpecialKey(commands(), key);
  if (command != nullptr && command->action) {
    run(*command, 0);
  } else {
    GlutWindowExaminer::onSpecial(key, x, y);
  }
}

void CsgViewer::onMouse(int button, int state, int x, int y) {
  GlutWindowExaminer::onMouse(button, state, x, y);
  if (degrade_ && !anyButtonDown()) {
    postRedisplay();
  }
}

void CsgViewer::buildMenus() {
  if (isOpen()) {
    // A model without trees or primitives (an empty text, or one whose reading failed early)
    // has no such list.
    menus_.build(leftMenu(), modelMenu(), {primitiveMenu(), treeMenu()}, commandMenu());
  }
}
