// A movie's sound on its way to the audio device: the main thread pushes what it decodes, the device
// takes it as it plays, on its own thread for the sound card.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>

#include "platform/AudioDevice.h"

namespace qw {

class TMovieSound : public IAudioSource {
 public:
  // At most this many stereo frames wait; pushing more drops the oldest, so a device that is not
  // played (a headless clock nobody moves) cannot fill the memory.
  explicit TMovieSound(int64_t maxQueuedFrames) : FMaxSamples(maxQueuedFrames * 2) {}

  // Appends count interleaved stereo frames. Main thread.
  void Push(const float* frames, int64_t count);
  // Paused: silence is rendered and the queue waits. Main thread.
  void SetPaused(bool paused);
  int64_t QueuedFrames() const;
  // Frames of the movie's sound played so far (silence where the queue ran dry not counted). Any thread.
  int64_t PlayedFrames() const;

  // The queued frames, then silence. Device thread.
  void Render(float* out, int32_t frames) override;

 private:
  mutable std::mutex FMutex;
  const int64_t FMaxSamples;
  std::deque<float> FSamples;
  bool FPaused = false;
  int64_t FPlayedFrames = 0;
};

}  // namespace qw
