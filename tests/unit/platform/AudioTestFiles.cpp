/*
 * Builds WAV and MIDI files byte by byte in memory, so that tests know exactly what a decoder
 * should return. WAV data comes from an encoder such as EncodePcm or EncodeMsAdpcm and is wrapped
 * by MakeWav, whose spec must describe the same encoding, since nothing here compares the two.
 * Most MIDI files are joined from event bytes and wrapped by MakeMidi, which can also declare
 * false chunk lengths. WAV fields are written low byte first and MIDI fields high byte first,
 * hence the two sets of Put helpers.
 */
#include "unit/platform/AudioTestFiles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <numbers>

namespace qw::test {
namespace {

// Low byte first; bits above the lower 16 are dropped, so negative values cast to uint16_t come
// out in two's complement.
void Put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}
// Writes the lowest bytes of value, highest first: 250000 in 3 bytes becomes 03 D0 90.
void PutBe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) {
    out.push_back(static_cast<uint8_t>(value >> (8 * i)));
  }
}
// Copies exactly four characters without looking for the end, so the tag must have at least four.
void PutTag(std::vector<uint8_t>& out, const char* tag) {
  out.insert(out.end(), tag, tag + 4);
}

// Step sizes of IMA ADPCM, addressed by an index that must stay within 0 to 88.
constexpr std::array<int32_t, 89> kImaSteps = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// Change of the step index by the low three bits of a code: small differences shrink the step
// slowly, large ones raise it fast.
constexpr std::array<int32_t, 8> kImaIndexSteps = {-1, -1, -1, -1, 2, 4, 6, 8};

// Turns one sample into a 4-bit code and updates predictor and index just as a decoder would. Bit
// 8 is the sign; bits 4, 2 and 1 stand for a whole, a half and a quarter step. With predictor 0,
// index 0 (step 7) and sample 10, 10 >= 7 sets 4 and the remaining 3 >= 3 sets 2, so the code is
// 6, the predictor becomes 0 + 7 + 3 = 10 and the index 6.
uint8_t ImaEncode(int32_t sample, int32_t& predictor, int32_t& index) {
  int32_t step = kImaSteps[static_cast<size_t>(index)];
  int32_t diff = sample - predictor;
  uint8_t code = 0;
  if (diff < 0) {
    code = 8;
    diff = -diff;
  }
  for (uint8_t bit = 4; bit > 0; bit >>= 1, step >>= 1) {
    if (diff >= step) {
      code |= bit;
      diff -= step;
    }
  }
  // Follow the decoder so that the encoder tracks what will be heard.
  step = kImaSteps[static_cast<size_t>(index)];
  // A decoder adds an eighth of the step whatever the code, so from step 8 upwards even code 0
  // moves the predictor.
  int32_t delta = step >> 3;
  if (code & 4)
    delta += step;
  if (code & 2)
    delta += step >> 1;
  if (code & 1)
    delta += step >> 2;
  predictor = std::clamp(predictor + ((code & 8) ? -delta : delta), -32768, 32767);
  index = std::clamp(index + kImaIndexSteps[code & 7], 0, 88);
  return code;
}

// Factors in 256ths for the next step, addressed by the 4-bit code in two's complement: entries 0
// to 7 are codes 0 to 7, and 8 to 15 are -8 to -1. Code 0 shrinks the step to 230 / 256, code -8
// triples it.
constexpr std::array<int32_t, 16> kMsAdaptation = {230, 230, 230, 230, 307, 409, 512, 614,
                                                   768, 614, 512, 409, 307, 230, 230, 230};

}  // namespace

