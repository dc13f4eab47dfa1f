#include "platform/MidiFile.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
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

// Ticks beyond this end a track, so that every delta time written fits in four bytes.
constexpr uint64_t kMaxTick = 0x0FFFFFFF;
constexpr uint32_t kDefaultTempo = 500000;

// A variable-length number of at most four bytes at body[at]; false when it is cut or longer.
bool ReadVarLen(std::span<const uint8_t> body, size_t& at, uint32_t& value) {
  value = 0;
  for (size_t n = 0; n < 4 && at < body.size(); ++n) {
    const uint8_t byte = body[at++];
    value = (value << 7) | (byte & 0x7Fu);
    if ((byte & 0x80) == 0) {
      return true;
    }
  }
  return false;
}

void PutVarLen(std::vector<uint8_t>& out, uint32_t value) {
  uint8_t bytes[4];
  int n = 0;
  do {
    bytes[n++] = static_cast<uint8_t>(value & 0x7F);
    value >>= 7;
  } while (value != 0 && n < 4);
  while (n > 0) {
    --n;
    out.push_back(static_cast<uint8_t>(bytes[n] | (n > 0 ? 0x80 : 0)));
  }
}

// One track of the clean file, written as its events come, in time order.
class TTrackWriter {
 public:
  void Event(uint64_t tick, std::span<const uint8_t> bytes) {
    PutVarLen(FBytes, static_cast<uint32_t>(tick - FLast));
    FLast = tick;
    FBytes.insert(FBytes.end(), bytes.begin(), bytes.end());
  }
  void Event(uint64_t tick, std::initializer_list<uint8_t> bytes) {
    Event(tick, std::span<const uint8_t>(bytes.begin(), bytes.size()));
  }
  void Tempo(uint64_t tick, uint32_t microseconds) {
    Event(tick, {0xFF, 0x51, 0x03, static_cast<uint8_t>(microseconds >> 16),
                 static_cast<uint8_t>(microseconds >> 8), static_cast<uint8_t>(microseconds)});
  }
  uint64_t Last() const { return FLast; }
  // The chunk with its end of track at tick end (not before the last event).
  void AppendTo(std::vector<uint8_t>& out, uint64_t end) {
    Event(std::max(end, FLast), {0xFF, 0x2F, 0x00});
    out.insert(out.end(), {'M', 'T', 'r', 'k', 0, 0, 0, 0});
    PutBe(&out[out.size() - 4], static_cast<uint32_t>(FBytes.size()), 4);
    out.insert(out.end(), FBytes.begin(), FBytes.end());
  }

 private:
  std::vector<uint8_t> FBytes;
  uint64_t FLast = 0;
};

// Meta events the synth needs, at their usual length; the others are of no use to it.
void WriteMeta(TTrackWriter& writer, uint64_t tick, uint8_t type, std::span<const uint8_t> data) {
  if (type == 0x51 && data.size() >= 3) {
    const uint32_t tempo = (static_cast<uint32_t>(data[0]) << 16) | (data[1] << 8) | data[2];
    if (tempo > 0) {
      writer.Tempo(tick, tempo);
    }
  } else if (type == 0x58 && data.size() >= 4) {
    writer.Event(tick, {0xFF, 0x58, 0x04, data[0], data[1], data[2], data[3]});
  } else if (type == 0x59 && data.size() >= 2) {
    writer.Event(tick, {0xFF, 0x59, 0x02, data[0], data[1]});
  }
}

