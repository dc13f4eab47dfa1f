/*
 * Creates folders and replaces files whole. WriteFileReplacing lets its callback fill a temporary
 * file through TFileWriter, and only a file that was written, synced and closed without error is
 * renamed over the target. Each failure before that point removes the temporary file and leaves
 * the target alone.
 */
#include "platform/FileWrites.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Exceptions.h"

namespace qw {

namespace {

// A stream that only appends to an open file descriptor.
class TFileWriter : public TStream {
 public:
  // Borrows the descriptor; WriteFileReplacing opens and closes it.
  explicit TFileWriter(int fd) : FFd(fd) {}
  int64_t Read(void*, int64_t) override { throw EReadError(); }
  int64_t Write(const void* buffer, int64_t count) override {
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    int64_t done = 0;
    // One write call may take only part of the data or be interrupted by a signal, so the loop
    // goes on from what has been accepted so far.
    while (done < count) {
      const ssize_t n = ::write(FFd, bytes + done, static_cast<size_t>(count - done));
      if (n < 0 && errno == EINTR) {
        continue;
      }
      if (n <= 0) {
        throw EWriteError();
      }
      done += n;
    }
    FPosition += done;
    FSize = std::max(FSize, FPosition);
    return done;
  }
  int64_t Seek(int64_t offset, TSeekOrigin origin) override {
    // Only the position the writer is at can be had: the file is written front to back.
    const int64_t target = origin == soBeginning ? offset
                           : origin == soCurrent ? FPosition + offset
                                                 : FSize + offset;
    if (target != FPosition) {
      throw EWriteError();
    }
    return FPosition;
  }
  int64_t Size() const override { return FSize; }

 private:
  int FFd;
  int64_t FSize = 0;
};

}  // namespace

void ForceDirectories(const std::string& path) {
  std::string built;
  size_t at = 0;
  // Each pass handles one longer prefix: "/a/b" gives "", which is skipped, then "/a", then
  // "/a/b". Parents thus exist before their children.
  while (at <= path.size()) {
    const size_t slash = path.find('/', at);
    const size_t end = slash == std::string::npos ? path.size() : slash;
    built = path.substr(0, end);
    at = end + 1;
    if (built.empty()) {
      continue;
    }
    struct stat info {};
    if (::stat(built.c_str(), &info) == 0) {
      if (!S_ISDIR(info.st_mode)) {
        throw EFOpenError("Cannot create folder \"" + path + "\".");
      }
      continue;
    }
    // EEXIST is accepted because another process may create the folder between the stat and this
    // call.
    if (::mkdir(built.c_str(), 0777) != 0 && errno != EEXIST) {
      throw EFOpenError("Cannot create folder \"" + path + "\". " + std::strerror(errno));
    }
  }
}

int64_t FileSizeOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return -1;
  }
  return static_cast<int64_t>(info.st_size);
}

void WriteFileReplacing(const std::string& path, const std::function<void(TStream& file)>& write) {
  // The temporary file sits beside the target because rename cannot cross file systems.
  const std::string temporary = path + ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    throw EFOpenError("Cannot create file \"" + temporary + "\". " + std::strerror(errno));
  }
  try {
    TFileWriter writer(fd);
    write(writer);
    // The data must be on the disk before the rename; otherwise a crash could leave the new name
    // on a file with missing contents.
    if (::fsync(fd) != 0) {
      throw EWriteError();
    }
  } catch (...) {
    ::close(fd);
    ::unlink(temporary.c_str());
    throw;
  }
  // This close stands outside the try block, so that its failure cannot lead to a second close of
  // the same descriptor.
  if (::close(fd) != 0) {
    ::unlink(temporary.c_str());
    throw EWriteError();
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    // Saved first, since unlink may change errno.
    const int error = errno;
    ::unlink(temporary.c_str());
    throw EWriteError("Cannot replace file \"" + path + "\". " + std::strerror(error));
  }
  // The rename reaches the disk with the folder's own sync. The new file is in place either way, so a
  // folder that cannot be opened or synced is no error.
  const size_t slash = path.rfind('/');
  // "save.dat" gives ".", "/save.dat" gives "/" and "/a/save.dat" gives "/a".
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd >= 0) {
    ::fsync(folderFd);
    ::close(folderFd);
  }
}

}  // namespace qw
