// Feeds arbitrary bytes to the key script parser: a clean parse or EKeyScriptError, nothing else; events
// come out in frame order with codes in range.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/headless/KeyScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const auto events = qw::ParseKeyScript(text);
    for (size_t i = 0; i < events.size(); ++i) {
      if (events[i].VirtualKey <= 0 || events[i].VirtualKey >= qw::vkCount || events[i].Frame < 0 ||
          (i > 0 && events[i - 1].Frame > events[i].Frame)) {
        std::abort();
      }
    }
  } catch (const qw::EKeyScriptError&) {
  }
  try {
    qw::ParseFrameList(text);
  } catch (const qw::EKeyScriptError&) {
  }
  return 0;
}
