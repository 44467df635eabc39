// The viewer's command line: its options, the start-up banner and the summary of the arguments.
#ifndef TARNEL_APPS_VIEWER_COMMANDLINE_H
#define TARNEL_APPS_VIEWER_COMMANDLINE_H

#include <string>
#include <vector>

struct CommandLine {
  int width = 300;
  int height = 300;
  bool fullScreen = false;
  bool quiet = false;
  // "-h" or "--help": print the usage and end; "--version": print the version and end.
  bool help = false;
  bool version = false;
  // "-verify": draw the model with the image-space algorithms, compare each picture with the
  // exact result, print one line per algorithm and end.
  bool verify = false;
  // The model file; "-" for standard input, empty for none.
  std::string modelFile;
  // The settings file given by -ini; empty to use the per-user settings store.
  std::string iniFile;
  // The -set assignments, one "name:value" per line.
  std::string settings;
  // Keys to play back, "." ending one frame's batch.
  std::string keys;
  // Reload the model file whenever it changes on disk.
  bool watch = false;
  // "-o file": draw one picture of the model, write it to this file (PNG, or PPM for a name
  // ending in ".ppm") and end.
  std::string pictureFile;
  // "--settings": print every setting with its type and default, and end.
  bool listSettings = false;
  // Why the arguments cannot be taken (an unknown option, an option without its values);
  // empty when they can. The program then says so and ends with status 2.
  std::string error;
};

// Reads the arguments after the program name, left to right: "+keys", "-size w h",
// "-set text", "-ini file", "-o file", "-fullscreen", "-quiet", "-watch", "-verify", "-h",
// "--help", "--version", "--settings"; "-" and any argument not starting with "-" name the
// model file, the last one counting. The first mistake sets error and ends the reading: an
// argument that starts with "-" and is no option, an option without its values, or a size
// that is not a positive whole number.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// The banner lines, each 67 characters and a newline; its key lines are the command table's
// help lines.
std::string bannerText();

// "Command line arguments:", an empty line and one line per argument.
std::string commandLineSummary();

// What --help prints: a line of the program's form, an empty line, the summary and a line
// for each of the options that only print.
std::string usageText();

// What --version prints: the program's name and version, and a newline.
std::string versionText();

// Why -watch cannot be followed (no model file, or standard input), or "" when it can or
// was not asked for.
std::string watchRefusal(const CommandLine& line);

#endif
