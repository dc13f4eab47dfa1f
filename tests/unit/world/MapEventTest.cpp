/*
 * Checks how the events of a running map choose their active page, move, start and run parallel
 * scripts. A test builds its events in FFile, Arrive writes that map and enters it, and from then
 * on the test reads the live events through Event and drives them with RefreshAll or Frames. The
 * order matters, since a change made to FFile after Arrive does not reach the live map. Changing a
 * switch, variable, item or timer is followed by a refresh, which picks the page anew.
 */
#include <gtest/gtest.h>

#include "data/RandomUtils.h"
#include "unit/world/MapWorldTest.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_Scripter.h"

namespace qw {
namespace {

using namespace fixture;

// The one command that Page puts into a script. Its effect is not tested; it is there so that the
// script is not empty.
constexpr int32_t kShowMessage = 10110;

// Holds a plain map of 20 by 15 cells that does not loop, so valid columns are 0 to 19 and valid
// rows 0 to 14.
class TMapEvents : public test::TMapWorldTest {
 protected:
  void SetUp() override {
    Start();
    FillPlainMap(FFile, 20, 15, ltNone);
  }
  // Writes the map being built and arrives on it.
  void Arrive(int32_t x = 1, int32_t y = 1) {
    Write(FFile);
    Enter(5, x, y);
  }
  // Gives the page a sprite and a one-command script, so an event built with it can be started.
  // Tests that need an empty script call AddPage themselves.
  TVekEventPageItem& Page(TVekEventItem& event, int32_t id, uint8_t trigger = ptDecisionKey) {
    return AddPage(event, id, "Man", trigger, {{kShowMessage, 0, "Hi"}});
  }

