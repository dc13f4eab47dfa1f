/*
 * Checks where battlers stand and which way they face, and how the battle record with its commands
 * is loaded and saved. A position is built from a line (top, spread and depth), a fraction chosen
 * by group size and index, and for some monsters a stagger. Worked cases run through TVekBattle
 * first, then the tables behind them are checked directly. Tests that need a terrain put their own
 * list in place of VekGround through a guard, which puts the old pointer back at the end. The last
 * tests pin the exact bytes of the record.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "data/VD_Battle.h"
#include "data/VD_Ground.h"
#include "fixtures/ActorsFixture.h"
#include "unit/data/ActorsTestSupport.h"

namespace qw {
namespace {

using test::LoadRecord;
using test::MessageOf;
using test::MissingText;
using test::SavedRecord;
using test::TBytes;

enum TSide { sdHero, sdMonster };

struct TPlacementCase {
  const char* Name;
  TSide Side;
  int32_t Condition;
  int32_t Formation;
  int32_t N;
  int32_t I;
  int32_t Shift;  // rowShift of a hero, halfWidth of a monster
  int32_t X;
  int32_t Y;
};

class TPlacementTest : public testing::TestWithParam<TPlacementCase> {};

TEST_P(TPlacementTest, GivesTheWorkedPosition) {
  const TPlacementCase& c = GetParam();
  const TVekBattle battle;
  if (c.Side == sdHero) {
    // The third argument is the terrain id; 0 selects the built-in line of the formation.
    EXPECT_EQ(battle.GetPlayerX(c.Condition, c.Formation, 0, c.N, c.I, c.Shift), c.X);
    EXPECT_EQ(battle.GetPlayerY(c.Condition, c.Formation, 0, c.N, c.I), c.Y);
  } else {
    EXPECT_EQ(battle.GetMonsterX(c.Condition, c.Formation, 0, c.N, c.I, c.Shift), c.X);
    EXPECT_EQ(battle.GetMonsterY(c.Condition, c.Formation, 0, c.N, c.I), c.Y);
  }
}

// Without a terrain the line has depth 16000, top 112 and spread 392: the half-way point of the line is
// 112 + trunc(sin(0.392) * 60) = 134; formation 2 has depth 24000, top 132 and spread 196.
INSTANTIATE_TEST_SUITE_P(
    Worked, TPlacementTest,
    testing::Values(
        TPlacementCase{"OneHeroFrontRow", sdHero, bcNone, 0, 1, 0, 24, 264, 134},
        TPlacementCase{"FourHeroesBackRowLast", sdHero, bcNone, 0, 4, 3, 0, 296, 112 + 45},
        TPlacementCase{"FourHeroesSecond", sdHero, bcNone, 0, 4, 1, 0, 296 - 10, 112 + 15},
        TPlacementCase{"InitiativeLikeNone", sdHero, bcInitiative, 0, 1, 0, 24, 264, 134},
        TPlacementCase{"BackAttackHero", sdHero, bcBackAttack, 0, 1, 0, 24, 8 + 48 - 24, 134},
        TPlacementCase{"SurroundHeroRight", sdHero, bcSurround, 0, 2, 0, 24, 296 - 24 - 16, 134},
        TPlacementCase{"SurroundHeroLeft", sdHero, bcSurround, 0, 2, 1, 24, 0 + 24 + 24, 134},
        TPlacementCase{"PincerHero", sdHero, bcPincer, 0, 3, 2, 24, 172 - 24, 112 + 45},
        TPlacementCase{"FormationTwoHero", sdHero, bcNone, 2, 1, 0, 24, 296 - 24 - 12, 132 + 11},
        TPlacementCase{"ThreeMonstersFirst", sdMonster, bcNone, 0, 3, 0, 20, 16 + 0 + 20, 112},
        TPlacementCase{"ThreeMonstersSecond", sdMonster, bcNone, 0, 3, 1, 20, 8 + 48 + 20, 134},
        TPlacementCase{"ThreeMonstersThird", sdMonster, bcNone, 0, 3, 2, 20, 0 + 0 + 20, 112 + 45},
        TPlacementCase{"BackAttackMonster", sdMonster, bcBackAttack, 0, 3, 1, 20, 320 - (8 + 48 + 20), 134},
        TPlacementCase{"SurroundMonsterLeft", sdMonster, bcSurround, 0, 3, 0, 20, 144, 112},
        TPlacementCase{"SurroundMonsterRight", sdMonster, bcSurround, 0, 3, 1, 20, 176, 134},
        TPlacementCase{"PincerMonstersRight", sdMonster, bcPincer, 0, 2, 0, 20, 320 - (16 + 16 + 20), 134},
        TPlacementCase{"PincerMonstersLeft", sdMonster, bcPincer, 0, 2, 1, 20, 0 + 16 + 20, 134},
        TPlacementCase{"PincerMonstersOfThree", sdMonster, bcPincer, 0, 3, 1, 20, 8 + 16 + 20, 134},
        TPlacementCase{"EightMonstersLast", sdMonster, bcNone, 0, 8, 7, 10, 0 + 48 + 10, 112 + 45}),
    [](const testing::TestParamInfo<TPlacementCase>& info) { return std::string(info.param.Name); });

TEST(TVekBattlePlacement, WorkedLinePointMatchesTheSine) {
  // Works out the constants of the cases above without TVekBattle: sin(0.392) * 120 is about
  // 45.84, so half of it is cut to 22 and the whole to 45. The cut comes before the top is added.
  EXPECT_EQ(112 + static_cast<int32_t>(std::trunc(std::sin(0.392) * 120 * 0.5)), 134);
  EXPECT_EQ(112 + static_cast<int32_t>(std::trunc(std::sin(0.392) * 120 * 1.0)), 112 + 45);
}

TEST(TVekBattlePlacement, FractionsAreTheTablesValuesNotThirds) {
  // The comparison is exact, so 1.0 / 3 in the table would fail. The rounded values feed results
  // that are cut to whole pixels, where a small difference can move a battler by one.
  EXPECT_EQ(BattleLineFraction(4, 1), 0.33);
  EXPECT_EQ(BattleLineFraction(7, 4), 0.66);
  EXPECT_EQ(BattleLineFraction(3, 3), 0.0);  // columns from n on hold 0
  EXPECT_EQ(BattlePairedLineFraction(2, 0), 0.5);
  // In a group of four, index 1 stands at the top end of the line and index 2 at the bottom end.
  EXPECT_EQ(BattlePairedLineFraction(4, 1), 0.0);
  EXPECT_EQ(BattlePairedLineFraction(4, 2), 1.0);
  EXPECT_EQ(BattlePairedLineFraction(5, 1), 0.33);
  for (int32_t i = 0; i < 3; ++i) {
    // For three battlers the paired table equals the ordinary one.
    EXPECT_EQ(BattlePairedLineFraction(3, i), BattleLineFraction(3, i));
  }
  EXPECT_EQ(BattleStaggerOffset(1, 0), 0);
  EXPECT_EQ(BattleStaggerOffset(2, 1), 48);
  EXPECT_EQ(BattleStaggerOffset(3, 3), 0);
  EXPECT_EQ(BattleCenterSideSign(0), -1);
  EXPECT_EQ(BattleSplitSideSign(0), 1);
}

TEST(TVekBattlePlacement, NamedTablesAreReadByTheNumberOfBattlers) {
  // The first subscript is the group size itself, not the size minus one, so a group of one reads
  // row 1.
  EXPECT_EQ(BattleLineFractions[1][0], 0.5);
  EXPECT_EQ(BattleLineFractions[4][2], 0.66);
  EXPECT_EQ(BattleLineFractions[8][7], 1.0);
  EXPECT_EQ(BattleLineFractions[3][3], 0.0);
  EXPECT_EQ(BattlePairedLineFractions[2][1], 0.5);
  EXPECT_EQ(BattlePairedLineFractions[5][3], 0.66);
  EXPECT_EQ(BattleStaggerOffsets[1][0], 0);
  EXPECT_EQ(BattleStaggerOffsets[3][1], 48);
  EXPECT_EQ(BattleStaggerOffsets[3][3], 0);  // i = 3 is not below n = 3
  EXPECT_EQ(BattleStaggerOffsets[8][7], 48);
  EXPECT_EQ(BattleCenterSideSigns[0], -1);
  EXPECT_EQ(BattleSplitSideSigns[1], -1);
  for (int32_t n = 1; n <= 8; ++n) {
    for (int32_t i = 0; i < 8; ++i) {
      EXPECT_EQ(BattleLineFraction(n, i), BattleLineFractions[n][i]);
      EXPECT_EQ(BattlePairedLineFraction(n, i), BattlePairedLineFractions[n][i]);
      EXPECT_EQ(BattleStaggerOffset(n, i), BattleStaggerOffsets[n][i]);
      // Odd indexes inside the group are moved by 48 and the rest stay at 0: a group of three gets
      // 0, 48, 0 and then zeros.
      EXPECT_EQ(BattleStaggerOffsets[n][i], i < n && i % 2 == 1 ? 48 : 0);
    }
  }
}

TEST(TVekBattlePlacement, GroupsBeyondTheTablesStayInBounds) {
  const TVekBattle battle;
  // Sizes above 8 use row 8 and size 0 uses row 1, while an index outside the columns gives 0.
  // That is why size 12 with index 7 equals size 8 below, but index 8 finds nothing.
  EXPECT_EQ(BattleLineFraction(9, 8), 0.0);
  EXPECT_EQ(BattleLineFraction(0, 0), 0.5);
  EXPECT_EQ(BattleLineFraction(3, -1), 0.0);
  EXPECT_EQ(BattleStaggerOffset(12, 9), 0);
  EXPECT_EQ(BattleLineFraction(12, 7), BattleLineFraction(8, 7));
  // Index 8 gets fraction 0 and no stagger, so the depth counts in full: 16 + 10 = 26.
  EXPECT_EQ(battle.GetMonsterX(bcNone, 0, 0, 9, 8, 10), 16 + 10);
  // The sum 8 + INT32_MAX has to wrap to 0x80000007. A plain signed addition would be undefined
  // behaviour here.
  EXPECT_EQ(battle.GetMonsterX(bcNone, 0, 0, 1, 0, INT32_MAX), static_cast<int32_t>(0x80000007u));
}

TEST(TVekBattlePlacement, TerrainGivesTheLine) {
  const TVekBattle battle;
  // Terrain 3 is not in the list yet, and a positive id that is not found raises instead of
  // falling back to the built-in line.
  EXPECT_EQ(MessageOf([&] { battle.GetPlayerX(bcNone, 0, 3, 1, 0, 24); }),
            MissingText(TMessageId::SMissingTerrain));
  // From here to the end of the test VekGround points at three terrains with ids 1 to 3, so id 4
  // further down is missing.
  test::TSingletonGuard<TVekGround> terrains(VekGround, 3);
  TVekGroundItem& grass = terrains.List().GetById(3);
  grass.PlacementTop = 100;
  grass.PlacementSpread = 0;
  grass.PlacementDepth = 32000;
  // t = trunc(32 * 0.5) = 16; a spread of 0 keeps every battler on the top line, in any formation.
  EXPECT_EQ(battle.GetPlayerX(bcNone, 2, 3, 1, 0, 24), 296 - 24 - 16);
  EXPECT_EQ(battle.GetPlayerY(bcNone, 2, 3, 1, 0), 100);
  EXPECT_EQ(battle.GetMonsterY(bcPincer, 0, 3, 2, 1), 100);
  EXPECT_EQ(MessageOf([&] { battle.GetMonsterX(bcNone, 0, 4, 1, 0, 0); }),
            MissingText(TMessageId::SMissingTerrain));
  // Ids of 0 and below mean no terrain and give the built-in line even while a terrain list is
  // present.
  EXPECT_EQ(battle.GetPlayerX(bcNone, 0, 0, 1, 0, 24), 264);
  EXPECT_EQ(battle.GetPlayerX(bcNone, 0, -2, 1, 0, 24), 264);
}

// A terrain left at its defaults (top 120, spread 392, depth 16000) lifts the line by 8 pixels only.
TEST(TVekBattlePlacement, DefaultTerrainKeepsTheDefaultSpacing) {
  const TVekBattle battle;
  test::TSingletonGuard<TVekGround> terrains(VekGround, 1);
  EXPECT_EQ(battle.GetPlayerX(bcNone, 0, 1, 1, 0, 24), 264);
  // 120 + 22 = 142, where 22 is the cut half of the sine as on the built-in line.
  EXPECT_EQ(battle.GetPlayerY(bcNone, 0, 1, 1, 0), 142);
  // Formation 2 would give 132 + 11 = 143 on its own line; 142 shows that the terrain's line takes
  // its place.
  EXPECT_EQ(battle.GetPlayerY(bcNone, 2, 1, 1, 0), 142);
}

// Expected facings under one condition. Each pair holds the value for even indexes first and for
// odd indexes second.
struct TFacingCase {
  int32_t Condition;
  int32_t PlayerStart[2];
  int32_t Player[2];
  int32_t MonsterStart[2];
  int32_t Monster[2];
};

class TFacingTest : public testing::TestWithParam<TFacingCase> {};

TEST_P(TFacingTest, ByConditionAndIndex) {
  const TFacingCase& c = GetParam();
  // Four indexes cover each parity twice, so a rule that looked only at index 0 or 1 would fail.
  for (int32_t i = 0; i < 4; ++i) {
    const size_t parity = static_cast<size_t>(i % 2);
    EXPECT_EQ(TVekBattle::GetPlayerStartFacing(c.Condition, i), c.PlayerStart[parity]) << i;
    EXPECT_EQ(TVekBattle::GetPlayerFacing(c.Condition, i), c.Player[parity]) << i;
    EXPECT_EQ(TVekBattle::GetMonsterStartFacing(c.Condition, i), c.MonsterStart[parity]) << i;
    EXPECT_EQ(TVekBattle::GetMonsterFacing(c.Condition, i), c.Monster[parity]) << i;
  }
}

// In a surround or a pincer the facing depends on the parity of the index. The unknown conditions
// 5 and -1 give 0 throughout, like bcNone.
INSTANTIATE_TEST_SUITE_P(Conditions, TFacingTest,
                         testing::Values(TFacingCase{bcNone, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
                                         TFacingCase{bcInitiative, {0, 0}, {0, 0}, {1, 1}, {0, 0}},
                                         TFacingCase{bcBackAttack, {0, 0}, {1, 1}, {1, 1}, {1, 1}},
                                         TFacingCase{bcSurround, {0, 1}, {0, 1}, {1, 1}, {1, 0}},
                                         TFacingCase{bcPincer, {0, 0}, {0, 1}, {1, 0}, {1, 0}},
                                         TFacingCase{5, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
                                         TFacingCase{-1, {0, 0}, {0, 0}, {0, 0}, {0, 0}}),
                         [](const testing::TestParamInfo<TFacingCase>& info) {
                           // A minus sign is not allowed in a test name, so the negative condition
                           // gets a word.
                           const int32_t condition = info.param.Condition;
                           return condition < 0 ? std::string("Negative")
                                                : "Condition" + std::to_string(condition);
                         });

TEST(TVekBattle, DefaultsAndTheirBytes) {
  TVekBattle battle;
  EXPECT_EQ(battle.Byte9, 1);
  EXPECT_EQ(battle.DeathCommonEvent, 1);
  EXPECT_EQ(battle.DeathMapId, 1);
  ASSERT_EQ(battle.Commands.Count(), 1);
  EXPECT_EQ(battle.Commands.GetById(1).Kind, ckAttack);
  // Only the command list is written: one command whose empty name is written all the same.
  const TBytes expected{10, 5, 1, 1, 1, 0, 0, 0};
  EXPECT_EQ(SavedRecord(battle), expected);
}

TEST(TVekBattle, DeathHandlingIsWrittenUnderBothIds) {
  TVekBattle battle;
  battle.Commands.Clear();
  battle.DeathHandling = 1;
  // Chunks 4 and 15 both carry the value 1. Between them the cleared command list is still
  // written, as a count of 0.
  const TBytes expected{4, 1, 1, 10, 1, 0, 15, 1, 1, 0};
  EXPECT_EQ(SavedRecord(battle), expected);
}

TEST(TVekBattle, LaterDeathHandlingChunkWins) {
  TVekBattle battle;
  // When the two chunks disagree, the order in the data decides and not the chunk id, so both
  // orders are tried.
  LoadRecord(battle, {4, 1, 1, 15, 1, 0, 0});
  EXPECT_EQ(battle.DeathHandling, 0);
  LoadRecord(battle, {15, 1, 0, 4, 1, 1, 0});
  EXPECT_EQ(battle.DeathHandling, 1);
}

TEST(TVekBattle, FilledRecordRoundTripsByteForByte) {
  TVekBattle battle;
  fixture::FillBattle(battle);
  const TBytes first = SavedRecord(battle);
  TVekBattle loaded;
  LoadRecord(loaded, first);
  EXPECT_EQ(SavedRecord(loaded), first);
  EXPECT_EQ(loaded.Layout, 2);
  // Byte9 defaults to 1, so a loaded 0 proves that the value was written and read back.
  EXPECT_EQ(loaded.Byte9, 0);
  EXPECT_EQ(loaded.DeathFacing, 2);
  ASSERT_EQ(loaded.Commands.Count(), 7);
  EXPECT_EQ(loaded.Commands.GetByIndex(5).Name, "Run");
  EXPECT_EQ(loaded.Commands.GetById(7).Kind, ckSpecial);
}

TEST(TVekBattleCMD, MissingCommandRaisesItsMessage) {
  TVekBattle battle;
  const std::string text = MissingText(TMessageId::SMissingBattleCommand);
  // A new battle holds a single command, with id 1 at index 0, so id 2 and index 1 are the first
  // missing ones.
  EXPECT_EQ(MessageOf([&] { battle.Commands.GetById(2); }), text);
  EXPECT_EQ(MessageOf([&] { battle.Commands.GetByIndex(1); }), text);
}

}  // namespace
}  // namespace qw
