// WAV files decoded whole into 16-bit samples, for the mixer.
//
// Encodings: PCM of 1 to 32 bits (8 bits unsigned, more signed), IEEE float of 32 and 64 bits, a-law,
// mu-law, IMA ADPCM and Microsoft ADPCM, the extensible header of each; any rate and channel count.
// More than two channels fold down to stereo (even channels left, odd ones right). The output never
// holds more than about four times the input's bytes, whatever the header claims, nor more than
// kMaxWavSamples samples (25 minutes of 44.1 kHz stereo).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace qw {

inline constexpr size_t kMaxWavSamples = size_t{1} << 27;

struct TWavSound {
  int32_t SampleRate = 0;
  int32_t Channels = 0;          // 1 or 2
  std::vector<int16_t> Samples;  // interleaved

  int64_t Frames() const { return Channels == 0 ? 0 : static_cast<int64_t>(Samples.size()) / Channels; }
};

// Whether the bytes start as a RIFF WAVE file.
bool IsWavFile(std::span<const uint8_t> bytes);

// Decodes a whole WAV file. A data chunk cut short is decoded as far as it goes (such files are common);
// anything else that is not a WAV file we can play raises EReadError.
TWavSound DecodeWav(std::span<const uint8_t> bytes);

}  // namespace qw
