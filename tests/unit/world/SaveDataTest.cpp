/*
 * Checks that the whole run-time game state survives a trip through a save file, and that a failed
 * write or a damaged file has a defined result. The fixture starts a world over a filled database
 * with a fixed clock; Play changes the state, Snapshot serialises it in memory, and the tests
 * compare such bytes before and after saving, resetting and loading. A table of crafted files
 * feeds both the header read and the full load, and the same table supplies the corpus for
 * fuzzing. Slot paths depend on the current game folder, so a test that swaps the folder must do
 * so before asking for a path.
 */
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/ErrorMessage.h"
#include "data/VD_CmnEvent.h"
#include "data/VD_MapTree.h"
#include "data/VD_System.h"
#include "fixtures/DatabaseFixture.h"
#include "fixtures/Fixture.h"
#include "fixtures/WorldFixture.h"
#include "platform/FileWrites.h"
#include "unit/world/WorldTest.h"
#include "world/SaveData.h"
#include "world/VGD_CmnEvent.h"
#include "world/VGD_Party.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_System.h"
#include "world/VGD_Teleport.h"

namespace qw {
namespace {

using fixture::TBytes;
using test::RecordOf;
using test::VarBytes;

// A quarter is exact in binary, so the value comes back from a file unchanged and can be compared
// without a tolerance.
constexpr double kSaveTime = 46000.25;  // a fixed moment: 8 December 2025, 6 a.m.

// A file that cannot be opened gives an empty result rather than an error, so a comparison with a
// missing save fails on its contents.
TBytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return TBytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Copies the value's eight bytes in the machine's own order, as field 1 of the crafted header.
TBytes DoubleBytes(double value) {
  TBytes bytes(8);
  std::memcpy(bytes.data(), &value, 8);
  return bytes;
}

TBytes TextBytes(const std::string& text) {
  return TBytes(text.begin(), text.end());
}

class TSaveData : public test::TWorldTest {
 protected:
  void SetUp() override {
    fixture::FillDataBase();
    Start();
    // With a running clock, two saves of the same state would differ in their header, and the
    // byte-for-byte comparisons would fail.
    SaveData().SetClock([] { return kSaveTime; });
  }

  // Asking for the name is not free of effects: when the game folder is not writable, the call
  // also creates the folder the save will go to.
  std::string SlotPath(int32_t slot) {
    std::string name;
    TVekgSaveData::GetSaveFileName(slot, name);
    return name;
  }

  // The whole state as a save writes it.
  TBytes Snapshot() {
    // No slot file is touched, so a test can take a snapshot at any point, and two equal snapshots
    // mean equal state as far as a save records it.
    TMemoryStream stream;
    SaveData().SaveToStream(stream);
    return stream.Bytes();
  }

