/*
 * Turns the bytes of a RIFF WAVE file into interleaved 16-bit samples of one or two channels.
 * DecodeWav finds the format and data chunks, has the format checked and unwrapped, and picks a
 * decoder by encoding tag. Each decoder checks its own sample or block size and the sample budget
 * before it allocates its output. Folding to stereo comes last, on the finished samples. Input
 * that cannot be decoded ends in an EReadError through Fail.
 */
#include "platform/WavDecoder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "platform/Exceptions.h"

namespace qw {
namespace {

constexpr uint16_t kTagPcm = 0x0001;
constexpr uint16_t kTagMsAdpcm = 0x0002;
constexpr uint16_t kTagFloat = 0x0003;
constexpr uint16_t kTagALaw = 0x0006;
constexpr uint16_t kTagMuLaw = 0x0007;
constexpr uint16_t kTagImaAdpcm = 0x0011;
constexpr uint16_t kTagExtensible = 0xFFFE;

// Well inside int32_t, so the cast of the unsigned rate in ParseFormat keeps its value.
constexpr int32_t kMaxSampleRate = 768000;

[[noreturn]] void Fail(const char* what) {
  throw EReadError(std::string("Invalid WAV file: ") + what);
}

// Checked before the samples are allocated.
void RequireSampleBudget(size_t samples) {
  if (samples > kMaxWavSamples) {
    Fail("too long to keep in memory");
  }
}

uint16_t U16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
int16_t S16(const uint8_t* p) {
  return static_cast<int16_t>(U16(p));
}
uint32_t U32(const uint8_t* p) {
  // Each byte is widened to unsigned before the shift, so a top byte of 0x80 or more does not run
  // into the sign bit of an int.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Extra is a view into the caller's bytes, so a TFormat must not outlive them.
struct TFormat {
  uint16_t Tag = 0;
  int32_t Channels = 0;
  int32_t SampleRate = 0;
  int32_t BlockAlign = 0;
  int32_t Bits = 0;
  std::span<const uint8_t> Extra;  // the bytes after cbSize
};

TFormat ParseFormat(std::span<const uint8_t> body) {
  if (body.size() < 16) {
    Fail("format chunk too short");
  }
  TFormat format;
  format.Tag = U16(&body[0]);
  format.Channels = U16(&body[2]);
  const uint32_t rate = U32(&body[4]);
  format.BlockAlign = U16(&body[12]);
  format.Bits = U16(&body[14]);
  if (body.size() >= 18) {
    // The declared size is cut to the bytes present, so Extra stays inside the chunk; a body of 16
    // or 17 bytes leaves it empty.
    const size_t extraSize = std::min<size_t>(U16(&body[16]), body.size() - 18);
    format.Extra = body.subspan(18, extraSize);
  }
  // The 22 bytes are 2 of valid bits, 4 of channel mask and the 16-byte GUID, which therefore
  // starts at offset 6. Replacing the tag lets DecodeWav choose the decoder as for a plain header.
  if (format.Tag == kTagExtensible) {
    if (format.Extra.size() < 22) {
      Fail("extensible format without its sub-format");
    }
    format.Tag = U16(&format.Extra[6]);       // the first two bytes of the sub-format GUID
    format.Extra = format.Extra.subspan(22);  // the encoding's own fields follow the extensible ones
  }
  // The decoders divide by the channel count, so zero has to stop here.
  if (format.Channels == 0) {
    Fail("no channels");
  }
  if (rate == 0 || rate > kMaxSampleRate) {
    Fail("sample rate out of range");
  }
  format.SampleRate = static_cast<int32_t>(rate);
  return format;
}

// G.711 expansions to 16 bits.
int16_t ALawToLinear(uint8_t code) {
  // The XOR restores the alternate bits that A-law stores inverted, leaving sign, 3-bit exponent
  // and 4-bit mantissa. Code 0xD5 becomes 0x80: exponent 0, magnitude 8, positive, so the result
  // is 8.
  code ^= 0x55;
  const int32_t exponent = (code >> 4) & 7;
  int32_t magnitude = (code & 0x0F) << 4;
  magnitude = exponent == 0 ? magnitude + 8 : (magnitude + 0x108) << (exponent - 1);
  return static_cast<int16_t>((code & 0x80) ? magnitude : -magnitude);
}

int16_t MuLawToLinear(uint8_t code) {
  // Mu-law stores all bits inverted. Code 0x00 becomes 0xFF: exponent 7 and mantissa 15 give (252
  // << 7) - 132 = 32124, negated by the sign bit; code 0xFF gives 0.
  code = static_cast<uint8_t>(~code);
  const int32_t exponent = (code >> 4) & 7;
  const int32_t magnitude = ((((code & 0x0F) << 3) + 0x84) << exponent) - 0x84;
  return static_cast<int16_t>((code & 0x80) ? -magnitude : magnitude);
}

// The most significant 16 bits of a little-endian sample of `bytes` bytes.
int16_t PcmSample(const uint8_t* p, int32_t bytes) {
  // One-byte samples are unsigned around 128: 0 becomes -32768 and 255 becomes 32512.
  if (bytes == 1) {
    return static_cast<int16_t>((p[0] - 128) * 256);
  }
  // Low bytes are skipped, not rounded: the 24-bit value 0x123456 is stored as 56 34 12, and
  // reading from the second byte gives 0x1234.
  return S16(p + bytes - 2);
}

void DecodePcm(const TFormat& format, std::span<const uint8_t> data, std::vector<int16_t>& out) {
  if (format.Bits < 1 || format.Bits > 32) {
    Fail("PCM sample size out of range");
  }
  // Sizes between whole bytes occupy the next full byte count, so 12-bit samples take two.
  const int32_t bytes = (format.Bits + 7) / 8;
  const size_t frameBytes = static_cast<size_t>(bytes) * static_cast<size_t>(format.Channels);
  // Dividing first drops an incomplete last frame: 10 bytes of 16-bit stereo hold two frames of 4
  // bytes, hence 4 samples.
  const size_t samples = data.size() / frameBytes * static_cast<size_t>(format.Channels);
  RequireSampleBudget(samples);
  out.resize(samples);
  const uint8_t* p = data.data();
  for (size_t i = 0; i < samples; ++i, p += bytes) {
    out[i] = PcmSample(p, bytes);
  }
}

void DecodeFloat(const TFormat& format, std::span<const uint8_t> data, std::vector<int16_t>& out) {
  if (format.Bits != 32 && format.Bits != 64) {
    Fail("float sample size is not 32 or 64 bits");
  }
  const size_t bytes = static_cast<size_t>(format.Bits / 8);
  const size_t samples = data.size() / (bytes * format.Channels) * format.Channels;
  RequireSampleBudget(samples);
  out.resize(samples);
  for (size_t i = 0; i < samples; ++i) {
    // A NaN becomes silence, because clamping would leave it a NaN and it has no integer value to
    // convert to.
    double value;
    if (bytes == 4) {
      float f;
      // Copied bytewise because the data need not be aligned for a float.
      std::memcpy(&f, &data[i * 4], 4);
      value = f;
    } else {
      std::memcpy(&value, &data[i * 8], 8);
    }
    // Full scale is 32768, as the other encodings have it; rounded, and clamped to the 16-bit range.
    out[i] = std::isnan(value)
                 ? 0
                 : static_cast<int16_t>(std::clamp(std::nearbyint(value * 32768.0), -32768.0, 32767.0));
  }
}

void DecodeG711(const TFormat& format, std::span<const uint8_t> data, std::vector<int16_t>& out) {
  if (format.Bits != 8) {
    Fail("a-law and mu-law samples must be 8 bits");
  }
  const size_t samples = data.size() / format.Channels * format.Channels;
  RequireSampleBudget(samples);
  out.resize(samples);
  const bool aLaw = format.Tag == kTagALaw;
  for (size_t i = 0; i < samples; ++i) {
    out[i] = aLaw ? ALawToLinear(data[i]) : MuLawToLinear(data[i]);
  }
}

// IMA ADPCM: per block a 4-byte header per channel (first sample, step index), then groups of four
// bytes per channel, eight 4-bit codes each, low nibble first.
constexpr std::array<int32_t, 89> kImaSteps = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// Indexed by the low three bits of a code: small differences shorten the next step, large ones
// lengthen it.
constexpr std::array<int32_t, 8> kImaIndexSteps = {-1, -1, -1, -1, 2, 4, 6, 8};

struct TImaChannel {
  int32_t Predictor = 0;
  int32_t Index = 0;

  // Adds an eighth of the step to the parts chosen by bits 4, 2 and 1; bit 8 makes the sum
  // negative. From predictor 0 and index 0 (step 7), code 7 gives 0 + 7 + 3 + 1 = 11 and moves the
  // index to 8.
  int16_t Decode(uint8_t code) {
    const int32_t step = kImaSteps[static_cast<size_t>(Index)];
    int32_t diff = step >> 3;
    if (code & 4)
      diff += step;
    if (code & 2)
      diff += step >> 1;
    if (code & 1)
      diff += step >> 2;
    Predictor = std::clamp(Predictor + ((code & 8) ? -diff : diff), -32768, 32767);
    // The clamp keeps the next lookup inside the 89 entries of kImaSteps.
    Index = std::clamp(Index + kImaIndexSteps[code & 7], 0, 88);
    return static_cast<int16_t>(Predictor);
  }
};

void DecodeImaAdpcm(const TFormat& format, std::span<const uint8_t> data, std::vector<int16_t>& out) {
  const size_t channels = static_cast<size_t>(format.Channels);
  const size_t headerBytes = 4 * channels;
  const size_t groupBytes = 4 * channels;
  const size_t block = static_cast<size_t>(format.BlockAlign);
  // This also refuses a block size of zero, by which the data size is divided below.
  if (block < headerBytes + groupBytes) {
    Fail("IMA ADPCM block too small");
  }
  // An upper bound, with one extra block to cover a short last one. A mono block of 256 bytes
  // yields 1 + 252 / 4 * 8 = 505 samples.
  const size_t samples = (data.size() / block + 1) * (1 + (block - headerBytes) / groupBytes * 8) * channels;
  RequireSampleBudget(samples);
  out.clear();
  out.reserve(samples);
  std::vector<TImaChannel> state(channels);
  std::vector<int16_t> group(8 * channels);
  // The subtraction cannot wrap: a block that is not full leaves the loop before start could pass
  // the end.
  for (size_t start = 0; data.size() - start >= headerBytes; start += block) {
    const std::span<const uint8_t> bytes = data.subspan(start, std::min(block, data.size() - start));
    for (size_t c = 0; c < channels; ++c) {
      state[c].Predictor = S16(&bytes[4 * c]);
      // The header byte may hold up to 255, so it is capped at the last step entry.
      state[c].Index = std::min<int32_t>(bytes[4 * c + 2], 88);
      // The header's sample is itself the first frame of the block.
      out.push_back(static_cast<int16_t>(state[c].Predictor));
    }
    // A group cut short at the end of the block is dropped, as its channels could not all be
    // filled.
    for (size_t at = headerBytes; bytes.size() - at >= groupBytes; at += groupBytes) {
      for (size_t c = 0; c < channels; ++c) {
        for (size_t k = 0; k < 4; ++k) {
          const uint8_t byte = bytes[at + 4 * c + k];
          // Four bytes hold eight successive samples of one channel, so the group buffer
          // interleaves them before output. In stereo, byte 2 of channel 1 fills slots 9 and 11.
          group[(2 * k) * channels + c] = state[c].Decode(byte & 0x0F);
          group[(2 * k + 1) * channels + c] = state[c].Decode(byte >> 4);
        }
      }
      out.insert(out.end(), group.begin(), group.end());
    }
    if (bytes.size() < block) {
      break;
    }
  }
}

// Microsoft ADPCM: per block the headers of all channels, field by field (predictors, deltas, first
// and second samples), then 4-bit codes, high nibble first, channels in turn; any channel count.
constexpr std::array<int32_t, 16> kMsAdaptation = {230, 230, 230, 230, 307, 409, 512, 614,
                                                   768, 614, 512, 409, 307, 230, 230, 230};
constexpr std::array<std::array<int32_t, 2>, 7> kMsStandardCoefficients = {
    {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}}};

struct TMsChannel {
  int32_t Coefficient1 = 0;
  int32_t Coefficient2 = 0;
  int32_t Delta = 0;
  int32_t Sample1 = 0;
  int32_t Sample2 = 0;

