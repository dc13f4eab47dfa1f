/*
 * Checks how asset names become paths in the game folder or the runtime package folder, and how
 * such paths are opened. FindAsset returns a path in the spelling asked for, with a backslash
 * after the asset folder. OpenGameFile, ResolveGameFile and GameFileExists then match it to the
 * real file whatever its case. A name that is not found comes back bare, and opening it fails even
 * if the working folder has such a file. The tests share the global GameFolder and the stored
 * package path, so the fixture redirects both into a temporary root.
 */
#include <filesystem>
#include <fstream>
#include <ostream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "data/RuntimeData.h"
#include "platform/Exceptions.h"
#include "support/TempFolder.h"

namespace qw {
namespace {

// "ソフト" (its first character ends in the trail byte 0x5C) and "表情" in Shift-JIS and UTF-8.
const std::string SjisSoft = "\x83\x5C\x83\x74\x83\x67";
const std::string SjisFace = "\x95\x5C\x8F\xEE";
const std::string Utf8Face = "\xE8\xA1\xA8\xE6\x83\x85";

void MakeFile(const std::string& path, const std::string& contents = "x") {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << contents;
}

std::string ReadAll(TStream& stream) {
  std::string bytes(static_cast<size_t>(stream.Size()), '\0');
  stream.ReadBuffer(bytes.data(), stream.Size());
  return bytes;
}

// A game folder and a runtime package folder in a temporary root, with the user's folders (and so the
// settings) inside it too.
class RuntimeDataTest : public testing::Test {
 protected:
  // The old GameFolder is saved in the initialiser list, before the body overwrites it. FRoot is
  // declared first because the guard and both folders need its path.
  RuntimeDataTest() : FUsers(FRoot.Path()), FSavedGameFolder(GameFolder) {
    std::filesystem::create_directories(Game(""));
    std::filesystem::create_directories(Package(""));
    GameFolder = Game("");
  }
  ~RuntimeDataTest() override { GameFolder = FSavedGameFolder; }

  std::string Game(const std::string& relative) const { return FRoot.Path() + "/game/" + relative; }
  std::string Package(const std::string& relative) const { return FRoot.Path() + "/rtp/" + relative; }
  std::string Root(const std::string& relative) const { return FRoot.Path() + "/" + relative; }
  void SetPackage(const std::string& value) {
    ProductRegistry().WriteString("", RuntimePackagePathValue, value);
  }

