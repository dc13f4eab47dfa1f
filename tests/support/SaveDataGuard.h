// The run-time state of a game for the length of a test: a save data object with its seventeen
// singletons, published through the world globals, and the glyph source its system graphic draws with.
// The globals it found are put back afterwards, so guards nest. A database must be alive first
// (TDataBaseGuard) and stay alive until the guard is gone. The system state looks its pictures and
// sounds up at once, which reads the user's settings: point the user folders at a temporary folder first
// (TUserFoldersGuard).
#pragma once

#include <memory>
#include <tuple>

#include "fixtures/SystemGraphicFixture.h"
#include "world/SaveData.h"
#include "world/WorldGlobals.h"

namespace qw::test {

class TSaveDataGuard {
 public:
  TSaveDataGuard() : FSaved(Globals()), FSaveData(std::make_unique<TVekgSaveData>(FGlyphs)) {
    VekgSaveData = FSaveData.get();
  }
  ~TSaveDataGuard() {
    FSaveData.reset();
    Globals() = FSaved;
  }
  TSaveDataGuard(const TSaveDataGuard&) = delete;
  TSaveDataGuard& operator=(const TSaveDataGuard&) = delete;

  TVekgSaveData& SaveData() { return *FSaveData; }
  fixture::TTestGlyphSource& Glyphs() { return FGlyphs; }

 private:
  using TGlobals = std::tuple<TVekgSaveData*&, TVekgSaveHeader*&, TVekgSystem*&, TVekgScreen*&,
                              TVekgPicture*&, TVekgParty*&, TVekgShip*&, TVekgShip*&, TVekgShip*&,
                              TVekgPlayer*&, TVekgPartyInfo*&, TVekgTeleport*&, TVekgMap*&, TVekgPanorama*&,
                              TVekgScripter*&, TVekgCommonEvent*&, TVekgMonster*&, TVekgBattleScripter*&>;
  using TSaved =
      std::tuple<TVekgSaveData*, TVekgSaveHeader*, TVekgSystem*, TVekgScreen*, TVekgPicture*, TVekgParty*,
                 TVekgShip*, TVekgShip*, TVekgShip*, TVekgPlayer*, TVekgPartyInfo*, TVekgTeleport*, TVekgMap*,
                 TVekgPanorama*, TVekgScripter*, TVekgCommonEvent*, TVekgMonster*, TVekgBattleScripter*>;

  static TGlobals Globals() {
    return TGlobals(VekgSaveData, VekgSaveHeader, VekgSystem, VekgScreen, VekgPicture, VekgParty, VekgShip1,
                    VekgShip2, VekgShip3, VekgPlayer, VekgPartyInfo, VekgTeleport, VekgMap, VekgPanorama,
                    VekgScripter, VekgCommonEvent, VekgMonster, VekgBattleScripter);
  }

  TSaved FSaved;
  fixture::TTestGlyphSource FGlyphs;
  std::unique_ptr<TVekgSaveData> FSaveData;
};

}  // namespace qw::test
