// Feeds arbitrary bytes to the WAV decoder, then plays what decodes through the mixer for a moment.
// Any outcome but EReadError or a sound is a failure.
#include <cstdint>
#include <memory>

#include "platform/AudioMixer.h"
#include "platform/Exceptions.h"
#include "platform/WavDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    auto sound = std::make_shared<const qw::TWavSound>(qw::DecodeWav({data, size}));
    if (sound->Channels != 1 && sound->Channels != 2) {
      __builtin_trap();
    }
    qw::TAudioMixer mixer(44100);
    mixer.PlaySound(sound, 100, 150, 50);
    mixer.PlayMusic(std::make_unique<qw::TWavMusic>(sound, 44100));
    float buffer[2 * 256];
    mixer.Render(buffer, 256);
  } catch (const qw::EReadError&) {
  }
  return 0;
}
