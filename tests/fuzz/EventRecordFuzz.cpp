// Feeds arbitrary bytes to the lists that carry scripts: map events with their pages, troops with their
// battle pages, common events, and the switch names. Any outcome but EReadError or a clean load is a
// failure; a clean load must save again.
#include <cstdint>
#include <type_traits>
#include <vector>

#include "data/VD_CmnEvent.h"
#include "data/VD_Event.h"
#include "data/VD_MonGroup.h"
#include "data/VD_Switch.h"

namespace {

using TBytes = std::vector<uint8_t>;

// The writer pads the terrain flags to their count, so only troops with modest counts are saved again.
bool ModestTerrainCounts(const qw::TVekMonGroup& troops) {
  for (const auto& item : troops.Items()) {
    const int32_t count = static_cast<const qw::TVekMonGroupItem&>(*item).TerrainCount;
    if (count < 0 || count > 65536) {
      return false;
    }
  }
  return true;
}

template <class TList>
void LoadAndSave(const TBytes& bytes) {
  TList list;
  qw::TMemoryStream stream(bytes);
  try {
    list.LoadFromStream(stream);
  } catch (const qw::EReadError&) {
    return;
  }
  if constexpr (std::is_same_v<TList, qw::TVekMonGroup>) {
    if (!ModestTerrainCounts(list)) {
      return;
    }
  }
  qw::TMemoryStream out;
  list.SaveToStream(out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const TBytes bytes(data, data + size);
  LoadAndSave<qw::TVekEvent>(bytes);
  LoadAndSave<qw::TVekMonGroup>(bytes);
  LoadAndSave<qw::TVekCommonEvent>(bytes);
  LoadAndSave<qw::TVekSwitch>(bytes);
  return 0;
}
