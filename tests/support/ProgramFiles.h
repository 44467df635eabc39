// Files and shell words for the tests that run the programs as a user does.
#ifndef TARNEL_TESTS_SUPPORT_PROGRAMFILES_H
#define TARNEL_TESTS_SUPPORT_PROGRAMFILES_H

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// What a program run printed, and its exit status (-1 when it did not exit).
struct ProgramRun {
  std::string out;
  std::string err;
  int status = -1;
};

// The whole file, or "" when it cannot be read.
inline std::string readAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void writeAll(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The argument as one word of a POSIX shell command, whatever it holds.
inline std::string quoted(const std::string& argument) {
  std::string text = "'";
  for (char c : argument) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return text + "'";
}

// Runs a shell command that sends its standard output and error to the two files, and
// gathers what it printed and how it ended.
inline ProgramRun runCommand(const std::string& command, const std::filesystem::path& out,
                             const std::filesystem::path& err) {
  const int raw = std::system(command.c_str());
  ProgramRun result;
  result.out = readAll(out);
  result.err = readAll(err);
  if (raw != -1 && WIFEXITED(raw)) result.status = WEXITSTATUS(raw);
  return result;
}

#endif
