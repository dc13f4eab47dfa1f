/*
 * Keeps decoded sound as interleaved samples in one queue under one lock, from which the device
 * thread takes whole frames.
 */
#include "platform/MovieSound.h"

#include <algorithm>

namespace qw {

void TMovieSound::Push(const float* frames, int64_t count) {
  if (count <= 0) {
    return;
  }
  std::lock_guard lock(FMutex);
  FSamples.insert(FSamples.end(), frames, frames + count * 2);
  // Both sides are even, so whole frames go: with a limit of 8 samples and 10 queued, 2 are
  // dropped, which is one frame.
  const auto excess = static_cast<int64_t>(FSamples.size()) - FMaxSamples;
  if (excess > 0) {
    FSamples.erase(FSamples.begin(), FSamples.begin() + static_cast<std::ptrdiff_t>(excess));
  }
}

void TMovieSound::SetPaused(bool paused) {
  std::lock_guard lock(FMutex);
  FPaused = paused;
}

int64_t TMovieSound::QueuedFrames() const {
  std::lock_guard lock(FMutex);
  return static_cast<int64_t>(FSamples.size() / 2);
}

int64_t TMovieSound::PlayedFrames() const {
  std::lock_guard lock(FMutex);
  return FPlayedFrames;
}

void TMovieSound::Render(float* out, int32_t frames) {
  const auto wanted = static_cast<size_t>(std::max(frames, 0)) * 2;
  std::lock_guard lock(FMutex);
  // While paused nothing is taken, so the played count stands still. With 4 frames wanted and 3
  // queued, 6 samples are copied, 3 frames counted and 2 samples zeroed.
  const size_t taken = FPaused ? 0 : std::min(wanted, FSamples.size());
  std::copy_n(FSamples.begin(), taken, out);
  FPlayedFrames += static_cast<int64_t>(taken / 2);
  FSamples.erase(FSamples.begin(), FSamples.begin() + static_cast<std::ptrdiff_t>(taken));
  std::fill(out + taken, out + wanted, 0.0f);
}

}  // namespace qw
