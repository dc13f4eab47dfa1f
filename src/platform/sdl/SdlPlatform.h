// The window build's back ends, made together and freed in reverse order.
#pragma once

#include <memory>

#include "platform/Platform.h"
#include "platform/SystemClock.h"
#include "platform/sdl/AudioSdlDevice.h"
#include "platform/sdl/SdlDisplay.h"
#include "platform/sdl/SdlInput.h"

namespace qw {

// SDL's video and joystick systems for the lifetime of the platform.
class TSdlSession {
 public:
  TSdlSession();
  ~TSdlSession();
  TSdlSession(const TSdlSession&) = delete;
  TSdlSession& operator=(const TSdlSession&) = delete;
};

class TSdlPlatform : public IPlatform {
 public:
  TSdlPlatform() : FDisplay(FClock, FInput) {}
  IClock& Clock() override { return FClock; }
  IDisplay& Display() override { return FDisplay; }
  IInputDevices& InputDevices() override { return FInput; }
  IPeriodicSource& InputTimer() override { return FTimer; }
  std::unique_ptr<IAudioDevice> CreateAudioDevice() override { return CreateSdlAudioDevice(); }
  TSdlDisplay& Screen() { return FDisplay; }
  TSdlInput& Devices() { return FInput; }

 private:
  TSdlSession FSession;
  TSystemClock FClock;
  TSdlInput FInput;
  TSdlDisplay FDisplay;
  // Last, so its thread stops before the devices it reads go away.
  TThreadTimer FTimer;
};

}  // namespace qw
