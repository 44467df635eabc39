// Parsing of the viewer's arguments and the texts it prints at start.
#include "apps/viewer/CommandLine.h"

#include <cstddef>
#include <iterator>

#include "apps/viewer/CsgViewer.h"
#include "toolkit/data/StringHelpers.h"

namespace {

// A window side from its argument: a positive whole number that fits an int, since GLUT
// cannot make a window without pixels.
bool readSide(const std::string& text, int& side) {
  // Nine digits are at most 999999999, which an int holds, so toInt cannot be handed a number too
  // large. Leading zeros count too: "0000000300" has ten characters and is refused.
  if (text.empty() || text.size() > 9) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  const int value = toInt(text);
  // Signs were refused with the other non-digits, so this only catches zero, such as "0" or "000".
  // A refused text leaves side as it was.
  if (value <= 0) return false;
  side = value;
  return true;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  const std::size_t count = arguments.size();
  // The test on error ends the reading at the first mistake, so a later argument cannot overwrite
  // the message.
  for (std::size_t i = 0; i < count && line.error.empty(); ++i) {
    const std::string& argument = arguments[i];
    const std::size_t left = count - i - 1;
    // This test comes first, so a model file whose name starts with "+" has to be given with a
    // path, as in "./+part". A second "+keys" argument replaces the first, and "+" alone clears
    // the keys.
    if (!argument.empty() && argument[0] == '+') {
      line.keys = argument.substr(1);
    } else if (argument == "-size") {
      if (left < 2) {
        line.error = "-size needs a width and a height";
      } else if (!readSide(arguments[i + 1], line.width) ||
                 !readSide(arguments[i + 2], line.height)) {
        line.error = "-size needs a width and a height in pixels, not \"" + arguments[i + 1] +
                     "\" \"" + arguments[i + 2] + "\"";
      }
      // Also runs after an error, where i may pass the end; the loop condition then stops before
      // arguments[i] is read again.
      i += 2;
    } else if (argument == "-set") {
      if (left < 1) {
        line.error = "-set needs a setting, as in -set \"name:value\"";
      } else {
        // The newline goes between assignments only: "-set a:1 -set b:2" gives "a:1\nb:2". The
        // value is taken whatever it looks like, so "-set -quiet" stores "-quiet" as a setting.
        if (!line.settings.empty()) {
          line.settings += '\n';
        }
        line.settings += arguments[++i];
      }
    } else if (argument == "-ini" || argument == "-o") {
      if (left < 1) {
        line.error = argument + " needs a file name";
      } else {
        (argument == "-ini" ? line.iniFile : line.pictureFile) = arguments[++i];
      }
    } else if (argument == "-fullscreen") {
      line.fullScreen = true;
    } else if (argument == "-quiet") {
      line.quiet = true;
    } else if (argument == "-verify") {
      line.verify = true;
    } else if (argument == "-h" || argument == "--help") {
      line.help = true;
    } else if (argument == "--version") {
      line.version = true;
    } else if (argument == "--settings") {
      line.listSettings = true;
    } else if (argument == "-watch") {
      line.watch = true;
    } else if (argument.size() > 1 && argument[0] == '-') {
      line.error = "unknown option " + argument + "; tarnel --help lists the options";
    } else {
      // A lone "-" gets here because the test above asks for more than one character. An empty
      // argument does too, and clears a model file named earlier.
      line.modelFile = argument;
    }
  }
  return line;
}

std::string bannerText() {
  const char* const head[] = {"",
                              "Tarnel",
                              "",
                              "The tarnel developers",
                              "Image-space CSG rendering",
                              "4th June 2003",
                              "",
                              "Left mouse button for menu.",
                              "",
                              "        Right mouse for rotation.",
                              "SHIFT + Right mouse for panning.",
                              "CTRL  + Right mouse for zooming.",
                              "",
                              "Keypress                Action"};
  const std::string rule(49, '-');
  std::vector<std::string> lines(std::begin(head), std::end(head));
  // The key lines come from the command table, between two rules.
  lines.push_back(rule);
  // Taking these lines from CsgViewer::commands() means that a new command appears in the banner
  // without an edit here.
  const std::vector<std::string> keys = helpKeyLines(CsgViewer::commands());
  lines.insert(lines.end(), keys.begin(), keys.end());
  lines.push_back(rule);
  const std::size_t width = 67;
  std::string text;
  for (const std::string& line : lines) {
    std::string row = " " + line;
    // Pads short rows and cuts long ones. With the leading blank, 66 characters of a line fit: the
    // rule becomes 1 blank, 49 dashes and 17 blanks.
    row.resize(width, ' ');
    text += row + "\n";
  }
  return text;
}

namespace {

const std::size_t kSummaryColumn = 24;

std::string summaryRow(const std::string& argument, const char* description) {
  std::string row = argument;
  // An argument of 24 characters or more would run straight into its description, and a longer one
  // would lose its end. The longest here, "-size width height", has 18 and leaves 6 blanks.
  row.resize(kSummaryColumn, ' ');
  return row + description + "\n";
}

}  // namespace

std::string commandLineSummary() {
  static const char* const rows[][2] = {{"filename", "CSG model input file."},
                                        {"-size width height", "Width and height of the window."},
                                        {"-fullscreen", "Display full-screen."},
                                        {"-ini filename", "File for internal settings."},
                                        {"-set \"name:value\"", "Internal setting."},
                                        {"-quiet", "Suppress startup messages."},
                                        {"+keys", "List of keyboard events for processing."},
                                        {"-watch", "Reload the model file when it changes."}};
  std::string text = "Command line arguments:\n\n";
  for (const auto& row : rows) text += summaryRow(row[0], row[1]);
  return text;
}

std::string usageText() {
  return "Usage: tarnel [options] [filename | -] [+keys]\n\n" + commandLineSummary() +
         summaryRow("-o picture", "Write one picture (.png or .ppm) and exit.") +
         summaryRow("-verify", "Check each algorithm against the exact result and exit.") +
         summaryRow("--settings", "List every setting -set takes, and exit.") +
         summaryRow("-h, --help", "Print this usage and exit.") +
         summaryRow("--version", "Print the version and exit.");
}

std::string versionText() {
  return std::string("tarnel ") + TARNEL_VERSION + "\n";
}

// A refusal is kept apart from CommandLine::error because it does not stop the program. The text
// is only returned here, so showing it and dropping the watch are up to the caller.
std::string watchRefusal(const CommandLine& line) {
  if (!line.watch) {
    return "";
  }
  if (line.modelFile.empty()) {
    return "-watch needs a model file to follow; going on without it.";
  }
  if (line.modelFile == "-") {
    return "-watch cannot follow standard input; going on without it.";
  }
  return "";
}
