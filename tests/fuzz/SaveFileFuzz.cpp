// Feeds arbitrary bytes to the save file reader, as the slot list reads it (the header only) and as a
// load does. The header read must leave the game as it was; a load may end only in a clean load or the
// program's own exception. What a clean load saves must load again, unless it names a picture the game
// folder lacks (a face of a hero set by a section read after the party's faces were loaded: loading a
// face raises "Cannot open file" by design), and from then on save and load to the same bytes. The
// first save may still differ from the second: a party's sprite is its leader's only once the party
// section has been read (the sprite is refreshed there and on every map load), which input without
// that section never does.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "fixtures/DatabaseFixture.h"
#include "fixtures/WorldFixture.h"
#include "platform/Streams.h"
#include "support/DataBaseGuard.h"
#include "support/GameFolderGuard.h"
#include "support/SaveDataGuard.h"
#include "support/TempFolder.h"
#include "world/SaveData.h"

namespace {

// One game for every input: a sample database, an empty game folder, user folders of a temporary folder.
struct TGame {
  TGame() : Users(Temp.Path()), Game(Temp.Path()) {
    qw::fixture::FillDataBase();
    // The face picture of the sample heroes, which the party's members load.
    qw::fixture::WriteCellsPicture(Temp.Path() + "/FaceSet/HeroFace.png", 48, 4, 2);
    Save = std::make_unique<qw::test::TSaveDataGuard>();
    Save->SaveData().SetClock([] { return 45000.0; });
  }
  std::vector<uint8_t> Snapshot() {
    qw::TMemoryStream out;
    Save->SaveData().SaveToStream(out);
    return out.Bytes();
  }
  qw::test::TTempFolder Temp;
  qw::test::TUserFoldersGuard Users;
  qw::test::TGameFolderGuard Game;
  qw::test::TDataBaseGuard DataBase;
  std::unique_ptr<qw::test::TSaveDataGuard> Save;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TGame game;
  qw::TVekgSaveData& save = game.Save->SaveData();
  const std::vector<uint8_t> bytes(data, data + size);

  save.ResetAll();
  const std::vector<uint8_t> live = game.Snapshot();
  save.HeaderOnly = 1;
  try {
    qw::TMemoryStream in(bytes);
    save.LoadFromStream(in);
  } catch (const qw::Exception&) {
  }
  save.HeaderOnly = 0;
  if (game.Snapshot() != live) {
    std::abort();
  }

  save.ResetAll();
  try {
    qw::TMemoryStream in(bytes);
    save.LoadFromStream(in);
  } catch (const qw::Exception&) {
    return 0;
  }
  const auto reload = [&](const std::vector<uint8_t>& saved) {
    save.ResetAll();
    qw::TMemoryStream back(saved);
    save.LoadFromStream(back);
    return game.Snapshot();
  };
  std::vector<uint8_t> second;
  try {
    second = reload(game.Snapshot());
  } catch (const qw::EFOpenError&) {
    return 0;
  }
  if (reload(second) != second) {
    std::abort();
  }
  return 0;
}
