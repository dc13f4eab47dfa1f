// The real qwgame on damaged game folders, built from the sample game by our own writers: every one ends
// with the player's own message on standard error and a non-zero exit, or plays on where a missing asset is
// harmless. None crashes (under the sanitizers), hangs or reads outside the game folder: the names that
// leave the folder point at good files and a FIFO out there.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "data/EventCodes.h"
#include "data/EventScript.h"
#include "data/VD_Player.h"
#include "data/VD_System.h"
#include "e2e/GameFaults.h"
#include "fixtures/EventFixture.h"
#include "fixtures/WorldFixture.h"

namespace qw::test {
namespace {

namespace fs = std::filesystem;

struct TPaths {
  std::string Root;     // the scratch folder
  std::string Game;     // the damaged game folder
  std::string Outside;  // a folder beside the game, holding the traps
};

// A sprite, tile set or picture that a map, event or hero names is loaded raising errors, so a missing one
// ends the game with the file-open message; tunes and sounds that cannot be played are only noted.
// How the run must end: "" plays on (exit 0; standard error holds at most the notes of sounds and tunes
// that could not be played); otherwise exit 1 with this text on standard error.
struct TBadCase {
  const char* Name;
  std::function<void(const TPaths&)> Damage;
  const char* ErrText;
};

void PrintTo(const TBadCase& c, std::ostream* out) {
  *out << c.Name;
}

// Keys: the title's New Game at frame 200, so the start map, its tile set and sprites load.
constexpr const char* kKeys = "200 ENTER\n";
constexpr int64_t kFrames = 420;

std::string FileOf(const TPaths& p, const std::string& relative) {
  return p.Game + "/" + relative;
}

// A file of the sample that must be there: a damage that misses its file would test nothing.
void Remove(const std::string& path) {
  ASSERT_TRUE(fs::remove(path)) << path;
}

void Truncate(const std::string& path, double share) {
  const auto size = static_cast<double>(fs::file_size(path));
  fs::resize_file(path, static_cast<uintmax_t>(size * share));
}

void MakeFifo(const std::string& path) {
  fs::remove(path);
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << path;
}

void LinkTo(const std::string& target, const std::string& path) {
  fs::remove(path);
  fs::create_symlink(target, path);
}

void Garbage(const std::string& path, size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) {
    c = static_cast<char>(random());
  }
  WriteWholeFile(path, bytes);
}

// A BMP header claiming a picture of width x height with no pixels behind it.
void HugeBmpHeader(const std::string& path, int32_t width, int32_t height) {
  std::string bytes(54 + 1024, '\0');
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
      bytes[at + i] = static_cast<char>(v >> (8 * i));
    }
  };
  bytes[0] = 'B';
  bytes[1] = 'M';
  put32(2, static_cast<uint32_t>(bytes.size()));
  put32(10, 54 + 1024);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width));
  put32(22, static_cast<uint32_t>(height));
  bytes[26] = 1;
  bytes[28] = 8;
  WriteWholeFile(path, bytes);
}

// An auto-start event on the start map that runs these lines.
void AddAutoStart(const TPaths& p, const std::vector<fixture::TLineSpec>& lines) {
  EditMap(p.Game, 1, [&](TVekMap& map) {
    TVekEventItem& event = fixture::AddEvent(*map.Events, map.Events->Count() + 50, "Fault", 1, 1);
    fixture::AddPage(event, 1, "", ptAutoStart, lines);
  });
}

// Names that try to leave the game folder: up, absolute, and with the other delimiter.
std::string UpName(const TPaths&) {
  return "../../outside/Trap";
}
std::string AbsoluteName(const TPaths& p) {
  return p.Outside + "/Trap";
}

const char* const kCannotOpen = "Cannot open file";
const char* const kReadError = "Stream read error";
const char* const kBadSignature = "that does not exist.";
const char* const kBadPicture = "Invalid Bitmap Image.";
const char* const kNoRuntime = "The Questwright Runtime Package is not present or not registered.";

