/*
 * Builds WAV files in memory, decodes them and compares the 16-bit samples that come out. A
 * parameterised test sends one sine through each mono encoding and allows an error that suits it;
 * the separate tests pin exact companding values, channel folding, float scaling and damaged
 * files. The encoder helpers share a pattern: fill a TWavSpec with the format fields, then let
 * MakeWav wrap the encoded data.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/Exceptions.h"
#include "platform/WavDecoder.h"
#include "unit/platform/AudioTestFiles.h"

namespace qw {
namespace {

using test::TWavSpec;

constexpr int32_t kRate = 8000;
constexpr int32_t kFrames = 2000;

// The largest difference between the decoded mono samples and the expected ones, over the shorter,
// from sample first on.
int32_t MaxError(const TWavSound& sound, const std::vector<int16_t>& expected, size_t first) {
  int32_t worst = 0;
  const size_t count = std::min(sound.Samples.size(), expected.size());
  for (size_t i = first; i < count; ++i) {
    // Both int16_t operands are promoted to int, so even -32768 - 32767 does not overflow.
    worst = std::max(worst, std::abs(sound.Samples[i] - expected[i]));
  }
  return worst;
}

// One encoding under test: Make turns samples into a whole WAV file. MinFrames is a lower bound
// because block encodings come in whole blocks: 2000 samples at 505 a block need 4 blocks, which
// have room for 2020.
struct TEncodingCase {
  const char* Name;
  std::function<std::vector<uint8_t>(const std::vector<int16_t>&)> Make;
  int32_t Tolerance;
  int32_t MinFrames;
  size_t Settle = 0;  // samples an adaptive encoding takes to catch up with the signal at the start
};

class WavEncoding : public ::testing::TestWithParam<TEncodingCase> {};

TEST_P(WavEncoding, DecodesTheSineItHolds) {
  const std::vector<int16_t> sine = test::Sine(kFrames, kRate, 300.0, 12000.0);
  const TWavSound sound = DecodeWav(GetParam().Make(sine));
  EXPECT_EQ(sound.SampleRate, kRate);
  EXPECT_EQ(sound.Channels, 1);
  EXPECT_GE(sound.Frames(), GetParam().MinFrames);
  EXPECT_LE(MaxError(sound, sine, GetParam().Settle), GetParam().Tolerance);
}

std::vector<uint8_t> Pcm(const std::vector<int16_t>& s, int bits, bool extensible = false) {
  TWavSpec spec;
  spec.SampleRate = kRate;
  spec.Bits = static_cast<uint16_t>(bits);
  spec.Extensible = extensible;
  return test::MakeWav(spec, test::EncodePcm(s, bits));
}

std::vector<uint8_t> Float32(const std::vector<int16_t>& s) {
  std::vector<uint8_t> data;
  for (const int16_t sample : s) {
    const float value = sample / 32767.0f;
    // Copies the float's bytes as they lie in memory, which matches the little-endian WAV format
    // only on a little-endian host.
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    data.insert(data.end(), bytes, bytes + 4);
  }
  TWavSpec spec;
  spec.Tag = 3;
  spec.SampleRate = kRate;
  spec.Bits = 32;
  return test::MakeWav(spec, data);
}

std::vector<uint8_t> Ima(const std::vector<int16_t>& s) {
  TWavSpec spec;
  spec.Tag = 0x11;
  spec.SampleRate = kRate;
  spec.Bits = 4;
  spec.BlockAlign = 256;
  // Little-endian 0x01F9 is 505: a mono block has a 4-byte header that holds one sample, and the
  // other 252 bytes hold two each, so 1 + 504.
  spec.Extra = {0xF9, 0x01};  // samples per block
  return test::MakeWav(spec, test::EncodeImaAdpcm(s, 256));
}

std::vector<uint8_t> MsAdpcm(const std::vector<int16_t>& s) {
  TWavSpec spec;
  spec.Tag = 2;
  spec.SampleRate = kRate;
  spec.Bits = 4;
  spec.BlockAlign = 256;
  spec.Extra = test::MsAdpcmExtra(256);
  return test::MakeWav(spec, test::EncodeMsAdpcm(s, 256));
}

// As common encoders write it above 48 kHz: the codec's own fields after the extensible ones.
std::vector<uint8_t> MsAdpcmExtensible(const std::vector<int16_t>& s) {
  TWavSpec spec;
  spec.Tag = 2;
  spec.Extensible = true;
  spec.SampleRate = kRate;
  spec.Bits = 4;
  spec.BlockAlign = 256;
  spec.Extra = test::MsAdpcmExtra(256);
  return test::MakeWav(spec, test::EncodeMsAdpcm(s, 256));
}

// Pcm8 may be off by 256, one 8-bit step in 16-bit units, while the wider PCM forms must be exact.
// The ADPCM forms predict each sample from earlier ones, so they get a wide tolerance and their
// first 32 samples are not compared.
INSTANTIATE_TEST_SUITE_P(
    Formats, WavEncoding,
    ::testing::Values(TEncodingCase{"Pcm8", [](auto& s) { return Pcm(s, 8); }, 256, kFrames},
                      TEncodingCase{"Pcm16", [](auto& s) { return Pcm(s, 16); }, 0, kFrames},
                      TEncodingCase{"Pcm24", [](auto& s) { return Pcm(s, 24); }, 0, kFrames},
                      TEncodingCase{"Pcm32", [](auto& s) { return Pcm(s, 32); }, 0, kFrames},
                      TEncodingCase{"Extensible16", [](auto& s) { return Pcm(s, 16, true); }, 0, kFrames},
                      TEncodingCase{"Float32", Float32, 1, kFrames},
                      TEncodingCase{"ImaAdpcm", Ima, 1500, kFrames, 32},
                      TEncodingCase{"MsAdpcm", MsAdpcm, 1500, kFrames, 32},
                      TEncodingCase{"MsAdpcmExtensible", MsAdpcmExtensible, 1500, kFrames, 32}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(DecodeWav, ExpandsALawAndMuLaw) {
  TWavSpec spec;
  spec.Bits = 8;
  spec.Tag = 6;
  const TWavSound aLaw = DecodeWav(test::MakeWav(spec, {0xD5, 0x55, 0xAA, 0x2A}));
  // A-law bytes are stored XORed with 0x55 and a set top bit means positive: 0xD5 becomes 0x80,
  // the smallest positive step, 8, and 0xAA becomes 0xFF, the largest, 32256.
  EXPECT_EQ(aLaw.Samples, (std::vector<int16_t>{8, -8, 32256, -32256}));
  spec.Tag = 7;
  const TWavSound muLaw = DecodeWav(test::MakeWav(spec, {0xFF, 0x7F, 0x80, 0x00}));
  // Mu-law inverts all bits, and 0xFF and 0x7F are its positive and negative zero, so both decode
  // to 0.
  EXPECT_EQ(muLaw.Samples, (std::vector<int16_t>{0, 0, 32124, -32124}));
}

TEST(DecodeWav, KeepsStereoAndFoldsMoreChannelsToStereo) {
  TWavSpec spec;
  spec.Channels = 2;
  const TWavSound stereo = DecodeWav(test::MakeWav(spec, test::EncodePcm({100, -100, 200, -200}, 16)));
  EXPECT_EQ(stereo.Channels, 2);
  EXPECT_EQ(stereo.Samples, (std::vector<int16_t>{100, -100, 200, -200}));

  spec.Channels = 4;  // even channels to the left, odd ones to the right, averaged
  // Left is (100 + 300) / 2 = 200 and right is (-100 - 300) / 2 = -200, one frame in all.
  const TWavSound quad = DecodeWav(test::MakeWav(spec, test::EncodePcm({100, -100, 300, -300}, 16)));
  EXPECT_EQ(quad.Channels, 2);
  EXPECT_EQ(quad.Samples, (std::vector<int16_t>{200, -200}));
}

TEST(DecodeWav, DecodesSixChannelMsAdpcmAndFoldsItToStereo) {
  constexpr int32_t kChannels = 6;
  constexpr int32_t kBlock = 1024;
  std::vector<std::vector<int16_t>> sines;
  for (int32_t c = 0; c < kChannels; ++c) {
    // Each channel has a frequency and amplitude of its own, so mixed-up channels would show as a
    // large error.
    sines.push_back(test::Sine(kFrames, kRate, 200.0 + 50.0 * c, 6000.0 + 1000.0 * c));
  }
  std::vector<int16_t> interleaved;
  for (int32_t f = 0; f < kFrames; ++f) {
    for (int32_t c = 0; c < kChannels; ++c) {
      interleaved.push_back(sines[c][f]);
    }
  }
  TWavSpec spec;
  spec.Tag = 2;
  spec.Channels = kChannels;
  spec.SampleRate = kRate;
  spec.Bits = 4;
  spec.BlockAlign = kBlock;
  spec.Extra = test::MsAdpcmExtra(kBlock, kChannels);
  const TWavSound sound = DecodeWav(test::MakeWav(spec, test::EncodeMsAdpcm(interleaved, kBlock, kChannels)));
  ASSERT_EQ(sound.Channels, 2);
  ASSERT_GE(sound.Frames(), kFrames);
  int32_t worst = 0;
  for (int32_t f = 32; f < kFrames; ++f) {  // after the adaptive steps have caught up
    // Channels 0, 2 and 4 go left and 1, 3 and 5 right; the sums are formed in int, where three
    // 16-bit samples fit.
    const int32_t left = (sines[0][f] + sines[2][f] + sines[4][f]) / 3;
    const int32_t right = (sines[1][f] + sines[3][f] + sines[5][f]) / 3;
    worst =
        std::max({worst, std::abs(sound.Samples[2 * f] - left), std::abs(sound.Samples[2 * f + 1] - right)});
  }
  EXPECT_LE(worst, 1500);
}

TEST(DecodeWav, FloatIsWithinOneStepOfTheRoundedScaledValueAndClamped) {
  std::vector<double> values = {0.0,
                                1.0,
                                -1.0,
                                0.5,
                                -0.5,
                                1.5,
                                -1.5,
                                1.0 / 32768,
                                -1.0 / 32768,
                                0.3 / 32768,
                                0.7 / 32768,
                                -0.7 / 32768,
                                2.5 / 32768,
                                12345.6 / 32768,
                                -32767.4 / 32768};
  for (int i = 0; i < 200; ++i) {
    // A swing of 1.1 goes beyond full scale on both sides, so the clamping is exercised among
    // ordinary values too.
    values.push_back(std::sin(i * 0.37) * 1.1);
  }
  for (const int bits : {32, 64}) {
    std::vector<uint8_t> data;
    for (const double value : values) {
      if (bits == 32) {
        const float single = static_cast<float>(value);
        const auto* bytes = reinterpret_cast<const uint8_t*>(&single);
        data.insert(data.end(), bytes, bytes + 4);
      } else {
        const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
        data.insert(data.end(), bytes, bytes + 8);
      }
    }
    TWavSpec spec;
    spec.Tag = 3;
    spec.Bits = static_cast<uint16_t>(bits);
    const TWavSound sound = DecodeWav(test::MakeWav(spec, data));
    ASSERT_EQ(sound.Samples.size(), values.size());
    for (size_t i = 0; i < values.size(); ++i) {
      // The reference is clamped but not rounded, so a tolerance of one step leaves the decoder
      // free in how it rounds; the checks after the loop fix chosen values exactly.
      const double reference = std::clamp(values[i] * 32768.0, -32768.0, 32767.0);
      EXPECT_LE(std::fabs(sound.Samples[i] - reference), 1.0) << values[i];
    }
    // 1.0 scales to 32768, one more than int16_t holds, and is clamped; -1.0 lands exactly on
    // -32768.
    EXPECT_EQ(sound.Samples[1], 32767);
    EXPECT_EQ(sound.Samples[2], -32768);
    EXPECT_EQ(sound.Samples[3], 16384);
    EXPECT_EQ(sound.Samples[7], 1);
    EXPECT_EQ(sound.Samples[10], 1);  // 0.7 of a step rounds up
    EXPECT_EQ(sound.Samples[9], 0);
  }
}

TEST(DecodeWav, FloatDecodesAs16BitPcmOfTheSameSamples) {
  const std::vector<int16_t> sine = test::Sine(kFrames, kRate, 300.0, 32767.0);
  std::vector<uint8_t> data;
  for (const int16_t sample : sine) {
    // Dividing by a power of two is exact for a 16-bit value in a float, so the decoded samples
    // must equal the PCM ones with no tolerance.
    const float value = static_cast<float>(sample) / 32768.0f;
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    data.insert(data.end(), bytes, bytes + 4);
  }
  TWavSpec spec;
  spec.Tag = 3;
  spec.Bits = 32;
  EXPECT_EQ(DecodeWav(test::MakeWav(spec, data)).Samples,
            DecodeWav(test::MakeWav({}, test::EncodePcm(sine, 16))).Samples);
}

TEST(DecodeWav, DecodesADataChunkCutShortAsFarAsItGoes) {
  std::vector<uint8_t> file = test::SineWav(100, kRate);
  // 100 frames take 200 bytes; 149 remain, which is 74 whole samples and one odd byte that is
  // dropped.
  file.resize(file.size() - 51);  // half a sample more than 25 frames short
  EXPECT_EQ(DecodeWav(file).Frames(), 74);
}

TEST(DecodeWav, SkipsUnknownChunksAndTheirPadding) {
  std::vector<uint8_t> file = test::SineWav(10, kRate);
  // The chunk claims 3 bytes, and RIFF pads odd sizes with a byte the size does not count. Without
  // skipping that byte the next chunk header would be read one byte early.
  const std::vector<uint8_t> junk = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 1, 2, 3, 0};
  // Offset 12 is just behind the RIFF header and its WAVE tag, ahead of the first chunk.
  file.insert(file.begin() + 12, junk.begin(), junk.end());
  EXPECT_EQ(DecodeWav(file).Frames(), 10);
}

TEST(DecodeWav, RefusesWhatItCannotPlay) {
  TWavSpec spec;
  std::vector<uint8_t> noData = test::MakeWav(spec, {});
  // Cuts off the 8-byte header of the empty data chunk, so the format is there but no data chunk
  // follows.
  noData.resize(noData.size() - 8);
  TWavSpec noChannels;
  noChannels.Channels = 0;
  TWavSpec unknown;
  unknown.Tag = 0x55;  // compressed formats we do not decode
  TWavSpec noRate;
  noRate.SampleRate = 0;
  // In order: an empty file, a RIFF file of another kind, one without chunks, then the missing
  // data chunk, zero channels, an unknown format tag and a zero sample rate.
  for (const std::vector<uint8_t>& bytes :
       {std::vector<uint8_t>{}, std::vector<uint8_t>{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '},
        std::vector<uint8_t>{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, noData,
        test::MakeWav(noChannels, {0, 0}), test::MakeWav(unknown, {0, 0}), test::MakeWav(noRate, {0, 0})}) {
    EXPECT_THROW(DecodeWav(bytes), EReadError);
  }
}

TEST(DecodeWav, NeverGrowsBeyondTheBytesItHasWhateverTheHeaderClaims) {
  std::vector<uint8_t> file = test::SineWav(16, kRate);
  // The size field ends the 44-byte header; the 32 bytes really present still give 16 frames.
  file[40] = file[41] = file[42] = file[43] = 0xFF;  // data chunk of 4 GB
  EXPECT_EQ(DecodeWav(file).Frames(), 16);
}

}  // namespace
}  // namespace qw
