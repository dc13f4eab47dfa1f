// The audio output of the platform layer: a device pulls mixed frames from one source.
//
// Frames are interleaved stereo 32-bit floats (left, right) at the device's sample rate. Two devices
// exist: the sound card through SDL2 (platform/sdl/AudioSdlDevice.h), which renders on its own thread,
// and the silent sink (platform/AudioSilentSink.h), which renders only when its owner advances
// its virtual clock, synchronously, so that a headless run is the same every time.
#pragma once

#include <cstdint>
#include <string_view>

namespace qw {

// Something that fills buffers with frames: the mixer.
class IAudioSource {
 public:
  virtual ~IAudioSource() = default;
  // Writes exactly frames stereo frames (2 * frames floats) into out, silence included.
  // Thread: the device's (its own thread for the sound card, the caller's for the silent sink); the
  // source guards its own state against the main thread.
  virtual void Render(float* out, int32_t frames) = 0;
};

class IAudioDevice {
 public:
  virtual ~IAudioDevice() = default;

  // Frames per second the device plays; fixed for the device's lifetime, so the mixer and the synth
  // render at it. Any thread.
  virtual int32_t SampleRate() const = 0;

  // Starts pulling frames from source, which is not owned and must outlive the device's open state.
  // Never fails: when no sound card opens, the device prints one line on standard error and plays
  // silently, its time following the real clock. Opening an open device changes nothing.
  // Main thread. Headless: remembers the source; frames are rendered only by the owner's clock.
  virtual void Open(IAudioSource& source) = 0;

  // Stops pulling and lets another user (a movie) take the output; when it returns, Render is no
  // longer running. Closing a closed device does nothing. Main thread.
  virtual void Close() = 0;

  // Lets a device without a thread of its own catch up with its clock; called before every operation
  // of the audio library. Main thread. Sound card: nothing; its silent stand-in renders up to now.
  // Headless: nothing (its owner drives its clock).
  virtual void Pump() = 0;

  // Records one operation of the audio library with its arguments, a line without its line end.
  // Main thread. Sound card: nothing. Headless: one line in its audio log, when it has one.
  virtual void Record(std::string_view line) = 0;
};

}  // namespace qw
