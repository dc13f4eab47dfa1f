// The choice of back end: the one unit of the platform layer that knows both.
#include "platform/Platform.h"

namespace qw {

std::unique_ptr<IPlatform> CreatePlatform(const TPlatformOptions& options) {
  if (options.Headless) {
    return CreateHeadlessPlatform(options.HeadlessRun);
  }
  return CreateSdlPlatform();
}

}  // namespace qw
