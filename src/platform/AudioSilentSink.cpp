/*
 * Turns movements of a virtual millisecond clock into exact counts of frames, pulls those from the
 * attached source in blocks, and keeps only the peaks and a running total of them. AdvanceTo works
 * out how many frames are due and hands them to RenderFrames. Open restarts that count, so time
 * spent closed is not rendered later. The log works whether or not a source is attached.
 */
#include "platform/AudioSilentSink.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/Exceptions.h"

namespace qw {
namespace {

constexpr int32_t kChunkFrames = 1024;

}  // namespace

THeadlessAudioSink::THeadlessAudioSink(THeadlessAudioOptions options) : FOptions(std::move(options)) {
  FOptions.SampleRate = std::max(1, FOptions.SampleRate);
  if (!FOptions.LogPath.empty()) {
    FLog = std::fopen(FOptions.LogPath.c_str(), "w");
    if (!FLog) {
      throw EFOpenError("Cannot create file \"" + FOptions.LogPath + "\". " + std::strerror(errno));
    }
  }
}

THeadlessAudioSink::~THeadlessAudioSink() {
  if (FLog) {
    std::fclose(FLog);
  }
}

void THeadlessAudioSink::Open(IAudioSource& source) {
  if (FSource) {
    return;
  }
  FSource = &source;
  FClockOrigin = FClock;
  FClockFrames = 0;
}

void THeadlessAudioSink::Close() {
  FSource = nullptr;
}

void THeadlessAudioSink::Record(std::string_view line) {
  if (FLog) {
    std::fwrite(line.data(), 1, line.size(), FLog);
    std::fputc('\n', FLog);
    std::fflush(FLog);
  }
}

void THeadlessAudioSink::AdvanceTo(int64_t milliseconds) {
  if (milliseconds <= FClock) {
    return;
  }
  if (milliseconds - FClock > kMaxCatchUpMilliseconds) {
    // Skip the part beyond the catch-up limit as if the device had been closed meanwhile.
    FClock = milliseconds - kMaxCatchUpMilliseconds;
    FClockOrigin = FClock;
    FClockFrames = 0;
  }
  FClock = milliseconds;
  if (!FSource) {
    return;
  }
  // The total due is counted from the origin, not per step, so rounding does not add up: at 44100
  // Hz ten steps of 1 ms end at 441 frames, where 44 for each step would give 440.
  const int64_t due = (FClock - FClockOrigin) * FOptions.SampleRate / 1000;
  RenderFrames(due - FClockFrames);
  FClockFrames = due;
}

void THeadlessAudioSink::RenderFrames(int64_t frames) {
  if (!FSource) {
    return;
  }
  // At 44100 Hz this caps a call at 441000 frames, the same span AdvanceTo allows itself.
  frames = std::min(frames, kMaxCatchUpMilliseconds * FOptions.SampleRate / 1000);
  FBuffer.resize(2 * kChunkFrames);
  while (frames > 0) {
    const int32_t chunk = static_cast<int32_t>(std::min<int64_t>(frames, kChunkFrames));
    FSource->Render(FBuffer.data(), chunk);
    for (int32_t f = 0; f < chunk; ++f) {
      FPeakLeft = std::max(FPeakLeft, std::fabs(FBuffer[2 * f]));
      FPeakRight = std::max(FPeakRight, std::fabs(FBuffer[2 * f + 1]));
    }
    frames -= chunk;
    FFramesRendered += chunk;
  }
}

void THeadlessAudioSink::ResetPeaks() {
  FPeakLeft = 0.0f;
  FPeakRight = 0.0f;
}

}  // namespace qw
