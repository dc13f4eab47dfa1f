/*
 * Gives a platform without its own audio a silent sink.
 */
#include "platform/Platform.h"

namespace qw {

std::unique_ptr<IAudioDevice> IPlatform::CreateAudioDevice() {
  return std::make_unique<THeadlessAudioSink>();
}

}  // namespace qw
