// Commands on switches, variables, timers, gold and items, and the rules behind them.
#include <gtest/gtest.h>

#include "data/RandomUtils.h"
#include "unit/world/ScriptTestSupport.h"
#include "world/ScriptState.h"

namespace qw::test {
namespace {

// Value is the variable before the operation, Operand the right-hand side and Expected what is
// left after clamping to 9999999 either way.
struct TOperationCase {
  const char* Name;
  int64_t Value;
  int32_t Operation;
  int64_t Operand;
  int64_t Expected;
};

class TVariableOperation : public ::testing::TestWithParam<TOperationCase> {};

TEST_P(TVariableOperation, ComputesIn64BitsAndClamps) {
  const TOperationCase& c = GetParam();
  EXPECT_EQ(ApplyVariableOperation(c.Value, c.Operation, c.Operand), c.Expected);
}

// Operations 0 to 5 are set, add, subtract, multiply, divide and remainder. Division truncates
// toward zero, so -7 by 2 gives -3 with remainder -1. 9999999 times 9999999 is 99999980000001, too
// big for 32 bits, so it may be clamped only after it is computed. Each Name becomes part of a
// test's name and has to be unique.
INSTANTIATE_TEST_SUITE_P(
    Table, TVariableOperation,
    ::testing::Values(TOperationCase{"Set", 5, 0, -12, -12}, TOperationCase{"Add", 5, 1, 7, 12},
                      TOperationCase{"Subtract", 5, 2, 7, -2}, TOperationCase{"Multiply", -3, 3, 7, -21},
                      TOperationCase{"DivideTruncates", -7, 4, 2, -3},
                      TOperationCase{"RemainderTakesTheValuesSign", -7, 5, 2, -1},
                      TOperationCase{"DivideByZeroDividesByOne", 42, 4, 0, 42},
                      TOperationCase{"RemainderByZeroIsByOne", 42, 5, 0, 0},
                      TOperationCase{"AddStaysAtTheTop", 9999999, 1, 1, 9999999},
                      TOperationCase{"SetClampsHigh", 0, 0, 2147483647, 9999999},
                      TOperationCase{"SetClampsLow", 0, 0, -2147483647 - 1, -9999999},
                      TOperationCase{"ProductBeyond32Bits", 9999999, 3, 9999999, 9999999},
                      TOperationCase{"NegativeProductBeyond32Bits", -9999999, 3, 9999999, -9999999},
                      TOperationCase{"SumOfExtremes", 2147483647, 1, 2147483647, 9999999},
                      TOperationCase{"UnknownOperationKeeps", 17, 6, 3, 17}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(TScriptState, VariableCommandsThroughTheDriver) {
  TScriptWorld world;
  // The event starts while switch 1 is on, and its last line turns that switch off, so the list
  // runs once.
  world.AddCommon(1, ptAutoStart,
                  {SetVar(1, 9999999),
                   AddVar(1, 1),
                   SetVar(2, -7),
                   {ecControlVariables, 0, "", {0, 2, 2, 4, 0, 2}},  // divide by 2
                   SetVar(3, -7),
                   {ecControlVariables, 0, "", {0, 3, 3, 5, 0, 2}},  // remainder by 2
                   SetVar(4, 8),
                   {ecControlVariables, 0, "", {0, 4, 4, 4, 0, 0}},  // divide by 0
                   SwitchOff(1)},
                  1);
  VekgSystem->SetSwitch(1, true);
  world.Frames(1);
  EXPECT_EQ(world.Var(1), 9999999);
  EXPECT_EQ(world.Var(2), -3);
  EXPECT_EQ(world.Var(3), -1);
  EXPECT_EQ(world.Var(4), 8);
}

TEST(TScriptState, AVariableOperandIsReadAgainForEachTargetOfARange) {
  TScriptWorld world;
  VekgSystem->SetVariable(1, 1);
  VekgSystem->SetVariable(2, 10);
  VekgSystem->SetVariable(3, 100);
  // The operands pick a range, 1 to 3, then adding, then variable 1 as the value to add. Reading
  // that value once up front would leave 11 and 101 in variables 2 and 3 instead of 12 and 102.
  world.AddCommon(1, ptAutoStart, {{ecControlVariables, 0, "", {1, 1, 3, 1, 1, 1}}, SwitchOff(1)}, 1);
  VekgSystem->SetSwitch(1, true);
  world.Frames(1);
  // Variable 1 becomes 2 first; the later targets add that new value.
  EXPECT_EQ(world.Var(1), 2);
  EXPECT_EQ(world.Var(2), 12);
  EXPECT_EQ(world.Var(3), 102);
}

TEST(TScriptState, ARandomOperandRollsForEachTargetInEitherBoundOrder) {
  TScriptWorld world;
  // Operand kind 3 is a random number between the two bounds after it, here given as 6 and 1; the
  // roll has to cover 1 to 6 all the same.
  world.AddCommon(1, ptAutoStart, {{ecControlVariables, 0, "", {1, 5, 8, 0, 3, 6, 1}}, SwitchOff(1)}, 1);
  VekgSystem->SetSwitch(1, true);
  Randomize(1234);
  world.Frames(1);
  // The same seed replays the sequence that the command consumed. The comparison holds only if the
  // command draws once per target, in ascending id order, and nothing else draws during the frame.
  Randomize(1234);
  for (int32_t id = 5; id <= 8; ++id) {
    EXPECT_EQ(world.Var(id), 1 + Random(6)) << id;
  }
}

TEST(TScriptState, IndirectTargetsAndOperands) {
  TScriptWorld world;
  VekgSystem->SetVariable(10, 20);  // variable 10 names variable 20
  VekgSystem->SetVariable(11, 12);  // variable 11 names variable 12
  VekgSystem->SetVariable(12, 77);
  VekgSystem->SetVariable(13, 4);  // variable 13 names switch 4
  // Mode 2 takes the target id from a variable: variable 10 holds 20, so variable 20 is written.
  // Operand kind 2 does the same for the value: variable 11 leads to variable 12, which holds 77.
  world.AddCommon(1, ptAutoStart,
                  {{ecControlVariables, 0, "", {2, 10, 0, 0, 2, 11}},
                   {ecControlSwitches, 0, "", {2, 13, 0, 0}},
                   SwitchOff(1)},
                  1);
  VekgSystem->SetSwitch(1, true);
  world.Frames(1);
  EXPECT_EQ(world.Var(20), 77);
  EXPECT_TRUE(world.Switch(4));
}

TEST(TScriptState, SwitchRangesToggleAndAnEmptyRangeChangesNothing) {
  TScriptWorld world;
  // Switch 3 starts on and its neighbours off, so a toggle leaves 2 and 4 on and 3 off, which
  // neither setting nor clearing the whole range would give.
  VekgSystem->SetSwitch(3, true);
  world.AddCommon(1, ptAutoStart,
                  {{ecControlSwitches, 0, "", {1, 2, 4, 2}},  // toggle 2..4
                   {ecControlSwitches, 0, "", {1, 9, 8, 0}},  // last below first
                   SwitchOff(1)},
                  1);
  VekgSystem->SetSwitch(1, true);
  world.Frames(1);
  EXPECT_TRUE(world.Switch(2));
  EXPECT_FALSE(world.Switch(3));
  EXPECT_TRUE(world.Switch(4));
  EXPECT_FALSE(world.Switch(8));
  EXPECT_FALSE(world.Switch(9));
}

// A range from INT32_MIN to INT32_MAX has over four billion ids, so the part outside 1 to the
// ceiling has to be cut off, not walked. The first line turns the switches on, the second writes 3
// to the variables, and the third toggles the switches back off.
TEST(TScriptState, HugeRangesEndQuicklyWithoutAllocatingPastTheCeiling) {
  TScriptWorld world;
  world.AddCommon(1, ptAutoStart,
                  {{ecControlSwitches, 0, "", {1, 1, INT32_MAX, 0}},
                   {ecControlVariables, 0, "", {1, -5, INT32_MAX, 0, 0, 3}},
                   {ecControlSwitches, 0, "", {1, INT32_MIN, INT32_MAX, 2}}},
                  1);
  // The third line turns switch 1 off again: the event runs once, not once per line budget.
  VekgSystem->SetSwitch(1, true);
  world.Frames(1);
  EXPECT_FALSE(world.Switch(1));
  // Both counts stop exactly at the ceiling: the lists grew to hold the last legal id and no
  // further.
  EXPECT_EQ(VekgSystem->SwitchCount, TVekgSystem::kMaxSwitchId);
  EXPECT_EQ(VekgSystem->VariableCount, TVekgSystem::kMaxVariableId);
  EXPECT_EQ(world.Var(TVekgSystem::kMaxVariableId), 3);
  EXPECT_FALSE(world.Switch(5)) << "toggled back off by the third line";
}

TEST(TScriptState, GoldClampsBothWays) {
  TScriptWorld world;
  // The first operand of ecChangeGold picks giving (0) or taking (1). 500 less INT32_MAX stops at
  // 0, which variable 2 records before gold is given again. The two gifts of INT32_MAX then stop
  // at 999999, where an unclamped 32-bit sum would overflow.
  world.AddCommon(1, ptAutoStart,
                  {{ecChangeGold, 0, "", {0, 0, 500}},
                   {ecChangeGold, 0, "", {1, 0, INT32_MAX}},
                   SetVar(1, 1),
                   {ecControlVariables, 0, "", {0, 2, 2, 0, 7, 0}},  // variable 2 := gold
                   {ecChangeGold, 0, "", {0, 0, INT32_MAX}},
                   {ecChangeGold, 0, "", {0, 0, INT32_MAX}},
                   {ecControlVariables, 0, "", {0, 3, 3, 0, 7, 0}},
                   SwitchOff(1)},
                  1);
  VekgSystem->SetSwitch(1, true);
  world.Frames(1);
  EXPECT_EQ(world.Var(2), 0);
  EXPECT_EQ(world.Var(3), 999999);
}

TEST(TScriptState, ItemsOutsideTheDatabaseAreIgnored) {
  TScriptWorld world;
  // Item 1 is put in the database, so the gift of three counts; ids 2 and -1 stand for a missing
  // item and an impossible one.
  VekItem->GetOrCreate(1);
  world.AddCommon(1, ptAutoStart,
                  {{ecChangeItems, 0, "", {0, 0, 1, 0, 3}},
                   {ecChangeItems, 0, "", {0, 0, 2, 0, 3}},
                   {ecChangeItems, 0, "", {0, 0, -1, 0, 3}},
                   {ecControlVariables, 0, "", {0, 1, 1, 0, 4, 1, 0}},  // held count of item 1
                   SwitchOff(1)},
                  1);
  VekgSystem->SetSwitch(1, true);
  world.Frames(1);
  EXPECT_EQ(world.Var(1), 3);
  EXPECT_EQ(VekgPartyInfo->GetItemCount(2), 0);
}

TEST(TScriptState, TimerNumbersOtherThanTheTwoTimersAreIgnored) {
  TScriptWorld world;
  // The last operand of ecControlTimer picks the timer, and 1 is timer 2. If 7 or -1 were folded
  // onto a real timer, variable 1 would read 30 instead of 90, or variable 2 would not stay 0.
  world.AddCommon(1, ptAutoStart,
                  {{ecControlTimer, 0, "", {0, 0, 90, 0, 0, 1}},  // timer 2 := 90 s
                   {ecControlTimer, 0, "", {0, 0, 30, 0, 0, 7}},
                   {ecControlTimer, 0, "", {0, 0, 30, 0, 0, -1}},
                   {ecControlVariables, 0, "", {0, 1, 1, 0, 7, 9}},  // timer 2 seconds
                   {ecControlVariables, 0, "", {0, 2, 2, 0, 7, 1}},  // timer 1 seconds
                   SwitchOff(1)},
                  1);
  VekgSystem->SetSwitch(1, true);
  world.Frames(1);
  EXPECT_EQ(world.Var(1), 90);
  EXPECT_EQ(world.Var(2), 0);
}

TEST(TScriptState, ConditionalBranchOnVariablesComparesWithEveryOperator) {
  // variable 1 = 5 against 5 and against variable 2 = 7
  const std::vector<std::pair<int32_t, std::pair<bool, bool>>> operators = {
      {0, {true, false}}, {1, {true, false}}, {2, {true, true}},  {3, {false, false}},
      {4, {false, true}}, {5, {false, true}}, {6, {false, false}}};
  // The first flag is the result for 5 against 5, the second for 5 against 7. Operator 2 holds for
  // both, as less-or-equal does, 4 only for the second, as less-than does, and 3 and 6 for
  // neither.
  for (const auto& [op, expected] : operators) {
    // A new world for each operator starts with switches 10 and 11 off, so no result carries over
    // into the next round.
    TScriptWorld world;
    VekgSystem->SetVariable(1, 5);
    VekgSystem->SetVariable(2, 7);
    world.AddCommon(1, ptAutoStart,
                    {{ecConditionalBranch, 0, "", {1, 1, 0, 5, op}},
                     SwitchOn(10, 1),
                     {ecBranchEnd, 0},
                     {ecConditionalBranch, 0, "", {1, 1, 1, 2, op}},
                     SwitchOn(11, 1),
                     {ecBranchEnd, 0},
                     SwitchOff(1)},
                    1);
    VekgSystem->SetSwitch(1, true);
    world.Frames(1);
    EXPECT_EQ(world.Switch(10), expected.first) << op;
    EXPECT_EQ(world.Switch(11), expected.second) << op;
  }
}

TEST(TScriptState, SystemOverridesGoToTheirRoles) {
  TScriptWorld world;
  // The first operand is the role: music 0 is the battle music, sound 3 the buzzer and transition
  // 5 the one that shows the screen after a battle. Music role 9 has to be dropped without
  // disturbing the battle music set before it.
  world.AddCommon(1, ptAutoStart,
                  {{ecChangeSystemMusic, 0, "Fight", {0, 100, 90, 110, 40}},
                   {ecChangeSystemMusic, 0, "Ignored", {9}},
                   {ecChangeSystemSound, 0, "Beep", {3, 80, 100, 50}},
                   {ecChangeTransition, 0, "", {5, 7}},
                   SwitchOff(1)},
                  1);
  VekgSystem->SetSwitch(1, true);
  world.Frames(1);
  EXPECT_EQ(VekgSystem->GetBattleMusic().Name, "Fight");
  EXPECT_EQ(VekgSystem->GetBattleMusic().Tempo, 110);
  EXPECT_EQ(VekgSystem->GetBuzzerSound().Name, "Beep");
  EXPECT_EQ(VekgSystem->GetBattleEndShowTransition(), 7);
}

}  // namespace
}  // namespace qw::test
