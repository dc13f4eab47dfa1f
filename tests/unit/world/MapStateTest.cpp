/*
 * Checks the state of the loaded map: camera limits, looping, tile substitution, passability, the
 * order of characters, encounter steps and the choice of tile set. The tests write a small map to
 * the game folder, enter it and question VekgMap. Positions of the camera are in units of 256 to a
 * cell, and the screen shows 20 by 15 cells, or 5120 by 3840 units. Entering a map sets its state
 * anew, so a test that needs a second map writes and enters it halfway through.
 */
#include <gtest/gtest.h>

#include "platform/Exceptions.h"
#include "unit/world/MapWorldTest.h"

namespace qw {
namespace {

using namespace fixture;

class TMapState : public test::TMapWorldTest {
 protected:
  void SetUp() override { Start(); }
};

TEST_F(TMapState, NarrowMapKeepsCameraAtZeroAndLoopingMapWrapsIt) {
  WritePlain(5, 20, 15);
  Enter(5, 10, 7);
  VekgMap->SetCameraX(900);
  // A map of 20 cells is exactly as wide as the screen, so the upper limit is 0.
  EXPECT_EQ(VekgMap->CameraX, 0);
  VekgMap->SetCameraY(-40);
  EXPECT_EQ(VekgMap->CameraY, 0);
  WritePlain(6, 20, 15, ltBoth);
  Enter(6, 1, 1);
  VekgMap->SetCameraX(-16);
  // On a looping map the position wraps: -16 becomes 5120 - 16 = 5104, and 15 * 256 + 5 becomes 5.
  EXPECT_EQ(VekgMap->CameraX, 20 * 256 - 16);
  VekgMap->SetCameraY(15 * 256 + 5);
  EXPECT_EQ(VekgMap->CameraY, 5);
}

TEST_F(TMapState, SmallMapGivesTheNegativeUpperBoundAndWideMapClampsToItsEdge) {
  WritePlain(5, 10, 8);
  Enter(5, 2, 2);
  VekgMap->SetCameraX(-300);
  EXPECT_EQ(VekgMap->CameraX, 0);
  VekgMap->SetCameraX(300);
  // The upper limit is 2560 - 5120 = -2560, below the lower one of 0. A negative position gives 0
  // and a positive one gives this limit, so the order in which the two limits are applied matters.
  EXPECT_EQ(VekgMap->CameraX, 10 * 256 - 5120);
  WritePlain(7, 40, 30);
  Enter(7, 39, 29);
  // The party stands in the last cell, but the camera stops one screen before the far edge, at
  // 10240 - 5120 = 5120 across and 7680 - 3840 = 3840 down.
  EXPECT_EQ(VekgMap->CameraX, 40 * 256 - 5120);
  EXPECT_EQ(VekgMap->CameraY, 30 * 256 - 3840);
}

TEST_F(TMapState, ArrivalPutsTheCameraAtThePartysPan) {
  WritePlain(7, 40, 30);
  Enter(7, 15, 12);
  EXPECT_EQ(VekgParty->PanX, kDefaultPanX);
  // The default pan is 9 cells across and 7 down, 2304 and 1792 units, so the camera lands on 1536
  // and 1280.
  EXPECT_EQ(VekgMap->CameraX, 15 * 256 - 2304);
  EXPECT_EQ(VekgMap->CameraY, 12 * 256 - 1792);
}

TEST_F(TMapState, WrapAndInsideFollowTheLoopingAxes) {
  WritePlain(5, 20, 15, ltHorizontal);
  Enter(5, 0, 0);
  EXPECT_EQ(VekgMap->WrapX(-1), 19);
  // Column 41 goes twice round the 20 columns and ends on 1. The vertical axis does not loop here,
  // so -1 comes back unchanged and counts as outside.
  EXPECT_EQ(VekgMap->WrapX(41), 1);
  EXPECT_EQ(VekgMap->WrapY(-1), -1);
  EXPECT_TRUE(VekgMap->IsInside(-1, 0));
  EXPECT_FALSE(VekgMap->IsInside(0, -1));
  WritePlain(6, 20, 15);
  Enter(6, 0, 0);
  EXPECT_EQ(VekgMap->WrapX(-1), -1);
  EXPECT_FALSE(VekgMap->IsInside(-1, 0));
}

TEST_F(TMapState, ScrollMovesTheCameraOnlyWhereItCan) {
  WritePlain(7, 40, 30);
  Enter(7, 0, 0);
  VekgMap->SetCameraX(16);
  // Only 16 units are left of the 32 asked for. The camera still moves to 0 and reports true; the
  // next call cannot move at all and reports false.
  EXPECT_TRUE(VekgMap->ScrollLeft(32));
  EXPECT_EQ(VekgMap->CameraX, 0);
  EXPECT_FALSE(VekgMap->ScrollLeft(32));
  EXPECT_TRUE(VekgMap->ScrollDown(100));
  EXPECT_EQ(VekgMap->CameraY, 100);
}

TEST_F(TMapState, SubstitutionsChainAndIgnoreOutOfRangeValues) {
  TVekMap map(5);
  FillPlainMap(map, 10, 8, ltNone);
  map.LowerLayer->SetTile(1, 1, 5003);
  map.LowerLayer->SetTile(2, 1, 5007);
  map.LowerLayer->SetTile(3, 1, 4010);
  map.UpperLayer->SetTile(1, 1, 10005);
  Write(map);
  Enter(5, 0, 0);
  VekgMap->SubstituteTile(0, 3, 7);
  // Tile 5003 has index 3, which went to 7 and now goes on to 9 along with the tiles that were 7
  // from the start. Tile 4010 belongs to another range and is not touched.
  VekgMap->SubstituteTile(0, 7, 9);
  EXPECT_EQ(VekgMap->GetLowerTile(1, 1), 5009);
  EXPECT_EQ(VekgMap->GetLowerTile(2, 1), 5009);
  EXPECT_EQ(VekgMap->GetLowerTile(3, 1), 4010);
  // Index 200 names no tile, so the tile 10005 stays visible. The table still remembers 200, which
  // is why the next substitution, from 200 to 6, does change it to 10006.
  VekgMap->SubstituteTile(1, 5, 200);
  EXPECT_EQ(VekgMap->GetUpperTile(1, 1), 10005);
  VekgMap->SubstituteTile(1, 200, 6);
  EXPECT_EQ(VekgMap->GetUpperTile(1, 1), 10006);
  EXPECT_EQ(VekgMap->GetLowerTile(-1, 0), -1);
}

// One row of the passability table. Direction 4 asks whether the cell can be passed in at least
// one direction. Name becomes part of the test name, so it must be unique and made of letters and
// digits.
struct TPassCase {
  const char* Name;
  int32_t Lower;
  int32_t Upper;
  int32_t Direction;
  bool Passable;
};

class TIsPassable : public test::TMapWorldTest, public testing::WithParamInterface<TPassCase> {};

TEST_P(TIsPassable, FollowsTheFlagRules) {
  Start();
  const TPassCase& c = GetParam();
  TVekMap map(5);
  FillPlainMap(map, 4, 4, ltNone);
  map.LowerLayer->SetTile(1, 1, c.Lower);
  map.UpperLayer->SetTile(1, 1, c.Upper);
  Write(map);
  Enter(5, 0, 0);
  EXPECT_EQ(VekgMap->IsPassable(1, 1, c.Direction, 0), c.Passable);
}

// An open upper tile decides by itself, as with the bridge over rock, while one that defers, such
// as the roof over water, leaves the answer to the lower tile. For walls the pattern decides: 33
// and 46 are tops and can be passed, 0 and 24 are faces and block.
INSTANTIATE_TEST_SUITE_P(
    Rules, TIsPassable,
    testing::Values(TPassCase{"OpenGround", kGrassTile, kEmptyUpper, 4, true},
                    TPassCase{"RockUnderEmptyUpper", kRockTile, kEmptyUpper, 0, false},
                    TPassCase{"ClosedUpperChip", kGrassTile, kBlockUpper, 4, false},
                    TPassCase{"OpenUpperOverRock", kRockTile, kBridgeUpper, 2, true},
                    TPassCase{"DeferringUpperOverWater", kWaterTile, kRoofUpper, 1, false},
                    TPassCase{"OneWayThroughItsSide", kOneWayTile, kEmptyUpper, 0, true},
                    TPassCase{"OneWayNotThroughAnother", kOneWayTile, kEmptyUpper, 3, false},
                    TPassCase{"OneWayAnyDirection", kOneWayTile, kEmptyUpper, 4, true},
                    TPassCase{"WallTopPattern33", kWallTile + 33, kRoofUpper, 0, true},
                    TPassCase{"WallTopPattern46", kWallTile + 46, kRoofUpper, 3, true},
                    TPassCase{"WallFacePattern0", kWallTile, kRoofUpper, 0, false},
                    TPassCase{"WallFacePattern24", kWallTile + 24, kRoofUpper, 4, false},
                    TPassCase{"CounterBlocks", kGrassTile, kCounterUpper, 4, false}),
    [](const testing::TestParamInfo<TPassCase>& info) { return std::string(info.param.Name); });

TEST_F(TMapState, TileShowingEventBelowThePartyDecidesItsTileAndTheLaterOneWins) {
  TVekMap map(5);
  FillPlainMap(map, 6, 6, ltNone);
  TVekEventItem& first = AddEvent(*map.Events, 1, "Crate", 2, 2);
  first.Pages.GetById(1).SpriteIndex = 2;  // closed chip
  TVekEventItem& second = AddEvent(*map.Events, 2, "Plank", 2, 2);
  second.Pages.GetById(1).SpriteIndex = 3;  // open chip, drawn below
  TVekEventItem& above = AddEvent(*map.Events, 3, "Sign", 3, 2);
  above.Pages.GetById(1).SpriteIndex = 2;
  above.Pages.GetById(1).Layer = 1;
  Write(map);
  Enter(5, 0, 0);
  // The result is 10000 plus the sprite index, so the later event, with index 3, gives 10003.
  EXPECT_EQ(VekgMap->GetTileEventAt(2, 2, 0), 10003);
  EXPECT_TRUE(VekgMap->IsPassable(2, 2, 4, 0));
  // The last argument names an event to leave out. Without event 2 the closed tile of event 1
  // counts, and the cell is blocked.
  EXPECT_EQ(VekgMap->GetTileEventAt(2, 2, 2), 10002);
  EXPECT_FALSE(VekgMap->IsPassable(2, 2, 4, 2));
  // The event in this cell is not on the layer below the party, so it gives no tile.
  EXPECT_EQ(VekgMap->GetTileEventAt(3, 2, 0), 0);
  EXPECT_EQ(VekgMap->GetEventIdAt(2, 2), 2);
  EXPECT_EQ(VekgMap->GetEventIdAt(4, 4), 0);
}

TEST_F(TMapState, CharactersComeInEventPartyVehicleOrder) {
  TVekMap map(1);
  FillWorldMap1(map);
  AddEvent(*map.Events, 1, "A", 1, 1);
  AddEvent(*map.Events, 2, "B", 2, 1);
  Write(map);
  Enter(1, 0, 0);
  VekgShip1->MapId = 9;  // the boat elsewhere
  // Two events, the party and the two vehicles that are on this map. The vehicle moved away is
  // skipped, so the ones after it move up and leave no gap.
  ASSERT_EQ(VekgMap->GetCharacterCount(), 2 + 1 + 2);
  EXPECT_EQ(VekgMap->GetCharacter(0), &Event(1));
  EXPECT_EQ(VekgMap->GetCharacter(2), VekgParty);
  EXPECT_EQ(VekgMap->GetCharacter(3), VekgShip2);
  EXPECT_EQ(VekgMap->GetCharacter(4), VekgShip3);
  EXPECT_EQ(VekgMap->GetCharacter(5), nullptr);
  EXPECT_EQ(VekgMap->GetCharacter(-1), nullptr);
}

TEST_F(TMapState, MapsWithoutCellsAreRefusedWithTheReadersError) {
  TVekMap map(5);
  FillPlainMap(map, 0, 0, ltBoth);
  Write(map);
  // Writing a map of 0 by 0 cells works; it is the reading that raises. Wrapping a position on a
  // looping map needs at least one column and one row.
  EXPECT_THROW(Enter(5, 0, 0), EReadError);
}

TEST_F(TMapState, MapWithBadTileIdsLoadsAndAnswersEveryQuery) {
  TVekMap map(5);
  FillPlainMap(map, 3, 3, ltBoth);
  const int32_t ids[] = {65535, 9999, 4999, 3149, 12000, 10143};
  for (int32_t i = 0; i < 6; ++i) {
    map.LowerLayer->SetTile(i % 3, i / 3, ids[i]);
    // The upper layer takes the ids in reverse order, so the cells get different pairs of bad ids.
    map.UpperLayer->SetTile(i % 3, i / 3, ids[5 - i]);
  }
  Write(map);
  Enter(5, 2, 2);
  // Goes beyond the 3 by 3 cells on all sides. The answers are not checked, because the point is
  // that each query returns for every position and direction.
  for (int32_t y = -4; y < 7; ++y) {
    for (int32_t x = -4; x < 7; ++x) {
      for (int32_t d = 0; d <= 4; ++d) {
        VekgMap->IsPassable(x, y, d, 0);
      }
      VekgParty->X = x;
      VekgParty->Y = y;
      VekgParty->GetTerrainId();
    }
  }
}

TEST_F(TMapState, EncounterStepsComeFromTheOverrideOrTheTree) {
  WriteWorldMaps(GamePath());
  Enter(1, 0, 0);
  EXPECT_EQ(VekgMap->GetEncounterSteps(), 25);
  // An override of 0 is a value of its own and must not be read as no override, which is -1.
  VekgMap->SetEncounterSteps(0);
  EXPECT_EQ(VekgMap->GetEncounterSteps(), 0);
  // Entering another map drops the override, so this 0 comes from the map tree.
  Enter(2, 0, 0);
  EXPECT_EQ(VekgMap->GetEncounterSteps(), 0);
  EXPECT_EQ(VekgMap->EncounterStepsOverride, -1);
}

TEST_F(TMapState, ChipSetOverrideAppliesAndASavedOneTakesEffectAfterLoading) {
  TVekChipSetItem& second = VekChipSet->GetOrCreate(2);
  FillWorldChipSet(second);
  second.LowerFlags[18] = 0;  // grass closed in tile set 2
  WritePlain(5, 6, 6);
  Enter(5, 0, 0);
  EXPECT_TRUE(VekgMap->IsPassable(2, 2, 4, 0));
  TMemoryStream saved;
  VekgMap->SetChipSet(2);
  EXPECT_EQ(VekgMap->GetChipSetId(), 2);
  EXPECT_FALSE(VekgMap->IsPassable(2, 2, 4, 0));
  VekgMap->SaveToStream(saved);
  // Loads the map anew, which puts tile set 1 back. Without this the checks after the load would
  // pass even if the saved tile set were ignored.
  VekgMap->LoadMap(true);
  EXPECT_EQ(VekgMap->GetChipSetId(), 1);
  // Saving left the position at the end of the stream, so it must go back before reading.
  saved.SetPosition(0);
  VekgMap->LoadFromStream(saved);
  EXPECT_EQ(VekgMap->GetChipSetId(), 2);
  // The pointer must follow the id, since the passability flags are read through the tile set.
  EXPECT_EQ(VekgMap->ChipSet, &second);
  EXPECT_FALSE(VekgMap->IsPassable(2, 2, 4, 0));
  EXPECT_THROW(VekgMap->SetChipSet(77), Exception);
}

}  // namespace
}  // namespace qw
