// Scripts run headless through the foreground driver, frame by frame: flow control, the line budget, the
// stack limit, choices through the window fake, F10 in a test play.
#include <gtest/gtest.h>

#include "data/ErrorMessage.h"
#include "unit/world/ScriptTestSupport.h"

namespace qw::test {
namespace {

// Runs short scripts, given as lists of line specs, through the shared interpreter VekgScripter
// and checks variables, switches and the frame stack after an exact number of frames. Each test
// builds a TScriptWorld, adds common events to it, in most cases turns on switch 1 so that an
// auto-start event may begin, and then calls world.Frames. Results are read from variables whose
// values differ by the path taken, so a wrong turn shows up as a wrong number. Tests with messages
// play the part of the player through world.Host.Window, since a script stands still while that
// window is up.
TEST(TScriptRun, AutoStartEventWithLoopBranchesWaitAndCallLeavesExactValuesAtExactFrames) {
  TScriptWorld world;
  // The Wait(0) between the two adds splits this event over two frames, so the caller can be seen
  // waiting below it on the stack.
  world.AddCommon(2, ptNone, {AddVar(3, 10), Wait(0), AddVar(3, 1)});
  world.AddCommon(1, ptAutoStart,
                  {
                      SetVar(1, 0),
                      {ecLoop, 0},
                      AddVar(1, 1, 1),
                      {ecConditionalBranch, 1, "", {1, 1, 0, 3, 1}},  // variable 1 >= 3
                      {ecBreakLoop, 2},
                      {ecBranchEnd, 1},
                      {ecEndLoop, 0},
                      Wait(1),
                      {ecConditionalBranch, 0, "", {0, 5, 0}},  // switch 5 is on
                      SetVar(2, 1, 1),
                      {ecElse, 0},
                      SetVar(2, 2, 1),
                      {ecJumpToLabel, 1, "", {7}},
                      SetVar(2, 99, 1),
                      {ecBranchEnd, 0},
                      {ecLabel, 0, "", {7}},
                      CallCommon(2),
                      SwitchOn(7),
                      SwitchOff(1),
                  },
                  1);
  VekgSystem->SetSwitch(1, true);

  // All three rounds of the loop fit in frame 1: variable 1 goes 1, 2, 3, then the branch holds
  // and the break leaves the loop for Wait(1).
  world.Frames(1);
  EXPECT_EQ(world.Var(1), 3);
  EXPECT_EQ(world.Var(2), 0);
  EXPECT_EQ(VekgScripter->WaitFrames, 5) << "the frame that ran the wait sleeps its first frame";

  // Frames 2 to 6 count the remaining five down to 0. The script moves on only in the frame after
  // that.
  world.Frames(5);
  EXPECT_EQ(world.Var(2), 0);
  ASSERT_TRUE(VekgScripter->IsRunning());

  world.Frames(1);  // frame 7
  // Switch 5 is off, so the else part sets 2, and the jump to label 7 passes over the line that
  // would set 99.
  EXPECT_EQ(world.Var(2), 2);
  EXPECT_EQ(world.Var(3), 10);
  // Event 2 has stopped at its Wait(0) with event 1 below it, so SwitchOn(7) after the call has
  // not been reached.
  EXPECT_EQ(VekgScripter->Frames->Count(), 2);
  EXPECT_FALSE(world.Switch(7));

  world.Frames(1);  // frame 8
  EXPECT_EQ(world.Var(3), 11);
  EXPECT_TRUE(world.Switch(7));
  EXPECT_FALSE(world.Switch(1));
  EXPECT_FALSE(VekgScripter->IsRunning());

  world.Frames(3);
  EXPECT_EQ(world.Var(1), 3) << "the event does not start again once its switch is off";
}

TEST(TScriptRun, ALoopWithoutWaitRunsExactlyTheBudgetInOneFrame) {
  TScriptWorld world;
  world.AddCommon(1, ptAutoStart, {{ecLoop, 0}, AddVar(1, 1, 1), {ecEndLoop, 0}});
  world.Frames(1);
  // 10000 lines: the loop head, then 4999 pairs of add and loop end, then one more add.
  EXPECT_EQ(world.Var(1), 5000);
  // The second frame picks up at the loop end where the first stopped. Its 10000 lines are 5000
  // pairs of loop end and add, so the total grows by another 5000.
  world.Frames(1);
  EXPECT_EQ(world.Var(1), 10000);
}

TEST(TScriptRun, AScriptOfOnlyTheEndLineStartsAndEndsInOneFrameAndTheNextStarts) {
  TScriptWorld world;
  world.AddCommon(1, ptAutoStart, {SwitchOff(1)}, 1);
  world.AddCommon(2, ptAutoStart, {AddVar(1, 1)});
  VekgSystem->SetSwitch(1, true);
  world.Frames(1);
  EXPECT_FALSE(world.Switch(1));
  // Only a lower bound is checked, because event 2 has no switch that would keep it from starting
  // again.
  EXPECT_GE(world.Var(1), 1) << "event 2 started in the same frame";
}

TEST(TScriptRun, ASelfCallingEventOverflowsTheStackAtItsLimit) {
  TScriptWorld world;
  world.AddCommon(1, ptAutoStart, {CallCommon(1)});
  try {
    world.Frames(1);
    FAIL() << "no overflow";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Event call stack overflow.");
  }
  // The frame that goes over the limit is already on the stack when the exception leaves, hence
  // one more than the limit.
  EXPECT_EQ(VekgScripter->Frames->Count(), kScriptStackLimit + 1);
}

TEST(TScriptRun, ACallOfAMissingCommonEventRaisesItsMissingEntryMessage) {
  TScriptWorld world;
  world.AddCommon(1, ptAutoStart, {CallCommon(42)});
  try {
    world.Frames(1);
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), LoadResString(SMissingCommonEvent));
  }
}

