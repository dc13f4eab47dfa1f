/*
 * Exercises the party as it moves on a map: encounters, arrival settings, starting events,
 * panning, the menu key and ground sounds. The fixture replaces the audio function pointers with
 * loggers, registers three troops, starts a game and writes the world maps. A test then enters a
 * map, sets keys on the fake host or forces a route, and runs character frames. Results show in
 * the party's fields, in started events, in the host's record of battles and in the audio log. The
 * encounter arithmetic is tested apart, without a game.
 */
#include <gtest/gtest.h>

#include "data/RandomUtils.h"
#include "data/VD_MonGroup.h"
#include "media/Sonvara.h"
#include "unit/world/MapWorldTest.h"
#include "world/VGD_PartyInfo.h"

namespace qw {
namespace {

using namespace fixture;

// The audio calls of a test, as "music NAME" and "sound NAME" lines.
std::vector<std::string> AudioLog;

// A plain function, because it is assigned to a function pointer; that is also why the log lives
// at file level and not in the fixture.
void LogMusic(const char* fileName) {
  AudioLog.push_back(std::string("music ") + fileName);
}

// The three numbers are dropped, so tests can ask which sound was played but not how.
void LogSound(const char* fileName, int32_t, int32_t, int32_t) {
  AudioLog.push_back(std::string("sound ") + fileName);
}

class TPartyOnTheMap : public test::TMapWorldTest {
 protected:
  void SetUp() override {
    // The audio pointers are shared by the whole process, so their old values are kept for
    // TearDown; otherwise later tests would go on writing into this log. The loggers go in before
    // Start() to catch its calls too.
    FSavedMusic = SonvaraPlayMusic;
    FSavedSound = SonvaraPlaySoundEx;
    SonvaraPlayMusic = &LogMusic;
    SonvaraPlaySoundEx = &LogSound;
    AudioLog.clear();
    AddTroop(*VekMonGroup, 1, "Slimes");
    AddTroop(*VekMonGroup, 2, "Bats");
    AddTroop(*VekMonGroup, 3, "Wolves");
    Start();
    WriteWorldMaps(GamePath());
  }
  void TearDown() override {
    SonvaraPlayMusic = FSavedMusic;
    SonvaraPlaySoundEx = FSavedSound;
  }
  // Compares only the end of an entry, so "Field" finds "music Field" without the caller giving
  // the kind of call or a folder in front of the name. The size test keeps the subtraction from
  // wrapping below zero.
  bool Logged(const std::string& line) const {
    for (const std::string& entry : AudioLog) {
      if (entry.size() >= line.size() && entry.compare(entry.size() - line.size(), line.size(), line) == 0) {
        return true;
      }
    }
    return false;
  }

