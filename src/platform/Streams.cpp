/*
 * Provides streams over memory, over a file and over a part of another stream, along with a few
 * file checks. The base class builds its exact reads, writes and copies on the virtual Read, Write
 * and Size, and turns a short transfer into an exception. A file stream loads its whole file when
 * it is made and then reads from that copy, so later changes on disk do not show. File streams and
 * views refuse writing.
 */
#include "platform/Streams.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/PosixFiles.h"

namespace qw {

namespace {

std::vector<uint8_t> ReadWholeFile(const std::string& path, int64_t maxBytes) {
  // Checked first because a folder can be opened for reading on Linux and would fail only at the
  // first read.
  if (!IsRegularFile(path)) {
    throw EFOpenError("Cannot open file \"" + path + "\".");
  }
  TFileHandle file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    throw EFOpenError("Cannot open file \"" + path + "\". " + std::strerror(errno));
  }
  // The size is checked on the open file before anything is read or allocated; the loop below stops
  // at the ceiling as well, for a file that grows while it is read.
  struct stat info {};
  if (::fstat(::fileno(file.get()), &info) != 0) {
    throw EReadError();
  }
  if (info.st_size > maxBytes) {
    throw EFileTooLarge();
  }
  std::vector<uint8_t> bytes;
  bytes.reserve(static_cast<size_t>(std::max<int64_t>(info.st_size, 0)));
  uint8_t chunk[65536];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
    // Comparing with the room left avoids a sum that could overflow when maxBytes is very large.
    // With a ceiling of 100 and 90 bytes held, a chunk of 20 is more than 10 and raises; exactly
    // 100 bytes are accepted.
    if (static_cast<int64_t>(got) > maxBytes - static_cast<int64_t>(bytes.size())) {
      throw EFileTooLarge();
    }
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  if (std::ferror(file.get())) {
    throw EReadError();
  }
  return bytes;
}

}  // namespace

int64_t TStream::Seek(int64_t offset, TSeekOrigin origin) {
  const int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? FPosition : Size();
  // The position stops at 0 but may pass the end: -3 from position 2 gives 0. For the end origin a
  // negative offset counts back, so -4 is four bytes before the end.
  FPosition = std::max<int64_t>(0, base + offset);
  return FPosition;
}

void TStream::SetSize(int64_t) {
  throw EWriteError();
}

int64_t TStream::Remaining() const {
  const int64_t size = Size();
  // A position past the end gives 0 and not a negative count.
  return FPosition >= size ? 0 : size - FPosition;
}

void TStream::RequireBytes(int64_t count) const {
  if (count < 0 || count > Remaining()) {
    throw EReadError();
  }
}

void TStream::ReadBuffer(void* buffer, int64_t count) {
  // Asked before Read, so a request for too many bytes raises without moving the position or
  // touching the buffer.
  RequireBytes(count);
  // With a count of 0 Read is not called, so the buffer may then be null, as the data of an empty
  // vector can be.
  if (count > 0 && Read(buffer, count) != count) {
    throw EReadError();
  }
}

void TStream::WriteBuffer(const void* buffer, int64_t count) {
  if (count < 0 || (count > 0 && Write(buffer, count) != count)) {
    throw EWriteError();
  }
}

uint8_t TStream::ReadByte() {
  uint8_t value;
  ReadBuffer(&value, 1);
  return value;
}

void TStream::WriteByte(uint8_t value) {
  WriteBuffer(&value, 1);
}

int64_t TStream::CopyFrom(TStream& source, int64_t count) {
  // A count of 0 means the whole source from its start, wherever its position was; other counts
  // copy from the current position.
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  // A source that is too short raises here, before anything has been written.
  source.RequireBytes(count);
  uint8_t chunk[65536];
  int64_t left = count;
  while (left > 0) {
    // 150000 bytes go as 65536, 65536 and 18928. Pieces already written stay if a later one fails.
    const int64_t piece = std::min<int64_t>(left, sizeof chunk);
    source.ReadBuffer(chunk, piece);
    WriteBuffer(chunk, piece);
    left -= piece;
  }
  return count;
}

// TMemoryStream

