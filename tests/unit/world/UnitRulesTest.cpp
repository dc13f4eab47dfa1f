// The battler base: effective parameters, modifiers, conditions with their priorities, HP and SP
// changes, damage formulas, SP cost and turn tests.
#include <gtest/gtest.h>

#include "unit/world/BattlerTestSupport.h"
#include "world/BattleRandom.h"

namespace qw {
namespace {

using test::TBattlerDataBase;
using test::TTestUnit;

// ---- Effective parameters ----

struct TEffectiveRow {
  const char* Name;
  int32_t Base;
  int32_t Modifier;
  // 0 halves and 1 doubles; the other modes used here, -1 and 2, leave the value alone.
  int32_t Mode;
  int32_t Expected;
};

class EffectiveParameterTable : public testing::TestWithParam<TEffectiveRow> {};

// The sum is clamped before the mode applies, so the result can leave the clamped range. 10 - 50
// is raised to 1 and halves to 0, while 9999 + 500 is cut to 9999 and doubles to 19998. Halving
// truncates: 101 gives 50.
TEST_P(EffectiveParameterTable, ClampsThenAppliesTheFirstMode) {
  const auto& row = GetParam();
  EXPECT_EQ(EffectiveParameter(row.Base, row.Modifier, row.Mode), row.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, EffectiveParameterTable,
    testing::Values(TEffectiveRow{"plain", 100, 5, -1, 105}, TEffectiveRow{"halved", 101, 0, 0, 50},
                    TEffectiveRow{"doubled", 100, 0, 1, 200}, TEffectiveRow{"otherMode", 100, 0, 2, 100},
                    TEffectiveRow{"floorOne", 10, -50, -1, 1}, TEffectiveRow{"halvedFloor", 10, -50, 0, 0},
                    TEffectiveRow{"doubledPastCap", 9999, 500, 1, 19998}),
    [](const auto& info) { return std::string(info.param.Name); });

// The search stops at the lowest held id that affects the parameter. With only condition 2 held,
// attack 100 is halved to 50. Once condition 1 is held too, its mode 2 decides and leaves 100, and
// the halving of condition 2 is not reached.
TEST(TVekgUnitItem, FirstHeldConditionDecidesEvenWhenItChangesNothing) {
  TBattlerDataBase db;
  auto& neutral = db.AddStatus(50);  // id 1, mode 2 on attack
  neutral.AffectsAttack = 1;
  neutral.ParameterMode = 2;
  auto& halving = db.AddStatus(50);  // id 2
  halving.AffectsAttack = 1;
  halving.ParameterMode = 0;
  TTestUnit unit;
  unit.Hp = 10;
  unit.SetStatusTurns(2, 1);
  EXPECT_EQ(unit.GetAttack(), 50);
  unit.SetStatusTurns(1, 1);
  EXPECT_EQ(unit.GetAttack(), 100);
  EXPECT_EQ(unit.GetDefense(), 100);  // the flags are per parameter
}

// For a base of 101 the modifier may run from -50, half the base truncated, to 101. The return
// value is the change really made, not the one asked for: going from -50 up to 101 reports 151.
TEST(TVekgUnitItem, AddParameterModStaysWithinHalfBaseBelowAndBaseAbove) {
  TBattlerDataBase db;
  TTestUnit unit;
  unit.Base[0] = 101;
  EXPECT_EQ(unit.AddParameterMod(2, -1000), -50);
  EXPECT_EQ(unit.ParameterMods[0], -50);
  EXPECT_EQ(unit.AddParameterMod(2, 1000), 151);
  EXPECT_EQ(unit.ParameterMods[0], 101);
  // SubParameterMod reports the amount taken off as a positive number.
  EXPECT_EQ(unit.SubParameterMod(2, 1), 1);
  // Parameter 2 is kept in slot 0, and the numbers 1 and 6 fall outside the accepted ones: they
  // return 0 and touch no slot.
  EXPECT_EQ(unit.AddParameterMod(1, 10), 0);
  EXPECT_EQ(unit.AddParameterMod(6, 10), 0);
  EXPECT_EQ(unit.ParameterMods[1] + unit.ParameterMods[2] + unit.ParameterMods[3], 0);
}

// ---- Conditions ----

TEST(TVekgUnitItem, PriorityFortyIsRemovedByFiftyAndFortyOneStays) {
  TBattlerDataBase db;
  db.AddStatus(100);  // 1 death
  db.AddStatus(50);   // 2
  db.AddStatus(40);   // 3
  db.AddStatus(41);   // 4
  TTestUnit unit;
  unit.Hp = 10;
  unit.AddStatus(2);
  unit.AddStatus(3);
  EXPECT_EQ(unit.GetStatusTurns(3), 0) << "40 <= 50 - 10 is removed at once";
  // Condition 2 has priority 50, so its limit is 40. 41 lies just above it and both conditions
  // stay.
  unit.AddStatus(4);
  EXPECT_EQ(unit.GetStatusTurns(4), 1);
  EXPECT_EQ(unit.GetStatusTurns(2), 1);
  // Adding condition 1 also sets HP to 0. Its limit is 100 - 10 = 90, so both 50 and 41 are
  // removed.
  unit.AddStatus(1);
  EXPECT_EQ(unit.Hp, 0);
  EXPECT_EQ(unit.GetStatusTurns(1), 1);
  EXPECT_EQ(unit.GetStatusTurns(2), 0) << "death removes what lies 10 below it";
  EXPECT_EQ(unit.GetStatusTurns(4), 0);
  EXPECT_EQ(unit.GetTopStatus(), 1);
}

TEST(TVekgUnitItem, TopStatusesGoByPriorityLaterIdWinningTies) {
  TBattlerDataBase db;
  db.AddStatus(20);  // 1
  db.AddStatus(30);  // 2
  db.AddStatus(30);  // 3
  db.AddStatus(25);  // 4
  TTestUnit unit;
  for (int32_t id : {1, 2, 3, 4}) {
    unit.SetStatusTurns(id, 1);
  }
  unit.UpdateTopStatuses();
  // Ids 3 and 2 tie at priority 30 and the later one goes first, then come 4 with 25 and 1 with
  // 20. The unused fifth slot holds 0.
  EXPECT_EQ(unit.TopStatuses, (std::array<int32_t, 5>{3, 2, 4, 1, 0}));
  EXPECT_EQ(unit.GetTopStatus(), 3);
}

TEST(TVekgUnitItem, RestrictionsAndRatios) {
  TBattlerDataBase db;
  db.AddStatus(100, 1);               // death, cannot act, no recovery
  db.AddStatus(50, 2).HitRatio = 70;  // berserk
  db.AddStatus(50, 3).HitRatio = 40;  // confused
  auto& sleep = db.AddStatus(50, 1);  // asleep, recovers
  // The chance to recover is what sets sleep apart from death below: both stop the unit from
  // acting, but only the condition without recovery makes it incapacitated.
  sleep.ReleaseChance = 30;
  TTestUnit unit;
  unit.Hp = 5;
  EXPECT_TRUE(unit.ActsNormally());
  EXPECT_EQ(unit.GetStatusHitRatio(), 100);
  unit.SetStatusTurns(2, 1);
  unit.SetStatusTurns(3, 1);
  EXPECT_TRUE(unit.IsBerserk());
  EXPECT_TRUE(unit.IsConfused());
  EXPECT_FALSE(unit.ActsNormally());
  // The lower of 70 and 40 counts; the ratios are not multiplied, which would give 28.
  EXPECT_EQ(unit.GetStatusHitRatio(), 40);
  unit.SetStatusTurns(4, 1);
  EXPECT_FALSE(unit.CanAct());
  EXPECT_FALSE(unit.IsIncapacitated());
  unit.SetStatusTurns(1, 1);
  EXPECT_TRUE(unit.IsIncapacitated());
}

TEST(TVekgUnitItem, TurnArraysIgnoreIdsOutsideTheDatabase) {
  TBattlerDataBase db;
  db.AddStatus(50);
  db.AddStatus(50);
  TTestUnit unit;
  // Only ids 1 and 2 exist. Writes to 3 and 0 are dropped without growing the array, and reads
  // outside it give 0.
  unit.SetStatusTurns(3, 7);
  unit.SetStatusTurns(0, 7);
  EXPECT_EQ(unit.StatusCount(), 2);
  EXPECT_EQ(unit.GetStatusTurns(3), 0);
  EXPECT_EQ(unit.GetStatusTurns(-1), 0);
  // The count itself is not clamped, so a negative value is kept as given.
  unit.SetStatusTurns(2, -5);
  EXPECT_EQ(unit.GetStatusTurns(2), -5);
}

// Unlike SetStatusTurns, which ignores an unknown id, AddStatus raises for it.
TEST(TVekgUnitItem, AddingAConditionTheDatabaseLacksRaises) {
  TBattlerDataBase db;
  TTestUnit unit;
  EXPECT_THROW(unit.AddStatus(4), Exception);
}

// ---- HP and SP ----

TEST(TVekgUnitItem, DamageWithoutKillingLeavesOneHp) {
  TBattlerDataBase db;
  // Condition 1 has to exist, because lethal damage below gives it to the unit.
  db.AddStatus(100);
  TTestUnit unit;
  unit.Hp = 10;
  // The result is the HP really lost, 9 of the 999 asked for, since one point is kept.
  EXPECT_EQ(unit.DamageHp(999, false), 9);
  EXPECT_EQ(unit.Hp, 1);
  EXPECT_EQ(unit.DamageTimer, 127);
  EXPECT_EQ(unit.DamageHp(999, true), 1);
  EXPECT_EQ(unit.Hp, 0);
  EXPECT_EQ(unit.GetStatusTurns(1), 1);
  EXPECT_EQ(unit.DamageHp(5, true), 0);
}

TEST(TVekgUnitItem, HpChangesSetTheirTimers) {
  TBattlerDataBase db;
  db.AddStatus(100);
  TTestUnit unit;
  unit.Hp = 50;
  // HP rises from 50 to its maximum of 100, so only 50 of the 80 are reported.
  EXPECT_EQ(unit.GainHp(80), 50);
  EXPECT_EQ(unit.DamageTimer, 191);
  EXPECT_EQ(unit.DamageHp(30, true), 30);
  // The new timer depends on what was left in it: a loss gives 223 on top of the 191 from the
  // gain, but 127 when it starts from 0.
  EXPECT_EQ(unit.DamageTimer, 223);
  unit.DamageTimer = 0;
  // HP is 70 after the last loss, so 69 can go before the one point that must remain.
  EXPECT_EQ(unit.LoseHpNonLethal(500), 69);
  EXPECT_EQ(unit.Hp, 1);
  EXPECT_EQ(unit.DamageTimer, 127);
  unit.DamageTimer = 0;
  // At 1 HP there is nothing left to take, so the result is 0 and the timer is not started.
  EXPECT_EQ(unit.LoseHpNonLethal(5), 0);
  EXPECT_EQ(unit.DamageTimer, 0) << "no loss, no number";
  unit.LoseHp(5, true);
  EXPECT_EQ(unit.Hp, 0);
  EXPECT_EQ(unit.GainHp(10), 0) << "the dead gain nothing";
  EXPECT_EQ(unit.Hp, 0);
}

TEST(TVekgUnitItem, SpChangesStayWithinTheMaximum) {
  TBattlerDataBase db;
  TTestUnit unit;
  unit.Sp = 40;
  // The maximum is 50, so 40 + 30 stops there and reports 10. The loss of 80 then takes just the
  // 50 that are present.
  EXPECT_EQ(unit.GainSp(30), 10);
  EXPECT_EQ(unit.LoseSp(80), 50);
  EXPECT_EQ(unit.Sp, 0);
}

// The low colour 4 applies up to a quarter of the maximum: 25 of 100 HP has it and 26 does not. A
// quarter of 50 SP is 12.5, so 12 has it and 13 does not. HP 0 has its own colour 5, and a maximum
// of 0 SP counts as normal, not low.
TEST(TVekgUnitItem, ColoursOfHpAndSp) {
  TBattlerDataBase db;
  TTestUnit unit;
  unit.Hp = 25;
  unit.Sp = 12;
  EXPECT_EQ(unit.GetHpColor(), 4);
  EXPECT_EQ(unit.GetSpColor(), 4);
  unit.Hp = 26;
  unit.Sp = 13;
  EXPECT_EQ(unit.GetHpColor(), 0);
  EXPECT_EQ(unit.GetSpColor(), 0);
  unit.Hp = 0;
  EXPECT_EQ(unit.GetHpColor(), 5);
  unit.MaxSp = 0;
  unit.Sp = 0;
  EXPECT_EQ(unit.GetSpColor(), 0);
}

// ---- Damage ----

struct TAttributeRow {
  const char* Name;
  // The flag says whether the rate after it counts. Rows without a kind carry -9999 there, which
  // must not leak into the result.
  bool HasPhysical;
  int32_t Physical;
  bool HasMagical;
  int32_t Magical;
  int32_t Expected;  // for d = 100
};

class AttributeFactorTable : public testing::TestWithParam<TAttributeRow> {};

// Two rates that are not negative multiply as percentages: 150 and 200 turn 100 into 300, and a 0
// wipes out the damage. As soon as one is negative the lower rate is used alone, so -50 with 200
// gives -50 and not -100.
TEST_P(AttributeFactorTable, CombinesTheTwoKinds) {
  const auto& row = GetParam();
  EXPECT_EQ(ApplyAttributeRates(100, row.HasPhysical, row.Physical, row.HasMagical, row.Magical),
            row.Expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, AttributeFactorTable,
                         testing::Values(TAttributeRow{"none", false, -9999, false, -9999, 100},
                                         TAttributeRow{"physicalOnly", true, 150, false, -9999, 150},
                                         TAttributeRow{"magicalOnly", false, -9999, true, 50, 50},
                                         TAttributeRow{"zeroAndTwoHundred", true, 0, true, 200, 0},
                                         TAttributeRow{"bothPositive", true, 150, true, 200, 300},
                                         TAttributeRow{"negativeTakesTheLower", true, -50, true, 200, -50}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Row 0 is the front and row 1 the back. The rows carry weight for actors only: a monster
// attacking from row 0 gets no bonus.
struct TAttackRow {
  const char* Name;
  int32_t Condition;
  bool AttackerActor;
  int32_t AttackerRow;
  bool TargetActor;
  int32_t TargetRow;
  int32_t Expected;
};

class AttackDamageTable : public testing::TestWithParam<TAttackRow> {};

// The plain damage is 80. An attacking actor who counts as in front gets 125 percent, which is
// 100, and a target actor who counts as behind takes 75 percent, which is 60. Condition 2 swaps
// the rows, condition 3 applies both factors whatever the row, and condition 4 applies neither.
TEST_P(AttackDamageTable, RowFactorsByCondition) {
  const auto& row = GetParam();
  TBattlerDataBase db;
  test::TFakeBattleHost host;
  // The condition has to be in the host before the damage is computed, as the row factors depend
  // on it.
  host.FCondition = row.Condition;
  TTestUnit attacker(1);
  TTestUnit target(2);
  attacker.Base[0] = 200;  // 200 / 2 - 80 / 4 = 80
  target.Base[1] = 80;
  attacker.Actor = row.AttackerActor;
  attacker.Row = row.AttackerRow;
  target.Actor = row.TargetActor;
  target.Row = row.TargetRow;
  EXPECT_EQ(attacker.GetAttackDamage(target), row.Expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, AttackDamageTable,
                         testing::Values(TAttackRow{"monsterOnMonster", 0, false, 0, false, 0, 80},
                                         TAttackRow{"frontActor", 0, true, 0, false, 0, 100},
                                         TAttackRow{"backActor", 0, true, 1, false, 0, 80},
                                         TAttackRow{"backAttackBackRow", 2, true, 1, false, 0, 100},
                                         TAttackRow{"onBackRowActor", 1, false, 0, true, 1, 60},
                                         TAttackRow{"backAttackOnFront", 2, false, 0, true, 0, 60},
                                         TAttackRow{"surroundBoth", 3, true, 1, true, 0,
                                                    75},  // 80*125/100=100, *75/100
                                         TAttackRow{"pincerNothing", 4, true, 0, true, 1, 80}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(TVekgUnitItem, AttackCarriesTheWeaponAttributes) {
  TBattlerDataBase db;
  db.AddAttribute(0, 0);    // 1 physical, rated 0
  db.AddAttribute(1, 200);  // 2 magical, rated 200
  db.AddAttribute(0, -50);  // 3 physical, rated -50
  TTestUnit attacker(1);
  TTestUnit target(2);
  // A monster attacker gets no row bonus, so the damage before the attributes is 80.
  attacker.Actor = false;
  attacker.Base[0] = 200;
  target.Base[1] = 80;
  attacker.Weapon = {1, 2};
  // The physical rate 0 times the magical rate 200 leaves nothing.
  EXPECT_EQ(attacker.GetAttackDamage(target), 0);
  attacker.Weapon = {3, 2};
  // One rate is negative, so the lower one, -50, acts alone: 80 * -50 / 100 = -40. The result is
  // not cut off at 0.
  EXPECT_EQ(attacker.GetAttackDamage(target), -40);
}

struct TVarianceRow {
  const char* Name;
  int32_t Value;
  int32_t Variance;
  // The random number is passed in, so the formula can be checked without a generator.
  int32_t Draw;
  int32_t Expected;
};

class SkillVarianceTable : public testing::TestWithParam<TVarianceRow> {};

// The spread l is value * variance / 10, truncated, and the draw is added to value - l / 2. For
// 100 with variance 4, l is 40 and the results run from 80 to 120. For 7 with variance 3, l is 2
// and the lowest result is 6. With variance 0 the draw is ignored, so 9 leaves 50 unchanged.
TEST_P(SkillVarianceTable, AddsADrawAroundTheValue) {
  const auto& row = GetParam();
  EXPECT_EQ(ApplySkillVariance(row.Value, row.Variance, row.Draw), row.Expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, SkillVarianceTable,
                         testing::Values(TVarianceRow{"zeroLow", 0, 4, 0, 0},
                                         TVarianceRow{"zeroHigh", 0, 4, 1, 1},
                                         TVarianceRow{"hundredLow", 100, 4, 0, 80},  // l = 40
                                         TVarianceRow{"hundredHigh", 100, 4, 40, 120},
                                         TVarianceRow{"truncated", 7, 3, 0, 6},  // l = 2
                                         TVarianceRow{"noVariance", 50, 0, 9, 50}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(TVekgUnitItem, SkillDamageOfAPowerlessSkillIsZeroOrOne) {
  TBattlerDataBase db;
  auto& skill = db.AddSkill();
  skill.Power = 0;
  skill.PhysicalRate = 0;
  skill.MagicalRate = 0;
  // The variance must not be 0 here, or no draw would be added.
  skill.Variance = 4;
  TTestUnit user(1);
  TTestUnit target(2);
  {
    test::TFakeBattleHost host;
    // The generator hands out 0 and then 1, and records the bound of each request in Asked.
    TScriptedRandom draws({0, 1});
    EXPECT_EQ(user.GetSkillDamage(1, target), 0);
    EXPECT_EQ(user.GetSkillDamage(1, target), 1);
    // Even for a value of 0 the draw is made from two numbers, which is why a skill without power
    // can still do 1.
    EXPECT_EQ(draws.Asked, (std::vector<int32_t>{2, 2}));
  }
}

TEST(TVekgUnitItem, SkillDamageSubtractsDefenseOnlyForEnemyScopes) {
  TBattlerDataBase db;
  auto& skill = db.AddSkill();
  skill.Power = 10;
  skill.PhysicalRate = 10;  // + 100 * 10 / 20 = 50
  skill.MagicalRate = 20;   // + 100 * 20 / 40 = 50
  // Without variance the results below are exact.
  skill.Variance = 0;
  TTestUnit user(1);
  TTestUnit target(2);
  target.Base[1] = 80;  // - 80 * 10 / 40 = 20
  target.Base[2] = 40;  // - 40 * 20 / 80 = 10
  // 10 + 50 + 50 = 110, less 20 and 10 for the two defenses.
  EXPECT_EQ(user.GetSkillDamage(1, target), 80);
  skill.IgnoreDefense = 1;
  EXPECT_EQ(user.GetSkillDamage(1, target), 110);
  skill.IgnoreDefense = 0;
  skill.Scope = ssAlly;
  // An ally scope skips the defenses just as IgnoreDefense does, so the full 110 comes back.
  EXPECT_EQ(user.GetSkillDamage(1, target), 110);
  skill.Scope = ssEnemy;
  // 9999 * 10 / 40 is far more than 110, so the subtraction would go negative without the floor.
  target.Base[1] = 9999;
  EXPECT_EQ(user.GetSkillDamage(1, target), 0) << "never below 0 before the attributes";
}

struct TSpCostRow {
  const char* Name;
  bool Percent;
  int32_t PercentValue;
  int32_t Fixed;
  int32_t MaxSp;
  bool Half;
  int32_t Expected;
};

class SpCostTable : public testing::TestWithParam<TSpCostRow> {};

// Halving rounds a fixed cost up, 5 to 3, but a percentage down. 5 percent of 30 is 1.5 and costs
// 1, and its half costs 0. The 99 in the percent rows shows that the fixed cost is then ignored.
TEST_P(SpCostTable, FixedOrPercentHalved) {
  const auto& row = GetParam();
  EXPECT_EQ(SkillSpCost(row.Percent, row.PercentValue, row.Fixed, row.MaxSp, row.Half), row.Expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, SpCostTable,
                         testing::Values(TSpCostRow{"fixed", false, 0, 5, 30, false, 5},
                                         TSpCostRow{"fixedHalf", false, 0, 5, 30, true, 3},
                                         TSpCostRow{"percent", true, 5, 99, 30, false, 1},
                                         TSpCostRow{"percentHalf", true, 5, 99, 30, true, 0},
                                         TSpCostRow{"percentOfZero", true, 50, 99, 0, false, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(TVekgUnitItem, SealsAndCostDecideWhetherASkillCanBeUsed) {
  TBattlerDataBase db;
  auto& seal = db.AddStatus(50);
  seal.SealMagical = 1;
  seal.SealMagicalLevel = 5;
  auto& skill = db.AddSkill();
  skill.SpCost = 10;
  skill.MagicalRate = 5;
  skill.PhysicalRate = 0;
  TTestUnit unit;
  unit.Sp = 9;
  // Skill ids start at 1, so 0 names no skill and the answer is false rather than an exception.
  EXPECT_FALSE(unit.CanUseSkill(0));
  EXPECT_FALSE(unit.CanUseSkill(1)) << "outside the menu and the battle";
  unit.Sp = 10;
  unit.SetStatusTurns(1, 1);
  EXPECT_FALSE(unit.CanUseSkill(1));
}

// ---- Turns ----

struct TTurnRow {
  int32_t Every;
  int32_t First;
  std::vector<int32_t> Holding;  // turn counts 0..9 that hold
};

class IsTurnTable : public testing::TestWithParam<TTurnRow> {};

// Turns before First do not hold. After it the condition repeats in steps of Every: 3 and 1 give
// 1, 4, 7. With Every 0 it holds on First alone, and with -1 on each turn from First on.
TEST_P(IsTurnTable, HoldsOnTheListedTurns) {
  const auto& row = GetParam();
  std::vector<int32_t> holding;
  for (int32_t turn = 0; turn < 10; ++turn) {
    if (UnitIsTurn(turn, row.Every, row.First)) {
      holding.push_back(turn);
    }
  }
  EXPECT_EQ(holding, row.Holding);
}

INSTANTIATE_TEST_SUITE_P(Rows, IsTurnTable,
                         testing::Values(TTurnRow{0, 3, {3}}, TTurnRow{2, 3, {3, 5, 7, 9}},
                                         TTurnRow{3, 1, {1, 4, 7}},
                                         TTurnRow{-1, 2, {2, 3, 4, 5, 6, 7, 8, 9}}));

TEST(PercentOf, GuardsAZeroMaximum) {
  // A maximum of 0 has to be caught before the division; the percentage is then 0.
  EXPECT_EQ(PercentOf(5, 0), 0);
  EXPECT_EQ(PercentOf(50, 200), 25);
  EXPECT_EQ(PercentOf(9999, 9999), 100);
}

// ---- Display ----

TEST(TVekgUnitItem, FlashFadesAndShakeEndsAtZero) {
  TBattlerDataBase db;
  TTestUnit unit;
  // The strength falls evenly to nothing over the given frames: 30 over 3 frames goes 20, 10, 0.
  unit.StartFlash(31, 0, 0, 30, 3);
  unit.UpdateEffects();
  EXPECT_EQ(unit.FlashFrames, 2);
  EXPECT_DOUBLE_EQ(unit.FlashStrength, 20);
  unit.UpdateEffects();
  unit.UpdateEffects();
  EXPECT_DOUBLE_EQ(unit.FlashStrength, 0);
  unit.StartShake(3, 4, 30);
  int32_t biggest = 0;
  for (int i = 0; i < 30; ++i) {
    unit.UpdateEffects();
    // The largest shift to either side is kept, so the test needs to know only that the unit moves
    // and how far, not its path.
    biggest = std::max(biggest, std::abs(unit.ShakeX));
    EXPECT_EQ(unit.ShakeY, 0);
  }
  EXPECT_GT(biggest, 0);
  EXPECT_LE(biggest, 7);
  // After the last of the 30 frames the shift must be exactly 0, or the unit would stay displaced.
  EXPECT_EQ(unit.ShakeX, 0);
  EXPECT_EQ(unit.ShakeFrames, 0);
}

}  // namespace
}  // namespace qw
