// The silent sink: an audio device that plays nothing and renders the mix only when its owner moves
// its clock, synchronously on the caller's thread, so that music position, looping and fades follow
// the virtual clock of a headless run exactly and every run is the same.
//
// The audio log: with a log path, every operation of the audio library becomes one line of the file,
// in call order, flushed at once. A line is the operation's name, then its arguments separated by one
// space; a file name is written in double quotes with `"` and `\` escaped by `\` and bytes below 0x20
// or 0x7F as `\xNN` (other bytes unchanged); a query ends with " = " and its result:
//   SonvaraPlayMusic "/games/demo/Music/Town.mid"
//   SonvaraFadeInMusic 1000
//   SonvaraPlaySoundEx "/games/demo/Sound/Cursor1.wav" 100 100 50
//   SonvaraGetMusicLooping = 0
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/AudioDevice.h"

namespace qw {

struct THeadlessAudioOptions {
  int32_t SampleRate = 44100;
  std::string LogPath;  // "" for no audio log
};

class THeadlessAudioSink : public IAudioDevice {
 public:
  // The most one call of AdvanceTo or RenderFrames renders; a longer jump of the clock skips the rest,
  // so that a wild clock value cannot stall the run.
  static constexpr int64_t kMaxCatchUpMilliseconds = 10000;

  // Raises EFOpenError when the log file cannot be created.
  explicit THeadlessAudioSink(THeadlessAudioOptions options = {});
  ~THeadlessAudioSink() override;
  THeadlessAudioSink(const THeadlessAudioSink&) = delete;
  THeadlessAudioSink& operator=(const THeadlessAudioSink&) = delete;

  int32_t SampleRate() const override { return FOptions.SampleRate; }
  void Open(IAudioSource& source) override;
  void Close() override;
  void Pump() override {}
  void Record(std::string_view line) override;

  // Moves the clock to milliseconds (of the run's clock, which starts at 0) and renders the frames in
  // between; a clock that goes back renders nothing. While closed the clock moves without rendering.
  // Main thread.
  void AdvanceTo(int64_t milliseconds);
  // Renders frames at once without moving the clock (for tests and benchmarks). Main thread.
  void RenderFrames(int64_t frames);

  bool IsOpen() const { return FSource != nullptr; }
  int64_t FramesRendered() const { return FFramesRendered; }
  // The largest absolute sample of each side since the last ResetPeaks: a check that something played.
  float PeakLeft() const { return FPeakLeft; }
  float PeakRight() const { return FPeakRight; }
  void ResetPeaks();

 private:
  THeadlessAudioOptions FOptions;
  std::FILE* FLog = nullptr;
  IAudioSource* FSource = nullptr;
  int64_t FClock = 0;        // milliseconds
  int64_t FClockOrigin = 0;  // the clock when the frames below were 0
  int64_t FClockFrames = 0;  // frames rendered for the clock since FClockOrigin
  int64_t FFramesRendered = 0;
  float FPeakLeft = 0.0f;
  float FPeakRight = 0.0f;
  std::vector<float> FBuffer;
};

}  // namespace qw
