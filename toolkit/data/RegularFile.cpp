// Whole-file reads with a type check and a size cap.
#include "toolkit/data/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <istream>

namespace {

// Closes the descriptor however the read ends.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

std::string errorText(int error) {
  return std::string("cannot be read (") + std::strerror(error) + ")";
}

}  // namespace

std::string sizeText(std::size_t bytes) {
  const std::size_t mb = std::size_t(1) << 20;
  if (bytes >= mb && bytes % mb == 0) return std::to_string(bytes / mb) + " MB";
  return std::to_string(bytes) + " bytes";
}

bool readRegularFile(const std::string& path, std::size_t limit, std::string& text,
                     std::string& reason) {
  text.clear();
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer. The type is
  // checked on the opened descriptor, so the file read is the file checked.
  const Descriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) {
    const int error = errno;
    reason = error == ENOENT ? "does not exist" : errorText(error);
    return false;
  }
  struct stat info;
  if (fstat(file.get(), &info) != 0) {
    reason = errorText(errno);
    return false;
  }
  if (S_ISDIR(info.st_mode)) {
    reason = "is a directory";
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    reason = "is not a regular file";
    return false;
  }
  const std::string tooLarge = "is larger than " + sizeText(limit);
  if (static_cast<unsigned long long>(info.st_size) > limit) {
    reason = tooLarge;
    return false;
  }
  // The file may grow while it is read: read at most one byte past the limit to tell.
  text.resize(static_cast<std::size_t>(info.st_size));
  std::size_t filled = 0;
  char extra[4096];
  for (;;) {
    char* const into = filled < text.size() ? &text[filled] : extra;
    const std::size_t room = filled < text.size() ? text.size() - filled : sizeof extra;
    const ssize_t got = read(file.get(), into, room);
    if (got < 0) {
      if (errno == EINTR) continue;
      reason = errorText(errno);
      text.clear();
      return false;
    }
    if (got == 0) break;
    if (into == extra) {
      if (filled + static_cast<std::size_t>(got) > limit) {
        reason = tooLarge;
        text.clear();
        return false;
      }
      text.append(extra, static_cast<std::size_t>(got));
    }
    filled += static_cast<std::size_t>(got);
  }
  text.resize(filled);
  return true;
}

bool readLimitedStream(std::istream& in, std::size_t limit, std::string& text,
                       std::string& reason) {
  text.clear();
  char block[65536];
  while (in) {
    in.read(block, sizeof block);
    const std::size_t got = static_cast<std::size_t>(in.gcount());
    if (text.size() + got > limit) {
      reason = "is larger than " + sizeText(limit);
      text.clear();
      return false;
    }
    text.append(block, got);
  }
  if (in.bad()) {
    reason = "cannot be read";
    text.clear();
    return false;
  }
  return true;
}