  // Predicts from the last two samples, then corrects by the signed code times Delta. With
  // coefficients 256 and 0, Sample1 at 100 and Delta 16, code 15 means -1 and gives 84; the new
  // Delta would be 230 * 16 / 256 = 14 and is raised to 16.
  int16_t Decode(uint8_t code) {
    const int32_t signedCode = code >= 8 ? code - 16 : code;
    // Two products of 16-bit values can add up to 2^31, one more than int32_t holds.
    const int64_t predicted =
        (static_cast<int64_t>(Sample1) * Coefficient1 + static_cast<int64_t>(Sample2) * Coefficient2) / 256;
    const int32_t sample = static_cast<int32_t>(
        std::clamp<int64_t>(predicted + static_cast<int64_t>(signedCode) * Delta, -32768, 32767));
    Sample2 = Sample1;
    Sample1 = sample;
    Delta =
        std::max<int32_t>(16, static_cast<int32_t>(static_cast<int64_t>(kMsAdaptation[code]) * Delta / 256));
    return static_cast<int16_t>(sample);
  }
};

// Uses the file's own pairs only when all of the declared count fit in Extra, otherwise the seven
// standard ones. With 32 bytes of Extra, up to (32 - 4) / 4 = 7 pairs fit.
std::vector<std::array<int32_t, 2>> MsCoefficients(const TFormat& format) {
  // Extra: samples per block, coefficient count, the pairs.
  if (format.Extra.size() >= 4) {
    const size_t count = U16(&format.Extra[2]);
    if (count > 0 && count <= (format.Extra.size() - 4) / 4) {
      std::vector<std::array<int32_t, 2>> pairs(count);
      for (size_t i = 0; i < count; ++i) {
        pairs[i] = {S16(&format.Extra[4 + 4 * i]), S16(&format.Extra[6 + 4 * i])};
      }
      return pairs;
    }
  }
  return {kMsStandardCoefficients.begin(), kMsStandardCoefficients.end()};
}

void DecodeMsAdpcm(const TFormat& format, std::span<const uint8_t> data, std::vector<int16_t>& out) {
  const size_t channels = static_cast<size_t>(format.Channels);
  const size_t headerBytes = 7 * channels;
  const size_t block = static_cast<size_t>(format.BlockAlign);
  if (block <= headerBytes) {
    Fail("Microsoft ADPCM block too small");
  }
  // The header carries two frames and each later byte two codes: a mono block of 256 bytes gives 2
  // + 249 * 2 = 500 frames.
  size_t framesPerBlock = 2 + (block - headerBytes) * 2 / channels;
  // The declared frame count can only lower the computed one. Values under 2 are ignored, which
  // keeps framesPerBlock - 2 below from wrapping.
  if (format.Extra.size() >= 2 && U16(&format.Extra[0]) >= 2) {
    framesPerBlock = std::min<size_t>(framesPerBlock, U16(&format.Extra[0]));
  }
  const std::vector<std::array<int32_t, 2>> coefficients = MsCoefficients(format);
  const size_t samples = (data.size() / block + 1) * framesPerBlock * channels;
  RequireSampleBudget(samples);
  out.clear();
  out.reserve(samples);
  std::vector<TMsChannel> state(channels);
  for (size_t start = 0; data.size() - start >= headerBytes; start += block) {
    const std::span<const uint8_t> bytes = data.subspan(start, std::min(block, data.size() - start));
    for (size_t c = 0; c < channels; ++c) {
      const size_t predictor = bytes[c];
      if (predictor >= coefficients.size()) {
        Fail("Microsoft ADPCM predictor out of range");
      }
      state[c].Coefficient1 = coefficients[predictor][0];
      state[c].Coefficient2 = coefficients[predictor][1];
      // Fields are grouped by kind, not by channel: in stereo the deltas start at byte 2, the
      // first samples at 6, the second at 10 and the codes at 14.
      state[c].Delta = S16(&bytes[channels + 2 * c]);
      state[c].Sample1 = S16(&bytes[3 * channels + 2 * c]);
      state[c].Sample2 = S16(&bytes[5 * channels + 2 * c]);
    }
    // Sample2 is the older of the two, so it is played before Sample1.
    for (size_t c = 0; c < channels; ++c)
      out.push_back(static_cast<int16_t>(state[c].Sample2));
    for (size_t c = 0; c < channels; ++c)
      out.push_back(static_cast<int16_t>(state[c].Sample1));
    const size_t codes = std::min((bytes.size() - headerBytes) * 2, (framesPerBlock - 2) * channels);
    // Codes that do not complete a frame are left out: with three channels, 8 codes decode as 6.
    // In stereo the high nibble is left and the low one right.
    for (size_t n = 0; n < codes - codes % channels; ++n) {
      const uint8_t byte = bytes[headerBytes + n / 2];
      out.push_back(state[n % channels].Decode(n % 2 == 0 ? byte >> 4 : byte & 0x0F));
    }
    if (bytes.size() < block) {
      break;
    }
  }
}

// Folds more than two channels down to stereo in place: even channels left, odd ones right.
void FoldToStereo(std::vector<int16_t>& samples, size_t channels) {
  const size_t frames = samples.size() / channels;
  // With five channels, three go left and two right; dividing by these counts averages each side,
  // so the results stay within 16 bits. Below two channels, right would be zero.
  const size_t left = (channels + 1) / 2;
  const size_t right = channels / 2;
  // Folding in place works because frame f is written at 2 * f, never beyond the frame just
  // summed.
  for (size_t f = 0; f < frames; ++f) {
    int64_t sums[2] = {0, 0};
    for (size_t c = 0; c < channels; ++c) {
      sums[c % 2] += samples[f * channels + c];
    }
    samples[2 * f] = static_cast<int16_t>(sums[0] / static_cast<int64_t>(left));
    samples[2 * f + 1] = static_cast<int16_t>(sums[1] / static_cast<int64_t>(right));
  }
  samples.resize(2 * frames);
}

}  // namespace

bool IsWavFile(std::span<const uint8_t> bytes) {
  return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
         std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
}

TWavSound DecodeWav(std::span<const uint8_t> bytes) {
  if (!IsWavFile(bytes)) {
    Fail("no RIFF WAVE header");
  }
  // The RIFF size is often wrong; the chunks are walked up to the real end of the bytes.
  std::span<const uint8_t> formatBody;
  std::span<const uint8_t> data;
  bool haveFormat = false;
  bool haveData = false;
  // IsWavFile has ensured these 12 bytes, and position never passes the end, so the subtractions
  // below cannot wrap.
  size_t position = 12;
  // The two chunks may come in either order; the first of each kind counts, and other chunks are
  // skipped.
  while (bytes.size() - position >= 8 && !(haveFormat && haveData)) {
    const uint8_t* header = &bytes[position];
    const size_t length = U32(header + 4);
    position += 8;
    const size_t available = std::min(length, bytes.size() - position);
    if (!haveFormat && std::memcmp(header, "fmt ", 4) == 0) {
      formatBody = bytes.subspan(position, available);
      haveFormat = true;
    } else if (!haveData && std::memcmp(header, "data", 4) == 0) {
      data = bytes.subspan(position, available);
      haveData = true;
    }
    // The length claims more than is left, so no chunk can follow; the part present has already
    // been kept.
    if (length > bytes.size() - position) {
      break;
    }
    position += length;
    if (length % 2 == 1 && position < bytes.size()) {
      ++position;  // chunks are padded to an even length
    }
  }
  if (!haveFormat) {
    Fail("no format chunk");
  }
  if (!haveData) {
    Fail("no data chunk");
  }
  const TFormat format = ParseFormat(formatBody);
  std::vector<int16_t> samples;
  switch (format.Tag) {
    case kTagPcm:
      DecodePcm(format, data, samples);
      break;
    case kTagFloat:
      DecodeFloat(format, data, samples);
      break;
    case kTagALaw:
    case kTagMuLaw:
      DecodeG711(format, data, samples);
      break;
    case kTagImaAdpcm:
      DecodeImaAdpcm(format, data, samples);
      break;
    case kTagMsAdpcm:
      DecodeMsAdpcm(format, data, samples);
      break;
    default:
      Fail("unsupported encoding");
  }
  TWavSound sound;
  sound.SampleRate = format.SampleRate;
  if (format.Channels > 2) {
    FoldToStereo(samples, static_cast<size_t>(format.Channels));
    sound.Channels = 2;
  } else {
    sound.Channels = format.Channels;
  }
  sound.Samples = std::move(samples);
  return sound;
}

}  // namespace qw
