// Battle rules as tables: monster pattern weights, start gauges and placement, automatic scores, the
// running time of battle animations, and damaged hero save sections.
#include <gtest/gtest.h>

#include "data/VD_Animation.h"
#include "data/VD_Battle.h"
#include "media/Sonvara.h"
#include "unit/world/BattlerTestSupport.h"
#include "world/AutoBattle.h"
#include "world/BattleAnimation.h"
#include "world/BattleRandom.h"
#include "world/BattleSetup.h"
#include "world/VGD_Monster.h"
#include "world/VGD_Player.h"

namespace qw {
namespace {

// ---- Monster patterns ----

struct TWeightRow {
  // GoogleTest joins this onto the test's name, so it must be unique in the table and hold just
  // letters, digits or underscores.
  const char* Name;
  std::vector<int32_t> Ratings;
  // One weight per rating, in the same order, so an empty rating list expects an empty weight
  // list.
  std::vector<int32_t> Weights;
};

class PatternWeightTable : public testing::TestWithParam<TWeightRow> {};

// A weight is the rating less the best rating plus 10, cut at zero. With a best of 50, 45 gives 45
// - 50 + 10 = 5 and 30 gives -10, which becomes 0. Ratings of zero or less weigh nothing even when
// they lie near the best: in {0, 5} the formula alone would give the first pattern 5.
TEST_P(PatternWeightTable, KeepsPatternsWithinNineOfTheBest) {
  EXPECT_EQ(PatternWeights(GetParam().Ratings), GetParam().Weights);
}

INSTANTIATE_TEST_SUITE_P(Rows, PatternWeightTable,
                         testing::Values(TWeightRow{"fiftyFortyFiveThirty", {50, 45, 30}, {10, 5, 0}},
                                         TWeightRow{"allZero", {0, 0}, {0, 0}},
                                         TWeightRow{"zeroNeverChosen", {0, 5}, {0, 10}},
                                         TWeightRow{"negativeWeighsZero", {-20, 3}, {0, 10}},
                                         TWeightRow{"ties", {7, 7, 6}, {10, 10, 9}},
                                         TWeightRow{"empty", {}, {}}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The weights lie end to end as ranges: draws 0 to 9 belong to index 0 and 10 to 14 to index 1. A
// draw equal to the total of 15 lies past them all and gives -1, so callers must draw below the
// total. When the weights add up to zero there is no valid draw, and even 0 gives -1.
TEST(PickWeighted, FindsTheRangeOfTheDraw) {
  const std::vector<int32_t> weights{10, 5, 0};
  EXPECT_EQ(PickWeighted(weights, 0), 0);
  EXPECT_EQ(PickWeighted(weights, 9), 0);
  EXPECT_EQ(PickWeighted(weights, 10), 1);
  EXPECT_EQ(PickWeighted(weights, 14), 1);
  EXPECT_EQ(PickWeighted(weights, 15), -1);
  EXPECT_EQ(PickWeighted({0, 0}, 0), -1);
}

// ---- Start gauges and placement ----

struct TGaugeRow {
  // Plain number of the battle condition; the rows cover 0 to 4.
  int32_t Condition;
  bool FirstStrike;
  bool Preemptive;
  int32_t Monster;
  int32_t Player;
};

class StartGaugeTable : public testing::TestWithParam<TGaugeRow> {};

// Condition 0 starts both sides at half. A first strike there empties the monsters' gauge and
// fills the player's, while the preemptive flag fills the player's alone. Conditions 1 and 3
// favour the player and 2 and 4 the monsters; in condition 2 the preemptive flag does not help,
// and the player still starts at 0.
TEST_P(StartGaugeTable, ByConditionAndFirstStrike) {
  const auto& row = GetParam();
  EXPECT_EQ(MonsterStartGauge(row.Condition, row.FirstStrike), row.Monster);
  EXPECT_EQ(PlayerStartGauge(row.Condition, row.FirstStrike, row.Preemptive), row.Player);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, StartGaugeTable,
    testing::Values(TGaugeRow{0, false, false, GaugeMax / 2, GaugeMax / 2},
                    TGaugeRow{0, true, false, 0, GaugeMax}, TGaugeRow{0, false, true, GaugeMax / 2, GaugeMax},
                    TGaugeRow{1, false, false, 0, GaugeMax}, TGaugeRow{2, false, true, GaugeMax, 0},
                    TGaugeRow{3, true, false, 0, GaugeMax}, TGaugeRow{4, false, false, GaugeMax, 0}));

struct THomeRow {
  const char* Name;
  int32_t Condition;
  int32_t BattleX;
  // 0 is the front row, which stands 24 pixels further left than the back row.
  int32_t Row;
  int32_t Expected;
};

class HomeXTable : public testing::TestWithParam<THomeRow> {};

// The front row subtracts 24, so 220 becomes 196, and 30 becomes 6, which is raised to the minimum
// of 24. Condition 2 mirrors on a width of 320 first and shifts afterwards: 320 - 30 = 290 for the
// back row and 290 - 24 = 266 for the front. Shifting and raising before mirroring would give 296
// instead.
TEST_P(HomeXTable, ShiftsMirrorsAndKeepsTwentyFour) {
  const auto& row = GetParam();
  EXPECT_EQ(ManualHomeX(row.Condition, row.BattleX, row.Row), row.Expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, HomeXTable,
                         testing::Values(THomeRow{"frontRaised", 0, 30, 0, 24},
                                         THomeRow{"back", 0, 30, 1, 30}, THomeRow{"front", 0, 220, 0, 196},
                                         THomeRow{"backAttackFront", 2, 30, 0, 266},
                                         THomeRow{"backAttackBack", 2, 30, 1, 290}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(MonsterPlacement, ConditionFixUpsAndScreenBounds) {
  EXPECT_EQ(FixMonsterCondition(3, true, 1, 3), 1) << "surround needs two party members";
  // A false flag turns condition 3 into 1 whatever the party's size; here four members do not save
  // it.
  EXPECT_EQ(FixMonsterCondition(3, false, 4, 3), 1);
  EXPECT_EQ(FixMonsterCondition(3, true, 2, 1), 3);
  EXPECT_EQ(FixMonsterCondition(4, true, 4, 1), 2) << "pincer needs two present monsters";
  EXPECT_EQ(FixMonsterCondition(4, true, 1, 2), 4);
  EXPECT_EQ(FixMonsterCondition(2, false, 1, 1), 2);
  // The picture's centre stays between half its height and 230 less that half. At height 40 this
  // is 20 to 210.
  EXPECT_EQ(ClampMonsterY(10, 40), 20);
  EXPECT_EQ(ClampMonsterY(300, 40), 210);
  // At height 240 the lower limit, 120, exceeds the upper one, 230 - 120 = 110. Just one limit is
  // applied to a value: 10 rises to 120 and is not cut again, while 200 falls to 110 and is not
  // raised again.
  EXPECT_EQ(ClampMonsterY(10, 240), 120);
  EXPECT_EQ(ClampMonsterY(200, 240), 110) << "a picture taller than 230 follows the stated rule";
}

// ---- Automatic scores ----

struct TScoreRow {
  const char* Name;
  // Calculated while the rows are built, before a test body runs, so the score functions must not
  // depend on a database or on state set by a fixture.
  double Score;
  double Expected;
};

class AutoScoreTable : public testing::TestWithParam<TScoreRow> {};

TEST_P(AutoScoreTable, ExpectedEffectRatios) {
  EXPECT_DOUBLE_EQ(GetParam().Score, GetParam().Expected);
}

// Damage counts as a share of the target's HP, at most 1, less a quarter of the SP share: 50/100 -
// (10/40)/4 = 0.4375. The first living target turns that into 0.4375 * 1.5 + 0.5 = 1.15625.
// Healing is limited by the missing HP and loses an eighth of the SP share: 0.6 - 0.03125 =
// 0.56875. An attack that kills the first target gives 1 * 1.5 = 1.5, then 2.75, then 4.125 after
// a last factor of 1.5, and the draw adds hundredths.
INSTANTIATE_TEST_SUITE_P(
    Rows, AutoScoreTable,
    testing::Values(TScoreRow{"enemyHalfLessSp", EnemySkillScore(50, 100, 10, 40, false), 0.4375},
                    TScoreRow{"enemyFirstLiving", EnemySkillScore(50, 100, 10, 40, true), 1.15625},
                    TScoreRow{"enemyKills", EnemySkillScore(500, 100, 0, 0, false), 1.5},
                    TScoreRow{"enemyNoSpCostCutBelowZero", EnemySkillScore(1, 100, 40, 40, false), 0},
                    TScoreRow{"allyHeal", AllySkillScore(60, 10, 100, 10, 40), 0.56875},
                    TScoreRow{"allyFull", AllySkillScore(90, 100, 100, 0, 40), 0},
                    TScoreRow{"revive", ReviveSkillScore(500), 1.5},
                    TScoreRow{"attackKillsFirst", AttackScore(999, 30, true, 0), 4.125},
                    TScoreRow{"attackKillsFirstDraw", AttackScore(999, 30, true, 99), 5.115},
                    TScoreRow{"attackHalf", AttackScore(15, 30, false, 20), 0.95},
                    TScoreRow{"attackNothing", AttackScore(0, 30, false, 50), 0}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- Battle animations ----

TEST(AnimationRunFrames, TheEarlierLimit) {
  // Each unit of the first two arguments lasts two frames. The second one limits the run just for
  // the screen scope: 4 gives 8 there, but with scope 0 the run stays at 2 * 10 = 20.
  EXPECT_EQ(AnimationRunFrames(10, 20, 0), 20);
  EXPECT_EQ(AnimationRunFrames(10, 4, 0), 20);
  EXPECT_EQ(AnimationRunFrames(10, 4, kAnimationScreen), 8);
  EXPECT_EQ(AnimationRunFrames(10, 20, kAnimationScreen), 20);
  EXPECT_EQ(AnimationRunFrames(0, 0, -1), 0);
}

// The sound hook is a plain function pointer and cannot capture locals, so the recorder reaches
// the test through these globals. The pointer must be set before a sound is played.
std::vector<int32_t>* SoundCounters = nullptr;
int32_t CurrentCounter = 0;

void RecordSound(const char* /*fileName*/, int32_t /*volume*/, int32_t /*tempo*/, int32_t /*balance*/) {
  SoundCounters->push_back(CurrentCounter);
}

TEST(TBattleAnimationPlayer, TenFramesPlaySoundsOnOddCountersAndEndAtTwenty) {
  test::TBattlerDataBase db;
  // Clearing first makes the new animation number 1, the id passed to Start below.
  VekAnimation->Clear();
  TVekAnimationItem& animation = VekAnimation->Add();
  animation.Patterns.Reset(10);
  for (int32_t frame = 1; frame <= 10; ++frame) {
    auto& timing = animation.Timings.Add();
    timing.Frame = frame;
    timing.Sound.Name = "Hit";
    timing.FlashScope = 1;
    timing.FlashRed = 31;
    timing.FlashPower = 10 + frame;
  }
  std::vector<int32_t> sounds;
  SoundCounters = &sounds;
  // The hook is global, so it is put back before the expectations; other tests would otherwise
  // keep calling the recorder.
  const TSonvaraSoundProc saved = SonvaraPlaySoundEx;
  SonvaraPlaySoundEx = &RecordSound;
  test::TTestUnit target;
  target.Hp = 10;
  TBattleAnimationPlayer player;
  player.Start(1, 0, 0);
  int32_t flashes = 0;
  int32_t ended = -1;
  // The limit of 25 leaves room past the expected end, so an animation that runs too long fails
  // the check instead of looping forever.
  for (CurrentCounter = 1; CurrentCounter <= 25 && ended < 0; ++CurrentCounter) {
    // Reset on each pass, so a flash counts just when this Update has set it.
    target.FlashStrength = 0;
    player.Update(
        false, [&](int32_t position) -> TVekgUnitItem* { return position == 0 ? &target : nullptr; }, 1);
    if (!player.Running) {
      ended = CurrentCounter;
    } else if (target.FlashStrength > 0) {
      ++flashes;
    }
  }
  SonvaraPlaySoundEx = saved;
  EXPECT_EQ(ended, 20);
  // Ten frames of two counters each give 20. The flash shows on both counters of a frame, but the
  // update that ends the run, number 20, is not counted. Sounds start on the first counter of a
  // frame, hence the odd numbers.
  EXPECT_EQ(flashes, 19);
  EXPECT_EQ(sounds, (std::vector<int32_t>{1, 3, 5, 7, 9, 11, 13, 15, 17, 19}));
}

TEST(TBattleAnimationPlayer, PartySideWithoutAnAnimationEndsAtOnce) {
  test::TBattlerDataBase db;
  TBattleAnimationPlayer player;
  // Id 0 plays no animation, yet Start still marks the player as running; the next Update ends it
  // for the party side.
  player.Start(0, 0, 0);
  EXPECT_TRUE(player.Running);
  player.Update(
      false, [](int32_t) -> TVekgUnitItem* { return nullptr; }, 0);
  EXPECT_FALSE(player.Running);
  player.Start(0, 0, 0);
  for (int32_t i = 0; i < 19; ++i) {
    player.Update(
        true, [](int32_t) -> TVekgUnitItem* { return nullptr; }, 0);
  }
  EXPECT_TRUE(player.Running);
  player.Update(
      true, [](int32_t) -> TVekgUnitItem* { return nullptr; }, 0);
  EXPECT_FALSE(player.Running) << "the monster side waits 20 frames";
}

// ---- Damaged hero sections ----

// Writes a hero section of hand-made chunks: (id, bytes) pairs, then the end mark.
std::vector<uint8_t> Section(const std::vector<std::pair<int32_t, std::vector<uint8_t>>>& chunks) {
  std::vector<uint8_t> bytes;
  for (const auto& [id, data] : chunks) {
    bytes.push_back(static_cast<uint8_t>(id));
    // The size takes a single byte, so hand-made chunks must stay short. It is the true length,
    // which keeps the damage inside the data rather than in the framing.
    bytes.push_back(static_cast<uint8_t>(data.size()));
    bytes.insert(bytes.end(), data.begin(), data.end());
  }
  bytes.push_back(0);
  return bytes;
}

struct TDamageRow {
  const char* Name;
  std::vector<std::pair<int32_t, std::vector<uint8_t>>> Chunks;
};

class DamagedHeroTable : public testing::TestWithParam<TDamageRow> {};

TEST_P(DamagedHeroTable, LoadsAndAnswersWithoutAFault) {
  test::TBattlerDataBase db;
  VekPlayer->Add().Name = "Aldo";
  db.AddStatus(50);
  const std::vector<uint8_t> bytes = Section(GetParam().Chunks);
  TMemoryStream stream;
  stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  stream.SetPosition(0);
  TVekgPlayerItem hero(1);
  // Loading may stop halfway, so the checks below must hold for a partly filled hero as well as
  // for a complete one.
  try {
    hero.LoadFromStream(stream);
  } catch (const Exception&) {
    // A clear error is acceptable; a fault is not.
  }
  EXPECT_LE(hero.SkillCount(), 64);
  EXPECT_GE(hero.Level, 1);
  EXPECT_LE(hero.Level, 99);
  EXPECT_GE(hero.GetMaxHp(), 1);
  // These results are not compared; the calls have to return on whatever state the loading left
  // behind.
  hero.GetBaseAttack();
  hero.GetAttack();
  hero.GetStatusTurns(1);
  hero.GainExp(100, false);
  hero.LoseExp(1000);
  hero.LearnSkill(4);
  hero.GetSkills();
  hero.GetWeaponAnimation();
  hero.GetCriticalChance();
  hero.GetAttributeRank(1);
  hero.GetStatusRank(1);
  TMemoryStream out;
  hero.SaveToStream(out);
  // A damaged count must not be carried into the saved section as a huge block.
  EXPECT_LT(out.Size(), 4096);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DamagedHeroTable,
    testing::Values(TDamageRow{"skillCountPastItsBlock", {{51, {0x7F}}, {52, {1, 0}}}},
                    TDamageRow{"hugeSkillCount", {{51, {0x8F, 0xFF, 0xFF, 0xFF, 0x7F}}, {52, {1, 0, 2, 0}}}},
                    TDamageRow{"negativeSkillCount", {{51, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}}, {52, {1, 0}}}},
                    TDamageRow{"oddSkillBlock", {{51, {2}}, {52, {1, 0, 2}}}},
                    TDamageRow{"conditionCountPastItsBlock", {{81, {0x7F}}, {82, {1, 0}}}},
                    TDamageRow{"hugeLevel", {{31, {0x87, 0xFF, 0xFF, 0xFF, 0x7F}}}},
                    TDamageRow{"negativeLevel", {{31, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}}}},
                    TDamageRow{"unknownEquipment", {{61, {0xFF, 0xFF, 0x34, 0x12, 9, 0, 0, 0, 1, 0}}}},
                    TDamageRow{"shortEquipmentBlock", {{61, {1, 0, 2}}}},
                    TDamageRow{"unknownClass", {{90, {0x87, 0x68}}}},
                    TDamageRow{"negativeClass", {{90, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}}}},
                    TDamageRow{"cutShort", {{1, {5, 'A'}}}}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace qw