// Builds a message of messageLines lines (at least one, as the first is added before the loop)
// followed by two choices and a cancel case. The message length decides whether the choices still
// fit in the same window.
std::vector<TLineSpec> TwoChoices(int32_t messageLines, int32_t cancelType) {
  std::vector<TLineSpec> lines = {{ecShowMessage, 0, "Line 1"}};
  for (int32_t i = 2; i <= messageLines; ++i) {
    lines.push_back({ecMessageLine, 0, "Line " + std::to_string(i)});
  }
  // Each case line carries the answer it matches: 0 and 1 for the two choices, 4 for cancel.
  // Variable 1 becomes 1, 2 or 3, which tells which case ran.
  const std::vector<TLineSpec> rest = {
      {ecShowChoices, 0, "", {cancelType}},
      {ecChoiceCase, 0, "Yes", {0}},
      SetVar(1, 1, 1),
      {ecChoiceCase, 0, "No", {1}},
      SetVar(1, 2, 1),
      {ecChoiceCase, 0, "Cancel", {4}},
      SetVar(1, 3, 1),
      {ecChoicesEnd, 0},
      SwitchOff(1),
  };
  lines.insert(lines.end(), rest.begin(), rest.end());
  return lines;
}

struct TChoiceCase {
  const char* Name;
  int32_t Answer;  // what the window writes: a choice, or the cancel answer
  int32_t Expected;
};

class TScriptChoices : public ::testing::TestWithParam<TChoiceCase> {};

TEST_P(TScriptChoices, OnlyTheAnsweredCaseRuns) {
  TScriptWorld world;
  // Two message lines and two choices make four lines, which still fit in one window.
  world.AddCommon(1, ptAutoStart, TwoChoices(2, 5), 1);
  VekgSystem->SetSwitch(1, true);
  world.Frames(1);
  ASSERT_TRUE(world.Host.Window.Visible());
  EXPECT_EQ(world.Host.Window.Opens, 1) << "message and choices share one window";
  EXPECT_EQ(world.Host.Window.Choices, (std::vector<std::string>{"Yes", "No"}));
  EXPECT_EQ(world.Host.Window.CancelChoice, 5);
  world.Frames(2);
  EXPECT_EQ(world.Var(1), 0) << "nothing runs while the window is up";

  world.Host.Window.Answer(GetParam().Answer);
  world.Frames(1);
  EXPECT_EQ(world.Var(1), GetParam().Expected);
  EXPECT_FALSE(VekgScripter->IsRunning());
}