  // A state in every section this unit fills: switches, variables, music overrides, the face, gold,
  // items, timers, teleport points.
  void Play() {
    // The picture has to be on disk, and FaceName set, before LoadFace reads it further down.
    // Index 5 lies in the second row of the 4 by 2 cells.
    fixture::WriteCellsPicture(GamePath() + "FaceSet/Hero.png", 48, 4, 2);
    VekgSystem->SetSwitch(7, true);
    VekgSystem->SetVariable(12, -40);
    VekgSystem->SetVariable(3, 99999);
    TVekMusic music;
    music.Name = "Fight";
    music.Tempo = 130;
    VekgSystem->SetBattleMusic(music);
    TVekSound sound;
    sound.Name = "Ping";
    VekgSystem->SetItemSound(sound);
    VekgSystem->SetTeleportShowTransition(4);
    VekgSystem->FaceName = "Hero";
    VekgSystem->FaceIndex = 5;
    VekgSystem->FaceFlipped = 1;
    VekgSystem->LoadFace();
    VekgSystem->FrameCount = 1234;
    VekgSystem->SaveCount = 2;
    VekgSystem->LastSaveSlot = 4;
    VekgPartyInfo->AddGold(1500);
    // Item 5 is added before item 2 on purpose: after loading, position 0 holds item 2, which
    // shows that the inventory is kept in order of id.
    VekgPartyInfo->AddItem(5, 3);
    VekgPartyInfo->AddItem(2, 1);
    // Timers are numbered from 0, so this is the one GetTimer2Seconds reads.
    VekgPartyInfo->SetTimer(1, 90);
    VekgPartyInfo->StartTimer(1, true, false);
    VekgPartyInfo->IncBattles();
    VekgTeleport->AddPoint(3, 4, 5, true, 6);
    VekgTeleport->GetEscapePoint().MapId = 8;
    VekgTeleport->GetEscapePoint().Y = 2;
    // As a map load does: a loaded game shows the leader's sprite too.
    VekgParty->RefreshGraphic();
  }
};

TEST_F(TSaveData, CreatesTheSeventeenSingletonsInTableOrderAndFreesThem) {
  // The table order is also the order of sections in the file. The two entries with id 0 have no
  // section and are not written, which leaves fifteen saved ones.
  const std::vector<uint32_t> sections = {100, 101, 102, 103, 104, 105, 106, 107, 108,
                                          109, 110, 111, 112, 113, 114, 0,   0};
  std::vector<uint32_t> ids;
  for (const auto& singleton : SaveData().Singletons()) {
    ids.push_back(singleton->SectionId);
  }
  EXPECT_EQ(ids, sections);
  EXPECT_NE(VekgShip3, nullptr);
  EXPECT_NE(VekgBattleScripter, nullptr);
  EXPECT_EQ(VekgSaveData, &SaveData());
  {
    test::TSaveDataGuard inner;
    EXPECT_NE(VekgSystem, nullptr);
  }
  // The inner guard put the outer singletons back.
  EXPECT_EQ(VekgSaveData, &SaveData());
}

TEST_F(TSaveData, ResetAllPutsEverySectionAtANewGame) {
  const TBytes fresh = Snapshot();
  Play();
  // Without this check the test would also pass if Play changed nothing.
  EXPECT_NE(Snapshot(), fresh);
  SaveData().ResetAll();
  EXPECT_EQ(Snapshot(), fresh);
}

TEST_F(TSaveData, ASavedGameLoadsAndSavesAgainByteForByte) {
  Play();
  SaveData().SaveSlot(2);
  const TBytes first = ReadBytes(SlotPath(2));
  // Clearing the state first makes sure that the values checked below come from the file and not
  // from memory.
  SaveData().ResetAll();
  ASSERT_TRUE(SaveData().LoadSlot(2));
  EXPECT_TRUE(VekgSystem->GetSwitch(7));
  EXPECT_EQ(VekgSystem->GetVariable(12), -40);
  EXPECT_EQ(VekgSystem->GetBattleMusic().Tempo, 130);
  EXPECT_EQ(VekgSystem->GetTeleportShowTransition(), 4);
  // The loaded game has to read the face picture again from its name. The first pixel, 101 + 5,
  // belongs to cell 5, so the right cell was taken too.
  EXPECT_EQ(VekgSystem->FaceSheet.ScanLine(0)[0], 101 + 5);
  EXPECT_EQ(VekgSystem->FrameCount, 1234);
  EXPECT_EQ(VekgPartyInfo->Gold, 1500);
  EXPECT_EQ(VekgPartyInfo->GetItemId(0), 2);
  EXPECT_EQ(VekgPartyInfo->GetItemCount(5), 3);
  EXPECT_EQ(VekgPartyInfo->GetTimer2Seconds(), 90);
  EXPECT_EQ(VekgPartyInfo->Battles, 1);
  ASSERT_NE(VekgTeleport->FindById(3), nullptr);
  EXPECT_EQ(VekgTeleport->FindById(3)->SwitchId, 6);
  EXPECT_EQ(VekgTeleport->GetEscapePoint().Y, 2);
  EXPECT_EQ(VekgSaveHeader->SaveTime, kSaveTime);
  // Slot 3 must equal slot 2 to the byte, so a save may not record its own slot number or raise
  // the save count on the way out.
  SaveData().SaveSlot(3);
  EXPECT_EQ(ReadBytes(SlotPath(3)), first);
}

TEST_F(TSaveData, TheFileIsTheSignatureThenSections100To114) {
  SaveData().SaveSlot(1);
  TMemoryStream stream(ReadBytes(SlotPath(1)));
  std::string signature;
  ReadVarString(stream, signature);
  EXPECT_EQ(signature, "VekSaveData");
  for (uint32_t expected = 100; expected <= 114; ++expected) {
    // A wrong id stops the walk, because the length read after it would mean nothing. Each body is
    // skipped by its stated length, so ending exactly at the file's size proves that the lengths
    // are right and nothing follows section 114.
    ASSERT_EQ(ReadVarUInt(stream), expected);
    const uint32_t length = ReadVarUInt(stream);
    stream.SetPosition(stream.Position() + length);
  }
  EXPECT_EQ(stream.Position(), stream.Size());
  EXPECT_EQ(std::filesystem::path(SlotPath(1)).filename(), "Save01.vks");
  EXPECT_EQ(std::filesystem::path(SlotPath(15)).filename(), "Save15.vks");
}

TEST_F(TSaveData, TheHeaderSummarisesTheLeaderAndTheClock) {
  SaveData().SaveSlot(1);
  // Wiping the header first shows that the time comes from the file. Reading slot 9, which has no
  // file, returns false and leaves a cleared header, so data from slot 1 cannot be mistaken for
  // it.
  VekgSaveHeader->SetDefaults();
  ASSERT_TRUE(SaveData().LoadSlotHeader(1));
  EXPECT_EQ(VekgSaveHeader->SaveTime, kSaveTime);
  // The preset text shows that an index outside the faces still overwrites the caller's string.
  std::string name = "x";
  VekgSaveHeader->GetFaceName(4, name);
  EXPECT_EQ(name, "");
  EXPECT_EQ(VekgSaveHeader->GetFaceIndex(-1), 0);
  EXPECT_FALSE(SaveData().LoadSlotHeader(9));
  EXPECT_EQ(VekgSaveHeader->SaveTime, 0);
}

TEST_F(TSaveData, ANewGameNeedsAStartPosition) {
  TVekMapTree tree;
  // The global points at a local tree from here on and must be put back before the tree goes out
  // of scope. The new tree has no party start map, which is what NewGame refuses.
  TVekMapTree* saved = VekMapTree;
  VekMapTree = &tree;
  VekgSystem->SetSwitch(1, true);
  try {
    SaveData().NewGame();
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), LoadResString(SNoStartPosition));
  }
  // The switch is off even though NewGame raised: the state is reset before the start position is
  // checked, so a refused new game has already ended the running one.
  EXPECT_FALSE(VekgSystem->GetSwitch(1));
  tree.StartPosition->PartyMapId = 2;
  VekgSystem->SetSwitch(1, true);
  EXPECT_NO_THROW(SaveData().NewGame());
  EXPECT_FALSE(VekgSystem->GetSwitch(1));
  VekMapTree = saved;
}

