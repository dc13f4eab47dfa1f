// The sound card through SDL2's audio device, pulling the mix on SDL's audio thread.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/AudioDevice.h"

namespace qw {

// The default output device at 44100 Hz, stereo floats; SDL converts to what the card takes. When no
// device opens, one line on standard error and a silent sink that follows the real clock.
std::unique_ptr<IAudioDevice> CreateSdlAudioDevice();

}  // namespace qw
