// The viewer's window: the CSG shape, its lighting, text pages, settings, menus and keys.
#ifndef TARNEL_APPS_VIEWER_CSGVIEWER_H
#define TARNEL_APPS_VIEWER_CSGVIEWER_H

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "apps/viewer/CaptureController.h"
#include "apps/viewer/DepthRange.h"
#include "apps/viewer/FrameRateMeter.h"
#include "apps/viewer/ViewerMenu.h"
#include "csg/render/CsgShape.h"
#include "csg/verify/CsgVerify.h"
#include "toolkit/color/VekColor.h"
#include "toolkit/color/VekLight.h"
#include "toolkit/color/VekLightModel.h"
#include "toolkit/color/VekMaterial.h"
#include "toolkit/data/FileWatch.h"
#include "toolkit/data/ReferenceCountPtr.h"
#include "toolkit/fields/VekField.h"
#include "toolkit/fields/VekFieldEditor.h"
#include "toolkit/math/Matrix.h"
#include "toolkit/shapes/VekFrameHistograms.h"
#include "toolkit/shapes/VekInterpolator.h"
#include "toolkit/shapes/VekSkySphere.h"
#include "toolkit/shapes/VekStopwatch.h"
#include "toolkit/text/VekFontAscii.h"
#include "toolkit/text/VekTextOverlay.h"
#include "toolkit/window/GlutWindowExaminer.h"

class CsgViewer;

// One command of the viewer: the keys that run it, its menu entry, and what it does. The
// key handler, the menu and the menu handler are all made from one table of them.
struct ViewerCommand {
  // The keys that run it, "" for none. A key belongs to one command only, and not to the
  // examiner's keys unless overridesExaminer says so.
  const char* keys;
  // The sub-menus that list it, labels joined by "/" ("Options/Display"), "" for the top
  // level, or null for a command without a menu entry.
  const char* menu;
  const char* label;
  // key is the key pressed, 0 from the menu.
  void (*action)(CsgViewer& viewer, unsigned char key);
  bool overridesExaminer = false;
  // Off: the handler posts a redisplay and resets the statistics after the action.
  bool refreshesItself = false;
};

// The keys that the examiner and the window below it handle: view changes, full screen
// (Tab) and close (Esc, q, Q).
extern const char examinerKeys[];

class CsgViewer : public GlutWindowExaminer {
 public:
  // The info pages, by the "info" setting's value.
  enum Page : int {
    pageHidden,
    pageIntro,
    pageOpenGL,
    pageCsg,
    pageAdjacent,
    pageFrameRate,
    pageMenu,
    pageVerify,
    pageCount
  };

  // In menu order; a command's menu value is menuValue(MenuKind::command, its index).
  static const std::vector<ViewerCommand>& commands();
  // The command that a key runs, or null.
  static const ViewerCommand* commandForKey(unsigned char key);
  // The menus made from the tables: Algorithm, Options, Save and Close from the commands;
  // the Model menu's sub-menus from the built-in models.
  static MenuNode commandMenu();
  static MenuNode modelMenu();
  // The Primitive and Tree lists of the current model.
  MenuNode primitiveMenu() const;
  MenuNode treeMenu() const;

  // Reads the settings from iniFile, or from the per-user store when it is empty, then
  // applies the -set text, seeds the random orientations and loads the default model. An
  // iniFile or store that exists but cannot be read, and a damaged store, are told on
  // standard error.
  CsgViewer(int width, int height, const std::string& settingsText, const std::string& iniFile);

  // Reads a model into the shape; on success selects its first tree and rebuilds the
  // menus. A stream that has already failed gives false silently; a text that does not
  // parse writes "Error loading CSG model." to standard error after the reader's lines,
  // which start with source and the line they are about.
  bool loadModel(std::istream& in, const std::string& source = std::string());
  bool loadModelText(const std::string& text);
  // Takes a model read apart (see readModel) as loadModel takes one it reads: selects its
  // tree or primitive of that index (the first tree by default), rebuilds the menus, and
  // takes down the model error page.
  void setModel(CsgModel&& model, int selection = 0);
  // Shows text on the red model error page, in place of the info page, until another
  // model is chosen.
  void showModelError(const std::string& text);
  // The "View all" command: turns the view to a three-quarter view of the selection and
  // scales it so that the selection's bounding box fills four fifths of the window's
  // smaller side.
  void viewAll();
  // Whether the settings read at start (the -ini file or the store, and -set) set the view.
  bool viewFromSettings() const { return viewFromSettings_; }
  // Draws the frame once the pending keys have played, writes its colour buffer to path
  // (PNG, or PPM for a name ending in ".ppm") and ends the process: status 0 when the file
  // was written, 2 with a message when it was not.
  void writePictureAndExit(const std::string& path);
  // Selects tree or primitive index in the shape, -1 for the current one again, and
  // refreshes the overlap page either way.
  bool select(int index);
  // Keys to play back at display time, one frame's batch up to each ".".
  void appendKeys(const std::string& keys);
  // Loads the model file at path, then looks at it twice a second and loads it again
  // whenever it has changed on disk. A reload keeps the view, the algorithm and the
  // selected tree when the new model still has that tree. A text that does not parse
  // keeps the shown model and shows its error in place of the info page until the file
  // reads again. A file that cannot be opened at first is reported on standard error. A
  // change read while a menu is open waits for the menus to close: GLUT refuses to rebuild
  // menus while one is in use, and the open one lists the shown model's trees. True when the
  // file's model is the one shown now.
  bool watchModelFile(const std::string& path);
  // Under -quiet the reader's progress lines (mesh sizes) are left out.
  void setQuiet(bool quiet) { quiet_ = quiet; }

