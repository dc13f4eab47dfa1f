/*
 * Checks hero and class records: their defaults, growth curves, ranks, battle commands, starting
 * equipment and the bytes they are stored as. Some records are written by hand, with BlockChunk
 * for short blocks, and others go through SavedRecord and LoadRecord. A load sets the defaults
 * first, so a chunk that is absent or skipped leaves default values and not those from before. The
 * getters answer bad arguments with a fixed value and raise nothing.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "data/StreamUtils.h"
#include "data/VD_Job.h"
#include "data/VD_Player.h"
#include "fixtures/ActorsFixture.h"
#include "unit/data/ActorsTestSupport.h"

namespace qw {
namespace {

using test::LoadRecord;
using test::MessageOf;
using test::MissingText;
using test::SavedRecord;
using test::TBytes;

// A record of one block chunk.
TBytes BlockChunk(uint8_t id, const TBytes& data) {
  // The length is written as one byte, which is a complete variable-length integer only up to 127.
  // Longer blocks need their length written out by hand.
  TBytes bytes{id, static_cast<uint8_t>(data.size())};
  bytes.insert(bytes.end(), data.begin(), data.end());
  bytes.push_back(0);
  return bytes;
}

TEST(TVekPlayerItem, NewHeroHasTheDefaults) {
  TVekPlayerItem hero(1);
  for (int32_t level = 1; level <= 99; ++level) {
    EXPECT_EQ(hero.GetParameter(pkMaxHp, level), 1);
    EXPECT_EQ(hero.GetParameter(pkMaxSp, level), 0);
    for (int32_t kind = pkAttack; kind <= pkAgility; ++kind) {
      EXPECT_EQ(hero.GetParameter(kind, level), 1);
    }
  }
  EXPECT_EQ(hero.MaxLevel, 99);
  EXPECT_EQ(hero.InitialLevel, 1);
  EXPECT_EQ(hero.CriticalRate, 30);
  EXPECT_EQ(hero.CanCritical, 1);
  EXPECT_EQ(hero.BattleX, 220);
  EXPECT_EQ(hero.BattleY, 120);
  EXPECT_EQ(hero.ExpBase, 300);
  EXPECT_EQ(hero.ExpInflation, 300);
  EXPECT_EQ(hero.JobId, 0);
  for (int32_t id : hero.BattleCommands.Ids) {
    EXPECT_EQ(id, -1);  // all seven
  }
  EXPECT_EQ(hero.Skills.Count(), 0);
}

TEST(TVekPlayerItem, ParameterGettersGiveZeroOutsideTheCurves) {
  TVekPlayerItem hero(1);
  hero.SetParameter(pkAgility, 99, 0x1234);
  EXPECT_EQ(hero.GetParameter(0, 0), 0);
  EXPECT_EQ(hero.GetParameter(6, 10), 0);
  EXPECT_EQ(hero.GetParameter(1, 100), 0);
  EXPECT_EQ(hero.GetParameter(-1, 5), 0);
  EXPECT_EQ(hero.GetParameter(pkAgility, 99), 0x1234);
  // The last word of the stored block, little-endian.
  const auto* block = reinterpret_cast<const uint8_t*>(hero.Curves.Values);
  // Agility is kind 5, so level 99 is word 5 * 99 + 98 = 593 of the block and starts at byte 1186
  // of 1188.
  EXPECT_EQ(block[1186], 0x34);
  EXPECT_EQ(block[1187], 0x12);
}

TEST(TVekPlayerItem, SetParameterKeepsTheLowSixteenBitsAndIgnoresBadArguments) {
  TVekPlayerItem hero(1);
  hero.SetParameter(pkMaxHp, 2, 70000);
  // The curves hold unsigned 16-bit words, so 70000 is kept as 4464 and -1 as 65535.
  EXPECT_EQ(hero.GetParameter(pkMaxHp, 2), 70000 - 65536);
  hero.SetParameter(pkMaxHp, 1, -1);
  EXPECT_EQ(hero.GetParameter(pkMaxHp, 1), 65535);
  const TVekGrowthCurves before = hero.Curves;
  hero.SetParameter(6, 1, 5);
  hero.SetParameter(0, 0, 5);
  hero.SetParameter(0, 100, 5);
  EXPECT_EQ(std::memcmp(before.Values, hero.Curves.Values, sizeof before.Values), 0);
}

TEST(TVekPlayerItem, CurveOffsetsAreKindMajor) {
  TVekPlayerItem hero(1);
  TBytes curves(1188, 0);
  // Kind 3 starts at word 297 and level 10 is nine words further, so this is the low byte of word
  // 306, at byte 612.
  curves[2 * (3 * 99 + 10 - 1)] = 77;  // defence at level 10
  // An empty block does not have the size of the curves and is skipped, so the default of 1
  // remains.
  LoadRecord(hero, BlockChunk(31, {}));
  EXPECT_EQ(hero.GetParameter(pkMaxHp, 1), 1);
  // 0x89 gives 9 as the high group and 0x24 gives 36: 9 * 128 + 36 = 1188.
  TBytes record{31, 0x89, 0x24};  // length 1188 as a variable-length integer
  record.insert(record.end(), curves.begin(), curves.end());
  record.push_back(0);
  LoadRecord(hero, record);
  EXPECT_EQ(hero.GetParameter(pkDefense, 10), 77);
  // A block of the right size replaces all the curves, so the default of 1 gives way to the stored
  // 0.
  EXPECT_EQ(hero.GetParameter(pkMaxHp, 1), 0);
}

TEST(TVekPlayerItem, RankGettersGiveRankCOutsideTheSet) {
  TVekPlayerItem hero(1);
  hero.SetStatusRankCount(3);
  hero.StatusRanks.Bytes[2] = kRankA;
  EXPECT_EQ(hero.GetStatusRank(3), kRankA);
  EXPECT_EQ(hero.GetStatusRank(1), kRankC);  // new entries are rank C
  EXPECT_EQ(hero.GetStatusRank(4), kRankC);
  EXPECT_EQ(hero.GetAttribRank(1), kRankC);
}

TEST(TVekPlayerItem, BattleCommandSevenIsNeverGiven) {
  TVekPlayerItem hero(1);
  hero.BattleCommands.Set(5, 12);
  hero.BattleCommands.Set(6, 13);
  EXPECT_EQ(hero.GetBattleCommand(5), 12);
  // The value 13 was stored in entry 6, but the getter answers only for indexes 0 to 5.
  EXPECT_EQ(hero.GetBattleCommand(6), -1);
  EXPECT_EQ(hero.GetBattleCommand(-1), -1);
  EXPECT_EQ(hero.GetBattleCommand(0), -1);
}

TEST(TVekPlayerItem, InitialEquipmentBySlot) {
  TVekPlayerItem hero(1);
  // Five little-endian words, one for each slot: 5 is the weapon, the bytes 0 and 1 make 256 for
  // the shield, and 9 is the accessory.
  LoadRecord(hero, BlockChunk(51, {5, 0, 0, 1, 0, 0, 0, 0, 9, 0}));
  EXPECT_EQ(hero.GetInitialEquipment(esWeapon), 5);
  EXPECT_EQ(hero.GetInitialEquipment(esShield), 256);
  EXPECT_EQ(hero.GetInitialEquipment(esAccessory), 9);
  EXPECT_EQ(hero.GetInitialEquipment(5), 0);
  EXPECT_EQ(hero.GetInitialEquipment(-1), 0);
  LoadRecord(hero, BlockChunk(51, {5, 0, 0}));  // a block of the wrong size is skipped
  // The 5 from the load before is gone, although the short block itself set nothing.
  EXPECT_EQ(hero.GetInitialEquipment(esWeapon), 0);
}

TEST(TVekPlayerItem, HeroWithoutJobChunkHasNoClass) {
  TVekPlayerItem hero(1);
  hero.JobId = 4;
  LoadRecord(hero, {0});
  EXPECT_EQ(hero.JobId, 0);
}

TEST(TVekPlayerItem, CriticalChanceIsOneInTheRate) {
  TVekPlayerItem hero(1);
  hero.CriticalRate = 20;
  EXPECT_DOUBLE_EQ(hero.GetCriticalChance(), 5.0);
  hero.CriticalRate = 0;  // no division by zero
  EXPECT_DOUBLE_EQ(hero.GetCriticalChance(), 0.0);
  hero.CriticalRate = 20;
  hero.CanCritical = 0;
  EXPECT_DOUBLE_EQ(hero.GetCriticalChance(), 0.0);
}

TEST(TVekPlayerItem, WriterShortensRanksToTheLastNonDefaultRank) {
  TVekPlayerItem hero(1);
  hero.SetStatusRankCount(5);
  hero.StatusRanks.Bytes[1] = kRankE;
  hero.SetAttribRankCount(3);
  TVekPlayerItem loaded(1);
  LoadRecord(loaded, SavedRecord(hero));
  // Ids count from 1 and bytes from 0, so the E at byte 1 is rank 2 and the three C ranks after it
  // are dropped. The attribute set is all C and shrinks to nothing.
  EXPECT_EQ(loaded.StatusRanks.Count, 2);
  EXPECT_EQ(loaded.AttribRanks.Count, 0);
  EXPECT_EQ(loaded.GetStatusRank(2), kRankE);
}

TEST(TVekPlayer, FilledListRoundTripsByteForByte) {
  TVekPlayer heroes;
  fixture::FillHeroes(heroes);
  TVekPlayer loaded;
  test::ExpectListRoundTrip(heroes, loaded);
  const TVekPlayerItem& alex = loaded.GetById(1);
  EXPECT_EQ(alex.Title, "Swordsman");
  EXPECT_EQ(alex.GetParameter(pkMaxHp, 10), 140);
  EXPECT_EQ(alex.GetInitialEquipment(esWeapon), 2);
  EXPECT_EQ(alex.GetBattleCommand(1), 2);
  EXPECT_EQ(alex.GetAttribRank(2), kRankE);
  ASSERT_EQ(alex.Skills.Count(), 2);
  EXPECT_EQ(alex.Skills.ItemByIndex(1)->Level, 5);
  EXPECT_EQ(alex.Skills.ItemByIndex(1)->SkillId, 2);
  EXPECT_EQ(loaded.GetById(2).Name, "Brianna");
}

TEST(TVekPlayer, MissingIdRaisesItsMessage) {
  TVekPlayer heroes;
  heroes.Reset(1);
  EXPECT_EQ(MessageOf([&] { heroes.GetById(2); }), MissingText(TMessageId::SMissingHero));
}

TEST(TVekJobItem, WriterStoresAttributeRanksUpToTheLastNonC) {
  TVekJobItem job(1);
  job.SetAttribRankCount(4);
  job.AttribRanks.Bytes = {2, 0, 2, 2};
  TVekJobItem loaded(1);
  LoadRecord(loaded, SavedRecord(job));
  // The stored 2 is rank C and 0 is rank A. The last entry other than C is the second, so two of
  // the four remain.
  EXPECT_EQ(loaded.AttribRanks.Count, 2);
  EXPECT_EQ(loaded.GetAttribRank(2), kRankA);
  {
    // The same job now comes back with one rank instead of two. The block ends the guard's life
    // before the test does.
    const test::TSetLimitsGuard limits(0, 1);
    LoadRecord(loaded, SavedRecord(job));
    EXPECT_EQ(loaded.AttribRanks.Count, 1);
  }
}

TEST(TVekJobItem, DefaultsLeaveTheSeventhCommandAlone) {
  TVekJobItem job(1);
  EXPECT_EQ(job.GetBattleCommand(0), -1);
  EXPECT_EQ(job.GetBattleCommand(5), -1);
  // The other entries checked start at -1, but this one starts at 0, and SetDefaults must not
  // overwrite what it holds.
  EXPECT_EQ(job.BattleCommands.Ids[6], 0);  // entry 6 of a new class
  job.BattleCommands.Set(6, 42);
  job.SetDefaults();
  EXPECT_EQ(job.GetBattleCommand(5), -1);
  EXPECT_EQ(job.BattleCommands.Ids[6], 42);
}

TEST(TVekJobItem, NewClassHasTheDefaultCurves) {
  TVekJobItem job(1);
  EXPECT_EQ(job.GetParameter(pkMaxHp, 50), 1);
  EXPECT_EQ(job.GetParameter(pkMaxSp, 50), 0);
  EXPECT_EQ(job.GetStatusRank(1), kRankC);
  EXPECT_EQ(job.BattlerAnimation, 1);
}

TEST(TVekJob, FilledListRoundTripsByteForByte) {
  TVekJob jobs;
  fixture::FillJobs(jobs);
  TVekJob loaded;
  test::ExpectListRoundTrip(jobs, loaded);
  const TVekJobItem& knight = loaded.GetById(1);
  EXPECT_EQ(knight.Text2, "heavy");
  EXPECT_EQ(knight.ExpCorrection, -3);
  EXPECT_EQ(knight.GetStatusRank(3), kRankB);
  EXPECT_EQ(knight.BattleCommands.Ids[6], 9);
  ASSERT_EQ(knight.Skills.Count(), 1);
  EXPECT_EQ(knight.Skills.ItemByIndex(0)->SkillId, 4);
}

TEST(TVekJob, MissingIdRaisesItsMessage) {
  TVekJob jobs;
  jobs.Reset(1);
  EXPECT_EQ(MessageOf([&] { jobs.GetById(-3); }), MissingText(TMessageId::SMissingJob));
}

}  // namespace
}  // namespace qw