// Reads one track body into the writer, its times moved by offset; returns the track's length in
// ticks: the time of its end of track, or of its last whole event when it has none.
uint64_t ReadTrack(std::span<const uint8_t> body, uint64_t offset, TTrackWriter& writer) {
  size_t at = 0;
  uint64_t tick = 0;
  uint8_t running = 0;
  while (at < body.size()) {
    size_t p = at;
    uint32_t delta = 0;
    if (!ReadVarLen(body, p, delta) || p >= body.size() || tick + delta > kMaxTick - offset) {
      break;
    }
    const uint64_t when = tick + delta;
    uint8_t status = body[p];
    if (status < 0x80) {
      if (running == 0) {
        break;
      }
      status = running;
    } else {
      ++p;
    }
    if (status < 0xF0) {
      const size_t length = (status & 0xE0) == 0xC0 ? 1 : 2;
      if (body.size() - p < length || body[p] >= 0x80 || (length == 2 && body[p + 1] >= 0x80)) {
        break;
      }
      const uint8_t event[3] = {status, body[p], length == 2 ? body[p + 1] : uint8_t{0}};
      writer.Event(offset + when, std::span<const uint8_t>(event, 1 + length));
      running = status;
      p += length;
    } else if (status == 0xFF) {
      uint32_t length = 0;
      if (p >= body.size()) {
        break;
      }
      const uint8_t type = body[p++];
      if (!ReadVarLen(body, p, length) || length > body.size() - p) {
        break;
      }
      if (type == 0x2F) {
        return when;
      }
      WriteMeta(writer, offset + when, type, body.subspan(p, length));
      p += length;
    } else if (status == 0xF0 || status == 0xF7) {
      uint32_t length = 0;
      if (!ReadVarLen(body, p, length) || length > body.size() - p) {
        break;
      }
      if (status == 0xF0) {  // a system exclusive message; escaped bytes (F7) are dropped
        std::vector<uint8_t> event = {0xF0};
        PutVarLen(event, length);
        event.insert(event.end(), body.begin() + static_cast<std::ptrdiff_t>(p),
                     body.begin() + static_cast<std::ptrdiff_t>(p + length));
        writer.Event(offset + when, event);
      }
      p += length;
    } else {
      // System common and real-time messages belong on a cable, not in a file: dropped with the data
      // bytes they carry; the running status stays.
      const size_t length = status == 0xF2 ? 2 : (status == 0xF1 || status == 0xF3) ? 1 : 0;
      for (size_t n = 0; n < length && p < body.size() && body[p] < 0x80; ++n) {
        ++p;
      }
    }
    tick = when;
    at = p;
  }
  return tick;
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

std::vector<uint8_t> TidyMidi(std::span<const uint8_t> bytes) {
  const std::vector<uint8_t> smf = ExtractStandardMidi(bytes);
  const size_t headerLength = Be32(&smf[4]);
  const bool oneAfterAnother = Be16(&smf[8]) == 2;
  std::vector<TTrackWriter> tracks;
  uint64_t offset = 0;  // where the next track starts when they play one after another
  uint64_t length = 0;
  std::vector<uint64_t> ends;
  for (size_t position = 8 + headerLength; smf.size() - position >= 8;) {
    const uint8_t* header = &smf[position];
    const size_t chunk = Be32(header + 4);  // within the bytes: ExtractStandardMidi has cut it
    position += 8;
    if (std::memcmp(header, "MTrk", 4) == 0 && offset < kMaxTick) {
      if (!oneAfterAnother || tracks.empty()) {
        tracks.emplace_back();
      }
      TTrackWriter& writer = tracks.back();
      if (oneAfterAnother && offset > 0) {
        // A new pattern: the notes of the last one end, and it starts at the default tempo.
        for (uint8_t channel = 0; channel < 16; ++channel) {
          writer.Event(offset, {static_cast<uint8_t>(0xB0 | channel), 0x7B, 0x00});
        }
        writer.Tempo(offset, kDefaultTempo);
      }
      const uint64_t end = ReadTrack(std::span<const uint8_t>(smf).subspan(position, chunk), offset, writer);
      if (oneAfterAnother) {
        offset += end;
        length = offset;
      } else {
        ends.push_back(end);
        length = std::max(length, end);
      }
    }
    position += chunk;
  }
  if (length == 0) {
    Fail("no music in its tracks");
  }
  std::vector<uint8_t> out(smf.begin(), smf.begin() + 14);
  PutBe(&out[4], 6, 4);
  PutBe(&out[8], tracks.size() == 1 ? 0 : 1, 2);
  PutBe(&out[10], static_cast<uint32_t>(tracks.size()), 2);
  for (size_t i = 0; i < tracks.size(); ++i) {
    tracks[i].AppendTo(out, oneAfterAnother ? length : ends[i]);
  }
  return out;
}

}  // namespace qw
