// The viewer's command table, what its commands do, and the menus made from it and from the
// built-in models.
#include <GL/glut.h>

#include <climits>
#include <fstream>
#include <iostream>

#include "apps/viewer/CsgModelLibrary.h"
#include "apps/viewer/CsgViewer.h"
#include "apps/viewer/DepthRange.h"
#include "apps/viewer/PovrayScene.h"
#include "toolkit/data/PrintableText.h"
#include "toolkit/data/StringHelpers.h"
#include "toolkit/fields/VekRegistry.h"
#include "toolkit/math/VekRandom.h"

namespace {

// value + step, held at INT_MAX and INT_MIN instead of overflowing.
void stepSaturating(int& value, int step) {
  // The bound is moved to the other side, so the test itself cannot overflow: with step 1, INT_MAX
  // - 1 still moves up to INT_MAX, and INT_MAX stays where it is.
  if ((step > 0 && value > INT_MAX - step) || (step < 0 && value < INT_MIN - step)) {
    value = step > 0 ? INT_MAX : INT_MIN;
  } else {
    value += step;
  }
}

}  // namespace

// Returns one table, built at the first call and kept for the rest of the run. No row captures a
// viewer: each action gets it as an argument together with the key, so a row must not rely on the
// viewer that happened to ask first. The rows keep the order in which they are appended below.
const std::vector<ViewerCommand>& CsgViewer::commands() {
  using V = CsgViewer;
  using Key = unsigned char;
  // A toggle that writes its label and new value to standard output, then does what follows
  // from the new value.
  const auto toggle = [](const char* menu, const char* label, bool& (*flag)(V&),
                         void (*then)(V&) = nullptr) {
    // The flag is reached through a function because the flags lie at different depths, some in
    // the viewer and some in the shape's options. Label, flag and then are captured by value, as
    // the rows outlive this call; label must therefore be a string that lasts as long as the
    // table, such as a literal.
    return command(menu, label, [label, flag, then](V& v, Key) {
      v.toggleAndReport(flag(v), label);
      // Runs after the flip, so it sees the new value: Benchmark Mode switched on passes true to
      // setIdleProcessing.
      if (then != nullptr) then(v);
    });
  };
  static const std::vector<ViewerCommand> table = [&] {
    // Character digits are consecutive, so key '3' gives index 3 and key '0' index 0.
    std::vector<ViewerCommand> rows = {
        command(nullptr, "Select tree or primitive", [](V& v, Key key) { v.select(key - '0'); })
            .withKeys("0123456789")
            .withHelp("Select tree", "      1,2,3.."),
    };
    // The Algorithm menu: one entry per row of the algorithm table.
    for (const CsgAlgorithm& algorithm : csgAlgorithms) {
      // The mode is copied into the action, which then needs nothing from the loop variable.
      rows.push_back(command("Algorithm", algorithm.label,
                             [mode = algorithm.mode](V& v, Key) { v.setAlgorithm(mode); }));
    }
    // The plain commands here flip their flag silently; the toggle rows also report it. The Spin
    // entries hand spin() a period, so Slow has the larger number, and the 0.0 of Stop takes the
    // branch that ends the spin.
    const std::vector<ViewerCommand> display = {
        command("Options/Display", "Fast Manipulation",
                [](V& v, Key) { v.degrade_ = !v.degrade_; }),
        command(
            "Options/Display", "Bounding Boxes",
            [](V& v, Key) { v.shape_.options.boundingBoxes = !v.shape_.options.boundingBoxes; }),
        toggle("Options/Display", "Z Histogram",
               [](V& v) -> bool& { return v.histograms_.zBuffer(); }),
        toggle(
            "Options/Display", "Benchmark Mode", [](V& v) -> bool& { return v.benchmark_; },
            [](V& v) { v.setIdleProcessing(v.benchmark_); })
            .withKeys(" "),
        command("Options/Display/Background", "White",
                [](V& v, Key) { v.background_ = VekColor(1.0, 1.0, 1.0, 1.0); }),
        command("Options/Display/Background", "Grey",
                [](V& v, Key) { v.background_ = greyBackground(); }),
        command("Options/Display/Background", "Black",
                [](V& v, Key) { v.background_ = VekColor(0.0, 0.0, 0.0, 1.0); }),
        command("Options/Display/Spin", "Stop", [](V& v, Key) { v.spin(0.0); }),
        command("Options/Display/Spin", "Slow", [](V& v, Key) { v.spin(10.0); }),
        command("Options/Display/Spin", "Fast", [](V& v, Key) { v.spin(1.0); }),
    };
    rows.insert(rows.end(), display.begin(), display.end());
    // The pages the menu lists, each with its keys; the hidden page closes the list.
    const std::vector<ViewerPage>& pages = pageRows();
    // Counting from 1 and taking the remainder puts page 0 last: with eight pages the order is 1
    // to 7, then 0. Pages 6 and 7 have no menu label, so the menu runs from Introduction to Frame
    // Rate and ends with Hide.
    for (std::size_t n = 1; n <= pages.size(); ++n) {
      const int page = static_cast<int>(n % pages.size());
      // A page skipped here gets no key either, since its row in the table is what would carry the
      // keys.
      if (pages[page].menuLabel == nullptr) continue;
      rows.push_back(
          command("Options/Info", pages[page].menuLabel, [page](V& v, Key) { v.info_ = page; })
              .withKeys(pages[page].keys)
              .withHelp("Help page", "SHIFT 1,2,3.."));
    }
    const std::vector<ViewerCommand> rest = {
        examinerCommand("Zoom in, out", "io").withHelp("Zoom In/Out"),
        examinerCommand("Rotate", "azxc").withHelp("Rotate"),
        examinerCommand("Pan", "gbnm").withHelp("Pan"),
        examinerCommand("Forward and back", "fv").withHelp("Forward and back"),
        examinerCommand("Full screen", "\t"),
        examinerCommand("Reset the view", "").withSpecialKey(GLUT_KEY_HOME),
        examinerCommand("Quit", "qQ\x1b").withHelp("Quit", "q").inSection(HelpSection::window),
        // While the browser is open it takes every key first, the arrows included.
        command(nullptr, "Settings browser: arrows move, Esc closes",
                [](V& v, Key) {
                  // This row is marked AfterCommand::nothing, so the action asks for the redraw
                  // itself, and only when the browser's answer is true.
                  if (v.browser_.specialKey(GLUT_KEY_RIGHT)) v.postRedisplay();
                })
            .withSpecialKey(GLUT_KEY_RIGHT)
            .afterwards(AfterCommand::nothing),

        command(nullptr, "Real time", [](V& v, Key) { v.toggleRealTime(); })
            .withKeys(".")
            .withHelp("Toggle real-time")
            .afterwards(AfterCommand::nothing),

        command("Options/CSG Rendering", "Copy/Draw",
                [](V& v, Key) { v.shape_.options.zBufferCopy = !v.shape_.options.zBufferCopy; }),
        toggle("Options/CSG Rendering", "Sample K",
               [](V& v) -> bool& { return v.shape_.options.sampleDepthComplexity; })
            .withKeys("/")
            .withHelp("Sample K subtraction sequence"),
        toggle("Options/CSG Rendering", "Overlap Graph",
               [](V& v) -> bool& { return v.shape_.options.overlapGraph; })
            .withKeys("?")
            .withHelp("Object-space subtraction sequence"),
        toggle("Options/CSG Rendering", "Cull Faces",
               [](V& v) -> bool& { return v.shape_.options.cullFaces; }),
        // Selecting the current index again refreshes the overlap page.
        command("Options/CSG Rendering", "Calculate Adjacency", [](V& v, Key) { v.select(-1); }),

        // Saving reads the frame drawn; it changes nothing to draw again.
        command("Save", "RGB", [](V& v, Key) { v.saveColorBuffer(); })
            .withSpecialKey(GLUT_KEY_F9)
            .withHelp("Save RGB image")
            .afterwards(AfterCommand::nothing),
        command("Save", "Stencil Buffer", [](V& v, Key) { v.saveStencilBuffer(); })
            .withSpecialKey(GLUT_KEY_F10)
            .withHelp("Save stencil buffer")
            .afterwards(AfterCommand::nothing),
        command("Save", "Z-Buffer", [](V& v, Key) { v.saveDepthBuffer(); })
            .withSpecialKey(GLUT_KEY_F11)
            .withHelp("Save z-buffer")
            .afterwards(AfterCommand::nothing),
        command("Save", "Overlap (LaTeX)",
                [](V& v, Key) { v.writeExport(".txt", &CsgViewer::writeLaTeX); })
            .withKeys(";")
            .withHelp("Save dot, table"),
        command("Save", "Overlap (dot)",
                [](V& v, Key) { v.writeExport(".dot", &CsgViewer::writeDot); })
            .withKeys("Pp")
            .withHelp("Save dot, table", "p ;"),
        command("Save", "Povray",
                [](V& v, Key) { v.writeExport(".pov", &CsgViewer::writePovray); }),

        command(nullptr, "More subtractions",
                [](V& v, Key) { stepSaturating(v.shape_.options.limitSubtractions, 1); })
            .withKeys("+")
            .withHelp("Adjust maximum subtracted objects"),
        command(nullptr, "Fewer subtractions",
                [](V& v, Key) { stepSaturating(v.shape_.options.limitSubtractions, -1); })
            .withKeys("-")
            .withHelp("Adjust maximum subtracted objects"),
        command(nullptr, "Widen depth range", [](V& v, Key) { v.scaleDepthRange(1.25); })
            .withKeys("[")
            .withHelp("Scale, translate frustrum in z"),
        command(nullptr, "Narrow depth range", [](V& v, Key) { v.scaleDepthRange(0.8); })
            .withKeys("]")
            .withHelp("Scale, translate frustrum in z"),
        command(nullptr, "Move depth range", [](V& v, Key) { v.moveDepthRange(0.02); })
            .withKeys("{")
            .withHelp("Scale, translate frustrum in z"),
        command(nullptr, "Move depth range back", [](V& v, Key) { v.moveDepthRange(-0.02); })
            .withKeys("}")
            .withHelp("Scale, translate frustrum in z"),

        command("", "View all", [](V& v, Key) { v.viewAll(); }).withKeys("h"),
        command("", "Verify", [](V& v, Key) { v.verify(); })
            .withKeys("V")
            .withHelp("Verify against the exact result"),
        command("", "Close", [](V& v, Key) { v.close(); }),

        command(nullptr, "Next layer", [](V& v, Key) { stepSaturating(v.shape_.options.layer, 1); })
            .withKeys("l"),
        command(nullptr, "Previous layer",
                [](V& v, Key) { stepSaturating(v.shape_.options.layer, -1); })
            .withKeys("L"),
        command(nullptr, "Random colours", [](V& v, Key) { v.randomColors(); }).withKeys("R"),
        command(nullptr, "Random orientation",
                [](V& v, Key) { v.randomOrientation_ = !v.randomOrientation_; })
            .withKeys("r"),
        command(nullptr, "Write settings", [](V& v, Key) { v.saveIniFile(); }).withKeys("|"),
    };
    rows.insert(rows.end(), rest.begin(), rest.end());
    return rows;
  }();
  return table;
}

