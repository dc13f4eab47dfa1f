// MIDI music through FluidSynth, rendered by the mixer's thread, so its time is the rendered time:
// on the silent sink's virtual clock the tick position and the looping behave as on a sound card.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/AudioMusic.h"

namespace qw {

// Where the General MIDI sound font may be, in order: $QW_SOUNDFONT when set, then the system's.
std::vector<std::string> SoundFontCandidates();
// The first candidate that is a regular file, or "" when none is.
std::string FindSoundFont(const std::vector<std::string>& candidates);

// One synth per audio library; one music of it plays at a time.
class TMidiSynth {
 public:
  // Loads the sound font at soundFont. With "" or a file that does not load, the synth is silent (the
  // tick position and the looping still work) and one line says so on standard error.
  TMidiSynth(int32_t sampleRate, const std::string& soundFont);
  ~TMidiSynth();
  TMidiSynth(const TMidiSynth&) = delete;
  TMidiSynth& operator=(const TMidiSynth&) = delete;

  bool HasSoundFont() const { return FSoundFont >= 0; }

  // A music that plays the standard MIDI file from its start, over and over. The file is tidied first
  // (TidyMidi) and handed to the synth when the music first renders, so that the music it replaces is
  // gone by then; one that cannot be tidied plays nothing and has ended after its first render. The
  // synth must outlive the music.
  std::unique_ptr<TMusicSource> CreateMusic(std::vector<uint8_t> standardMidi);

 private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
  int FSoundFont = -1;
};

}  // namespace qw
