// What tarnel tells a user who makes a mistake, run as a user runs it: help and version,
// model files that are no model, settings that do not take, and the example models that
// must load without a word on standard error. Each run has a fresh folder and settings
// store; the program's output stays in files there, kept when a check fails.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "apps/viewer/CommandLine.h"
#include "csg/model/CsgModel.h"
#include "csg/render/CsgAlgorithm.h"
#include "tests/support/PngPixels.h"
#include "tests/support/ProgramFiles.h"

namespace {

namespace fs = std::filesystem;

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

// Two frames, then the program ends; "|" in the first frame writes every setting to
// tarnel.ini and ";" the overlap table of the tree shown to 00000000.txt.
const std::vector<std::string> kTwoFrames = {"-quiet", "-set", "tarnel.samples:2"};

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class TarnelMessagesGLTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tarnel-messages-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    newFolder("run");
  }
  void TearDown() override {
    if (HasFailure()) {
      std::printf("files kept in %s\n", root_.c_str());
    } else {
      fs::remove_all(root_);
    }
  }

  // Runs tarnel in the current folder with the arguments, standard input from the text;
  // display false runs it without an X display, where opening a window would fail.
  // environment is put before the program, as "NAME=value ".
  ProgramRun run(const std::vector<std::string>& arguments, const std::string& input = "",
                 bool display = true, const std::string& environment = "") {
    writeAll(dir_ / "stdin.txt", input);
    std::string command =
        "cd " + quoted(dir_.string()) + " && " + (display ? "" : "unset DISPLAY; ") + environment +
        "XDG_CONFIG_HOME=" + quoted((root_ / "config").string()) + " exec timeout 120 " + TARNEL;
    for (const std::string& a : arguments) command += " " + quoted(a);
    command += " < stdin.txt > stdout.txt 2> stderr.txt";
    return runCommand(command, dir_ / "stdout.txt", dir_ / "stderr.txt");
  }

  void newFolder(const std::string& name) {
    dir_ = root_ / name;
    fs::create_directories(dir_);
  }

  std::string file(const std::string& name) const { return readAll(dir_ / name); }

  fs::path root_;
  fs::path dir_;
};

