// The sample game folder that qwsample writes, loaded back with the player's own readers and graphics:
// the database, the map tree, both maps with the real tile-set graphic and sprite cache, the window skin,
// every picture, the battle animation and every sound and tune, and one frame of each map drawn.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "SampleGame.h"
#include "data/DataBaseObj.h"
#include "data/MapEditUtils.h"
#include "data/RuntimeData.h"
#include "data/VD_Map.h"
#include "data/VD_MapTree.h"
#include "fixtures/DatabaseFixture.h"
#include "fixtures/MapFixture.h"
#include "fixtures/SystemGraphicFixture.h"
#include "media/GR_Animation.h"
#include "media/GR_CharSet.h"
#include "media/GR_ChipSet.h"
#include "media/GR_System.h"
#include "media/Sonvara.h"
#include "media/TavlenBoard.h"
#include "media/TavlenPng.h"
#include "media/TavlenSheet.h"
#include "platform/IniFile.h"
#include "platform/MidiFile.h"
#include "platform/MidiSynth.h"
#include "platform/WavDecoder.h"
#include "support/DataBaseGuard.h"
#include "support/TempFolder.h"

namespace qw {
namespace {

// Reads through OpenGameFile, the player's own way to a file, and sizes the buffer from the
// stream. The round-trip and decoding tests use this one; RealFileBytes goes to the disk directly.
std::vector<uint8_t> FileBytes(const std::string& gamePath) {
  std::unique_ptr<TStream> stream = OpenGameFile(gamePath);
  std::vector<uint8_t> bytes(static_cast<size_t>(stream->Size()));
  stream->ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  return bytes;
}

// A file that cannot be opened gives an empty vector, not an error, so two missing files would
// compare as equal. Check that a path exists before relying on the result.
std::vector<uint8_t> RealFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The board as a 24-bit PNG file.
void WriteBoardPng(const TTavlenBoard& board, const std::string& path) {
  TBitmap picture;
  picture.SetFormat(pf24bit, board.Width(), board.Height());
  for (int32_t y = 0; y < board.Height(); ++y) {
    for (int32_t x = 0; x < board.Width(); ++x) {
      // A board pixel holds red in the top 5 bits, green in the middle 6 and blue in the low 5.
      const uint16_t p = board.ScanLine(y)[x];
      const int r = p >> 11, g = (p >> 5) & 63, b = p & 31;
      uint8_t* out = picture.ScanLine(y) + 3 * x;
      // The high bits are repeated in the low ones so that the full range is reached: 31 becomes
      // 248 | 7 = 255, where a shift alone would stop at 248. The bytes go out as blue, green,
      // red.
      out[0] = static_cast<uint8_t>(b << 3 | b >> 2);
      out[1] = static_cast<uint8_t>(g << 2 | g >> 4);
      out[2] = static_cast<uint8_t>(r << 3 | r >> 2);
    }
  }
  TMemoryStream written;
  WritePng(picture, written);
  written.SaveToFile(path);
}

// Every test gets a newly written copy of the sample in its own temporary folder, with the global
// GameFolder pointing at it. The old value is kept in FSavedGameFolder before it is replaced, and
// the folder is switched only after the writing has succeeded.
class SampleGame : public ::testing::Test {
 protected:
  SampleGame() : FUsers(FRoot.Path()), FSavedGameFolder(GameFolder) {
    sample::WriteSampleGame(FRoot.Path() + "/game");
    GameFolder = FRoot.Path() + "/game/";
  }
  // This body runs before the members are destroyed, so GameFolder is back at its old value before
  // FRoot goes.
  ~SampleGame() override { GameFolder = FSavedGameFolder; }

