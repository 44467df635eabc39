// The viewer's window: the CSG shape, its lighting, text pages, settings, menus and keys.
#ifndef TARNEL_APPS_VIEWER_CSGVIEWER_H
#define TARNEL_APPS_VIEWER_CSGVIEWER_H

#include <iosfwd>
#include <string>
#include <vector>

#include "apps/viewer/CaptureController.h"
#include "apps/viewer/FrameRateMeter.h"
#include "csg/model/CsgHistograms.h"
#include "csg/render/CsgShape.h"
#include "toolkit/color/VekColor.h"
#include "toolkit/color/VekLight.h"
#include "toolkit/color/VekLightModel.h"
#include "toolkit/color/VekMaterial.h"
#include "toolkit/data/ReferenceCountPtr.h"
#include "toolkit/fields/VekField.h"
#include "toolkit/fields/VekFieldEditor.h"
#include "toolkit/math/Matrix.h"
#include "toolkit/shapes/VekInterpolator.h"
#include "toolkit/shapes/VekSkySphere.h"
#include "toolkit/shapes/VekStopwatch.h"
#include "toolkit/text/VekFontAscii.h"
#include "toolkit/text/VekTextOverlay.h"
#include "toolkit/window/GlutWindowExaminer.h"

class CsgViewer : public GlutWindowExaminer {
 public:
  // Menu values of the viewer's own commands.
  enum Menu : int {
    menuAlgorithm = 1100,  // + mode 0 to 7
    menuInfo = 1200,       // + page 0 to 5
    menuBackgroundWhite = 10064,
    menuBackgroundGrey = 10065,
    menuBackgroundBlack = 10066,
    menuSaveDot = 10067,
    menuSaveLaTeX = 10068,
    menuSavePovray = 10069,
    menuZBufferCopy = 10070,
    menuDegrade = 10071,
    menuBoundingBoxes = 10072,
    menuCalculateAdjacency = 10073,
    menuSampleDepthComplexity = 10074,
    menuOverlapGraph = 10075,
    menuCullFaces = 10076,
    menuBenchmark = 10077,
    menuRealTime = 10078,
    menuZHistogram = 10079,
    menuSpinStop = 10080,
    menuSpinSlow = 10081,
    menuSpinFast = 10082
  };

  // The info pages, by the "info" setting's value.
  static constexpr int pageCount = 7;
  static constexpr int pageFrameRate = 5;
  static constexpr int pageMenu = 6;

  // Reads the settings from iniFile, or from the per-user store when it is empty, then
  // applies the -set text, seeds the random orientations and loads the default model.
  CsgViewer(int width, int height, const std::string& settingsText, const std::string& iniFile);

  // Reads a model into the shape; on success selects its first tree and rebuilds the
  // menus. A stream that has already failed gives false silently; a text that does not
  // parse writes "Error loading CSG model." to standard error.
  bool loadModel(std::istream& in);
  bool loadModelText(const std::string& text);
  // Selects tree or primitive index in the shape, -1 for the current one again, and
  // refreshes the overlap page either way.
  bool select(int index);
  // Keys to play back at display time, one frame's batch up to each ".".
  void appendKeys(const std::string& keys);

  void onOpen() override;
  void onClose() override;
  void onIdle() override;
  void onDisplay() override;
  void onKeyboard(unsigned char key, int x, int y) override;
  void onSpecial(int key, int x, int y) override;
  void onMouse(int button, int state, int x, int y) override;
  void onMenu(int value) override;
  void onPreDisplay() override;
  void viewChanged(const Matrix& view, const Matrix& inverse) override;

  const ReferenceCountPtr<VekField>& settings() const { return settings_; }
  CsgShape& shape() { return shape_; }

 private:
  void buildSettings();
  // Model, Algorithm, Options and Save, which never change.
  void buildFixedMenus();
  // The whole left-button menu with the Primitive and Tree lists of the current model.
  void buildMenus();
  // Toggles flag and writes "\t<label> -> 0|1" to standard output.
  void toggleAndReport(bool& flag, const char* label);
  // Starts the spin with one turn per period seconds, or stops it for a period of 0.
  void spin(double period);
  void setIdleProcessing(bool on);
  void drawTextPage();
  void playPendingKeys();
  void writeExport(const char* suffix, void (CsgViewer::*write)(std::ostream&));
  void writeDot(std::ostream& out);
  void writeLaTeX(std::ostream& out);
  void writePovray(std::ostream& out);
  void applyRandomOrientation();
  void randomColors();
  void applyProjection();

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
  CsgShape shape_;
  int currentSelection_ = 0;
  int info_ = 1;
  CsgHistograms histograms_;
  bool degrade_ = true;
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
  bool saveIni_ = false;
  std::string pendingKeys_;
  GlutMenu modelMenu_{GLUT_LEFT_BUTTON};
  GlutMenu algorithmMenu_{GLUT_LEFT_BUTTON};
  GlutMenu optionsMenu_{GLUT_LEFT_BUTTON};
  GlutMenu saveMenu_{GLUT_LEFT_BUTTON};
};

#endif