std::vector<uint8_t> MakeWav(const TWavSpec& spec, const std::vector<uint8_t>& data) {
  const uint16_t blockAlign =
      spec.BlockAlign ? spec.BlockAlign : static_cast<uint16_t>(spec.Channels * ((spec.Bits + 7) / 8));
  std::vector<uint8_t> format;
  // An extensible header puts 0xFFFE here and moves the real tag to the front of the GUID further
  // down.
  Put16(format, spec.Extensible ? 0xFFFE : spec.Tag);
  Put16(format, spec.Channels);
  Put32(format, spec.SampleRate);
  Put32(format, spec.SampleRate * blockAlign);
  Put16(format, blockAlign);
  Put16(format, spec.Bits);
  if (spec.Extensible) {
    // 22 counts the fields that follow: 2 bytes of valid bits, 4 of channel mask and 16 of GUID.
    Put16(format, static_cast<uint32_t>(22 + spec.Extra.size()));
    Put16(format, spec.Bits);
    Put32(format, 0);
    Put16(format, spec.Tag);
    // Completes the 16-byte GUID whose first two bytes are the tag just written.
    const uint8_t guidRest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                  0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    format.insert(format.end(), guidRest, guidRest + 14);
    format.insert(format.end(), spec.Extra.begin(), spec.Extra.end());
  } else if (!spec.Extra.empty() || spec.Tag != 1) {
    // Every other tag gets a size field even when there are no extra bytes; plain PCM without
    // extra bytes ends after Bits, with 16 bytes.
    Put16(format, static_cast<uint32_t>(spec.Extra.size()));
    format.insert(format.end(), spec.Extra.begin(), spec.Extra.end());
  }
  std::vector<uint8_t> out;
  PutTag(out, "RIFF");
  // Counts everything after this field: "WAVE", then both chunks with their 8-byte headers, and
  // the padding byte of odd data.
  Put32(out, static_cast<uint32_t>(4 + 8 + format.size() + 8 + data.size() + data.size() % 2));
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, static_cast<uint32_t>(format.size()));
  out.insert(out.end(), format.begin(), format.end());
  PutTag(out, "data");
  Put32(out, static_cast<uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  // Chunks start at even offsets. The padding byte is counted in the RIFF size above but not in
  // the data chunk's own size.
  if (data.size() % 2 == 1) {
    out.push_back(0);
  }
  return out;
}

std::vector<int16_t> Sine(int32_t frames, int32_t sampleRate, double frequency, double amplitude) {
  std::vector<int16_t> samples(static_cast<size_t>(frames));
  for (int32_t i = 0; i < frames; ++i) {
    samples[static_cast<size_t>(i)] = static_cast<int16_t>(
        std::nearbyint(amplitude * std::sin(2 * std::numbers::pi * frequency * i / sampleRate)));
  }
  return samples;
}

std::vector<uint8_t> EncodePcm(const std::vector<int16_t>& samples, int bits) {
  std::vector<uint8_t> out;
  for (const int16_t sample : samples) {
    const auto u = static_cast<uint16_t>(sample);
    switch (bits) {
      case 8:
        // 8-bit WAV samples are unsigned with silence at 128: -32768 becomes 0, 0 becomes 128 and
        // 32767 becomes 255.
        out.push_back(static_cast<uint8_t>((sample >> 8) + 128));
        break;
      case 16:
        Put16(out, u);
        break;
      case 24:
        out.push_back(0x5A);  // low bits the decoder drops
        Put16(out, u);
        break;
      case 32:
        // Filler below the sample, as with 24 bits: a decoder that keeps the top 16 bits returns
        // the original value.
        Put16(out, 0x1234);
        Put16(out, u);
        break;
    }
  }
  return out;
}

std::vector<uint8_t> EncodeImaAdpcm(const std::vector<int16_t>& samples, int32_t blockAlign) {
  // A block has a 4-byte header holding its first sample, then two codes a byte: 256 bytes give 1
  // + 252 * 2 = 505 samples. blockAlign must not be below 4.
  const size_t perBlock = 1 + static_cast<size_t>(blockAlign - 4) * 2;
  std::vector<uint8_t> out;
  int32_t index = 0;  // carried from block to block, as encoders do
  for (size_t start = 0; start < samples.size(); start += perBlock) {
    auto at = [&](size_t i) -> int32_t { return start + i < samples.size() ? samples[start + i] : 0; };
    // The header stores this sample exactly, so coding errors do not carry over into the next
    // block.
    int32_t predictor = at(0);
    Put16(out, static_cast<uint16_t>(predictor));
    out.push_back(static_cast<uint8_t>(index));
    out.push_back(0);
    // perBlock is odd, so the samples after the first always form pairs; the earlier one goes in
    // the low half of the byte.
    for (size_t i = 1; i < perBlock; i += 2) {
      const uint8_t low = ImaEncode(at(i), predictor, index);
      const uint8_t high = ImaEncode(at(i + 1), predictor, index);
      out.push_back(static_cast<uint8_t>(low | (high << 4)));
    }
  }
  return out;
}

