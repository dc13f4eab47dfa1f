// Feeds arbitrary bytes to the interpreter's save section, as a load reads it, then runs what was read
// for a few frames. Any input ends in a clean run or the program's own exception; nothing hangs.
#include <cstdint>
#include <memory>
#include <vector>

#include "fixtures/SystemGraphicFixture.h"
#include "platform/Streams.h"
#include "support/DataBaseGuard.h"
#include "unit/world/ScriptFakes.h"
#include "world/SaveData.h"
#include "world/VGD_Scripter.h"
#include "world/WorldGlobals.h"

namespace {

struct TGame {
  TGame() : Save(std::make_unique<qw::TVekgSaveData>(Glyphs)) { Save->ResetAll(); }
  qw::test::TDataBaseGuard DataBase;
  qw::test::TScriptHostGuard Host;
  qw::fixture::TTestGlyphSource Glyphs;
  std::unique_ptr<qw::TVekgSaveData> Save;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TGame game;
  const std::vector<uint8_t> bytes(data, data + size);
  for (qw::TVekgBaseScripter* scripter :
       std::vector<qw::TVekgBaseScripter*>{qw::VekgScripter, qw::VekgBattleScripter}) {
    try {
      qw::TMemoryStream in(bytes);
      scripter->LoadFromStream(in);
      for (int32_t frame = 0; frame < 4; ++frame) {
        if (scripter == qw::VekgScripter) {
          qw::VekgScripter->Update();
        } else {
          qw::VekgBattleScripter->Update();
        }
        game.Host.Window.Hide();
      }
    } catch (const qw::Exception&) {
    }
    scripter->SetDefaults();
  }
  return 0;
}
