/*
 * Runs the SDL audio device against a source that counts the frames asked of it. One test uses
 * SDL's dummy driver, where frames are pulled in the background until Close; the other names a
 * driver that does not exist, where Pump makes the source keep up with real time.
 */
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "platform/sdl/AudioSdlDevice.h"

namespace qw {
namespace {

class TCountingSource : public IAudioSource {
 public:
  void Render(float* out, int32_t frames) override {
    std::fill(out, out + 2 * frames, 0.0f);
    Frames += frames;
  }
  // Atomic because the device may call Render on its own thread while the test reads the count.
  std::atomic<int64_t> Frames = 0;
};

// Chooses the audio driver of the device for one test.
class TAudioDriverGuard {
 public:
  // Created before the device in both tests, so the name is set by the time SDL looks for a
  // driver.
  explicit TAudioDriverGuard(const char* driver) { ::setenv("SDL_AUDIODRIVER", driver, 1); }
  ~TAudioDriverGuard() { ::unsetenv("SDL_AUDIODRIVER"); }
};

TEST(TSdlAudioDevice, PullsFramesOnItsOwnThreadUntilClosed) {
  TAudioDriverGuard driver("dummy");
  auto device = CreateSdlAudioDevice();
  EXPECT_EQ(device->SampleRate(), 44100);
  TCountingSource source;
  ::testing::internal::CaptureStderr();
  device->Open(source);
  const std::string notice = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(notice, "");
  // Waits up to 200 * 10 ms = 2 s for the first frames, but goes on as soon as some arrive.
  for (int i = 0; i < 200 && source.Frames == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_GT(source.Frames, 0);
  device->Close();
  const int64_t frames = source.Frames;
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(source.Frames, frames);
}

TEST(TSdlAudioDevice, WithoutADeviceSaysSoOnceAndFollowsTheRealClockSilently) {
  TAudioDriverGuard driver("no-such-driver");
  auto device = CreateSdlAudioDevice();
  TCountingSource source;
  ::testing::internal::CaptureStderr();
  device->Open(source);
  device->Open(source);
  const std::string notice = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(notice.begin(), notice.end(), '\n'), 1);
  EXPECT_NE(notice.find("no audio device"), std::string::npos);
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  device->Pump();
  // The sleep lasts at least 60 ms; asking for only 50 ms, 2205 frames, leaves a margin.
  EXPECT_GE(source.Frames, 44100 * 50 / 1000);
  device->Close();
  const int64_t frames = source.Frames;
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  device->Pump();
  EXPECT_EQ(source.Frames, frames);
}

}  // namespace
}  // namespace qw
