// The interpreter with the real message window on the headless display: a message with two choices,
// answered by scripted keys, runs only the chosen case.
#include <gtest/gtest.h>

#include "data/EventCodes.h"
#include "data/VD_CmnEvent.h"
#include "e2e/SceneHarness.h"
#include "fixtures/EventFixture.h"
#include "scenes/VS_Message.h"
#include "scenes/VS_MessageHost.h"
#include "world/VGD_CmnEvent.h"
#include "world/VGD_Scripter.h"
#include "world/VGD_System.h"

namespace qw::test {
namespace {

using fixture::TLineSpec;

// Runs the event until its last command turns switch 1 off, then returns variable 1: 1 for North,
// 2 for South. A result of -1 means that the event had not ended after 80 frames.
int32_t RunChoice(const std::string& keys) {
  TSceneHarness harness(keys);
  TVekMessageWindow window;
  TVekMessageWindowHost host(window);
  VekMessageWindow = &window;
  ScriptMessageWindow = &host;
  VekCommonEvent->Clear();
  fixture::AddCommonEvent(*VekCommonEvent, 1, "Ask", ptAutoStart,
                          {{ecShowMessage, 0, "Which way?"},
                           {ecShowChoices, 0, "", {2}},
                           {ecChoiceCase, 0, "North", {0}},
                           {ecControlVariables, 1, "", {0, 1, 1, 0, 0, 1}},
                           {ecChoiceCase, 0, "South", {1}},
                           {ecControlVariables, 1, "", {0, 1, 1, 0, 0, 2}},
                           {ecChoicesEnd, 0},
                           {ecControlSwitches, 0, "", {0, 1, 1, 1}}});
  // Switch 1 is both the start condition and the end mark: the closing command turns it off, so
  // the event does not start over and the caller can see that it finished.
  VekCommonEvent->GetById(1).SwitchCondition = 1;
  VekCommonEvent->GetById(1).SwitchId = 1;
  VekgCommonEvent->Clear();
  VekgSystem->SetSwitch(1, true);
  for (int32_t frame = 0; frame < 80; ++frame) {
    Input->Update();
    window.Update();
    VekgScripter->Update();
    harness.Draw().Present();
    harness.Draw().WaitFrame();
  }
  const int32_t chosen = VekgSystem->GetSwitch(1) ? -1 : VekgSystem->GetVariable(1);
  // The globals point at locals of this function, so they are cleared before those go out of
  // scope.
  ScriptMessageWindow = nullptr;
  VekMessageWindow = nullptr;
  return chosen;
}

TEST(ScriptChoices, TheRealWindowAnswersTheChosenCaseOnly) {
  EXPECT_EQ(RunChoice("30 ENTER\n"), 1);
  // DOWN is held for one frame only, so the cursor moves once, from North to South, before ENTER
  // at frame 40.
  EXPECT_EQ(RunChoice("30 +DOWN\n31 -DOWN\n40 ENTER\n"), 2);
  EXPECT_EQ(RunChoice("30 ESCAPE\n"), 2) << "cancel type 2 answers the second choice";
}

}  // namespace
}  // namespace qw::test