// A save made before the database was edited: the common events start at their defaults, and one the
// database gained since gets an item.
TEST_F(TSaveData, CommonEventsAreRestoredOnlyFromASaveOfTheSameDatabase) {
  const int32_t events = VekCommonEvent->Count();
  ASSERT_GT(events, 0);
  SaveData().SaveSlot(1);
  // Raising the database's save count stands for an edit in the editor, so the stamp stored in the
  // save no longer matches. The count of events + 1 shows that the list follows the database and
  // not the file. The map stamp is separate and stays current.
  VekSystem->SaveCount += 1;
  VekCommonEvent->Add();
  ASSERT_TRUE(SaveData().LoadSlot(1));
  EXPECT_NE(VekgParty->DatabaseStamp, VekSystem->SaveCount);
  EXPECT_EQ(VekgCommonEvent->Count(), events + 1);
  EXPECT_FALSE(IsDatabaseStampCurrent());
  EXPECT_TRUE(IsMapStampCurrent());
}

// The save folder: the game folder, or, when it is not writable, the documents folder (the desktop
// without one) and a folder named like the game folder.
struct TFolderCase {
  const char* Name;
  bool Writable;
  const char* Documents;
  const char* Desktop;
  const char* Expected;
};

class TSaveFolder : public ::testing::TestWithParam<TFolderCase> {};

