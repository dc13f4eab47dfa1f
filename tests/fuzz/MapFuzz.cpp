// Feeds arbitrary bytes to the map file reader. Any outcome but a clean load or EReadError is a failure;
// a clean load must save again with layers of their stated size, and a small map is also generated,
// so the generator meets every setting a file can hold.
#include <cstdint>
#include <cstdlib>

#include "data/RandomUtils.h"
#include "data/VD_Map.h"
#include "data/VD_MapTree.h"
#include "platform/Streams.h"

namespace {

void CheckLayer(const qw::TVekMapLayer& layer) {
  if (layer.Width < 0 || layer.Height < 0 ||
      layer.Cells.size() != static_cast<size_t>(layer.Width) * static_cast<size_t>(layer.Height)) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qw::TMemoryStream stream(std::vector<uint8_t>(data, data + size));
  qw::TVekMap map(1);
  try {
    map.LoadUnitFromStream(stream);
  } catch (const qw::EReadError&) {
    return 0;
  }
  CheckLayer(*map.LowerLayer);
  CheckLayer(*map.UpperLayer);
  qw::TMemoryStream out;
  map.SaveUnitToStream(out);
  if (map.LowerLayer->Cells.size() <= 4096 && map.UpperLayer->Cells.size() <= 4096) {
    qw::TVekMapTree tree;
    tree.StartPosition->BoatMapId = 1;
    tree.StartPosition->BoatX = map.Width - 1;
    tree.StartPosition->BoatY = map.Height;
    qw::Randomize(static_cast<uint32_t>(size));
    map.GenerateRandomLayers(&tree, map.Width / 2, map.Height / 2);
    CheckLayer(*map.LowerLayer);
  }
  return 0;
}
