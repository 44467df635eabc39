// Tells whether a file has changed on disk since it was last looked at.
#include "toolkit/data/FileWatch.h"

#include <sys/stat.h>

#include <utility>

// Detects file changes by comparing snapshots of stat data: FileWatch keeps the last stamp, and
// changed() takes a new one and replaces the old when they differ.
bool FileStamp::operator==(const FileStamp& other) const {
  return exists == other.exists && device == other.device && inode == other.inode &&
         size == other.size && modified == other.modified;
}

FileStamp fileStamp(const std::string& path) {
  FileStamp stamp;
  struct stat status {};
  // Every failure of stat gives the same default stamp, so repeated failures count as no change.
  if (::stat(path.c_str(), &status) != 0) {
    return stamp;
  }
  stamp.exists = true;
  stamp.device = static_cast<std::uint64_t>(status.st_dev);
  stamp.inode = static_cast<std::uint64_t>(status.st_ino);
  stamp.size = static_cast<std::int64_t>(status.st_size);
  // 2 s and 5 ns become 2000000005.
  stamp.modified = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 +
                   static_cast<std::int64_t>(status.st_mtim.tv_nsec);
  return stamp;
}

// path_ is declared before stamp_, so it is already set when the stamp is taken.
FileWatch::FileWatch(std::string path) : path_(std::move(path)), stamp_(fileStamp(path_)) {}

bool FileWatch::changed() {
  const FileStamp now = fileStamp(path_);
  if (now == stamp_) {
    return false;
  }
  stamp_ = now;
  return true;
}
