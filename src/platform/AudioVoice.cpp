/*
 * Resamples a decoded sound by moving a fractional read position through it and adding the
 * interpolated, scaled samples to a stereo buffer. SetSpeed changes only the step, so the position
 * carries on smoothly when the speed changes in mid-sound.
 */
#include "platform/AudioVoice.h"

#include <algorithm>
#include <cmath>

namespace qw {

TAudioVoice::TAudioVoice(std::shared_ptr<const TWavSound> sound, int32_t outputRate)
    : FSound(std::move(sound)), FOutputRate(std::max(1, outputRate)) {
  SetSpeed(100);
}

void TAudioVoice::SetSpeed(int32_t percent) {
  const int32_t speed = std::clamp(percent, kMinSpeedPercent, kMaxSpeedPercent);
  // A 22050 Hz sound on a 44100 Hz output steps 0.5 source frames at 100 percent and 1.0 at 200.
  FStep = static_cast<double>(FSound->SampleRate) / FOutputRate * speed / 100.0;
}

bool TAudioVoice::Mix(float* out, int32_t frames, float gainLeft, float gainRight, bool loop) {
  const int64_t length = FSound->Frames();
  if (length == 0) {
    return loop;
  }
  const int16_t* samples = FSound->Samples.data();
  const bool stereo = FSound->Channels == 2;
  constexpr float kScale = 1.0f / 32768.0f;
  for (int32_t f = 0; f < frames; ++f) {
    const int64_t index = static_cast<int64_t>(FPosition);
    const float fraction = static_cast<float>(FPosition - static_cast<double>(index));
    // The frame after the last is the first when looping, else the last again.
    const int64_t next = index + 1 < length ? index + 1 : (loop ? 0 : index);
    float left;
    float right;
    if (stereo) {
      left = samples[2 * index] + (samples[2 * next] - samples[2 * index]) * fraction;
      right = samples[2 * index + 1] + (samples[2 * next + 1] - samples[2 * index + 1]) * fraction;
    } else {
      left = right = samples[index] + (samples[next] - samples[index]) * fraction;
    }
    out[2 * f] += left * kScale * gainLeft;
    out[2 * f + 1] += right * kScale * gainRight;
    FPosition += FStep;
    if (FPosition >= static_cast<double>(length)) {
      // The position stays at or beyond the end here, so a voice that returned false must not be
      // mixed again.
      if (!loop) {
        return false;
      }
      // The remainder keeps the overshoot, and also copes with a step longer than the sound: with
      // 3 frames and a step of 4, position 2 becomes 6 and wraps to 0.
      FPosition = std::fmod(FPosition, static_cast<double>(length));
      FWrapped = true;
    }
  }
  return true;
}

void TWavMusic::Render(float* out, int32_t frames) {
  // Mix only adds, so the buffer is cleared first; an empty sound therefore gives silence.
  std::fill(out, out + 2 * static_cast<int64_t>(frames), 0.0f);
  FVoice.Mix(out, frames, 1.0f, 1.0f, true);
}

}  // namespace qw