std::vector<TBadCase> BadCases() {
  std::vector<TBadCase> cases;
  auto add = [&](const char* name, std::function<void(const TPaths&)> damage, const char* err) {
    cases.push_back({name, std::move(damage), err});
  };
  // --- the ini
  add(
      "IniMissing", [](const TPaths& p) { Remove(FileOf(p, "QWGAME.ini")); }, kNoRuntime);
  add(
      "IniEmpty", [](const TPaths& p) { WriteWholeFile(FileOf(p, "QWGAME.ini"), ""); }, kNoRuntime);
  add(
      "IniGarbage", [](const TPaths& p) { Garbage(FileOf(p, "QWGAME.ini"), 5000, 1); }, kNoRuntime);
  add(
      "IniFifo", [](const TPaths& p) { MakeFifo(FileOf(p, "QWGAME.ini")); }, kNoRuntime);
  add(
      "IniDevZero", [](const TPaths& p) { LinkTo("/dev/zero", FileOf(p, "QWGAME.ini")); }, kNoRuntime);
  add(
      "IniDirectory",
      [](const TPaths& p) {
        Remove(FileOf(p, "QWGAME.ini"));
        fs::create_directory(FileOf(p, "QWGAME.ini"));
      },
      kNoRuntime);
  // --- the database
  add(
      "DataBaseMissing", [](const TPaths& p) { Remove(FileOf(p, "QWGAME.vkd")); }, kCannotOpen);
  add(
      "DataBaseEmpty", [](const TPaths& p) { Truncate(FileOf(p, "QWGAME.vkd"), 0); }, kReadError);
  add(
      "DataBaseTenBytes", [](const TPaths& p) { fs::resize_file(FileOf(p, "QWGAME.vkd"), 10); }, kReadError);
  add(
      "DataBaseHalf", [](const TPaths& p) { Truncate(FileOf(p, "QWGAME.vkd"), 0.5); }, kReadError);
  add(
      "DataBaseLastByteCut",
      [](const TPaths& p) {
        const std::string path = FileOf(p, "QWGAME.vkd");
        fs::resize_file(path, fs::file_size(path) - 1);
      },
      kReadError);
  add(
      "DataBaseGarbage", [](const TPaths& p) { Garbage(FileOf(p, "QWGAME.vkd"), 20000, 2); }, kBadSignature);
  add(
      "DataBaseHugeSection",
      [](const TPaths& p) {
        fixture::TBytes bytes = fixture::SignatureBytes();
        const fixture::TBytes section = fixture::SectionBytes(11, fixture::TBytes(200, 1));
        bytes.insert(bytes.end(), section.begin(), section.begin() + 40);
        fixture::WriteBytes(FileOf(p, "QWGAME.vkd"), bytes);
      },
      kReadError);
  add(
      "DataBaseFifo", [](const TPaths& p) { MakeFifo(FileOf(p, "QWGAME.vkd")); }, kCannotOpen);
  add(
      "DataBaseDevZero", [](const TPaths& p) { LinkTo("/dev/zero", FileOf(p, "QWGAME.vkd")); }, kCannotOpen);
  add(
      "DataBaseDirectory",
      [](const TPaths& p) {
        Remove(FileOf(p, "QWGAME.vkd"));
        fs::create_directory(FileOf(p, "QWGAME.vkd"));
      },
      kCannotOpen);
  // --- the map tree
  add(
      "MapTreeMissing", [](const TPaths& p) { Remove(FileOf(p, "QWGAME.vkt")); }, kCannotOpen);
  add(
      "MapTreeHalf", [](const TPaths& p) { Truncate(FileOf(p, "QWGAME.vkt"), 0.5); }, kReadError);
  add(
      "MapTreeGarbage", [](const TPaths& p) { Garbage(FileOf(p, "QWGAME.vkt"), 3000, 3); }, kBadSignature);
  add(
      "MapTreeFifo", [](const TPaths& p) { MakeFifo(FileOf(p, "QWGAME.vkt")); }, kCannotOpen);
  add(
      "MapTreeCycle",
      [](const TPaths& p) {
        EditMapTree(p.Game, [](TVekMapTree& tree) {
          tree.GetById(1).ParentId = 2;
          tree.GetById(2).ParentId = 1;
        });
      },
      "");
  add(
      "MapTreeOwnParent",
      [](const TPaths& p) { EditMapTree(p.Game, [](TVekMapTree& tree) { tree.GetById(1).ParentId = 1; }); },
      "");
  add(
      "MapTreeMissingParent",
      [](const TPaths& p) { EditMapTree(p.Game, [](TVekMapTree& tree) { tree.GetById(2).ParentId = 77; }); },
      "");
  add(
      "StartOnMissingMap",
      [](const TPaths& p) {
        EditMapTree(p.Game, [](TVekMapTree& tree) { tree.StartPosition->PartyMapId = 99; });
      },
      kCannotOpen);
  add(
      "StartOffTheMap",
      [](const TPaths& p) {
        EditMapTree(p.Game, [](TVekMapTree& tree) {
          tree.StartPosition->PartyX = 100000;
          tree.StartPosition->PartyY = -5;
        });
      },
      "");
  add(
      "TreeMusicLeavesTheFolder",
      [](const TPaths& p) {
        EditMapTree(p.Game, [&](TVekMapTree& tree) { tree.GetById(1).Music->Name = UpName(p); });
      },
      "");
  // --- the start map
  add(
      "MapMissing", [](const TPaths& p) { Remove(FileOf(p, "Map0001.vkm")); }, kCannotOpen);
  add(
      "MapHalf", [](const TPaths& p) { Truncate(FileOf(p, "Map0001.vkm"), 0.5); }, kReadError);
  add(
      "MapGarbage", [](const TPaths& p) { Garbage(FileOf(p, "Map0001.vkm"), 9000, 4); }, kBadSignature);
  add(
      "MapFifo", [](const TPaths& p) { MakeFifo(FileOf(p, "Map0001.vkm")); }, kCannotOpen);
  add(
      "MapDevZero", [](const TPaths& p) { LinkTo("/dev/zero", FileOf(p, "Map0001.vkm")); }, kCannotOpen);
  add(
      "MapHugeSize",
      [](const TPaths& p) {
        EditMap(p.Game, 1, [](TVekMap& map) {
          map.Width = 1 << 20;
          map.Height = 1 << 20;
        });
      },
      kReadError);
  add(
      "MapZeroSize",
      [](const TPaths& p) {
        EditMap(p.Game, 1, [](TVekMap& map) {
          map.Width = 0;
          map.Height = 0;
        });
      },
      kReadError);
  add(
      "MapBadTileIds",
      [](const TPaths& p) {
        EditMap(p.Game, 1, [](TVekMap& map) {
          map.LowerLayer->FillTile = 0xFFFF;
          map.LowerLayer->Fill();
          map.UpperLayer->FillTile = 0x7777;
          map.UpperLayer->Fill();
        });
      },
      "");
  add(
      "MapMissingTileSet",
      [](const TPaths& p) { EditMap(p.Game, 1, [](TVekMap& map) { map.ChipSetId = 999; }); },
      "Event script referenced a tileset that does not exist.");
  add(
      "EventSpriteMissing",
      [](const TPaths& p) {
        EditMap(p.Game, 1, [](TVekMap& map) {
          fixture::AddPage(fixture::AddEvent(*map.Events, 60, "Ghost", 2, 2), 1, "NoSuchSprite");
        });
      },
      kCannotOpen);
  add(
      "EventSpriteLeavesTheFolder",
      [](const TPaths& p) {
        EditMap(p.Game, 1, [&](TVekMap& map) {
          fixture::AddPage(fixture::AddEvent(*map.Events, 60, "Ghost", 2, 2), 1, UpName(p));
        });
      },
      kCannotOpen);
  add(
      "EventShowsMissingPicture",
      [](const TPaths& p) {
        AddAutoStart(p, {{ecShowPicture, 0, "NoSuchPicture", {1}}, {ecShowPicture, 0, UpName(p), {2}}});
      },
      kCannotOpen);
  add(
      "EventPlaysMissingSounds",
      [](const TPaths& p) {
        AddAutoStart(p, {{ecPlaySound, 0, "NoSuchSound", {100, 100, 50}},
                         {ecPlayMusic, 0, AbsoluteName(p), {0, 100, 100, 50}}});
      },
      "");
  // --- pictures, music and sounds
  add(
      "TitlePictureMissing", [](const TPaths& p) { Remove(FileOf(p, "Title/Title.bmp")); }, kCannotOpen);
  add(
      "TitlePictureEmpty", [](const TPaths& p) { Truncate(FileOf(p, "Title/Title.bmp"), 0); }, kReadError);
  add(
      "TitlePictureHalf", [](const TPaths& p) { Truncate(FileOf(p, "Title/Title.bmp"), 0.5); }, kBadPicture);
  add(
      "TitlePictureFifo", [](const TPaths& p) { MakeFifo(FileOf(p, "Title/Title.bmp")); }, kCannotOpen);
  add(
      "TitlePictureDevZero", [](const TPaths& p) { LinkTo("/dev/zero", FileOf(p, "Title/Title.bmp")); },
      kCannotOpen);
  add(
      "TitlePictureHuge",
      [](const TPaths& p) { HugeBmpHeader(FileOf(p, "Title/Title.bmp"), 1 << 30, 1 << 30); }, kBadPicture);
  add(
      "SystemGraphicMissing", [](const TPaths& p) { Remove(FileOf(p, "System/System.bmp")); }, "");
  add(
      "SystemGraphicEmpty", [](const TPaths& p) { Truncate(FileOf(p, "System/System.bmp"), 0); }, kReadError);
  add(
      "TileSetGraphicMissing", [](const TPaths& p) { Remove(FileOf(p, "ChipSet/World.bmp")); }, kCannotOpen);
  add(
      "SpriteSheetHuge",
      [](const TPaths& p) { HugeBmpHeader(FileOf(p, "CharSet/People.bmp"), 100000, -100000); }, kBadPicture);
  add(
      "TitleMusicGarbage", [](const TPaths& p) { Garbage(FileOf(p, "Music/Opening.mid"), 4000, 5); }, "");
  add(
      "SoundsMissing", [](const TPaths& p) { ASSERT_GT(fs::remove_all(FileOf(p, "Sound")), 0u); }, "");
  add(
      "MusicFolderIsAFifo",
      [](const TPaths& p) {
        ASSERT_GT(fs::remove_all(FileOf(p, "Music")), 0u);
        MakeFifo(FileOf(p, "Music"));
      },
      "");
  add(
      "TitleNameLeavesTheFolder",
      [](const TPaths& p) { EditDataBase(p.Game, [&] { VekSystem->TitleName = UpName(p); }); }, kCannotOpen);
  add(
      "SystemNameAbsolute",
      [](const TPaths& p) { EditDataBase(p.Game, [&] { VekSystem->SystemName = AbsoluteName(p); }); }, "");
  add(
      "TitleMusicBackslashes",
      [](const TPaths& p) {
        EditDataBase(p.Game, [&] { VekSystem->Music[bgmTitle].Name = "..\\..\\outside\\Trap"; });
      },
      "");
  add(
      "HeroSpriteLeavesTheFolder",
      [](const TPaths& p) { EditDataBase(p.Game, [&] { VekPlayer->GetById(1).SpriteName = UpName(p); }); },
      kCannotOpen);
  // A link the folder itself holds is the folder's own content: followed to a regular file, never to a
  // device or FIFO.
  add(
      "PictureLinkToAFileOutside",
      [](const TPaths& p) { LinkTo(p.Outside + "/Trap.bmp", FileOf(p, "Title/Title.bmp")); }, "");
  // --- saves beside the game
  add(
      "SaveEmpty", [](const TPaths& p) { WriteWholeFile(FileOf(p, "Save01.vks"), ""); }, "");
  add(
      "SaveGarbage", [](const TPaths& p) { Garbage(FileOf(p, "Save02.vks"), 5000, 6); }, "");
  add(
      "SaveFifo", [](const TPaths& p) { MakeFifo(FileOf(p, "Save03.vks")); }, "");
  add(
      "SaveDevZero", [](const TPaths& p) { LinkTo("/dev/zero", FileOf(p, "Save04.vks")); }, "");
  add(
      "SaveDirectory", [](const TPaths& p) { fs::create_directory(FileOf(p, "Save05.vks")); }, "");
  add(
      "SaveHugeSection",
      [](const TPaths& p) {
        fixture::TBytes bytes = fixture::SaveFileBytes({{100, fixture::TBytes(300, 0xFF)}});
        bytes.resize(bytes.size() - 250);
        fixture::WriteBytes(FileOf(p, "Save06.vks"), bytes);
      },
      "");
  return cases;
}

