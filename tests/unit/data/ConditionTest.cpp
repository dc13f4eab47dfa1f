#include <gtest/gtest.h>

#include "data/VD_Status.h"
#include "fixtures/BattleDefsFixture.h"
#include "unit/data/RecordTesting.h"

namespace qw {
namespace {

using namespace test;

TEST(TVekStatusItem, EmptyRecordLoadsTheDefaults) {
  TVekStatusItem condition(2);
  condition.HitRatio = 3;
  condition.Messages[4] = "x";
  Load(condition, {0});
  EXPECT_EQ(condition.Name, "");
  EXPECT_EQ(condition.Persistence, 0);
  EXPECT_EQ(condition.Color, 6);
  EXPECT_EQ(condition.Priority, 50);
  EXPECT_EQ(condition.Restriction, 0);
  const int32_t rates[5] = {100, 80, 60, 30, 0};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(condition.RankRates[i], rates[i]) << i;
    EXPECT_EQ(condition.Messages[i], "") << i;
  }
  EXPECT_EQ(condition.MinTurns + condition.ReleaseChance + condition.DamageReleaseChance, 0);
  EXPECT_EQ(condition.ParameterMode, 0);
  EXPECT_EQ(
      condition.AffectsAttack + condition.AffectsDefense + condition.AffectsSpirit + condition.AffectsAgility,
      0);
  EXPECT_EQ(condition.HitRatio, 100);
  EXPECT_EQ(condition.EvadeAttacks + condition.ReflectSkills + condition.EquipmentLocked, 0);
  EXPECT_EQ(condition.BattlePose, 6);
  EXPECT_EQ(condition.SealPhysical + condition.SealPhysicalLevel + condition.SealMagical +
                condition.SealMagicalLevel,
            0);
  EXPECT_EQ(condition.HpEffect + condition.SpEffect, 0);
  EXPECT_EQ(
      condition.BattleHpPercent + condition.BattleHpFixed + condition.MapHpSteps + condition.MapHpAmount, 0);
  EXPECT_EQ(
      condition.BattleSpPercent + condition.BattleSpFixed + condition.MapSpSteps + condition.MapSpAmount, 0);
}

TEST(TVekStatusItem, DefaultsSaveOnlyTheTwoOneByteBlocks) {
  TVekStatusItem condition(2);
  EXPECT_EQ(Saved(condition), (TBytes{2, 1, 0, 5, 1, 0, 0}));
}

TEST(TVekStatusItem, DeathWithoutItsFirstChunksIsPersistentIncapacitatingAndOnTop) {
  TVekStatusItem death(1);
  Load(death, Record({StringChunk(1, "Death"), IntChunk(35, 0)}));
  EXPECT_EQ(death.Persistence, 1);
  EXPECT_EQ(death.Color, 5);
  EXPECT_EQ(death.Priority, 100);
  EXPECT_EQ(death.Restriction, 1);
  EXPECT_EQ(death.HitRatio, 0);
}

TEST(TVekStatusItem, DeathAtItsDefaultsSavesOnlyTheBlocksAndKeepsThemOnReload) {
  TVekStatusItem death(1);
  EXPECT_EQ(Saved(death), (TBytes{2, 1, 1, 5, 1, 1, 0}));
  death.Color = 6;
  death.Priority = 50;
  ExpectRoundTrip(death, 1);
  TVekStatusItem copy(1);
  Load(copy, Saved(death));
  EXPECT_EQ(copy.Color, 6);
  EXPECT_EQ(copy.Priority, 50);
}

TEST(TVekStatusItem, DeathForgetsItsThirdAndFourthMessagesAfterLoading) {
  const TBytes bytes = Record({StringChunk(51, "a"), StringChunk(52, "b"), StringChunk(53, "c"),
                               StringChunk(54, "d"), StringChunk(55, "e")});
  TVekStatusItem death(1);
  Load(death, bytes);
  EXPECT_EQ(death.Messages[0], "a");
  EXPECT_EQ(death.Messages[1], "b");
  EXPECT_EQ(death.Messages[2], "");
  EXPECT_EQ(death.Messages[3], "");
  EXPECT_EQ(death.Messages[4], "e");
  TVekStatusItem other(2);
  Load(other, bytes);
  EXPECT_EQ(other.Messages[2], "c");
  EXPECT_EQ(other.Messages[3], "d");
}

TEST(TVekStatus, ListMakesDeathWithItsOwnDefaults) {
  TVekStatus list;
  Load(list, {2, 1, 0, 2, 0});
  EXPECT_EQ(list.GetById(1).Priority, 100);
  EXPECT_EQ(list.GetById(2).Priority, 50);
  list.Reset(1);
  EXPECT_EQ(list.GetById(1).Restriction, 1);
}

TEST(TVekStatus, SampleListRoundTripsAndMissingIdsRaiseTheirMessage) {
  TVekStatus list;
  fixture::FillStatus(list);
  ExpectRoundTrip(list);
  EXPECT_EQ(list.GetById(3).ReleaseChance, 40);
  ExpectMessage([&] { list.GetById(4); }, TMessageId::SMissingCondition);
}

}  // namespace
}  // namespace qw
