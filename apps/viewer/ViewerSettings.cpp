// The viewer's settings tree, read at start from the -ini file or the per-user store and
// written back to them.
#include <sys/stat.h>

#include <cerrno>
#include <iostream>

#include "apps/viewer/CsgViewer.h"
#include "toolkit/data/PrintableText.h"
#include "toolkit/fields/VekFields.h"
#include "toolkit/fields/VekRegistry.h"

namespace {

// The per-user store key of the viewer's settings.
const char* const kSettingsKey = "Software\\Tarnel";

}  // namespace

// Ties the viewer's members to named fields and moves their values between that tree and disk. The
// tree has to be built before anything is read, since reading and saving pass settings_ as a whole
// and reach just the members added to it. A read uses either the named file or, when the name is
// empty, the per-user store, not both. Problems go to standard error and the methods return
// normally.
void CsgViewer::buildSettings() {
  // The cast is not checked at run time, so settings_ must already hold a VekFields here.
  VekFields& root = static_cast<VekFields&>(*settings_);

  ReferenceCountPtr<VekFields> display(new VekFields("display"));
  // The count and names of the pages are taken at this point, so pages_ must be filled before the
  // tree is built.
  display->addEnum(info_, pages_.count(), pages_.names(), "info");
  display->addBool(degrade_, "degrade");
  display->addBool(benchmark_, "benchmark");
  display->addBool(randomOrientation_, "randomOrientation");
  ReferenceCountPtr<VekFields> spin(new VekFields("spin"));
  spin->addBool(spin_.active(), "active");
  // Set before any settings are read, so 10 is the default and a stored duration replaces it.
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

void CsgViewer::readSettings(const std::string& iniFile) {
  if (!iniFile.empty()) {
    // Kept even if the read below fails, because a missing file is created under this path later.
    iniFile_ = iniFile;
    std::string problem;
    readFile(settings_, iniFile_, problem);
    // A missing file is made at the first save, so it is no mistake. Any other file that could
    // not be read is no settings file of ours, and "|" leaves it as it is.
    struct stat info {};
    // errno counts only after stat has failed, hence the order of the tests. ENOTDIR covers a path
    // that runs through a plain file; other failures, such as a denied directory, do not count as
    // missing.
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
      // A problem does not mean that nothing was loaded: the store can be read in part, and then
      // the message also names the copy that is kept.
      if (read) {
        std::cerr << "; what it holds validly is used, and it is kept as "
                  << printableText(note.keptAs) << " when the settings are saved.";
      } else {
        std::cerr << "; its settings are not used.";
      }
      std::cerr << std::endl;
    }
  }
}

// Writes under the same key that readSettings loads from. A failure is only printed, so the caller
// cannot tell it from success.
void CsgViewer::saveSettingsToStore() {
  VekRegistryNote note;
  if (!saveRegistry(settings_, kSettingsKey, note)) {
    std::cerr << "Settings store " << printableText(note.file) << " " << note.problem
              << "; the settings are not saved." << std::endl;
  }
}
