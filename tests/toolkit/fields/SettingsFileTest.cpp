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
  ConfigFolder folder;
  const std::string file = folder.path + "/tarnel.ini";
  Tree tree;
  const std::string saved = tree.snapshot();
  ASSERT_TRUE(writeFile(tree.root, file, ""));
  tree.change();
  EXPECT_TRUE(readFile(tree.root, file)) << "a file writeFile wrote reads back as a success";
  EXPECT_EQ(tree.snapshot(), saved);

  // A group's path writes that group's lines alone, with their full paths.
  ASSERT_TRUE(writeFile(tree.root, file, "tarnel.display.deeper"));
  EXPECT_EQ(fileContents(file), "tarnel.display.deeper.inner: " + std::string(31, ' ') + "7\n");
}

// Values a settings line could not hold as they stand come back whole through a file: a line
// break or carriage return would end the line, leading blanks would be skipped, and a leading
// quote would start a quoted value. Ordinary values keep their plain lines.
TEST(SettingsFileTest, StringsOfAnyBytesSurviveAFile) {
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
    ASSERT_TRUE(writeFile(root, file, ""));
    text = "before";
    EXPECT_TRUE(readFile(root, file));
    EXPECT_EQ(text, value) << "written as " << fileContents(file);
  }

  std::string text = "plain # with \"quotes\" and \ts";
  auto* group = new VekFields("tarnel");
  const ReferenceCountPtr<VekField> root(group);
  group->addString(text, "text");
  ASSERT_TRUE(writeFile(root, file, ""));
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
  ConfigFolder folder;
  const std::string file = folder.path + "/tarnel.ini";
  Tree tree;
  ASSERT_TRUE(writeFile(tree.root, file, ""));
  const std::string before = fileContents(file);
  tree.change();

  EXPECT_FALSE(writeFile(tree.root, file, "tarnel.nothing")) << "a path that finds nothing";
  EXPECT_EQ(fileContents(file), before);
  {
    settingstest::FileSizeLimit limit(before.size() / 2);
    EXPECT_FALSE(writeFile(tree.root, file, ""));
  }
  EXPECT_EQ(fileContents(file), before);
  EXPECT_FALSE(writeFile(tree.root, folder.path + "/no/such/folder/tarnel.ini", ""));
  EXPECT_EQ(settingstest::folderEntries(folder.path), std::vector<std::string>{"tarnel.ini"})
      << "no unfinished file is left behind";
}

TEST(SettingsFileTest, ReplacingKeepsLinksAndPermissions) {
  ConfigFolder folder;
  const std::string target = folder.path + "/real.ini";
  const std::string link = folder.path + "/link.ini";
  writeContents(target, "old");
  ASSERT_EQ(chmod(target.c_str(), 0640), 0);
  ASSERT_EQ(symlink("real.ini", link.c_str()), 0);

  ASSERT_TRUE(writeFileAtomically(link, "new"));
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

  ASSERT_TRUE(writeFileAtomically(folder.path + "/dangling.ini", "one"));
  EXPECT_TRUE(isLink("dangling.ini"));
  EXPECT_EQ(fileContents(folder.path + "/made.ini"), "one");

  ASSERT_TRUE(writeFileAtomically(folder.path + "/first.ini", "two"));
  for (const char* name : {"first.ini", "sub/second.ini", "third.ini"}) {
    EXPECT_TRUE(isLink(name)) << name;
  }
  EXPECT_EQ(fileContents(folder.path + "/sub/end.ini"), "two");
  ASSERT_TRUE(writeFileAtomically(folder.path + "/first.ini", "three"));
  EXPECT_EQ(fileContents(folder.path + "/sub/end.ini"), "three");

  EXPECT_FALSE(writeFileAtomically(folder.path + "/loop1.ini", "four"));
  EXPECT_TRUE(isLink("loop1.ini"));
  EXPECT_EQ(settingstest::folderEntries(folder.path).size(), 7u) << "no file was added";
}

}  // namespace
