// The viewer's argument parsing, its start-up texts and the batching of scripted keys.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "apps/viewer/CommandLine.h"
#include "apps/viewer/ViewerCommand.h"

namespace {

TEST(CommandLineTest, Options) {
  // The list holds the words after the program name. It gives three kinds twice, which shows that
  // they are not treated alike: a second model file or key script replaces the first, while a
  // second -set adds to the settings.
  const CommandLine line =
      parseCommandLine({"a.csg", "-size", "640", "480", "-fullscreen", "-set", "a:1", "-quiet",
                        "-ini", "my.ini", "-set", "b:2", "+12", "b.csg", "+1.2"});
  EXPECT_EQ(line.width, 640);
  EXPECT_EQ(line.height, 480);
  EXPECT_TRUE(line.fullScreen);
  EXPECT_TRUE(line.quiet);
  EXPECT_EQ(line.modelFile, "b.csg");
  EXPECT_EQ(line.iniFile, "my.ini");
  // Settings are kept in the order given, joined by a newline with none after the last, so "a:1"
  // then "b:2" gives "a:1\nb:2".
  EXPECT_EQ(line.settings, "a:1\nb:2");
  // Only the last script survives, without its "+": "+12" is dropped and "+1.2" leaves "1.2".
  EXPECT_EQ(line.keys, "1.2");
}

// Only the exact words ask for help, the version or the settings list; anywhere else they
// keep their meaning, and other words that look like options are mistakes.
TEST(CommandLineTest, HelpVersionAndSettings) {
  // What each list of words must give. settings is there for the last case, where -set takes
  // "--help" as its value and -ini takes "-h", so neither asks for help.
  struct Case {
    std::vector<std::string> arguments;
    bool help;
    bool version;
    bool settingsList;
    std::string settings;
    std::string error;
  };
  const Case cases[] = {
      {{"--help"}, true, false, false, "", ""},
      {{"a.csg", "-h"}, true, false, false, "", ""},
      {{"--version", "-quiet"}, false, true, false, "", ""},
      {{"--settings"}, false, false, true, "", ""},
      {{"-help"}, false, false, false, "", "unknown option -help; tarnel --help lists the options"},
      {{"--Help", "--version"},
       false,
       false,
       false,
       "",
       "unknown option --Help; tarnel --help lists the options"},
      {{"-set", "--help", "-ini", "-h"}, false, false, false, "--help", ""},
  };
  // Each case checks all the fields, so a word that sets one flag must leave the others alone. In
  // the "--Help" case the error comes first and the "--version" after it sets nothing. front()
  // needs at least one argument in each case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    const CommandLine line = parseCommandLine(c.arguments);
    EXPECT_EQ(line.help, c.help);
    EXPECT_EQ(line.version, c.version);
    EXPECT_EQ(line.listSettings, c.settingsList);
    EXPECT_EQ(line.settings, c.settings);
    EXPECT_EQ(line.error, c.error);
  }
}

TEST(CommandLineTest, MatchingRules) {
  // What a faultless command line must give. Fields that no argument sets keep their defaults:
  // empty strings, and a window of 300 by 300.
  struct Case {
    std::vector<std::string> arguments;
    std::string modelFile;
    int width;
    int height;
    std::string iniFile;
    std::string settings;
    std::string keys;
    std::string pictureFile;
  };
  // Each option takes a fixed number of words and the scan goes on after them. In "-set -ini x"
  // the setting is "-ini" and x is left over as the model file.
  const Case cases[] = {
      // A lone "-" is the file name (standard input).
      {{"-"}, "-", 300, 300, "", "", "", ""},
      // Taken values are not examined again, even when they look like options.
      {{"-set", "-ini", "x"}, "x", 300, 300, "", "-ini", "", ""},
      {{"-ini", "-set"}, "", 300, 300, "-set", "", "", ""},
      {{"-o", "-quiet", "m.csg"}, "m.csg", 300, 300, "", "", "", "-quiet"},
      // A leading "+" is tested first; "+" alone is an empty script.
      {{"+-size", "+"}, "", 300, 300, "", "", "", ""},
      {{"+-size"}, "", 300, 300, "", "", "-size", ""},
      {{"-size", "640", "480", "m.csg", "-o", "p.png"}, "m.csg", 640, 480, "", "", "", "p.png"},
  };
  for (const Case& c : cases) {
    // The whole argument list labels a failure, because two cases start with "+-size" and the
    // first word would not tell them apart.
    std::string joined;
    for (const std::string& a : c.arguments) joined += a + " ";
    SCOPED_TRACE(joined);
    const CommandLine line = parseCommandLine(c.arguments);
    // Odd as they look, none of these lists is a mistake.
    EXPECT_EQ(line.error, "");
    EXPECT_EQ(line.modelFile, c.modelFile);
    EXPECT_EQ(line.width, c.width);
    EXPECT_EQ(line.height, c.height);
    EXPECT_EQ(line.iniFile, c.iniFile);
    EXPECT_EQ(line.settings, c.settings);
    EXPECT_EQ(line.keys, c.keys);
    EXPECT_EQ(line.pictureFile, c.pictureFile);
  }
}

