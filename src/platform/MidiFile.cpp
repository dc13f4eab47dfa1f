#include "platform/MidiFile.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/Exceptions.h"

namespace qw {
namespace {

[[noreturn]] void Fail(const char* what) {
  throw EReadError(std::string("Invalid MIDI file: ") + what);
}

uint32_t Be32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}
uint16_t Be16(const uint8_t* p) {
  return static_cast<uint16_t>((p[0] << 8) | p[1]);
}
uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
void PutBe(uint8_t* p, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i, value >>= 8) {
    p[i] = static_cast<uint8_t>(value);
  }
}

bool IsRiffMidi(std::span<const uint8_t> bytes) {
  return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
         std::memcmp(bytes.data() + 8, "RMID", 4) == 0;
}

bool IsStandardMidi(std::span<const uint8_t> bytes) {
  return bytes.size() >= 4 && std::memcmp(bytes.data(), "MThd", 4) == 0;
}

// The "data" chunk of a RIFF MIDI file, cut at the real end of the bytes.
std::span<const uint8_t> RiffData(std::span<const uint8_t> bytes) {
  size_t position = 12;
  while (bytes.size() - position >= 8) {
    const uint8_t* header = &bytes[position];
    const size_t length = Le32(header + 4);
    position += 8;
    if (std::memcmp(header, "data", 4) == 0) {
      return bytes.subspan(position, std::min(length, bytes.size() - position));
    }
    if (length > bytes.size() - position) {
      break;
    }
    position += length + (length % 2 == 1 && length < bytes.size() - position ? 1 : 0);
  }
  Fail("RIFF MIDI file without a data chunk");
}

}  // namespace

bool IsMidiFile(std::span<const uint8_t> bytes) {
  return IsStandardMidi(bytes) || IsRiffMidi(bytes);
}

std::vector<uint8_t> ExtractStandardMidi(std::span<const uint8_t> bytes) {
  const std::span<const uint8_t> smf = IsRiffMidi(bytes) ? RiffData(bytes) : bytes;
  if (!IsStandardMidi(smf) || smf.size() < 14) {
    Fail("no MThd header");
  }
  const size_t headerLength = Be32(&smf[4]);
  if (headerLength < 6 || headerLength > smf.size() - 8) {
    Fail("header length out of range");
  }
  const uint16_t format = Be16(&smf[8]);
  const uint16_t announced = Be16(&smf[10]);
  if (format > 2 || announced == 0 || Be16(&smf[12]) == 0) {
    Fail("header values out of range");
  }
  // A track cut short by the end of the file keeps what is there; its length is corrected.
  std::vector<uint8_t> out(smf.begin(), smf.begin() + static_cast<std::ptrdiff_t>(8 + headerLength));
  size_t position = 8 + headerLength;
  uint16_t tracks = 0;
  while (tracks < announced && smf.size() - position >= 8) {
    const uint8_t* header = &smf[position];
    const size_t declared = Be32(header + 4);
    position += 8;
    const size_t length = std::min(declared, smf.size() - position);
    const size_t at = out.size();
    out.insert(out.end(), header, header + 8);
    PutBe(&out[at + 4], static_cast<uint32_t>(length), 4);
    out.insert(out.end(), smf.begin() + static_cast<std::ptrdiff_t>(position),
               smf.begin() + static_cast<std::ptrdiff_t>(position + length));
    if (std::memcmp(header, "MTrk", 4) == 0) {
      ++tracks;
    }
    position += length;
  }
  if (tracks == 0) {
    Fail("no track");
  }
  PutBe(&out[10], tracks, 2);
  return out;
}

}  // namespace qw