// Whether the folder is writable is passed in, so the rule is checked on plain strings without
// touching the disk.
TEST_P(TSaveFolder, FollowsTheRule) {
  const TFolderCase& c = GetParam();
  TUserFolders user;
  user.Documents = c.Documents;
  user.Desktop = c.Desktop;
  EXPECT_EQ(TVekgSaveData::SaveFolderFor("/games/Quest/", c.Writable, user), c.Expected);
}

// The trailing slash in the third row must not be doubled in the result. With neither user folder
// the game folder is returned although it is not writable, so the caller still gets a path.
INSTANTIATE_TEST_SUITE_P(
    Rule, TSaveFolder,
    ::testing::Values(TFolderCase{"Writable", true, "/home/u/Documents", "/home/u/Desktop", "/games/Quest/"},
                      TFolderCase{"ReadOnly", false, "/home/u/Documents", "/home/u/Desktop",
                                  "/home/u/Documents/Quest/"},
                      TFolderCase{"ReadOnlyTrailing", false, "/home/u/Docs/", "", "/home/u/Docs/Quest/"},
                      TFolderCase{"NoDocuments", false, "", "/home/u/Desktop", "/home/u/Desktop/Quest/"},
                      TFolderCase{"NeitherFolder", false, "", "", "/games/Quest/"}),
    [](const auto& info) { return std::string(info.param.Name); });

// A game folder this user cannot write to (here one that is not there at all): slot 3 goes to the
// documents folder, into a folder named like the game folder, made with its parents.
TEST_F(TSaveData, WithTheGameFolderNotWritableSavesGoToTheDocumentsFolder) {
  test::TGameFolderGuard game(FTemp.Path() + "/absent/Quest/");
  const std::string expected = UserFolders().Documents + "/Quest/Save03.vks";
  // SlotPath has made the folder by the time the next line looks for it, before any save is
  // written.
  EXPECT_EQ(SlotPath(3), expected);
  EXPECT_TRUE(std::filesystem::is_directory(UserFolders().Documents + "/Quest"));
  SaveData().SaveSlot(3);
  EXPECT_TRUE(std::filesystem::is_regular_file(expected));
  EXPECT_TRUE(SaveData().LoadSlotHeader(3));
}

TEST(ForceDirectories, MakesEveryMissingParentAndRefusesAFileInTheWay) {
  test::TTempFolder temp;
  const std::string folder = temp.Path() + "/a/b/c/";
  ForceDirectories(folder);
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  // A second call on a folder that already exists must pass without an error, as saving may ask
  // for it each time.
  ForceDirectories(folder);
  fixture::WriteBytes(temp.Path() + "/file", {1});
  EXPECT_THROW(ForceDirectories(temp.Path() + "/file/d"), EFOpenError);
}

// A stream that accepts a number of bytes and then fails, as a full disk does.
class TFailingStream : public TStream {
 public:
  // Wraps the real file without owning it, so the target must outlive this stream. The allowance
  // is shared by all writes, not given to each.
  TFailingStream(TStream& target, int64_t allowed) : FTarget(target), FAllowed(allowed) {}
  int64_t Read(void*, int64_t) override { throw EReadError(); }
  int64_t Write(const void* buffer, int64_t count) override {
    // The part that still fits is written before the error, so the target really holds a cut file.
    // With 20 bytes allowed, a write of 11 passes and leaves 9; a following write of 15 puts down
    // 9 and raises.
    const int64_t n = std::min(count, FAllowed);
    FTarget.WriteBuffer(buffer, n);
    FAllowed -= n;
    if (n < count) {
      throw EWriteError();
    }
    return n;
  }
  // Reports the position without moving it; only sequential writing is supported.
  int64_t Seek(int64_t, TSeekOrigin) override { return FTarget.Position(); }
  int64_t Size() const override { return FTarget.Size(); }

