// The commands on the map, the screen, pictures and sound, run by the map interpreter frame by frame
// against fakes of the scenes that record what they are asked.
#include <algorithm>
#include <bitset>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/VD_Animation.h"
#include "fixtures/EffectsFixture.h"
#include "media/MultiInput.h"
#include "media/Sonvara.h"
#include "platform/InputDevices.h"
#include "platform/VirtualKeys.h"
#include "platform/headless/AudioSilentSink.h"
#include "platform/headless/HeadlessPlatform.h"
#include "support/GameFolderGuard.h"
#include "support/TempFolder.h"
#include "unit/world/EffectsTestSupport.h"
#include "unit/world/ScriptTestSupport.h"
#include "world/VGD_Party.h"
#include "world/VGD_Picture.h"
#include "world/VGD_Screen.h"
#include "world/VGD_Ship.h"
#include "world/VGD_Teleport.h"

namespace qw::test {
namespace {

// The fake scenes, with a log of the calls that leave or change the scene.
class TRecordingScenes : public TFakeScenes {
 public:
  // Keeps only the map for PerformTeleport; position and facing go no further than the log.
  void RequestTeleport(int32_t mapId, int32_t x, int32_t y, int32_t facing) override {
    Calls.push_back("RequestTeleport " + std::to_string(mapId) + " " + std::to_string(x) + " " +
                    std::to_string(y) + " " + std::to_string(facing));
    FMap = mapId;
  }
  // Puts the party on the map last requested, so a change of map becomes visible to the script.
  // The party's X and Y stay as they were.
  void PerformTeleport() override {
    Calls.push_back("PerformTeleport");
    VekgParty->MapId = FMap;
  }
  void EraseScreen(int32_t kind) override { Calls.push_back("EraseScreen " + std::to_string(kind)); }
  void ShowScreen(int32_t kind) override { Calls.push_back("ShowScreen " + std::to_string(kind)); }
  void FadeOut(int32_t step) override { Calls.push_back("FadeOut " + std::to_string(step)); }
  void OpenShop(const TScriptShopRequest& request) override {
    Shop = request;
    Calls.push_back("OpenShop");
  }
  void OpenNameEntry(int32_t hero, int32_t page, bool current) override {
    Calls.push_back("OpenNameEntry " + std::to_string(hero) + " " + std::to_string(page) + " " +
                    std::to_string(current));
  }
  void OpenSaveScene() override { Calls.push_back("OpenSaveScene"); }
  void OpenMenu() override { Calls.push_back("OpenMenu"); }
  void GameOver() override { Calls.push_back("GameOver"); }
  void ReturnToTitle() override { Calls.push_back("ReturnToTitle"); }

  std::vector<std::string> Calls;
  TScriptShopRequest Shop;

 private:
  int32_t FMap = 0;
};

// Runs scripts on the global interpreter while their scene calls go to Scenes. Start pushes a
// script, Frames advances it, and the tests then read variables, pictures, the screen or
// Scenes.Calls. Members are built in the order they are declared, and FUsers and FGame use the
// path of FRoot, so FRoot has to stay first.
class ScriptCommands : public ::testing::Test {
 protected:
  ScriptCommands() : FUsers(FRoot.Path()), FGame(FRoot.Path() + "/game/") {
    fixture::WriteSamplePicture(GameFolder, "Sample");
    ScriptScenes = &Scenes;
  }
  // Hands the global back before the members go: Scenes is destroyed before World, and
  // ScriptScenes would point at a dead object in between.
  ~ScriptCommands() override { ScriptScenes = &World.Host.Scenes; }

  // Pushes a script (closed by its end line) on the map interpreter.
  void Start(std::vector<TLineSpec> lines, int32_t eventId = 0) {
    lines.push_back(End());
    TVekEventScriptList script;
    fixture::SetLines(script, lines);
    VekgScripter->PushFrame(script, eventId, false);
  }
  // Field frames: the interpreter, then the screen and the pictures.
  void Frames(int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
      // The interpreter comes last, so an effect started by a command is first advanced in the
      // following frame.
      VekgScreen->Update();
      VekgPicture->Update();
      VekgScripter->Update();
    }
  }