MenuNode CsgViewer::commandMenu() {
  // The leading :: is needed: inside the class the plain name finds this member, which takes no
  // arguments, and not the free function.
  return ::commandMenu(commands());
}

// Each entry carries its model's position in builtInModels(), so menuTarget gives back the index
// to load. A model's group is a path for addMenuEntry; an empty one puts the model directly in
// this menu.
MenuNode CsgViewer::modelMenu() {
  MenuNode menu;
  const std::vector<BuiltInModel>& models = builtInModels();
  for (std::size_t i = 0; i < models.size(); ++i) {
    addMenuEntry(menu, models[i].group, models[i].label,
                 menuValue(MenuKind::model, static_cast<int>(i)));
  }
  return menu;
}

// The values are positions in shape_.primitives and hold for the current model only, which is why
// setModel calls buildMenus after it has replaced the model.
MenuNode CsgViewer::primitiveMenu() const {
  return menuList("Primitive", MenuKind::primitive, static_cast<int>(shape_.primitives.size()),
                  [this](int i) { return shape_.primitives[i]->name(); });
}

MenuNode CsgViewer::treeMenu() const {
  // Descriptions are cut to 50 characters to keep the menu narrow, and shorter ones pass
  // unchanged. Two trees may then show the same label; their values still tell them apart.
  return menuList("Tree", MenuKind::tree, static_cast<int>(shape_.trees.size()),
                  [this](int i) { return shape_.trees[i]->description().substr(0, 50); });
}

