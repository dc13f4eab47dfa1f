// The parallel and battle drivers, the message pool, and map events started, erased and released.
#include <gtest/gtest.h>

#include "data/VD_Map.h"
#include "unit/world/ScriptTestSupport.h"
#include "world/VGD_Event.h"
#include "world/VGD_Map.h"

namespace qw::test {
namespace {

// Holds the scripts the tests start; a frame copies its script when pushed.
const TVekEventScriptList& Script(const std::vector<TLineSpec>& lines) {
  // Each list sits behind its own pointer, so a reference returned earlier stays valid when the
  // vector grows. The vector is static, so the scripts also outlive the test that asked for them.
  static std::vector<std::unique_ptr<TVekEventScriptList>> scripts;
  scripts.push_back(std::make_unique<TVekEventScriptList>());
  std::vector<TLineSpec> all = lines;
  // The end command is added here, so callers list only the commands they care about, and an empty
  // list still gives a script that ends.
  all.push_back(End());
  fixture::SetLines(*scripts.back(), all);
  return *scripts.back();
}

// A map file with events whose page 1 runs the given scripts, and their run-time states.
class TMapWorld : public TScriptWorld {
 public:
  // The base class is built first, so FSaved takes the map pointer as TScriptWorld left it. The
  // destructor puts it back before FMap is destroyed, so VekMap does not point at a dead map while
  // the base class is torn down.
  TMapWorld() : FSaved(VekMap), FMap(1) { VekMap = &FMap; }
  ~TMapWorld() { VekMap = FSaved; }

  // The page is stored in the map file before the run-time state is asked for under the same id.
  // It is a decision key page, so these tests set Started by hand to run it.
  TVekgEventItem& AddEvent(int32_t id, const std::vector<TLineSpec>& lines) {
    TVekEventItem& stored = fixture::AddEvent(*FMap.Events, id, "Event", 0, 0);
    fixture::AddPage(stored, 1, "", ptDecisionKey, lines);
    return VekgMap->Events->GetOrCreate(id);
  }

