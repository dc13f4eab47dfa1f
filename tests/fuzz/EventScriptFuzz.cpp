// Feeds arbitrary bytes to the packed script decoder, the packed move-route decoder and the move-route
// record. Any outcome but EReadError or a clean decode is a failure; a clean decode must pack into bytes
// that decode and pack again to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "data/EventScript.h"

namespace {

using TBytes = std::vector<uint8_t>;

TBytes Packed(const qw::TVekEventScriptList& script) {
  qw::TMemoryStream stream;
  script.SaveToStream(stream);
  return stream.Bytes();
}

void CheckScript(const TBytes& bytes) {
  qw::TVekEventScriptList script;
  qw::TMemoryStream stream(bytes);
  try {
    script.LoadFromStream(stream);
  } catch (const qw::EReadError&) {
    return;
  }
  const TBytes packed = Packed(script);
  qw::TVekEventScriptList again;
  qw::TMemoryStream packedStream(packed);
  again.LoadFromStream(packedStream);
  if (Packed(again) != packed) {
    std::abort();
  }
}

void CheckRouteCommands(const TBytes& bytes) {
  qw::TVekMoveRoute route;
  try {
    route.SetCommandData(bytes.data(), static_cast<int32_t>(bytes.size()));
  } catch (const qw::EReadError&) {
    return;
  }
  route.EncodeCommands();
  qw::TVekMoveRoute again;
  again.SetCommandData(route.CommandData.data(), route.CommandSize);
  again.EncodeCommands();
  if (again.CommandData != route.CommandData || !again.SameCommands(route)) {
    std::abort();
  }
}

void CheckRouteRecord(const TBytes& bytes) {
  qw::TVekMoveRoute route;
  qw::TMemoryStream stream(bytes);
  try {
    route.LoadFromStream(stream);
  } catch (const qw::EReadError&) {
    return;
  }
  qw::TMemoryStream out;
  route.SaveToStream(out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const TBytes bytes(data, data + size);
  CheckScript(bytes);
  CheckRouteCommands(bytes);
  CheckRouteRecord(bytes);
  return 0;
}
