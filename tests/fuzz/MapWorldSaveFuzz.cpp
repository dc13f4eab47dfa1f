// Feeds arbitrary bytes to a load of a game in progress on a real map: the party, vehicle and map
// sections with their events read over the world maps' files, then a few frames of the map world. A
// load may end only in a clean load or the program's own exception, and the world must then run.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "data/VD_Map.h"
#include "data/VD_MapTree.h"
#include "fixtures/EventFixture.h"
#include "fixtures/MapFixture.h"
#include "fixtures/MapWorldFixture.h"
#include "platform/Streams.h"
#include "support/DataBaseGuard.h"
#include "support/GameFolderGuard.h"
#include "support/SaveDataGuard.h"
#include "support/TempFolder.h"
#include "world/MapWorld.h"
#include "world/SaveData.h"

namespace {

struct TGame {
  TGame() : Users(Temp.Path()), Game(Temp.Path()) {
    qw::fixture::FillWorldChipSet(qw::VekChipSet->GetOrCreate(1));
    qw::fixture::FillWorldTerrains(*qw::VekGround);
    qw::fixture::FillWorldMapTree(Tree);
    qw::VekMapTree = &Tree;
    qw::VekMap = &Map;
    qw::fixture::WriteWorldMaps(Temp.Path());
    Save = std::make_unique<qw::test::TSaveDataGuard>();
    Save->SaveData().SetClock([] { return 45000.0; });
  }
  qw::test::TTempFolder Temp;
  qw::test::TUserFoldersGuard Users;
  qw::test::TGameFolderGuard Game;
  qw::test::TDataBaseGuard DataBase;
  qw::TVekMapTree Tree;
  qw::TVekMap Map{0};
  std::unique_ptr<qw::test::TSaveDataGuard> Save;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TGame game;
  qw::TVekgSaveData& save = game.Save->SaveData();
  save.ResetAll();
  try {
    qw::TMemoryStream in(std::vector<uint8_t>(data, data + size));
    save.LoadFromStream(in);
  } catch (const qw::Exception&) {
    return 0;
  }
  try {
    for (int32_t frame = 0; frame < 20; ++frame) {
      qw::UpdateMapCharacters();
    }
  } catch (const qw::Exception&) {
    // A sprite or tile set the save names may be missing: the game's own error, not a fault.
  }
  return 0;
}