 private:
  TVekMap* FSaved;
  TVekMap FMap;
};

TEST(TScriptDrivers, AParallelScriptWithoutWaitsRunsOncePerFrame) {
  TScriptWorld world;
  TVekgRegularScripter scripter;
  // Two adds in one script show that a single Update runs it from start to end: the variable reads
  // 2 after the first pass and 4 after the second.
  scripter.Start(0, Script({AddVar(1, 1), AddVar(1, 1)}));
  scripter.Update();
  EXPECT_EQ(world.Var(1), 2);
  scripter.Update();
  EXPECT_EQ(world.Var(1), 4);
  EXPECT_TRUE(scripter.IsRunning()) << "a parallel script starts over instead of ending";
}

TEST(TScriptDrivers, AParallelScriptWaitsForTheMessageWindow) {
  TScriptWorld world;
  TVekgRegularScripter scripter;
  // The add stands behind the message, so it shows whether the script got past the window. The
  // second Update finds the window still up and must not move on; only Hide lets the third one
  // reach the add.
  scripter.Start(0, Script({{ecShowMessage, 0, "Hello"}, AddVar(1, 1)}));
  scripter.Update();
  scripter.Update();
  EXPECT_EQ(world.Var(1), 0);
  world.Host.Window.Hide();
  scripter.Update();
  EXPECT_EQ(world.Var(1), 1);
}

TEST(TScriptDrivers, AParallelEventThatErasesItselfStopsInTheSamePass) {
  TMapWorld world;
  TVekgEventItem& event = world.AddEvent(3, {});
  TVekgRegularScripter scripter;
  // The script is started with event id 3, so the erase command acts on that event. The add behind
  // it would set variable 1 if the pass went on after the erase.
  scripter.Start(3, Script({{ecEraseEvent, 0}, AddVar(1, 1)}));
  scripter.Update();
  EXPECT_EQ(event.Active, 0);
  EXPECT_EQ(world.Var(1), 0);
}

TEST(TScriptDrivers, AnEndedCallInAParallelScriptReturnsToItsCaller) {
  TScriptWorld world;
  // The add of 100 stands behind the end command, so variable 2 would read 101 if the called
  // script ran on. Variable 1 shows that only the called frame ended and the caller went on after
  // the call.
  world.AddCommon(2, ptNone, {AddVar(2, 1), {ecEndEventProcessing, 0}, AddVar(2, 100)});
  TVekgRegularScripter scripter;
  scripter.Start(0, Script({CallCommon(2), AddVar(1, 1)}));
  scripter.Update();
  EXPECT_EQ(world.Var(1), 1);
  EXPECT_EQ(world.Var(2), 1);
  // The called frame is gone, while the parallel script's own frame stays for its next pass.
  EXPECT_EQ(scripter.Frames->Count(), 1);
}

TEST(TScriptDrivers, AStartedMapEventRunsAndIsReleasedWhenItsFrameEnds) {
  TMapWorld world;
  world.AddCommon(2, ptNone, {AddVar(2, 1)});
  // Branch kind 8 asks whether the decision key started the event, so switch 3 depends on
  // StartedByDecision below. The call at the end makes the event's frame wait for a second frame
  // before it can be released.
  TVekgEventItem& event = world.AddEvent(
      4, {AddVar(1, 1), {ecConditionalBranch, 0, "", {8}}, SwitchOn(3, 1), {ecBranchEnd, 0}, CallCommon(2)});
  // An inactive event loses its Started mark without running; its script would have brought
  // variable 1 to 101.
  TVekgEventItem& inactive = world.AddEvent(5, {AddVar(1, 100)});
  inactive.Active = 0;
  inactive.Started = 1;
  event.Started = 1;
  event.StartedByDecision = 1;
  event.Busy = 1;
  // The two directions differ on purpose: the release turns the event back from up to its move
  // direction, left.
  event.MoveDirection = cdLeft;
  event.Facing = cdUp;
  VekgSystem->FaceName = "Someone";
  world.Frames(1);
  EXPECT_EQ(inactive.Started, 0);
  EXPECT_EQ(world.Var(1), 1);
  EXPECT_TRUE(world.Switch(3)) << "started by the decision key";
  EXPECT_EQ(world.Var(2), 1);
  EXPECT_EQ(event.Started, 0);
  EXPECT_EQ(event.Busy, 0);
  EXPECT_EQ(event.Facing, cdLeft);
  EXPECT_TRUE(VekgSystem->FaceName.empty());
  EXPECT_FALSE(VekgScripter->IsRunning());
}

TEST(TScriptDrivers, ForgettingMapEventsClearsEveryFramesEventId) {
  TMapWorld world;
  // The wait keeps the frame open after the first pass, so the event id can be cleared while the
  // script is still running.
  TVekgEventItem& event = world.AddEvent(4, {Wait(5)});
  event.Started = 1;
  event.Busy = 1;
  world.Frames(1);
  ASSERT_TRUE(VekgScripter->IsRunning());
  TVekgBaseScripter::ForgetMapEvents();
  EXPECT_EQ(VekgScripter->GetTopFrame().EventId, 0);
  // The script is not cut off by the forgetting: it runs out its wait and ends by itself. With
  // event id 0 its frame no longer leads to event 4, so Busy keeps its value.
  world.Frames(40);
  EXPECT_FALSE(VekgScripter->IsRunning());
  EXPECT_EQ(event.Busy, 1) << "the event of the map left behind is not released";
}

TEST(TScriptDrivers, ACallOfTheFramesOwnEventFromACommonEventLooksForEvent0) {
  TMapWorld world;
  world.AddEvent(4, {});
  // The id 10005 stands for the frame's own event. A common event's frame has event id 0, so the
  // lookup fails although the map does hold event 4.
  world.AddCommon(1, ptAutoStart, {{ecCallEvent, 0, "", {1, 10005, 1}}});
  try {
    world.Frames(1);
    // Reached only when the frame raises nothing; without it the test would pass silently in that
    // case.
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), LoadResString(SMissingEvent));
  }
}

TEST(TScriptDrivers, AMapEventPageCallRunsThatPageWithItsEventId) {
  TMapWorld world;
  world.AddEvent(4, {AddVar(1, 1)});
  // Call mode 2 reads the event id and the page number from variables, here 4 from variable 5 and
  // 1 from variable 6. Turning switch 1 off at the end keeps the auto-start event from starting
  // again.
  world.AddCommon(1, ptAutoStart, {SetVar(5, 4), SetVar(6, 1), {ecCallEvent, 0, "", {2, 5, 6}}, SwitchOff(1)},
                  1);
  VekgSystem->SetSwitch(1, true);
  world.Frames(1);
  EXPECT_EQ(world.Var(1), 1);
}

