// The sample's music and sounds: short generated MIDI tunes (format 0) and 16-bit mono WAV blips.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "SampleGame.h"
#include "unit/platform/AudioTestFiles.h"

namespace qw::sample {

namespace {

using TBytes = std::vector<uint8_t>;

// The time unit of every tick value below; an eighth note is half of it, 48 ticks.
constexpr int32_t kTicksPerQuarter = 96;

// One note of a tune: MIDI key (0 for a rest) and length in eighths.
struct TNote {
  int32_t Key;
  int32_t Eighths;
};

// A tune: its instrument, tempo, a melody and a bass line (played on channel 1).
struct TTune {
  std::string Name;
  int32_t Program;
  int32_t BassProgram;
  // 500000 gives 120 quarters a minute; a larger number plays slower.
  int32_t MicrosecondsPerQuarter;
  std::vector<TNote> Melody;
  std::vector<TNote> Bass;
};

// Writes 7 bits a byte, highest group first, with the top bit set on every byte but the last: 192
// becomes 0x81 0x40. The groups are collected lowest first and emitted backwards; five are enough
// for 32 bits, and 0 still gives one byte.
void PutVarLength(TBytes& out, uint32_t value) {
  uint8_t groups[5];
  int32_t count = 0;
  do {
    groups[count++] = static_cast<uint8_t>(value & 0x7F);
    value >>= 7;
  } while (value != 0);
  while (count > 1) {
    out.push_back(static_cast<uint8_t>(groups[--count] | 0x80));
  }
  out.push_back(groups[0]);
}

// Writes only the lowest bytes asked for, highest first: 500000 in 3 bytes is 07 A1 20. Higher
// bits are dropped.
void PutBigEndian(TBytes& out, uint32_t value, int32_t bytes) {
  for (int32_t i = bytes - 1; i >= 0; --i) {
    out.push_back(static_cast<uint8_t>(value >> (8 * i)));
  }
}

// A note message at its absolute tick. Both voices are collected this way, since the distances
// between events are known only after they are merged.
struct TMidiEvent {
  uint32_t Tick;
  uint8_t Status;
  uint8_t Data1;
  uint8_t Data2;
};

void AddVoice(std::vector<TMidiEvent>& events, const std::vector<TNote>& notes, uint8_t channel,
              uint8_t velocity) {
  uint32_t tick = 0;
  for (const TNote& note : notes) {
    // Two eighths give 2 * 96 / 2 = 96 ticks.
    const uint32_t length = static_cast<uint32_t>(note.Eighths * kTicksPerQuarter / 2);
    if (note.Key > 0) {
      events.push_back(
          {tick, static_cast<uint8_t>(0x90 | channel), static_cast<uint8_t>(note.Key), velocity});
      // The note ends 4 ticks early, so a two-eighths note from tick 0 stops at 92 and a repeat of
      // the same key at 96 is heard as a new note.
      events.push_back(
          {tick + length - 4, static_cast<uint8_t>(0x80 | channel), static_cast<uint8_t>(note.Key), 0});
    }
    // Rests advance the time as well, though they add no events.
    tick += length;
  }
}

// A standard MIDI file, format 0, one track.
TBytes MidiFile(const TTune& tune) {
  std::vector<TMidiEvent> events;
  AddVoice(events, tune.Melody, 0, 100);
  AddVoice(events, tune.Bass, 1, 80);
  // Merges melody and bass by time. At an equal tick a note-off goes before a note-on, so that an
  // ending note cannot cut off one that starts there; other ties keep the order in which they were
  // added.
  std::stable_sort(events.begin(), events.end(), [](const TMidiEvent& a, const TMidiEvent& b) {
    return a.Tick < b.Tick || (a.Tick == b.Tick && (a.Status & 0xF0) == 0x80 && (b.Status & 0xF0) == 0x90);
  });
  // Distance 0, then the tempo meta event, whose three data bytes follow.
  TBytes track = {0x00, 0xFF, 0x51, 0x03};
  PutBigEndian(track, static_cast<uint32_t>(tune.MicrosecondsPerQuarter), 3);
  // The instruments are set at time 0, ahead of the notes, so that the first note of each channel
  // already sounds with its own.
  for (const auto& [channel, program] : {std::pair{0, tune.Program}, {1, tune.BassProgram}}) {
    track.insert(track.end(), {0x00, static_cast<uint8_t>(0xC0 | channel), static_cast<uint8_t>(program)});
  }
  uint32_t last = 0;
  for (const TMidiEvent& event : events) {
    // The track stores distances, not absolute times; the sort above keeps this difference from
    // going below zero.
    PutVarLength(track, event.Tick - last);
    last = event.Tick;
    track.insert(track.end(), {event.Status, event.Data1, event.Data2});
  }
  // The end-of-track event, which a MIDI track must close with.
  track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
  // The header chunk: 6 bytes of data, format 0, one track; the ticks per quarter complete it.
  TBytes file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1};
  PutBigEndian(file, kTicksPerQuarter, 2);
  file.insert(file.end(), {'M', 'T', 'r', 'k'});
  // The length precedes the data in the file, which is why the track is built in a buffer of its
  // own.
  PutBigEndian(file, static_cast<uint32_t>(track.size()), 4);
  file.insert(file.end(), track.begin(), track.end());
  return file;
}

// A bass line of whole-bar roots (eight eighths each).
std::vector<TNote> Roots(std::initializer_list<int32_t> keys) {
  // Each key fills its bar with two notes of four eighths, the root and the fifth above it: 48
  // gives 48 and 55.
  std::vector<TNote> bass;
  for (int32_t key : keys) {
    bass.push_back({key, 4});
    bass.push_back({key + 7, 4});
  }
  return bass;
}

// Built on the first call and shared by the asset list and the writer, so that the names listed
// and the files written agree. Each name becomes a file name, and the sample database refers to
// several of them, so a rename has to be made there too.
const std::vector<TTune>& Tunes() {
  static const std::vector<TTune> tunes = {
      {"Opening",
       48,
       32,
       600000,
       {{72, 4}, {76, 2}, {79, 2}, {77, 4}, {76, 2}, {74, 2}, {72, 2}, {74, 2}, {76, 4}, {67, 4},
        {69, 4}, {71, 2}, {72, 2}, {74, 4}, {79, 4}, {77, 2}, {76, 2}, {74, 2}, {76, 2}, {72, 8}},
       Roots({48, 53, 48, 43, 45, 50, 43, 48})},
      {"Field",
       73,
       33,
       500000,
       {{67, 2}, {72, 2}, {74, 2}, {76, 2}, {74, 3}, {72, 1}, {69, 4}, {67, 2}, {69, 2}, {72, 2}, {74, 2},
        {76, 6}, {0, 2},  {79, 2}, {77, 2}, {76, 2}, {74, 2}, {72, 4}, {69, 2}, {67, 2}, {72, 8}},
       Roots({48, 45, 41, 43, 48, 45, 43, 48})},
      {"Battle",
       30,
       38,
       380000,
       {{64, 1}, {64, 1}, {67, 2}, {64, 1}, {64, 1}, {69, 2}, {71, 2}, {69, 2}, {67, 2}, {64, 2},
        {62, 1}, {62, 1}, {65, 2}, {62, 1}, {62, 1}, {67, 2}, {69, 2}, {67, 2}, {65, 2}, {64, 2}},
       Roots({40, 40, 38, 38, 36, 36, 38, 40})},
      {"Victory",
       56,
       33,
       420000,
       {{72, 1}, {72, 1}, {72, 1}, {72, 3}, {68, 2}, {70, 2}, {72, 2}, {70, 1}, {72, 7}},
       Roots({48, 44, 46, 48})},
      {"Inn",
       11,
       32,
       700000,
       {{72, 2}, {67, 2}, {64, 2}, {67, 2}, {65, 2}, {69, 2}, {67, 4}, {64, 2}, {65, 2}, {62, 2}, {60, 6}},
       Roots({48, 41, 43, 48})},
      {"Voyage",
       22,
       33,
       550000,
       {{69, 3}, {71, 1}, {72, 2}, {76, 2}, {74, 4}, {72, 2}, {71, 2}, {69, 3}, {67, 1}, {69, 4}, {0, 4}},
       Roots({45, 41, 43, 45})},
      {"GameOver",
       19,
       32,
       900000,
       {{69, 4}, {67, 2}, {65, 2}, {64, 4}, {62, 4}, {61, 4}, {62, 8}},
       Roots({38, 34, 33, 38})},
  };
  return tunes;
}

// A sound: a tone that glides from one frequency to another, shaped by a quick attack and a decay.
struct TBlip {
  std::string Name;
  double FromHz;
  double ToHz;
  double Seconds;
  bool Noise;  // mixed with noise (hits and misses)
};

const std::vector<TBlip>& Blips() {
  static const std::vector<TBlip> blips = {
      {"Cursor", 1200, 1200, 0.04, false},     {"Decision", 880, 1760, 0.10, false},
      {"Cancel", 900, 450, 0.10, false},       {"Buzzer", 140, 120, 0.25, false},
      {"BattleStart", 300, 1500, 0.45, false}, {"Escape", 1000, 200, 0.35, false},
      {"Attack", 500, 200, 0.15, true},        {"Hit", 220, 110, 0.18, true},
      {"Hurt", 180, 80, 0.22, true},           {"Miss", 1500, 2500, 0.12, false},
      {"Defeat", 400, 60, 0.50, true},         {"Item", 660, 1320, 0.30, false},
      {"Slash", 2000, 400, 0.20, true}};
  return blips;
}

TBytes BlipWav(const TBlip& blip) {
  constexpr int32_t kRate = 22050;
  // Half a second gives 11025 samples.
  const int32_t frames = static_cast<int32_t>(blip.Seconds * kRate);
  std::vector<int16_t> samples(static_cast<size_t>(frames));
  double phase = 0;
  // A fixed seed, so that each sound comes out the same on every run.
  uint32_t noise = 0x1234567u;
  for (int32_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / frames;
    // The phase is summed sample by sample, which keeps the wave continuous while its frequency
    // glides.
    phase += 6.283185307 * (blip.FromHz + (blip.ToHz - blip.FromHz) * t) / kRate;
    // Rises from 0 over the first 60 samples, about 3 ms, to avoid a click, then falls with the
    // square of the time left: a quarter of full strength halfway through.
    const double envelope = std::min(1.0, i / 60.0) * (1.0 - t) * (1.0 - t);
    double value = std::sin(phase) > 0 ? 0.6 : -0.6;  // a soft square wave
    if (blip.Noise) {
      // The unsigned product wraps at 32 bits by design. The upper 16 bits are scaled to the range
      // from -1 to just below 1 and mixed in equal parts with the tone.
      noise = noise * 1664525u + 1013904223u;
      value = 0.5 * value + 0.5 * (static_cast<double>(noise >> 16) / 32768.0 - 1.0);
    }
    // The value stays within 0.8 either way, so the peak of 11200 fits 16 bits.
    samples[static_cast<size_t>(i)] = static_cast<int16_t>(std::nearbyint(value * envelope * 14000));
  }
  test::TWavSpec spec;
  spec.SampleRate = kRate;
  return test::MakeWav(spec, test::EncodePcm(samples, 16));
}

}  // namespace

