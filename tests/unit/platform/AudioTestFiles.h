// Audio files made by the tests: WAV files in each encoding, a one-bar MIDI file, its RIFF wrapping.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qw::test {

struct TWavSpec {
  uint16_t Tag = 1;  // 1 PCM, 2 MS ADPCM, 3 float, 6 a-law, 7 mu-law, 0x11 IMA ADPCM
  uint16_t Channels = 1;
  uint32_t SampleRate = 8000;
  uint16_t BlockAlign = 0;  // 0: channels * bytes per sample
  uint16_t Bits = 16;
  std::vector<uint8_t> Extra;  // bytes after cbSize in the format chunk
  bool Extensible = false;     // wrap Tag in a WAVE_FORMAT_EXTENSIBLE header
};

// A RIFF WAVE file with a format chunk and a data chunk holding data.
std::vector<uint8_t> MakeWav(const TWavSpec& spec, const std::vector<uint8_t>& data);

// 16-bit samples of a sine of the amplitude (0 to 32767) and frequency.
std::vector<int16_t> Sine(int32_t frames, int32_t sampleRate, double frequency, double amplitude);

// PCM of the given bits (8, 16, 24 or 32) from 16-bit samples (interleaved), most significant bits.
std::vector<uint8_t> EncodePcm(const std::vector<int16_t>& samples, int bits);
// IMA ADPCM blocks (mono) of blockAlign bytes; the last block is padded with silence.
std::vector<uint8_t> EncodeImaAdpcm(const std::vector<int16_t>& samples, int32_t blockAlign);
// Microsoft ADPCM blocks (mono, predictor 0) of blockAlign bytes.
std::vector<uint8_t> EncodeMsAdpcm(const std::vector<int16_t>& samples, int32_t blockAlign);
// The format extra of Microsoft ADPCM: samples per block and the seven standard coefficient pairs.
std::vector<uint8_t> MsAdpcmExtra(int32_t blockAlign);

// A 16-bit mono PCM WAV file of a sine.
std::vector<uint8_t> SineWav(int32_t frames, int32_t sampleRate, double frequency = 440.0,
                             double amplitude = 16000.0);

// A standard MIDI file, format 0, of one bar of four quarter notes (ticksPerQuarter ticks each) at the
// tempo in microseconds per quarter: a piano note held for the whole bar.
std::vector<uint8_t> OneBarMidi(int32_t ticksPerQuarter = 96, int32_t microsecondsPerQuarter = 250000);
// The MIDI file inside a RIFF "RMID" file's data chunk, with another chunk before it.
std::vector<uint8_t> WrapRiffMidi(const std::vector<uint8_t>& standardMidi);

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace qw::test
