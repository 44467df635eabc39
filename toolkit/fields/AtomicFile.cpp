// Replacing a file's contents so that a failure at any step leaves the old contents whole.
#include "toolkit/fields/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The longest chain of symbolic links followed, as the kernel's own limit for a path.
constexpr int kMaxLinks = 40;

// The folder that holds path ("." for a bare file name).
std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a write to path should replace: the end of the chain of symbolic links that starts
// at path (path itself when it is no link), whether or not that file exists; a link's relative
// target is taken from the link's own folder. Empty when the chain is longer than kMaxLinks,
// which a loop of links is, or a link cannot be read.
std::string replacedFile(const std::string& path) {
  std::string current = path;
  for (int hop = 0; hop <= kMaxLinks; ++hop) {
    struct stat status {};
    if (lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return current;
    std::vector<char> target(static_cast<std::size_t>(status.st_size) + 2);
    const ssize_t length = readlink(current.c_str(), target.data(), target.size());
    // A link that grew between lstat and readlink is not trusted.
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) return std::string();
    const std::string next(target.data(), static_cast<std::size_t>(length));
    current = next[0] == '/' ? next : folderOf(current) + "/" + next;
  }
  return std::string();
}

// The permission bits a new file gets: those of the file it replaces, else 0666 less the umask.
mode_t permissionsFor(const std::string& path) {
  struct stat old {};
  if (stat(path.c_str(), &old) == 0) return old.st_mode & 07777;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

bool writeAll(int fd, const std::string& contents) {
  const char* data = contents.data();
  std::size_t left = contents.size();
  while (left > 0) {
    const ssize_t written = write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

bool writeFileAtomically(const std::string& path, const std::string& contents) {
  const std::string target = replacedFile(path);
  if (target.empty()) return false;
  std::vector<char> temporary(target.begin(), target.end());
  const char suffix[] = ".XXXXXX";
  temporary.insert(temporary.end(), suffix, suffix + sizeof suffix);
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return false;

  bool ok = fchmod(fd, permissionsFor(target)) == 0 && writeAll(fd, contents) && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  ok = ok && std::rename(temporary.data(), target.c_str()) == 0;
  if (!ok) {
    unlink(temporary.data());
    return false;
  }
  // The rename itself reaches the disk with the folder; should this fail, the folder still
  // names the old file or the new one, both whole, so the result stands.
  const int folder = open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY);
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
  return true;
}
