/*
 * Checks the defaults, rank sets, critical chance and action conditions of monster records, and
 * that a filled list keeps its bytes through a save and a load. Single records go through
 * SavedRecord and LoadRecord, so the shortening done by the writer is seen from the reader's side.
 * Conditions and attributes have different default ranks, B and C, which decides what the writer
 * may drop.
 */
#include <climits>

#include <gtest/gtest.h>

#include "data/VD_Monster.h"
#include "fixtures/ActorsFixture.h"
#include "unit/data/ActorsTestSupport.h"

namespace qw {
namespace {

using test::LoadRecord;
using test::MessageOf;
using test::MissingText;
using test::SavedRecord;

TEST(TVekMonsterItem, WithoutActionChunkHasOnePlainAttack) {
  TVekMonsterItem monster(1);
  monster.Actions.Add();
  // The record is only a terminator. The action added above is replaced rather than joined by a
  // second one, so the count is 1 and the id starts again at 1.
  LoadRecord(monster, {0});
  ASSERT_EQ(monster.Actions.Count(), 1);
  const TVekMonsterActItem& act = *monster.Actions.ItemByIndex(0);
  EXPECT_EQ(act.Id, 1);
  EXPECT_EQ(act.Kind, akBasic);
  EXPECT_EQ(act.BasicAction, baAttack);
  EXPECT_EQ(act.Condition, acAlways);
  EXPECT_EQ(act.Rating, 50);
  EXPECT_EQ(monster.MaxHp, 10);
  EXPECT_EQ(monster.Agility, 10);
  EXPECT_EQ(monster.DropChance, 100);
  EXPECT_EQ(monster.CriticalRate, 30);
}

TEST(TVekMonsterItem, RankGettersGiveBForConditionsAndCForAttributes) {
  TVekMonsterItem monster(1);
  monster.SetStatusRankCount(3);
  monster.SetAttribRankCount(3);
  EXPECT_EQ(monster.GetStatusRank(2), kRankB);
  EXPECT_EQ(monster.GetAttribRank(2), kRankC);
  EXPECT_EQ(monster.GetStatusRank(9), kRankB);
  EXPECT_EQ(monster.GetAttribRank(9), kRankC);
}

TEST(TVekMonsterItem, WriterDropsTrailingDefaultRanks) {
  TVekMonsterItem monster(1);
  monster.SetStatusRankCount(4);
  monster.StatusRanks.Bytes[0] = kRankC;
  monster.SetAttribRankCount(4);
  monster.AttribRanks.Bytes[2] = kRankB;
  TVekMonsterItem loaded(1);
  LoadRecord(loaded, SavedRecord(monster));
  // Entries 1 to 3 of the condition ranks are the default B and go, which leaves one. Among the
  // attributes the last default C goes, but the one before the B at index 2 must stay to keep its
  // position.
  EXPECT_EQ(loaded.StatusRanks.Count, 1);
  EXPECT_EQ(loaded.AttribRanks.Count, 3);
  EXPECT_EQ(loaded.GetStatusRank(1), kRankC);
  EXPECT_EQ(loaded.GetAttribRank(3), kRankB);
}

TEST(TVekMonsterItem, CriticalChanceNeedsCanCritical) {
  TVekMonsterItem monster(1);
  monster.CriticalRate = 4;
  EXPECT_DOUBLE_EQ(monster.GetCriticalChance(), 0.0);
  monster.CanCritical = 1;
  EXPECT_DOUBLE_EQ(monster.GetCriticalChance(), 25.0);
  monster.CriticalRate = 0;
  EXPECT_DOUBLE_EQ(monster.GetCriticalChance(), 0.0);
}

TEST(TVekMonsterActItem, BoundsAreInclusive) {
  TVekMonsterActItem act(1);
  act.Condition = acMonsterCount;
  act.ConditionParam1 = 2;
  act.ConditionParam2 = 2;
  EXPECT_FALSE(act.InBounds(1));
  EXPECT_TRUE(act.InBounds(2));
  EXPECT_FALSE(act.InBounds(3));
}

TEST(TVekMonsterActItem, TurnTestByIntervalAndFirstTurn) {
  TVekMonsterActItem act(1);
  act.Condition = acTurn;
  act.ConditionParam1 = 3;  // every third turn
  act.ConditionParam2 = 1;  // from turn 1
  for (int32_t turn = 0; turn <= 8; ++turn) {
    // With interval 3 and start 1, turns 1, 4 and 7 are whole intervals past the start. Turn 0
    // lies before it. An interval of 0, tested next, means the start turn alone.
    EXPECT_EQ(act.AppliesOnTurn(turn), turn == 1 || turn == 4 || turn == 7) << turn;
  }
  act.ConditionParam1 = 0;
  act.ConditionParam2 = 2;
  for (int32_t turn = 0; turn <= 5; ++turn) {
    EXPECT_EQ(act.AppliesOnTurn(turn), turn == 2) << turn;
  }
  act.ConditionParam1 = -1;  // stored data may hold any interval
  act.ConditionParam2 = INT_MIN;
  // The turn equals the start, so it applies. Computing INT_MIN % -1 in plain int arithmetic would
  // overflow, which is undefined in C++.
  EXPECT_TRUE(act.AppliesOnTurn(INT_MIN));
}

TEST(TVekMonster, FilledListRoundTripsByteForByte) {
  TVekMonster monsters;
  fixture::FillMonsters(monsters);
  TVekMonster loaded;
  test::ExpectListRoundTrip(monsters, loaded);
  const TVekMonsterItem& slime = loaded.GetById(1);
  EXPECT_EQ(slime.Name, "Slime");
  EXPECT_EQ(slime.Hue, 120);
  EXPECT_EQ(slime.GetStatusRank(2), kRankE);
  EXPECT_EQ(slime.GetAttribRank(3), kRankA);
  ASSERT_EQ(slime.Actions.Count(), 3);
  EXPECT_EQ(slime.Actions.ItemByIndex(1)->Condition, acTurn);
  EXPECT_EQ(slime.Actions.ItemByIndex(2)->TransformId, 2);
  EXPECT_EQ(slime.Actions.ItemByIndex(2)->BasicAction, baFlee);
  EXPECT_EQ(loaded.GetById(2).Flying, 1);
}

TEST(TVekMonster, MissingIdRaisesItsMessage) {
  TVekMonster monsters;
  monsters.Reset(1);
  EXPECT_EQ(MessageOf([&] { monsters.GetById(5); }), MissingText(TMessageId::SMissingMonster));
}

}  // namespace
}  // namespace qw