  // A map of the sample loaded with the real tile-set graphic and sprite cache.
  std::unique_ptr<TVekMap> LoadMap(int32_t id, TVekChipSetGraphic*& chipSet, TVekCharSetGraphic*& charSet) {
    auto map = std::make_unique<TVekMap>(id);
    auto chipSetGraphic = std::make_unique<TVekChipSetGraphic>();
    auto charSetGraphic = std::make_unique<TVekCharSetGraphic>();
    // The plain pointers are taken before the objects are moved into the map. The map owns both
    // graphics, so the pointers are good only as long as the returned map lives.
    chipSet = chipSetGraphic.get();
    charSet = charSetGraphic.get();
    // Both graphics must be in place before LoadById, which fills them: the callers read the tile
    // set's file name and look up sprites straight afterwards. Both callers also load the database
    // first, where tile set 1 has the name World.
    map->SetChipSetGraphic(std::move(chipSetGraphic));
    map->SetCharSetGraphic(std::move(charSetGraphic));
    map->LoadById(id);
    return map;
  }

  // Members are built in the order declared here, whatever order the constructor lists. FRoot has
  // to stay ahead of FUsers, which is given its path, and is in turn destroyed after it.
  test::TTempFolder FRoot;
  test::TUserFoldersGuard FUsers;
  test::TDataBaseGuard FDataBase;
  std::string FSavedGameFolder;
};

TEST_F(SampleGame, DataBaseLoadsWithEveryListFilled) {
  // Load fills the global lists, VekPlayer and the others, from the folder in GameFolder, so it
  // has to come after the fixture's constructor has set that.
  FDataBase.DataBase().Load();
  EXPECT_EQ(VekPlayer->Count(), 4);
  EXPECT_EQ(VekPlayer->GetById(1).Name, "Aldo");
  EXPECT_EQ(VekPlayer->GetById(4).JobId, 4);
  EXPECT_NE(VekPlayer->GetById(2).GetInitialEquipment(esWeapon), 0);
  EXPECT_EQ(VekJob->Count(), 4);
  EXPECT_GE(VekItem->Count(), 3);
  EXPECT_GE(VekSkill->Count(), 2);
  EXPECT_GE(VekMonster->Count(), 2);
  EXPECT_EQ(VekMonGroup->Count(), 2);
  EXPECT_EQ(VekStatus->GetById(1).Name, "Death");
  EXPECT_GE(VekGround->Count(), 1);
  EXPECT_GE(VekAttrib->Count(), 1);
  EXPECT_EQ(VekAnimation->GetById(1).GraphicName, "Slash");
  EXPECT_EQ(VekChipSet->GetById(1).GraphicName, "World");
  EXPECT_EQ(VekSystem->SystemName, "System");
  EXPECT_EQ(VekSystem->TitleName, "Title");
  EXPECT_EQ(VekSystem->Music[bgmTitle].Name, "Opening");
  EXPECT_GE(VekSwitch->Count(), 2);
  EXPECT_GE(VekVariable->Count(), 2);
  EXPECT_GE(VekCommonEvent->Count(), 1);
}

// Every asset the database, the tree and the maps name is a file of the sample.
TEST_F(SampleGame, EveryNamedAssetExists) {
  FDataBase.DataBase().Load();
  TVekMapTree tree;
  tree.Load();
  // An empty name means that no asset is used, and it is passed over. The check is an EXPECT, so
  // one run reports every missing file and not just the first.
  auto expectAsset = [](const std::string& name, const std::string& folder, const TExtensionList& exts) {
    if (!name.empty()) {
      EXPECT_TRUE(GameFileExists(FindAsset(name, folder, exts))) << folder << "/" << name;
    }
  };
  const TVekSystem& system = *VekSystem;
  for (const TVekMusic& music : system.Music) {
    expectAsset(music.Name, "Music", MusicExts);
  }
  for (const TVekSound& sound : system.Sounds) {
    expectAsset(sound.Name, "Sound", SoundExts);
  }
  expectAsset(system.TitleName, "Title", ImageExts);
  expectAsset(system.GameOverName, "GameOver", ImageExts);
  expectAsset(system.SystemName, "System", ImageExts);
  // Ids start at 1 and run to Count() inclusive, unlike the indexes of ItemByIndex, which start at
  // 0.
  for (int32_t id = 1; id <= VekPlayer->Count(); ++id) {
    expectAsset(VekPlayer->GetById(id).SpriteName, "CharSet", ImageExts);
    expectAsset(VekPlayer->GetById(id).FaceName, "FaceSet", ImageExts);
  }
  for (int32_t id = 1; id <= VekMonster->Count(); ++id) {
    expectAsset(VekMonster->GetById(id).GraphicName, "Monster", ImageExts);
  }
  for (int32_t id = 1; id <= VekGround->Count(); ++id) {
    expectAsset(VekGround->GetById(id).BackdropName, "Backdrop", ImageExts);
  }
  expectAsset(tree.GetById(1).Music->Name, "Music", MusicExts);
  expectAsset(tree.GetById(1).BattleBackName, "Backdrop", ImageExts);
}

// What the player loads saves the very bytes the builder wrote: nothing of the sample is lost or
// misread on the way.
TEST_F(SampleGame, FilesSaveAgainByteForByteAfterLoading) {
  FDataBase.DataBase().Load();
  // The database is written out again from the global lists that Load has just filled, then
  // compared with the file on disk. A field that is skipped or misread on the way in shows up as a
  // difference in the bytes.
  EXPECT_EQ(fixture::DataBaseFileBytes(fixture::DataBaseSections()),
            FileBytes(GameFolder + DataBaseFileName));
  TVekMapTree tree;
  tree.Load();
  EXPECT_EQ(fixture::MapTreeBytes(tree), FileBytes(GameFolder + TVekMapTree::kFileName));
  for (int32_t id : sample::kSampleMapIds) {
    // This map has no graphics attached. Its bytes come from the map data alone, so loading works
    // without them.
    TVekMap map(id);
    map.LoadById(id);
    EXPECT_EQ(fixture::MapBytes(map), FileBytes(GameFolder + MapFileName(id))) << "map " << id;
  }
}

// Two runs write the same folder, file for file and byte for byte.
TEST_F(SampleGame, BuilderWritesTheSameGameEveryTime) {
  const std::filesystem::path first = FRoot.Path() + "/game", second = FRoot.Path() + "/again";
  sample::WriteSampleGame(second.string());
  int32_t files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(first)) {
    if (entry.is_regular_file()) {
      const std::filesystem::path relative = std::filesystem::relative(entry.path(), first);
      // This has to stop the test, since RealFileBytes would return an empty vector for a file
      // that is not there.
      ASSERT_TRUE(std::filesystem::exists(second / relative)) << relative;
      EXPECT_EQ(RealFileBytes(entry.path()), RealFileBytes(second / relative)) << relative;
      ++files;
    }
  }
  // Six files come on top of the pictures, tunes and sounds. The count also keeps the test from
  // passing on an empty folder, where the loop would compare nothing. Adding another kind of file
  // to the sample means raising the 6.
  EXPECT_EQ(files, 6 + static_cast<int32_t>(sample::SamplePictures().size() + sample::SampleMusic().size() +
                                            sample::SampleSounds().size()));
}

// The ini names the game and makes it a full package, so it starts without a runtime package.
TEST_F(SampleGame, IniNamesTheGameAndMakesItAFullPackage) {
  EXPECT_TRUE(IsFullPackage());
  // TIniFile needs a real path, so the game path is resolved first, and an empty result ends the
  // test before the ini is opened.
  const std::string ini = ResolveGameFile(GameFolder + GameIniFileName);
  ASSERT_FALSE(ini.empty());
  EXPECT_EQ(TIniFile(ini).ReadString("QWGAME", "GameTitle", ""), sample::kSampleTitle);
}

TEST_F(SampleGame, MapTreeStartsThePartyOnTheFirstMap) {
  TVekMapTree tree;
  tree.Load();
  // The count is asserted first because the last check looks up map 2.
  ASSERT_EQ(tree.Count(), 2);
  EXPECT_EQ(tree.StartPosition->PartyMapId, 1);
  EXPECT_EQ(tree.GetById(2).ParentId, 1);
}

TEST_F(SampleGame, BothMapsLoadWithTheirTileSetAndSprites) {
  FDataBase.DataBase().Load();
  for (int32_t id : sample::kSampleMapIds) {
    TVekChipSetGraphic* chipSet = nullptr;
    TVekCharSetGraphic* charSet = nullptr;
    std::unique_ptr<TVekMap> map = LoadMap(id, chipSet, charSet);
    EXPECT_EQ(chipSet->FileName, "World");
    // Sheet is dereferenced on the next line, so a missing graphic must end the test here.
    ASSERT_NE(chipSet->Sheet, nullptr);
    EXPECT_EQ(chipSet->Sheet->Width(), 480);
    EXPECT_GE(map->Events->Count(), 2);
    // IndexOf gives a negative number for a sprite that is not in the cache. Finding "People"
    // shows that loading the map brought in the sheet its events use.
    EXPECT_GE(charSet->IndexOf("People"), 0) << "map " << id;
  }
}

TEST_F(SampleGame, MapEventsRunTheCommandsOfASmallGame) {
  // Codes from both maps go into one set, so a command counts as present when either map uses it
  // on any page of any event.
  std::set<int32_t> codes;
  bool switchPage = false;
  for (int32_t id : sample::kSampleMapIds) {
    TVekMap map(id);
    map.LoadById(id);
    for (int32_t e = 0; e < map.Events->Count(); ++e) {
      TVekEventItem& event = *map.Events->ItemByIndex(e);
      for (int32_t p = 0; p < event.Pages.Count(); ++p) {
        TVekEventPageItem& page = *event.Pages.ItemByIndex(p);
        // Flags is a set of bits, and only the one for ecSwitchA is tested, so other conditions on
        // the same page do not matter.
        switchPage = switchPage || (page.Condition.Flags & ecSwitchA) != 0;
        for (const auto& line : page.Script.Lines()) {
          codes.insert(line->Code);
        }
      }
    }
  }
  EXPECT_TRUE(switchPage);
  for (int32_t code : {10110, 10140, 10220, 10720, 10730, 10810, 10710}) {
    EXPECT_TRUE(codes.contains(code)) << code;
  }
}

TEST_F(SampleGame, EveryPictureLoadsIntoASheet) {
  for (const sample::TSampleAsset& asset : sample::SamplePictures()) {
    const std::string path = FindAsset(asset.Name, asset.Folder, ImageExts);
    ASSERT_TRUE(GameFileExists(path)) << asset.Folder << "/" << asset.Name;
    TTavlenSheet sheet;
    // AutoSize is set before loading, so that the sheet takes its size from the picture. The two
    // checks on width and height depend on that.
    sheet.AutoSize = true;
    std::unique_ptr<TStream> stream = OpenGameFile(path);
    sheet.LoadFromStreamAt(*stream, Point(0, 0), true);
    EXPECT_GT(sheet.Width(), 0) << asset.Name;
    EXPECT_GT(sheet.Height(), 0) << asset.Name;
  }
}

TEST_F(SampleGame, SystemGraphicLoadsTheWindowSkin) {
  // The glyph source is declared before the graphic built on it and is therefore destroyed after
  // it. Keep this order.
  fixture::TTestGlyphSource glyphs;
  TVekSystemGraphic graphic(glyphs);
  graphic.Load("System", "", "");
  EXPECT_EQ(graphic.System.Width(), 160);
  EXPECT_EQ(graphic.System.Height(), 80);
  EXPECT_NE(graphic.GetBackgroundColor(), 0u);
}

TEST_F(SampleGame, BattleAnimationLoadsItsCells) {
  FDataBase.DataBase().Load();
  TVekAnimationGraphic animation;
  // The animation gets a pointer to the database's own entry, so the database must stay loaded
  // while it draws. The picture is loaded separately, by the name in that entry.
  animation.SetAnimation(&VekAnimation->GetById(1), 0, false);
  animation.LoadGraphic(VekAnimation->GetById(1).GraphicName);
  EXPECT_EQ(animation.FileName, "Slash");
  TTavlenBoard board;
  board.SetSize(320, 240);
  animation.DrawFrame(board, 160, 120, 1, false);
  bool drawn = false;
  // Any pixel other than 0 counts as drawn, which takes the new board to start out as 0. The
  // !drawn in both conditions ends both loops at the first hit.
  for (int32_t y = 0; y < 240 && !drawn; ++y) {
    for (int32_t x = 0; x < 320 && !drawn; ++x) {
      drawn = board.ScanLine(y)[x] != 0;
    }
  }
  EXPECT_TRUE(drawn);
}

TEST_F(SampleGame, EverySoundAndTuneDecodes) {
  for (const sample::TSampleAsset& asset : sample::SampleSounds()) {
    const std::string path = FindAsset(asset.Name, asset.Folder, SoundExts);
    // Each sound is checked twice, once by path through Sonvara and once by its bytes through the
    // WAV decoder. The ASSERT on the bytes keeps DecodeWav from being given something that is not
    // a WAV file.
    EXPECT_NE(SonvaraCheckValidWave(path.c_str()), 0) << asset.Name;
    const std::vector<uint8_t> bytes = FileBytes(path);
    ASSERT_TRUE(IsWavFile(bytes)) << asset.Name;
    EXPECT_GT(DecodeWav(bytes).Frames(), 0) << asset.Name;
  }
  for (const sample::TSampleAsset& asset : sample::SampleMusic()) {
    const std::string path = FindAsset(asset.Name, asset.Folder, MusicExts);
    EXPECT_NE(SonvaraCheckValidMidi(path.c_str()), 0) << asset.Name;
    const std::vector<uint8_t> bytes = FileBytes(path);
    EXPECT_TRUE(IsMidiFile(bytes)) << asset.Name;
    // The decoder takes the standard MIDI data out of the file's bytes, and an empty result would
    // mean that none was found.
    EXPECT_FALSE(ExtractStandardMidi(bytes).empty()) << asset.Name;
  }
}

// Each tune sounds through the synth: half a second of it is not silence.
TEST_F(SampleGame, EveryTunePlaysNotes) {
  const std::string soundFont = FindSoundFont(SoundFontCandidates());
  // The notes need a sound font from the machine the test runs on. Without one the test is
  // reported as skipped and returns here, before a synth is made.
  if (soundFont.empty()) {
    GTEST_SKIP() << "no sound font installed";
  }
  constexpr int32_t kRate = 22050;
  TMidiSynth synth(kRate, soundFont);
  ASSERT_TRUE(synth.HasSoundFont());
  for (const sample::TSampleAsset& asset : sample::SampleMusic()) {
    std::unique_ptr<TMusicSource> music =
        synth.CreateMusic(ExtractStandardMidi(FileBytes(FindAsset(asset.Name, asset.Folder, MusicExts))));
    // Render counts stereo frames but writes single floats, so the buffer holds two for each
    // frame: 22050 / 4 is 5512 frames, or 11024 floats.
    std::vector<float> out(2 * (kRate / 4));  // a quarter second of stereo frames
    float loudest = 0;
    // Four blocks of 5512 frames come to 22048, just under one second at this rate. The peak is
    // kept across the blocks, so a tune may begin with a short rest and still pass.
    for (int32_t block = 0; block < 4; ++block) {
      music->Render(out.data(), kRate / 4);
      for (float sample : out) {
        loudest = std::max(loudest, std::abs(sample));
      }
    }
    // A tune that stops within the rendered time fails here, even if it was loud enough.
    EXPECT_FALSE(music->Ended()) << asset.Name;
    EXPECT_GT(loudest, 0.01f) << asset.Name;
  }
}

// One frame of each map around the party's start: both layers, the people and a message window. The
// frame is written to "Map0001.png" and "Map0002.png" in the game folder (copied to the folder
// QW_SAMPLE_FRAMES names, when set, to be looked at).
TEST_F(SampleGame, EachMapDrawsAFrame) {
  FDataBase.DataBase().Load();
  TVekMapTree tree;
  tree.Load();
  fixture::TTestGlyphSource glyphs;
  TVekSystemGraphic graphic(glyphs);
  graphic.Load("System", "", "");
  for (int32_t id : sample::kSampleMapIds) {
    TVekChipSetGraphic* chipSet = nullptr;
    TVekCharSetGraphic* charSet = nullptr;
    std::unique_ptr<TVekMap> map = LoadMap(id, chipSet, charSet);
    // The colour key leaves the see-through parts of a tile undrawn, so the upper layer does not
    // cover the lower one with solid squares.
    chipSet->SetColorKey(true);
    TTavlenBoard board;
    board.SetSize(320, 240);
    // The first map is drawn two tiles further right. Sprites below subtract the same scrollX, or
    // they would stand two tiles away from their places on the ground.
    const int32_t scrollX = id == 1 ? 2 * 16 : 0;
    // TileGridOriginAt is given the scroll times 16, 512 for 32 pixels, while the sprite positions
    // use plain pixels.
    DrawMapLayers(board, *chipSet, *map->LowerLayer, *map->UpperLayer, TileGridOriginAt(scrollX * 16, 0), 0);
    const int32_t people = charSet->IndexOf("People");
    ASSERT_GE(people, 0);
    charSet->ColorKey = true;
    for (int32_t e = 0; e < map->Events->Count(); ++e) {
      const TVekEventItem& event = *map->Events->ItemByIndex(e);
      // The first page is taken without testing its conditions, so the frame shows each event as
      // that page has it. The event needs at least one page.
      const TVekEventPageItem& page = *event.Pages.ItemByIndex(0);
      if (page.SpriteName == "People") {
        // The position is the middle of the tile's bottom edge. An event at 5, 6 with a scroll of
        // 32 is drawn at 80 + 8 - 32 = 56 across and 96 + 16 = 112 down.
        charSet->DrawCharacter(board, 16 * event.X + 8 - scrollX, 16 * event.Y + 16, people, page.SpriteIndex,
                               2, 1, 0, 0);
      }
    }
    // The party stands only on the map where it starts. The second hero is one tile to the left of
    // the first, and the loop counter also picks the figure on the sheet.
    if (id == tree.StartPosition->PartyMapId) {
      for (int32_t hero = 0; hero < 2; ++hero) {
        charSet->DrawCharacter(board, 16 * (tree.StartPosition->PartyX - hero) + 8 - scrollX,
                               16 * tree.StartPosition->PartyY + 16, people, hero, 1, 1, 0, 0);
      }
    }
    TTavlenSheet window;
    window.SetSize(320, 80);
    // The sheet takes over the window skin's palette, and the colour table is rebuilt from it
    // before anything is drawn. Otherwise the skin's pixels would be shown in the wrong colours.
    window.Palette = graphic.System.Palette;
    window.UpdateColorTable();
    graphic.DrawWindow(window, 0, 0, 320, 80);
    graphic.DrawText(window, 16, 10, "Welcome, travellers!", 0);
    graphic.DrawText(window, 16, 26, "Slimes roam the east meadow.", 4);
    // The window is 80 rows high, so from row 160 it fills the board down to its last row.
    board.Draw(0, 160, window, window.BoundsRect());

    std::set<uint16_t> colours;
    for (int32_t y = 0; y < 240; ++y) {
      // The two pointers mark the start and the end of one row of 320 pixels, and the set keeps
      // each colour once. A blank or single-coloured frame would fail the count below.
      colours.insert(board.ScanLine(y), board.ScanLine(y) + 320);
    }
    EXPECT_GT(colours.size(), 12u) << "map " << id;
    const std::string name = "Map000" + std::to_string(id) + ".png";
    WriteBoardPng(board, GameFolder + name);
    // getenv gives null when the variable is not set, and then nothing is copied. The folder it
    // names must already exist, since copy_file throws on failure; pictures from an earlier run
    // are replaced.
    if (const char* keep = std::getenv("QW_SAMPLE_FRAMES")) {
      std::filesystem::copy_file(GameFolder + name, std::filesystem::path(keep) / name,
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }
}

}  // namespace
}  // namespace qw