  TTempFolder FRoot;
  TUserFoldersGuard FUsers;
  TGameFolderGuard FGame;
  TScriptWorld World;
  TRecordingScenes Scenes;
};

// Builds a line of 14 arguments, or of 16 with the bottom transparency at index 14. Without
// withBottom the value of bottom is dropped, which lets a test show that a short line falls back
// on top.
TLineSpec ShowPicture(int32_t number, int32_t x, int32_t y, int32_t top, int32_t bottom, bool withBottom,
                      const std::string& name = "Sample") {
  TLineSpec line{ecShowPicture, 0, name, {number, 0, x, y, 0, 100, top, 1, 100, 100, 100, 100, 0, 0}};
  if (withBottom) {
    line.Args.push_back(bottom);
    line.Args.push_back(0);
  }
  return line;
}

TEST_F(ScriptCommands, PictureMovedWithAWaitSleepsSixFramesATenth) {
  Start({ShowPicture(3, 10, 20, 0, 0, false),
         {ecMovePicture, 0, "", {3, 0, 110, 20, 0, 100, 0, 0, 100, 100, 100, 100, 0, 0, 5, 1}},
         SetVar(1, 7)});
  Frames(1);
  TVekgPictureItem& picture = *VekgPicture->GetPicture(3);
  EXPECT_EQ(picture.Frames, 30);
  // 5 tenths are 5 * 6 = 30 frames, and the update that ran the command has already counted one
  // off.
  EXPECT_EQ(VekgScripter->WaitFrames, 29);
  Frames(29);
  EXPECT_EQ(World.Var(1), 0);
  EXPECT_LT(picture.X, 110);
  // The pictures update before the interpreter: the move ends in the frame the script goes on.
  Frames(1);
  EXPECT_EQ(picture.X, 110);
  EXPECT_EQ(World.Var(1), 7);
}

TEST_F(ScriptCommands, PictureBottomTransparencyIsReadOnlyWhenTheLineHoldsIt) {
  // Picture 1 is shown with 14 arguments, so its bottom takes the top's 30, while picture 2 reads
  // its own 80. For a move the bottom is the 17th argument: picture 2 has only 16 and aims at its
  // top value 40, picture 1 has 17 and aims at 90.
  Start({ShowPicture(1, 0, 0, 30, 80, false),
         ShowPicture(2, 0, 0, 30, 80, true),
         {ecMovePicture, 0, "", {2, 0, 0, 0, 0, 100, 40, 0, 100, 100, 100, 100, 0, 0, 0, 0}},
         {ecMovePicture, 0, "", {1, 0, 0, 0, 0, 100, 40, 0, 100, 100, 100, 100, 0, 0, 0, 0, 90}}});
  Frames(1);
  EXPECT_EQ(VekgPicture->GetPicture(1)->BottomTransparency, 30);
  EXPECT_EQ(VekgPicture->GetPicture(2)->BottomTransparency, 80);
  EXPECT_EQ(VekgPicture->GetPicture(2)->TargetBottom, 40);
  EXPECT_EQ(VekgPicture->GetPicture(1)->TargetBottom, 90);
}

TEST_F(ScriptCommands, PictureNumbersOutsideOneToFortyDoNothing) {
  Start({ShowPicture(0, 5, 5, 0, 0, false),
         ShowPicture(41, 5, 5, 0, 0, false),
         {ecMovePicture, 0, "", {-1, 0, 0, 0, 0, 100, 0, 0, 100, 100, 100, 100, 0, 0, 9, 1}},
         {ecErasePicture, 0, "", {99}},
         SetVar(1, 1)});
  // A single frame reaches SetVar, so the move of picture -1 does not sleep either, although it
  // asks to wait for 9 tenths.
  Frames(1);
  EXPECT_EQ(World.Var(1), 1);
  for (int32_t n = 1; n <= 40; ++n) {
    EXPECT_TRUE(VekgPicture->GetPicture(n)->FileName.empty());
  }
}

TEST_F(ScriptCommands, PicturePositionsFromVariables) {
  VekgSystem->SetVariable(4, 77);
  VekgSystem->SetVariable(5, 66);
  // The second argument, 1, turns the next two from coordinates into variable numbers.
  Start({{ecShowPicture, 0, "Sample", {6, 1, 4, 5, 0, 100, 0, 0, 100, 100, 100, 100, 0, 0}}});
  Frames(1);
  EXPECT_EQ(VekgPicture->GetPicture(6)->X, 77);
  EXPECT_EQ(VekgPicture->GetPicture(6)->Y, 66);
}

struct TWaitCase {
  const char* Name;
  TLineSpec Line;
  int32_t ExpectedWait;  // WaitFrames right after the command ran
};

class ScriptCommandWaits : public ScriptCommands, public ::testing::WithParamInterface<TWaitCase> {};

TEST_P(ScriptCommandWaits, WaitAsTheirArgumentsSay) {
  const TWaitCase& c = GetParam();
  TVekEventScriptList script;
  fixture::SetLines(script, {c.Line, End()});
  TVekgScriptData& frame = VekgScripter->PushFrame(script, 0, false);
  // Called directly and not through Update, which would count one frame off, so the whole wait is
  // seen. LineIndex is already past the command while the script sleeps.
  VekgScripter->ExecuteCommand();
  EXPECT_EQ(frame.LineIndex, 1);
  EXPECT_EQ(VekgScripter->WaitFrames, c.ExpectedWait);
}

// A wait is six frames a tenth and at least one frame, so 0 and -5 tenths both give 1. 2000000000
// * 6 does not fit an int32_t and becomes its maximum. The wait flag is read from its low byte,
// which is 0 in 256. In mode 1 flash and shake ignore the flag, and a shake line without a mode
// waits like mode 0.
INSTANTIATE_TEST_SUITE_P(
    Table, ScriptCommandWaits,
    ::testing::Values(
        TWaitCase{"TintTwoTenths", {ecTintScreen, 0, "", {0, 0, 0, 100, 2, 1}}, 12},
        TWaitCase{"TintWithoutWait", {ecTintScreen, 0, "", {0, 0, 0, 100, 2, 0}}, 0},
        TWaitCase{"TintOfNoTimeSleepsOneFrame", {ecTintScreen, 0, "", {0, 0, 0, 100, 0, 1}}, 1},
        TWaitCase{"WaitFlagOnTheLowByte", {ecTintScreen, 0, "", {0, 0, 0, 100, 3, 256}}, 0},
        TWaitCase{"FlashOnce", {ecFlashScreen, 0, "", {31, 31, 31, 31, 4, 1, 0}}, 24},
        TWaitCase{"FlashRepeatingNeverWaits", {ecFlashScreen, 0, "", {31, 31, 31, 31, 4, 1, 1}}, 0},
        TWaitCase{"ShakeOnce", {ecShakeScreen, 0, "", {5, 5, 10, 1, 0}}, 60},
        TWaitCase{"ShakeWithoutModeArgument", {ecShakeScreen, 0, "", {5, 5, 1, 1}}, 6},
        TWaitCase{"LongShakeNeverWaits", {ecShakeScreen, 0, "", {5, 5, 10, 1, 1}}, 0},
        TWaitCase{"HugeDurationIsClamped", {ecTintScreen, 0, "", {0, 0, 0, 100, 2000000000, 1}}, 2147483647},
        TWaitCase{"NegativeDurationSleepsOneFrame", {ecTintScreen, 0, "", {0, 0, 0, 100, -5, 1}}, 1}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ScriptCommands, FlashAndShakeModes) {
  // Mode 1 keeps the flash length, 2 * 6 = 12 frames, for the repeats, and gives the shake 65535
  // frames whatever its duration says.
  Start({{ecFlashScreen, 0, "", {31, 0, 0, 20, 2, 0, 1}}, {ecShakeScreen, 0, "", {3, 4, 1, 0, 1}}});
  Frames(1);
  EXPECT_EQ(VekgScreen->FlashMode, 1);
  EXPECT_EQ(VekgScreen->FlashRepeatFrames, 12);
  EXPECT_EQ(VekgScreen->ShakeFrames, 65535);
  EXPECT_EQ(VekgScreen->ShakeMode, 1);
  Start({{ecFlashScreen, 0, "", {0, 0, 0, 0, 0, 0, 2}}, {ecShakeScreen, 0, "", {0, 0, 0, 0, 2}}});
  Frames(1);
  EXPECT_EQ(VekgScreen->FlashMode, 2);
  EXPECT_EQ(VekgScreen->FlashFrames, 0);
  EXPECT_EQ(VekgScreen->ShakeFrames, 0);
  // Mode 2 clears the frame counts at once, but the strength and the offset are left to the
  // screen's next update, which this frame brings.
  Frames(1);
  EXPECT_EQ(VekgScreen->FlashStrength, 0);
  EXPECT_EQ(VekgScreen->ShakeX, 0);
}

TEST_F(ScriptCommands, WeatherStrengthsPastTwoFromAScriptAreClamped) {
  for (const int32_t strength : {3, 100}) {
    for (const int32_t type : {1, 2, 3, 4}) {
      // One frame finishes this script, so the next pass starts with nothing left over.
      Start({{ecSetWeather, 0, "", {type, strength}}});
      Frames(1);
      EXPECT_EQ(VekgScreen->WeatherStrength, 2);
      TTavlenBoard board;
      board.SetSize(320, 240);
      VekgScreen->DrawWeather(board);
    }
  }
}

TEST_F(ScriptCommands, EraseAndShowScreenHideTheWindowAndUseTheTeleportsTransitionsWhenNegative) {
  World.Host.Window.Open();
  // A negative number selects the teleport transition held by VekgSystem, while 7 is passed on
  // unchanged.
  Start({{ecEraseScreen, 0, "", {-1}}, {ecShowScreen, 0, "", {7}}});
  World.Host.Window.Hide();  // the gate: the commands run once the window is gone
  Frames(1);
  EXPECT_EQ(Scenes.Calls,
            (std::vector<std::string>{
                "EraseScreen " + std::to_string(VekgSystem->GetTeleportEraseTransition()), "ShowScreen 7"}));
}

TEST_F(ScriptCommands, ShowAnimationWaitsTwoFramesPerAnimationFrame) {
  TVekAnimationItem& animation = VekAnimation->GetOrCreate(2);
  // The wait is counted from the patterns, so the list is emptied to hold exactly the ten added
  // below.
  animation.Patterns.Clear();
  for (int i = 0; i < 10; ++i) {
    animation.Patterns.Add();
  }
  // Ten animation frames at two each make 20, which reads 19 after the first update; the script
  // goes on in the twenty-first frame.
  Start({{ecShowAnimation, 0, "", {2, 10001, 1, 1}}, SetVar(1, 5)});
  Frames(1);
  EXPECT_EQ(VekgScreen->AnimationPlaying, 1);
  EXPECT_EQ(VekgScreen->AnimationGlobal, 1);
  EXPECT_EQ(VekgScripter->WaitFrames, 19);
  Frames(19);
  EXPECT_EQ(World.Var(1), 0);
  Frames(1);
  EXPECT_EQ(World.Var(1), 5);
}

TEST_F(ScriptCommands, TeleportByTheMapInterpreterContinuesOnTheNewMapWithoutItsEvent) {
  VekgParty->MapId = 1;
  // The party is on map 1, so this changes the map. The teleport is performed within the command,
  // and SetVar still runs in the same frame.
  Start({{ecTeleport, 0, "", {2, 4, 5, 3}}, SetVar(1, 9)}, 6);
  Frames(1);
  EXPECT_EQ(Scenes.Calls, (std::vector<std::string>{"RequestTeleport 2 4 5 3", "PerformTeleport"}));
  EXPECT_EQ(World.Var(1), 9);
  // A teleport within the map keeps the frame's event.
  Scenes.Calls.clear();
  VekgScripter->SetDefaults();
  // The party is on map 2 by now, so this one stays within the map. The missing facing is passed
  // as 0. The wait keeps the script's frame on the stack, so that its EventId can be read
  // afterwards.
  Start({{ecTeleport, 0, "", {2, 1, 1}}, {ecWait, 0, "", {1}}}, 6);
  Frames(1);
  EXPECT_EQ(Scenes.Calls, (std::vector<std::string>{"RequestTeleport 2 1 1 0", "PerformTeleport"}));
  EXPECT_EQ(VekgScripter->GetTopFrame().EventId, 6);
  VekgScripter->SetDefaults();
  // Map 3 differs from the party's map 2, so the frame loses event 6 and goes on with 0.
  Start({{ecTeleport, 0, "", {3, 1, 1}}, {ecWait, 0, "", {1}}}, 6);
  Frames(1);
  EXPECT_EQ(VekgScripter->GetTopFrame().EventId, 0);
}

TEST_F(ScriptCommands, TeleportByAParallelEventIsOnlyRequested) {
  TVekgRegularScripter parallel;
  TVekEventScriptList script;
  fixture::SetLines(script, {{ecTeleport, 0, "", {2, 4, 5}}, SetVar(1, 3), End()});
  parallel.Start(0, script);
  parallel.Update();
  // No PerformTeleport follows: the parallel scripter asks for the teleport and goes straight on
  // to SetVar.
  EXPECT_EQ(Scenes.Calls, (std::vector<std::string>{"RequestTeleport 2 4 5 0"}));
  EXPECT_EQ(World.Var(1), 3);
}

TEST_F(ScriptCommands, MemorizeAndRecallAPlace) {
  VekgParty->MapId = 4;
  VekgParty->X = 7;
  VekgParty->Y = 8;
  // Map, X and Y are stored in variables 11 to 13 and read back by the recall, which adds facing
  // 2. Variable 12 is checked through the 7 in the request.
  Start({{ecMemorizePlace, 0, "", {11, 12, 13}}, {ecRecallToPlace, 0, "", {11, 12, 13, 2}}});
  Frames(1);
  EXPECT_EQ(World.Var(11), 4);
  EXPECT_EQ(World.Var(13), 8);
  EXPECT_EQ(Scenes.Calls.front(), "RequestTeleport 4 7 8 2");
}

TEST_F(ScriptCommands, ARouteForTheVehicleThePartyRidesMovesTheParty) {
  VekgParty->Vehicle = 1;
  // 10002 names VekgShip1, but while the party rides vehicle 1 the route goes to the party
  // instead.
  Start({{ecSetMoveRoute, 0, "", {10002, 9, 0, 0, 1, 1}}});
  Frames(1);
  EXPECT_EQ(VekgParty->RouteActive, 1);
  EXPECT_EQ(VekgShip1->RouteActive, 0);
  EXPECT_EQ(VekgParty->MoveFrequency, 8);  // frequencies clamp to 1..8
}

TEST_F(ScriptCommands, ARouteLineWithoutCommandsStopsTheRoute) {
  // The first four arguments are settings and the rest are the route's commands. A line with just
  // the four is an empty route and ends the one running.
  Start({{ecSetMoveRoute, 0, "", {10001, 3, 1, 0, 1}}});
  Frames(1);
  EXPECT_EQ(VekgParty->RouteActive, 1);
  Start({{ecSetMoveRoute, 0, "", {10001, 3, 1, 0}}});
  Frames(1);
  EXPECT_EQ(VekgParty->RouteActive, 0);
}

TEST_F(ScriptCommands, WaitForAllMovesHoldsUntilEveryRouteHasEndedOnce) {
  Start({{ecSetMoveRoute, 0, "", {10001, 8, 1, 1, 1, 1}}, {ecWaitForAllMoves, 0}, SetVar(1, 1)});
  Frames(3);
  EXPECT_EQ(World.Var(1), 0);
  // Frames does not update the party, so its route cannot finish a pass here; the test sets the
  // flag by hand.
  VekgParty->RouteDone = 1;  // a repeating route that has done one pass
  Frames(1);
  EXPECT_EQ(World.Var(1), 1);
}

TEST_F(ScriptCommands, KeyInputWithoutWaitStoresTheKeysHeldNow) {
  // The 99 shows that the command writes 0 when no key is held and does not leave the variable
  // alone.
  VekgSystem->SetVariable(3, 99);
  Start({{ecKeyInput, 0, "", {3, 0, 1, 1, 1}}, SetVar(4, 1)});
  Frames(1);
  EXPECT_EQ(World.Var(3), 0);
  EXPECT_EQ(World.Var(4), 1);
}

TEST_F(ScriptCommands, KeyInputWithWaitHoldsTheScriptAndMeasuresItsTime) {
  // The second argument makes the script wait, the last turns on the timing, and the 8 before it
  // is the variable for the time.
  Start({{ecKeyInput, 0, "", {3, 1, 1, 1, 1, 0, 0, 8, 1}}, SetVar(4, 1)});
  Frames(5);
  EXPECT_EQ(VekgScripter->KeyWait, 1);
  EXPECT_EQ(VekgScripter->KeyTimed, 1);
  EXPECT_EQ(VekgScripter->KeyTimeVariable, 8);
  EXPECT_EQ(World.Var(4), 0);
}

TEST_F(ScriptCommands, AllowedFlagsTeleportTargetsAndTheEscapePoint) {
  Start({{ecEnableTeleport, 0, "", {0}},
         {ecEnableEscape, 0, "", {0}},
         {ecEnableSave, 0, "", {0}},
         {ecEnableMenu, 0, "", {5}},
         {ecChangeTeleportTargets, 0, "", {0, 3, 4, 5, 1, 6}},
         {ecSetEscapeTarget, 0, "", {2, 7, 8, 1, 9}}});
  Frames(1);
  EXPECT_EQ(VekgSystem->TeleportAllowed, 0);
  EXPECT_EQ(VekgSystem->EscapeAllowed, 0);
  EXPECT_EQ(VekgSystem->SaveAllowed, 0);
  // The argument was 5, but the flag is stored as 1.
  EXPECT_EQ(VekgSystem->MenuAllowed, 1);
  EXPECT_EQ(VekgTeleport->GetEscapePoint().X, 7);
  EXPECT_EQ(VekgTeleport->GetEscapePoint().SwitchId, 9);
  Start({{ecChangeTeleportTargets, 0, "", {1, 3}}});
  Frames(1);
}

// The audio log of a script that plays a movie, from the library's own log.
class ScriptAudio : public ScriptCommands {
 protected:
  void SetUp() override {
    auto sink =
        std::make_unique<THeadlessAudioSink>(THeadlessAudioOptions{.LogPath = FRoot.Path() + "/audio.log"});
    SetupSonvara({.Device = std::move(sink), .SoundFonts = {}});
    SonvaraCreate();
    SonvaraInitWave();
  }
  // Runs before the fixture's members are destroyed, so the library is freed while the folder with
  // its log still exists.
  void TearDown() override {
    FreeSonvara();
    LoadSonvara("");
  }
  std::vector<std::string> Log() const {
    std::ifstream in(FRoot.Path() + "/audio.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
      // Keeps the text before the first space. A line without one is kept whole, as find then
      // returns npos.
      lines.push_back(line.substr(0, line.find(' ')));
    }
    return lines;
  }
};

TEST_F(ScriptAudio, AMovieReleasesTheWaveOutputAndTakesItBack) {
  Start({{ecPlayMovie, 0, "Intro", {0, 0, 0, 320, 240}}, SetVar(1, 1)});
  Frames(1);
  EXPECT_EQ(World.Var(1), 1);
  const std::vector<std::string> log = Log();
  // The wave output is released, and opened again before anything else is played.
  const auto term = std::find(log.begin(), log.end(), "SonvaraTermWave");
  ASSERT_NE(term, log.end());
  // Ends the test before term + 1 is read, in case the release is the last entry of the log.
  ASSERT_NE(term + 1, log.end());
  EXPECT_EQ(*(term + 1), "SonvaraInitWave");
}

TEST_F(ScriptAudio, HostileNamesPlayAndShowNothing) {
  // These names lead out of the expected folder through parent folders, the root or a drive. Each
  // script must still reach SetVar, and picture 9 must stay without an image.
  for (const char* name : {"..\\..\\x", "/etc/passwd", "C:x", "..\\Sound\\x"}) {
    Start({{ecPlaySound, 0, name, {100, 100, 50}},
           {ecPlayMusic, 0, name, {0, 100, 100, 50}},
           {ecPlayMovie, 0, name, {0, 0, 0, 320, 240}},
           ShowPicture(9, 5, 5, 0, 0, false, name),
           SetVar(1, 1)});
    Frames(1);
    EXPECT_EQ(World.Var(1), 1) << name;
    EXPECT_EQ(VekgPicture->GetPicture(9)->BottomSheet.Width(), 0) << name;
    VekgSystem->SetVariable(1, 0);
  }
}

}  // namespace
}  // namespace qw::test

