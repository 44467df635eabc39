// Whole-file reads: what is refused, with which reason, and that nothing blocks or grows.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "toolkit/data/RegularFile.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a fresh directory, in which make() writes files byte for byte, and removes it
// afterwards. The tests pass such paths, or device files, to readRegularFile with a size limit and
// check three results together: the return value, the text and the reason. A refused read must
// also empty the text, so the cases start from "old" to show that nothing stale remains. The last
// test applies the same limit rule to a plain stream.
class RegularFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An array and not a pointer to a literal, because mkdtemp writes the final name over the X
    // characters.
    char pattern[] = "/tmp/tarnel-regularfile-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path make(const std::string& name, const std::string& text) {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  fs::path dir_;
};

TEST_F(RegularFileTest, ReadsARegularFileWhole) {
  // The length of 29 is given because the text holds a NUL, at which a plain literal would end;
  // the carriage return must survive as well.
  const std::string body("A = sphere red\r\nTree = A\0tail", 29);
  std::string text = "old", reason;
  ASSERT_TRUE(readRegularFile(make("m.csg", body), 1024, text, reason)) << reason;
  EXPECT_EQ(text, body);
  ASSERT_TRUE(readRegularFile(make("empty.csg", ""), 1024, text, reason));
  EXPECT_EQ(text, "");
}

TEST_F(RegularFileTest, RefusesWhatIsNoRegularFileOrTooLarge) {
  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    std::string path;
    std::size_t limit;
    const char* reason;
  } cases[] = {
      {(dir_ / "missing.csg").string(), 1024, "does not exist"},
      {dir_.string(), 1024, "is a directory"},
      // A FIFO with no writer: a plain open would wait for ever.
      {fifo.string(), 1024, "is not a regular file"},
      {"/dev/null", 1024, "is not a regular file"},
      // Endless: read whole, it takes all the memory there is.
      {"/dev/zero", 1024, "is not a regular file"},
      {make("big.csg", std::string(1025, 'x')).string(), 1024, "is larger than 1024 bytes"},
      {make("huge.csg", std::string(3 << 20, 'x')).string(), 2 << 20, "is larger than 2 MB"},
  };
  for (const auto& c : cases) {
    std::string text = "old", reason;
    // With a limit of 1024 the file of 1025 bytes is one too long. The limit 2 << 20 is reported
    // as 2 MB, the smaller ones in bytes.
    EXPECT_FALSE(readRegularFile(c.path, c.limit, text, reason)) << c.path;
    EXPECT_EQ(reason, c.reason) << c.path;
    EXPECT_EQ(text, "") << c.path;
  }
}

TEST_F(RegularFileTest, AnUnreadableFileSaysWhy) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads files whatever their mode";
  const fs::path path = make("locked.csg", "A = box red\n");
  // TearDown can still delete the file, since removal depends on the rights of the directory and
  // not on those of the file.
  fs::permissions(path, fs::perms::none);
  std::string text, reason;
  EXPECT_FALSE(readRegularFile(path.string(), 1024, text, reason));
  EXPECT_EQ(reason, "cannot be read (Permission denied)");
}

TEST(LimitedStreamTest, StopsAtTheLimit) {
  std::string text, reason;
  // Exactly as long as the limit, which is still accepted.
  std::istringstream small(std::string(1024, 'a'));
  ASSERT_TRUE(readLimitedStream(small, 1024, text, reason));
  EXPECT_EQ(text.size(), 1024u);
  std::istringstream large(std::string(200000, 'a'));
  EXPECT_FALSE(readLimitedStream(large, 100000, text, reason));
  EXPECT_EQ(reason, "is larger than 100000 bytes");
  EXPECT_EQ(text, "");
}

}  // namespace
