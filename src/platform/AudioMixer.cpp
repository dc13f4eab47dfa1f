/*
 * Mixes one music and a list of sound voices into stereo floats. The control methods change the
 * state under FMutex; Render takes the same lock, adds the music with its fade, adds the voices,
 * and limits the sum last. The private helpers expect the lock to be held already, and since
 * std::mutex is not recursive, they must not call the public methods that take it.
 */
#include "platform/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace qw {

float VolumeGain(int32_t percent) {
  return static_cast<float>(std::clamp(percent, 0, 100)) / 100.0f;
}

TStereoGain BalanceGain(int32_t balance) {
  const int32_t b = std::clamp(balance, 0, 100);
  // Balance 25 gives left min(1, 75 / 50) = 1 and right 25 / 50 = 0.5; at 50 both sides are 1.
  return {std::min(1.0f, static_cast<float>(100 - b) / 50.0f), std::min(1.0f, static_cast<float>(b) / 50.0f)};
}

TAudioMixer::TAudioMixer(int32_t sampleRate) : FSampleRate(std::max(1, sampleRate)) {}

int64_t TAudioMixer::MillisecondsToFrames(int32_t milliseconds) const {
  // The product is 64-bit: 60000 ms at 48000 Hz passes through 2,880,000,000, too large for
  // int32_t.
  return static_cast<int64_t>(milliseconds) * FSampleRate / 1000;
}

void TAudioMixer::PlayMusic(std::unique_ptr<TMusicSource> music) {
  std::lock_guard lock(FMutex);
  FMusic = std::move(music);
  if (FMusic) {
    FMusic->SetSpeed(FMusicSpeed);
  }
  // Ends any fade left from the previous music; a running fade-out would otherwise silence and
  // stop the new one.
  StartFade(1.0f, 0);
}

void TAudioMixer::StopMusic() {
  std::lock_guard lock(FMutex);
  FMusic.reset();
}

float TAudioMixer::FadeLevel() const {
  if (FFadeLength == 0) {
    return FFadeTo;
  }
  // Linear: from 1 to 0 over 1000 frames, the level after 250 frames is 0.75.
  return FFadeFrom +
         (FFadeTo - FFadeFrom) * static_cast<float>(FFadeElapsed) / static_cast<float>(FFadeLength);
}

void TAudioMixer::StartFade(float to, int64_t frames) {
  // FadeLevel reads the old fade, so this must come before the fields below change. A fade-out
  // started while a fade-in stands at 0.4 goes on from 0.4 without a jump.
  FFadeFrom = frames > 0 ? FadeLevel() : to;
  FFadeTo = to;
  FFadeLength = std::max<int64_t>(0, frames);
  FFadeElapsed = 0;
}

void TAudioMixer::FadeInMusic(int32_t milliseconds) {
  std::lock_guard lock(FMutex);
  FFadeTo = 0.0f;  // a fade-in always starts from silence
  // With length 0, FadeLevel returns FFadeTo, so StartFade takes 0 as its starting level.
  FFadeLength = 0;
  StartFade(1.0f, MillisecondsToFrames(milliseconds));
}

void TAudioMixer::FadeOutMusic(int32_t milliseconds) {
  std::lock_guard lock(FMutex);
  const int64_t frames = MillisecondsToFrames(milliseconds);
  if (frames <= 0) {
    FMusic.reset();
    return;
  }
  StartFade(0.0f, frames);
}

void TAudioMixer::SetMusicVolume(int32_t percent) {
  std::lock_guard lock(FMutex);
  FMusicVolume = VolumeGain(percent);
}

void TAudioMixer::SetMusicSpeed(int32_t percent) {
  std::lock_guard lock(FMutex);
  // Kept even when no music is loaded, so that PlayMusic can apply it to the next one.
  FMusicSpeed = std::clamp(percent, kMinSpeedPercent, kMaxSpeedPercent);
  if (FMusic) {
    FMusic->SetSpeed(FMusicSpeed);
  }
}

void TAudioMixer::SetMusicBalance(int32_t balance) {
  std::lock_guard lock(FMutex);
  FMusicBalance = BalanceGain(balance);
}

bool TAudioMixer::MusicPlaying() const {
  std::lock_guard lock(FMutex);
  return FMusic && !FMusic->Ended();
}

bool TAudioMixer::MusicLooped() const {
  std::lock_guard lock(FMutex);
  return FMusic && FMusic->Looped();
}

int32_t TAudioMixer::MusicTick() const {
  std::lock_guard lock(FMutex);
  return FMusic ? FMusic->Tick() : 0;
}

