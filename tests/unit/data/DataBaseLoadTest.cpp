// The database object: its globals, Reset, loading the game folder's file, the unchanged-file shortcut
// and the checked getters of its lists.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "data/DataBaseObj.h"
#include "data/ErrorMessage.h"
#include "data/RuntimeData.h"
#include "fixtures/DatabaseFixture.h"
#include "fixtures/Fixture.h"
#include "support/DataBaseGuard.h"
#include "support/GameFolderGuard.h"
#include "support/TempFolder.h"

namespace qw {
namespace {

using fixture::TBytes;
using fixture::TDataBaseSection;

// Pointers of every database global, in declaration order.
std::vector<const void*> GlobalPointers() {
  // The globals have different types, so they are compared as plain addresses. The result is a
  // snapshot: it does not follow later changes of the globals.
  return {VekPlayer, VekSkill,    VekItem,        VekMonster, VekMonGroup,   VekGround,
          VekAttrib, VekStatus,   VekAnimation,   VekChipSet, VekVocabulary, VekSystem,
          VekSwitch, VekVariable, VekCommonEvent, VekJob,     VekAnimation2, VekBattle};
}

// The inner scope ends the database's life before the second loop, which reads the globals again
// and expects each to be null.
TEST(TVekDataBase, CreatePublishesEighteenDistinctSingletonsAndFreeingClearsThem) {
  {
    TVekDataBase database;
    const std::vector<const void*> globals = GlobalPointers();
    ASSERT_EQ(globals.size(), 18u);
    for (const void* global : globals) {
      EXPECT_NE(global, nullptr);
    }
    // A set drops duplicates, so equal sizes mean that no two globals point to the same object.
    EXPECT_EQ(std::set<const void*>(globals.begin(), globals.end()).size(), globals.size());
  }
  for (const void* global : GlobalPointers()) {
    EXPECT_EQ(global, nullptr);
  }
}

// The second database takes over the globals when it is made. Freeing the first must clear a
// global only if it still points to one of the first's own objects; clearing them unconditionally
// would leave the living database without its globals.
TEST(TVekDataBase, FreeingAnOlderDatabaseLeavesTheNewerOnesGlobals) {
  auto older = std::make_unique<TVekDataBase>();
  auto newer = std::make_unique<TVekDataBase>();
  const std::vector<const void*> published = GlobalPointers();
  older.reset();
  EXPECT_EQ(GlobalPointers(), published);
  // The globals become null and do not fall back to the older database, which is gone by now.
  newer.reset();
  EXPECT_EQ(VekItem, nullptr);
}

// Three sequences have to stay in step: the section ids, the rows of the table and the singletons.
// The sizes are asserted first because the loop uses one index for all of them.
TEST(TVekDataBase, TableHoldsOneSingletonPerSectionInSectionOrder) {
  TVekDataBase database;
  ASSERT_EQ(database.Singletons().size(), DataBaseSectionIds.size());
  ASSERT_EQ(DataBaseTable().size(), DataBaseSectionIds.size());
  for (size_t i = 0; i < DataBaseSectionIds.size(); ++i) {
    EXPECT_EQ(DataBaseTable()[i].SectionId, DataBaseSectionIds[i]);
    EXPECT_EQ(database.Singletons()[i]->SectionId, DataBaseSectionIds[i]);
    EXPECT_EQ(database.FindSection(DataBaseSectionIds[i]), database.Singletons()[i].get());
  }
  // These numbers have no section: FindSection answers them with null instead of raising an error.
  for (const uint32_t skipped : {0u, 26u, 27u, 28u, 31u, 33u}) {
    EXPECT_EQ(database.FindSection(skipped), nullptr) << "section " << skipped;
  }
}

// Each row can save its global and later put it back. The restorers are taken while the first
// database is published, so running them after the second has replaced the globals must bring back
// the first one's addresses.
TEST(TVekDataBase, TableRowsSaveAndPutBackTheirGlobals) {
  TVekDataBase database;
  const std::vector<const void*> published = GlobalPointers();
  std::vector<TGlobalRestorer> saved;
  for (const TDataBaseTableRow& row : DataBaseTable()) {
    saved.push_back(row.SaveGlobal());
  }
  {
    TVekDataBase newer;
    // Shows that the second database really replaced the globals; otherwise the restoring below
    // would prove nothing.
    EXPECT_NE(GlobalPointers(), published);
    for (const TGlobalRestorer& restore : saved) {
      restore();
    }
    EXPECT_EQ(GlobalPointers(), published);
  }
  // Freeing the newer database left the globals it no longer names alone.
  EXPECT_EQ(GlobalPointers(), published);
}

// Guards can be nested: the inner one publishes its own database and gives back the outer one's
// globals when its scope ends. VekDataBase is checked separately because GlobalPointers does not
// contain it.
TEST(TDataBaseGuard, PutsBackTheGlobalsItFound) {
  test::TDataBaseGuard outer;
  const std::vector<const void*> published = GlobalPointers();
  {
    test::TDataBaseGuard inner;
    EXPECT_NE(GlobalPointers(), published);
    EXPECT_EQ(VekDataBase, &inner.DataBase());
  }
  EXPECT_EQ(GlobalPointers(), published);
  EXPECT_EQ(VekDataBase, &outer.DataBase());
}

TEST(TVekDataBase, CreateAndResetLeaveOneDefaultEntryPerList) {
  test::TDataBaseGuard guard;
  // Taken before the sample is filled in, so it holds the state that construction leaves and that
  // Reset has to reproduce.
  const fixture::TDataBaseSections created = fixture::DataBaseSections();
  fixture::FillDataBase();
  // Any values other than 0 will do; they show that Reset clears the remembered size and age along
  // with the data.
  guard.DataBase().CachedFileSize = 5;
  guard.DataBase().CachedFileAge = 6;
  guard.DataBase().Reset();

  EXPECT_EQ(guard.DataBase().CachedFileSize, 0);
  EXPECT_EQ(guard.DataBase().CachedFileAge, 0);
  EXPECT_EQ(fixture::DataBaseSections().size(), created.size());
  for (const TDataBaseSection& section : created) {
    EXPECT_EQ(fixture::SingletonBytes(section.Id), section.Body) << "section " << section.Id;
  }
  // The vocabulary, the system and the battle settings are single records without entries and so
  // are not in this list.
  for (TCatalog* list : std::initializer_list<TCatalog*>{
           VekPlayer, VekSkill, VekItem, VekMonster, VekMonGroup, VekGround, VekAttrib, VekStatus,
           VekAnimation, VekChipSet, VekSwitch, VekVariable, VekCommonEvent, VekJob, VekAnimation2}) {
    // Asserted, not just expected, because the next line reads the entry at index 0.
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(list->ItemByIndex(0)->Id, 1);
  }
  // An item built directly with id 1 gives the expected bytes, so the check needs no copy of the
  // default values.
  TVekItemItem defaultItem(1);
  EXPECT_EQ(fixture::RecordBytes(*VekItem->ItemByIndex(0)), fixture::RecordBytes(defaultItem));
  TVekBattle defaultBattle;
  EXPECT_EQ(fixture::RecordBytes(*VekBattle), fixture::RecordBytes(defaultBattle));
}

// A game folder with the user's folders (and so the settings) in a temporary root, and a database.
class DataBaseLoadTest : public testing::Test {
 protected:
  // The members are built in the order of their declaration: the temporary root has to exist
  // before GameDir() can be computed from it. They are destroyed in reverse, so the database goes
  // first and the temporary folder last.
  DataBaseLoadTest() : FUsers(FRoot.Path()), FGame(GameDir()) {
    std::filesystem::create_directories(GameDir());
  }

