// The fixture of the tests that run a program as a user runs it, each test in a fresh folder.
#include "tests/apps/viewer/ProgramFolder.h"

#include <stdlib.h>

#include <cstdio>

namespace fs = std::filesystem;

// Gives each test a fresh folder under /tmp, named after its suite, and runs programs there
// through a shell command line. SetUp has to come first, since the command and the stream files
// are built from root_ and dir_. The streams lie in root_, outside the working folder, so
// newFolder can move dir_ while each run overwrites the same three files.
void ProgramFolderTest::SetUp() {
  const std::string suite =
      ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
  std::string pattern = "/tmp/" + suite + "-XXXXXX";
  // mkdtemp fills in the X's in place, so root_ is taken from pattern only afterwards; on failure
  // root_ stays empty and TearDown, seeing the failure, removes nothing.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  root_ = pattern;
  newFolder("run");
}

void ProgramFolderTest::TearDown() {
  if (HasFailure()) {
    std::printf("files kept in %s\n", root_.c_str());
  } else {
    fs::remove_all(root_);
  }
}

std::string ProgramFolderTest::command(const std::string& program,
                                       const std::vector<std::string>& arguments,
                                       const std::string& environment) const {
  // The program goes in unquoted, so that "timeout 120 name" splits into words, while each
  // argument is quoted and stays one word.
  std::string text = "cd " + quoted(dir_.string()) + " && " + environment +
                     "XDG_CONFIG_HOME=" + quoted((root_ / "config").string()) + " exec " + program;
  for (const std::string& a : arguments) text += " " + quoted(a);
  return text;
}

ProgramRun ProgramFolderTest::runProgram(const std::string& program,
                                         const std::vector<std::string>& arguments,
                                         const std::string& input,
                                         const std::string& environment) const {
  writeAll(root_ / "stdin", input);
  const std::string line = command("timeout 120 " + program, arguments, environment) + " < " +
                           quoted((root_ / "stdin").string()) + " > " +
                           quoted((root_ / "stdout").string()) + " 2> " +
                           quoted((root_ / "stderr").string());
  return runCommand(line, root_ / "stdout", root_ / "stderr");
}

void ProgramFolderTest::newFolder(const std::string& name) {
  dir_ = root_ / name;
  fs::create_directories(dir_);
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