  void onOpen() override;
  void onClose() override;
  void onIdle() override;
  // The watched model file's next look, or the menus' closing that a read change waits for.
  void onTimer(int value) override;
  void onDisplay() override;
  void onKeyboard(unsigned char key, int x, int y) override;
  void onSpecial(int key, int x, int y) override;
  void onMouse(int button, int state, int x, int y) override;
  // Commands, models, trees and primitives by their menu values; other values go to the
  // window (close and the captures).
  void onMenu(int value) override;
  void onPreDisplay() override;
  void viewChanged(const Matrix& view, const Matrix& inverse) override;

  // Draws the current tree with each of the four image-space algorithms (only the current
  // one when the mode is one of them), compares each picture with the exact reference,
  // writes one line per algorithm to standard output at the first frame, then ends the
  // process: status 0 when every algorithm passes, 2 otherwise.
  void verifyAndExit();
  // The Verify command: the current frame with the current algorithm against the reference;
  // the difference overlay stays over the scene until the view, the model or the
  // algorithm changes.
  void verify();

  // The CSG information page: the statistics report and, while the page is shown and the
  // near or far plane cuts the selected tree in the last frame drawn, a line that says so.
  std::string statisticsPage() const;

  const ReferenceCountPtr<VekField>& settings() const { return settings_; }
  // The text the info page shows, as the last frame left it.
  const std::string& pageText(Page page) const { return pages_[page]->text(); }
  CsgShape& shape() { return shape_; }

 private:
  static VekColor greyBackground() { return VekColor(0.745098, 0.745098, 0.745098, 1.0); }
  void buildSettings();
  // False, with why in reason, when the file cannot be read (it is gone, no regular file or
  // too large); the shown model then stays.
  bool reloadWatchedModel(std::string& reason);
  // Shows the text read from the watched file: its model, or its error over the last good one.
  void applyWatchedText(const std::string& text);
  // The whole left-button menu with the Primitive and Tree lists of the current model;
  // the other sub-menus are made once.
  void buildMenus();
  void run(const ViewerCommand& command, unsigned char key);
  void refresh();
  // Toggles flag and writes "\t<label> -> 0|1" to standard output.
  void toggleAndReport(bool& flag, const char* label);
  void toggleRealTime();
  // Starts the spin with one turn per period seconds, or stops it for a period of 0.
  void spin(double period);
  void setAlgorithm(int mode);
  void setIdleProcessing(bool on);
  void drawTextPage();
  // Writes the Adjacent page for the current selection: the products' overlap matrices, or a
  // line saying they are too large to show.
  void refreshAdjacencyPage();
  // Before a frame is drawn: frames the drawn pixels when View all asked for it, plays the
  // next batch of pending keys, and loads the view again when either changed it.
  void settleView();
  // Plays the next batch of pending keys; false when there was none to play (or keys are
  // playing already).
  bool playPendingKeys();
  void writeExport(const char* suffix, void (CsgViewer::*write)(std::ostream&));
  void writeDot(std::ostream& out);
  void writeLaTeX(std::ostream& out);
  void writePovray(std::ostream& out);
  void applyRandomOrientation();
  void randomColors();
  // The "|" key: writes every setting to the ini file, or says on standard error and on the
  // statistics page why it could not.
  void saveIniFile();
  // Multiplies the ortho volume's near and far by factor, or moves both by step times
  // their distance; neither goes past the limits of usableDepthRange.
  void scaleDepthRange(double factor);
  void moveDepthRange(double step);
  void setDepthRange(double zNear, double zFar);
  void applyProjection();
  // The scene of one frame (lights, sky, shape). With a picture, also reads back the view
  // the shape is drawn in, and the depth and colour it leaves.
  void drawScene(CsgDrawnPicture* picture, CsgView* view);
  void readView(CsgDrawnPicture& picture, CsgView& view) const;
  void readPicture(CsgDrawnPicture& picture) const;
  // One frame with the given mode, compared with the reference of the same view; "" or
  // why the frame cannot be verified.
  // cut tells which planes cut the tree in that frame.
  std::string verifyFrame(int mode, CsgVerifyResult& result, DepthCut& cut);
  // The -verify run: every frame for verifyAndExit, the lines and the exit.
  void verifyAll();
  void drawVerifyOverlay();
  // The -o frame: the scene after the pending keys, written to pictureFile_; then the end.
  void writePicture();
  // Draws the selection's result once, finds the rectangle of pixels it covers and scales
  // and moves the view so that rectangle fills four fifths of the smaller side.
  void frameDrawnPixels();