// The first mistake is the one told; nothing after it is read.
TEST(CommandLineTest, Mistakes) {
  // The exact message for each refused list. Option names are matched with their case, so "-Quiet"
  // is unknown although "-quiet" is an option.
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  };
  // -size has two messages. With fewer than two words left it says only what it needs; otherwise
  // it quotes both words, even when one of them is good. Each side must be a whole number above
  // zero, so "0", "-5" and "12x" are refused, and so is 9999999999, which is more than a 32-bit
  // int holds.
  const Case cases[] = {
      {{"--bogus", "a.csg"}, "unknown option --bogus; tarnel --help lists the options"},
      {{"-verify", "-Quiet", "a.csg"}, "unknown option -Quiet; tarnel --help lists the options"},
      {{"-size", "640"}, "-size needs a width and a height"},
      {{"-size"}, "-size needs a width and a height"},
      {{"-size", "100", "a.csg"},
       "-size needs a width and a height in pixels, not \"100\" \"a.csg\""},
      {{"-size", "0", "200"}, "-size needs a width and a height in pixels, not \"0\" \"200\""},
      {{"-size", "200", "0"}, "-size needs a width and a height in pixels, not \"200\" \"0\""},
      {{"-size", "12x", "10"}, "-size needs a width and a height in pixels, not \"12x\" \"10\""},
      {{"-size", "-5", "10"}, "-size needs a width and a height in pixels, not \"-5\" \"10\""},
      {{"-size", "9999999999", "10"},
       "-size needs a width and a height in pixels, not \"9999999999\" \"10\""},
      {{"a.csg", "-set"}, "-set needs a setting, as in -set \"name:value\""},
      {{"a.csg", "-ini"}, "-ini needs a file name"},
      {{"a.csg", "-o"}, "-o needs a file name"},
      {{"--bogus", "-also"}, "unknown option --bogus; tarnel --help lists the options"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    const CommandLine line = parseCommandLine(c.arguments);
    EXPECT_EQ(line.error, c.error);
    // A refused size leaves the window's sides as they were.
    EXPECT_GT(line.width, 0);
    EXPECT_GT(line.height, 0);
  }
}

TEST(CommandLineTest, Banner) {
  const std::string banner = bannerText();
  std::istringstream in(banner);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  // An assertion, since the checks below index the lines up to 34 and must not run on a shorter
  // list.
  ASSERT_EQ(lines.size(), 35u);
  // Each line is 67 characters and a newline. getline would accept a last line without its
  // newline; the total would then be 2379 instead of 2380.
  EXPECT_EQ(banner.size(), 35u * 68u);
  // Short lines are filled with spaces to the full width: " Tarnel" is 7 characters, so 60 spaces
  // follow it.
  for (const std::string& l : lines) EXPECT_EQ(l.size(), 67u) << l;
  EXPECT_EQ(lines[0], std::string(67, ' '));
  EXPECT_EQ(lines[1], " Tarnel" + std::string(60, ' '));
  EXPECT_EQ(lines[5].substr(0, 15), " 4th June 2003 ");
  EXPECT_EQ(lines[9].substr(0, 34), "         Right mouse for rotation.");
  EXPECT_EQ(lines[23].substr(0, 58), " ?                       Object-space subtraction sequence");
  EXPECT_EQ(lines[34], " " + std::string(49, '-') + std::string(17, ' '));
}

TEST(CommandLineTest, Summary) {
  // The text is compared whole, so order and spacing count too. Each description starts after 24
  // characters; a new option has to keep that column.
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
  // watch tells only that the option was given. It stays true when following is impossible, so a
  // caller must also ask watchRefusal(), which is empty when there is nothing to refuse.
  struct Case {
    std::vector<std::string> arguments;
    bool watch;
    std::string refusal;
  };
  // The option may stand before or after the model file, so the refusal can be decided only once
  // the whole line has been parsed.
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

// takeKeyBatch() cuts the batch off the front of the string it is given. A batch ends with the
// first "." and includes it, or takes all that is left when there is none.
TEST(CommandLineTest, KeyBatches) {
  std::string pending = "1.2";
  EXPECT_EQ(takeKeyBatch(pending), "1.");
  EXPECT_EQ(takeKeyBatch(pending), "2");
  EXPECT_EQ(pending, "");
  pending = "123..x";
  // Two dots in a row give a batch that is only a dot: "123..x" comes out as "123.", "." and "x".
  // After that the empty string gives an empty batch.
  EXPECT_EQ(takeKeyBatch(pending), "123.");
  EXPECT_EQ(takeKeyBatch(pending), ".");
  EXPECT_EQ(takeKeyBatch(pending), "x");
  EXPECT_EQ(takeKeyBatch(pending), "");
}

}  // namespace
