// Pictures of the field scene on a small map of its own, compared with pictures checked by eye: water
// over the panorama, a tree drawn over the hero, people drawn in their bands, a shake at the left edge.
#include <gtest/gtest.h>

#include "data/EventCodes.h"
#include "data/MapEditUtils.h"
#include "data/VD_ChipSet.h"
#include "e2e/FieldRig.h"
#include "e2e/GameRun.h"
#include "fixtures/EventFixture.h"
#include "fixtures/GraphicsFixture.h"
#include "fixtures/MapFixture.h"
#include "media/GR_ChipSet.h"
#include "world/VGD_Map.h"
#include "world/VGD_Party.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_Player.h"
#include "world/VGD_Screen.h"

namespace qw::test {
namespace {

constexpr int32_t kUpperTree = kFirstUpperTileId + 3;  // the big tree
// The first plain lower chip, at (192, 0) of the tile set picture, given a hole in its middle.
constexpr int32_t kHoledTile = 5000;

void WriteHoledChipSet() {
  TBitmap tiles;
  fixture::MakeSampleChipSetPicture(tiles);
  for (int32_t y = 4; y < 12; ++y) {
    for (int32_t x = 192 + 4; x < 192 + 12; ++x) {
      tiles.ScanLine(y)[x] = 0;
    }
  }
  fixture::WriteGamePicture(GameFolder, "ChipSet", "World", tiles);
}

std::string Golden(const std::string& name) {
  return std::string(QW_SOURCE_DIR) + "/tests/e2e/golden/field/" + name;
}

// 20 x 15 of grass with a patch of holed tiles in the top left corner over the sky panorama, a tree on the
// party's tile, a villager in front of the party, one behind it, and one on the layer below.
void WriteTestMap() {
  TVekMap map(1);
  map.SetDefaults();
  map.ChipSetId = 1;
  map.Width = 20;
  map.Height = 15;
  map.PanoramaEnabled = 1;
  map.PanoramaName = "Sky";
  for (TVekMapLayer* layer : {map.LowerLayer.get(), map.UpperLayer.get()}) {
    layer->Resize(20, 15);
  }
  map.LowerLayer->FillTile = static_cast<uint16_t>(kFirstAutoTileId);
  map.LowerLayer->Fill();
  for (int32_t y = 0; y < 5; ++y) {
    for (int32_t x = 0; x < 6; ++x) {
      map.LowerLayer->SetTile(x, y, kHoledTile);
    }
  }
  map.UpperLayer->FillTile = static_cast<uint16_t>(kFirstUpperTileId);
  map.UpperLayer->Fill();
  map.UpperLayer->SetTile(10, 7, kUpperTree);
  map.Events->Clear();
  const struct { int32_t X, Y, Sprite, Layer; } people[] = {{10, 8, 4, 1}, {11, 6, 5, 1}, {9, 7, 6, 0}};
  int32_t id = 1;
  for (const auto& person : people) {
    TVekEventItem& event = fixture::AddEvent(*map.Events, id++, "Villager", person.X, person.Y);
    TVekEventPageItem& page = fixture::AddPage(event, 1, "People", ptDecisionKey, {});
    page.SpriteIndex = person.Sprite;
    page.Layer = static_cast<uint8_t>(person.Layer);
  }
  fixture::WriteMap(GameFolder, map);
}

TEST(FieldDraw, LayersBandsPanoramaAndShake) {
  std::vector<int64_t> frames;
  for (int64_t f = 0; f < 80; ++f) {
    frames.push_back(f);
  }
  TSceneHarness harness("", frames);
  // The tree is drawn above the characters.
  VekChipSet->GetById(1).UpperFlags[3] = 0x0F | cfAbove;
  WriteHoledChipSet();
  WriteTestMap();
  TFieldRig rig;
  rig.Start(10, 7);
  ASSERT_NE(VekgMap->ChipSet, nullptr);
  EXPECT_EQ(VekgMap->GetUpperTile(10, 7), kUpperTree);
  EXPECT_EQ(VekgMap->ChipSet->UpperFlagsOfTile(kUpperTree) & cfAbove, cfAbove);
  auto* chips = dynamic_cast<TVekChipSetGraphic*>(VekgMap->GetChipSetGraphic());
  ASSERT_NE(chips, nullptr);
  EXPECT_FALSE(chips->IsTileOpaque(kHoledTile));
  harness.RunFrames(30, [&] {
    rig.Field().Update();
    rig.Field().Draw();
  });
  const int64_t still = harness.Frame() - 1;
  // At the left edge of the map a shake leaves a black strip instead of drawing a column off the map.
  VekgScreen->ShakeX = 6;
  rig.Field().Draw();
  harness.Draw().Present();
  harness.Draw().WaitFrame();
  ASSERT_LT(still + 1, 80);
  EXPECT_TRUE(SamePicture(harness.CapturePath(still), Golden("LayersAndBands.png")));
  EXPECT_TRUE(SamePicture(harness.CapturePath(still + 1), Golden("ShakeAtLeftEdge.png")));
}

TEST(FieldHooks, InnDefeatTeleportAndBattle) {
  TSceneHarness harness;
  WriteTestMap();
  TFieldRig rig;
  rig.Start(10, 7);
  TVekFieldScene& field = rig.Field();
  TVekgPlayerItem& leader = VekgPlayer->GetById(VekgPartyInfo->GetMemberId(0));
  leader.Hp = 1;
  leader.Sp = 0;
  field.InnRest();
  EXPECT_EQ(leader.Hp, leader.GetMaxHp());
  EXPECT_EQ(leader.Sp, leader.GetMaxSp());
  EXPECT_EQ(harness.Board().Brightness, 100);

  // One member alive: nothing; none alive: game over.
  leader.Hp = 0;
  field.CheckPartyDefeated();
  EXPECT_EQ(VekgSystem->SceneId, scField);
  for (int32_t i = 0; i < VekgPartyInfo->MemberCount; ++i) {
    VekgPlayer->GetById(VekgPartyInfo->GetMemberId(i)).Hp = 0;
  }
  field.CheckPartyDefeated();
  EXPECT_EQ(VekgSystem->SceneId, scGameOver);
  VekgSystem->SceneId = scField;
  harness.Board().Brightness = 100;  // the game over faded out

  field.RequestTeleport(1, 3, 12, 4);
  EXPECT_EQ(VekgParty->X, 10);
  field.PerformTeleport();
  EXPECT_EQ(field.TeleportPending, 0);
  EXPECT_EQ(VekgParty->X, 3);
  EXPECT_EQ(VekgParty->Y, 12);
  EXPECT_EQ(VekgParty->Facing, cdLeft);
  EXPECT_EQ(harness.Board().Brightness, 100);

  // On a dark screen the battle starts without the flash, and says so to the battle scene.
  harness.Board().Brightness = 0;
  const int64_t frame = harness.Frame();
  VekBattleScene->Condition = 2;
  TMapBattleRequest request;
  request.TroopId = 1;
  request.Condition = 2;
  field.EnterBattle(request);
  EXPECT_EQ(VekgSystem->SceneId, scBattle);
  EXPECT_TRUE(VekBattleScene->DarkAtEntry);
  EXPECT_EQ(VekBattleScene->Condition, 2);
  // The frame before the transition and the 41 of the erase transition: no 20-frame flash.
  EXPECT_EQ(harness.Frame() - frame, 1 + kTransitionSteps);
}

}  // namespace
}  // namespace qw::test
