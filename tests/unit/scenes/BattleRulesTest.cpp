// The battle's rules as tables: the escape chance, the gauge step, the attack's miss chance, variance,
// criticals and defence, the draw order and where a battle's end leads.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "data/VD_Battle.h"
#include "scenes/VS_Battle.h"
#include "world/VGD_Unit.h"

namespace qw {
namespace {

// One row is one run of the test: the first two numbers go to BattleEscapeChance, and Chance is
// the percentage it must return.
struct TEscapeCase {
  int32_t Monsters, Party, Chance;
};

class EscapeChanceTest : public ::testing::TestWithParam<TEscapeCase> {};

TEST_P(EscapeChanceTest, RoundsHalvesToEvenAndStaysInRange) {
  const TEscapeCase& c = GetParam();
  EXPECT_EQ(BattleEscapeChance(c.Monsters, c.Party), c.Chance);
}

// The rows fit 150 minus the rounded percentage of Monsters to Party, held between 0 and 100. With
// 5 and 8, 62.5 goes to the even 62 and leaves 88, where rounding half up would leave 87. With 30
// and 10 the percentage is 300, and the result stops at 0.
INSTANTIATE_TEST_SUITE_P(Table, EscapeChanceTest,
                         ::testing::Values(TEscapeCase{5, 8, 88},  // 62.5 rounds to 62
                                           TEscapeCase{7, 8, 62},  // 87.5 rounds to 88
                                           TEscapeCase{10, 10, 50}, TEscapeCase{1, 100, 100},
                                           TEscapeCase{30, 10, 0},
                                           TEscapeCase{10, 0, 100},  // an empty party: no division by 0
                                           TEscapeCase{0, 10, 100}));

struct TGaugeCase {
  int32_t Sum, Agility, Step;
};

class GaugeIncrementTest : public ::testing::TestWithParam<TGaugeCase> {};

TEST_P(GaugeIncrementTest, DividesOnIntegers) {
  const TGaugeCase& c = GetParam();
  EXPECT_EQ(GaugeIncrement(c.Sum, c.Agility), c.Step);
}

INSTANTIATE_TEST_SUITE_P(Table, GaugeIncrementTest,
                         ::testing::Values(TGaugeCase{30, 20, 2112}, TGaugeCase{30, 10, 1102},
                                           TGaugeCase{0, 0, 300000},  // a divisor of 0 becomes 1
                                           TGaugeCase{1, 999, 300000}));

TEST(GaugeTrace, TheActorIsFullAtFrame143AndTheMonsterAfterPassingTheMaximum) {
  int32_t actor = 0;
  int32_t frame = 0;
  // Reaching GaugeMax exactly is not enough: 142 steps of 2112 make 299904, and step 143 makes
  // 302016, which ends the loop. A step of 0 would keep it running for good.
  while (actor <= GaugeMax) {
    actor += GaugeIncrement(30, 20);
    ++frame;
  }
  EXPECT_EQ(frame, 143);
  int32_t monster = 0;
  int32_t passed = 0;
  // passed stays 0 until the gauge is over the maximum, then takes that step's number and so ends
  // the loop: 272 steps of 1102 make 299744, the next one 300846.
  for (int32_t f = 1; passed == 0; ++f) {
    monster += GaugeIncrement(30, 10);
    passed = monster > GaugeMax ? f : 0;
  }
  // 273 steps pass 300000; the monster acts on the next frame, which finds the gauge over the maximum.
  EXPECT_EQ(passed, 273);
}

// The fields stand in the argument order of AttackMissChance. The four bools could be swapped
// without a compile error, so keep that order in new rows.
struct TMissCase {
  int32_t Hit, Ratio, A, T;
  bool Ignore, Raise, Row, CanAct;
  double Miss;
};

class MissChanceTest : public ::testing::TestWithParam<TMissCase> {};

TEST_P(MissChanceTest, FollowsTheAgilityRatio) {
  const TMissCase& c = GetParam();
  EXPECT_DOUBLE_EQ(AttackMissChance(c.Hit, c.Ratio, c.A, c.T, c.Ignore, c.Raise, c.Row, c.CanAct), c.Miss);
}

// The base miss is 100 minus Hit taken at Ratio percent, so 100 at 50 leaves 50. T over A then
// moves it by half its distance from 1: 20 over 10 turns 10 into 15, and 10 over 20 turns it into
// 7.5. Raise and Row together add 50.
INSTANTIATE_TEST_SUITE_P(
    Table, MissChanceTest,
    ::testing::Values(TMissCase{90, 100, 10, 10, false, false, false, true, 10},
                      TMissCase{90, 100, 10, 20, false, false, false, true, 15},
                      TMissCase{90, 100, 20, 10, false, false, false, true, 7.5},
                      TMissCase{90, 100, 0, 3, false, false, false, true, 20},  // A below 1
                      TMissCase{90, 100, 10, 10, false, true, true, true, 60},
                      TMissCase{90, 100, 10, 40, true, true, true, true, 10},  // ignores evasion
                      TMissCase{50, 100, 10, 99, false, true, false, false, 0},
                      TMissCase{100, 50, 10, 10, false, false, false, true, 50}));

TEST(ActorRowPenalty, DependsOnTheCondition) {
  EXPECT_TRUE(ActorRowPenalty(bcNone, 1));
  EXPECT_TRUE(ActorRowPenalty(bcInitiative, 1));
  EXPECT_FALSE(ActorRowPenalty(bcNone, 0));
  // A back attack swaps the rows: 0 is now penalised and 1 is not. Surround penalises both.
  EXPECT_TRUE(ActorRowPenalty(bcBackAttack, 0));
  EXPECT_FALSE(ActorRowPenalty(bcBackAttack, 1));
  EXPECT_TRUE(ActorRowPenalty(bcSurround, 0));
  EXPECT_TRUE(ActorRowPenalty(bcSurround, 1));
  EXPECT_FALSE(ActorRowPenalty(bcPincer, 1));
}

TEST(PhysicalDamage, CriticalTriplesAndIgnoresTheCharge) {
  // With both flags set the result is 3 x 10, not 2 x 3 x 10: the two factors do not stack.
  EXPECT_EQ(CriticalOrCharged(10, true, true), 30);
  EXPECT_EQ(CriticalOrCharged(10, false, true), 20);
  EXPECT_EQ(CriticalOrCharged(10, false, false), 10);
}

TEST(PhysicalDamage, VarianceSpansFortyPercentAroundTheValue) {
  EXPECT_EQ(PhysicalVarianceSpan(0), 1);
  EXPECT_EQ(PhysicalVarianceSpan(100), 40);
  // The second argument is the roll. The value first drops by half its span, then the roll is
  // added: 100 - 20 + 0 is 80, and 100 - 20 + 40 is 120. For a value of 1 nothing comes off, so
  // rolls of 0 and 1 give 1 and 2.
  EXPECT_EQ(ApplyPhysicalVariance(100, 0), 80);
  EXPECT_EQ(ApplyPhysicalVariance(100, 40), 120);
  EXPECT_EQ(ApplyPhysicalVariance(1, 0), 1);
  EXPECT_EQ(ApplyPhysicalVariance(1, 1), 2);
}

TEST(PhysicalDamage, DefenceHalvesAndStrongDefenceQuarters) {
  EXPECT_EQ(DefendedDamage(101, false, false), 101);
  // The fraction is dropped, 50.5 to 50 and 25.25 to 25. The last row shows the cap of 9999.
  EXPECT_EQ(DefendedDamage(101, true, false), 50);
  EXPECT_EQ(DefendedDamage(101, true, true), 25);
  EXPECT_EQ(DefendedDamage(50000, false, false), 9999);
}

TEST(DrawOrder, EqualKeysPutTheHigherIndexFirstAndEveryRunAlike) {
  std::vector<TOrder> order{{1, 100, 0}, {3, 90, 1}, {2, 100, 0}, {2, 100, 1}, {0, 120, 0}};
  // std::sort is not stable, so CompareOrder must settle ties itself. Keys rise from 90 to 120, a
  // higher index goes first within 100, and of the two entries with index 2 the one with IsActor 0
  // precedes the other.
  std::sort(order.begin(), order.end(), CompareOrder);
  const std::vector<int32_t> indexes{3, 2, 2, 1, 0};
  for (size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(order[i].Index, indexes[i]) << i;
  }
  EXPECT_EQ(order[1].IsActor, 0);
  EXPECT_EQ(order[2].IsActor, 1);
}

struct TRouteCase {
  int32_t Result;
  bool Test, Handled, Event, Option;
  TBattleRoute Route;
};

class BattleRouteTest : public ::testing::TestWithParam<TRouteCase> {};

TEST_P(BattleRouteTest, LeadsWhereTheEndSays) {
  const TRouteCase& c = GetParam();
  EXPECT_EQ(RouteBattleEnd(c.Result, c.Test, c.Handled, c.Event, c.Option), c.Route);
}

// Test outranks the rest, even a victory inside an event. After that only a defeat can lead to
// rtGameOver, unless Handled is set or Option is set outside an event.
INSTANTIATE_TEST_SUITE_P(
    Table, BattleRouteTest,
    ::testing::Values(TRouteCase{brDefeat, true, false, false, false, rtTestEnd},
                      TRouteCase{brVictory, true, false, true, false, rtTestEnd},
                      TRouteCase{brVictory, false, false, false, false, rtField},
                      TRouteCase{brEscape, false, false, true, false, rtField},
                      TRouteCase{brAbort, false, false, true, false, rtField},
                      TRouteCase{brDefeat, false, false, false, false, rtGameOver},
                      TRouteCase{brDefeat, false, false, false, true, rtField},    // the defeat option
                      TRouteCase{brDefeat, false, false, true, true, rtGameOver},  // not for an event
                      TRouteCase{brDefeat, false, true, true, false, rtField}));

TEST(VictoryTexts, KeepTheirPauseCodesByteForByte) {
  EXPECT_EQ(FormatExperienceLine(7, " EXP"), "7\001 EXP\\.");
  // An octal escape takes at most three digits, so \00112 is the byte 1 followed by the text 12.
  // The ending \\. is a backslash and a dot, two plain characters.
  EXPECT_EQ(FormatGoldLine("Got", 12, "G", "!"), "Got\00112G!\\.");
  // The percent sign must come through as it is, which it would not if the text were used as a
  // printf format.
  EXPECT_EQ(FormatDropLine("Gem", " found 100%"), "Gem found 100%\\.");
}

}  // namespace
}  // namespace qw