 private:
  TStream& FTarget;
  int64_t FAllowed;
};

TEST_F(TSaveData, AWriteThatFailsMidwayLeavesThePreviousSave) {
  Play();
  SaveData().SaveSlot(1);
  const TBytes before = ReadBytes(SlotPath(1));
  VekgPartyInfo->AddGold(1);
  // The limits cover a failure on the first byte, shortly after it, early in the file and one byte
  // short of the old length. In each case the error must reach the caller, the old file must stay
  // whole and the temporary file must be gone.
  for (const int64_t allowed :
       {int64_t{0}, int64_t{1}, int64_t{20}, static_cast<int64_t>(before.size()) - 1}) {
    EXPECT_THROW(SaveData().SaveToFile(
                     SlotPath(1),
                     [allowed](TStream& file) { return std::make_unique<TFailingStream>(file, allowed); }),
                 EWriteError)
        << allowed;
    EXPECT_EQ(ReadBytes(SlotPath(1)), before) << allowed;
    EXPECT_FALSE(std::filesystem::exists(SlotPath(1) + ".tmp"));
  }
  ASSERT_TRUE(SaveData().LoadSlot(1));
  // The live gold was 1501 when the saves failed, so 1500 can only come from the earlier file.
  EXPECT_EQ(VekgPartyInfo->Gold, 1500);
}

TEST_F(TSaveData, AFolderThatTakesNoFileLeavesThePreviousSave) {
  SaveData().SaveSlot(1);
  const TBytes before = ReadBytes(SlotPath(1));
  // The state has to differ from the file, or a save that went through unnoticed would leave the
  // same bytes.
  VekgPartyInfo->AddGold(5);
  // Something that is not a file stands where the temporary file goes.
  std::filesystem::create_directories(SlotPath(1) + ".tmp");
  EXPECT_THROW(SaveData().SaveSlot(1), EFOpenError);
  EXPECT_EQ(ReadBytes(SlotPath(1)), before);
}

TEST_F(TSaveData, AReadOnlyFolderLeavesThePreviousSave) {
  SaveData().SaveSlot(1);
  const TBytes before = ReadBytes(SlotPath(1));
  VekgPartyInfo->AddGold(5);
  const std::string locked = FTemp.Path() + "/locked";
  std::filesystem::create_directories(locked);
  fixture::WriteBytes(locked + "/Save01.vks", before);
  ::chmod(locked.c_str(), 0555);
  // A user with full rights can write despite mode 0555, and then the expected error would not
  // come. The mode is restored before skipping, as it is at the end, so that the temporary folder
  // can be emptied.
  if (::access(locked.c_str(), W_OK) == 0) {
    ::chmod(locked.c_str(), 0755);
    GTEST_SKIP() << "this user writes into read-only folders";
  }
  EXPECT_THROW(SaveData().SaveToFile(locked + "/Save01.vks"), EFOpenError);
  EXPECT_EQ(ReadBytes(locked + "/Save01.vks"), before);
  ::chmod(locked.c_str(), 0755);
}

// Crafted files for the header read and the full load. After each header read the live game is as it
// was.
enum TLoadOutcome { loLoads, loRaises };

struct TCraftedCase {
  const char* Name;
  // A plain function pointer, so the lambdas in the table cannot capture. The bytes are built when
  // a test asks for them, not when the table is.
  TBytes (*Build)();
  bool HeaderRead;     // LoadSlotHeader's result
  const char* Leader;  // the header's leader name after LoadSlotHeader
  TLoadOutcome Load;   // what LoadSlot does
  void (*Check)();     // what a load that succeeded holds
};

TBytes HeaderBody() {
  return RecordOf({{1, DoubleBytes(45000.5)}, {11, TextBytes("Ann")}});
}
TBytes SystemBody() {
  // Field 31 is the switch count and field 32 one byte for each switch, so {0, 1} leaves switch 1
  // off and turns switch 2 on.
  return RecordOf({{31, VarBytes(2)}, {32, {0, 1}}});
}

