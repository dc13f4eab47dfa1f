#include "platform/AudioMixer.h"

#include <algorithm>

namespace qw {

float VolumeGain(int32_t percent) {
  return static_cast<float>(std::clamp(percent, 0, 100)) / 100.0f;
}

TStereoGain BalanceGain(int32_t balance) {
  const int32_t b = std::clamp(balance, 0, 100);
  return {std::min(1.0f, static_cast<float>(100 - b) / 50.0f), std::min(1.0f, static_cast<float>(b) / 50.0f)};
}

TAudioMixer::TAudioMixer(int32_t sampleRate) : FSampleRate(std::max(1, sampleRate)) {}

int64_t TAudioMixer::MillisecondsToFrames(int32_t milliseconds) const {
  return static_cast<int64_t>(milliseconds) * FSampleRate / 1000;
}

void TAudioMixer::PlayMusic(std::unique_ptr<TMusicSource> music) {
  std::lock_guard lock(FMutex);
  FMusic = std::move(music);
  if (FMusic) {
    FMusic->SetSpeed(FMusicSpeed);
  }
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
  return FFadeFrom +
         (FFadeTo - FFadeFrom) * static_cast<float>(FFadeElapsed) / static_cast<float>(FFadeLength);
}

void TAudioMixer::StartFade(float to, int64_t frames) {
  FFadeFrom = frames > 0 ? FadeLevel() : to;
  FFadeTo = to;
  FFadeLength = std::max<int64_t>(0, frames);
  FFadeElapsed = 0;
}

void TAudioMixer::FadeInMusic(int32_t milliseconds) {
  std::lock_guard lock(FMutex);
  FFadeTo = 0.0f;  // a fade-in always starts from silence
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
  TVoice voice{TAudioVoice(std::move(sound), FSampleRate), {pan.Left * gain, pan.Right * gain}};
  voice.Voice.SetSpeed(tempo);
  std::lock_guard lock(FMutex);
  if (FVoices.size() >= kMaxVoices) {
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
  return static_cast<int32_t>(FVoices.size());
}

void TAudioMixer::Render(float* out, int32_t frames) {
  std::fill(out, out + 2 * static_cast<int64_t>(std::max(0, frames)), 0.0f);
  if (frames <= 0) {
    return;
  }
  std::lock_guard lock(FMutex);
  MixMusic(out, frames);
  MixSounds(out, frames);
  for (int64_t i = 0; i < 2 * static_cast<int64_t>(frames); ++i) {
    out[i] = std::clamp(out[i], -1.0f, 1.0f);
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
    const float level = FadeLevel();
    out[2 * f] += FMusicBuffer[2 * f] * left * level;
    out[2 * f + 1] += FMusicBuffer[2 * f + 1] * right * level;
    if (FFadeLength > 0 && ++FFadeElapsed >= FFadeLength) {
      FFadeLength = 0;
      if (FFadeTo <= 0.0f) {
        // A fade-out has reached silence: the music ends here.
        FMusic.reset();
        StartFade(1.0f, 0);
        return;
      }
    }
  }
}

void TAudioMixer::MixSounds(float* out, int32_t frames) {
  std::erase_if(FVoices, [&](TVoice& voice) {
    return !voice.Voice.Mix(out, frames, voice.Gain.Left, voice.Gain.Right, false);
  });
}

}  // namespace qw
