// Tells whether a file has changed on disk since it was last looked at.
#ifndef TARNEL_TOOLKIT_DATA_FILEWATCH_H
#define TARNEL_TOOLKIT_DATA_FILEWATCH_H

#include <cstdint>
#include <string>

// What a look at a file records: whether it is there, which file it is (device and inode)
// and its size and modification time. An editor that saves by writing a new file and
// renaming it over the old one gives a new inode, so that save counts as a change even
// when the time and the size come out the same.
struct FileStamp {
  bool exists = false;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  // Nanoseconds since the epoch.
  std::int64_t modified = 0;

  bool operator==(const FileStamp& other) const;
  bool operator!=(const FileStamp& other) const { return !(*this == other); }
};

// The stamp of the file at path now; a path that names nothing gives exists false.
FileStamp fileStamp(const std::string& path);

class FileWatch {
 public:
  // Looks at the file now: changes count from this moment.
  explicit FileWatch(std::string path);

  const std::string& path() const { return path_; }
  // Looks at the file again: true when its stamp differs from the last look, which it
  // then replaces. A file that goes away and one that comes back both count as changes.
  bool changed();

 private:
  std::string path_;
  FileStamp stamp_;
};

#endif