std::vector<uint8_t> EncodeMsAdpcm(const std::vector<int16_t>& samples, int32_t blockAlign,
                                   int32_t channels) {
  const size_t count = static_cast<size_t>(channels);
  // Each channel's header takes 7 bytes and holds two samples; the remaining bytes hold two codes
  // each, shared by the channels. 256 bytes give 2 + 249 * 2 = 500 frames in mono and 2 + 242 * 2
  // / 2 = 244 in stereo. MsAdpcmExtra writes the same number into the header, so change both
  // together.
  const size_t perBlock = 2 + static_cast<size_t>(blockAlign - 7 * channels) * 2 / count;
  const size_t frames = samples.size() / count;
  std::vector<uint8_t> out;
  std::vector<int32_t> delta(count, 16);  // carried from block to block, as encoders do
  std::vector<int32_t> sample1(count);
  for (size_t start = 0; start < frames; start += perBlock) {
    auto at = [&](size_t i, size_t c) -> int32_t {
      return start + i < frames ? samples[(start + i) * count + c] : 0;
    };
    const size_t blockStart = out.size();
    for (size_t c = 0; c < count; ++c) {
      out.push_back(0);  // predictor 0: the next sample is predicted as the last one
    }
    for (size_t c = 0; c < count; ++c) {
      Put16(out, static_cast<uint16_t>(delta[c]));
    }
    for (size_t c = 0; c < count; ++c) {
      // The header holds the later sample, frame 1, before frame 0. Prediction goes on from frame
      // 1, so that is the one kept.
      sample1[c] = at(1, c);
      Put16(out, static_cast<uint16_t>(sample1[c]));
    }
    for (size_t c = 0; c < count; ++c) {
      Put16(out, static_cast<uint16_t>(at(0, c)));
    }
    size_t n = 0;
    uint8_t pending = 0;
    for (size_t i = 2; i < perBlock; ++i) {
      for (size_t c = 0; c < count; ++c, ++n) {
        const int32_t predicted = sample1[c];
        // The code is the error in units of delta, rounded and held to 4 signed bits. With
        // prediction 0, delta 16 and sample 100, 6.25 rounds to 6, the decoded sample is 96 and
        // the next delta is 512 * 16 / 256 = 32.
        const int32_t code = std::clamp(
            static_cast<int32_t>(std::nearbyint(static_cast<double>(at(i, c) - predicted) / delta[c])), -8,
            7);
        sample1[c] = std::clamp(predicted + code * delta[c], -32768, 32767);
        // The lower limit of 16 keeps delta from shrinking to zero, which would break the division
        // above.
        delta[c] = std::max(16, kMsAdaptation[static_cast<size_t>(code & 15)] * delta[c] / 256);
        // The first code of a byte goes in the high half, the reverse of IMA. n runs across
        // channels, so in stereo a byte holds left, then right.
        if (n % 2 == 0) {
          pending = static_cast<uint8_t>((code & 15) << 4);
        } else {
          out.push_back(static_cast<uint8_t>(pending | (code & 15)));
        }
      }
    }
    if (n % 2 == 1) {
      out.push_back(pending);
    }
    out.resize(blockStart + static_cast<size_t>(blockAlign));  // codes that do not fill a frame: padding
  }
  return out;
}