  TSonvaraFileProc FSavedMusic = nullptr;
  TSonvaraSoundProc FSavedSound = nullptr;
};

struct TBandCase {
  int32_t Step;
  double PerStep;
};

class TEncounterBands : public testing::TestWithParam<TBandCase> {};

TEST_P(TEncounterBands, ChanceFollowsTheCounter) {
  // One step on ground with a rate of 100 adds 100 to the counter. The chance is in thousandths,
  // hence the division by 1000.
  const int64_t counter = int64_t{GetParam().Step} * 100;
  EXPECT_NEAR(EncounterChance(100, counter, 25) / 1000, GetParam().PerStep, 1e-12);
}

// With 25 encounter steps the factor changes when the walked steps reach about a fifth, a half,
// one and two times 25; the rows sit on both sides of those edges. The factors are 0.5, 1 / 1.5, 1
// / 1.2, 1.2 and 1.5, each divided by 25, so 37.5 is 25 * 1.5.
INSTANTIATE_TEST_SUITE_P(Steps, TEncounterBands,
                         testing::Values(TBandCase{1, 0.5 / 25}, TBandCase{4, 0.5 / 25},
                                         TBandCase{5, 1 / 37.5}, TBandCase{12, 1 / 37.5},
                                         TBandCase{13, 1 / 30.0}, TBandCase{24, 1 / 30.0},
                                         TBandCase{25, 1.2 / 25}, TBandCase{49, 1.2 / 25},
                                         TBandCase{50, 1.5 / 25}, TBandCase{500, 1.5 / 25}));

TEST(TEncounterDue, ComparesTheChanceWithTheDraw) {
  // The chance here is 1000 * 0.5 / 25 = 20, and a draw must be below it: 19 meets a battle, 20
  // does not. A rate of 150 raises it to 30. Zero encounter steps mean no battle and must not be
  // divided by.
  EXPECT_TRUE(EncounterDue(100, 100, 25, 19));
  EXPECT_FALSE(EncounterDue(100, 100, 25, 20));
  EXPECT_FALSE(EncounterDue(100, 100, 0, 0));
  EXPECT_TRUE(EncounterDue(150, 100, 25, 29));
}

TEST_F(TPartyOnTheMap, WalkingCountsStepsAndMeetsASeededEncounter) {
  Enter(1, 10, 5);
  FHost.Direction = 6;
  Randomize(11);
  int32_t steps = 0;
  // Despite its name, steps counts frames. The limit ends the loop if no battle comes, and the
  // assertion after it then fails.
  while (FHost.Battles.empty() && steps < 2000) {
    Frames(1);
    if (VekgParty->EncounterPending != 0) {
      // The counter must be back at 0 while the battle is still pending, not only once it has
      // started.
      EXPECT_EQ(VekgParty->EncounterCounter, 0);
    }
    ++steps;
  }
  ASSERT_EQ(FHost.Battles.size(), 1u);
  const TMapBattleRequest& battle = FHost.Battles[0];
  EXPECT_TRUE(battle.TroopId == 1 || battle.TroopId == 2);
  EXPECT_EQ(battle.TerrainId, kPlains);
  EXPECT_EQ(battle.BackdropName, "PlainsBack");
  EXPECT_TRUE(battle.EscapeAllowed);
  EXPECT_FALSE(battle.DefeatHandled);
  EXPECT_FALSE(battle.StartedByEvent);
  EXPECT_EQ(battle.Formation, 0);
  EXPECT_EQ(VekgParty->EncounterPending, 0);
  EXPECT_GT(VekgPartyInfo->Steps, 0);
}

TEST_F(TPartyOnTheMap, SameSeedMeetsTheSameBattleOnTheSameStep) {
  auto run = [this] {
    // Going through map 2 gives both runs the same fresh arrival. The scene is set back to the
    // field because the fake host switched it to battle, and the seed is set last so that nothing
    // before the walk uses up draws.
    Enter(2, 1, 1);
    Enter(1, 10, 5);
    FHost.Battles.clear();
    VekgSystem->SceneId = scField;
    FHost.Direction = 6;
    Randomize(5);
    int32_t frames = 0;
    while (FHost.Battles.empty() && frames < 4000) {
      Frames(1);
      ++frames;
    }
    return std::pair{frames, FHost.Battles.empty() ? 0 : FHost.Battles[0].TroopId};
  };
  const auto first = run();
  EXPECT_EQ(run(), first);
}

TEST_F(TPartyOnTheMap, AreaOfTheMapAddsItsTroopsAndTheTreesBackgroundWins) {
  Enter(2, 3, 3);
  EXPECT_EQ(VekgSystem->BattleBackName, "Cave");
  Randomize(1);
  std::set<int32_t> troops;
  for (int32_t i = 0; i < 50; ++i) {
    FHost.Battles.clear();
    // Starts a battle directly, past the step counter, so that fifty draws show which troops can
    // come up at this place.
    VekgParty->StartRandomBattle();
    ASSERT_EQ(FHost.Battles.size(), 1u);
    troops.insert(FHost.Battles[0].TroopId);
    EXPECT_EQ(FHost.Battles[0].BackdropName, "Cave");
    EXPECT_EQ(FHost.Battles[0].TerrainId, 0);
  }
  EXPECT_EQ(troops, (std::set<int32_t>{3}));
  Enter(2, 8, 7);
  FHost.Battles.clear();
  VekgParty->StartRandomBattle();
  EXPECT_TRUE(FHost.Battles.empty()) << "map 2 has no troops of its own outside the area";
}

TEST_F(TPartyOnTheMap, NoEncounterWhileAirborneOrWalkingThrough) {
  Enter(1, 10, 5);
  // This must follow Enter. A battle would set the counter back to 0 and spoil the check for 100
  // below.
  VekgMap->SetEncounterSteps(1000000);  // a battle is then all but never due
  Randomize(2);
  VekgParty->Airborne = 1;
  for (int32_t i = 0; i < 100; ++i) {
    VekgParty->CheckEncounter();
  }
  EXPECT_EQ(VekgParty->EncounterCounter, 0);
  VekgParty->Airborne = 0;
  FHost.WalkThrough = true;
  VekgParty->CheckEncounter();
  EXPECT_EQ(VekgParty->EncounterCounter, 0);
  FHost.WalkThrough = false;
  VekgParty->CheckEncounter();
  EXPECT_EQ(VekgParty->EncounterCounter, 100);
  Enter(1, 11, 5);
  EXPECT_EQ(VekgParty->EncounterCounter, 0) << "every placement starts the count again";
}

TEST_F(TPartyOnTheMap, ArrivalTakesMusicPermissionsAndBackgroundFromTheTree) {
  Enter(1, 0, 0);
  EXPECT_EQ(VekgSystem->CurrentMusic.Name, "Field");
  EXPECT_TRUE(Logged("Field"));
  EXPECT_EQ(VekgSystem->SaveAllowed, 1);
  EXPECT_EQ(VekgSystem->BattleBackName, "");
  Enter(2, 1, 1);
  EXPECT_EQ(VekgSystem->SaveAllowed, 0);
  EXPECT_EQ(VekgSystem->TeleportAllowed, 1) << "inherited from map 1";
  EXPECT_EQ(VekgSystem->BattleBackName, "Cave");
  // With mode 0 on both nodes the search up the tree finds no background, so the one from map 2
  // has to survive the return to map 1.
  FTree.GetById(2).BattleBackMode = 0;
  FTree.GetById(1).BattleBackMode = 0;
  Enter(1, 0, 0);
  EXPECT_EQ(VekgSystem->BattleBackName, "Cave") << "no node sets it: the previous map's stays";
}

TEST_F(TPartyOnTheMap, ParentLoopInTheTreeEnds) {
  // Map 2 already has map 1 as its parent, so this closes a ring. The zero modes keep either node
  // from answering, and the test passes only if the search still returns.
  FTree.GetById(1).ParentId = 2;
  FTree.GetById(1).MusicMode = 0;
  FTree.GetById(1).SaveMode = 0;
  FTree.GetById(2).SaveMode = 0;
  FTree.GetById(2).BattleBackMode = 0;
  FTree.GetById(1).BattleBackMode = 0;
  Enter(2, 1, 1);
  EXPECT_EQ(VekgParty->MapId, 2);
}

TEST_F(TPartyOnTheMap, DecisionReachesAcrossCountersButNeverAFifthTile) {
  TVekMap map(2);
  FillWorldMap2(map);
  // Counters fill tiles 2 to 4, so from tile 1 the reach passes over three of them to the clerk on
  // the fourth, tile 5. The second event waits on tile 6, the fifth.
  for (int32_t x = 2; x <= 4; ++x) {
    map.UpperLayer->SetTile(x, 1, kCounterUpper);
  }
  AddPage(AddEvent(*map.Events, 1, "Clerk", 5, 1), 1, "Clerk", ptDecisionKey, {{10110, 0, "Hi"}}).Layer = 1;
  AddPage(AddEvent(*map.Events, 2, "Far", 6, 1), 1, "Far", ptDecisionKey, {{10110, 0, "Hi"}}).Layer = 1;
  Write(map);
  Enter(2, 1, 1, 2);
  EXPECT_EQ(VekgParty->Facing, cdRight);
  FHost.Decision = true;
  Frames(1);
  EXPECT_EQ(Event(1).Started, 1);
  EXPECT_EQ(Event(1).StartedByDecision, 1);
  // The first start is undone and the clerk moved off tile 5, so that nothing nearer can answer
  // the second press.
  Event(1).Started = 0;
  Event(1).Busy = 0;
  Event(1).X = 7;
  Frames(1);
  EXPECT_EQ(Event(2).Started, 0) << "a fifth tile is never tested";
}

TEST_F(TPartyOnTheMap, PartyTouchStartsAtTheEndOfAStep) {
  TVekMap map(2);
  FillWorldMap2(map);
  AddPage(AddEvent(*map.Events, 1, "Mat", 2, 1), 1, "", ptPartyTouch, {{10110, 0, "Hi"}}).Layer = 0;
  Write(map);
  Enter(2, 1, 1);
  FHost.Direction = 6;
  // One frame begins the step, then the key is released so that only a single tile is walked. The
  // event stays quiet until the party has arrived, eight frames later.
  Frames(1);
  FHost.Direction = 0;
  EXPECT_EQ(Event(1).Started, 0);
  Frames(8);
  EXPECT_EQ(VekgParty->X, 2);
  EXPECT_EQ(Event(1).Started, 1);
  EXPECT_EQ(Event(1).StartedByDecision, 0);
}

TEST_F(TPartyOnTheMap, PanMovesTheCameraAtItsSpeed) {
  TVekMap big(7);
  // The map is large enough for the camera to move four tiles from its middle without meeting an
  // edge.
  FillPlainMap(big, 60, 40, ltNone);
  Write(big);
  Enter(7, 30, 20);
  VekgParty->StartPan(1, 4, 3);
  // Four tiles of 256 units make 1024, and 2304 - 1024 is 1280. Speed 3 moves 16 units a frame, so
  // 64 frames; speed 6 moves 128, so the way back takes 8. PanX falls while the camera moves
  // right.
  EXPECT_EQ(VekgParty->PanTargetX, 1280);
  EXPECT_EQ(VekgParty->GetPanFrames(), 64);
  const int32_t cameraX = VekgMap->CameraX;
  Frames(10);
  EXPECT_EQ(VekgParty->PanX, 2304 - 160);
  EXPECT_EQ(VekgMap->CameraX, cameraX + 160);
  // Ten and sixty frames are six more than the pan needs, so this also shows that it stops on its
  // target.
  Frames(60);
  EXPECT_EQ(VekgParty->PanX, 1280);
  VekgParty->ResetPan(6);
  EXPECT_EQ(VekgParty->GetPanFrames(), 8);
  Frames(8);
  EXPECT_EQ(VekgParty->PanX, 2304);
  EXPECT_EQ(VekgMap->CameraX, cameraX);
}

TEST_F(TPartyOnTheMap, CancelAsksForTheMenuOnlyWhenNothingElseIsShown) {
  Enter(2, 1, 1);
  FHost.Cancel = true;
  FHost.MessageVisible = true;
  Frames(2);
  EXPECT_EQ(VekgSystem->SceneId, scField);
  FHost.MessageVisible = false;
  Frames(2);
  EXPECT_EQ(VekgSystem->SceneId, scMenu);
}

TEST_F(TPartyOnTheMap, StepsOnHarmfulAndHealingGroundPlayTheirSounds) {
  TVekMap map(2);
  FillWorldMap2(map);
  map.LowerLayer->SetTile(2, 1, kSwampTile);
  map.LowerLayer->SetTile(3, 1, kSpringTile);
  Write(map);
  Enter(2, 1, 1);
  Route(*VekgParty, {mcMoveRight, mcMoveRight});
  Frames(20);
  EXPECT_FALSE(Logged("Squelch")) << "sounds only with damage, and no member took any";
  EXPECT_TRUE(Logged("Splash"));
}

}  // namespace
}  // namespace qw
