/*
 * Checks the troop list, its member monsters, its battle pages and the triggers of those pages,
 * mostly through the exact bytes they load and save. A record is a run of chunks, each an id, a
 * length and its data, closed by a zero id; the record {0} therefore carries no field and must
 * leave the defaults behind. Records nest: a page sits in a chunk of its troop, and a trigger in a
 * chunk of its page. Two rules work on the loaded fields, the turn rule shared by three trigger
 * helpers and the terrain test of a troop.
 */
#include <algorithm>
#include <climits>

#include <gtest/gtest.h>

#include "data/VD_MonGroup.h"
#include "fixtures/EventFixture.h"
#include "fixtures/Fixture.h"
#include "unit/data/ChunkTableTesting.h"
#include "unit/data/EventRecordTestSupport.h"

namespace qw {
namespace {

using test::FieldName;
using test::Load;
using test::MessageOf;
using test::TBytes;
using test::TFieldDefault;

// The bytes of an untouched page, which the default troop embeds again below. Chunk 2 holds the
// five bytes that a default trigger saves, chunk 11 gives the size of chunk 12, and the last zero
// closes the page.
const TBytes kDefaultBattlePage{2, 5, 1, 2, 0, 0, 0, 11, 1, 4, 12, 4, 0, 0, 0, 0, 0};

// Gives each field a value that differs from its default, so a load that fails to reset one is
// noticed. The pointer list follows the chunk order 2 to 23 and the values run from 40 to 61; the
// byte-for-byte test relies on both. The values must stay below 128, since each has to fit one
// byte of the variable-length form.
void MoveEveryField(TVekBattleEventTrigger& t) {
  // The ten lowest bits: the whole first flag byte and two bits of the second.
  t.Flags = 0x03FF;
  int32_t value = 40;
  for (int32_t* field :
       {&t.SwitchAId,        &t.SwitchBId,        &t.VariableId, &t.VariableValue, &t.TurnEvery,
        &t.TurnFirst,        &t.DamageMin,        &t.DamageMax,  &t.MonsterIndex,  &t.MonsterHpMin,
        &t.MonsterHpMax,     &t.HeroHpId,         &t.HeroHpMin,  &t.HeroHpMax,     &t.MonsterTurnIndex,
        &t.MonsterTurnEvery, &t.MonsterTurnFirst, &t.HeroTurnId, &t.HeroTurnEvery, &t.HeroTurnFirst,
        &t.CommandHeroId,    &t.CommandId}) {
    *field = value++;
  }
}

// Moves a troop away from its defaults. The page gets id 2, so a later load has to bring back the
// page list with its single page of id 1, not just keep the list it finds.
void MoveEveryField(TVekMonGroupItem& troop) {
  troop.Name = "Slimes";
  troop.Monsters.Add().MonsterId = 3;
  troop.AutoPlacement = 1;
  fixture::SetTerrains(troop, {1, 0});
  troop.RandomAppearance = 1;
  fixture::AddBattlePage(troop, 2, btTurn);
}

using MemberDefault = TFieldDefault<TVekMonGroupMonsterItem>;
class MonGroupMonsterDefaults : public testing::TestWithParam<MemberDefault> {};

// The member is changed before the load, so the test fails if an empty record leaves the object as
// it was.
TEST_P(MonGroupMonsterDefaults, EmptyRecordLoadsTheDefault) {
  TVekMonGroupMonsterItem member(1);
  member.MonsterId = 9;
  member.X = 100;
  member.Y = 120;
  member.Hidden = 1;
  Load(member, {0});
  EXPECT_EQ(GetParam().Get(member), GetParam().Default);
}

INSTANTIATE_TEST_SUITE_P(TVekMonGroupMonsterItem, MonGroupMonsterDefaults,
                         testing::Values(MemberDefault{"MonsterId", [](auto& m) { return m.MonsterId; }, 1},
                                         MemberDefault{"X", [](auto& m) { return m.X; }, 0},
                                         MemberDefault{"Y", [](auto& m) { return m.Y; }, 0},
                                         MemberDefault{"Hidden", [](auto& m) { return m.Hidden; }, 0}),
                         FieldName<TVekMonGroupMonsterItem>);

using TriggerDefault = TFieldDefault<TVekBattleEventTrigger>;
class BattleTriggerDefaults : public testing::TestWithParam<TriggerDefault> {};

TEST_P(BattleTriggerDefaults, EmptyRecordLoadsTheDefault) {
  TVekBattleEventTrigger trigger;
  MoveEveryField(trigger);
  Load(trigger, {0});
  EXPECT_EQ(GetParam().Get(trigger), GetParam().Default);
}

INSTANTIATE_TEST_SUITE_P(
    TVekBattleEventTrigger, BattleTriggerDefaults,
    testing::Values(TriggerDefault{"Flags", [](auto& t) { return t.Flags; }, 0},
                    TriggerDefault{"SwitchAId", [](auto& t) { return t.SwitchAId; }, 1},
                    TriggerDefault{"SwitchBId", [](auto& t) { return t.SwitchBId; }, 1},
                    TriggerDefault{"VariableId", [](auto& t) { return t.VariableId; }, 1},
                    TriggerDefault{"VariableValue", [](auto& t) { return t.VariableValue; }, 0},
                    TriggerDefault{"TurnEvery", [](auto& t) { return t.TurnEvery; }, 0},
                    TriggerDefault{"TurnFirst", [](auto& t) { return t.TurnFirst; }, 0},
                    TriggerDefault{"DamageMin", [](auto& t) { return t.DamageMin; }, 0},
                    TriggerDefault{"DamageMax", [](auto& t) { return t.DamageMax; }, 100},
                    TriggerDefault{"MonsterIndex", [](auto& t) { return t.MonsterIndex; }, 0},
                    TriggerDefault{"MonsterHpMin", [](auto& t) { return t.MonsterHpMin; }, 0},
                    TriggerDefault{"MonsterHpMax", [](auto& t) { return t.MonsterHpMax; }, 100},
                    TriggerDefault{"HeroHpId", [](auto& t) { return t.HeroHpId; }, 1},
                    TriggerDefault{"HeroHpMin", [](auto& t) { return t.HeroHpMin; }, 0},
                    TriggerDefault{"HeroHpMax", [](auto& t) { return t.HeroHpMax; }, 100},
                    TriggerDefault{"MonsterTurnIndex", [](auto& t) { return t.MonsterTurnIndex; }, 0},
                    TriggerDefault{"MonsterTurnEvery", [](auto& t) { return t.MonsterTurnEvery; }, 0},
                    TriggerDefault{"MonsterTurnFirst", [](auto& t) { return t.MonsterTurnFirst; }, 0},
                    TriggerDefault{"HeroTurnId", [](auto& t) { return t.HeroTurnId; }, 1},
                    TriggerDefault{"HeroTurnEvery", [](auto& t) { return t.HeroTurnEvery; }, 0},
                    TriggerDefault{"HeroTurnFirst", [](auto& t) { return t.HeroTurnFirst; }, 0},
                    TriggerDefault{"CommandHeroId", [](auto& t) { return t.CommandHeroId; }, 1},
                    TriggerDefault{"CommandId", [](auto& t) { return t.CommandId; }, 1}),
    FieldName<TVekBattleEventTrigger>);

using TroopDefault = TFieldDefault<TVekMonGroupItem>;
class MonGroupDefaults : public testing::TestWithParam<TroopDefault> {};

TEST_P(MonGroupDefaults, EmptyRecordLoadsTheDefault) {
  TVekMonGroupItem troop(1);
  MoveEveryField(troop);
  Load(troop, {0});
  EXPECT_EQ(GetParam().Get(troop), GetParam().Default);
}

// An empty troop record does not mean an empty page list: the troop comes back with one page of id
// 1, no trigger flags and one script line. Lists and strings are checked by their size, because a
// case compares one number.
INSTANTIATE_TEST_SUITE_P(
    TVekMonGroupItem, MonGroupDefaults,
    testing::Values(
        TroopDefault{"NameLength", [](auto& t) { return static_cast<int64_t>(t.Name.size()); }, 0},
        TroopDefault{"Monsters", [](auto& t) { return t.Monsters.Count(); }, 0},
        TroopDefault{"AutoPlacement", [](auto& t) { return t.AutoPlacement; }, 0},
        TroopDefault{"TerrainCount", [](auto& t) { return t.TerrainCount; }, 0},
        TroopDefault{"TerrainFlagBytes", [](auto& t) { return static_cast<int64_t>(t.TerrainFlags.size()); },
                     0},
        TroopDefault{"RandomAppearance", [](auto& t) { return t.RandomAppearance; }, 0},
        TroopDefault{"Pages", [](auto& t) { return t.Pages.Count(); }, 1},
        TroopDefault{"PageId", [](auto& t) { return t.Pages.ItemByIndex(0)->Id; }, 1},
        TroopDefault{"PageFlags", [](auto& t) { return t.Pages.FindById(1)->Trigger.Flags; }, 0},
        TroopDefault{"PageScriptLines", [](auto& t) { return t.Pages.FindById(1)->Script.Count(); }, 1}),
    FieldName<TVekMonGroupItem>);

TEST(TVekMonGroupMonsterItem, DefaultsSaveNothingAndHiddenRoundTrips) {
  TVekMonGroupMonsterItem member(1);
  // Fields at their default are left out, so only the closing zero remains.
  EXPECT_EQ(fixture::RecordBytes(member), (TBytes{0}));
  member.MonsterId = 12;
  member.X = 160;
  member.Y = -8;
  member.Hidden = 1;
  const TBytes saved = fixture::RecordBytes(member);
  // 160 is 1 * 128 + 32, hence 0x81 0x20, where a set high bit means that another byte follows. A
  // negative number is written as its unsigned 32-bit pattern, so -8 takes five bytes: four bits
  // in the first and seven in each of the others.
  EXPECT_EQ(saved, (TBytes{1, 1, 12, 2, 2, 0x81, 0x20, 3, 5, 0x8F, 0xFF, 0xFF, 0xFF, 0x78, 4, 1, 1, 0}));
  TVekMonGroupMonsterItem copy(1);
  Load(copy, saved);
  EXPECT_EQ(copy.Y, -8);
  EXPECT_EQ(copy.Hidden, 1);
}

// The flags chunk is written even when it is zero, unlike the integer fields, which are dropped at
// their defaults.
TEST(TVekBattleEventTrigger, DefaultsSaveOnlyTheFlags) {
  TVekBattleEventTrigger trigger;
  EXPECT_EQ(fixture::RecordBytes(trigger), (TBytes{1, 2, 0, 0, 0}));
}

TEST(TVekBattleEventTrigger, HighFlagsLiveInTheSecondByte) {
  TVekBattleEventTrigger trigger;
  // The low byte comes first, so 0x08 0x02 is 0x0208.
  Load(trigger, {1, 2, 0x08, 0x02, 0});
  EXPECT_EQ(trigger.Flags, btTurn | btCommand);
  trigger.Flags = btHeroTurn | btSwitchA;
  EXPECT_EQ(fixture::RecordBytes(trigger), (TBytes{1, 2, 0x01, 0x01, 0}));
}

TEST(TVekBattleEventTrigger, FlagsOfTheWrongLengthAreIgnored) {
  TVekBattleEventTrigger trigger;
  // The flags need two bytes. The single byte is dropped and the flags stay 0, but the reader
  // still lands on chunk 6 behind it and takes its value.
  Load(trigger, {1, 1, 0x08, 6, 1, 2, 0});
  EXPECT_EQ(trigger.Flags, 0);
  EXPECT_EQ(trigger.TurnEvery, 2);
}

TEST(TVekBattleEventTrigger, EveryFieldRoundTripsByteForByte) {
  TVekBattleEventTrigger trigger;
  MoveEveryField(trigger);
  const TBytes saved = fixture::RecordBytes(trigger);
  TBytes expected{1, 2, 0xFF, 0x03};
  // Runs in step with the values of MoveEveryField: chunk 2 holds 40 and chunk 23 holds 40 + 21 =
  // 61.
  for (uint8_t chunk = 2, value = 40; chunk <= 23; ++chunk, ++value) {
    expected.insert(expected.end(), {chunk, 1, value});
  }
  expected.push_back(0);
  EXPECT_EQ(saved, expected);
  TVekBattleEventTrigger copy;
  Load(copy, saved);
  EXPECT_EQ(copy.CommandId, 61);
  // Saving the copy again covers the fields that are not compared one by one.
  EXPECT_EQ(fixture::RecordBytes(copy), saved);
}

// One setting of the turn rule, with turns on which it must hold and turns on which it must fail.
struct TTurnCase {
  const char* Name;
  int32_t Every;
  int32_t First;
  std::vector<int32_t> Holds;
  std::vector<int32_t> Fails;
};

// Becomes part of the test name in gtest, so each Name has to be unique and made of letters,
// digits or underscores.
std::string TurnName(const testing::TestParamInfo<TTurnCase>& info) {
  return info.param.Name;
}

class TurnCondition : public testing::TestWithParam<TTurnCase> {};

TEST_P(TurnCondition, HoldsOnExactlyTheTurnsOfTheRule) {
  const TTurnCase& c = GetParam();
  for (int32_t turn : c.Holds) {
    EXPECT_TRUE(IsTurn(turn, c.Every, c.First)) << "turn " << turn;
  }
  for (int32_t turn : c.Fails) {
    EXPECT_FALSE(IsTurn(turn, c.Every, c.First)) << "turn " << turn;
  }
}

// With Every at 0 the rule holds on turn First alone. Otherwise the turn must not be before First,
// and its distance from First must be a multiple of the size of Every. For 3 from 1, turn 7 is 6
// away and holds, while turn 6 is 5 away and fails. For 2 from 1, turn -1 is 2 away but too early.
// The last two cases need care with the arithmetic: neither INT_MAX - INT_MIN nor the size of
// INT_MIN fits an int32_t.
INSTANTIATE_TEST_SUITE_P(
    IsTurn, TurnCondition,
    testing::Values(TTurnCase{"EveryZeroFirstZero", 0, 0, {0}, {1, 2, -1}},
                    TTurnCase{"EveryZeroOnlyTheFirst", 0, 3, {3}, {0, 2, 4, 6}},
                    TTurnCase{"EveryTwoFromOne", 2, 1, {1, 3, 5, 101}, {0, 2, 4, -1}},
                    TTurnCase{"EveryThreeFromOne", 3, 1, {1, 4, 7}, {0, 2, 3, 5, 6}},
                    TTurnCase{"EveryTwoFromThree", 2, 3, {3, 5, 7}, {1, 2, 4}},
                    TTurnCase{"EveryOne", 1, 2, {2, 3, INT_MAX}, {1, 0, INT_MIN}},
                    TTurnCase{"NegativeEveryActsLikeItsSize", -2, 1, {1, 3, 5}, {0, 2, -1}},
                    TTurnCase{"MinusOneWithExtremes", -1, INT_MIN, {INT_MIN, 0, INT_MAX}, {}},
                    TTurnCase{"MinEvery", INT_MIN, 0, {0}, {1, INT_MAX, -1}}),
    TurnName);

// Each helper applies the same turn rule to its own pair of fields. The pairs hold different
// numbers, so a helper that read another pair would give a wrong answer. Flags stays 0 here, which
// shows that the helpers answer without looking at the trigger bits.
TEST(TVekBattleEventTrigger, TurnHelpersUseTheirOwnFields) {
  TVekBattleEventTrigger trigger;
  trigger.TurnEvery = 2;
  trigger.TurnFirst = 1;
  // MonsterTurnEvery keeps its default 0, so the rule holds on turn 4 alone and fails on turn 8.
  trigger.MonsterTurnFirst = 4;
  trigger.HeroTurnEvery = 3;
  trigger.HeroTurnFirst = 1;
  EXPECT_TRUE(trigger.HoldsOnTurn(5));
  EXPECT_FALSE(trigger.HoldsOnTurn(4));
  EXPECT_TRUE(trigger.HoldsOnMonsterTurn(4));
  EXPECT_FALSE(trigger.HoldsOnMonsterTurn(8));
  // 7 - 1 = 6 is a multiple of 3, while 6 - 1 = 5 is not.
  EXPECT_TRUE(trigger.HoldsOnHeroTurn(7));
  EXPECT_FALSE(trigger.HoldsOnHeroTurn(6));
}

TEST(TVekBattleEventPageItem, DefaultsSaveTriggerAndScript) {
  TVekBattleEventPageItem page(1);
  EXPECT_EQ(fixture::RecordBytes(page), kDefaultBattlePage);
}

TEST(TVekMonGroupItem, DefaultsSaveMonstersTerrainsAndOnePage) {
  TVekMonGroupItem troop(1);
  // Chunk 2 is an empty member list, chunk 5 a flag array without bytes, and chunk 11 the page
  // list. Its length 19 is made up of the count, the page id and the 17 bytes of the default page.
  // A change to the page bytes therefore changes this length too.
  TBytes expected{2, 1, 0, 5, 0, 11, 19, 1, 1};
  expected.insert(expected.end(), kDefaultBattlePage.begin(), kDefaultBattlePage.end());
  expected.push_back(0);
  EXPECT_EQ(fixture::RecordBytes(troop), expected);
}

TEST(TVekMonGroupItem, WithoutTerrainChunksAppearsEverywhere) {
  TVekMonGroupItem troop(1);
  Load(troop, {0});
  // The flags speak for terrains 1 to TerrainCount. With a count of 0 that range is empty, so
  // these numbers fall outside it, the negative and extreme ones included.
  for (int32_t terrain : {INT_MIN, -1, 0, 1, 2, 50, INT_MAX}) {
    EXPECT_TRUE(troop.AppearsOnTerrain(terrain)) << terrain;
  }
}

TEST(TVekMonGroupItem, AppearsOnTerrainsByFlagAndBeyondTheCount) {
  TVekMonGroupItem troop(1);
  // A count of 3 with the flags 1, 0 and 7. Terrains are numbered from 1, so terrain 2 reads the 0
  // and is refused, and terrain 3 shows that a flag need not be exactly 1 to allow the troop.
  // Terrains 0 and 4 lie outside the count, where the troop appears.
  Load(troop, {4, 1, 3, 5, 3, 1, 0, 7, 0});
  EXPECT_TRUE(troop.AppearsOnTerrain(1));
  EXPECT_FALSE(troop.AppearsOnTerrain(2));
  EXPECT_TRUE(troop.AppearsOnTerrain(3));
  EXPECT_TRUE(troop.AppearsOnTerrain(4));
  EXPECT_TRUE(troop.AppearsOnTerrain(0));
}

TEST(TVekMonGroupItem, CountBeyondTheFlagBytesReadsOnlyWhatExists) {
  TVekMonGroupItem troop(1);
  // The count says 5, but only two flag bytes exist. Terrains 1 and 2 read their zeros, while 3
  // and 5 have no byte to read and are allowed.
  Load(troop, {4, 1, 5, 5, 2, 0, 0, 0});
  EXPECT_FALSE(troop.AppearsOnTerrain(1));
  EXPECT_FALSE(troop.AppearsOnTerrain(2));
  EXPECT_TRUE(troop.AppearsOnTerrain(3));
  EXPECT_TRUE(troop.AppearsOnTerrain(5));
  // The writer writes exactly the count's bytes, the missing ones as zeros.
  const TBytes saved = fixture::RecordBytes(troop);
  const TBytes flags{4, 1, 5, 5, 5, 0, 0, 0, 0, 0};
  // The terrain chunks stand in the middle of the saved troop, with the page list behind them, so
  // the test looks for them as a run of bytes and does not compare the whole record.
  EXPECT_TRUE(std::search(saved.begin(), saved.end(), flags.begin(), flags.end()) != saved.end());
}

TEST(TVekMonGroupItem, CountBelowTheFlagBytesWritesOnlyTheCount) {
  TVekMonGroupItem troop(1);
  // Here the count 1 is smaller than the three flag bytes. The zeros for terrains 2 and 3 are
  // loaded but not consulted, and they are not written back.
  Load(troop, {4, 1, 1, 5, 3, 1, 0, 0, 0});
  EXPECT_TRUE(troop.AppearsOnTerrain(1));
  EXPECT_TRUE(troop.AppearsOnTerrain(2));  // outside the count
  const TBytes saved = fixture::RecordBytes(troop);
  // The closing 11 is the id of the page chunk. With it the run proves that the flags end after
  // one byte.
  const TBytes flags{4, 1, 1, 5, 1, 1, 11};
  EXPECT_TRUE(std::search(saved.begin(), saved.end(), flags.begin(), flags.end()) != saved.end());
}

TEST(TVekMonGroupItem, NegativeCountAppearsEverywhereAndWritesNoFlags) {
  TVekMonGroupItem troop(1);
  // The five data bytes of chunk 4 are the variable-length form of -1, a pattern with 32 set bits.
  Load(troop, {4, 5, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 5, 2, 0, 0, 0});
  EXPECT_TRUE(troop.AppearsOnTerrain(1));
  const TBytes saved = fixture::RecordBytes(troop);
  // Two flag bytes were loaded, but a negative count writes a flag chunk of length zero, with the
  // page chunk straight after it.
  const TBytes flags{5, 0, 11};
  EXPECT_TRUE(std::search(saved.begin(), saved.end(), flags.begin(), flags.end()) != saved.end());
}

TEST(TVekMonGroup, TroopRoundTripsByteForByte) {
  TVekMonGroup troops;
  // The troops get the ids 1 and 3. The gap makes the byte comparison at the end fail if a load
  // numbers the troops by position.
  TVekMonGroupItem& troop = fixture::AddTroop(
      troops, 1, "Bats x3", {{.MonsterId = 4, .X = 80, .Y = 100}, {4, 160, 100, true}, {5, 240, 100}});
  // One flag each for terrains 1 to 4. The third is 0, which is why the loaded troop refuses
  // terrain 3.
  fixture::SetTerrains(troop, {1, 1, 0, 1});
  troop.AutoPlacement = 1;
  troop.RandomAppearance = 1;
  TVekBattleEventPageItem& page = fixture::AddBattlePage(troop, 1, btTurn, {{.Code = 10110, .Text = "Eek!"}});
  page.Trigger.TurnEvery = 3;
  page.Trigger.TurnFirst = 1;
  fixture::AddBattlePage(troop, 2, btMonsterHp | btCommand).Trigger.MonsterHpMax = 50;
  fixture::AddTroop(troops, 3, "Lone", {{.MonsterId = 9}});
  const TBytes saved = fixture::ListBytes(troops);
  TVekMonGroup copy;
  Load(copy, saved);
  ASSERT_EQ(copy.Count(), 2);
  const TVekMonGroupItem& bats = copy.GetById(1);
  ASSERT_EQ(bats.Monsters.Count(), 3);
  EXPECT_EQ(bats.Monsters.ItemByIndex(1)->Hidden, 1);
  EXPECT_EQ(bats.Monsters.ItemByIndex(2)->MonsterId, 5);
  // Indexes count from 0, so 3 is one past the last of three members and gives null, just as an
  // unknown id does for the pages below.
  EXPECT_EQ(bats.Monsters.ItemByIndex(3), nullptr);
  EXPECT_FALSE(bats.AppearsOnTerrain(3));
  // Every 3 from turn 1 holds on turn 4, as 4 - 1 = 3.
  EXPECT_TRUE(bats.Pages.FindById(1)->Trigger.HoldsOnTurn(4));
  EXPECT_EQ(bats.Pages.FindById(1)->Script.GetLine(0).Text, "Eek!");
  EXPECT_EQ(bats.Pages.FindById(2)->Trigger.Flags, btMonsterHp | btCommand);
  EXPECT_EQ(bats.Pages.FindById(3), nullptr);
  EXPECT_EQ(fixture::ListBytes(copy), saved);
}

TEST(TVekMonGroup, MissingTroopRaisesTheMissingMonsterGroupMessage) {
  TVekMonGroup troops;
  // The list holds id 2 alone, and the lookups ask for the ids on both sides of it. An id has to
  // match exactly; neither the position nor a near id will do.
  fixture::AddTroop(troops, 2, "Two");
  const std::string missing = "Event script referenced a monster group that does not exist.";
  EXPECT_EQ(MessageOf([&] { troops.GetById(1); }), missing);
  EXPECT_EQ(MessageOf([&] { troops.GetById(3); }), missing);
  EXPECT_EQ(troops.GetById(2).Name, "Two");
}

TEST(TVekMonGroup, TroopCutShortInAPageScriptEndsEmpty) {
  TVekMonGroup troops;
  fixture::AddTroop(troops, 1, "A");
  fixture::AddTroop(troops, 2, "B");
  TBytes saved = fixture::ListBytes(troops);
  // In the default bytes two closing zeros follow the four script bytes, so taking away five bytes
  // leaves a single byte of the script.
  saved.resize(saved.size() - 5);
  EXPECT_THROW(Load(troops, saved), EReadError);
  // The list held two troops before the load. A failed load keeps neither those nor the first
  // troop, whose bytes were complete.
  EXPECT_EQ(troops.Count(), 0);
}

// One fixture serves three record types. The prefixes Monster, Trigger and Troop of the suites
// below keep their test names apart.
class TTroopChunks : public testing::TestWithParam<test::TChunkCase> {};

TEST_P(TTroopChunks, FollowTheirTables) {
  test::CheckChunk(GetParam());
}

using MM = TVekMonGroupMonsterItem;
using BT = TVekBattleEventTrigger;
using MG = TVekMonGroupItem;

INSTANTIATE_TEST_SUITE_P(Monster, TTroopChunks,
                         testing::Values(test::IntAt<MM>("MonsterId", 1, &MM::MonsterId, 1),
                                         test::IntAt<MM>("X", 2, &MM::X, 0),
                                         test::IntAt<MM>("Y", 3, &MM::Y, 0),
                                         test::ByteAt<MM>("Hidden", 4, &MM::Hidden, 0)),
                         test::ChunkCaseName);

// The flags go through BlockOf because their chunk is a fixed block of two bytes, while the other
// fields are variable-length integers. The last column is the default: 1 for the fields that hold
// an id, 100 for the upper limits, and 0 for the rest.
INSTANTIATE_TEST_SUITE_P(Trigger, TTroopChunks,
                         testing::Values(test::BlockOf<BT>("Flags", 1, &BT::Flags, 0),
                                         test::IntAt<BT>("SwitchAId", 2, &BT::SwitchAId, 1),
                                         test::IntAt<BT>("SwitchBId", 3, &BT::SwitchBId, 1),
                                         test::IntAt<BT>("VariableId", 4, &BT::VariableId, 1),
                                         test::IntAt<BT>("VariableValue", 5, &BT::VariableValue, 0),
                                         test::IntAt<BT>("TurnEvery", 6, &BT::TurnEvery, 0),
                                         test::IntAt<BT>("TurnFirst", 7, &BT::TurnFirst, 0),
                                         test::IntAt<BT>("DamageMin", 8, &BT::DamageMin, 0),
                                         test::IntAt<BT>("DamageMax", 9, &BT::DamageMax, 100),
                                         test::IntAt<BT>("MonsterIndex", 10, &BT::MonsterIndex, 0),
                                         test::IntAt<BT>("MonsterHpMin", 11, &BT::MonsterHpMin, 0),
                                         test::IntAt<BT>("MonsterHpMax", 12, &BT::MonsterHpMax, 100),
                                         test::IntAt<BT>("HeroHpId", 13, &BT::HeroHpId, 1),
                                         test::IntAt<BT>("HeroHpMin", 14, &BT::HeroHpMin, 0),
                                         test::IntAt<BT>("HeroHpMax", 15, &BT::HeroHpMax, 100),
                                         test::IntAt<BT>("MonsterTurnIndex", 16, &BT::MonsterTurnIndex, 0),
                                         test::IntAt<BT>("MonsterTurnEvery", 17, &BT::MonsterTurnEvery, 0),
                                         test::IntAt<BT>("MonsterTurnFirst", 18, &BT::MonsterTurnFirst, 0),
                                         test::IntAt<BT>("HeroTurnId", 19, &BT::HeroTurnId, 1),
                                         test::IntAt<BT>("HeroTurnEvery", 20, &BT::HeroTurnEvery, 0),
                                         test::IntAt<BT>("HeroTurnFirst", 21, &BT::HeroTurnFirst, 0),
                                         test::IntAt<BT>("CommandHeroId", 22, &BT::CommandHeroId, 1),
                                         test::IntAt<BT>("CommandId", 23, &BT::CommandId, 1)),
                         test::ChunkCaseName);

// Chunks 2, 5 and 11 are not in this table. They hold the members, the terrain flags and the
// pages, whose bytes are spelled out in the tests above.
INSTANTIATE_TEST_SUITE_P(Troop, TTroopChunks,
                         testing::Values(test::Text<MG>("Name", 1, &MG::Name, true),
                                         test::IntAt<MG>("AutoPlacement", 3, &MG::AutoPlacement, 0),
                                         test::IntAt<MG>("TerrainCount", 4, &MG::TerrainCount, 0),
                                         test::ByteAt<MG>("RandomAppearance", 6, &MG::RandomAppearance, 0)),
                         test::ChunkCaseName);

}  // namespace
}  // namespace qw
