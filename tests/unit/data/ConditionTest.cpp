/*
 * Checks how a condition record loads, saves and falls back to defaults, and how its list hands
 * records out. The id given to the constructor matters: condition 1 is death and has defaults of
 * its own, while id 2 stands for an ordinary condition. The first tests feed whole records or
 * lists as bytes and look at the fields or at the bytes saved again. The parameterized suite then
 * takes one chunk at a time: each case joins a chunk number, a field, a default and a condition
 * id, and CheckChunk runs it.
 */
#include <gtest/gtest.h>

#include "data/VD_Status.h"
#include "fixtures/BattleDefsFixture.h"
#include "unit/data/ChunkTableTesting.h"
#include "unit/data/RecordTesting.h"

namespace qw {
namespace {

using namespace test;

// The two fields set before loading show that a load first puts the record back to its defaults.
// The bytes hold just the closing 0, so no chunk could have overwritten the 3 or the "x".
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
  // The rates fall with the rank, so the loop compares each against its own value; the failing
  // index is printed.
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

// The bytes read as chunk 2, length 1, value 0, then chunk 5, length 1, value 0, then the closing
// 0. Persistence and Restriction are written even at their defaults; the other fields are left out
// when they equal theirs.
TEST(TVekStatusItem, DefaultsSaveOnlyTheTwoOneByteBlocks) {
  TVekStatusItem condition(2);
  EXPECT_EQ(Saved(condition), (TBytes{2, 1, 0, 5, 1, 0, 0}));
}

// Chunks 2 to 5 are absent here, so these four values come from the defaults of id 1. Chunk 35 is
// present with 0 and sets HitRatio.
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
  // 6 and 50 are the defaults of an ordinary condition but not of death, whose own are 5 and 100.
  // They must therefore be written for id 1, or the reload would bring back 5 and 100.
  death.Color = 6;
  death.Priority = 50;
  ExpectRoundTrip(death, 1);
  TVekStatusItem copy(1);
  Load(copy, Saved(death));
  EXPECT_EQ(copy.Color, 6);
  EXPECT_EQ(copy.Priority, 50);
}

// Chunks 51 to 55 fill Messages[0] to Messages[4]. For id 1 the entries at index 2 and 3 end up
// empty although their chunks were in the data; the same bytes loaded into id 2 keep "c" and "d",
// so the rule hangs on the id.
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
  // The bytes are a count of 2, then id 1 with an empty record, then id 2 with an empty record.
  // The list must hand the id to each record it makes, since both bodies are alike and the
  // priorities still differ.
  Load(list, {2, 1, 0, 2, 0});
  EXPECT_EQ(list.GetById(1).Priority, 100);
  EXPECT_EQ(list.GetById(2).Priority, 50);
  // Entry 1 made by a reset must get death's defaults too, not just one made by a load.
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

class TVekStatusItemChunks : public testing::TestWithParam<TChunkCase> {};

TEST_P(TVekStatusItemChunks, FollowTheConditionTable) {
  CheckChunk(GetParam());
}

using S = TVekStatusItem;

// The chunk number is 11 plus the rank, so rank 4 is read from chunk 15. The lambda captures the
// rank by value because the case is run after this function has returned.
TChunkCase RankRate(int32_t rank, int32_t defaultValue) {
  const std::string text = std::to_string(defaultValue);
  return ChunkOf<S>(
      "RankRates" + std::to_string(rank), static_cast<uint32_t>(11 + rank), TChunkKind::Integer,
      [rank](S& status) { return status.RankRates[rank]; }, text, text, 2);
}

// Index 0 to 4 maps to chunks 51 to 55. The last argument picks condition 2, as death would not
// keep the texts at index 2 and 3.
TChunkCase Message(int32_t index) {
  return ChunkOf<S>(
      "Messages" + std::to_string(index), static_cast<uint32_t>(51 + index), TChunkKind::String,
      [index](S& status) { return status.Messages[index]; }, "", std::string(), 2);
}

// Condition 2, an ordinary one.
INSTANTIATE_TEST_SUITE_P(
    Table, TVekStatusItemChunks,
    testing::Values(
        Text<S>("Name", 1, &S::Name, true, 2), BlockOf<S>("Persistence", 2, &S::Persistence, 0, 2),
        IntAt<S>("Color", 3, &S::Color, 6, 2), IntAt<S>("Priority", 4, &S::Priority, 50, 2),
        BlockOf<S>("Restriction", 5, &S::Restriction, 0, 2), RankRate(0, 100), RankRate(1, 80),
        RankRate(2, 60), RankRate(3, 30), RankRate(4, 0), IntAt<S>("MinTurns", 21, &S::MinTurns, 0, 2),
        IntAt<S>("ReleaseChance", 22, &S::ReleaseChance, 0, 2),
        IntAt<S>("DamageReleaseChance", 23, &S::DamageReleaseChance, 0, 2),
        IntAt<S>("ParameterMode", 30, &S::ParameterMode, 0, 2),
        ByteAt<S>("AffectsAttack", 31, &S::AffectsAttack, 0, 2),
        ByteAt<S>("AffectsDefense", 32, &S::AffectsDefense, 0, 2),
        ByteAt<S>("AffectsSpirit", 33, &S::AffectsSpirit, 0, 2),
        ByteAt<S>("AffectsAgility", 34, &S::AffectsAgility, 0, 2),
        IntAt<S>("HitRatio", 35, &S::HitRatio, 100, 2), ByteAt<S>("EvadeAttacks", 36, &S::EvadeAttacks, 0, 2),
        ByteAt<S>("ReflectSkills", 37, &S::ReflectSkills, 0, 2),
        ByteAt<S>("EquipmentLocked", 38, &S::EquipmentLocked, 0, 2),
        IntAt<S>("BattlePose", 39, &S::BattlePose, 6, 2),
        ByteAt<S>("SealPhysical", 41, &S::SealPhysical, 0, 2),
        IntAt<S>("SealPhysicalLevel", 42, &S::SealPhysicalLevel, 0, 2),
        ByteAt<S>("SealMagical", 43, &S::SealMagical, 0, 2),
        IntAt<S>("SealMagicalLevel", 44, &S::SealMagicalLevel, 0, 2),
        IntAt<S>("HpEffect", 45, &S::HpEffect, 0, 2), IntAt<S>("SpEffect", 46, &S::SpEffect, 0, 2),
        Message(0), Message(1), Message(2), Message(3), Message(4),
        IntAt<S>("BattleHpPercent", 61, &S::BattleHpPercent, 0, 2),
        IntAt<S>("BattleHpFixed", 62, &S::BattleHpFixed, 0, 2),
        IntAt<S>("MapHpSteps", 63, &S::MapHpSteps, 0, 2), IntAt<S>("MapHpAmount", 64, &S::MapHpAmount, 0, 2),
        IntAt<S>("BattleSpPercent", 65, &S::BattleSpPercent, 0, 2),
        IntAt<S>("BattleSpFixed", 66, &S::BattleSpFixed, 0, 2),
        IntAt<S>("MapSpSteps", 67, &S::MapSpSteps, 0, 2), IntAt<S>("MapSpAmount", 68, &S::MapSpAmount, 0, 2)),
    ChunkCaseName);

// Death's own defaults.
INSTANTIATE_TEST_SUITE_P(Death, TVekStatusItemChunks,
                         testing::Values(BlockOf<S>("Persistence", 2, &S::Persistence, 1, 1),
                                         IntAt<S>("Color", 3, &S::Color, 5, 1),
                                         IntAt<S>("Priority", 4, &S::Priority, 100, 1),
                                         BlockOf<S>("Restriction", 5, &S::Restriction, 1, 1)),
                         ChunkCaseName);

}  // namespace
}  // namespace qw