namespace qw::test {
namespace {

// Keys the test holds and presses, latched as a keyboard does.
class TKeyDevices : public IInputDevices {
 public:
  // Reports the keys held now and those pressed since the last sample, then forgets the presses.
  // Each press is thus seen once, even when the key was released before the sample.
  TKeySample Sample() override {
    TKeySample sample;
    sample.Keys = Down;
    sample.PressedKeys = Latched;
    Latched.reset();
    return sample;
  }
  bool KeyDown(int32_t vk) override { return Down[vk]; }
  bool Active() override { return true; }
  bool JoystickRange(int32_t, TJoystickRange&) override { return false; }
  bool ReadJoystick(int32_t, TJoystickState&) override { return false; }
  void Press(int32_t vk) {
    Down.set(vk);
    Latched.set(vk);
  }
  void Release(int32_t vk) { Down.reset(vk); }

  std::bitset<vkCount> Down, Latched;
};

class TTickTimer : public IPeriodicSource {
 public:
  // Keeps the callback and ignores the interval, so polls happen only when a test calls Tick.
  bool Start(int32_t, std::function<void()> tick) override {
    FTick = std::move(tick);
    return true;
  }
  void Stop() override { FTick = nullptr; }
  void Tick() {
    if (FTick) {
      FTick();
    }
  }