int64_t TMemoryStream::Read(void* buffer, int64_t count) {
  const int64_t n = std::min(std::max<int64_t>(count, 0), Remaining());
  if (n > 0) {
    std::memcpy(buffer, FData.data() + FPosition, static_cast<size_t>(n));
    FPosition += n;
  }
  return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
  if (count <= 0) {
    return 0;
  }
  // Past the end the difference is negative, so the data grows and the gap is filled with zeros:
  // size 4, position 6 and 2 bytes give size 8, with bytes 4 and 5 zero.
  if (count > Size() - FPosition) {
    FData.resize(static_cast<size_t>(FPosition + count));
  }
  std::memcpy(FData.data() + FPosition, buffer, static_cast<size_t>(count));
  FPosition += count;
  return count;
}

void TMemoryStream::SetSize(int64_t size) {
  // Growing adds zero bytes. Shrinking can leave the position outside, so it is pulled back to the
  // new end.
  FData.resize(static_cast<size_t>(std::max<int64_t>(size, 0)));
  FPosition = std::min(FPosition, Size());
}

void TMemoryStream::Clear() {
  FData.clear();
  FPosition = 0;
}

void TMemoryStream::LoadFromFile(const std::string& path, int64_t maxBytes) {
  // The old contents are replaced only once the read has succeeded; when it raises, data and
  // position are as before.
  FData = ReadWholeFile(path, maxBytes);
  FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream& source) {
  // Read into a separate vector first, so a failed read keeps the old contents and a stream may
  // even load from itself.
  std::vector<uint8_t> bytes(static_cast<size_t>(source.Remaining()));
  source.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  FData = std::move(bytes);
  FPosition = 0;
}

void TMemoryStream::SaveToFile(const std::string& path) const {
  TFileHandle file(std::fopen(path.c_str(), "wb"));
  if (!file) {
    throw EFOpenError("Cannot create file \"" + path + "\". " + std::strerror(errno));
  }
  if (!FData.empty() && std::fwrite(FData.data(), 1, FData.size(), file.get()) != FData.size()) {
    throw EWriteError();
  }
  // The file handle's closer ignores the result of fclose, so the last buffered bytes are forced
  // out here, where a failure can still be reported.
  if (std::fflush(file.get()) != 0) {
    throw EWriteError();
  }
}

// TFileStream

TFileStream::TFileStream(const std::string& path, int64_t maxBytes) {
  FContents.LoadFromFile(path, maxBytes);
}

int64_t TFileStream::Read(void* buffer, int64_t count) {
  // FPosition of this stream is the one that counts; the inner stream is set to it before each
  // read, so a Seek on the outer stream takes effect.
  FContents.SetPosition(FPosition);
  const int64_t n = FContents.Read(buffer, count);
  FPosition += n;
  return n;
}

int64_t TFileStream::Write(const void*, int64_t) {
  throw EWriteError();
}

// TStreamView

TStreamView::TStreamView(TStream& base, int64_t start, int64_t length)
    : FBase(base), FStart(start), FLength(std::max<int64_t>(0, std::min(length, base.Size() - start))) {}

int64_t TStreamView::Read(void* buffer, int64_t count) {
  const int64_t n = std::min(std::max<int64_t>(count, 0), Remaining());
  if (n <= 0) {
    return 0;
  }
  // The base is placed anew for each read, so other users of the base may move it in between.
  // FPosition advances by what was really read.
  FBase.SetPosition(FStart + FPosition);
  const int64_t got = FBase.Read(buffer, n);
  FPosition += got;
  return got;
}

int64_t TStreamView::Write(const void*, int64_t) {
  throw EWriteError();
}

// Files

bool FileExists(const std::string& path) {
  return IsRegularFile(path);
}

bool DeleteFile(const std::string& path) {
  struct stat info {};
  // lstat does not follow links, so a symbolic link is not a regular file here and is left alone
  // with false. Nothing at the path counts as success.
  if (::lstat(path.c_str(), &info) != 0) {
    return true;
  }
  return S_ISREG(info.st_mode) && ::unlink(path.c_str()) == 0;
}

int64_t FileAge(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return -1;
  }
  // Nanoseconds since the epoch, so two changes within one second can still differ: 2 s and 5 ns
  // give 2000000005.
  return static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

bool DirectoryExists(const std::string& path) {
  return IsFolder(path);
}

}  // namespace qw