std::vector<uint8_t> MsAdpcmExtra(int32_t blockAlign, int32_t channels) {
  std::vector<uint8_t> extra;
  Put16(extra, static_cast<uint32_t>(2 + (blockAlign - 7 * channels) * 2 / channels));
  const int16_t pairs[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};
  Put16(extra, 7);
  for (const auto& pair : pairs) {
    // Negative coefficients are stored in two's complement: -256 becomes 0xFF00. EncodeMsAdpcm
    // relies on pair 0 being {256, 0}, which predicts the last sample unchanged.
    Put16(extra, static_cast<uint16_t>(pair[0]));
    Put16(extra, static_cast<uint16_t>(pair[1]));
  }
  return extra;
}

std::vector<uint8_t> SineWav(int32_t frames, int32_t sampleRate, double frequency, double amplitude) {
  TWavSpec spec;
  // The spec's other defaults, one channel of 16-bit PCM, must match the 16 bits passed to
  // EncodePcm.
  spec.SampleRate = static_cast<uint32_t>(sampleRate);
  return MakeWav(spec, EncodePcm(Sine(frames, sampleRate, frequency, amplitude), 16));
}

std::vector<uint8_t> OneBarMidi(int32_t ticksPerQuarter, int32_t microsecondsPerQuarter) {
  // The bar is written below as two groups of 7 bits, so it must not exceed 16383, which allows at
  // most 4095 ticks per quarter. The default of 384 ticks becomes 83 00.
  const int32_t bar = 4 * ticksPerQuarter;
  std::vector<uint8_t> track = {
      0x00, 0xFF, 0x51, 0x03,  // tempo
  };
  PutBe(track, static_cast<uint32_t>(microsecondsPerQuarter), 3);
  const uint8_t start[] = {0x00, 0xC0, 0x00,         // piano
                           0x00, 0x90, 0x3C, 0x64};  // note on, middle C
  track.insert(track.end(), start, start + sizeof start);
  // The bar's length as a variable-length delta.
  track.push_back(static_cast<uint8_t>(0x80 | (bar >> 7)));
  track.push_back(static_cast<uint8_t>(bar & 0x7F));
  const uint8_t end[] = {0x80, 0x3C, 0x40,         // note off
                         0x00, 0xFF, 0x2F, 0x00};  // end of track
  track.insert(track.end(), end, end + sizeof end);

  std::vector<uint8_t> out;
  PutTag(out, "MThd");
  // The header body is always 6 bytes: format, number of tracks and ticks per quarter, two bytes
  // each.
  PutBe(out, 6, 4);
  PutBe(out, 0, 2);
  PutBe(out, 1, 2);
  PutBe(out, static_cast<uint32_t>(ticksPerQuarter), 2);
  PutTag(out, "MTrk");
  // The track is built separately because its length has to stand before its events.
  PutBe(out, static_cast<uint32_t>(track.size()), 4);
  out.insert(out.end(), track.begin(), track.end());
  return out;
}

std::vector<uint8_t> MakeMidi(uint16_t format, uint16_t ticksPerQuarter,
                              const std::vector<TMidiChunk>& chunks) {
  std::vector<uint8_t> out;
  PutTag(out, "MThd");
  PutBe(out, 6, 4);
  PutBe(out, format, 2);
  PutBe(out,
        static_cast<uint32_t>(std::count_if(chunks.begin(), chunks.end(),
                                            [](const TMidiChunk& chunk) { return chunk.Tag == "MTrk"; })),
        2);
  PutBe(out, ticksPerQuarter, 2);
  for (const TMidiChunk& chunk : chunks) {
    PutTag(out, chunk.Tag.c_str());
    // Only the number changes; the body is written whole either way. That lets a test declare 400
    // bytes over a much shorter track.
    PutBe(out, static_cast<uint32_t>(chunk.DeclaredLength < 0 ? chunk.Body.size() : chunk.DeclaredLength), 4);
    out.insert(out.end(), chunk.Body.begin(), chunk.Body.end());
  }
  return out;
}

