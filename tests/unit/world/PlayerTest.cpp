// Run-time heroes: experience and levels, level-up messages, skills, battle commands, class change,
// parameters and the save section.
#include <algorithm>

#include <gtest/gtest.h>

#include "data/VD_Battle.h"
#include "data/VD_Item.h"
#include "data/VD_Job.h"
#include "data/VD_Player.h"
#include "data/VD_Vocabulary.h"
#include "platform/Streams.h"
#include "unit/world/BattlerTestSupport.h"
#include "world/UnitContext.h"
#include "world/VGD_Player.h"

namespace qw {
namespace {

using test::TBattlerDataBase;

// A hero whose curves grow by a fixed step per level.
TVekPlayerItem& AddHero(int32_t hpStep = 10, int32_t initialLevel = 1) {
  // Max HP is 100 + hpStep * level, max SP 20 + level and the other four parameters 10 + level, so
  // with the default step level 3 gives 130, 23 and 13. The expected values in the tests are
  // worked out from these formulas. The experience curve of 300 and 300 puts levels 2, 3 and 4 at
  // 600, 1500 and 2700.
  TVekPlayerItem& hero = VekPlayer->Add();
  hero.Name = "Aldo";
  hero.Title = "Knight";
  hero.InitialLevel = initialLevel;
  hero.MaxLevel = 99;
  hero.ExpBase = 300;
  hero.ExpInflation = 300;
  hero.ExpCorrection = 0;
  for (int32_t level = 1; level <= 99; ++level) {
    hero.SetParameter(0, level, 100 + hpStep * level);
    hero.SetParameter(1, level, 20 + level);
    for (int32_t kind = 2; kind < 6; ++kind) {
      hero.SetParameter(kind, level, 10 + level);
    }
  }
  return hero;
}

// Collects the lines sent to the message pool while it lives. The sink captures this, so the
// destructor must clear it; otherwise a later message would be pushed into a vector that is gone.
class TMessageLog {
 public:
  TMessageLog() {
    SetMessagePoolSink([this](const std::string& line) { Lines.push_back(line); });
  }
  ~TMessageLog() { SetMessagePoolSink(nullptr); }
  std::vector<std::string> Lines;
};

// ---- Experience ----

struct TExpRow {
  const char* Name;
  int32_t Base;
  int32_t Inflation;
  int32_t Correction;
  int32_t Level;
  int32_t Expected;
};

class ExpTable : public testing::TestWithParam<TExpRow> {};

// Going from level n to n + 1 costs base + inflation * n + correction, and the result sums those
// steps below the asked level. With 300, 300 and 7, level 3 costs 607 + 907 = 1514. Level 1 and
// below have no steps and give 0.
TEST_P(ExpTable, SumsTheCurveAndCapsIt) {
  const auto& row = GetParam();
  EXPECT_EQ(ExpForLevel(row.Base, row.Inflation, row.Correction, row.Level), row.Expected);
}

// At level 2000000000 the sum must not overflow: a growing curve ends at kMaxExp, and a curve of
// zeros stays 0. Three steps of 5000000 pass the cap as well. A negative inflation lowers the
// step, as in 9999999 - 1 = 9999998.
INSTANTIATE_TEST_SUITE_P(
    Rows, ExpTable,
    testing::Values(TExpRow{"levelOne", 300, 300, 0, 1, 0}, TExpRow{"belowOne", 300, 300, 0, -5, 0},
                    TExpRow{"levelTwo", 300, 300, 0, 2, 600}, TExpRow{"levelThree", 300, 300, 0, 3, 1500},
                    TExpRow{"levelFour", 300, 300, 0, 4, 2700}, TExpRow{"correction", 300, 300, 7, 3, 1514},
                    TExpRow{"steepCapped", 5000000, 0, 0, 4, kMaxExp},
                    TExpRow{"hugeLevelCapped", 300, 300, 0, 2000000000, kMaxExp},
                    TExpRow{"flatHugeLevel", 0, 0, 0, 2000000000, 0},
                    TExpRow{"negativeInflationFirstStepCaps", 10000000, -10000000, 0, 2, 0},
                    TExpRow{"negativeInflationLater", 9999999, -1, 0, 2, 9999998}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(TVekgPlayerItem, DefaultsFollowTheHeroRecord) {
  TBattlerDataBase db;
  // With an initial level of 3, Exp starts at that level's threshold, 600 + 900 = 1500, and Hp and
  // Sp start full. NameOverride holds the single character \001 until a name is set, and GetName
  // then answers from the database.
  AddHero(10, 3);
  TVekgPlayerItem hero(1);
  EXPECT_EQ(hero.Level, 3);
  EXPECT_EQ(hero.Exp, 1500);
  EXPECT_EQ(hero.Hp, 130);
  EXPECT_EQ(hero.Sp, 23);
  EXPECT_EQ(hero.GetMaxHp(), 130);
  std::string name;
  hero.GetName(name);
  EXPECT_EQ(name, "Aldo");
  EXPECT_EQ(hero.NameOverride, "\001");
}

TEST(TVekgPlayerItem, GainExpClimbsAndQueuesTheLevelUpTexts) {
  TBattlerDataBase db;
  TVekPlayerItem& record = AddHero();
  auto& learnt = record.Skills.Add();
  learnt.Level = 3;
  learnt.SkillId = 1;
  TVekSkillItem& skill = db.AddSkill();
  skill.Name = "Fire";
  VekVocabulary->SetTerm(vtLevel, "Lv");
  VekVocabulary->SetTerm(vtLevelUp, "up!");
  VekVocabulary->SetTerm(vtSkillLearnt, " learnt");
  TVekgPlayerItem hero(1);
  TMessageLog log;
  hero.GainExp(1500, true);
  EXPECT_EQ(hero.Level, 3);
  EXPECT_TRUE(hero.HasSkill(1));
  // An octal escape takes at most three digits, so \001 ends before the 3, which is the level
  // between two \001 marks. A single line reports the climb from 1 to 3; the skill line follows
  // and an empty line closes the batch.
  EXPECT_EQ(log.Lines, (std::vector<std::string>{"Aldo  Lv\0013\001up!", "Fire learnt", ""}));
  log.Lines.clear();
  hero.GainExp(0, true);
  EXPECT_TRUE(log.Lines.empty());
  // 1500 - 1000 = 500 lies below the 600 of level 2, yet the level stays. The large gain after it
  // shows the upper ends: Exp stops at kMaxExp and the level at the hero's MaxLevel.
  hero.GainExp(-1000, true);
  EXPECT_EQ(hero.Exp, 500);
  EXPECT_EQ(hero.Level, 3) << "a negative gain never lowers the level";
  hero.GainExp(99999999, false);
  EXPECT_EQ(hero.Exp, kMaxExp);
  EXPECT_EQ(hero.Level, 99);
}

TEST(TVekgPlayerItem, LevelChangesAndHpCut) {
  TBattlerDataBase db;
  AddHero();
  TVekgPlayerItem hero(1);
  // RaiseLevel and LowerLevel move Exp to the threshold of the level reached: 2700 for level 4,
  // then 600 for level 2.
  hero.RaiseLevel(3, false);
  EXPECT_EQ(hero.Level, 4);
  EXPECT_EQ(hero.Exp, 2700);
  // Hp is filled to level 4's 140 so that the fall has something to cut: at level 2 the maximum is
  // 120 and Hp follows it. LoseExp then takes 1000 from 600, stops at 0 and, unlike a negative
  // GainExp, lowers the level.
  hero.Hp = hero.GetMaxHp();
  hero.LowerLevel(2);
  EXPECT_EQ(hero.Level, 2);
  EXPECT_EQ(hero.Exp, 600);
  EXPECT_EQ(hero.Hp, 120);
  hero.LoseExp(1000);
  EXPECT_EQ(hero.Level, 1);
  EXPECT_EQ(hero.Exp, 0);
}

TEST(TVekgPlayerItem, ParameterBonusesAreClamped) {
  TBattlerDataBase db;
  AddHero();
  TVekgPlayerItem hero(1);
  // Two limits apply. The bonus stops at 9999, and the sum 110 + 9999 is cut to 9999 again. The
  // attack bonus stops at -999, and 11 - 999 is lifted to 1.
  hero.AddParameterBonus(0, 20000);
  EXPECT_EQ(hero.MaxHpBonus, 9999);
  EXPECT_EQ(hero.GetMaxHp(), 9999);
  hero.AddParameterBonus(2, -5000);
  EXPECT_EQ(hero.AttackBonus, -999);
  EXPECT_EQ(hero.GetBaseAttack(), 1);
  // Hp stands at the old maximum, so when the bonus pulls max HP down to its floor of 1, the same
  // call has to cut Hp, or the hero would hold more than the maximum.
  hero.Hp = 9999;
  hero.SubParameterBonus(0, 20000);
  EXPECT_EQ(hero.GetMaxHp(), 1);
  EXPECT_EQ(hero.Hp, 1);
}

TEST(TVekgPlayerItem, SkillsStaySortedWithoutDuplicates) {
  TBattlerDataBase db;
  AddHero();
  TVekgPlayerItem hero(1);
  // The ids arrive out of order and 2 arrives twice, so the list has to insert in place and skip
  // what it already holds.
  for (int32_t id : {5, 2, 9, 2, 7}) {
    hero.LearnSkill(id);
  }
  EXPECT_EQ(hero.GetSkills(), (std::vector<int32_t>{2, 5, 7, 9}));
  hero.ForgetSkill(5);
  EXPECT_EQ(hero.GetSkills(), (std::vector<int32_t>{2, 7, 9}));
  // GetSkill takes a position, not an id. Three skills fill positions 0 to 2, so 3 and -1 both lie
  // outside and give 0.
  EXPECT_EQ(hero.GetSkill(3), 0);
  EXPECT_EQ(hero.GetSkill(-1), 0);
}

// ---- Battle commands ----

struct TCommandRow {
  const char* Name;
  std::array<int32_t, 7> Before;
  int32_t Command;
  bool Add;
  std::array<int32_t, 7> After;
};

class EditCommandsTable : public testing::TestWithParam<TCommandRow> {};

// The 9 in the seventh place of each row is a marker that must come through unchanged; a shift
// that runs one entry too far would move or overwrite it.
TEST_P(EditCommandsTable, EditsTheSixUsedEntries) {
  const auto& row = GetParam();
  std::array<int32_t, 7> commands = row.Before;
  EditCommandList(commands, row.Command, row.Add);
  EXPECT_EQ(commands, row.After);
}

// Adding puts the command after the last positive entry and pushes a 0 found there one place
// along; a command already present or a full list changes nothing. Removing closes the gap and
// fills the end with -1. Removing command 0 clears the list to one 0 followed by -1.
INSTANTIATE_TEST_SUITE_P(
    Rows, EditCommandsTable,
    testing::Values(
        TCommandRow{"addAfterTheLast", {1, 2, 0, -1, -1, -1, 9}, 5, true, {1, 2, 5, 0, -1, -1, 9}},
        TCommandRow{"addPresent", {1, 2, 0, -1, -1, -1, 9}, 2, true, {1, 2, 0, -1, -1, -1, 9}},
        TCommandRow{"addToFull", {1, 2, 3, 4, 5, 6, 9}, 7, true, {1, 2, 3, 4, 5, 6, 9}},
        TCommandRow{"addAtTheEnd", {1, 2, 3, 4, 5, -1, 9}, 7, true, {1, 2, 3, 4, 5, 7, 9}},
        TCommandRow{"remove", {1, 2, 3, 0, -1, -1, 9}, 2, false, {1, 3, 0, -1, -1, -1, 9}},
        TCommandRow{"removeLast", {1, 2, 3, 4, 5, 6, 9}, 6, false, {1, 2, 3, 4, 5, -1, 9}},
        TCommandRow{"removeAll", {1, 2, 3, 4, 5, 6, 9}, 0, false, {0, -1, -1, -1, -1, -1, 9}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(TVekgPlayerItem, EditBattleCommandsCopiesTheHeroListFirst) {
  TBattlerDataBase db;
  TVekPlayerItem& record = AddHero();
  record.BattleCommands.Ids[0] = 1;
  record.BattleCommands.Ids[1] = 2;
  record.BattleCommands.Ids[2] = 0;
  VekBattle->Commands.Reset(6);
  TVekgPlayerItem hero(1);
  EXPECT_EQ(hero.GetBattleCommand(0), 1);
  // The battle settings hold six commands, so 7 is turned away before the hero gets a list of its
  // own. Command 5 is accepted, and the copy goes from 1, 2, 0 to 1, 2, 5, 0.
  hero.EditBattleCommands(7, true);
  EXPECT_FALSE(hero.CommandsChanged) << "a command beyond the battle settings is ignored";
  hero.EditBattleCommands(5, true);
  EXPECT_TRUE(hero.CommandsChanged);
  EXPECT_EQ(hero.GetBattleCommand(2), 5);
  EXPECT_EQ(hero.GetBattleCommand(3), 0);
  EXPECT_EQ(hero.GetBattleCommand(6), -1);
  EXPECT_EQ(record.BattleCommands.Ids[2], 0) << "the database keeps its list";
}

// ---- Hits ----

struct THitRow {
  const char* Name;
  bool Skill;
  int32_t Repeat;
  bool Dual;
  int32_t Factor;
  int32_t Expected;
};

class HitTotalTable : public testing::TestWithParam<THitRow> {};

// A weapon attack gives (Repeat + 1) * Factor, doubled for Dual: one repeat with two weapons is 2
// * 2 * 1 = 4. A skill leaves Repeat and Dual out and uses Factor alone, raised to at least 1.
TEST_P(HitTotalTable, CountsRepeatDualAndFactor) {
  const auto& row = GetParam();
  EXPECT_EQ(HitTotalOf(row.Skill, row.Repeat, row.Dual, row.Factor), row.Expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, HitTotalTable,
                         testing::Values(THitRow{"plain", false, 0, false, 1, 1},
                                         THitRow{"repeat", false, 2, false, 1, 3},
                                         THitRow{"dualRepeatOne", false, 1, true, 1, 4},
                                         THitRow{"factor", false, 0, false, 3, 3},
                                         THitRow{"dualFactor", false, 0, true, 2, 4},
                                         THitRow{"skillIgnoresTheWeapon", true, 5, true, 1, 1},
                                         THitRow{"skillFactor", true, 0, false, 3, 3},
                                         THitRow{"factorAtLeastOne", true, 0, false, 0, 1}),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---- Class change ----

class ChangeClassTest : public testing::Test {
 protected:
  // The class differs from the hero in its curves, first battle command and TwoWeapons, so a test
  // can tell which of the two a value came from. Its one skill comes at level 1, within reach of a
  // hero at any level.
  void SetUp() override {
    TVekPlayerItem& record = AddHero();
    record.BattleCommands.Ids[0] = 1;
    TVekJobItem& job = VekJob->GetOrCreate(1);
    job.ExpBase = 300;
    job.ExpInflation = 300;
    job.ExpCorrection = 0;
    for (int32_t level = 1; level <= 99; ++level) {
      job.SetParameter(0, level, 50 + 5 * level);
      job.SetParameter(1, level, 10);
      for (int32_t kind = 2; kind < 6; ++kind) {
        job.SetParameter(kind, level, 5 + level);
      }
    }
    job.BattleCommands.Ids[0] = 4;
    job.TwoWeapons = 1;
    auto& learning = job.Skills.Add();
    learning.Level = 1;
    learning.SkillId = 3;
    db.AddSkill().Name = "One";
    db.AddSkill().Name = "Two";
    db.AddSkill().Name = "Three";
  }

  // As a member it is built before SetUp runs, which fills the global catalogs, and it outlives
  // the heroes made inside each test.
  TBattlerDataBase db;
};

TEST_F(ChangeClassTest, KeepParametersKeepsTheEffectiveValues) {
  TVekgPlayerItem hero(1);
  hero.RaiseLevel(9, false);
  hero.LearnSkill(1);
  hero.Hp = 50;
  const int32_t maxHp = hero.GetMaxHp();
  const int32_t attack = hero.GetAttack();
  // The arguments are the class, a level setting (0 keeps level 10), the skill mode, the parameter
  // mode and whether to queue messages. At level 10 the class gives 100 max HP and 15 attack, so
  // parameter mode 0 has to make up 100 and 5 to hold 200 and 20.
  hero.ChangeClass(1, 0, 0, 0, false);
  EXPECT_EQ(hero.ClassOverride, 1);
  EXPECT_EQ(hero.Level, 10);
  EXPECT_EQ(hero.GetMaxHp(), maxHp);
  EXPECT_EQ(hero.GetAttack(), attack);
  EXPECT_EQ(hero.GetSkills(), (std::vector<int32_t>{1})) << "skill mode 0 restores the old skills";
  EXPECT_EQ(hero.GetBattleCommand(0), 4);
  EXPECT_EQ(hero.TwoWeapons, 1);
  EXPECT_EQ(hero.Hp, 50);
  EXPECT_FALSE(hero.ClassChanged);
}

TEST_F(ChangeClassTest, ParameterModes) {
  struct TRow {
    int32_t Mode;
    int32_t MaxHp;
    int32_t Attack;
  };
  // Level 10: hero max HP 200, attack 20; class max HP 100, attack 15; class level 1: 55 and 6.
  for (const TRow& row : {TRow{0, 200, 20}, TRow{1, 100, 10}, TRow{2, 55, 6}, TRow{3, 100, 15}}) {
    // Mode 0 keeps the old values, 1 halves them, 2 takes the class at level 1 and 3 the class at
    // the current level. Modes 1 and 3 agree on max HP, so only attack tells them apart. Each row
    // needs a new hero, since a change alters the values the next would start from.
    TVekgPlayerItem hero(1);
    hero.RaiseLevel(9, false);
    hero.ChangeClass(1, 0, 1, row.Mode, false);
    EXPECT_EQ(hero.GetMaxHp(), row.MaxHp) << row.Mode;
    EXPECT_EQ(hero.GetAttack(), row.Attack) << row.Mode;
  }
}

TEST_F(ChangeClassTest, ModeTwoWithoutAClassUsesTheHeroCurves) {
  TVekgPlayerItem hero(1);
  hero.RaiseLevel(9, false);
  // With class 0 there is no class curve to read, so mode 2 takes the hero's own level 1 values,
  // 100 + 10 and 10 + 1, although the hero stands at level 10.
  hero.ChangeClass(0, 0, 1, 2, false);
  EXPECT_EQ(hero.GetMaxHp(), 110);
  EXPECT_EQ(hero.GetBaseAttack(), 11);
}

TEST_F(ChangeClassTest, SkillModesAndMessages) {
  TMessageLog log;
  TVekgPlayerItem hero(1);
  hero.LearnSkill(1);
  // Skill mode 1 drops the old skills and keeps what the class teaches, while mode 2 further down
  // merges both. The message is the bare skill name because this test sets no vtSkillLearnt term.
  hero.ChangeClass(1, 1, 1, 0, true);
  EXPECT_EQ(hero.Level, 1);
  EXPECT_EQ(hero.GetSkills(), (std::vector<int32_t>{3}));
  EXPECT_EQ(log.Lines, (std::vector<std::string>{"Three"}));
  TVekgPlayerItem merged(1);
  merged.LearnSkill(1);
  merged.ChangeClass(1, 0, 2, 0, false);
  EXPECT_EQ(merged.GetSkills(), (std::vector<int32_t>{1, 3}));
}

TEST_F(ChangeClassTest, ADeadHeroStaysDead) {
  TVekgPlayerItem hero(1);
  // Recalculating the parameters must not lift Hp off 0, or a class change would revive the hero.
  hero.Hp = 0;
  hero.ChangeClass(1, 0, 0, 0, false);
  EXPECT_EQ(hero.Hp, 0);
}

// ---- Save section ----

std::vector<uint8_t> Saved(TCatalogBaseItem& item) {
  // The stream owns its memory, so the bytes are copied out before it goes out of scope.
  TMemoryStream stream;
  item.SaveToStream(stream);
  const auto* bytes = static_cast<const uint8_t*>(stream.Memory());
  return std::vector<uint8_t>(bytes, bytes + stream.Size());
}

TEST(TVekgPlayerItem, SaveRoundTripsByteForByte) {
  TBattlerDataBase db;
  AddHero();
  db.AddStatus(50);
  db.AddStatus(50);
  TVekgPlayerItem hero(1);
  hero.SetName("Bea");
  hero.SetSprite("Other", 2, true);
  hero.RaiseLevel(4, false);
  hero.LearnSkill(3);
  hero.LearnSkill(1);
  hero.SetEquipment(2, 0);
  hero.SetStatusTurns(2, 3);
  hero.ClassOverride = 0;
  hero.Row = 1;
  hero.AttackBonus = -5;
  // Comparing the bytes of a second save covers each field the section writes, while the getters
  // below guard against a value lost in both directions. The skills were learnt as 3, 1 and come
  // back sorted.
  const std::vector<uint8_t> first = Saved(hero);
  TMemoryStream stream;
  stream.WriteBuffer(first.data(), static_cast<int64_t>(first.size()));
  stream.SetPosition(0);
  TVekgPlayerItem copy(1);
  copy.LoadFromStream(stream);
  EXPECT_EQ(Saved(copy), first);
  EXPECT_EQ(copy.GetSkills(), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(copy.GetStatusTurns(2), 3);
  EXPECT_EQ(copy.Level, 5);
  std::string name;
  copy.GetName(name);
  EXPECT_EQ(name, "Bea");
}

}  // namespace
}  // namespace qw

namespace qw {
namespace {

TEST(TVekgPlayer, TheListRoundTripsAndGainsHeroesAddedToTheDatabase) {
  TBattlerDataBase db;
  AddHero();
  AddHero().Name = "Bea";
  TVekgPlayer list;
  list.GetById(2).SetName("Cid");
  list.GetById(1).GainExp(700, false);
  TMemoryStream first;
  list.SaveToStream(first);
  // The save holds two heroes and the database now three, so loading must leave hero 3 in the
  // list. Deleting it again makes the second save comparable with the first.
  AddHero().Name = "Dan";
  first.SetPosition(0);
  TVekgPlayer loaded;
  loaded.LoadFromStream(first);
  EXPECT_EQ(loaded.Count(), 3);
  std::string name;
  loaded.GetById(2).GetName(name);
  EXPECT_EQ(name, "Cid");
  EXPECT_EQ(loaded.GetById(1).Level, 2);
  loaded.Delete(3);
  TMemoryStream second;
  loaded.SaveToStream(second);
  // The sizes are asserted first because std::equal reads first.Size() bytes from the second
  // stream as well.
  ASSERT_EQ(second.Size(), first.Size());
  EXPECT_TRUE(std::equal(first.Memory(), first.Memory() + first.Size(), second.Memory()));
  EXPECT_THROW(loaded.GetById(9), Exception);
}

TEST(TVekgUnitItem, AFlashOfNoFramesShowsOnce) {
  TBattlerDataBase db;
  test::TTestUnit unit;
  // With a duration of 0 the strength stays at 12 until the next UpdateEffects, so the flash is
  // still visible for one frame.
  unit.StartFlash(31, 31, 31, 12, 0);
  EXPECT_DOUBLE_EQ(unit.FlashStrength, 12);
  unit.UpdateEffects();
  EXPECT_DOUBLE_EQ(unit.FlashStrength, 0);
}

}  // namespace
}  // namespace qw