TBytes CutVar(uint64_t value) {
  // A variable-length integer of any size, most significant group first.
  TBytes groups;
  // Running the body at least once gives 0 its single byte. Each round puts the next seven bits in
  // front: 300 gives 0x2C, then 0x02 before it.
  do {
    groups.insert(groups.begin(), static_cast<uint8_t>(value & 0x7F));
    value >>= 7;
  } while (value != 0);
  // All groups but the last get the continuation bit, so 300 ends up as 0x82 0x2C.
  for (size_t i = 0; i + 1 < groups.size(); ++i) {
    groups[i] |= 0x80;
  }
  return groups;
}

TBytes Join(std::initializer_list<TBytes> parts) {
  TBytes all;
  for (const TBytes& part : parts) {
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

void NoCheck() {}
void SwitchTwoOn() {
  EXPECT_EQ(VekgSystem->SwitchCount, 2);
  EXPECT_TRUE(VekgSystem->GetSwitch(2));
}

// LoadSlotHeader reports a bad file by returning false, while LoadSlot raises. The two may
// disagree: a file can have a good header and still fail in a later section.
const TCraftedCase kCrafted[] = {
    {"BadSignature",
     [] {
       return fixture::SaveFileBytes({{100, HeaderBody()}}, "VekSaveDatb");
     },
     false, "", loRaises, NoCheck},
    {"OtherSignatureLength",
     [] {
       return fixture::SaveFileBytes({{100, HeaderBody()}}, "VekSave");
     },
     false, "", loRaises, NoCheck},
    {"Empty", [] { return TBytes(); }, false, "", loRaises, NoCheck},
    {"SignatureOnly", [] { return fixture::SaveFileBytes({}); }, true, "", loLoads,
     [] { EXPECT_EQ(VekgSystem->SwitchCount, 0); }},
    {"SystemBeforeHeader",
     [] {
       return fixture::SaveFileBytes({{101, SystemBody()}, {100, HeaderBody()}});
     },
     true, "Ann", loLoads, SwitchTwoOn},
    {"UnknownSection120",
     [] {
       return fixture::SaveFileBytes({{100, HeaderBody()}, {120, {1, 2, 3}}, {101, SystemBody()}});
     },
     true, "Ann", loLoads, SwitchTwoOn},
    {"BodyShorterThanItsReader",
     [] {
       TBytes body = HeaderBody();
       // The reader has to stop at the end of its section and raise, not run on past it.
       body.pop_back();  // no terminator
       return fixture::SaveFileBytes({{100, body}});
     },
     false, "", loRaises, NoCheck},
    {"BodyLongerThanItsReader",
     [] {
       TBytes body = SystemBody();
       // The section's length decides where the next one starts, not the point where the reader
       // stopped. Otherwise the three extra bytes would be taken for a section header.
       body.insert(body.end(), {9, 9, 9});
       return fixture::SaveFileBytes({{100, HeaderBody()}, {101, body}, {110, RecordOf({})}});
     },
     true, "Ann", loLoads, SwitchTwoOn},
    {"LengthPastTheEnd",
     [] {
       return Join({fixture::SignatureBytes("VekSaveData"), VarBytes(100), VarBytes(1000), HeaderBody()});
     },
     false, "", loRaises, NoCheck},
    {"LengthOfTwoToThe34",
     [] {
       // The low 32 bits of 2^34 are all 0, so a length cut to 32 bits would pass as an empty
       // section instead of being refused.
       return Join(
           {fixture::SignatureBytes("VekSaveData"), VarBytes(100), CutVar(uint64_t{1} << 34), HeaderBody()});
     },
     false, "", loRaises, NoCheck},
    {"LengthPastTheEndAfterTheHeader",
     [] {
       // Section 101 claims 50 bytes that are not there. The header read has what it needs after
       // section 100 and succeeds; the full load reaches the bad length and raises.
       return Join(
           {fixture::SaveFileBytes({{100, HeaderBody()}}), VarBytes(101), VarBytes(50), SystemBody()});
     },
     true, "Ann", loRaises, NoCheck},
    {"SectionHeaderCutShort",
     [] {
       // 0x81 announces another byte and the file ends. With no section 100 before it, the header
       // read runs into the cut as well.
       return Join({fixture::SaveFileBytes({{101, SystemBody()}}), {0x81}});
     },
     false, "", loRaises, NoCheck},
    {"SectionIdPast32Bits",
     [] {
       const TBytes body = SystemBody();
       // Cut to 32 bits this id would be 101 and the switches would be loaded. Kept whole, it is
       // an unknown section and is skipped, so the switch count stays 0.
       return Join({fixture::SaveFileBytes({{100, HeaderBody()}}), CutVar((uint64_t{1} << 32) + 101),
                    VarBytes(static_cast<uint32_t>(body.size())), body});
     },
     true, "Ann", loLoads, [] { EXPECT_EQ(VekgSystem->SwitchCount, 0); }},
    {"SwitchCountAboveItsBlock",
     [] {
       // The count says 50 but the block holds two bytes, and the block wins. Without a section
       // 100 the header read still succeeds, with no leader name.
       return fixture::SaveFileBytes({{101, RecordOf({{31, VarBytes(50)}, {32, {0, 1}}})}});
     },
     true, "", loLoads, SwitchTwoOn},
    {"HugeCountsOverSmallBlocks",
     [] {
       // Counts near the limits of 32 bits must neither reserve memory nor turn negative. What the
       // blocks hold decides: two switches, four bytes for one variable, two bytes for one member,
       // and no items as their lists are absent.
       return fixture::SaveFileBytes(
           {{101,
             RecordOf({{31, CutVar(INT32_MAX)}, {32, {0, 1}}, {33, CutVar(0xFFFFFFFF)}, {34, {1, 0, 0, 0}}})},
            {109, RecordOf({{1, CutVar(INT32_MAX)}, {2, {1, 0}}, {11, CutVar(0x80000000)}})}});
     },
     true, "", loLoads,
     [] {
       SwitchTwoOn();
       EXPECT_EQ(VekgSystem->VariableCount, 1);
       EXPECT_EQ(VekgPartyInfo->MemberCount, 1);
       EXPECT_EQ(VekgPartyInfo->ItemCount, 0);
     }},
    {"MemberCountAboveItsBlock",
     [] {
       // A member id takes two bytes, low byte first, so {1, 0} is the single member 1. Asking for
       // the next position gives 0.
       return fixture::SaveFileBytes({{109, RecordOf({{1, VarBytes(4)}, {2, {1, 0}}})}});
     },
     true, "", loLoads,
     [] {
       EXPECT_EQ(VekgPartyInfo->MemberCount, 1);
       EXPECT_EQ(VekgPartyInfo->GetMemberId(0), 1);
       EXPECT_EQ(VekgPartyInfo->GetMemberId(1), 0);
     }},
    {"InventoryListsOfThreeLengths",
     [] {
       // The lists hold two ids (4 and 9), three counts and one entry in the last. An item needs
       // an entry in each, so the shortest list wins and only item 4 with count 2 remains.
       return fixture::SaveFileBytes(
           {{109, RecordOf({{11, VarBytes(3)}, {12, {4, 0, 9, 0}}, {13, {2, 5, 7}}, {14, {1}}})}});
     },
     true, "", loLoads,
     [] {
       EXPECT_EQ(VekgPartyInfo->ItemCount, 1);
       EXPECT_EQ(VekgPartyInfo->GetItemId(0), 4);
       EXPECT_EQ(VekgPartyInfo->GetItemCountAt(0), 2);
       EXPECT_EQ(VekgPartyInfo->GetItemId(1), 0);
     }},
};

class TCraftedSave : public TSaveData, public ::testing::WithParamInterface<TCraftedCase> {};

TEST_P(TCraftedSave, GivesTheExpectedResult) {
  const TCraftedCase& c = GetParam();
  Play();
  fixture::WriteBytes(SlotPath(5), c.Build());
  // Taken after the file is written and before the header read, so that any change the read makes
  // to the live game shows up in the comparison.
  const TBytes live = Snapshot();
  EXPECT_EQ(SaveData().LoadSlotHeader(5), c.HeaderRead);
  EXPECT_EQ(VekgSaveHeader->LeaderName, c.Leader);
  EXPECT_EQ(Snapshot(), live);
  if (c.Load == loRaises) {
    // What the game holds after a failed load is not checked here, so the case ends.
    EXPECT_THROW(SaveData().LoadSlot(5), EReadError);
    return;
  }
  ASSERT_TRUE(SaveData().LoadSlot(5));
  c.Check();
}

INSTANTIATE_TEST_SUITE_P(Files, TCraftedSave, ::testing::ValuesIn(kCrafted),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TSaveData, AFileTooLargeForASaveIsRefusedBeforeItIsRead) {
  {
    // The inner block closes the stream, which flushes it, before the file is resized. The valid
    // signature at the front rules out a refusal for that reason.
    std::ofstream out(SlotPath(6), std::ios::binary);
    const TBytes start = fixture::SaveFileBytes({});
    out.write(reinterpret_cast<const char*>(start.data()), static_cast<std::streamsize>(start.size()));
  }
  std::filesystem::resize_file(SlotPath(6), MaxSaveFileSize + 1);
  EXPECT_FALSE(SaveData().LoadSlotHeader(6));
  EXPECT_THROW(SaveData().LoadSlot(6), EReadError);
}

TEST_F(TSaveData, AWrongSignatureRaisesTheBadFileMessage) {
  // The signature is well formed but wrong, so the message has to name the bad file and not a read
  // past the end. A slot without a file is no error: LoadSlot returns false.
  fixture::WriteBytes(SlotPath(1), fixture::SaveFileBytes({}, "Other"));
  try {
    SaveData().LoadSlot(1);
    ADD_FAILURE() << "no exception";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), LoadResString(SBadFileSignature));
  }
  EXPECT_FALSE(SaveData().LoadSlot(14));
}