namespace {

using TBytes = std::vector<uint8_t>;

TBytes Join(std::initializer_list<TBytes> parts) {
  TBytes out;
  for (const TBytes& part : parts) {
    out.insert(out.end(), part.begin(), part.end());
  }
  return out;
}

const TBytes kTempo = {0x00, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90};  // 250000 us per quarter
const TBytes kPiano = {0x00, 0xC0, 0x00};
const TBytes kEnd = {0x00, 0xFF, 0x2F, 0x00};

// Note on at the delta, note off a bar (384 ticks) later.
TBytes BarNote(uint8_t key) {
  // 83 00 is the delta 3 * 128 + 0 = 384.
  return {0x00, 0x90, key, 0x64, 0x83, 0x00, 0x80, key, 0x40};
}

}  // namespace

std::vector<uint8_t> FormatTwoMidi() {
  // 81 40 is the delta 128 + 64 = 192, half a bar.
  const TBytes first = {0x00, 0x90, 0x3C, 0x64, 0x81, 0x40, 0x80, 0x3C, 0x40};
  const TBytes second = {0x00, 0x90, 0x43, 0x64, 0x81, 0x40, 0x80, 0x43, 0x40};
  // Only the first pattern has a tempo. The second is expected to play at the MIDI default of
  // 500000 us per quarter, so they last 0.5 s and 1 s.
  return MakeMidi(2, 96, {{.Body = Join({kTempo, first, kEnd})}, {.Body = Join({kPiano, second, kEnd})}});
}

std::vector<uint8_t> FreezingMidi() {
  // Note on and off (running status, velocity 0), then a note on cut after its status byte.
  const TBytes cut = {0x00, 0x90, 0x3C, 0x64, 0x83, 0x00, 0x3C, 0x00, 0x00, 0x90};
  // 73 bytes that each announce another one, then a last byte: a delta far beyond the four bytes
  // MIDI allows, with no event behind it.
  TBytes longDelta(74, 0x80);
  longDelta.back() = 0x01;
  return MakeMidi(2, 96, {{.Body = cut}, {.Body = longDelta}});
}