void CsgViewer::toggleAndReport(bool& flag, const char* label) {
  flag = !flag;
  std::cout << "\t" << label << " -> " << (flag ? 1 : 0) << std::endl;
}

// Turns solid on together with the mode, the same pair that frameDrawnPixels sets before it draws
// the result. A viewer with solid off thus leaves that state when an algorithm is picked.
void CsgViewer::setAlgorithm(int mode) {
  shape_.mode = mode;
  shape_.setSolid(true);
}

// The command's row is marked AfterCommand::nothing, so both directions do their own follow-up:
// switching off starts idle steps, switching on ends with refresh().
void CsgViewer::toggleRealTime() {
  if (realTime_) {
    // Each idle step now advances the animations by a fixed 40 ms; the statistics go on
    // counting, so a benchmark that starts with this key counts its first frame.
    realTime_ = false;
    freezeClock();
    if (spin_.active()) {
      spin_.resume();
    }
    // Idle steps are what advance the animations while the clock is frozen, so they are switched
    // on here whatever benchmark_ says.
    setIdleProcessing(true);
    return;
  }
  thawClock();
  // Reached only with realTime_ false, so the flip always turns it on.
  toggleAndReport(realTime_, "Real time");
  refresh();
}

// A period of zero or less stops the spin. A new period keeps the loop setting the spin already
// had, by passing spin_.loop() back to start().
void CsgViewer::spin(double period) {
  if (period > 0.0) {
    spin_.start(period, spin_.loop());
  } else {
    spin_.stop();
  }
  // Idle steps turn the spin; they follow benchmark mode again.
  setIdleProcessing(benchmark_);
}

