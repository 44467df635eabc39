// The viewer's argument parsing, its start-up texts and the batching of scripted keys.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "apps/viewer/CommandLine.h"

namespace {

TEST(CommandLineTest, Options) {
  const CommandLine line =
      parseCommandLine({"a.csg", "-size", "640", "480", "-fullscreen", "-set", "a:1", "-quiet",
                        "-ini", "my.ini", "-set", "b:2", "+12", "b.csg", "+1.2"});
  EXPECT_EQ(line.width, 640);
  EXPECT_EQ(line.height, 480);
  EXPECT_TRUE(line.fullScreen);
  EXPECT_TRUE(line.quiet);
  EXPECT_EQ(line.modelFile, "b.csg");
  EXPECT_EQ(line.iniFile, "my.ini");
  EXPECT_EQ(line.settings, "a:1\nb:2");
  EXPECT_EQ(line.keys, "1.2");
}

// Only the exact words ask for help or the version; anywhere else they keep their meaning.
TEST(CommandLineTest, HelpAndVersion) {
  struct Case {
    std::vector<std::string> arguments;
    bool help;
    bool version;
    std::string modelFile;
    std::string settings;
  };
  const Case cases[] = {
      {{"--help"}, true, false, "", ""},
      {{"a.csg", "-h"}, true, false, "a.csg", ""},
      {{"--version", "-quiet"}, false, true, "", ""},
      {{"-help"}, false, false, "-help", ""},
      {{"--Help", "-version"}, false, false, "-version", ""},
      {{"-set", "--help", "-ini", "-h"}, false, false, "", "--help"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    const CommandLine line = parseCommandLine(c.arguments);
    EXPECT_EQ(line.help, c.help);
    EXPECT_EQ(line.version, c.version);
    EXPECT_EQ(line.modelFile, c.modelFile);
    EXPECT_EQ(line.settings, c.settings);
  }
}

TEST(CommandLineTest, MatchingRules) {
  struct Case {
    std::vector<std::string> arguments;
    std::string modelFile;
    int width;
    int height;
    std::string iniFile;
    std::string settings;
    std::string keys;
  };
  const Case cases[] = {
      // A lone "-" is the file name (standard input).
      {{"-"}, "-", 300, 300, "", "", ""},
      // -size without both values is skipped; what follows is examined on its own.
      {{"-size", "640"}, "640", 300, 300, "", "", ""},
      {{"-size"}, "", 300, 300, "", "", ""},
      // Taken values are not examined again, even when they look like options.
      {{"-size", "-quiet", "+k"}, "", 300, 300, "", "", ""},
      {{"-set", "-ini", "x"}, "x", 300, 300, "", "-ini", ""},
      {{"-ini", "-set"}, "", 300, 300, "-set", "", ""},
      // -set and -ini as the last argument do nothing.
      {{"f", "-set"}, "f", 300, 300, "", "", ""},
      {{"f", "-ini"}, "f", 300, 300, "", "", ""},
      // A leading "+" is tested first; "+" alone is an empty script.
      {{"+-size", "+"}, "", 300, 300, "", "", ""},
      {{"+-size"}, "", 300, 300, "", "", "-size"},
      // Unknown options are file names; matching is exact.
      {{"-Quiet"}, "-Quiet", 300, 300, "", "", ""},
      // Sizes that are no positive number keep the default side.
      {{"-size", "abc", "200"}, "", 300, 200, "", "", ""},
      {{"-size", "0", "-5"}, "", 300, 300, "", "", ""},
      {{"-size", "12x", "99999999999"}, "", 12, 2147483647, "", "", ""},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const std::string& a : c.arguments) joined += a + " ";
    SCOPED_TRACE(joined);
    const CommandLine line = parseCommandLine(c.arguments);
    EXPECT_EQ(line.modelFile, c.modelFile);
    EXPECT_EQ(line.width, c.width);
    EXPECT_EQ(line.height, c.height);
    EXPECT_EQ(line.iniFile, c.iniFile);
    EXPECT_EQ(line.settings, c.settings);
    EXPECT_EQ(line.keys, c.keys);
  }
  EXPECT_FALSE(parseCommandLine({"-size", "-quiet", "+k"}).quiet);
}

TEST(CommandLineTest, Banner) {
  const std::string banner = bannerText();
  std::istringstream in(banner);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), 35u);
  EXPECT_EQ(banner.size(), 35u * 68u);
  for (const std::string& l : lines) EXPECT_EQ(l.size(), 67u) << l;
  EXPECT_EQ(lines[0], std::string(67, ' '));
  EXPECT_EQ(lines[1], " Tarnel" + std::string(60, ' '));
  EXPECT_EQ(lines[5].substr(0, 15), " 4th June 2003 ");
  EXPECT_EQ(lines[9].substr(0, 34), "         Right mouse for rotation.");
  EXPECT_EQ(lines[23].substr(0, 58), " ?                       Object-space subtraction sequence");
  EXPECT_EQ(lines[34], " " + std::string(49, '-') + std::string(17, ' '));
}

TEST(CommandLineTest, Summary) {
  EXPECT_EQ(commandLineSummary(),
            "Command line arguments:\n"
            "\n"
            "filename                CSG model input file.\n"
            "-size width height      Width and height of the window.\n"
            "-fullscreen             Display full-screen.\n"
            "-ini filename           File for internal settings.\n"
            "-set \"name:value\"       Internal setting.\n"
            "-quiet                  Suppress startup messages.\n"
            "+keys                   List of keyboard events for processing.\n"
            "-watch                  Reload the model file when it changes.\n");
}

// -watch follows a named file only; without one it is refused and the rest goes on.
TEST(CommandLineTest, Watch) {
  struct Case {
    std::vector<std::string> arguments;
    bool watch;
    std::string refusal;
  };
  const Case cases[] = {
      {{"a.csg"}, false, ""},
      {{"-watch", "a.csg"}, true, ""},
      {{"a.csg", "-watch", "-quiet"}, true, ""},
      {{"-watch"}, true, "-watch needs a model file to follow; going on without it."},
      {{"-watch", "-"}, true, "-watch cannot follow standard input; going on without it."},
      // Taken as the value of -set, it asks for nothing.
      {{"-set", "-watch", "a.csg"}, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    const CommandLine line = parseCommandLine(c.arguments);
    EXPECT_EQ(line.watch, c.watch);
    EXPECT_EQ(watchRefusal(line), c.refusal);
  }
}

TEST(CommandLineTest, KeyBatches) {
  std::string pending = "1.2";
  EXPECT_EQ(takeKeyBatch(pending), "1.");
  EXPECT_EQ(takeKeyBatch(pending), "2");
  EXPECT_EQ(pending, "");
  pending = "123..x";
  EXPECT_EQ(takeKeyBatch(pending), "123.");
  EXPECT_EQ(takeKeyBatch(pending), ".");
  EXPECT_EQ(takeKeyBatch(pending), "x");
  EXPECT_EQ(takeKeyBatch(pending), "");
}

}  // namespace
