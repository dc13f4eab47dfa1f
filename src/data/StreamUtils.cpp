/*
 * Encodes and decodes the variable-length integer, builds the length-prefixed string on top of it,
 * and sets a size ceiling per kind of game file.
 */
#include "data/StreamUtils.h"

namespace qw {

uint32_t ReadVarUInt(TStream& stream) {
  uint32_t result = 0;
  uint8_t byte;
  do {
    byte = stream.ReadByte();
    // The bytes 0x82 0x2C give 2, then (2 << 7) | 44 = 300.
    result = (result << 7) | (byte & 0x7F);
  } while (byte & 0x80);
  return result;
}

int VarUIntSize(uint32_t value) {
  int groups = 1;
  // The cap is tested first, so the shift stays at 28 bits or less. For 300, 300 >> 7 is 2 and 300
  // >> 14 is 0: two groups.
  while (groups < 5 && (value >> (7 * groups)) != 0) {
    ++groups;
  }
  return groups;
}

void WriteVarUInt(TStream& stream, uint32_t value, bool withLength) {
  const int groups = VarUIntSize(value);
  // One count byte plus at most five groups.
  uint8_t bytes[6];
  int n = 0;
  if (withLength) {
    bytes[n++] = static_cast<uint8_t>(groups);
  }
  for (int g = groups - 1; g >= 0; --g) {
    const uint8_t bits = static_cast<uint8_t>((value >> (7 * g)) & 0x7F);
    bytes[n++] = g > 0 ? (bits | 0x80) : bits;
  }
  stream.WriteBuffer(bytes, n);
}

void ReadVarString(TStream& stream, std::string& text) {
  const uint32_t length = ReadVarUInt(stream);
  stream.RequireBytes(length);
  text.resize(length);
  stream.ReadBuffer(text.data(), length);
}

void WriteVarString(TStream& stream, const std::string& text) {
  WriteVarUInt(stream, static_cast<uint32_t>(text.size()));
  stream.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
}

int64_t GameFileCeiling(TGameFileKind kind) {
  constexpr int64_t kMiB = int64_t{1} << 20;
  switch (kind) {
    case gfDataBase:
    case gfMap:
    case gfPicture:
      return 64 * kMiB;
    case gfMapTree:
    case gfSave:
      return 16 * kMiB;
  }
  return 16 * kMiB;
}

}  // namespace qw