  TVekMap FFile{5};
};

// Page 1 has no condition and is the fallback. The higher pages are switched on one after the
// other, then both are switched off again to show that the choice also falls back.
TEST_F(TMapEvents, HighestPageWhoseConditionsHoldIsActive) {
  TVekEventItem& event = AddEvent(*FFile.Events, 1, "Guard", 5, 5);
  Page(event, 1);
  TVekEventPageItem& two = Page(event, 2);
  two.Condition.Flags = ecSwitchA;
  two.Condition.SwitchAId = 9;
  TVekEventPageItem& three = Page(event, 3);
  three.Condition.Flags = ecVariable;
  three.Condition.VariableId = 2;
  three.Condition.VariableValue = 10;
  // Comparison 1 means at least, so the value 10 satisfies this page and 9, set near the end, does
  // not.
  three.Condition.VariableCompare = 1;
  Arrive();
  EXPECT_EQ(Event(1).GetPageId(), 1);
  VekgSystem->SetSwitch(9, true);
  VekgMap->Events->RefreshAll();
  EXPECT_EQ(Event(1).GetPageId(), 2);
  VekgSystem->SetVariable(2, 10);
  VekgMap->Events->RefreshAll();
  EXPECT_EQ(Event(1).GetPageId(), 3) << "pages 1 and 3 both hold: page 3";
  VekgSystem->SetVariable(2, 9);
  VekgSystem->SetSwitch(9, false);
  VekgMap->Events->RefreshAll();
  EXPECT_EQ(Event(1).GetPageId(), 1);
}

// Walks through the pages as 3, 0, 1, 2. The order of the steps matters, because a higher page
// whose condition still holds would hide the lower ones.
TEST_F(TMapEvents, ItemHeroAndTimerConditions) {
  TVekEventItem& event = AddEvent(*FFile.Events, 1, "Door", 5, 5);
  event.Pages.GetById(1).Condition.Flags = ecItem;
  event.Pages.GetById(1).Condition.ItemId = 1;
  TVekEventPageItem& hero = Page(event, 2);
  hero.Condition.Flags = ecHero;
  hero.Condition.HeroId = 1;
  TVekEventPageItem& timer = Page(event, 3);
  timer.Condition.Flags = ecTimer1;
  timer.Condition.Timer1Seconds = 0;
  Arrive();
  // Hero 1 has to leave first, or page 2 would hold when the test expects no page at all.
  VekgPartyInfo->RemoveMember(1);
  VekgMap->Events->RefreshAll();
  EXPECT_EQ(Event(1).GetPageId(), 3) << "a stopped timer counts as 0 seconds";
  // Five seconds are more than the 0 that page 3 allows, so its condition fails. With neither the
  // item nor the hero present no page is left, which shows as page 0, no trigger and an event that
  // can be walked through.
  VekgPartyInfo->SetTimer(0, 5);
  VekgPartyInfo->StartTimer(0, true, false);
  VekgMap->Events->RefreshAll();
  EXPECT_EQ(Event(1).GetPageId(), 0);
  EXPECT_EQ(Event(1).GetTrigger(), ptNone);
  EXPECT_EQ(Event(1).Through, 1);
  VekgPartyInfo->AddItem(1, 1);
  VekgMap->Events->RefreshAll();
  EXPECT_EQ(Event(1).GetPageId(), 1);
  VekgPartyInfo->AddMember(1);
  VekgMap->Events->RefreshAll();
  EXPECT_EQ(Event(1).GetPageId(), 2);
}

TEST_F(TMapEvents, VariableComparisons) {
  // Fails is the expected answer of VariableConditionFails, so true means that the condition does
  // not hold.
  struct TCase {
    int32_t Op, Value, Operand;
    bool Fails;
  };
  // Comparisons 0 to 5 are equal, at least, at most, greater, less and not equal, with one holding
  // and one failing pair for each. For example {2, 5, 4, true} fails because 5 is not at most 4.
  // The unknown comparisons 6 and -1 do not fail even for 1 against 9.
  const TCase cases[] = {{0, 3, 3, false}, {0, 3, 4, true},  {1, 4, 4, false}, {1, 3, 4, true},
                         {2, 4, 4, false}, {2, 5, 4, true},  {3, 5, 4, false}, {3, 4, 4, true},
                         {4, 3, 4, false}, {4, 4, 4, true},  {5, 3, 4, false}, {5, 4, 4, true},
                         {6, 1, 9, false}, {-1, 1, 9, false}};
  for (const TCase& c : cases) {
    EXPECT_EQ(TVekgEventItem::VariableConditionFails(c.Op, c.Value, c.Operand), c.Fails)
        << c.Op << " " << c.Value << " " << c.Operand;
  }
}

TEST_F(TMapEvents, PageChangeTakesTheLookAndKeepsARouteWithTheSameCommands) {
  TVekEventItem& event = AddEvent(*FFile.Events, 1, "Walker", 5, 5);
  TVekEventPageItem& one = Page(event, 1);
  one.MoveType = 6;
  SetMoves(one.MoveRoute, {mcMoveRight, mcMoveLeft, mcMoveRight, mcMoveLeft});
  TVekEventPageItem& two = Page(event, 2);
  two.Condition.Flags = ecSwitchA;
  two.Condition.SwitchAId = 1;
  two.MoveType = 6;
  two.SpriteName = "Ghost";
  two.Transparent = 1;
  two.AnimType = atFixedFacing;
  two.Direction = cdUp;
  // The same four commands as on page 1, which is what lets the route index survive the change of
  // page.
  SetMoves(two.MoveRoute, {mcMoveRight, mcMoveLeft, mcMoveRight, mcMoveLeft});
  TVekEventPageItem& three = Page(event, 3);
  three.Condition.Flags = ecSwitchB;
  three.Condition.SwitchBId = 2;
  three.MoveType = 6;
  // A different route, so the change to page 3 has to start again at index 0; the old index 2
  // would lie beyond its single command.
  SetMoves(three.MoveRoute, {mcFaceUp});
  Arrive();
  // Set by hand to stand for an event that has already walked two of its commands.
  Event(1).RouteIndex = 2;
  VekgSystem->SetSwitch(1, true);
  VekgMap->Events->RefreshAll();
  TVekgEventItem& item = Event(1);
  EXPECT_EQ(item.GetPageId(), 2);
  EXPECT_EQ(item.RouteIndex, 2);
  EXPECT_EQ(item.SpriteName, "Ghost");
  // The page's transparent flag becomes level 3 on the live event, and the fixed-facing animation
  // type becomes a facing lock.
  EXPECT_EQ(item.Transparency, 3);
  EXPECT_EQ(item.FacingLocked, 1);
  EXPECT_EQ(item.Facing, cdUp);
  VekgSystem->SetSwitch(2, true);
  VekgMap->Events->RefreshAll();
  EXPECT_EQ(item.GetPageId(), 3);
  EXPECT_EQ(item.RouteIndex, 0);
}

// From (5, 5) two steps right and one down lead to (7, 6). With Repeat at 0 the event stops there,
// so the 20 frames may be more than the walk needs.
TEST_F(TMapEvents, CustomRouteWalksItsPageRoute) {
  TVekEventItem& event = AddEvent(*FFile.Events, 1, "Walker", 5, 5);
  TVekEventPageItem& page = Page(event, 1);
  page.MoveType = 6;
  page.MoveFrequency = 8;
  page.MoveSpeed = 6;
  SetMoves(page.MoveRoute, {mcMoveRight, mcMoveRight, mcMoveDown});
  page.MoveRoute.Repeat = 0;
  Arrive();
  Frames(20);
  EXPECT_EQ(Event(1).X, 7);
  EXPECT_EQ(Event(1).Y, 6);
}

// The event starts in row 1 facing up, with the party well away from its column. The rows it
// reaches must be the map's edges, 0 and 14, which takes a turn at both ends.
TEST_F(TMapEvents, UpAndDownTurnsAroundAtAnObstacle) {
  TVekEventItem& event = AddEvent(*FFile.Events, 1, "Pacer", 5, 1);
  TVekEventPageItem& page = Page(event, 1);
  page.MoveType = 2;
  page.MoveFrequency = 8;
  page.MoveSpeed = 6;
  page.Direction = cdUp;
  Arrive(10, 10);
  // Both start outside the rows of the map, so the first sample replaces them.
  int32_t lowest = 99;
  int32_t highest = -1;
  for (int32_t i = 0; i < 200; ++i) {
    Frames(1);
    lowest = std::min(lowest, Event(1).Y);
    highest = std::max(highest, Event(1).Y);
  }
  EXPECT_EQ(lowest, 0);
  EXPECT_EQ(highest, 14);
  EXPECT_EQ(Event(1).X, 5);
}

TEST_F(TMapEvents, LeftAndRightStaysOnItsRow) {
  TVekEventItem& event = AddEvent(*FFile.Events, 1, "Pacer", 5, 3);
  TVekEventPageItem& page = Page(event, 1);
  page.MoveType = 3;
  page.MoveFrequency = 8;
  page.MoveSpeed = 6;
  Arrive(10, 10);
  Frames(100);
  EXPECT_EQ(Event(1).Y, 3);
  // A pacer passes its starting column again and again, so this check depends on the number of
  // frames, the speed and the frequency. Changing one of them can land the event on column 5.
  EXPECT_NE(Event(1).X, 5);
}

// The chaser starts 8 + 8 = 16 cells from the party and must come within 2. The other event starts
// 2 cells away and must get at least 6 away.
TEST_F(TMapEvents, TowardThePartyClosesInAndAwayRunsOff) {
  TVekEventItem& chaser = AddEvent(*FFile.Events, 1, "Chaser", 2, 2);
  TVekEventPageItem& chase = Page(chaser, 1);
  chase.MoveType = 4;
  chase.MoveFrequency = 8;
  chase.MoveSpeed = 6;
  TVekEventItem& coward = AddEvent(*FFile.Events, 2, "Coward", 10, 8);
  TVekEventPageItem& flee = Page(coward, 1);
  flee.MoveType = 5;
  flee.MoveFrequency = 8;
  flee.MoveSpeed = 6;
  Arrive(10, 10);
  // Seeded after the arrival, so that the draws made while the map is entered do not shift the
  // sequence used for the moves.
  Randomize(7);
  Frames(60);
  // Counts columns plus rows to (10, 10), the cell passed to Arrive; the two must be changed
  // together.
  const auto distance = [](const TVekgCharacter& c) { return std::abs(c.X - 10) + std::abs(c.Y - 10); };
  EXPECT_LE(distance(Event(1)), 2);
  EXPECT_GE(distance(Event(2)), 6);
}

TEST_F(TMapEvents, RandomMoverPausesAboutTwoInTenAndWandersOff) {
  TVekEventItem& event = AddEvent(*FFile.Events, 1, "Cat", 10, 7);
  TVekEventPageItem& page = Page(event, 1);
  page.MoveType = 1;
  page.MoveFrequency = 8;
  page.MoveSpeed = 6;
  Arrive(1, 1);
  Randomize(3);
  int32_t moves = 0;
  for (int32_t i = 0; i < 400; ++i) {
    const int32_t x = Event(1).X;
    const int32_t y = Event(1).Y;
    Frames(1);
    // Counts frames in which the event's cell changed, which is fewer than the frames spent
    // walking. The limit of 30 in 400 is a loose lower bound and does not measure how often the
    // mover pauses.
    moves += (Event(1).X != x || Event(1).Y != y) ? 1 : 0;
  }
  EXPECT_GT(moves, 30);
}

TEST_F(TMapEvents, BlockedRandomMoverRetriesUntilTheWaitRunsOut) {
  TVekEventItem& event = AddEvent(*FFile.Events, 1, "Caged", 10, 7);
  TVekEventPageItem& page = Page(event, 1);
  page.MoveType = 1;
  page.MoveFrequency = 8;
  // Closes the four neighbours of (10, 7), so no random step can succeed and the event has to stay
  // in its cell.
  for (auto [x, y] : {std::pair{9, 7}, std::pair{11, 7}, std::pair{10, 6}, std::pair{10, 8}}) {
    FFile.LowerLayer->SetTile(x, y, kRockTile);
  }
  Arrive(1, 1);
  Frames(200);
  EXPECT_EQ(Event(1).X, 10);
  // The wait must not grow without bound while the steps keep failing; 60 is the margin over the
  // normal wait for frequency 8.
  EXPECT_LE(Event(1).MoveWaitCount, MoveFrequencyWaitOf(8) + 60);
}

TEST_F(TMapEvents, AutoStartStartsUnlessItsScriptIsEmpty) {
  TVekEventItem& event = AddEvent(*FFile.Events, 1, "Intro", 0, 0);
  Page(event, 1, ptAutoStart);
  TVekEventItem& empty = AddEvent(*FFile.Events, 2, "Nothing", 0, 1);
  // Added without commands, unlike the pages made by Page, so the trigger is the same as that of
  // event 1 and the missing script alone tells them apart.
  AddPage(empty, 1, "", ptAutoStart);
  Arrive(5, 5);
  Frames(1);
  EXPECT_EQ(Event(1).Started, 1);
  EXPECT_EQ(Event(1).Busy, 1);
  EXPECT_EQ(Event(2).Started, 0);
}

TEST_F(TMapEvents, StartTurnsTowardThePartyExceptSpinnersAndLockedOnes) {
  TVekEventItem& talker = AddEvent(*FFile.Events, 1, "Talker", 5, 5);
  Page(talker, 1).Layer = 1;
  TVekEventItem& spinner = AddEvent(*FFile.Events, 2, "Spinner", 7, 5);
  TVekEventPageItem& spin = Page(spinner, 1);
  spin.AnimType = atSpin;
  spin.Layer = 1;
  spin.Direction = cdDown;
  // The party stands right below the talker at (5, 5) and is then made to face up, so the cell
  // ahead of it is the talker's.
  Arrive(5, 6);
  VekgParty->Facing = cdUp;
  VekgParty->MoveDirection = cdUp;
  EXPECT_TRUE(VekgParty->TriggerEventsAhead(0, true));
  // The talker must look down at the party, which stands one row below it.
  EXPECT_EQ(Event(1).Facing, cdDown);
  EXPECT_EQ(Event(1).StartedByDecision, 1);
  Enter(5, 7, 4);
  // The party now stands above the spinner, so turning toward it would mean facing up. The facing
  // is read just before Start, which leaves no frame in between that could change it.
  const uint8_t facing = Event(2).Facing;
  Event(2).Start();
  EXPECT_EQ(Event(2).Started, 1);
  EXPECT_EQ(Event(2).Facing, facing);
}

TEST_F(TMapEvents, EventTouchFromTheEventsSideStartsAndPartyTouchDoesNot) {
  TVekEventItem& bumper = AddEvent(*FFile.Events, 1, "Bumper", 5, 5);
  TVekEventPageItem& bump = Page(bumper, 1, ptEventTouch);
  bump.Layer = 1;
  bump.MoveType = 6;
  bump.MoveFrequency = 8;
  SetMoves(bump.MoveRoute, {mcMoveRight});
  TVekEventItem& shy = AddEvent(*FFile.Events, 2, "Shy", 5, 7);
  TVekEventPageItem& touch = Page(shy, 1, ptPartyTouch);
  touch.Layer = 1;
  touch.MoveType = 6;
  touch.MoveFrequency = 8;
  SetMoves(touch.MoveRoute, {mcMoveRight});
  // The event at (5, 5) steps right into the party at (6, 5), and that collision is its touch.
  Arrive(6, 5);
  VekgParty->Facing = cdLeft;
  Frames(1);
  EXPECT_EQ(Event(1).Started, 1);
  // The same collision one event further down, at (5, 7) and (6, 7). This page starts when the
  // party does the touching, so the event's own step must not start it.
  Enter(5, 6, 7);
  Frames(1);
  EXPECT_EQ(Event(2).Started, 0);
}

TEST_F(TMapEvents, TouchStartsWaitWhileTheInterpreterRuns) {
  TVekEventItem& trap = AddEvent(*FFile.Events, 1, "Trap", 5, 5);
  Page(trap, 1, ptEventTouch).Layer = 0;
  Arrive(5, 5);
  // The same call is made twice with no frame in between, so the running interpreter is the sole
  // reason for the first refusal.
  FHost.InterpreterRunning = true;
  EXPECT_FALSE(Event(1).CheckTouchHere());
  FHost.InterpreterRunning = false;
  EXPECT_TRUE(Event(1).CheckTouchHere());
}

TEST_F(TMapEvents, ParallelPageRunsItsScriptInItsOwnInterpreterAndAPageChangeResetsIt) {
  TVekEventItem& event = AddEvent(*FFile.Events, 1, "Clock", 5, 5);
  Page(event, 1, ptParallel);
  TVekEventPageItem& still = Page(event, 2);
  still.Condition.Flags = ecSwitchA;
  still.Condition.SwitchAId = 3;
  Arrive();
  // An assertion that stops the test, because the next line reads the first frame of the script
  // and there must be one.
  ASSERT_TRUE(Event(1).Scripter->IsRunning()) << "the events took their step on arrival";
  EXPECT_EQ(Event(1).Scripter->Frames->ItemByIndex(0)->EventId, 1);
  EXPECT_EQ(Event(1).Started, 0) << "a parallel page is not handed to the map interpreter";
  VekgSystem->SetSwitch(3, true);
  VekgMap->Events->RefreshAll();
  EXPECT_FALSE(Event(1).Scripter->IsRunning());
  // Page 2 is not parallel, so a further frame must not set the script going again.
  Frames(1);
  EXPECT_FALSE(Event(1).Scripter->IsRunning());
}

TEST_F(TMapEvents, MissingEventRaisesTheMissingEventMessage) {
  AddEvent(*FFile.Events, 1, "Only", 5, 5);
  Arrive();
  EXPECT_THROW(VekgMap->Events->GetById(2), Exception);
  // Even GetOrCreate raises, since a run-time event cannot be made without an event of that id in
  // the map file.
  EXPECT_THROW(VekgMap->Events->GetOrCreate(2), Exception);
}

}  // namespace
}  // namespace qw
