// The field scene in one process on a map of the test's own, with what start-up wires around it: the map
// tree, the tile set graphic and sprite cache, the message window and pool, the battle scene and the map
// host. Built on the scene harness (the sample game's database, system graphic and save data).
#pragma once

#include <memory>
#include <string>

#include "data/VD_Map.h"
#include "data/VD_MapTree.h"
#include "e2e/SceneHarness.h"
#include "media/GR_CharSet.h"
#include "media/GR_ChipSet.h"
#include "scenes/VS_Battle.h"
#include "scenes/VS_Field.h"
#include "scenes/VS_Message.h"
#include "world/MapHost.h"
#include "world/ScriptHost.h"

namespace qw::test {

class TFieldRig {
 public:
  // The map file of map 1 must be written into GameFolder before Start.
  TFieldRig() : FDataMap(0) {
    FDataMap.SetChipSetGraphic(std::make_unique<TVekChipSetGraphic>());
    FDataMap.SetCharSetGraphic(std::make_unique<TVekCharSetGraphic>());
    VekMap = &FDataMap;
    VekMessagePool = &FPool;
    VekMessageWindow = &FMessage;
    VekBattleScene = &FBattle;
    VekFieldScene = &FField;
    SetMapHost(&FField);
  }
  ~TFieldRig() {
    SetMapHost(nullptr);
    VekFieldScene = nullptr;
    VekBattleScene = nullptr;
    VekMessageWindow = nullptr;
    VekMessagePool = nullptr;
    VekMap = nullptr;
    VekMapTree = nullptr;
  }
  TFieldRig(const TFieldRig&) = delete;
  TFieldRig& operator=(const TFieldRig&) = delete;

  // A new game with the party at (x, y) of map 1; the field's fade-in done.
  void Start(int32_t x, int32_t y) {
    FTree.Load();
    FTree.StartPosition->PartyMapId = 1;
    FTree.StartPosition->PartyX = x;
    FTree.StartPosition->PartyY = y;
    VekMapTree = &FTree;
    VekgSaveData->NewGame();
    VekgSystem->SceneId = scField;
    FField.Update();
  }

  TVekFieldScene& Field() { return FField; }
  TVekMessageWindow& Message() { return FMessage; }

 private:
  TVekMapTree FTree;
  TVekMap FDataMap;
  TVekMessagePool FPool;
  TVekMessageWindow FMessage;
  TVekBattleScene FBattle;
  TVekFieldScene FField;
};

}  // namespace qw::test
