#include "platform/AudioFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Exceptions.h"

namespace qw {
namespace {

class TDescriptor {
 public:
  explicit TDescriptor(int fd) : FFd(fd) {}
  ~TDescriptor() {
    if (FFd >= 0) {
      ::close(FFd);
    }
  }
  TDescriptor(const TDescriptor&) = delete;
  TDescriptor& operator=(const TDescriptor&) = delete;
  int Get() const { return FFd; }

 private:
  int FFd;
};

[[noreturn]] void CannotOpen(const std::string& path, const std::string& why) {
  throw EFOpenError("Cannot open file \"" + path + "\". " + why);
}

}  // namespace

std::vector<uint8_t> ReadAudioFile(const std::string& path) {
  // Non-blocking, so that opening a pipe or a device does not wait; the type is checked on what was
  // opened, not on the name.
  const TDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.Get() < 0) {
    CannotOpen(path, std::strerror(errno));
  }
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    CannotOpen(path, "Not a regular file.");
  }
  if (info.st_size > kMaxAudioFileBytes) {
    CannotOpen(path, "File too large.");
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(info.st_size));
  size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(file.Get(), bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0) {
      throw EReadError();
    }
    if (n == 0) {
      break;  // the file shrank meanwhile
    }
    got += static_cast<size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

}  // namespace qw
