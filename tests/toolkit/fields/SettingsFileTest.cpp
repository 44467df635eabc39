// Settings files: round trips, missing and hand-written files, and writes that fail part way.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/toolkit/fields/SettingsFixture.h"
#include "toolkit/fields/AtomicFile.h"
#include "toolkit/fields/VekFields.h"

namespace {

using settingstest::ConfigFolder;
using settingstest::fileContents;
using settingstest::Tree;
using settingstest::writeContents;

TEST(SettingsFileTest, WriteAndReadRestoreEveryField) {
  std::string problem;
  ConfigFolder folder;
  const std::string file = folder.path + "/tarnel.ini";
  Tree tree;
  const std::string saved = tree.snapshot();
  ASSERT_TRUE(writeFile(tree.root, file, "", problem));
  tree.change();
  EXPECT_TRUE(readFile(tree.root, file)) << "a file writeFile wrote reads back as a success";
  EXPECT_EQ(tree.snapshot(), saved);

  // A group's path writes that group's lines alone, with their full paths.
  ASSERT_TRUE(writeFile(tree.root, file, "tarnel.display.deeper", problem));
  EXPECT_EQ(fileContents(file), "tarnel.display.deeper.inner: " + std::string(31, ' ') + "7\n");
}

// Values a settings line could not hold as they stand come back whole through a file: a line
// break or carriage return would end the line, leading blanks would be skipped, and a leading
// quote would start a quoted value. Ordinary values keep their plain lines.
TEST(SettingsFileTest, StringsOfAnyBytesSurviveAFile) {
  std::string problem;
  ConfigFolder folder;
  const std::string file = folder.path + "/tarnel.ini";
  std::string everyByte;
  for (int c = 0; c < 256; ++c) everyByte += static_cast<char>(c);
  const std::vector<std::string> values = {"\r",
                                           "sky.ppm\r",
                                           "a\nb\r\nc\n",
                                           std::string("nul\0inside", 10),
                                           "  leading blanks",
                                           "\tleading tab",
                                           "\"quoted\"",
                                           "\"unclosed",
                                           "\x7f\x1b[31m",
                                           everyByte};
  for (const std::string& value : values) {
    std::string text = value;
    auto* group = new VekFields("tarnel");
    const ReferenceCountPtr<VekField> root(group);
    group->addString(text, "text");
    ASSERT_TRUE(writeFile(root, file, "", problem));
    text = "before";
    EXPECT_TRUE(readFile(root, file));
    EXPECT_EQ(text, value) << "written as " << fileContents(file);
  }

  std::string text = "plain # with \"quotes\" and \ts";
  auto* group = new VekFields("tarnel");
  const ReferenceCountPtr<VekField> root(group);
  group->addString(text, "text");
  ASSERT_TRUE(writeFile(root, file, "", problem));
  EXPECT_EQ(fileContents(file), "tarnel.text: " + std::string(47, ' ') + text + "\n");
}

TEST(SettingsFileTest, MissingBlankAndHandWrittenFiles) {
  ConfigFolder folder;
  Tree tree;
  tree.change();
  const std::string changed = tree.snapshot();
  EXPECT_FALSE(readFile(tree.root, folder.path + "/missing.ini"));
  EXPECT_FALSE(readFile(tree.root, folder.path));
  const std::string blank = folder.path + "/blank.ini";
  for (const char* text : {"", "\n", "\n\n\n", "   \n\t\n"}) {
    writeContents(blank, text);
    EXPECT_FALSE(readFile(tree.root, blank)) << '"' << text << '"';
  }
  EXPECT_EQ(tree.snapshot(), changed);

  // Line ends from another system: "false" must not read as the text "false\r", which is true.
  const std::string edited = folder.path + "/edited.ini";
  writeContents(edited, "tarnel.flag: false\r\ntarnel.count: 12\r\n# a comment\r\n");
  tree.flag = true;
  EXPECT_FALSE(readFile(tree.root, edited)) << "the comment line is not a setting";
  EXPECT_FALSE(tree.flag);
  EXPECT_EQ(tree.count, 12);
}

TEST(SettingsFileTest, AFailedWriteLeavesTheOldFile) {
  std::string problem;
  ConfigFolder folder;
  const std::string file = folder.path + "/tarnel.ini";
  Tree tree;
  ASSERT_TRUE(writeFile(tree.root, file, "", problem));
  const std::string before = fileContents(file);
  tree.change();

  EXPECT_FALSE(writeFile(tree.root, file, "tarnel.nothing", problem))
      << "a path that finds nothing";
  EXPECT_EQ(fileContents(file), before);
  {
    settingstest::FileSizeLimit limit(before.size() / 2);
    EXPECT_FALSE(writeFile(tree.root, file, "", problem));
    EXPECT_EQ(problem, "cannot be written (File too large)");
  }
  EXPECT_EQ(fileContents(file), before);
  EXPECT_FALSE(writeFile(tree.root, folder.path + "/no/such/folder/tarnel.ini", "", problem));
  EXPECT_EQ(problem, "cannot be written (No such file or directory)");
  EXPECT_FALSE(writeFile(tree.root, file + "/under.ini", "", problem)) << "a file is no folder";
  EXPECT_EQ(problem, "cannot be written (Not a directory)");
  EXPECT_EQ(settingstest::folderEntries(folder.path), std::vector<std::string>{"tarnel.ini"})
      << "no unfinished file is left behind";
}

// Places that hold no settings file of ours: nothing is read from them (a FIFO is not waited
// on, a device not read on and on) and none is replaced, which a rename would do to each of
// them. A read-only file is told by its mode bits, as the rename would replace it even where
// the user may write anything (root). A missing file is made, a large one replaced.
TEST(SettingsFileTest, PlacesThatHoldNoSettingsFileAreLeftAlone) {
  ConfigFolder folder;
  const std::string dir = folder.path + "/";
  ASSERT_EQ(mkfifo((dir + "fifo.ini").c_str(), 0644), 0);
  ASSERT_EQ(mkdir((dir + "folder.ini").c_str(), 0700), 0);
  writeContents(dir + "readonly.ini", "tarnel.count: 5\n");
  ASSERT_EQ(chmod((dir + "readonly.ini").c_str(), 0444), 0);
  writeContents(dir + "large.ini", "tarnel.count: 5\n");
  ASSERT_EQ(truncate((dir + "large.ini").c_str(), settingsFileLimit + 1), 0);

  struct Case {
    std::string file;
    const char* readProblem;
    // Null where writing is not tried: a device is never a test's to replace.
    const char* writeProblem;
  };
  const Case cases[] = {
      {dir + "missing.ini", "does not exist", ""},
      {dir + "fifo.ini", "is not a regular file", "is not a regular file"},
      {"/dev/zero", "is not a regular file", nullptr},
      {dir + "folder.ini", "is a directory", "is a directory"},
      {dir + "large.ini", "is larger than 16 MB", ""},
      {dir + "readonly.ini", "", "is read-only"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Tree tree;
    std::string problem = "stale";
    readFile(tree.root, c.file, problem);
    EXPECT_EQ(problem, c.readProblem);
    EXPECT_EQ(tree.count, c.readProblem[0] == '\0' ? 5 : -17);
    if (c.writeProblem == nullptr) continue;
    EXPECT_EQ(writeFile(tree.root, c.file, "", problem), c.writeProblem[0] == '\0');
    EXPECT_EQ(problem, c.writeProblem);
  }
  struct stat status {};
  ASSERT_EQ(stat((dir + "fifo.ini").c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
  ASSERT_EQ(stat((dir + "readonly.ini").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0444u);
  EXPECT_EQ(fileContents(dir + "readonly.ini"), "tarnel.count: 5\n");
  EXPECT_EQ(settingstest::folderEntries(folder.path),
            (std::vector<std::string>{"fifo.ini", "folder.ini", "large.ini", "missing.ini",
                                      "readonly.ini"}))
      << "no unfinished file is left behind";
}

TEST(SettingsFileTest, ReplacingKeepsLinksAndPermissions) {
  std::string problem;
  ConfigFolder folder;
  const std::string target = folder.path + "/real.ini";
  const std::string link = folder.path + "/link.ini";
  writeContents(target, "old");
  ASSERT_EQ(chmod(target.c_str(), 0640), 0);
  ASSERT_EQ(symlink("real.ini", link.c_str()), 0);

  ASSERT_TRUE(writeFileAtomically(link, "new", problem));
  EXPECT_EQ(fileContents(target), "new");
  struct stat status {};
  ASSERT_EQ(lstat(link.c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode)) << "the link still points at the file";
  ASSERT_EQ(stat(target.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
}

// A chain of links is followed to its end, each relative target taken from its link's folder;
// a dangling end is made. A loop of links fails and creates nothing.
TEST(SettingsFileTest, ChainedAndDanglingLinksReplaceTheirEnd) {
  std::string problem;
  ConfigFolder folder;
  ASSERT_EQ(mkdir((folder.path + "/sub").c_str(), 0700), 0);
  const std::vector<std::pair<std::string, std::string>> links = {
      {"dangling.ini", "made.ini"},       {"first.ini", "sub/second.ini"},
      {"sub/second.ini", "../third.ini"}, {"third.ini", folder.path + "/sub/end.ini"},
      {"loop1.ini", "loop2.ini"},         {"loop2.ini", "loop1.ini"}};
  for (const auto& [link, target] : links) {
    ASSERT_EQ(symlink(target.c_str(), (folder.path + "/" + link).c_str()), 0) << link;
  }
  const auto isLink = [&](const std::string& name) {
    struct stat status {};
    return lstat((folder.path + "/" + name).c_str(), &status) == 0 && S_ISLNK(status.st_mode);
  };

  ASSERT_TRUE(writeFileAtomically(folder.path + "/dangling.ini", "one", problem));
  EXPECT_TRUE(isLink("dangling.ini"));
  EXPECT_EQ(fileContents(folder.path + "/made.ini"), "one");

  ASSERT_TRUE(writeFileAtomically(folder.path + "/first.ini", "two", problem));
  for (const char* name : {"first.ini", "sub/second.ini", "third.ini"}) {
    EXPECT_TRUE(isLink(name)) << name;
  }
  EXPECT_EQ(fileContents(folder.path + "/sub/end.ini"), "two");
  ASSERT_TRUE(writeFileAtomically(folder.path + "/first.ini", "three", problem));
  EXPECT_EQ(fileContents(folder.path + "/sub/end.ini"), "three");

  EXPECT_FALSE(writeFileAtomically(folder.path + "/loop1.ini", "four", problem));
  EXPECT_EQ(problem, "cannot be written (Too many levels of symbolic links)");
  EXPECT_TRUE(isLink("loop1.ini"));
  EXPECT_EQ(settingstest::folderEntries(folder.path).size(), 7u) << "no file was added";
}

}  // namespace
