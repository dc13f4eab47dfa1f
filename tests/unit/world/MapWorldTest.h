// The base of the map world's tests: the world tile set, terrains and map tree in the database, a map
// file object and a fake host that plays the scenes' part, the run-time state of a game, and the
// field frame's character step.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/VD_ChipSet.h"
#include "data/VD_Ground.h"
#include "data/VD_Map.h"
#include "data/VD_MapTree.h"
#include "fixtures/EventFixture.h"
#include "fixtures/MapFixture.h"
#include "fixtures/MapWorldFixture.h"
#include "unit/world/WorldTest.h"
#include "world/MapHost.h"
#include "world/MapWorld.h"
#include "world/VGD_Event.h"
#include "world/VGD_Map.h"
#include "world/VGD_Party.h"
#include "world/VGD_Ship.h"
#include "world/VGD_System.h"

namespace qw::test {

// Plays the scenes: keys set by the test, a message window and an interpreter that are up when asked,
// and a record of the battles started.
class TFakeMapHost : public IMapHost {
 public:
  bool IsMessageVisible() const override { return MessageVisible; }
  bool IsMapInterpreterRunning() const override { return InterpreterRunning; }
  int32_t InputDirection() const override { return Direction; }
  bool IsDecisionPressed() const override { return Decision; }
  bool IsCancelPressed() const override { return Cancel; }
  bool IsWalkThroughHeld() const override { return WalkThrough; }
  void EnterBattle(const TMapBattleRequest& request) override {
    Battles.push_back(request);
    if (VekgSystem != nullptr) {
      VekgSystem->SceneId = scBattle;
    }
  }

  bool MessageVisible = false;
  bool InterpreterRunning = false;
  int32_t Direction = 0;
  bool Decision = false;
  bool Cancel = false;
  bool WalkThrough = false;
  std::vector<TMapBattleRequest> Battles;
};

class TMapWorldTest : public TWorldTest {
 protected:
  TMapWorldTest() : FSavedMap(VekMap), FSavedTree(VekMapTree) {
    fixture::FillWorldChipSet(VekChipSet->GetOrCreate(1));
    fixture::FillWorldTerrains(*VekGround);
    fixture::FillWorldMapTree(FTree);
    VekMapTree = &FTree;
    VekMap = &FMap;
    SetMapHost(&FHost);
  }
  ~TMapWorldTest() override {
    FSave.reset();
    SetMapHost(nullptr);
    VekMap = FSavedMap;
    VekMapTree = FSavedTree;
  }

  // Writes a map file into the game folder.
  void Write(TVekMap& map) { fixture::WriteMap(GamePath(), map); }
  // A plain map of this size written as map id.
  void WritePlain(int32_t id, int32_t width, int32_t height, uint8_t loopType = ltNone) {
    TVekMap map(id);
    fixture::FillPlainMap(map, width, height, loopType);
    Write(map);
  }
  // The world half of a teleport.
  void Enter(int32_t mapId, int32_t x, int32_t y, int32_t facing = 0) {
    VekgMap->RequestTeleport(mapId, x, y, facing);
    VekgMap->PerformTeleport();
  }
  // Field frames of the characters.
  void Frames(int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
      UpdateMapCharacters();
    }
  }
  // Gives a character a forced route of parameterless commands.
  static void Route(TVekgCharacter& character, const std::vector<int32_t>& codes, int32_t frequency = 8,
                    bool repeat = false, bool skip = false) {
    TVekMoveRoute route;
    fixture::SetMoves(route, codes);
    const std::vector<uint8_t> bytes = fixture::PackRoute(route);
    character.StartMoveRoute(bytes.data(), static_cast<int32_t>(bytes.size()), frequency, repeat, skip);
  }
  TVekgEventItem& Event(int32_t id) { return VekgMap->Events->GetById(id); }

  TVekMapTree FTree;
  TVekMap FMap{0};
  TFakeMapHost FHost;

 private:
  TVekMap* FSavedMap;
  TVekMapTree* FSavedTree;
};

}  // namespace qw::test
