// The back ends of one run, chosen once at start-up: a window with SDL, or a headless run.
//
// Start-up makes the platform first and frees it last:
//   auto platform = CreatePlatform(options);
//   TTavlenDraw draw(platform->Display(), platform->Clock());        // set its properties, then Setup()
//   TMultiInput input(platform->InputDevices(), platform->InputTimer(), platform->Clock());
//   int exitCode = draw.Run();
// The input object (which stops the poll) and the draw component go before the platform.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/AudioDevice.h"
#include "platform/AudioSilentSink.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/InputDevices.h"
#include "platform/KeyEvent.h"

namespace qw {

// Owns the back ends; everything made from them (the draw component, the input object) is freed first.
class IPlatform {
 public:
  virtual ~IPlatform() = default;
  virtual IClock& Clock() = 0;
  virtual IDisplay& Display() = 0;
  virtual IInputDevices& InputDevices() = 0;
  // The 10 ms source of the input poll.
  virtual IPeriodicSource& InputTimer() = 0;
  // A new audio output for the audio library (TSonvaraSetup::Device): the sound card for a window, the
  // silent sink with the run's audio options for a headless run. The base gives a silent sink.
  virtual std::unique_ptr<IAudioDevice> CreateAudioDevice();
};

struct THeadlessOptions {
  // The key script (ParseKeyScript, LoadKeyScript of platform/headless/KeyScript.h).
  std::vector<TKeyEvent> Keys;
  // The run closes after this many frames; negative: never.
  int64_t FrameLimit = -1;
  // Where captures go, as "frame_NNNNNN.png"; the frames whose board is captured.
  std::string CaptureFolder;
  std::vector<int64_t> CaptureFrames;
  // The silent sink's rate and audio log.
  THeadlessAudioOptions Audio;
};

struct TPlatformOptions {
  bool Headless = false;
  THeadlessOptions HeadlessRun;
};

// SDL's window, keyboard, mouse and joystick with the real clock and a timer thread. Raises EDisplayError
// when the video system cannot start.
std::unique_ptr<IPlatform> CreateSdlPlatform();
// No window; a virtual clock, the key script, captures.
std::unique_ptr<IPlatform> CreateHeadlessPlatform(const THeadlessOptions& options);
std::unique_ptr<IPlatform> CreatePlatform(const TPlatformOptions& options);

}  // namespace qw
