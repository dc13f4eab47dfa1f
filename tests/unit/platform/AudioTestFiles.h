// Audio files made by the tests: WAV files in each encoding, a one-bar MIDI file, its RIFF wrapping.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace qw::test {

struct TWavSpec {
  uint16_t Tag = 1;  // 1 PCM, 2 MS ADPCM, 3 float, 6 a-law, 7 mu-law, 0x11 IMA ADPCM
  uint16_t Channels = 1;
  uint32_t SampleRate = 8000;
  uint16_t BlockAlign = 0;  // 0: channels * bytes per sample
  uint16_t Bits = 16;
  std::vector<uint8_t> Extra;  // bytes after cbSize in the format chunk (after the extensible fields)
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
// Microsoft ADPCM blocks (predictor 0) of blockAlign bytes from interleaved samples of the channels.
std::vector<uint8_t> EncodeMsAdpcm(const std::vector<int16_t>& samples, int32_t blockAlign,
                                   int32_t channels = 1);
// The format extra of Microsoft ADPCM: samples per block and the seven standard coefficient pairs.
std::vector<uint8_t> MsAdpcmExtra(int32_t blockAlign, int32_t channels = 1);

// A 16-bit mono PCM WAV file of a sine.
std::vector<uint8_t> SineWav(int32_t frames, int32_t sampleRate, double frequency = 440.0,
                             double amplitude = 16000.0);

// A standard MIDI file, format 0, of one bar of four quarter notes (ticksPerQuarter ticks each) at the
// tempo in microseconds per quarter: a piano note held for the whole bar.
std::vector<uint8_t> OneBarMidi(int32_t ticksPerQuarter = 96, int32_t microsecondsPerQuarter = 250000);
// A chunk of a MIDI file: its four-letter tag, its body, and the length its header declares (-1: the
// body's own length).
struct TMidiChunk {
  std::string Tag = "MTrk";
  std::vector<uint8_t> Body;
  int64_t DeclaredLength = -1;
};
// A standard MIDI file of the format and ticks per quarter with the chunks in order; the header
// announces as many tracks as there are "MTrk" chunks.
std::vector<uint8_t> MakeMidi(uint16_t format, uint16_t ticksPerQuarter,
                              const std::vector<TMidiChunk>& chunks);

// A MIDI file with a flaw that players' files often have, and what its music is: the length in ticks
// (the end of its longest track), the (tick, key) of every note, in order, and the seconds it lasts.
struct TFlawedMidi {
  const char* Name;
  std::vector<uint8_t> File;
  uint32_t Length;
  std::vector<std::pair<uint32_t, uint8_t>> Notes;
  double Seconds;
};
std::vector<TFlawedMidi> FlawedMidiFiles();
// Test names show the flaw, not the bytes.
inline void PrintTo(const TFlawedMidi& file, std::ostream* out) {
  *out << file.Name;
}
// Format 2: a pattern of 192 ticks at 250000 us per quarter, then one of 192 ticks without a tempo.
std::vector<uint8_t> FormatTwoMidi();
// 114 bytes, format 2: a track cut inside an event, then one of a delta time of 74 bytes and nothing
// after it.
std::vector<uint8_t> FreezingMidi();

// The MIDI file inside a RIFF "RMID" file's data chunk, with another chunk before it.
std::vector<uint8_t> WrapRiffMidi(const std::vector<uint8_t>& standardMidi);

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace qw::test