class BadFolder : public ::testing::TestWithParam<TBadCase> {};

TEST_P(BadFolder, EndsWithItsMessageOrPlaysOn) {
  const TBadCase& c = GetParam();
  TGameRunner runner;
  TPaths paths{runner.Root(), runner.WriteSampleGame(), runner.Root() + "/outside"};
  fs::create_directories(paths.Outside);
  // The traps: good copies of the sample's files (a run that reads one plays on where it should fail)
  // and a FIFO (a run that opens it blocks until the time limit).
  MakeFifo(paths.Outside + "/Trap");
  fs::copy_file(FileOf(paths, "Title/Title.bmp"), paths.Outside + "/Trap.bmp");
  fs::copy_file(FileOf(paths, "Music/Opening.mid"), paths.Outside + "/Trap.mid");
  fs::copy_file(FileOf(paths, "Sound/Cursor.wav"), paths.Outside + "/Trap.wav");
  c.Damage(paths);
  WriteWholeFile(paths.Root + "/keys.txt", kKeys);
  const TLimitedRun run =
      RunLimited(paths.Root, {"--game", paths.Game, "--headless", "--frames", std::to_string(kFrames),
                              "--keys", paths.Root + "/keys.txt"});
  ASSERT_FALSE(run.TimedOut) << c.Name << " hung (or read a FIFO)";
  ASSERT_EQ(run.Signal, 0) << c.Name << " ended by signal " << run.Signal << "\n" << run.Err;
  EXPECT_EQ(run.Err.find("Sanitizer"), std::string::npos) << run.Err;
  EXPECT_EQ(run.Err.find("runtime error"), std::string::npos) << run.Err;
  if (std::string(c.ErrText).empty()) {
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    std::istringstream lines(run.Err);
    for (std::string line; std::getline(lines, line);) {
      EXPECT_EQ(line.rfind("qwgame: cannot play ", 0), 0u) << line;
    }
  } else {
    EXPECT_EQ(run.ExitCode, 1) << run.Err;
    EXPECT_NE(run.Err.find(c.ErrText), std::string::npos) << run.Err;
  }
}

INSTANTIATE_TEST_SUITE_P(Folders, BadFolder, ::testing::ValuesIn(BadCases()),
                         [](const ::testing::TestParamInfo<TBadCase>& info) {
                           return std::string(info.param.Name);
                         });

}  // namespace
}  // namespace qw::test
