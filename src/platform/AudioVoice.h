// Playing a decoded WAV sound at any rate: a voice resamples it (linear interpolation) to the output
// rate times a speed, so a higher speed plays it faster and higher, as tape does.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/AudioMusic.h"
#include "platform/WavDecoder.h"

namespace qw {

// Speed percents outside this range are taken as its ends.
inline constexpr int32_t kMinSpeedPercent = 10;
inline constexpr int32_t kMaxSpeedPercent = 400;

class TAudioVoice {
 public:
  TAudioVoice(std::shared_ptr<const TWavSound> sound, int32_t outputRate);

  void SetSpeed(int32_t percent);
  // Source frames advanced per output frame.
  double Step() const { return FStep; }

  // Adds frames into out (stereo) scaled by the gains. Without loop, returns false once the sound has
  // ended (the rest of out is left as it was); with loop it starts over at the end and returns true.
  bool Mix(float* out, int32_t frames, float gainLeft, float gainRight, bool loop);
  // Whether the voice has started over at least once.
  bool Wrapped() const { return FWrapped; }
  bool Empty() const { return FSound->Frames() == 0; }

 private:
  std::shared_ptr<const TWavSound> FSound;
  int32_t FOutputRate;
  double FStep = 1.0;
  double FPosition = 0.0;
  bool FWrapped = false;
};

// Music from a WAV file: the voice, looping, with no tick position.
class TWavMusic : public TMusicSource {
 public:
  TWavMusic(std::shared_ptr<const TWavSound> sound, int32_t outputRate)
      : FVoice(std::move(sound), outputRate) {}
  void Render(float* out, int32_t frames) override;
  void SetSpeed(int32_t percent) override { FVoice.SetSpeed(percent); }
  bool Looped() const override { return FVoice.Wrapped(); }
  int32_t Tick() const override { return 0; }
  bool Ended() const override { return FVoice.Empty(); }

 private:
  TAudioVoice FVoice;
};

}  // namespace qw