// Serves all three text exports: the caller gives the suffix and the member that writes the
// content, as in ".dot" with writeDot. The stream is closed by its destructor on return.
void CsgViewer::writeExport(const char* suffix, void (CsgViewer::*write)(std::ostream&)) {
  // A file that cannot be created is skipped; its number is used up all the same.
  std::ofstream out(nextCaptureName(suffix));
  if (out) {
    (this->*write)(out);
  }
}

// This writer and the two after it share one signature so that writeExport can take any of them as
// a member pointer.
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

void CsgViewer::saveIniFile() {
  // A refusal recorded earlier counts as the problem at once, and writeFile is then not called, so
  // the file on disk is left alone. Otherwise an empty problem after writeFile means success.
  std::string problem = iniRefusal_;
  if (problem.empty()) {
    writeFile(settings_, iniFile_, "", problem);
  }
  // Cleared before the outcome is looked at, so a save that works also removes an older message
  // from the statistics page.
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
    // Only the hue is random: a draw of 0.25 gives 90 degrees, at full saturation and value.
    color.fromHsv(VekRandom::unitDouble(vekRandom.next()) * 360.0, 1.0, 1.0);
    primitive->setColor(color);
  }
}

// Multiplies both planes, so the range grows about zero and not about its middle: 2 to 10 scaled
// by 1.25 becomes 2.5 to 12.5. The keys use 1.25 and 0.8, whose product is 1, so one undoes the
// other apart from rounding.
void CsgViewer::scaleDepthRange(double factor) {
  setDepthRange(ortho().zNear * factor, ortho().zFar * factor);
}

void CsgViewer::moveDepthRange(double step) {
  // The step is a fraction of the range's length: -10 to 10 with 0.02 moves by 0.4, to -9.6 and
  // 10.4. The length does not change, so the opposite key moves back by the same distance.
  const double distance = (ortho().zFar - ortho().zNear) * step;
  setDepthRange(ortho().zNear + distance, ortho().zFar + distance);
}

void CsgViewer::setDepthRange(double zNear, double zFar) {
  // A key held down stops at the last range that keeps the projection usable.
  if (!usableDepthRange(zNear, zFar)) {
    return;
  }
  // Both planes are stored only after the pair has passed the test, so a refused range leaves the
  // old one whole. The projection is applied last because it has to see both new values.
  ortho().zNear = zNear;
  ortho().zFar = zFar;
  applyProjection();
}
