/*
 * Tests the run-time system state in a game freshly started for each test: switches and variables
 * that grow on writing, overrides that fall back to the database, the face picture and the calls
 * made to the audio library. The tests change the database's system record or the state, then read
 * through the getters. What would be saved is checked by turning the state into chunks keyed by
 * id, and in places by loading a chunk back. The audio tests put a silent sink under the library
 * and compare the lines it logs.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "data/VD_System.h"
#include "fixtures/Fixture.h"
#include "fixtures/WorldFixture.h"
#include "media/Sonvara.h"
#include "platform/headless/AudioSilentSink.h"
#include "unit/world/WorldTest.h"
#include "world/VGD_System.h"

namespace qw {
namespace {

using test::Chunks;
using test::RecordOf;
using test::VarBytes;

class TSystemState : public test::TWorldTest {
 protected:
  void SetUp() override { Start(); }
  TVekgSystem& System() { return *VekgSystem; }
};

TEST_F(TSystemState, ANewGameHoldsNoSwitchesOrVariablesAndTheyGrowOnTheFirstWrite) {
  EXPECT_FALSE(System().GetSwitch(1));
  EXPECT_EQ(System().GetVariable(1), 0);
  // The two reads above must not have made room, since the lists grow on a write.
  EXPECT_EQ(System().SwitchCount, 0);
  System().SetVariable(500, 7);
  EXPECT_EQ(System().VariableCount, 500);
  // A write to id 500 makes 500 entries at once, and the 499 skipped ones have to read as 0.
  // ASSERT stops at the first wrong one.
  for (int32_t id = 1; id < 500; ++id) {
    ASSERT_EQ(System().GetVariable(id), 0) << id;
  }
  EXPECT_EQ(System().GetVariable(500), 7);
  System().SetSwitch(3, true);
  EXPECT_EQ(System().SwitchCount, 3);
  EXPECT_TRUE(System().GetSwitch(3));
  EXPECT_FALSE(System().GetSwitch(2));
}

struct TIdCase {
  const char* Name;
  int32_t Id;
  bool Held;
};

class TSystemIds : public TSystemState, public ::testing::WithParamInterface<TIdCase> {};

// Ids below 1 and above the ceiling are never held: a write is ignored, a read gives off or 0, and
// nothing grows.
TEST_P(TSystemIds, WritesOnlyIdsFromOneToTheCeiling) {
  const TIdCase& c = GetParam();
  System().SetSwitch(c.Id, true);
  System().SetVariable(c.Id, -9);
  EXPECT_EQ(System().GetSwitch(c.Id), c.Held);
  // -9 differs from the 0 of an ignored write, so reading it back proves that the write was kept.
  // In an empty game the first write to id n makes the count n.
  EXPECT_EQ(System().GetVariable(c.Id), c.Held ? -9 : 0);
  EXPECT_EQ(System().SwitchCount, c.Held ? c.Id : 0);
  EXPECT_EQ(System().VariableCount, c.Held ? c.Id : 0);
}

// Switches and variables share these cases, so they pass only while the two ceilings are equal.
// The ids at the ceiling and one above it fix the exact edge.
INSTANTIATE_TEST_SUITE_P(Ids, TSystemIds,
                         ::testing::Values(TIdCase{"Zero", 0, false}, TIdCase{"Negative", -5, false},
                                           TIdCase{"Min", INT32_MIN, false}, TIdCase{"One", 1, true},
                                           TIdCase{"Ceiling", TVekgSystem::kMaxSwitchId, true},
                                           TIdCase{"AboveCeiling", TVekgSystem::kMaxSwitchId + 1, false},
                                           TIdCase{"Max", INT32_MAX, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TSystemState, CountsFromASaveFollowWhatTheirBlocksHold) {
  // Switch count 10 over 3 bytes, variable count 1000 over 2 variables and a stray byte.
  test::LoadRecord(System(), RecordOf({{31, VarBytes(10)},
                                       {32, {1, 0, 1}},
                                       {33, VarBytes(1000)},
                                       {34, {5, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 9}}}));
  // Chunk 32 holds one byte per switch and chunk 34 four bytes per variable, low byte first: 5, 0,
  // 0, 0 is 5 and four 0xFF bytes are -1. The block decides the count, so 10 is cut to 3 and 1000
  // to 2; the ninth byte of chunk 34 makes no variable.
  EXPECT_EQ(System().SwitchCount, 3);
  EXPECT_TRUE(System().GetSwitch(3));
  EXPECT_FALSE(System().GetSwitch(4));
  EXPECT_EQ(System().VariableCount, 2);
  EXPECT_EQ(System().GetVariable(1), 5);
  EXPECT_EQ(System().GetVariable(2), -1);
  EXPECT_EQ(System().GetVariable(3), 0);
  // A count above its block never reaches past it when saved again.
  auto chunks = Chunks(System());
  EXPECT_EQ(chunks[32].size(), 3u);
  EXPECT_EQ(chunks[34].size(), 8u);
}

TEST_F(TSystemState, ANewGameSavesTheDefaultsOfTheChunkTable) {
  auto chunks = Chunks(System());
  EXPECT_EQ(chunks[1], std::vector<uint8_t>{0});
  // 255 in a transition chunk stands for the database's transition.
  for (uint32_t id = 111; id <= 116; ++id) {
    EXPECT_EQ(chunks[id], std::vector<uint8_t>{255}) << id;
  }
  // These chunks are left out while they hold their defaults. The check uses count because the
  // index operator would insert an empty chunk.
  for (uint32_t id : {11u, 21u, 31u, 33u, 42u, 43u, 51u, 121u, 124u, 131u, 132u, 140u}) {
    EXPECT_EQ(chunks.count(id), 0u) << id;
  }
  for (uint32_t id = 71; id <= 82; ++id) {
    EXPECT_EQ(chunks.count(id), 1u) << id;
  }
  for (uint32_t id = 91; id <= 102; ++id) {
    EXPECT_EQ(chunks.count(id), 1u) << id;
  }
  EXPECT_EQ(chunks[32].size(), 0u);
  EXPECT_EQ(VekgSystem->CurrentMusic.Name, "(OFF)");
  EXPECT_EQ(VekgSystem->BattleMusic.Name, "");
  EXPECT_EQ(VekgSystem->CursorSound.Name, "");
}

TEST_F(TSystemState, AMusicEqualToTheDatabasesLeavesNoOverride) {
  VekSystem->Music[bgmBattle].Name = "Battle1";
  VekSystem->Music[bgmBattle].Volume = 90;
  TVekMusic music;
  music.Assign(VekSystem->Music[bgmBattle]);
  music.Tempo = 120;
  System().SetBattleMusic(music);
  EXPECT_EQ(System().GetBattleMusic().Tempo, 120);
  // Comparing addresses tells which record the getter hands out, the state's own or the
  // database's; equal contents could not show that.
  EXPECT_EQ(&System().GetBattleMusic(), &System().BattleMusic);
  // With the tempo put back every field matches again, so setting the music has to clear the
  // override instead of storing a copy.
  music.Tempo = VekSystem->Music[bgmBattle].Tempo;
  System().SetBattleMusic(music);
  EXPECT_EQ(&System().GetBattleMusic(), &VekSystem->Music[bgmBattle]);
  // The saved chunk 72 holds an empty name (chunk 1 of the nested record is the name).
  TVekMusic saved;
  test::LoadRecord(saved, Chunks(System())[72]);
  EXPECT_EQ(saved.Name, "");
}

TEST_F(TSystemState, EveryMusicAndSoundRoleFallsBackToTheDatabaseAndSavesItsOverride) {
  for (int32_t role = 0; role < kSystemMusicCount; ++role) {
    VekSystem->Music[role].Name = "Db" + std::to_string(role);
    EXPECT_EQ(System().GetMusic(role).Name, "Db" + std::to_string(role));
    if (role == bgmTitle) {
      continue;  // no setter
    }
    TVekMusic music;
    music.Name = "Own" + std::to_string(role);
    System().SetMusic(role, music);
    EXPECT_EQ(System().GetMusic(role).Name, "Own" + std::to_string(role));
  }
  // Indexed by role. The ids jump from 74 to 79, so a chunk id cannot be had by adding the role to
  // 71, as it can with 91 for the sounds.
  const uint32_t musicChunks[] = {71, 72, 73, 74, 79, 80, 81, 82};
  auto chunks = Chunks(System());
  for (int32_t role = 1; role < kSystemMusicCount; ++role) {
    TVekMusic saved;
    test::LoadRecord(saved, chunks[musicChunks[role]]);
    EXPECT_EQ(saved.Name, "Own" + std::to_string(role)) << role;
  }
  for (int32_t role = 0; role < kSystemSoundCount; ++role) {
    VekSystem->Sounds[role].Name = "Db" + std::to_string(role);
    EXPECT_EQ(System().GetSound(role).Name, "Db" + std::to_string(role));
    TVekSound sound;
    sound.Name = "Own" + std::to_string(role);
    System().SetSound(role, sound);
    EXPECT_EQ(System().GetSound(role).Name, "Own" + std::to_string(role));
    EXPECT_EQ(Chunks(System()).count(91 + role), 1u);
    // A sound equal to the database's drops the override, so the getter returns the database's own
    // record again.
    sound.Assign(VekSystem->Sounds[role]);
    System().SetSound(role, sound);
    EXPECT_EQ(&System().GetSound(role), &VekSystem->Sounds[role]) << role;
  }
}

TEST_F(TSystemState, ATransitionSetToItsDatabaseValueSavesAs255) {
  VekSystem->Transitions[tsBattleEndShow] = 7;
  System().SetBattleEndShowTransition(3);
  EXPECT_EQ(System().GetBattleEndShowTransition(), 3);
  EXPECT_EQ(Chunks(System())[116], std::vector<uint8_t>{3});
  // 7 is the database's value, so no override is kept and 255 is saved in place of 7.
  System().SetBattleEndShowTransition(7);
  EXPECT_EQ(System().GetBattleEndShowTransition(), 7);
  EXPECT_EQ(Chunks(System())[116], std::vector<uint8_t>{255});
}

TEST_F(TSystemState, TheSystemGraphicOverrideKeepsAllThreeUnlessAllEqualTheDatabases) {
  VekSystem->SystemName = "Skin";
  VekSystem->WallpaperMode = 1;
  VekSystem->FontIndex = 0;
  // Only the font differs from the database, yet the name is stored with it: the three values are
  // overridden together or not at all.
  System().SetSystemGraphic("Skin", 1, 1);
  EXPECT_EQ(System().SystemGraphicOverride, "Skin");
  EXPECT_EQ(System().GetWallpaperMode(), 1);
  EXPECT_EQ(System().GetFontIndex(), 1);
  EXPECT_EQ(System().SystemGraphic->FontIndex, 1);
  System().SetSystemGraphic("Skin", 1, 0);
  EXPECT_EQ(System().SystemGraphicOverride, "");
  EXPECT_EQ(System().FontOverride, 0);
  std::string name;
  System().GetSystemGraphicName(name);
  EXPECT_EQ(name, "Skin");
  // A wallpaper mode of 0 is a real override here, since the database has 1; it must not be taken
  // for an unset value.
  System().SetSystemGraphic("Other", 0, 0);
  System().GetSystemGraphicName(name);
  EXPECT_EQ(name, "Other");
  EXPECT_EQ(System().GetWallpaperMode(), 0);
  EXPECT_EQ(System().SystemGraphic->TileBackground, 0);
}

TEST_F(TSystemState, TheFaceIsItsCellOfTheFaceSetMirroredWhenFlipped) {
  fixture::WriteCellsPicture(GamePath() + "FaceSet/Hero.bmp", 48, 4, 2);
  System().FaceName = "Hero";
  System().FaceIndex = 6;  // column 2, row 1
  System().LoadFace();
  ASSERT_EQ(System().FaceSheet.Width(), 48);
  // The test picture marks its cells by index: the top left pixel is 1 plus the index, the bottom
  // right one 101 plus it. For cell 6 that is 7 and 107.
  EXPECT_EQ(System().FaceSheet.ScanLine(0)[0], 1 + 6);
  EXPECT_EQ(System().FaceSheet.ScanLine(47)[47], 101 + 6);
  EXPECT_TRUE(System().FaceSheet.ColorKey);
  System().FaceFlipped = 1;
  System().LoadFace();
  // Mirroring brings the right edge to the left, so 107 now stands in the first column.
  EXPECT_EQ(System().FaceSheet.ScanLine(0)[0], 101 + 6);
  EXPECT_FALSE(System().IsFaceActive());
  System().FaceInMessage = 1;
  EXPECT_TRUE(System().IsFaceActive());
  // An empty name blanks the sheet and makes the face inactive, although FaceInMessage is still
  // set.
  System().FaceName.clear();
  System().LoadFace();
  EXPECT_EQ(System().FaceSheet.ScanLine(0)[0], 0);
  EXPECT_FALSE(System().IsFaceActive());
}

TEST_F(TSystemState, AFaceFileThatCannotBeReadRaises) {
  System().FaceName = "Missing";
  EXPECT_THROW(System().LoadFace(), EFOpenError);
  System().FaceName = "..";
  EXPECT_THROW(System().LoadFace(), Exception);
}

// The audio log of a silent sink shows every call the system state makes of the audio library.
class TSystemAudio : public TSystemState {
 protected:
  // The game is started first; then the library is given the silent sink, whose ownership moves to
  // it, before SonvaraCreate is called.
  void SetUp() override {
    TSystemState::SetUp();
    auto sink = std::make_unique<THeadlessAudioSink>(
        THeadlessAudioOptions{.SampleRate = 8000, .LogPath = FTemp.Path() + "/audio.log"});
    SetupSonvara({.Device = std::move(sink), .SoundFonts = {}});
    SonvaraCreate();
    ::testing::internal::CaptureStderr();
  }
  // Ends the capture begun in SetUp, then frees the library and loads it again, so that this
  // test's sink does not serve the next test.
  void TearDown() override {
    ::testing::internal::GetCapturedStderr();
    FreeSonvara();
    LoadSonvara("");
  }
  // The log lines since the last call.
  std::vector<std::string> Log() {
    // Reads the whole file afresh, returns what lies past FSeen and moves FSeen to the end.
    // Calling it and dropping the result therefore skips everything logged so far, as the tests do
    // before their first step.
    std::ifstream in(FTemp.Path() + "/audio.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
      lines.push_back(line);
    }
    std::vector<std::string> fresh(lines.begin() + static_cast<std::ptrdiff_t>(FSeen), lines.end());
    FSeen = lines.size();
    return fresh;
  }
  void Play(const std::string& name, int32_t fadeIn, int32_t volume, int32_t tempo, int32_t balance,
            bool force) {
    TVekMusic music;
    music.Name = name;
    music.FadeIn = fadeIn;
    music.Volume = volume;
    music.Tempo = tempo;
    music.Balance = balance;
    System().PlayMusic(music, force);
  }
  size_t FSeen = 0;
};

TEST_F(TSystemAudio, PlayMusicRestartsOnlyANewPieceAForcedOneOrAfterAStop) {
  Log();
  using V = std::vector<std::string>;
  Play("Town", 500, 80, 100, 50, false);
  EXPECT_EQ(Log(), (V{"SonvaraPlayMusic \"Town\"", "SonvaraFadeInMusic 500", "SonvaraSetMusicVolume 80",
                      "SonvaraSetMusicSpeed 100", "SonvaraSetMusicPanpot 50"}));
  // The same piece unforced: its settings only, and it becomes the current music.
  Play("Town", 0, 60, 120, 30, false);
  EXPECT_EQ(Log(), (V{"SonvaraSetMusicVolume 60", "SonvaraSetMusicSpeed 120", "SonvaraSetMusicPanpot 30"}));
  EXPECT_EQ(System().CurrentMusic.Tempo, 120);
  // Forced: from the start.
  Play("Town", 0, 60, 120, 30, true);
  EXPECT_EQ(Log()[0], "SonvaraPlayMusic \"Town\"");
  // A fade-out stops it once; the same piece then plays again and fades in.
  System().FadeOutMusic(1000);
  System().FadeOutMusic(1000);
  // Two fade-outs leave one line, because the second finds the music already stopped.
  EXPECT_EQ(Log(), V{"SonvaraFadeOutMusic 1000"});
  Play("Town", 250, 60, 120, 30, false);
  EXPECT_EQ(Log(), (V{"SonvaraPlayMusic \"Town\"", "SonvaraFadeInMusic 250", "SonvaraSetMusicVolume 60",
                      "SonvaraSetMusicSpeed 120", "SonvaraSetMusicPanpot 30"}));
  EXPECT_EQ(System().MusicStopped, 0);
  // "(OFF)" stops the music and still counts as playing.
  Play("(OFF)", 0, 100, 100, 50, false);
  EXPECT_EQ(Log(), (V{"SonvaraStopMusic", "SonvaraSetMusicVolume 100", "SonvaraSetMusicSpeed 100",
                      "SonvaraSetMusicPanpot 50"}));
  EXPECT_EQ(System().MusicStopped, 0);
  EXPECT_EQ(System().CurrentMusic.Name, "(OFF)");
  System().StopMusic();
  EXPECT_EQ(Log(), V{"SonvaraStopMusic"});
  // StopMusic sets the flag that playing "(OFF)" left at 0, though both log the same stop.
  EXPECT_EQ(System().MusicStopped, 1);
}

TEST_F(TSystemAudio, PlayMusicFindsTheFileInTheMusicFolder) {
  Log();
  std::filesystem::create_directories(GamePath() + "Music");
  // The file only has to exist: once found it is passed by its full path, while a name without a
  // file goes to the library as it stands. The path's single backslash is two in the log and four
  // in the literal below.
  fixture::WriteBytes(GamePath() + "Music/Town.mid", {0});
  Play("Town", 0, 100, 100, 50, false);
  // The log escapes the backslash.
  EXPECT_EQ(Log()[0], "SonvaraPlayMusic \"" + GamePath() + "Music\\\\Town.mid\"");
}

TEST_F(TSystemAudio, SoundsPlayWithTheirSettingsAndOffPlaysNothing) {
  Log();
  TVekSound sound;
  sound.Name = "(OFF)";
  System().PlaySound(sound);
  // "(OFF)" sends nothing at all here, unlike the same name given to PlayMusic, which stops the
  // music.
  EXPECT_EQ(Log(), std::vector<std::string>{});
  sound.Name = "Bell";
  sound.Volume = 70;
  sound.Tempo = 110;
  sound.Balance = 20;
  System().PlaySound(sound);
  EXPECT_EQ(Log(), std::vector<std::string>{"SonvaraPlaySoundEx \"Bell\" 70 110 20"});
}

TEST_F(TSystemAudio, AReservedSoundSetterMovesTheReservationToTheNewSound) {
  VekSystem->Sounds[seCursor].Name = "Cursor1";
  VekSystem->Sounds[seDecision].Name = "Decide1";
  VekSystem->Sounds[seCancel].Name = "Cancel1";
  VekSystem->Sounds[seBuzzer].Name = "Buzzer1";
  Log();
  System().ReserveSystemSounds();
  using V = std::vector<std::string>;
  EXPECT_EQ(Log(), (V{"SonvaraReserveSound \"Cursor1\"", "SonvaraReserveSound \"Decide1\"",
                      "SonvaraReserveSound \"Cancel1\"", "SonvaraReserveSound \"Buzzer1\""}));
  TVekSound sound;
  sound.Name = "Cursor2";
  // The old reservation is given up before the new one is made, so a replaced sound does not stay
  // reserved.
  System().SetCursorSound(sound);
  EXPECT_EQ(Log(), (V{"SonvaraCancelSound \"Cursor1\"", "SonvaraReserveSound \"Cursor2\""}));
  // The database's own sound clears the override, and the reservation moves back to Cursor1 with
  // it.
  System().SetCursorSound(VekSystem->Sounds[seCursor]);
  EXPECT_EQ(Log(), (V{"SonvaraCancelSound \"Cursor2\"", "SonvaraReserveSound \"Cursor1\""}));
  EXPECT_EQ(System().CursorSound.Name, "");
  // The eight other sounds reserve nothing.
  System().SetItemSound(sound);
  EXPECT_EQ(Log(), V{});
}

}  // namespace
}  // namespace qw