  // Lies one level below the root, which leaves room for files that are outside the game folder
  // but still inside the temporary one.
  std::string GameDir() const { return FRoot.Path() + "/game"; }
  std::string FilePath() const { return GameDir() + "/" + DataBaseFileName; }
  TVekDataBase& DataBase() { return FGuard.DataBase(); }
  // Moves the file's last-write time by seconds.
  void Touch(int seconds) {
    // Shifts the stored time instead of waiting, so a test can make the file look changed at once
    // while its contents and size stay the same.
    std::filesystem::last_write_time(
        FilePath(), std::filesystem::last_write_time(FilePath()) + std::chrono::seconds(seconds));
  }

  test::TTempFolder FRoot;
  test::TUserFoldersGuard FUsers;
  test::TGameFolderGuard FGame;
  test::TDataBaseGuard FGuard;
};

// The loop proves that each section arrived byte for byte. The named values after it go through
// the public getters, so a mistake in finding an entry by its id would show as well.
TEST_F(DataBaseLoadTest, LoadReadsTheGameFoldersFileIntoEverySingleton) {
  const fixture::TDataBaseSections sample = fixture::SampleDataBaseSections();
  fixture::WriteBytes(FilePath(), fixture::DataBaseFileBytes(sample));
  DataBase().Load();

  for (const TDataBaseSection& section : sample) {
    EXPECT_EQ(fixture::SingletonBytes(section.Id), section.Body) << "section " << section.Id;
  }
  EXPECT_EQ(VekPlayer->GetById(1).Name, "Alex");
  EXPECT_EQ(VekItem->GetById(2).Name, "Bronze Sword");
  EXPECT_EQ(VekItem->GetById(2).AttackBonus, 12);
  EXPECT_EQ(VekSkill->GetById(1).Name, "Fire");
  EXPECT_EQ(VekMonster->GetById(1).MaxHp, 30);
  EXPECT_EQ(VekMonGroup->GetById(1).Monsters.Count(), 2);
  EXPECT_EQ(VekGround->GetById(4).Name, "Swamp");
  EXPECT_EQ(VekAttrib->GetById(3).Name, "Ice");
  EXPECT_EQ(VekStatus->GetById(2).Name, "Poison");
  EXPECT_EQ(VekAnimation->GetById(1).Name, "Slash");
  EXPECT_EQ(VekChipSet->GetById(1).Name, "Field");
  EXPECT_EQ(VekSystem->TitleName, "Title");
  EXPECT_EQ(VekSwitch->GetById(5).Name, "Lever Pulled");
  EXPECT_EQ(VekVariable->GetById(2).Name, "Coins Found");
  EXPECT_EQ(VekCommonEvent->GetById(2).SwitchId, 3);
  EXPECT_EQ(VekJob->GetById(1).Name, "Knight");
  EXPECT_EQ(VekAnimation2->GetById(1).Name, "Hero Poses");
  EXPECT_EQ(VekBattle->Commands.Count(), 7);
  // A load remembers the size and age of the file it read. The next load compares them to decide
  // whether a reset is needed.
  EXPECT_EQ(DataBase().CachedFileSize, static_cast<int64_t>(std::filesystem::file_size(FilePath())));
  EXPECT_EQ(DataBase().CachedFileAge, FileAge(FilePath()));
}

TEST_F(DataBaseLoadTest, WriteSampleDataBasePutsTheFileWhereLoadFindsIt) {
  // The returned path must equal FilePath(), so the helper and the loader agree on the folder and
  // the name.
  EXPECT_EQ(fixture::WriteSampleDataBase(GameDir()), FilePath());
  DataBase().Load();
  EXPECT_EQ(VekPlayer->GetById(2).Name, "Brianna");
}

TEST_F(DataBaseLoadTest, LoadFindsTheFileWhateverTheCaseOfItsName) {
  // Both the name and the extension are in another case than the one asked for, so on a file
  // system that tells cases apart the loader has to search the folder for a match.
  fixture::WriteBytes(GameDir() + "/qwgame.VKD", fixture::SampleDataBaseBytes());
  DataBase().Load();
  EXPECT_EQ(VekItem->GetById(1).Name, "Potion");
}

// The sample is filled in first so that there is something to lose. The item list must come
// through unchanged, which means that the file is opened before anything is reset.
TEST_F(DataBaseLoadTest, MissingFileRaisesFileOpenErrorAndChangesNothing) {
  fixture::FillDataBase();
  const TBytes items = fixture::SingletonBytes(dsItem);
  try {
    DataBase().Load();
    FAIL() << "no exception";
  } catch (const EFOpenError& error) {
    // The name is appended to GameFolder without a separator, so the folder has to carry its own
    // at the end.
    EXPECT_EQ(error.Message(), "Cannot open file \"" + GameFolder + "QWGAME.vkd\".");
  }
  EXPECT_EQ(fixture::SingletonBytes(dsItem), items);
}

// The working folder holds a complete file, so reading by the bare name would succeed. An empty
// game folder must raise the open error instead of falling back to the working folder.
TEST_F(DataBaseLoadTest, WithoutAGameFolderTheWorkingFoldersFileIsNotRead) {
  fixture::WriteSampleDataBase(GameDir());
  const std::filesystem::path saved = std::filesystem::current_path();
  std::filesystem::current_path(GameDir());
  test::TGameFolderGuard none("");
  // Uses EXPECT so that a failure does not leave the test early: the next line has to put the
  // working folder back for the tests that follow.
  EXPECT_THROW(DataBase().Load(), EFOpenError);
  std::filesystem::current_path(saved);
}

TEST_F(DataBaseLoadTest, LoadFromFileTakesARealPath) {
  // Placed in the root and not in the game folder, so the load works only if the given path is
  // used as it stands.
  const std::string elsewhere = FRoot.Path() + "/elsewhere.vkd";
  fixture::WriteBytes(elsewhere, fixture::SampleDataBaseBytes());
  DataBase().LoadFromFile(elsewhere);
  EXPECT_EQ(VekMonster->GetById(2).Name, "Bat");
}

// The inner guard's database is the one the globals name, so the defaults, the filled sample and
// the load all concern it. The defaults are recorded before filling. As the file has no sections,
// it must be the reset before loading that removes the sample.
TEST_F(DataBaseLoadTest, SignatureOnlyFileLeavesEveryListAtItsDefaultRecord) {
  test::TDataBaseGuard fresh;
  const fixture::TDataBaseSections defaults = fixture::DataBaseSections();
  fixture::FillDataBase();
  fixture::WriteBytes(FilePath(), fixture::SignatureBytes());
  fresh.DataBase().Load();
  for (const TDataBaseSection& section : defaults) {
    EXPECT_EQ(fixture::SingletonBytes(section.Id), section.Body) << "section " << section.Id;
  }
}

// The reset comes before the signature is read, so the filled sample is gone even though the file
// is refused. What remains is one hero with an empty name, neither the old data nor an empty list.
TEST_F(DataBaseLoadTest, BadSignatureLeavesTheResetState) {
  fixture::FillDataBase();
  fixture::WriteBytes(FilePath(), fixture::SignatureBytes("vekdatabase"));
  try {
    DataBase().Load();
    FAIL() << "no exception";
  } catch (const EReadError& error) {
    EXPECT_EQ(error.Message(), LoadResString(TMessageId::SBadFileSignature));
  }
  EXPECT_EQ(VekPlayer->Count(), 1);
  EXPECT_EQ(VekPlayer->GetById(1).Name, "");
  EXPECT_EQ(VekSystem->TitleName, "");
}

// The battle animations keep their parsed records between loads of the same bytes: an edit that was not
// marked as a change survives a load without reset, and a reset brings the file's contents back.
class DataBaseShortcutTest : public DataBaseLoadTest {
 protected:
  // Checks the loaded name before changing it, so a later "Slash" means that the file was read
  // again and "Edited" means that the kept record was reused.
  void LoadAndEditAnimation() {
    fixture::WriteSampleDataBase(GameDir());
    DataBase().Load();
    ASSERT_EQ(VekAnimation->GetById(1).Name, "Slash");
    VekAnimation->GetById(1).Name = "Edited";
  }
};

// Size and age match the remembered ones, so the second load skips the reset. The animation edit
// survives it, while the item edit is overwritten from the file.
TEST_F(DataBaseShortcutTest, UnchangedFileIsLoadedWithoutReset) {
  LoadAndEditAnimation();
  VekItem->GetById(1).Name = "Edited too";
  DataBase().Load();
  EXPECT_EQ(VekAnimation->GetById(1).Name, "Edited");
  // Every other list reads itself anew anyway.
  EXPECT_EQ(VekItem->GetById(1).Name, "Potion");
}

TEST_F(DataBaseShortcutTest, TouchedFileIsResetBeforeLoading) {
  LoadAndEditAnimation();
  // Ten seconds is a wide step, so that a coarse file time still changes. The size stays the same,
  // which leaves the age as the sole reason for the reset.
  Touch(10);
  DataBase().Load();
  EXPECT_EQ(VekAnimation->GetById(1).Name, "Slash");
  EXPECT_EQ(DataBase().CachedFileAge, FileAge(FilePath()));
}

TEST_F(DataBaseShortcutTest, FileOfAnotherSizeIsResetBeforeLoadingEvenWithTheSameTime) {
  LoadAndEditAnimation();
  const auto time = std::filesystem::last_write_time(FilePath());
  TBytes bytes = fixture::SampleDataBaseBytes();
  // An unknown section is skipped on loading, so it makes the file longer without changing what
  // the lists read from it.
  const TBytes unknown = fixture::SectionBytes(99, {1, 2, 3});
  bytes.insert(bytes.end(), unknown.begin(), unknown.end());
  fixture::WriteBytes(FilePath(), bytes);
  // Writing the file changed its time, so the old one is put back afterwards. Size is then the one
  // difference the loader can notice.
  std::filesystem::last_write_time(FilePath(), time);
  DataBase().Load();
  EXPECT_EQ(VekAnimation->GetById(1).Name, "Slash");
  EXPECT_EQ(DataBase().CachedFileSize, static_cast<int64_t>(bytes.size()));
}

// Reset sets the remembered size and age to 0, so the file on disk no longer matches although
// nobody touched it. The load resets again, and the edit made to the default entry in between is
// lost.
TEST_F(DataBaseShortcutTest, ResetForgetsTheFileSoTheNextLoadResets) {
  LoadAndEditAnimation();
  DataBase().Reset();
  VekAnimation->GetById(1).Name = "Edited";
  DataBase().Load();
  EXPECT_EQ(VekAnimation->GetById(1).Name, "Slash");
}

// Each list's checked getters raise the missing-entry message of its kind.
struct TGetterCase {
  const char* Label;
  // Kept as a function because the cases are built when the suite is registered, before a test has
  // made its database. The globals are read when the function is called, not when the case is
  // made.
  std::function<void()> Get;
  TMessageId Message;
};

class DataBaseGetterTest : public testing::TestWithParam<TGetterCase> {
 protected:
  // Made anew for each case, so each list starts with its single default entry.
  test::TDataBaseGuard FGuard;
};

TEST_P(DataBaseGetterTest, MissingEntryRaisesItsMessage) {
  try {
    GetParam().Get();
    FAIL() << "no exception";
  } catch (const EReadError&) {
    FAIL() << "a read error";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(), LoadResString(GetParam().Message));
  }
}

// A fresh list holds one entry with id 1 at index 0, so id 2 and index 1 are the nearest ones that
// miss; the item case uses id 0 to try the lower side. The battle commands are not such a list and
// use 99. Lists that can also be read by index appear twice, as both getters must raise the same
// message.
INSTANTIATE_TEST_SUITE_P(
    EveryList, DataBaseGetterTest,
    testing::Values(TGetterCase{"Hero", [] { VekPlayer->GetById(2); }, TMessageId::SMissingHero},
                    TGetterCase{"Skill", [] { VekSkill->GetById(2); }, TMessageId::SMissingSkill},
                    TGetterCase{"Item", [] { VekItem->GetById(0); }, TMessageId::SMissingItem},
                    TGetterCase{"Monster", [] { VekMonster->GetById(2); }, TMessageId::SMissingMonster},
                    TGetterCase{"Troop", [] { VekMonGroup->GetById(2); }, TMessageId::SMissingMonGroup},
                    TGetterCase{"Terrain", [] { VekGround->GetById(2); }, TMessageId::SMissingTerrain},
                    TGetterCase{"Attribute", [] { VekAttrib->GetById(2); }, TMessageId::SMissingAttribute},
                    TGetterCase{"Condition", [] { VekStatus->GetById(2); }, TMessageId::SMissingCondition},
                    TGetterCase{"BattleAnimationById", [] { VekAnimation->GetById(2); },
                                TMessageId::SMissingBattleAnimation},
                    TGetterCase{"BattleAnimationByIndex", [] { VekAnimation->GetByIndex(1); },
                                TMessageId::SMissingBattleAnimation},
                    TGetterCase{"Tileset", [] { VekChipSet->GetById(2); }, TMessageId::SMissingTileset},
                    TGetterCase{"Switch", [] { VekSwitch->GetById(2); }, TMessageId::SMissingSwitch},
                    TGetterCase{"Variable", [] { VekVariable->GetById(2); }, TMessageId::SMissingVariable},
                    TGetterCase{"CommonEventById", [] { VekCommonEvent->GetById(2); },
                                TMessageId::SMissingCommonEvent},
                    TGetterCase{"CommonEventByIndex", [] { VekCommonEvent->GetByIndex(1); },
                                TMessageId::SMissingCommonEvent},
                    TGetterCase{"Job", [] { VekJob->GetById(2); }, TMessageId::SMissingJob},
                    TGetterCase{"HeroAnimationSetById", [] { VekAnimation2->GetById(2); },
                                TMessageId::SMissingBattleAnimation},
                    TGetterCase{"HeroAnimationSetByIndex", [] { VekAnimation2->GetByIndex(1); },
                                TMessageId::SMissingBattleAnimation},
                    TGetterCase{"BattleCommandById", [] { VekBattle->Commands.GetById(99); },
                                TMessageId::SMissingBattleCommand},
                    TGetterCase{"BattleCommandByIndex", [] { VekBattle->Commands.GetByIndex(99); },
                                TMessageId::SMissingBattleCommand}),
    [](const testing::TestParamInfo<TGetterCase>& info) { return std::string(info.param.Label); });

}  // namespace
}  // namespace qw