// Writes the checked-in corpus of the save file's fuzz target. Run on demand, from the source folder:
// QW_CORPUS_DIR=tests/fuzz/corpus build/dev/test_world_state --gtest_also_run_disabled_tests
//   --gtest_filter='TSaveData.DISABLED_WriteFuzzCorpus'
TEST_F(TSaveData, DISABLED_WriteFuzzCorpus) {
  const char* root = std::getenv("QW_CORPUS_DIR");
  // Without the variable the test has to stop here, since building a string from a null pointer is
  // undefined.
  ASSERT_NE(root, nullptr);
  const std::string folder = std::string(root) + "/save_file/";
  std::filesystem::create_directories(folder);
  // Written before the state is changed below, so this file holds an untouched new game.
  fixture::WriteBytes(folder + "new_game", Snapshot());
  VekgSystem->SetSwitch(7, true);
  VekgSystem->SetVariable(12, -40);
  VekgPartyInfo->AddGold(1500);
  VekgPartyInfo->AddItem(5, 3);
  VekgPartyInfo->SetTimer(0, 10);
  VekgTeleport->AddPoint(3, 4, 5, true, 6);
  TVekMusic music;
  music.Name = "Fight";
  VekgSystem->SetBattleMusic(music);
  fixture::WriteBytes(folder + "played", Snapshot());
  for (const TCraftedCase& c : kCrafted) {
    // File names in lower case words: "BodyShorter" becomes "body_shorter".
    std::string name;
    for (const char* p = c.Name; *p != 0; ++p) {
      // The cast is needed because these functions are undefined for negative char values. An
      // underscore goes before each capital except the first, and digits get none:
      // "SectionIdPast32Bits" becomes "section_id_past32_bits".
      if (std::isupper(static_cast<unsigned char>(*p)) && !name.empty()) {
        name += '_';
      }
      name += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    }
    fixture::WriteBytes(folder + name, c.Build());
  }
}

}  // namespace
}  // namespace qw