// Holds folder and name without an extension; WriteSampleAudio adds ".mid" when it writes the
// file.
const std::vector<TSampleAsset>& SampleMusic() {
  static const std::vector<TSampleAsset> music = [] {
    std::vector<TSampleAsset> list;
    for (const TTune& tune : Tunes()) {
      list.push_back({"Music", tune.Name});
    }
    return list;
  }();
  return music;
}

const std::vector<TSampleAsset>& SampleSounds() {
  static const std::vector<TSampleAsset> sounds = [] {
    std::vector<TSampleAsset> list;
    for (const TBlip& blip : Blips()) {
      list.push_back({"Sound", blip.Name});
    }
    return list;
  }();
  return sounds;
}

void WriteSampleAudio(const std::string& folder) {
  const std::filesystem::path root(folder);
  // Both folders must exist before the files are written; existing ones are left as they are.
  std::filesystem::create_directories(root / "Music");
  std::filesystem::create_directories(root / "Sound");
  for (const TTune& tune : Tunes()) {
    test::WriteFile((root / "Music" / (tune.Name + ".mid")).string(), MidiFile(tune));
  }
  for (const TBlip& blip : Blips()) {
    test::WriteFile((root / "Sound" / (blip.Name + ".wav")).string(), BlipWav(blip));
  }
}

}  // namespace qw::sample