TEST(TScriptDrivers, PagesSeeEveryStateChangeByTheEndOfTheInterpretersFrame) {
  TMapWorld world;
  TVekgEventItem& event = world.AddEvent(6, {});
  TVekEventPageItem& second = fixture::AddPage(*VekMap->Events->FindById(6), 2, "", ptDecisionKey, {});
  second.Condition.Flags = ecSwitchA;
  second.Condition.SwitchAId = 9;
  // Page 2 was added after the run-time state was made, so the state is tied to the stored event
  // again and refreshed by hand. Switch 9 is still off, which leaves page 1 chosen.
  event.MapEvent = VekMap->Events->FindById(6);
  event.RefreshPage();
  ASSERT_EQ(event.GetPageId(), 1);
  TVekgRegularScripter scripter;
  // The switch goes on, off and on again within one pass, so the page must follow the last value
  // and not an earlier one. The wait ends the pass with the switch on.
  scripter.Start(0, Script({SwitchOn(9), SwitchOff(9), SwitchOn(9), Wait(1)}));
  scripter.Update();
  EXPECT_EQ(event.GetPageId(), 2);
  world.AddCommon(1, ptAutoStart, {SwitchOff(9), SwitchOff(1)}, 1);
  VekgSystem->SetSwitch(1, true);
  world.Frames(1);
  EXPECT_EQ(event.GetPageId(), 1);
}

TEST(TScriptDrivers, TheForegroundDriverShowsPooledTextsFourLinesAPage) {
  TScriptWorld world;
  // Eight texts make three pages: A and B up to the empty text, then C to F as a full page of
  // four, and G, which is still in the pool at the end.
  for (const char* text : {"A", "B", "", "C", "D", "E", "F", "G"}) {
    world.Host.Pool.Add(text);
  }
  world.Frames(1);
  EXPECT_EQ(world.Host.Window.Lines, (std::vector<std::string>{"A", "B"})) << "an empty text ends a page";
  EXPECT_EQ(VekgScripter->WaitMessage, 1);
  world.Frames(1);
  EXPECT_EQ(world.Host.Window.Lines.size(), 2u) << "waits while the window is up";
  world.Host.Window.Hide();
  world.Frames(1);
  EXPECT_EQ(world.Host.Window.Lines, (std::vector<std::string>{"C", "D", "E", "F"}));
  EXPECT_EQ(world.Host.Pool.Count(), 1);
}

TEST(TScriptDrivers, TheBattleDriverShowsOnePooledTextAPageAndStopsTheTroopEventsWhenItStops) {
  TScriptWorld world;
  TVekgBattleScripter& scripter = *VekgBattleScripter;
  scripter.PushFrame(Script({Wait(1), AddVar(1, 1)}), 0, false);
  // The empty text at the front is passed over and opens no window of its own, so the first page
  // already shows the attack.
  world.Host.Pool.Add("");
  world.Host.Pool.Add("Slime attacks!");
  world.Host.Pool.Add("Hero takes 3 damage.");
  scripter.Update();
  EXPECT_EQ(world.Host.Window.BattleOpens, 1);
  EXPECT_EQ(world.Host.Window.Lines, std::vector<std::string>{"Slime attacks!"});
  world.Host.Window.Hide();
  // Pooled texts go before the troop script: two passes are spent on messages, and only the third
  // reaches the wait.
  scripter.Update();
  EXPECT_EQ(world.Host.Window.Lines, std::vector<std::string>{"Hero takes 3 damage."});
  world.Host.Window.Hide();
  scripter.Update();  // the wait
  EXPECT_EQ(world.Host.Scenes.BattleStops, 0);
  // Eight passes are enough for the wait to run out, the add to run and the frame to end.
  for (int32_t i = 0; i < 8; ++i) {
    scripter.Update();
  }
  EXPECT_EQ(world.Var(1), 1);
  EXPECT_FALSE(scripter.IsRunning());
}

}  // namespace
}  // namespace qw::test