  VekFontAscii font_;
  VekLight light0_{GL_LIGHT0};
  VekMaterial material_{GL_FRONT_AND_BACK};
  VekLightModel lightModel_;
  VekColor background_;
  VekSkySphere sky_;
  // The spin turns spinMatrix_, which the display applies to the model.
  Matrix spinMatrix_;
  VekInterpolatorRotation spin_{&spinMatrix_};
  std::vector<ReferenceCountPtr<VekTextOverlay>> pages_;
  // The watched model file, and the error page of its last reading that failed.
  std::unique_ptr<FileWatch> watch_;
  // The text last read from the watched file while a menu was open, to show once it closes.
  std::optional<std::string> waitingText_;
  ReferenceCountPtr<VekTextOverlay> modelErrorPage_;
  bool showModelError_ = false;
  CsgShape shape_;
  int currentSelection_ = 0;
  int info_ = pageIntro;
  // The Adjacent page waits for the next showing to be written for the current selection.
  bool adjacencyStale_ = true;
  // The CSG page's depth-range line, and the window-from-model matrix and selection it was
  // worked out for: the test walks the selection's primitives.
  mutable std::string depthCutLine_;
  mutable Matrix depthCutView_;
  mutable bool depthCutStale_ = true;
  VekFrameHistograms histograms_;
  bool degrade_ = true;
  // The user was told that copy mode goes through memory on this context.
  bool toldCopiesInexact_ = false;
  bool benchmark_ = false;
  bool realTime_ = true;
  bool randomOrientation_ = false;
  int samples_ = -1;
  int orientSeed_ = 25101974;
  CaptureController capture_;
  bool captureExit_ = false;
  // Copies of the examiner's view that the settings bind; viewChanged keeps them
  // current and onPreDisplay hands an edited copy back to the examiner.
  Matrix viewMatrix_;
  Matrix viewMatrixInv_;
  ReferenceCountPtr<VekField> settings_;
  VekFieldEditor browser_;
  VekStopwatch clock_;
  FrameRateMeter meter_;
  std::string iniFile_ = "tarnel.ini";
  // Why the -ini file could not be read at start; such a file is never replaced.
  std::string iniRefusal_;
  // The last "|" save that failed, as its message; empty after one that worked.
  std::string saveFailure_;
  bool saveIni_ = false;
  bool quiet_ = false;
  std::string pendingKeys_;
  // Set while pending keys play: a key may draw the frame again (a capture does), and
  // that frame must not play the keys that wait for the next one.
  bool playingKeys_ = false;
  // The Verify command's overlay (RGBA, alpha 0 where the picture shows through) and what
  // it was made for; empty when none is shown.
  std::vector<unsigned char> overlay_;
  int overlayWidth_ = 0;
  int overlayHeight_ = 0;
  Matrix overlayView_;
  // The shape's model-view and projection matrices of the last frame drawn, one product.
  Matrix frameView_;
  const VekShape* overlayTree_ = nullptr;
  int overlayMode_ = -1;
  bool verifyRun_ = false;
  // The -o picture waiting for its frame; empty when none is asked for.
  std::string pictureFile_;
  bool viewFromSettings_ = false;
  // View all has framed the selection's boxes; the next frame frames what is drawn.
  bool refineFraming_ = false;
  // Owns the sub-menus that never change, made once: GLUT makes a window for every menu.
  GlutMenu fixedMenus_{GLUT_LEFT_BUTTON};
  const GlutMenu* modelMenu_ = nullptr;
  // The top-level sub-menus of commandMenu(), by label.
  std::vector<std::pair<std::string, const GlutMenu*>> commandMenus_;
};

// The text of the Adjacent page: the overlap matrices of the shape's products, separated by
// blank lines, or, past a million characters, a line giving their size.
std::string adjacencyPageText(const CsgShape& shape);

#endif
