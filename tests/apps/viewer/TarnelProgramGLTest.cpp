// The tarnel program end to end, run as a user runs it: its texts on standard output and
// error, its exit status, and the files it writes, each run in a fresh folder with its own
// settings store. The probe drives the viewer window's menus for the built-in models and
// their POV-Ray scenes, which Debian's povray must render; the overlap graph must be
// accepted by Graphviz's dot.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "apps/viewer/CommandLine.h"
#include "apps/viewer/CsgModelLibrary.h"
#include "csg/model/CsgModel.h"
#include "tests/apps/viewer/ProgramFolder.h"
#include "tests/support/ProgramFiles.h"

namespace {

namespace fs = std::filesystem;

// Starts the shell commands that run Graphviz and POV-Ray: they run without the sanitizer
// runtime that the sanitizer build preloads for its own programs.
const std::string kForeign = "unset LD_PRELOAD; ";

class TarnelProgramGLTest : public ProgramFolderTest {
 protected:
  TarnelProgramGLTest() : ProgramFolderTest(TARNEL) {}
};

// Settings that draw frames continuously.
const std::vector<std::string> kFrames = {"-set", "tarnel.display.benchmark:1"};

// A count of frames after which the program prints its report and ends; it draws them
// without benchmark mode.
std::vector<std::string> samples(int n) {
  return {"-set", "tarnel.samples:" + std::to_string(n)};
}

const char* const kEmptyReportTail =
    "Subtractions:            \n"
    "Intesections:            \n";

TEST_F(TarnelProgramGLTest, BannerSummaryAndSamplesReport) {
  const ProgramRun r = run(samples(3));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "");
  const std::string head = bannerText() + "\n" + commandLineSummary() + "\n";
  ASSERT_EQ(r.out.substr(0, head.size()), head);
  // Three frames, then the report between two line ends.
  const std::string report = r.out.substr(head.size());
  EXPECT_EQ(report.substr(0, 32), "\nSamples:                     3\n");
  EXPECT_NE(report.find(kEmptyReportTail), std::string::npos);
  EXPECT_EQ(report.back(), '\n');
  int lines = 0;
  for (char c : report) lines += c == '\n';
  EXPECT_EQ(lines, 18);
}