  test::TTempFolder FRoot;
  test::TUserFoldersGuard FUsers;
  std::string FSavedGameFolder;
};

enum TWhere { wGame, wPackage, wBare, wEmpty };

struct TLookupCase {
  const char* Label;
  std::string Name;
  std::string Folder;
  const TExtensionList* Exts;
  TWhere Where;
  std::string GameName;  // what follows the folder's path in the result
};

// GoogleTest finds this by its name and the argument's type, and prints the label for a failing
// case instead of the raw bytes of the struct.
void PrintTo(const TLookupCase& param, std::ostream* os) {
  *os << param.Label;
}

class FindAssetTest : public RuntimeDataTest, public testing::WithParamInterface<TLookupCase> {
 protected:
  FindAssetTest() {
    MakeFile(Game("CharSet/Hero.png"));
    MakeFile(Package("CharSet/Hero.bmp"));
    MakeFile(Game("Movie/Intro.mpg"));
    MakeFile(Package("Movie/Intro.avi"));
    MakeFile(Game("Music/Theme.wav"));
    MakeFile(Game("Music/Theme.mid"));
    MakeFile(Game("Picture/Both.xyz"));
    MakeFile(Game("Picture/Both.png"));
    MakeFile(Package("Sound/Bell.wav"));
    MakeFile(Game("chipset/WORLD.PNG"));
    MakeFile(Game("FaceSet/" + SjisSoft + ".png"));
    MakeFile(Game("FaceSet/" + Utf8Face + ".bmp"));
    MakeFile(Game("CharSet/sub/Hero.png"));
    // A name that already ends in .png still gets an extension added, so "Hero.png" has to lead to
    // this file.
    MakeFile(Game("CharSet/Hero.png.png"));
    // Targets for names that try to leave the asset folder.
    MakeFile(Game("x.png"));
    MakeFile(Game("x.wav"));
    MakeFile(Root("outside/secret.png"));
    SetPackage(Package(""));
  }
};

TEST_P(FindAssetTest, FindsTheFirstFileOfTheGameThenOfThePackage) {
  const auto& param = GetParam();
  // The parameters are created before the fixture has a temporary root, so the absolute path can't
  // stand in the table. The marker "<outside>" is replaced by it here.
  const std::string name = param.Name == "<outside>" ? Root("outside/secret") : param.Name;
  std::string expected;
  switch (param.Where) {
    case wGame:
      expected = GameFolder + param.GameName;
      break;
    case wPackage:
      expected = Package("") + param.GameName;
      break;
    case wBare:
      expected = name;
      break;
    case wEmpty:
      break;
  }
  // The old text must be overwritten in every case, also by an empty result when the name is
  // empty.
  std::string path = "stale";
  FindAsset(name, param.Folder, *param.Exts, path);
  EXPECT_EQ(path, expected);
  EXPECT_EQ(FindAsset(name, param.Folder, *param.Exts), expected);
  // The path may differ from the disk in case, delimiter and encoding, as "ChipSet\\World.png"
  // does from chipset/WORLD.PNG. It still has to count as an existing file. A bare name must not.
  if (param.Where == wGame || param.Where == wPackage) {
    EXPECT_TRUE(GameFileExists(path));
  } else {
    EXPECT_FALSE(GameFileExists(path));
  }
}

// All extensions are tried in the game folder before the package is looked at: Intro.mpg of the
// game wins over Intro.avi of the package. Within one folder the order of the list decides, so
// Theme.mid comes before Theme.wav. Names with a parent step, a drive, an absolute path or a
// subfolder come back bare, although files exist for several of them. The label becomes part of
// the test name and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Acceptance, FindAssetTest,
    testing::Values(
        TLookupCase{"GameFolderWinsOverThePackage", "Hero", "CharSet", &ImageExts, wGame,
                    "CharSet\\Hero.png"},
        TLookupCase{"GameWinsUnderALaterExtension", "Intro", "Movie", &MovieExts, wGame, "Movie\\Intro.mpg"},
        TLookupCase{"MusicExtensionOrder", "Theme", "Music", &MusicExts, wGame, "Music\\Theme.mid"},
        TLookupCase{"ImageExtensionOrder", "Both", "Picture", &ImageExts, wGame, "Picture\\Both.png"},
        TLookupCase{"PackageWhenTheGameLacksIt", "Bell", "Sound", &SoundExts, wPackage, "Sound\\Bell.wav"},
        TLookupCase{"MixedCase", "World", "ChipSet", &ImageExts, wGame, "ChipSet\\World.png"},
        TLookupCase{"ShiftJisTrailByte5C", SjisSoft, "FaceSet", &ImageExts, wGame,
                    "FaceSet\\" + SjisSoft + ".png"},
        TLookupCase{"Utf8NamedFile", SjisFace, "FaceSet", &ImageExts, wGame, "FaceSet\\" + SjisFace + ".bmp"},
        TLookupCase{"NameWithExtension", "Hero.png", "CharSet", &ImageExts, wGame, "CharSet\\Hero.png.png"},
        TLookupCase{"Missing", "Nowhere", "CharSet", &ImageExts, wBare, ""},
        TLookupCase{"ParentBackslash", "..\\x", "CharSet", &ImageExts, wBare, ""},
        TLookupCase{"ParentSlash", "../x", "Sound", &SoundExts, wBare, ""},
        TLookupCase{"AbsoluteEtcPasswd", "/etc/passwd", "CharSet", &ImageExts, wBare, ""},
        TLookupCase{"AbsoluteExistingFile", "<outside>", "CharSet", &ImageExts, wBare, ""},
        TLookupCase{"DriveLetter", "C:\\x", "CharSet", &ImageExts, wBare, ""},
        TLookupCase{"SubFolder", "sub\\Hero", "CharSet", &ImageExts, wBare, ""},
        TLookupCase{"EmptyName", "", "CharSet", &ImageExts, wEmpty, ""}),
    [](const testing::TestParamInfo<TLookupCase>& info) { return info.param.Label; });

// Changes the working folder for one test.
class TWorkingFolder {
 public:
  explicit TWorkingFolder(const std::string& path) : FSaved(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  ~TWorkingFolder() { std::filesystem::current_path(FSaved); }

 private:
  std::filesystem::path FSaved;
};

TEST_F(RuntimeDataTest, WithoutAPackageNothingIsFoundInTheWorkingFolder) {
  MakeFile(Root("cwd/CharSet/Here.png"));
  MakeFile(Root("cwd/Here"));
  // With no package path, a lookup that still joined the empty path with "CharSet" would be
  // relative and would find the file in this folder.
  const TWorkingFolder cwd(Root("cwd"));
  ASSERT_EQ(GetRuntimePackagePath(), "");
  EXPECT_EQ(FindAsset("Here", "CharSet", ImageExts), "Here");
  EXPECT_FALSE(GameFileExists("Here"));
  EXPECT_THROW(OpenGameFile("Here"), EFOpenError);
}

TEST_F(RuntimeDataTest, WithoutAGameFolderOnlyThePackageCounts) {
  MakeFile(Package("Title/Logo.png"));
  SetPackage(Package(""));
  GameFolder.clear();
  EXPECT_EQ(FindAsset("Logo", "Title", ImageExts), Package("Title\\Logo.png"));
  EXPECT_EQ(FindAsset("Missing", "Title", ImageExts), "Missing");
}

TEST_F(RuntimeDataTest, RuntimePackagePathIsReadOnEveryCallWithATrailingDelimiter) {
  EXPECT_EQ(GetRuntimePackagePath(), "");
  // No value has been set yet, but after the read above the settings file is already there.
  EXPECT_TRUE(FileExists(Root("config/Halvorn/QWRIGHT.ini")));
  SetPackage("/opt/package");
  EXPECT_EQ(GetRuntimePackagePath(), "/opt/package/");
  SetPackage("/opt/other/");
  std::string path;
  GetRuntimePackagePath(path);
  EXPECT_EQ(path, "/opt/other/");
  SetPackage("");
  EXPECT_EQ(GetRuntimePackagePath(), "");
}

TEST_F(RuntimeDataTest, PackageIsSeenAsSoonAsItIsSet) {
  MakeFile(Package("Sound/Late.wav"));
  EXPECT_EQ(FindAsset("Late", "Sound", SoundExts), "Late");
  SetPackage(Package(""));
  // The failed lookup before the path was set must not be remembered.
  EXPECT_EQ(FindAsset("Late", "Sound", SoundExts), Package("Sound\\Late.wav"));
}

TEST_F(RuntimeDataTest, FullPackageFlagComesFromTheGamesIniFile) {
  EXPECT_FALSE(IsFullPackage());
  // Both the file name and the section name are matched without regard to case. The flag counts
  // only in that section, so the same line under [Other] gives false.
  MakeFile(Game("qwgame.INI"), "[qwgame]\r\nFullPackageFlag=1\r\n");
  EXPECT_TRUE(IsFullPackage());
  MakeFile(Game("qwgame.INI"), "[QWGAME]\r\nFullPackageFlag=0\r\n");
  EXPECT_FALSE(IsFullPackage());
  MakeFile(Game("qwgame.INI"), "[Other]\r\nFullPackageFlag=1\r\n");
  EXPECT_FALSE(IsFullPackage());
  GameFolder.clear();
  EXPECT_FALSE(IsFullPackage());
}

TEST_F(RuntimeDataTest, RiffProbeReadsTheFirstFourBytes) {
  MakeFile(Game("Music/Wave.wav"), "RIFF\x10\0\0\0WAVE");
  MakeFile(Game("Music/Midi.mid"), "MThd");
  MakeFile(Game("Music/Short.wav"), "RIF");
  EXPECT_TRUE(IsRiffFile(FindAsset("wave", "Music", MusicExts)));
  EXPECT_FALSE(IsRiffFile(FindAsset("Midi", "Music", MusicExts)));
  // Three bytes are too few for the mark, which gives false and no error. The same holds for a
  // missing file, an empty path and a folder.
  EXPECT_FALSE(IsRiffFile(FindAsset("Short", "Music", MusicExts)));
  EXPECT_FALSE(IsRiffFile(FindAsset("Missing", "Music", MusicExts)));
  EXPECT_FALSE(IsRiffFile(""));
  EXPECT_TRUE(IsRiffFile(Game("Music/Wave.wav")));
  MakeFile(Root("elsewhere.wav"), "RIFF");
  // The probe accepts an absolute path outside the game and package folders, which OpenGameFile
  // refuses.
  EXPECT_TRUE(IsRiffFile(Root("elsewhere.wav")));
  EXPECT_FALSE(IsRiffFile(Root("")));
}

TEST_F(RuntimeDataTest, RiffProbeNeverLooksInTheWorkingFolder) {
  MakeFile(Root("cwd/Tune"), "RIFF");
  const TWorkingFolder cwd(Root("cwd"));
  EXPECT_FALSE(IsRiffFile("Tune"));
}

TEST_F(RuntimeDataTest, OpenGameFileReadsWhatFindAssetFound) {
  MakeFile(Game("panorama/Sky.PNG"), "game sky");
  MakeFile(Package("Panorama/Sea.png"), "package sea");
  SetPackage(Package(""));
  EXPECT_EQ(ReadAll(*OpenGameFile(FindAsset("SKY", "Panorama", ImageExts))), "game sky");
  EXPECT_EQ(ReadAll(*OpenGameFile(FindAsset("Sea", "Panorama", ImageExts))), "package sea");
  // The resolved path has the spelling found on disk, not the "SKY" and "Panorama" that were asked
  // for.
  EXPECT_EQ(ResolveGameFile(FindAsset("SKY", "Panorama", ImageExts)), Game("panorama/Sky.PNG"));
}

TEST_F(RuntimeDataTest, OpenGameFileFindsComposedAndBareNamesInTheGameFolder) {
  MakeFile(Game("qwgame.VKD"), "database");
  MakeFile(Game("MAP0001.vkm"), "map");
  EXPECT_EQ(ReadAll(*OpenGameFile(GameFolder + "QWGAME.vkd")), "database");
  EXPECT_EQ(ReadAll(*OpenGameFile("Map0001.vkm")), "map");
}

TEST_F(RuntimeDataTest, OpenGameFileNeverLeavesTheGameAndPackageFolders) {
  MakeFile(Root("outside.png"), "secret");
  SetPackage(Package(""));
  // The file outside.png exists in the root above both folders, so the paths that lead there fail
  // because they are refused and not because nothing is there. Resolving gives an empty string,
  // and opening turns that into an exception.
  for (const std::string& path :
       {Root("outside.png"), std::string("/etc/passwd"), std::string("..\\outside.png"),
        GameFolder + "..\\outside.png", Package("") + "..\\outside.png", std::string("../outside.png"),
        std::string("C:\\outside.png"), std::string()}) {
    EXPECT_EQ(ResolveGameFile(path), "") << path;
    EXPECT_THROW(OpenGameFile(path), EFOpenError) << path;
  }
}

TEST_F(RuntimeDataTest, PackageInsideTheGameFolderIsResolvedInsideThePackage) {
  MakeFile(Game("rtp/Sound/Bell.wav"), "bell");
  SetPackage(Game("rtp"));
  const std::string path = FindAsset("Bell", "Sound", SoundExts);
  // The path starts with the game folder as well as with the package folder inside it. Only the
  // part after the package folder, "Sound\\Bell.wav", is the asset's relative name, and the
  // delimiter missing from the stored package path has been added.
  EXPECT_EQ(path, Game("rtp/Sound\\Bell.wav"));
  EXPECT_EQ(ReadAll(*OpenGameFile(path)), "bell");
}

}  // namespace
}  // namespace qw
