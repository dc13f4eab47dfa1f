// Byte streams: the abstract stream, an in-memory stream, a read-only file stream and a bounded view.
//
// Every read that would pass the end raises EReadError before anything is copied. Bounds checks are
// written as `count > size - position` so that no sum can wrap.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/Exceptions.h"

namespace qw {

enum TSeekOrigin : uint8_t { soBeginning, soCurrent, soEnd };

// No ceiling on the size of a file read whole.
inline constexpr int64_t kNoFileCeiling = std::numeric_limits<int64_t>::max();

// A file larger than its reader takes, refused before anything of it is read. It is a stream read error
// with that error's message, which is what the game files' readers report for data they cannot take.
class EFileTooLarge : public EReadError {
 public:
  EFileTooLarge() = default;
};

class TStream {
 public:
  virtual ~TStream() = default;
  TStream() = default;
  TStream(const TStream&) = delete;
  TStream& operator=(const TStream&) = delete;

  // Copies up to count bytes; returns how many were copied (0 at the end).
  virtual int64_t Read(void* buffer, int64_t count) = 0;
  // Writes count bytes; returns how many were written.
  virtual int64_t Write(const void* buffer, int64_t count) = 0;
  // Moves the position; returns the new position. A position past the end is allowed (reads then fail);
  // one before the start is the start.
  virtual int64_t Seek(int64_t offset, TSeekOrigin origin);
  virtual int64_t Size() const = 0;
  virtual void SetSize(int64_t size);

  int64_t Position() const { return FPosition; }
  void SetPosition(int64_t position) { Seek(position, soBeginning); }
  // Bytes between the position and the end; 0 when the position is past the end.
  int64_t Remaining() const;

  // Reads exactly count bytes or raises EReadError (count < 0 raises too).
  void ReadBuffer(void* buffer, int64_t count);
  // Writes exactly count bytes or raises EWriteError.
  void WriteBuffer(const void* buffer, int64_t count);
  // Raises EReadError when fewer than count bytes remain; nothing is read.
  void RequireBytes(int64_t count) const;

  uint8_t ReadByte();
  void WriteByte(uint8_t value);

  // Copies count bytes from source's position (all of source from its start when count is 0).
  int64_t CopyFrom(TStream& source, int64_t count);

 protected:
  int64_t FPosition = 0;
};

// A growable in-memory stream.
class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::vector<uint8_t> bytes) : FData(std::move(bytes)) {}

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Size() const override { return static_cast<int64_t>(FData.size()); }
  void SetSize(int64_t size) override;
  void Clear();

  const uint8_t* Memory() const { return FData.data(); }
  uint8_t* Memory() { return FData.data(); }
  const std::vector<uint8_t>& Bytes() const { return FData; }

  // Reads the whole file at a real path; raises EFOpenError when it cannot be opened and EFileTooLarge,
  // before reading, when it holds more than maxBytes.
  void LoadFromFile(const std::string& path, int64_t maxBytes = kNoFileCeiling);
  // Replaces the contents with the rest of source (from its position) and rewinds.
  void LoadFromStream(TStream& source);
  // Writes the whole contents to a real path, replacing the file; raises EFOpenError or EWriteError.
  void SaveToFile(const std::string& path) const;

 private:
  std::vector<uint8_t> FData;
};

// A read-only file: the file is read whole into memory when opened, as the game reads its files.
class TFileStream : public TStream {
 public:
  // Raises EFOpenError with the path when the file cannot be opened or is not a regular file, and
  // EFileTooLarge, before reading, when it holds more than maxBytes.
  explicit TFileStream(const std::string& path, int64_t maxBytes = kNoFileCeiling);

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Size() const override { return FContents.Size(); }

 private:
  TMemoryStream FContents;
};

// A read-only window [start, start + length) of another stream. Positions are relative to the window;
// reading past its end fails as at the end of a stream. Used to keep a nested reader inside its chunk.
class TStreamView : public TStream {
 public:
  TStreamView(TStream& base, int64_t start, int64_t length);

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Size() const override { return FLength; }

 private:
  TStream& FBase;
  int64_t FStart;
  int64_t FLength;
};

// Whether a regular file exists at a real path.
bool FileExists(const std::string& path);
// Deletes a regular file; true when it is gone afterwards (also when it never existed).
bool DeleteFile(const std::string& path);
// Last-write time of a regular file in nanoseconds since the epoch, or -1 when it does not exist.
int64_t FileAge(const std::string& path);
// Whether a folder exists at a real path.
bool DirectoryExists(const std::string& path);

}  // namespace qw
