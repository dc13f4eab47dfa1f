// Feeds arbitrary bytes to the terrain, attribute, condition, battle animation and tile set lists.
// Any outcome but EReadError or a clean load is a failure; a clean load must save again.
#include <cstdint>
#include <vector>

#include "data/VD_Animation.h"
#include "data/VD_Attrib.h"
#include "data/VD_ChipSet.h"
#include "data/VD_Ground.h"
#include "data/VD_Status.h"

namespace {

using TBytes = std::vector<uint8_t>;

// Loads the bytes into the list; on success saves it. Returns whether the load succeeded.
bool LoadAndSave(qw::TCatalog& list, const TBytes& bytes) {
  qw::TMemoryStream stream(bytes);
  try {
    list.LoadFromStream(stream);
  } catch (const qw::EReadError&) {
    return false;
  }
  qw::TMemoryStream out;
  list.SaveToStream(out);
  return true;
}

template <class TList>
void Check(const TBytes& bytes) {
  TList list;
  LoadAndSave(list, bytes);
}

void CheckChipSetQueries(const TBytes& bytes) {
  qw::TVekChipSet list;
  if (!LoadAndSave(list, bytes)) {
    return;
  }
  for (const auto& item : list.Items()) {
    const auto& set = static_cast<const qw::TVekChipSetItem&>(*item);
    for (const int32_t tile : {-1, 0, 3049, 4999, 5000, 9999, 10000, 10500}) {
      set.TerrainOfTile(tile);
      set.LowerFlagsOfTile(tile);
      set.UpperFlagsOfTile(tile);
    }
  }
}

// The second load of the same bytes takes the cached path of every animation the first load parsed.
void CheckAnimationsTwice(const TBytes& bytes) {
  qw::TVekAnimation list;
  if (LoadAndSave(list, bytes)) {
    LoadAndSave(list, bytes);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const TBytes bytes(data, data + size);
  Check<qw::TVekGround>(bytes);
  Check<qw::TVekAttrib>(bytes);
  Check<qw::TVekStatus>(bytes);
  CheckAnimationsTwice(bytes);
  CheckChipSetQueries(bytes);
  return 0;
}
