// The fixture of the tests that run a program as a user runs it, each test in a fresh folder.
#ifndef TARNEL_TESTS_APPS_VIEWER_PROGRAMFOLDER_H
#define TARNEL_TESTS_APPS_VIEWER_PROGRAMFOLDER_H

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/ProgramFiles.h"

// Each test gets a folder of its own under /tmp: the program works in "run" (or in the folder
// newFolder makes) and keeps its settings store in "config"; its standard streams go to files
// beside them. The folder is removed at the end unless a check failed, so the files can be
// looked at.
class ProgramFolderTest : public ::testing::Test {
 protected:
  // program is what run starts.
  explicit ProgramFolderTest(std::string program) : program_(std::move(program)) {}

  void SetUp() override;
  void TearDown() override;

  // The shell command that starts program with the arguments in the working folder and the
  // settings store of the test; environment is put before the program, as "NAME=value " (or
  // any shell words that end in "; ").
  std::string command(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& environment = "") const;
  // Runs program (at most two minutes), standard input from the text, and gathers what it
  // printed and how it ended.
  ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                        const std::string& input = "", const std::string& environment = "") const;
  ProgramRun run(const std::vector<std::string>& arguments, const std::string& input = "",
                 const std::string& environment = "") const {
    return runProgram(program_, arguments, input, environment);
  }

  // Another working folder, which shares the settings store.
  void newFolder(const std::string& name);

  // A file of the working folder.
  std::filesystem::path path(const std::string& name) const { return dir_ / name; }
  std::string file(const std::string& name) const { return readAll(dir_ / name); }
  bool exists(const std::string& name) const { return std::filesystem::exists(dir_ / name); }
  std::uintmax_t size(const std::string& name) const {
    return std::filesystem::file_size(dir_ / name);
  }

  std::filesystem::path root_;
  std::filesystem::path dir_;

 private:
  std::string program_;
};

// Joins two argument lists.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b);

#endif