TEST_F(TarnelProgramGLTest, QuietSizeAndCaptureController) {
  const std::vector<std::string> capture = {
      "-set", "tarnel.frame.capture.active:1", "-set", "tarnel.frame.capture.color:2",
      "-set", "tarnel.frame.capture.depth:1",  "-set", "tarnel.frame.captureExit:1"};
  // Captures run on idle steps, with or without benchmark mode.
  ProgramRun r = run(capture + std::vector<std::string>{"-quiet"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  // First idle step: colour, then depth; second: colour; then the window closes.
  EXPECT_EQ(file("00000000.ppm").substr(0, 15), "P6\n300 300\n255\n");
  EXPECT_EQ(size("00000000.ppm"), 15u + 300 * 300 * 3);
  EXPECT_EQ(file("00000001.ppm").substr(0, 15), "P5\n300 300\n255\n");
  EXPECT_EQ(size("00000001.ppm"), 15u + 300 * 300);
  EXPECT_EQ(size("00000002.ppm"), 15u + 300 * 300 * 3);
  EXPECT_FALSE(exists("00000003.ppm"));

  newFolder("sized");
  const std::vector<std::string> one = {
      "-set", "tarnel.frame.capture.active:1", "-set",  "tarnel.frame.capture.color:1",
      "-set", "tarnel.frame.captureExit:1",    "-quiet"};
  r = run(kFrames + one + std::vector<std::string>{"-size", "64", "48"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(file("00000000.ppm").substr(0, 13), "P6\n64 48\n255\n");
  EXPECT_EQ(size("00000000.ppm"), 13u + 64 * 48 * 3);

  // A side that is no positive number is refused before any window.
  newFolder("badsize");
  r = run(kFrames + one + std::vector<std::string>{"-size", "none", "48"});
  EXPECT_EQ(r.status, 2);
  EXPECT_FALSE(exists("00000000.ppm"));
}

TEST_F(TarnelProgramGLTest, KeyScriptPlaysOneBatchPerFrame) {
  // Frame 1 selects tree 4 and writes its overlap tables, frame 2 tree 8; the run ends
  // after two frames, before the third batch.
  const ProgramRun r = run(samples(2) + std::vector<std::string>{"-quiet", "+4;.8;.9;"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(exists("00000000.txt"));
  EXPECT_TRUE(exists("00000001.txt"));
  EXPECT_FALSE(exists("00000002.txt"));
  // Tree 4 is (A+B), two products without X1; tree 8 is (X1-(A+B)).
  EXPECT_EQ(file("00000000.txt").find("X1"), std::string::npos) << file("00000000.txt");
  EXPECT_NE(file("00000001.txt").find("X1"), std::string::npos) << file("00000001.txt");
}

TEST_F(TarnelProgramGLTest, ModelFromStandardInput) {
  ProgramRun r =
      run(samples(2) + std::vector<std::string>{"-quiet", "-", "+;."},
          "Apple = sphere red\nBrick = box blue scale 0.5 0.5 2\nTree = (Apple.Brick)\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "");
  EXPECT_NE(file("00000000.txt").find("Apple"), std::string::npos);
  EXPECT_NE(file("00000000.txt").find("Brick"), std::string::npos);

  // A model that does not parse: the reader's line, naming where, then the viewer's line,
  // and the default model stays selected.
  newFolder("bad");
  r = run(samples(2) + std::vector<std::string>{"-quiet", "-", "+;."},
          "A = sphere red\nTree = (A-Q)\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "standard input:2: Error parsing CSG tree.\nError loading CSG model.\n");
  EXPECT_NE(file("00000000.txt").find("X1"), std::string::npos);

  // An empty model reads without error and has nothing to select or list in the menus;
  // the previous selection stays on screen, and the user is told.
  newFolder("empty");
  r = run(samples(2) + std::vector<std::string>{"-quiet", "-", "+;."}, "\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "The CSG model standard input holds no tree and no primitive.\n");
  EXPECT_NE(file("00000000.txt").find("X1"), std::string::npos);

  // A file that cannot be opened is reported; the default model stays.
  newFolder("missing");
  r = run(samples(2) + std::vector<std::string>{"-quiet", "no such model.csg", "+;."});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "Error opening CSG model file: no such model.csg\nno such model.csg does not exist.\n");
  EXPECT_NE(file("00000000.txt").find("X1"), std::string::npos);
}

TEST_F(TarnelProgramGLTest, ExportsReadByTheirPrograms) {
  // Tree 8 of the default model is (X1-(A+B)).
  const ProgramRun r = run(samples(2) + std::vector<std::string>{"-quiet", "+8P;."});
  EXPECT_EQ(r.status, 1);
  ASSERT_TRUE(exists("00000000.dot"));
  const std::string dot = kForeign + "dot -Tsvg -o " + quoted((dir_ / "graph.svg").string()) + " " +
                          quoted((dir_ / "00000000.dot").string()) + " > " +
                          quoted((dir_ / "dot.log").string()) + " 2>&1";
  EXPECT_EQ(std::system(dot.c_str()), 0) << file("dot.log");
  EXPECT_GT(size("graph.svg"), 0u);
  EXPECT_NE(file("graph.svg").find("X1"), std::string::npos);
  // The overlap table of the one product: X1, A and B head its rows and columns.
  const std::string table = file("00000001.txt");
  EXPECT_EQ(table.substr(0, 27), "\\begin{tabular}{|c|c c c|}\\") << table;
  EXPECT_NE(table.find("\n  & X1 & A & B \\\\ \\hline\n"), std::string::npos) << table;
  EXPECT_NE(table.find("\\hline\\end{tabular}"), std::string::npos) << table;
}

// An export or capture whose file cannot be made (a folder is in the way) is skipped; the
// next one gets the next number and the program goes on.
TEST_F(TarnelProgramGLTest, UnwritableFilesAreSkipped) {
  fs::create_directory(dir_ / "00000000.dot");
  ProgramRun r = run(samples(2) + std::vector<std::string>{"-quiet", "+P;."});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(fs::is_directory(dir_ / "00000000.dot"));
  EXPECT_GT(size("00000001.txt"), 0u);

  newFolder("captures");
  fs::create_directory(dir_ / "00000000.ppm");
  r = run(kFrames + std::vector<std::string>{"-quiet", "-set", "tarnel.frame.capture.active:1",
                                             "-set", "tarnel.frame.capture.color:2", "-set",
                                             "tarnel.frame.captureExit:1"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(size("00000001.ppm"), 15u + 300 * 300 * 3);
}

// The value of one setting in a settings file.
std::string setting(const std::string& text, const std::string& path) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.compare(0, path.size() + 1, path + ":") == 0) {
      const std::size_t value = line.find_first_not_of(' ', path.size() + 1);
      return value == std::string::npos ? "" : line.substr(value);
    }
  }
  return "<missing>";
}

TEST_F(TarnelProgramGLTest, SettingsStoreIniFileAndSetOrder) {
  const std::string seed = "tarnel.frame.orientSeed";
  const std::vector<std::string> writeIni = {"-quiet", "+|."};
  // saveIni keeps the settings in the store when the window closes.
  ProgramRun r = run(samples(2) + std::vector<std::string>{"-quiet", "-set", "tarnel.saveIni:1",
                                                           "-set", seed + ":111"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(fs::exists(root_ / "config" / "tarnel" / "Software" / "Tarnel.keys"));

  // The next start reads them; "|" writes every setting to tarnel.ini.
  newFolder("store");
  r = run(samples(2) + writeIni);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(setting(file("tarnel.ini"), seed), "111");
  EXPECT_EQ(setting(file("tarnel.ini"), "tarnel.samples"), "2");

  // An -ini file replaces the store, and "|" writes that file.
  newFolder("ini");
  writeAll(dir_ / "my.ini", seed + ": 222\n");
  r = run(samples(2) + writeIni + std::vector<std::string>{"-ini", "my.ini"});
  EXPECT_EQ(setting(file("my.ini"), seed), "222");
  EXPECT_FALSE(exists("tarnel.ini"));

  // -set wins over the -ini file.
  r = run(samples(2) + writeIni +
          std::vector<std::string>{"-ini", "my.ini", "-set", seed + ":333"});
  EXPECT_EQ(setting(file("my.ini"), seed), "333");

  // -ini as the last argument is refused: nothing is read or written.
  newFolder("last");
  r = run(samples(2) + writeIni + std::vector<std::string>{"-ini"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "tarnel: -ini needs a file name\n");
  EXPECT_FALSE(exists("tarnel.ini"));
}

// A "|" save that fails is told on the statistics page too, until a save works.
TEST_F(TarnelProgramGLTest, AFailedSaveShowsOnTheStatisticsPage) {
  writeAll(dir_ / "tarnel.ini", "");
  fs::permissions(dir_ / "tarnel.ini", fs::perms::owner_read);
  const ProgramRun r = runProgram(VIEWER_PROBE, {"save"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "save line: Settings file tarnel.ini is read-only; the settings are not saved.\n"
            "save line: none\n");
  EXPECT_EQ(r.err, "Settings file tarnel.ini is read-only; the settings are not saved.\n");
  EXPECT_NE(file("tarnel.ini"), "") << "the second save worked";
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) result.push_back(line);
  return result;
}

TEST_F(TarnelProgramGLTest, MenuCommandsAndKeys) {
  const ProgramRun r = runProgram(VIEWER_PROBE, {"commands"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "");
  const std::vector<std::string> expected = {
      "trees 17 primitives 4 selection (X1+X2) mode 0 solid 1",
      // Tree entry 2, and the key "2" after "0": the same selection.
      "trees 17 primitives 4 selection (X1-X2) mode 0 solid 1",
      "trees 17 primitives 4 selection (X1-X2) mode 0 solid 1",
      // The first primitive's entry shows it alone; a value past the last changes nothing.
      "trees 17 primitives 4 selection X1 mode 0 solid 1",
      "trees 17 primitives 4 selection X1 mode 0 solid 1",
      // Algorithm entries set the mode and turn solid on.
      "trees 17 primitives 4 selection X1 mode 1 solid 1",
      "trees 17 primitives 4 selection X1 mode 4 solid 1",
      // "[" twice multiplies near and far by 1.5625; "]" by 0.8, "{" moves both by 2 %.
      "ortho -10 10", "ortho -15.625 15.625", "ortho -12 13", "limitSubtractions 0 layer 1",
      // "+", "-", "l" and "L" hold at the ends of the int range.
      "limitSubtractions 2147483647 layer -2147483648",
      "limitSubtractions -2147483648 layer 2147483647",
      // Toggles echo their new value; realTime reports only when it comes back on.
      "\tCull Faces -> 0", "\tSample K -> 0", "\tOverlap Graph -> 0", "\tBenchmark Mode -> 1",
      "\tBenchmark Mode -> 0", "\tReal time -> 1"};
  EXPECT_EQ(lines(r.out), expected);
}

// With 12,000 primitives the selections outnumber every other kind of menu value; the
// algorithm, info page, option and model entries must still do what they say.
TEST_F(TarnelProgramGLTest, MenuValuesKeepTheirMeaningWithALargeModel) {
  const ProgramRun r = runProgram(VIEWER_PROBE, {"large"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "");
  const std::vector<std::string> expected = {
      "trees 1 primitives 12000 selection (P0+P1) mode 0 solid 1",
      "trees 1 primitives 12000 selection (P0+P1) mode 4 solid 1", "info Adjacent",
      "background green 1.000000",
      // The Primitive list stops after 300 entries; its entries and the Tree list's select.
      "301 entries, last 11700 more not listed",
      "trees 1 primitives 12000 selection P299 mode 4 solid 1",
      "trees 1 primitives 12000 selection (P0+P1) mode 4 solid 1",
      "trees 17 primitives 4 selection (X1+X2) mode 4 solid 1"};
  EXPECT_EQ(lines(r.out), expected);
}

TEST_F(TarnelProgramGLTest, FastManipulationAndRandomOrientation) {
  ProgramRun r = runProgram(VIEWER_PROBE, {"frames"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "");
  // Images compared whole; a failure names the files rather than printing their bytes.
  auto same = [this](const std::string& a, const std::string& b) { return file(a) == file(b); };
  // While a button is held the primitives are drawn plainly; released, SCS draws again.
  EXPECT_FALSE(same("00000001.ppm", "00000000.ppm"));
  EXPECT_TRUE(same("00000002.ppm", "00000000.ppm"));
  // Every frame turns the model anew; the same seed gives the same turns.
  EXPECT_FALSE(same("00000004.ppm", "00000003.ppm"));
  EXPECT_FALSE(same("00000003.ppm", "00000000.ppm"));
  const std::string first = file("00000003.ppm") + file("00000004.ppm");
  newFolder("again");
  r = runProgram(VIEWER_PROBE, {"frames"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(file("00000003.ppm") + file("00000004.ppm") == first);
}

// The pixels of a colour capture (binary PPM) that have exactly the given colour.
std::size_t pixelsOf(const std::string& ppm, unsigned char r, unsigned char g, unsigned char b) {
  std::istringstream in(ppm);
  std::string magic;
  int width = 0, height = 0, maximum = 0;
  in >> magic >> width >> height >> maximum;
  in.get();
  std::size_t count = 0;
  for (std::size_t p = static_cast<std::size_t>(in.tellg()); p + 2 < ppm.size(); p += 3) {
    count += static_cast<unsigned char>(ppm[p]) == r &&
             static_cast<unsigned char>(ppm[p + 1]) == g &&
             static_cast<unsigned char>(ppm[p + 2]) == b;
  }
  return count;
}

// The Verify command's overlay marks the hole SCS left undrilled in yellow (extra pixels:
// the exact result sees through it), stays over later frames of the same view, and goes
// when the view or the model changes. Nothing else in the scene is pure yellow.
TEST_F(TarnelProgramGLTest, VerifyOverlayStaysUntilTheViewOrModelChanges) {
  const ProgramRun r = runProgram(VIEWER_PROBE, {"verify"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out.rfind("SCS: ", 0), 0u) << r.out;
  EXPECT_GT(pixelsOf(file("00000000.ppm"), 255, 255, 0), 20u);
  EXPECT_TRUE(file("00000001.ppm") == file("00000000.ppm"));
  EXPECT_EQ(pixelsOf(file("00000002.ppm"), 255, 255, 0), 0u);
  EXPECT_EQ(pixelsOf(file("00000003.ppm"), 255, 255, 0), 0u);
}

// The lines of a POV-Ray log that say what went wrong, without its banner and statistics;
// the whole logs stay in the kept folder.
std::string errorLines(const std::string& log) {
  std::string text;
  for (const std::string& line : lines(log)) {
    for (const char* word : {"Error", "error", "Cannot"}) {
      if (line.find(word) != std::string::npos) {
        text += line + "\n";
        break;
      }
    }
  }
  return text;
}

TEST_F(TarnelProgramGLTest, BuiltInModelsByMenuRenderInPovray) {
  const ProgramRun r = runProgram(VIEWER_PROBE, {"models"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "");
  // Each entry of the Model menu, in menu order, loads the model of its row: the same
  // primitives, trees and first tree as the library's text.
  std::vector<std::string> loaded, expected;
  for (const std::string& line : lines(r.out)) {
    if (line.compare(0, 4, "Read") != 0) loaded.push_back(line);  // the mesh reader's lines
  }
  const std::vector<BuiltInModel>& models = builtInModels();
  for (std::size_t i = 0; i < models.size(); ++i) {
    CsgModel model;
    std::istringstream in(models[i].text());
    std::ostringstream out, err;
    ASSERT_TRUE(model.read(in, out, err)) << models[i].label;
    expected.push_back(std::to_string(i) + " trees " + std::to_string(model.trees.size()) +
                       " primitives " + std::to_string(model.primitives.size()) + " selection " +
                       model.trees[0]->description() + " mode 0 solid 1");
  }
  EXPECT_EQ(loaded, expected);

  // Each model's scene, written right after it was loaded, renders without a parse error;
  // two renders at a time.
  for (std::size_t i = 0; i < models.size(); ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "%08zu.pov", i);
    EXPECT_TRUE(exists(name)) << name;
  }
  const std::string povray =
      kForeign + "cd " + quoted(dir_.string()) + " && ls *.pov | xargs -P 2 -I{} " +
      "sh -c 'povray +I{} +O{}.png +W16 +H12 -D +FN > {}.log 2>&1; echo $? > {}.status'";
  ASSERT_EQ(std::system(povray.c_str()), 0);
  // One failure names every scene that failed and shows the errors of the first.
  std::string failed, firstErrors;
  for (std::size_t i = 0; i < models.size(); ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "%08zu.pov", i);
    const std::string log = file(std::string(name) + ".log");
    if (file(std::string(name) + ".status") != "0\n" ||
        log.find("Parse Error") != std::string::npos || !exists(std::string(name) + ".png")) {
      failed += std::string(" ") + name;
      if (firstErrors.empty()) firstErrors = errorLines(log);
    }
  }
  EXPECT_EQ(failed, "") << firstErrors;
}

// The depth range keys, pressed and held: the planes cut the drilled block after twenty
// presses of "]", which the CSG page says and Verify names as the cause of its
// disagreement; held far longer, each key stops where the projection stays valid, and GL
// reports no error.
TEST_F(TarnelProgramGLTest, DepthRangeKeysStopAndSayWhenThePlanesCut) {
  const ProgramRun r = runProgram(VIEWER_PROBE, {"depth"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "");
  const std::vector<std::string> out = lines(r.out);
  ASSERT_EQ(out.size(), 8u) << r.out;
  const std::string cut = "the near and far planes cut the selected tree";
  EXPECT_EQ(out[0].rfind("SCS: 100.00% agree", 0), 0u) << out[0];
  EXPECT_EQ(out[0].find("cut"), std::string::npos) << out[0];
  EXPECT_EQ(out[1], "start: ortho -10 10 error 0 -");
  EXPECT_EQ(out[2].rfind("SCS: 0.00% agree", 0), 0u) << out[2];
  EXPECT_NE(out[2].find("; cause: " + cut), std::string::npos) << out[2];
  const std::string page = "Depth Range:             ";
  const std::vector<std::string> frames = {
      "] x 20: ortho -0.115292 0.115292 error 0 " + page + cut,
      // Narrowed to the last range of at least a thousandth, widened to the last whose
      // planes lie within a million.
      "] x 520: ortho -0.000544452 0.000544452 error 0 " + page + cut,
      "[ x 1000: ortho -875812 875812 error 0 -",
      // Moved, from -10 and 10, until the range is a thousandth of its distance.
      "{ x 100000: ortho 19980 20000 error 0 " + page + "the near plane cuts the selected tree",
      "} x 100000: ortho -19999.6 -19979.6 error 0 " + page +
          "the far plane cuts the selected tree"};
  EXPECT_EQ(std::vector<std::string>(out.begin() + 3, out.end()), frames);
}

// A long session gives back what each load took: 200 reloads of a watched file, then 50
// picks from the Model menu, each load building new Tree and Primitive menus and drawing a
// frame. Resident memory may settle during the first loads; after them it must stay flat.
TEST_F(TarnelProgramGLTest, ReloadsAndModelPicksGiveBackTheirMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer holds freed memory in quarantine; its leak check covers "
                  "this build";
#endif
  // Fixed thresholds: by default the allocator raises its threshold for mapping large blocks
  // each time one is freed, and from then on keeps such blocks, freed, in resident memory;
  // now and then that adds 10 MB or more at once, which is no leak. Without the software
  // rasterizer's threads, whose allocator arenas grow as the machine's load deals out their
  // work, nothing but the program's own memory is measured.
  const ProgramRun r = runProgram(VIEWER_PROBE, {"soak"}, "",
                                  "LP_NUM_THREADS=0 MALLOC_MMAP_THRESHOLD_=65536 "
                                  "MALLOC_TRIM_THRESHOLD_=131072 ");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "");
  std::map<std::string, long> rss;
  std::istringstream in(r.out);
  for (std::string what, count; in >> what >> count;) {
    std::string label;
    long kilobytes = 0;
    in >> label >> kilobytes;
    rss[what + " " + count] = kilobytes;
  }
  ASSERT_EQ(rss.size(), 5u) << r.out;
  // A few MB of slack for the allocator; each leaked menu used to hold about 2.7 MB.
  const long slack = 4096;
  EXPECT_LT(rss["reloads 200"] - rss["reloads 10"], slack) << r.out;
  EXPECT_LT(rss["picks 50"] - rss["picks 10"], slack) << r.out;
}

// The special keys are rows of the command table: Right opens the settings browser, whose
// arrows then move in it, and Esc closes it; Home gives back the identity view; F10 saves
// the stencil buffer.
TEST_F(TarnelProgramGLTest, SpecialKeysRunTheirRows) {
  const ProgramRun r = runProgram(VIEWER_PROBE, {"special"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "");
  const std::vector<std::string> expected = {"browser -> display" + std::string(17, ' ') + ">> ",
                                             "browser -> window" + std::string(18, ' ') + ">> ",
                                             "browser -> display" + std::string(17, ' ') + ">> ",
                                             "home view identity 1"};
  EXPECT_EQ(lines(r.out), expected);
  EXPECT_EQ(file("00000000.ppm").rfind("P5", 0), 0u);
}

// Each info page's key shows its page, whose text the frame writes from the page's row; the
// CSG page counts the one frame drawn since the key started the statistics over.
TEST_F(TarnelProgramGLTest, InfoPageKeysShowTheirPages) {
  const ProgramRun r = runProgram(VIEWER_PROBE, {"pages"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "");
  const std::vector<std::string> expected = {"! Intro: Tarnel",
                                             "@ OpenGL: driver text",
                                             "# CSG: Samples:                     1",
                                             "$ Adjacent: the selection's matrices",
                                             "% Frame Rate: Preview <rate> fps",
                                             "^ Hidden: "};
  EXPECT_EQ(lines(r.out), expected);
}

}  // namespace