void TAudioMixer::PlaySound(std::shared_ptr<const TWavSound> sound, int32_t volume, int32_t tempo,
                            int32_t balance) {
  if (!sound || sound->Frames() == 0) {
    return;
  }
  const TStereoGain pan = BalanceGain(balance);
  const float gain = VolumeGain(volume);
  // The voice is built before the lock is taken, which keeps the rendering thread's wait short.
  // Volume 80 with balance 25 gives gains 0.8 and 0.4.
  TVoice voice{TAudioVoice(std::move(sound), FSampleRate), {pan.Left * gain, pan.Right * gain}};
  voice.Voice.SetSpeed(tempo);
  std::lock_guard lock(FMutex);
  if (FVoices.size() >= kMaxVoices) {
    // New voices go to the back and removal keeps the order, so the first is the oldest.
    FVoices.erase(FVoices.begin());
  }
  FVoices.push_back(std::move(voice));
}

void TAudioMixer::StopSounds() {
  std::lock_guard lock(FMutex);
  FVoices.clear();
}

int32_t TAudioMixer::SoundsPlaying() const {
  std::lock_guard lock(FMutex);
  // Voices that have finished are still counted until the next Render removes them.
  return static_cast<int32_t>(FVoices.size());
}

void TAudioMixer::Render(float* out, int32_t frames) {
  // The mixing steps add to out, so it has to start as silence.
  std::fill(out, out + 2 * static_cast<int64_t>(std::max(0, frames)), 0.0f);
  if (frames <= 0) {
    return;
  }
  std::lock_guard lock(FMutex);
  MixMusic(out, frames);
  MixSounds(out, frames);
  Limit(out, frames);
}

void TAudioMixer::Limit(float* out, int32_t frames) {
  // Where the mix would pass full scale, both sides are turned down together at once just enough, and
  // come back up smoothly: loud passages are a little quieter instead of clipped. Below full scale the
  // gain is exactly 1 again once it has recovered.
  // The gain is held while the mix stays near full scale (longer than the period of a low note), so
  // that it does not creep up between peaks and flatten them.
  const float release = 1.0f - std::exp(-1.0f / (kLimiterReleaseSeconds * static_cast<float>(FSampleRate)));
  const auto hold = static_cast<int32_t>(kLimiterHoldSeconds * static_cast<float>(FSampleRate));
  for (int32_t f = 0; f < frames; ++f) {
    float& left = out[2 * f];
    float& right = out[2 * f + 1];
    const float peak = std::max(std::fabs(left), std::fabs(right));
    if (peak * FLimiterGain > 1.0f) {
      // A peak of 1.6 sets the gain to 0.625, which brings that frame to exactly full scale. The
      // gain and hold are members, so they carry over from one buffer to the next.
      FLimiterGain = 1.0f / peak;
    }
    if (FLimiterGain < 1.0f && peak * FLimiterGain > 0.9f) {
      FLimiterHold = hold;
    }
    left = std::clamp(left * FLimiterGain, -1.0f, 1.0f);
    right = std::clamp(right * FLimiterGain, -1.0f, 1.0f);
    if (FLimiterHold > 0) {
      --FLimiterHold;
    } else if (FLimiterGain < 1.0f) {
      // The proportional part alone would slow down ever more near 1; the small constant and the
      // min make the gain arrive at exactly 1.
      FLimiterGain = std::min(1.0f, FLimiterGain + (1.0f - FLimiterGain) * release + 1e-6f);
    }
  }
}

void TAudioMixer::MixMusic(float* out, int32_t frames) {
  if (!FMusic) {
    return;
  }
  FMusicBuffer.resize(2 * static_cast<size_t>(frames));
  FMusic->Render(FMusicBuffer.data(), frames);
  if (FMusic->Ended()) {
    FMusic.reset();
    return;
  }
  const float left = FMusicVolume * FMusicBalance.Left;
  const float right = FMusicVolume * FMusicBalance.Right;
  for (int32_t f = 0; f < frames; ++f) {
    // Taken per frame, so the fade moves smoothly instead of in steps of one buffer.
    const float level = FadeLevel();
    out[2 * f] += FMusicBuffer[2 * f] * left * level;
    out[2 * f + 1] += FMusicBuffer[2 * f + 1] * right * level;
    if (FFadeLength > 0 && ++FFadeElapsed >= FFadeLength) {
      // From here FadeLevel returns FFadeTo: a finished fade-in stays at full level.
      FFadeLength = 0;
      if (FFadeTo <= 0.0f) {
        // A fade-out has reached silence: the music ends here.
        FMusic.reset();
        // Restores full level for later music; the rest of this buffer gets no more music.
        StartFade(1.0f, 0);
        return;
      }
    }
  }
}

void TAudioMixer::MixSounds(float* out, int32_t frames) {
  // Mix returning false drops the voice from the list.
  std::erase_if(FVoices, [&](TVoice& voice) {
    return !voice.Voice.Mix(out, frames, voice.Gain.Left, voice.Gain.Right, false);
  });
}

}  // namespace qw