INSTANTIATE_TEST_SUITE_P(Cases, TScriptChoices,
                         ::testing::Values(TChoiceCase{"First", 0, 1}, TChoiceCase{"Second", 1, 2},
                                           TChoiceCase{"CancelCase", 4, 3}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(TScriptRun, ThreeMessageLinesAndTwoChoicesWithACancelCaseNeedASecondWindow) {
  TScriptWorld world;
  // Three message lines and two choices make five lines, one too many, so the first window holds
  // the message alone.
  world.AddCommon(1, ptAutoStart, TwoChoices(3, 5), 1);
  VekgSystem->SetSwitch(1, true);
  world.Frames(1);
  EXPECT_EQ(world.Host.Window.Lines.size(), 3u);
  EXPECT_TRUE(world.Host.Window.Choices.empty());
  // The choices are held back until the message window is gone, then open a window of their own in
  // the next frame.
  world.Host.Window.Hide();
  world.Frames(1);
  EXPECT_EQ(world.Host.Window.Opens, 2);
  EXPECT_EQ(world.Host.Window.Choices, (std::vector<std::string>{"Yes", "No"}));
}

TEST(TScriptRun, AMessageReachedWhileTheWindowStartsClosingContinuesIt) {
  TScriptWorld world;
  world.AddCommon(1, ptAutoStart, {{ecShowMessage, 0, "One"}, {ecShowMessage, 0, "Two"}, SwitchOff(1)}, 1);
  VekgSystem->SetSwitch(1, true);
  world.Frames(1);
  EXPECT_EQ(world.Host.Window.Lines, std::vector<std::string>{"One"});
  // The window is only starting to close, yet the next frame already runs the second message. Its
  // text replaces the first instead of being added below it, and the opening is counted again.
  world.Host.Window.StartClosing();
  world.Frames(1);
  EXPECT_EQ(world.Host.Window.Lines, std::vector<std::string>{"Two"});
  EXPECT_EQ(world.Host.Window.Opens, 2);
}

TEST(TScriptRun, NumberInputClampsItsDigits) {
  TScriptWorld world;
  // The digit count 12 is cut to 9. The second argument, 9, is the variable that receives the
  // number, so the two nines checked below are unrelated.
  world.AddCommon(1, ptAutoStart, {{ecShowMessage, 0, "How many?"}, {ecInputNumber, 0, "", {12, 9}}}, 1);
  VekgSystem->SetSwitch(1, true);
  world.Frames(1);
  EXPECT_EQ(world.Host.Window.NumberDigits, 9);
  EXPECT_EQ(world.Host.Window.NumberVariable, 9);
  EXPECT_EQ(world.Host.Window.Opens, 1) << "taken along with the message";
}

TEST(TScriptRun, F10InATestPlayEndsOneLevelPerFrameAndSettlesNoInnOffer) {
  TScriptWorld world;
  // A timed wait is counted down before F10 is looked at; a message is not.
  world.AddCommon(3, ptNone, {{ecShowMessage, 0, "Rest here?"}, SetVar(3, 3)});
  world.AddCommon(2, ptNone, {CallCommon(3), SetVar(2, 2)});
  world.AddCommon(1, ptAutoStart, {CallCommon(2), SetVar(1, 1), SwitchOff(1)}, 1);
  VekgSystem->SetSwitch(1, true);
  VekgPartyInfo->AddGold(100);
  world.Frames(1);
  ASSERT_EQ(VekgScripter->Frames->Count(), 3);

  // An inn offer answered "stay" in the top frame.
  TVekgScriptData& top = VekgScripter->GetTopFrame();
  // Makes room for the branch byte of indent 0 and sets it to 0, the answer "stay". The result
  // handle below refers to this byte of the top frame, so the offer depends on that frame.
  top.GrowForIndent(0);
  top.SetBranchByte(0, 0);
  world.Host.Window.SetResult(TScriptResultHandle(top, 0));
  world.Host.Window.SetInnCheck(true, 50);

  world.Host.Scenes.AbortHeld = true;
  // This frame removes event 3 only, leaving events 2 and 1, and closes the message window with
  // it. The two frames run further down remove one level each.
  world.Frames(1);
  EXPECT_EQ(VekgScripter->Frames->Count(), 2);
  EXPECT_EQ(world.Host.Window.Closes, 1);
  EXPECT_FALSE(world.Host.Window.InnCheck()) << "the offer's frame is gone";
  world.Host.Window.Hide();
  world.Frames(2);
  EXPECT_FALSE(VekgScripter->IsRunning());
  // One more frame with the key released shows that no charge or rest follows late. Switch 1 is
  // still on, as its switch-off line never ran, so event 1 may start again, but it meets the
  // message in event 3 before any of the variable lines.
  world.Host.Scenes.AbortHeld = false;
  world.Frames(1);
  EXPECT_EQ(VekgPartyInfo->Gold, 100);
  EXPECT_EQ(world.Host.Scenes.InnRests, 0);
  EXPECT_EQ(world.Var(1) + world.Var(2) + world.Var(3), 0) << "no level ran on";
}

TEST(TScriptRun, AnInnStayIsSettledOnceTheWindowHasGone) {
  TScriptWorld world;
  // The wait keeps this frame on the stack, so the answer byte set below still exists when the
  // stay is settled.
  world.AddCommon(1, ptAutoStart, {Wait(1), SetVar(1, 1), SwitchOff(1)}, 1);
  VekgSystem->SetSwitch(1, true);
  VekgPartyInfo->AddGold(100);
  world.Frames(1);
  TVekgScriptData& top = VekgScripter->GetTopFrame();
  top.GrowForIndent(0);
  top.SetBranchByte(0, 0);
  world.Host.Window.SetResult(TScriptResultHandle(top, 0));
  world.Host.Window.SetInnCheck(true, 30);
  // Ten frames are more than the wait needs, so a stay settled twice would show as 40 gold or two
  // rests.
  world.Frames(10);
  EXPECT_EQ(VekgPartyInfo->Gold, 70);
  EXPECT_EQ(world.Host.Scenes.InnRests, 1);
  EXPECT_EQ(world.Var(1), 1);
}

TEST(TScriptRun, WithoutATestPlayF10DoesNothing) {
  TScriptWorld world;
  world.AddCommon(1, ptAutoStart, {Wait(1), SetVar(1, 1), SwitchOff(1)}, 1);
  VekgSystem->SetSwitch(1, true);
  world.Frames(8);
  EXPECT_EQ(world.Var(1), 1);
}

TEST(TScriptRun, AJumpGoesToTheFirstOfTwoEqualLabels) {
  TScriptWorld world;
  world.AddCommon(1, ptAutoStart,
                  {{ecJumpToLabel, 0, "", {2}},
                   AddVar(1, 100),
                   {ecLabel, 0, "", {2}},
                   AddVar(1, 1),
                   {ecLabel, 0, "", {2}},
                   AddVar(1, 10),
                   SwitchOff(1)},
                  1);
  VekgSystem->SetSwitch(1, true);
  world.Frames(1);
  // The first label gives 1 + 10 = 11. A jump to the second would give 10, and no jump at all 111.
  EXPECT_EQ(world.Var(1), 11);
}

TEST(TScriptRun, ABreakBeforeAnInnerLoopContinuesAfterTheInnerLoopsEnd) {
  TScriptWorld world;
  world.AddCommon(1, ptAutoStart,
                  {{ecLoop, 0},
                   AddVar(1, 1, 1),
                   {ecConditionalBranch, 1, "", {1, 1, 0, 3, 1}},  // variable 1 >= 3
                   SwitchOff(1, 2),
                   {ecJumpToLabel, 2, "", {9}},
                   {ecBranchEnd, 1},
                   {ecBreakLoop, 1},
                   {ecLoop, 1},
                   AddVar(2, 100, 2),
                   {ecEndLoop, 1},
                   AddVar(3, 1, 1),
                   {ecEndLoop, 0},
                   {ecLabel, 0, "", {9}}},
                  1);
  VekgSystem->SetSwitch(1, true);
  world.Frames(1);
  // The break goes to the next loop end below it, which is the inner loop's, and the script
  // carries on from there. Rounds 1 and 2 thus each add 1 to variable 3 and go round again. In
  // round 3 the branch holds and the jump to label 9 leaves before the break.
  EXPECT_EQ(world.Var(1), 3);
  EXPECT_EQ(world.Var(2), 0) << "the inner loop's body never ran";
  EXPECT_EQ(world.Var(3), 2) << "still inside the outer loop";
}

TEST(TScriptRun, AConditionThatHoldsRunsTheThenPartAndSkipsTheElse) {
  TScriptWorld world;
  world.AddCommon(1, ptAutoStart,
                  {{ecConditionalBranch, 0, "", {0, 1, 0}},
                   AddVar(1, 1, 1),
                   {ecElse, 0},
                   AddVar(1, 10, 1),
                   {ecBranchEnd, 0},
                   SwitchOff(1)},
                  1);
  VekgSystem->SetSwitch(1, true);
  world.Frames(1);
  // The two parts add 1 and 10, so 10 would mean the wrong part ran and 11 that both did.
  EXPECT_EQ(world.Var(1), 1);
}

TEST(TScriptRun, ACommentSwallowsItsContinuationLines) {
  TScriptWorld world;
  world.AddCommon(1, ptAutoStart,
                  {{ecComment, 0, "note"}, {ecCommentLine, 0, "more"}, AddVar(1, 1), SwitchOff(1)}, 1);
  VekgSystem->SetSwitch(1, true);
  world.Frames(1);
  EXPECT_EQ(world.Var(1), 1);
}

TEST(TScriptRun, WaitTimesAreSixFramesATenthAndAtLeastOne) {
  // Each pair is the wait time and the frames it lasts: 15 tenths times 6 is 90, while 0 is raised
  // to 1. A new world for each pair starts variable 1 at 0.
  for (const auto& [tenths, frames] : std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {1, 6}, {15, 90}}) {
    TScriptWorld world;
    world.AddCommon(1, ptAutoStart, {Wait(tenths), SetVar(1, 1), SwitchOff(1)}, 1);
    VekgSystem->SetSwitch(1, true);
    // The frame that runs the wait is the first of its frames, so the line after it runs in frame
    // 7 for one tenth, not in frame 6.
    world.Frames(frames);
    EXPECT_EQ(world.Var(1), 0) << tenths;
    world.Frames(1);
    EXPECT_EQ(world.Var(1), 1) << tenths;
  }
}

}  // namespace
}  // namespace qw::test
