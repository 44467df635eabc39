// File watch: which changes on disk count, and that each counts once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "toolkit/data/FileWatch.h"

namespace {

namespace fs = std::filesystem;

void write(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Gives the file a fixed modification time, so a case can make two versions that time
// cannot tell apart.
void setModified(const fs::path& path, long seconds) {
  const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

class FileWatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tarnel-filewatch-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    file_ = dir_ / "model.csg";
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
  fs::path file_;
};

struct Case {
  const char* name;
  // Makes the file (or not) before the watch looks at it first.
  std::function<void(const fs::path&)> before;
  // What happens on disk between the first look and the next.
  std::function<void(const fs::path&)> change;
  bool changed;
};

TEST_F(FileWatchTest, ChangesCountOnceEach) {
  const auto original = [](const fs::path& p) {
    write(p, "A = sphere red\n");
    setModified(p, 1000);
  };
  const Case cases[] = {
      {"untouched", original, [](const fs::path&) {}, false},
      {"read again", original,
       [](const fs::path& p) {
         std::ifstream in(p);
         in.get();
       },
       false},
      {"rewritten in place, other size", original,
       [](const fs::path& p) { write(p, "A = sphere blue\n"); }, true},
      {"rewritten in place, same size, later time", original,
       [](const fs::path& p) {
         write(p, "A = sphere tan\n");
         setModified(p, 1001);
       },
       true},
      // The new file is made while the old one still holds its inode, as an editor does.
      {"replaced by rename, same size and time", original,
       [](const fs::path& p) {
         const fs::path other = p.string() + ".new";
         write(other, "A = sphere tan\n");
         setModified(other, 1000);
         fs::rename(other, p);
       },
       true},
      {"removed", original, [](const fs::path& p) { fs::remove(p); }, true},
      {"missing, then made", [](const fs::path&) {}, original, true},
      {"missing and still missing", [](const fs::path&) {}, [](const fs::path&) {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(file_);
    c.before(file_);
    FileWatch watch(file_.string());
    EXPECT_FALSE(watch.changed());
    c.change(file_);
    EXPECT_EQ(watch.changed(), c.changed);
    // The change is taken in: the next look finds nothing new.
    EXPECT_FALSE(watch.changed());
  }
}

}  // namespace
