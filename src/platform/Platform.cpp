#include "platform/Platform.h"

namespace qw {

std::unique_ptr<IAudioDevice> IPlatform::CreateAudioDevice() {
  return std::make_unique<THeadlessAudioSink>();
}

std::unique_ptr<IPlatform> CreatePlatform(const TPlatformOptions& options) {
  if (options.Headless) {
    return CreateHeadlessPlatform(options.HeadlessRun);
  }
  return CreateSdlPlatform();
}

}  // namespace qw
