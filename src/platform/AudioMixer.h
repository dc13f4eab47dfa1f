// The one mixer of the audio library: one music with volume, balance, tempo and fades, and any number
// of sound effects at once, each with its own volume, tempo and balance, mixed into stereo floats. A
// mix louder than full scale is turned down by a limiter rather than clipped.
//
// The main thread changes the mixer while the device's thread renders it, so every method takes the
// mixer's lock. Nothing here blocks for long: files are read and decoded before they reach the mixer.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/AudioDevice.h"
#include "platform/AudioMusic.h"
#include "platform/AudioVoice.h"
#include "platform/WavDecoder.h"

namespace qw {

struct TStereoGain {
  float Left = 1.0f;
  float Right = 1.0f;
};

// Volume in percent (0 to 100) as a linear factor.
float VolumeGain(int32_t percent);
// Balance 0 to 100 (50 centre): the far side falls to silence at the ends, the near side stays full.
TStereoGain BalanceGain(int32_t balance);

class TAudioMixer : public IAudioSource {
 public:
  // Sound effects beyond this many at once push out the oldest.
  static constexpr size_t kMaxVoices = 32;

  explicit TAudioMixer(int32_t sampleRate);
  int32_t SampleRate() const { return FSampleRate; }

  // Replaces the music (nil stops it) at full fade level, not looped yet; the speed set last applies.
  void PlayMusic(std::unique_ptr<TMusicSource> music);
  void StopMusic();
  // From silence to full level in milliseconds (0 or less: full at once).
  void FadeInMusic(int32_t milliseconds);
  // From the current level to silence in milliseconds, then the music stops (0 or less: at once).
  void FadeOutMusic(int32_t milliseconds);
  void SetMusicVolume(int32_t percent);
  void SetMusicSpeed(int32_t percent);
  void SetMusicBalance(int32_t balance);
  bool MusicPlaying() const;
  bool MusicLooped() const;
  int32_t MusicTick() const;

  // Starts one more sound effect; a nil or empty sound plays nothing.
  void PlaySound(std::shared_ptr<const TWavSound> sound, int32_t volume, int32_t tempo, int32_t balance);
  void StopSounds();
  int32_t SoundsPlaying() const;

  void Render(float* out, int32_t frames) override;

 private:
  struct TVoice {
    TAudioVoice Voice;
    TStereoGain Gain;
  };

  void MixMusic(float* out, int32_t frames);
  void MixSounds(float* out, int32_t frames);
  void Limit(float* out, int32_t frames);
  int64_t MillisecondsToFrames(int32_t milliseconds) const;
  float FadeLevel() const;
  void StartFade(float to, int64_t frames);

  mutable std::mutex FMutex;
  const int32_t FSampleRate;
  std::unique_ptr<TMusicSource> FMusic;
  int32_t FMusicSpeed = 100;
  float FMusicVolume = 1.0f;
  TStereoGain FMusicBalance;
  // A fade goes from FFadeFrom to FFadeTo over FFadeLength frames; none runs while FFadeLength is 0.
  float FFadeFrom = 1.0f;
  float FFadeTo = 1.0f;
  int64_t FFadeLength = 0;
  int64_t FFadeElapsed = 0;
  // The output limiter's gain (1: none) and how fast it comes back to 1.
  static constexpr float kLimiterReleaseSeconds = 0.15f;
  static constexpr float kLimiterHoldSeconds = 0.06f;
  float FLimiterGain = 1.0f;
  int32_t FLimiterHold = 0;
  std::vector<float> FMusicBuffer;
  std::vector<TVoice> FVoices;
};

}  // namespace qw
