// What the mixer plays as music: a WAV file or a MIDI file through the synth.
#pragma once

#include <cstdint>

namespace qw {

class TMusicSource {
 public:
  virtual ~TMusicSource() = default;
  // Writes exactly frames stereo frames into out (overwriting it), starting over from the beginning
  // whenever the end is reached. Called by the mixer with its lock held.
  virtual void Render(float* out, int32_t frames) = 0;
  // Tempo in percent of the file's own (100 is unchanged).
  virtual void SetSpeed(int32_t percent) = 0;
  // Whether the music has started over at least once.
  virtual bool Looped() const = 0;
  // The position in MIDI ticks; 0 for a WAV file.
  virtual int32_t Tick() const = 0;
  // Whether the music has turned out to have nothing to play (a file the synth cannot read, an empty
  // sound); the mixer then drops it, and music no longer plays.
  virtual bool Ended() const = 0;
};

}  // namespace qw
