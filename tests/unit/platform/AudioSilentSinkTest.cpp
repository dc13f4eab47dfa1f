/*
 * Drives the headless sink with a clock the tests set themselves, in milliseconds, and counts the
 * frames it asks of a source. The clock alone decides how much is rendered, so the counts can be
 * exact. The last tests cover the sink's log file.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "platform/Exceptions.h"
#include "platform/headless/AudioSilentSink.h"
#include "support/TempFolder.h"

namespace qw {
namespace {

// A source that counts the frames asked of it and renders a constant.
class TCountingSource : public IAudioSource {
 public:
  // The sides differ in size and sign, so the peaks must be kept per channel and as absolute
  // values.
  void Render(float* out, int32_t frames) override {
    for (int32_t i = 0; i < frames; ++i) {
      out[2 * i] = 0.5f;
      out[2 * i + 1] = -0.25f;
    }
    Frames += frames;
  }
  int64_t Frames = 0;
};

TEST(THeadlessAudioSink, RendersExactlyTheFramesOfTheClockWithoutDrift) {
  THeadlessAudioSink sink({.SampleRate = 44100, .LogPath = ""});
  TCountingSource source;
  sink.Open(source);
  // Sixty frames a second with the clock in whole milliseconds.
  for (int frame = 1; frame <= 600; ++frame) {
    // The clock steps unevenly, 16, 33, 50, and 16 ms is 705.6 frames. Rounding each step by
    // itself would add up to an error; the total must be 10 s * 44100.
    sink.AdvanceTo(frame * 1000 / 60);
  }
  EXPECT_EQ(source.Frames, 441000);
  EXPECT_FLOAT_EQ(sink.PeakLeft(), 0.5f);
  EXPECT_FLOAT_EQ(sink.PeakRight(), 0.25f);
  sink.ResetPeaks();
  EXPECT_EQ(sink.PeakLeft(), 0.0f);
}

TEST(THeadlessAudioSink, RendersNothingWhileClosedOrWhenTheClockGoesBack) {
  THeadlessAudioSink sink({.SampleRate = 1000, .LogPath = ""});
  TCountingSource source;
  // While closed the clock moves on but nothing is owed later: opening at 500 and going to 600
  // gives 100 frames, not 600.
  sink.AdvanceTo(500);
  sink.Open(source);
  sink.AdvanceTo(600);
  EXPECT_EQ(source.Frames, 100);
  sink.Close();
  sink.AdvanceTo(900);
  sink.Open(source);
  sink.AdvanceTo(1000);
  sink.AdvanceTo(700);
  EXPECT_EQ(source.Frames, 200);
}

TEST(THeadlessAudioSink, AWildClockJumpRendersAtMostTheCatchUpLimit) {
  THeadlessAudioSink sink({.SampleRate = 1000, .LogPath = ""});
  TCountingSource source;
  sink.Open(source);
  sink.AdvanceTo(int64_t{1} << 50);
  EXPECT_EQ(source.Frames, THeadlessAudioSink::kMaxCatchUpMilliseconds);
  // The sink has taken over the far time, so the next 10 ms give just 10 frames and not another
  // catch-up.
  sink.AdvanceTo((int64_t{1} << 50) + 10);
  EXPECT_EQ(source.Frames, THeadlessAudioSink::kMaxCatchUpMilliseconds + 10);
}

TEST(THeadlessAudioSink, WritesOneLogLinePerRecord) {
  test::TTempFolder folder;
  const std::string path = folder.Path() + "/audio.log";
  {
    // The inner scope destroys the sink before the log is read, so its lines are in the file by
    // then.
    THeadlessAudioSink sink({.SampleRate = 1000, .LogPath = path});
    sink.Record("SonvaraCreate");
    sink.Record("SonvaraFadeInMusic 100");
  }
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "SonvaraCreate\nSonvaraFadeInMusic 100\n");
}

TEST(THeadlessAudioSink, RefusesALogItCannotCreate) {
  test::TTempFolder folder;
  // The folder "none" does not exist, so the file cannot be created.
  EXPECT_THROW(THeadlessAudioSink({.SampleRate = 1000, .LogPath = folder.Path() + "/none/audio.log"}),
               EFOpenError);
}

}  // namespace
}  // namespace qw