// Help and version print and end at once, without a display to open a window on.
TEST_F(TarnelMessagesGLTest, HelpAndVersionEndWithoutAWindow) {
  const std::string usage = usageText();
  EXPECT_EQ(usage.substr(0, 7), "Usage: ");
  EXPECT_NE(usage.find(commandLineSummary()), std::string::npos);
  EXPECT_NE(usage.find("--help"), std::string::npos);
  EXPECT_NE(usage.find("--version"), std::string::npos);
  struct Case {
    std::vector<std::string> arguments;
    std::string out;
  };
  const Case cases[] = {{{"--help"}, usage},
                        {{"-h"}, usage},
                        {{"model.csg", "-quiet", "--help"}, usage},
                        {{"--version"}, versionText()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    const ProgramRun r = run(c.arguments, "", false);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
  }
  EXPECT_EQ(versionText().substr(0, 7), "tarnel ");
}

// Files that are no model, and models with an error, each with the lines that say what is
// wrong and where; the default model stays on screen.
TEST_F(TarnelMessagesGLTest, ModelMistakes) {
  struct Case {
    const char* label;
    std::string file;  // written into the folder unless empty; "-" reads standard input
    std::string text;
    std::string argument;
    std::string err;
  };
  const Case cases[] = {
      {"directory", "", "", "models",
       "Error opening CSG model file: models\nmodels is a directory.\n"},
      {"empty", "empty.csg", "", "empty.csg",
       "The CSG model empty.csg holds no tree and no primitive.\n"},
      {"blank", "-", " \n\t\n", "-",
       "The CSG model standard input holds no tree and no primitive.\n"},
      {"unknown name in a tree", "bad.csg", "A = sphere red\n\nTree = (A-Q)\n", "bad.csg",
       "bad.csg:3: Error parsing CSG tree.\nError loading CSG model.\n"},
      {"tree on two lines", "-", "A = sphere red\nB = box blue\nTree = (A+\n B)\n", "-",
       "standard input:3: Error parsing CSG tree.\nError loading CSG model.\n"},
      {"name without its =", "-", "A = sphere red\nB\nC = box blue\n", "-",
       "standard input:2: Error parsing CSG tree or shape, unexpected \"B\"\nError loading CSG "
       "model.\n"},
      {"= not apart", "-", "A = sphere red\n\n\nB=box blue\n", "-",
       "standard input:4: Error parsing CSG tree or shape, unexpected \"B=box\"\nError loading CSG "
       "model.\n"},
      {"bad transformation", "-", "A = sphere red\nB = box blue scale 1 2\n\nTree = (A-B)\n", "-",
       "standard input:2: Error parsing scale, expecting vector.\nstandard input:2: Error parsing "
       "transformation "
       "matrix\n"
       "standard input:2: Error parsing CSG shape: B\nError loading CSG model.\n"},
      // A last line cut short, as an editor's save caught half way leaves it.
      {"half-written last line", "-", "A = box red scale 1 1 1 translate 5 5", "-",
       "standard input:1: Error parsing translation, expecting vector.\n"
       "standard input:1: Error parsing transformation matrix\n"
       "standard input:1: Error parsing CSG shape: A\nError loading CSG model.\n"},
      {"OpenSCAD node that cannot be drawn", "hull.csg",
       "group() {\n  hull() {\n    cube();\n  }\n}\n", "hull.csg",
       "hull.csg:2: Error parsing OpenSCAD model: hull() cannot be drawn here: only cube, sphere, "
       "cylinder and polyhedron, combined by group, union, difference, intersection, multmatrix, "
       "color and render, are read\nError loading CSG model.\n"},
      {"binary bytes", "-",
       "A = sph\x7f\x01"
       "ere\xff red\n",
       "-",
       "standard input:1: Error parsing CSG shape type: sph\\x7f\\x01ere\\xff (the types are "
       "sphere, box, cylinder, cone, torus, helix, helixseg and mesh)\n"
       "standard input:1: Error parsing CSG shape: A\nError loading CSG model.\n"},
      {"control bytes in a file name", "", "", "no\tsuch\x7f.csg",
       "Error opening CSG model file: no\\tsuch\\x7f.csg\nno\\tsuch\\x7f.csg does not exist.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    newFolder(c.label);
    fs::create_directory(dir_ / "models");
    if (!c.file.empty() && c.file != "-") writeAll(dir_ / c.file, c.text);
    const ProgramRun r =
        run(kTwoFrames + std::vector<std::string>{c.argument, "+;."}, c.file == "-" ? c.text : "");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.err);
    // The default model is still the one shown.
    EXPECT_NE(file("00000000.txt").find("X1"), std::string::npos);
  }
}

// Each -set that cannot take effect gets one line naming it; it changes nothing, and the
// others still take effect.
TEST_F(TarnelMessagesGLTest, SetMistakes) {
  const std::vector<std::string> sets = {
      "samples",
      "tarnel.samples:abc",
      "tarnel.nothing:1",
      "samples:5",
      "tarnel.display.info:Banana",
      "tarnel.display.info:Fr\tme\x7f",
      "tarnel.frame.orientSeed:12x",
      "tarnel.display.degrade:off",
      "tarnel.window.background.red:lots",
      "tarnel.display:1",
      "tarnel.frame.file:7",
      "tarnel.display.randomOrientation:yes",
      "tarnel.display.benchmark:",
      "tarnel.window.background.green:0.25",
  };
  std::vector<std::string> arguments = kTwoFrames;
  for (const std::string& set : sets) arguments.insert(arguments.end(), {"-set", set});
  const ProgramRun r = run(arguments + std::vector<std::string>{"+|."});
  EXPECT_EQ(r.status, 1);
  const std::string info =
      "takes one of Hidden, Intro, OpenGL, CSG, Adjacent, Frame Rate, Menu, Verify";
  EXPECT_EQ(
      r.err,
      "Error in -set \"samples\": expecting a setting's path, a colon and a value.\n"
      "Error in -set \"tarnel.samples:abc\": tarnel.samples takes a whole number, not \"abc\".\n"
      "Error in -set \"tarnel.nothing:1\": there is no setting tarnel.nothing.\n"
      "Error in -set \"samples:5\": there is no setting samples. Paths start with "
      "\"tarnel.\".\n"
      "Error in -set \"tarnel.display.info:Banana\": tarnel.display.info " +
          info +
          ", not \"Banana\".\n"
          "Error in -set \"tarnel.display.info:Fr\\tme\\x7f\": tarnel.display.info " +
          info +
          ", not \"Fr\\tme\\x7f\".\n"
          "Error in -set \"tarnel.frame.orientSeed:12x\": tarnel.frame.orientSeed takes a whole "
          "number, not \"12x\".\n"
          "Error in -set \"tarnel.display.degrade:off\": tarnel.display.degrade takes 1, 0, "
          "true, false, yes or no, not \"off\".\n"
          "Error in -set \"tarnel.window.background.red:lots\": tarnel.window.background.red "
          "takes a number, not \"lots\".\n"
          "Error in -set \"tarnel.display:1\": tarnel.display is a group of settings, not one "
          "setting.\n");
  // "|" wrote the settings as the first frame found them: the refused values left theirs.
  const std::string ini = file("tarnel.ini");
  EXPECT_EQ(setting(ini, "tarnel.samples"), "2");
  EXPECT_EQ(setting(ini, "tarnel.frame.orientSeed"), "25101974");
  EXPECT_EQ(setting(ini, "tarnel.display.info"), "Intro");
  EXPECT_EQ(setting(ini, "tarnel.display.degrade"), "true");
  EXPECT_EQ(setting(ini, "tarnel.window.background.red").substr(0, 8), "0.745098");
  // The lines that were right took effect.
  EXPECT_EQ(setting(ini, "tarnel.frame.file"), "7");
  EXPECT_EQ(setting(ini, "tarnel.display.randomOrientation"), "true");
  EXPECT_EQ(setting(ini, "tarnel.window.background.green").substr(0, 8), "0.250000");
}

// Whether the text holds the line.
bool hasLine(const std::string& text, const std::string& line) {
  return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

// An -ini file that is there but cannot serve is not read, which a FIFO would block and a
// device fill the memory, and "|" does not replace it; each says so. A missing one is made at
// the first save without a word.
TEST_F(TarnelMessagesGLTest, IniFilesThatCannotServe) {
  fs::create_directory(dir_ / "settings");
  fs::create_symlink("loop.ini", dir_ / "loop.ini");
  ASSERT_EQ(mkfifo((dir_ / "fifo.ini").c_str(), 0644), 0);
  writeAll(dir_ / "large.ini", "tarnel.frame.file: 7\n");
  fs::resize_file(dir_ / "large.ini", (16u << 20) + 1);
  struct Case {
    std::string ini;
    std::string problem;
  };
  const Case cases[] = {
      {"settings", "is a directory"},
      {"loop.ini", "cannot be read (Too many levels of symbolic links)"},
      {"fifo.ini", "is not a regular file"},
      {"/dev/zero", "is not a regular file"},
      {"large.ini", "is larger than 16 MB"},
      {"new.ini", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini);
    const ProgramRun r = run(kTwoFrames + std::vector<std::string>{"-ini", c.ini, "+|."});
    EXPECT_EQ(r.status, 1);
    if (c.problem.empty()) {
      EXPECT_EQ(r.err, "");
      continue;
    }
    const std::string start = "Settings file " + c.ini + " " + c.problem;
    EXPECT_TRUE(hasLine(r.err, start + "; its settings are not used.")) << r.err;
    EXPECT_TRUE(hasLine(r.err, start + "; the settings are not saved.")) << r.err;
  }
  EXPECT_TRUE(fs::is_fifo(dir_ / "fifo.ini"));
  EXPECT_TRUE(fs::is_directory(dir_ / "settings"));
  EXPECT_EQ(fs::file_size(dir_ / "large.ini"), (16u << 20) + 1);
  EXPECT_EQ(setting(file("new.ini"), "tarnel.samples"), "2");
}

// A save that cannot be written says so, naming the file and why, and leaves what is there:
// a read-only file (0444, which root could replace: the mode bits tell), a folder in the way,
// a folder that is missing or is a file.
TEST_F(TarnelMessagesGLTest, SavesThatCannotBeWritten) {
  writeAll(dir_ / "readonly.ini", "tarnel.frame.file: 7\n");
  fs::permissions(dir_ / "readonly.ini",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  writeAll(dir_ / "plain", "a file");
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  const Case cases[] = {
      {{"-ini", "readonly.ini"},
       "Settings file readonly.ini is read-only; the settings are not saved."},
      {{"-ini", "no/such/folder.ini"},
       "Settings file no/such/folder.ini cannot be written (No such file or directory); the "
       "settings are not saved."},
      {{"-ini", "plain/t.ini"},
       "Settings file plain/t.ini cannot be written (Not a directory); the settings are not "
       "saved."},
      {{}, "Settings file tarnel.ini is a directory; the settings are not saved."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    fs::create_directory(dir_ / "tarnel.ini");
    const ProgramRun r = run(kTwoFrames + c.arguments + std::vector<std::string>{"+|."});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(hasLine(r.err, c.message)) << r.err;
  }
  EXPECT_EQ(file("readonly.ini"), "tarnel.frame.file: 7\n");
  EXPECT_EQ(fs::status(dir_ / "readonly.ini").permissions(),
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_TRUE(fs::is_directory(dir_ / "tarnel.ini"));
}

// The settings store: one that cannot be read is neither used nor replaced at the close; a
// read-only one is left as it is; a damaged one (garbage, or cut short) is read for what it
// names validly and said so at start, and the save at the close keeps it as .damaged beside
// the new store, which the next start reads without a word.
TEST_F(TarnelMessagesGLTest, SettingsStoreProblems) {
  const fs::path folder = root_ / "config" / "tarnel" / "Software";
  const fs::path store = folder / "Tarnel.keys";
  const std::string shown = store.string();
  const std::vector<std::string> saveAtClose = {"-set", "tarnel.saveIni:1", "-set",
                                                "tarnel.frame.orientSeed:111"};
  fs::create_directories(store);
  ProgramRun r = run(kTwoFrames + saveAtClose);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Settings store " + shown + " is a directory; its settings are not used.\n" +
                       "Settings store " + shown +
                       " is a directory; the settings are not saved.\n");
  fs::remove(store);

  // A whole store to damage: the settings of this run with the seed 111.
  r = run(kTwoFrames + saveAtClose);
  EXPECT_EQ(r.err, "");
  const std::string whole = readAll(store);
  fs::permissions(store, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  r = run(kTwoFrames + std::vector<std::string>{"-set", "tarnel.saveIni:1"});
  EXPECT_EQ(r.err, "Settings store " + shown + " is read-only; the settings are not saved.\n");
  EXPECT_EQ(readAll(store), whole);
  fs::permissions(store, fs::perms::owner_write, fs::perm_options::add);

  const std::size_t seed = whole.find("\"orientSeed\"");
  ASSERT_NE(seed, std::string::npos);
  struct Case {
    const char* name;
    std::string text;
    std::string problem;
  };
  const Case cases[] = {
      {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
       "is damaged (line 1 is no key, value or comment)"},
      {"cut short", whole.substr(0, seed + 10), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    writeAll(store, c.text);
    r = run(kTwoFrames + std::vector<std::string>{"-set", "tarnel.saveIni:1"});
    const std::string line = r.err.substr(0, r.err.find('\n'));
    EXPECT_EQ(line.substr(0, ("Settings store " + shown + " is damaged (").size()),
              "Settings store " + shown + " is damaged (");
    if (!c.problem.empty()) {
      EXPECT_EQ(line.substr(("Settings store " + shown + " ").size()),
                c.problem + "; what it holds validly is used, and it is kept as " + shown +
                    ".damaged when the settings are saved.");
    }
    EXPECT_EQ(r.err, line + "\n");
    EXPECT_EQ(readAll(shown + ".damaged"), c.text);
    r = run(kTwoFrames);
    EXPECT_EQ(r.err, "") << "the new store is whole";
  }
  // The seed's line was cut: the new store holds the default, not a wrong value.
  EXPECT_EQ(readAll(store).find("\"orientSeed\"=\"111\""), std::string::npos);
}

// Every example model loads without an error line, and it is what the viewer then shows.
TEST_F(TarnelMessagesGLTest, ExamplesLoadWithoutError) {
  int examples = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(EXAMPLES)) {
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    ++examples;
    newFolder(name);
    const ProgramRun r = run(kTwoFrames + std::vector<std::string>{entry.path().string(), "+;."});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
    // The overlap table of its first tree names its first primitive.
    CsgModel model;
    std::istringstream text(readAll(entry.path()));
    std::ostringstream out, err;
    ASSERT_TRUE(model.read(text, out, err)) << err.str();
    ASSERT_FALSE(model.primitives.empty());
    const std::string first = model.primitives.front()->name();
    EXPECT_NE(file("00000000.txt").find(" & " + first + " "), std::string::npos)
        << file("00000000.txt");
  }
  EXPECT_GE(examples, 4);
}

// The lines of -verify's output that start with the algorithm's name and a colon.
std::vector<std::string> verifyLines(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The agreement a -verify line gives, in percent; -1 when it gives none.
double agreement(const std::string& line) {
  const std::size_t colon = line.find(": ");
  return colon == std::string::npos || line.find("% agree", colon) == std::string::npos
             ? -1.0
             : std::atof(line.c_str() + colon + 2);
}

// -verify on an example: one line per algorithm, all agreeing, status 0; with the test-only
// fault that cuts the subtraction sequences to nothing and so leaves SCS's subtracted
// primitives standing, status 2 and the lines of the algorithms that draw from sequences
// below the mark while the others stay right; one algorithm through the mode setting; and
// every example.
TEST_F(TarnelMessagesGLTest, VerifyChecksEachAlgorithm) {
  const std::string model = std::string(EXAMPLES) + "/drilled-block.csg";
  const std::vector<CsgAlgorithm> algorithms = csgImageSpaceAlgorithms();
  const std::size_t count = algorithms.size();
  ProgramRun r = run({"-verify", model});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  std::vector<std::string> lines = verifyLines(r.out);
  ASSERT_EQ(lines.size(), count) << r.out;
  for (std::size_t i = 0; i < count; ++i) {
    EXPECT_EQ(lines[i].rfind(std::string(algorithms[i].name) + ": ", 0), 0u) << lines[i];
    EXPECT_GE(agreement(lines[i]), 99.5) << lines[i];
    EXPECT_NE(lines[i].find(", 0 unshaded, "), std::string::npos) << lines[i];
  }

  newFolder("fault");
  r = run({"-verify", model}, "", true, "TARNEL_VERIFY_FAULT=1 ");
  EXPECT_EQ(r.status, 2) << r.out << r.err;
  lines = verifyLines(r.out);
  ASSERT_EQ(lines.size(), count) << r.out;
  for (std::size_t i = 0; i < count; ++i) {
    if (algorithms[i].relies(csgUsesSequences)) {
      EXPECT_GE(agreement(lines[i]), 0.0) << lines[i];
      EXPECT_LT(agreement(lines[i]), 99.5) << lines[i];
    } else {
      EXPECT_GE(agreement(lines[i]), 99.5) << lines[i];
    }
  }

  newFolder("one");
  r = run({"-verify", model, "-set", "tarnel.shape.mode:Layered Goldfeather"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(verifyLines(r.out).size(), 1u) << r.out;
  EXPECT_EQ(r.out.rfind("Layered Goldfeather: ", 0), 0u) << r.out;

  // Every example, the torus of the products example among them, verifies with every
  // algorithm.
  for (const fs::directory_entry& entry : fs::directory_iterator(EXAMPLES)) {
    SCOPED_TRACE(entry.path().filename().string());
    newFolder("every");
    r = run({"-verify", entry.path().string()});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    std::size_t agreeing = 0;
    for (const std::string& line : verifyLines(r.out)) agreeing += agreement(line) >= 99.5;
    EXPECT_EQ(agreeing, count) << r.out;
  }
}

// Scripted runs end with status 2 and a message, having drawn and written nothing, when
// their model cannot be had; so does any run given an argument that is no option. Without
// a display they still say so: the refusal comes before any window.
TEST_F(TarnelMessagesGLTest, ScriptedRunsRefuseWhatTheyCannotDraw) {
  struct Model {
    const char* label;
    std::string argument;
    std::string err;  // what standard error starts with
  };
  const Model models[] = {
      {"missing", "missing.csg",
       "Error opening CSG model file: missing.csg\nmissing.csg does not "
       "exist.\n"},
      {"directory", "models", "Error opening CSG model file: models\nmodels is a directory.\n"},
      {"empty", "empty.csg", "The CSG model empty.csg holds no tree and no primitive.\n"},
      {"broken", "broken.csg", ""},
      {"device", "/dev/zero",
       "Error opening CSG model file: /dev/zero\n/dev/zero is not a regular file.\n"},
  };
  const std::vector<std::string> scripts[] = {{"-verify"}, {"-o", "picture.png"}};
  for (const std::vector<std::string>& script : scripts) {
    for (const Model& m : models) {
      SCOPED_TRACE(script.front() + " " + m.label);
      newFolder(script.front() + m.label);
      fs::create_directory(dir_ / "models");
      writeAll(dir_ / "empty.csg", "");
      writeAll(dir_ / "broken.csg", "A = sphere red\nTree = (A-Q)\n");
      const ProgramRun r = run(script + std::vector<std::string>{m.argument}, "", false);
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err.substr(0, m.err.size()), m.err);
      if (m.err.empty()) {
        EXPECT_NE(r.err.find("Error loading CSG model."), std::string::npos) << r.err;
      }
      EXPECT_FALSE(fs::exists(dir_ / "picture.png"));
    }
  }
  struct Mistake {
    std::vector<std::string> arguments;
    std::string err;
  };
  const Mistake mistakes[] = {
      {{"--bogus"}, "tarnel: unknown option --bogus; tarnel --help lists the options\n"},
      {{"-verify", "--bogus", "model.csg"},
       "tarnel: unknown option --bogus; tarnel --help lists the options\n"},
      {{"-size", "100", "model.csg"},
       "tarnel: -size needs a width and a height in pixels, not \"100\" \"model.csg\"\n"},
      {{"model.csg", "-set"}, "tarnel: -set needs a setting, as in -set \"name:value\"\n"},
      {{"model.csg", "-o"}, "tarnel: -o needs a file name\n"},
  };
  for (const Mistake& m : mistakes) {
    SCOPED_TRACE(m.arguments.front());
    const ProgramRun r = run(m.arguments, "", false);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, m.err);
  }
}

// The pixels that are not the black backdrop the test draws on.
std::size_t modelPixels(const std::string& rgb) {
  std::size_t count = 0;
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
    count += rgb[i] != 0 || rgb[i + 1] != 0 || rgb[i + 2] != 0;
  }
  return count;
}

// One colour capture, 00000000.ppm, on the first idle step after the scripted keys; then
// the viewer closes.
const std::vector<std::string> kOneCapture = {"-quiet",
                                              "-set",
                                              "tarnel.frame.file:0",
                                              "-set",
                                              "tarnel.frame.captureExit:1",
                                              "-set",
                                              "tarnel.frame.capture.active:1",
                                              "-set",
                                              "tarnel.frame.capture.color:1"};

// On a black backdrop without the sky, so that every lit pixel is the model's.
const std::vector<std::string> kBlackBackdrop = {
    "-set", "tarnel.window.skySphere.visible:0", "-set", "tarnel.window.background.red:0",
    "-set", "tarnel.window.background.green:0",  "-set", "tarnel.window.background.blue:0",
    "-set", "tarnel.window.background.alpha:1"};

// -o draws every example framed to fill a good part of the window, writes the picture and
// ends with status 0; keys played before it act on it, as they do on automatic captures.
TEST_F(TarnelMessagesGLTest, OnePictureOfEachExampleFramed) {
  int examples = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(EXAMPLES)) {
    SCOPED_TRACE(entry.path().filename().string());
    ++examples;
    newFolder(entry.path().filename().string());
    const ProgramRun r =
        run(kBlackBackdrop + std::vector<std::string>{entry.path().string(), "-o", "picture.png"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    unsigned int width = 0, height = 0;
    const std::string pixels = pngPixels(file("picture.png"), width, height);
    EXPECT_EQ(width, 300u);
    EXPECT_EQ(height, 300u);
    // At least a fifth of the window; the unframed view filled 1 to 3 percent.
    EXPECT_GE(modelPixels(pixels), 300u * 300u / 5u);
  }
  EXPECT_GE(examples, 4);

  const std::string model = std::string(EXAMPLES) + "/drilled-block.csg";
  newFolder("keys");
  ASSERT_EQ(run(kBlackBackdrop + std::vector<std::string>{model, "-o", "plain.ppm"}).status, 0);
  ASSERT_EQ(
      run(kBlackBackdrop + std::vector<std::string>{model, "-o", "zoomed.ppm", "+0.ii.ii."}).status,
      0);
  EXPECT_EQ(file("plain.ppm").substr(0, 2), "P6");
  // Images compare as a whole; a failure names the files rather than print them.
  EXPECT_TRUE(file("plain.ppm") != file("zoomed.ppm"));
  // An automatic capture, as scripts take one, shows the keys too, those of later frames
  // included.
  const std::vector<std::string> capture =
      kOneCapture + std::vector<std::string>{"-set", "tarnel.display.info:Hidden", "-set",
                                             "tarnel.shape.mode:SCS", model};
  ASSERT_EQ(run(kBlackBackdrop + capture).status, 1);
  const std::string unzoomed = file("00000000.ppm");
  EXPECT_TRUE(unzoomed == file("plain.ppm")) << "00000000.ppm differs from plain.ppm";
  ASSERT_EQ(run(kBlackBackdrop + capture + std::vector<std::string>{"+0.ii.ii."}).status, 1);
  EXPECT_TRUE(file("00000000.ppm") == file("zoomed.ppm")) << "00000000.ppm differs from zoomed.ppm";

  // A picture that cannot be written says so.
  newFolder("unwritable");
  const ProgramRun r = run({model, "-o", "no/such/folder/picture.png"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "The picture cannot be written to no/such/folder/picture.png.\n");
}

// --settings lists every setting in the form -set takes, and every line of it is taken.
TEST_F(TarnelMessagesGLTest, SettingsListIsWhatSetTakes) {
  ProgramRun r = run({"--settings"}, "", false);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("tarnel.shape.mode:Preview "), std::string::npos);
  EXPECT_NE(r.out.find("one of Preview, Goldfeather, Layered Goldfeather, "), std::string::npos);
  EXPECT_NE(r.out.find("tarnel.display.degrade:true "), std::string::npos);
  std::vector<std::string> arguments;
  std::istringstream lines(r.out);
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    const std::size_t end = line.find("  ");
    ASSERT_NE(end, std::string::npos) << line;
    arguments.insert(arguments.end(), {"-set", line.substr(0, end)});
  }
  EXPECT_GT(count, 150);
  // The list's own samples setting (-1, no end) gives way to the two frames.
  r = run(arguments + kTwoFrames);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "");
}

// The pixels of a PPM capture that are the error page's dark red.
std::size_t darkRedPixels(const std::string& ppm) {
  std::size_t count = 0;
  const std::size_t start = ppm.size() - 300u * 300u * 3u;
  for (std::size_t i = start; i + 2 < ppm.size(); i += 3) {
    const int r = static_cast<unsigned char>(ppm[i]), g = static_cast<unsigned char>(ppm[i + 1]),
              b = static_cast<unsigned char>(ppm[i + 2]);
    count += r > 90 && g < 60 && b < 60;
  }
  return count;
}

// A model that fails to load at start says why on screen too, on the red page -watch uses,
// over the default model.
TEST_F(TarnelMessagesGLTest, AModelThatFailsShowsItsErrorOnScreen) {
  const std::vector<std::string>& capture = kOneCapture;
  ASSERT_EQ(run(kBlackBackdrop + capture).status, 1);
  const std::size_t without = darkRedPixels(file("00000000.ppm"));
  writeAll(dir_ / "broken.csg", "A = sphere red\nTree = (A-Q)\n");
  ASSERT_EQ(run(kBlackBackdrop + capture + std::vector<std::string>{"broken.csg"}).status, 1);
  const std::size_t with = darkRedPixels(file("00000000.ppm"));
  EXPECT_GT(with, without + 5000) << "without the error " << without << ", with it " << with;
}

// Model files that are no regular files are refused with a message, without being read: a
// FIFO would block the start for ever and /dev/zero fill the memory. The viewer goes on.
TEST_F(TarnelMessagesGLTest, SpecialModelFilesAreRefused) {
  ASSERT_EQ(mkfifo((dir_ / "model.fifo").c_str(), 0600), 0);
  struct Case {
    std::vector<std::string> arguments;
    std::string name;
  };
  const Case cases[] = {
      {{"model.fifo"}, "model.fifo"},
      {{"/dev/zero"}, "/dev/zero"},
      {{"-watch", "model.fifo"}, "model.fifo"},
      {{"-watch", "/dev/zero"}, "/dev/zero"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front() + " " + c.name);
    const ProgramRun r = run(kTwoFrames + c.arguments);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Error opening CSG model file: " + c.name + "\n" + c.name +
                         " is not a regular file.\n");
  }
}

}  // namespace