 private:
  std::function<void()> FTick;
};

constexpr int32_t vkSpace = 32;

class ScriptKeyInput : public ScriptCommands {
 protected:
  ScriptKeyInput() : FInputGuard(Input, &FInput) {}
  // A field frame with its input: two polls, the input update, the interpreter.
  void KeyFrames(int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
      FTimer.Tick();
      FTimer.Tick();
      // Comes after the polls and before the interpreter, so that the script sees this frame's
      // keys.
      FInput.Update();
      VekgScripter->Update();
    }
  }

  // FInput is built on the clock, keys and timer, and FInputGuard takes the address of FInput, so
  // this order of members has to stay.
  THeadlessClock FClock;
  TKeyDevices FKeys;
  TTickTimer FTimer;
  TMultiInput FInput{FKeys, FTimer, FClock};
  TGlobalGuard<TMultiInput> FInputGuard;
};

TEST_F(ScriptKeyInput, WithoutWaitTheHighestCodeOfTheKeysHeldNowIsStored) {
  FKeys.Press(vkDown);
  KeyFrames(1);
  Start({{ecKeyInput, 0, "", {3, 0, 1, 0, 0}}});
  KeyFrames(1);
  EXPECT_EQ(World.Var(3), 1);
  // Down is still held, so two keys count in the next script: Down gives 1 and space 5, and the
  // higher is stored.
  FKeys.Press(vkSpace);
  KeyFrames(1);
  Start({{ecKeyInput, 0, "", {3, 0, 1, 1, 0}}});
  KeyFrames(1);
  EXPECT_EQ(World.Var(3), 5);
}

TEST_F(ScriptKeyInput, AWaitTakesOnlyAKeyPressedAnewAndMeasuresTheTime) {
  FKeys.Press(vkSpace);
  KeyFrames(1);
  Start({{ecKeyInput, 0, "", {3, 1, 1, 1, 1, 0, 0, 8, 1}}, SetVar(4, 1)});
  KeyFrames(12);
  EXPECT_EQ(World.Var(3), 0) << "the key held since before the command does not count";
  FKeys.Release(vkSpace);
  KeyFrames(5);
  EXPECT_EQ(World.Var(4), 0);
  // The new press ends the wait in its own frame, the 12 + 5 + 1 = 18th, and 18 / 6 gives the 3
  // tenths.
  FKeys.Press(vkSpace);
  KeyFrames(1);
  EXPECT_EQ(World.Var(3), 5);
  EXPECT_EQ(World.Var(4), 1);
  EXPECT_EQ(World.Var(8), 3);  // 18 frames of waiting, in tenths
}

}  // namespace
}  // namespace qw::test