std::vector<TFlawedMidi> FlawedMidiFiles() {
  const TBytes bar = Join({kTempo, kPiano, BarNote(0x3C), kEnd});
  const TBytes unknownChunks = MakeMidi(1, 96,
                                        {{.Tag = "XQWZ", .Body = {1, 2, 3, 4, 5}},
                                         {.Body = bar},
                                         {.Tag = "QWXX", .Body = {9}},
                                         {.Body = Join({BarNote(0x40), kEnd})}});
  // A note-off cut inside its data after the bar.
  const TBytes cutShort =
      MakeMidi(0, 96, {{.Body = Join({kTempo, kPiano, BarNote(0x3C), {0x00, 0x80, 0x3C}})}});
  // The body ends after a status byte and declares 400 bytes, so a reader has to stop at the end
  // of the file.
  const TBytes cutLong =
      MakeMidi(0, 96, {{.Body = Join({kTempo, kPiano, BarNote(0x3C), {0x00, 0x90}}), .DeclaredLength = 400}});
  // There is no kTempo here: the expected 1.0 s holds only if the tempo is taken from the first
  // three of the four bytes. At the default tempo the bar would last 2 s.
  const TBytes oddMetas =
      MakeMidi(0, 96,
               {{.Body = Join({{0x00, 0xFF, 0x51, 0x04, 0x03, 0xD0, 0x90, 0x00},        // tempo of 4 bytes
                               {0x00, 0xFF, 0x58, 0x06, 0x04, 0x02, 0x18, 0x08, 0, 0},  // time signature of 6
                               {0x00, 0xFF, 0x59, 0x01, 0x00},                          // key signature of 1
                               {0x00, 0xFF, 0x00, 0x00},              // sequence number of 0
                               {0x00, 0xFF, 0x54, 0x02, 0x01, 0x02},  // offset of 2
                               kPiano,
                               BarNote(0x3C),
                               kEnd})}});
  // F2 carries two data bytes, F1 one and the others none; misjudging one would shift every event
  // behind it. The stop message FC must not change the length.
  const TBytes strayMessages = MakeMidi(0, 96,
                                        {{.Body = Join({kTempo,
                                                        {0x00, 0xF8},
                                                        kPiano,
                                                        {0x00, 0xF2, 0x10, 0x20},
                                                        {0x00, 0xF6},
                                                        {0x00, 0xF1, 0x05},
                                                        {0x00, 0xFE},
                                                        BarNote(0x3C),
                                                        {0x00, 0xFC},
                                                        kEnd})}});
  // Notes 3E and 40 have no status byte of their own, so they are found only if the 90 from before
  // the meta event and the system exclusive message still applies.
  const TBytes runningStatus = MakeMidi(
      0, 96,
      {{.Body = Join({kTempo,
                      kPiano,
                      {0x00, 0x90, 0x3C, 0x64},
                      {0x00, 0xFF, 0x01, 0x02, 'q', 'w'},                // a text event
                      {0x00, 0x3E, 0x64},                                // running status after a meta
                      {0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7},  // a system exclusive message
                      {0x00, 0x40, 0x64},                                // running status after it
                      {0x00, 0xF7, 0x02, 0x01, 0x02},                    // an escape
                      {0x83, 0x00, 0x3C, 0x00},
                      {0x00, 0x3E, 0x00},
                      {0x00, 0x40, 0x00},
                      kEnd})}});
  // The last delta has five bytes. The expected result leaves out the note behind it, so the music
  // ends with the bar.
  const TBytes longDelta = MakeMidi(
      0, 96,
      {{.Body = Join({kTempo, kPiano, BarNote(0x3C), {0x80, 0x80, 0x80, 0x80, 0x01, 0x90, 0x3C, 0x64}})}});
  // Rows give name, file, length in ticks, notes as tick and key, and seconds: 384 ticks are four
  // quarters of 96, or 1.0 s at 250000 us. "Freezing" has no tempo and so takes 2.0 s.
  return {
      {"UnknownChunks", unknownChunks, 384, {{0, 0x3C}, {0, 0x40}}, 1.0},
      {"TrackCutInsideAnEvent", cutShort, 384, {{0, 0x3C}}, 1.0},
      {"TrackLongerThanTheFile", cutLong, 384, {{0, 0x3C}}, 1.0},
      {"OddMetaLengths", oddMetas, 384, {{0, 0x3C}}, 1.0},
      {"StraySystemMessages", strayMessages, 384, {{0, 0x3C}}, 1.0},
      {"RunningStatusAcrossMetaAndSysEx", runningStatus, 384, {{0, 0x3C}, {0, 0x3E}, {0, 0x40}}, 1.0},
      {"DeltaTimeOfFiveBytes", longDelta, 384, {{0, 0x3C}}, 1.0},
      {"FormatTwoOneAfterAnother", FormatTwoMidi(), 384, {{0, 0x3C}, {192, 0x43}}, 1.5},
      {"Freezing", FreezingMidi(), 384, {{0, 0x3C}}, 2.0},
  };
}

std::vector<uint8_t> WrapRiffMidi(const std::vector<uint8_t>& standardMidi) {
  std::vector<uint8_t> out;
  PutTag(out, "RIFF");
  // Adds up "RMID", the 8-byte header of the first chunk with its 3 bytes and padding, and the
  // data chunk.
  Put32(out, static_cast<uint32_t>(4 + 8 + 3 + 1 + 8 + standardMidi.size()));
  PutTag(out, "RMID");
  PutTag(out, "INFO");  // an odd-sized chunk before the data, padded
  Put32(out, 3);
  out.insert(out.end(), {'a', 'b', 'c', 0});
  PutTag(out, "data");
  Put32(out, static_cast<uint32_t>(standardMidi.size()));
  out.insert(out.end(), standardMidi.begin(), standardMidi.end());
  return out;
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  // Binary mode keeps bytes that look like line ends unchanged on every platform; an existing file
  // is replaced.
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace qw::test
