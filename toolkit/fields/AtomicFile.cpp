// Replacing a file's contents so that a failure at any step leaves the old contents whole.
#include "toolkit/fields/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

std::string cannotWrite(int error) {
  return std::string("cannot be written (") + std::strerror(error) + ")";
}

// Why the file at target may not be replaced, "" when it may; sets permissions to the bits the
// new file gets: those of the file it replaces, else 0666 less the umask.
std::string refusal(const std::string& target, mode_t& permissions) {
  struct stat old {};
  if (stat(target.c_str(), &old) != 0) {
    if (errno != ENOENT) return cannotWrite(errno);
    const mode_t mask = umask(0);
    umask(mask);
    permissions = 0666 & ~mask;
    return std::string();
  }
  if (S_ISDIR(old.st_mode)) return "is a directory";
  if (!S_ISREG(old.st_mode)) return "is not a regular file";
  if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return "is read-only";
  if (access(target.c_str(), W_OK) != 0) return cannotWrite(errno);
  permissions = old.st_mode & 07777;
  return std::string();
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

bool writeFileAtomically(const std::string& path, const std::string& contents,
                         std::string& problem) {
  const std::string target = replacedFile(path);
  if (target.empty()) {
    problem = cannotWrite(ELOOP);
    return false;
  }
  mode_t permissions = 0;
  problem = refusal(target, permissions);
  if (!problem.empty()) return false;
  std::vector<char> temporary(target.begin(), target.end());
  const char suffix[] = ".XXXXXX";
  temporary.insert(temporary.end(), suffix, suffix + sizeof suffix);
  const int fd = mkstemp(temporary.data());
  if (fd < 0) {
    problem = cannotWrite(errno);
    return false;
  }

  // The first error is the one worth telling; errno is kept before close and unlink touch it.
  int error = 0;
  const auto step = [&error](bool done) {
    if (!done && error == 0) error = errno != 0 ? errno : EIO;
    return done;
  };
  errno = 0;
  bool ok =
      step(fchmod(fd, permissions) == 0) && step(writeAll(fd, contents)) && step(fsync(fd) == 0);
  ok = step(close(fd) == 0) && ok;
  ok = ok && step(std::rename(temporary.data(), target.c_str()) == 0);
  if (!ok) {
    unlink(temporary.data());
    problem = cannotWrite(error);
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
