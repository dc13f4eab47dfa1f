/*
 * Plays an audio source through SDL, or runs it against a silent sink when SDL gives no device.
 * With a real device SDL's own thread calls Render; with the silent sink the sound advances only
 * when Pump is called. At most one of the two is open at a time, and Close ends whichever it is.
 */
#include "platform/sdl/AudioSdlDevice.h"

#include <chrono>
#include <cstdio>

#include <SDL.h>

#include "platform/AudioSilentSink.h"

namespace qw {
namespace {

constexpr int32_t kSampleRate = 44100;
constexpr Uint16 kBufferFrames = 1024;

class TSdlAudioDevice : public IAudioDevice {
 public:
  ~TSdlAudioDevice() override { Close(); }

  int32_t SampleRate() const override { return kSampleRate; }

  void Open(IAudioSource& source) override {
    if (FDevice != 0 || FSilent.IsOpen()) {
      return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      OpenSilent(source);
      return;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = kBufferFrames;
    wanted.callback = &TSdlAudioDevice::Callback;
    // SDL keeps this bare pointer for the callback, so the source must live until Close has
    // returned.
    wanted.userdata = &source;
    SDL_AudioSpec obtained{};
    // No format changes are allowed, so the callback gets the wanted format whatever the card
    // uses, and obtained need not be read.
    FDevice = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (FDevice == 0) {
      OpenSilent(source);
      // This comes after OpenSilent, which still has to print SDL's error text. When the init
      // itself failed there is nothing to undo.
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return;
    }
    // SDL opens a device paused; the callbacks start here.
    SDL_PauseAudioDevice(FDevice, 0);
  }

  void Close() override {
    if (FDevice != 0) {
      SDL_CloseAudioDevice(FDevice);  // waits for a running callback
      FDevice = 0;
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    FSilent.Close();
  }

  void Pump() override {
    if (FSilent.IsOpen()) {
      FSilent.AdvanceTo(ElapsedMilliseconds());
    }
  }

  void Record(std::string_view) override {}

 private:
  static void SDLCALL Callback(void* userdata, Uint8* stream, int length) {
    // The length is in bytes and a stereo frame takes 8, so 8192 bytes ask for 1024 frames.
    static_cast<IAudioSource*>(userdata)->Render(reinterpret_cast<float*>(stream),
                                                 length / static_cast<int>(2 * sizeof(float)));
  }

  void OpenSilent(IAudioSource& source) {
    std::fprintf(stderr, "qwgame: no audio device (%s); playing without sound\n", SDL_GetError());
    FSilent.AdvanceTo(ElapsedMilliseconds());  // closed: the time since the last close is skipped
    FSilent.Open(source);
  }

  int64_t ElapsedMilliseconds() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - FStart)
        .count();
  }

  SDL_AudioDeviceID FDevice = 0;
  THeadlessAudioSink FSilent{THeadlessAudioOptions{kSampleRate, ""}};
  const std::chrono::steady_clock::time_point FStart = std::chrono::steady_clock::now();
};

}  // namespace

std::unique_ptr<IAudioDevice> CreateSdlAudioDevice() {
  return std::make_unique<TSdlAudioDevice>();
}

}  // namespace qw
