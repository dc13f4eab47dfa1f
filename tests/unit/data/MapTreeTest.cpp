/*
 * Checks how a map tree is read from and written to its binary file and how its nodes are found
 * afterwards. The bytes come from the fixture's sample tree or from short arrays that TreeFile
 * puts behind a signature and LoadBytes feeds to a tree. The parts have a fixed order: signature,
 * nodes, node order, stored map id, start positions. The TempCopies tests cover a side effect of
 * loading: it deletes the temporary copies of the maps the tree held before. The last tests walk
 * up parent ids to find an inherited setting.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "data/HelperUtils.h"
#include "data/MapEditUtils.h"
#include "data/RuntimeData.h"
#include "data/StreamUtils.h"
#include "data/VD_MapTree.h"
#include "fixtures/Fixture.h"
#include "fixtures/MapFixture.h"
#include "support/TempFolder.h"

namespace qw {
namespace {

namespace fs = std::filesystem;
using TBytes = std::vector<uint8_t>;

// The signature goes in front as a length-prefixed string, so a test spells out only the node list
// and the parts after it.
TBytes TreeFile(const TBytes& nodes, const TBytes& rest) {
  TMemoryStream stream;
  WriteVarString(stream, "VekMapTree");
  stream.WriteBuffer(nodes.data(), static_cast<int64_t>(nodes.size()));
  stream.WriteBuffer(rest.data(), static_cast<int64_t>(rest.size()));
  return stream.Bytes();
}

void LoadBytes(TVekMapTree& tree, const TBytes& bytes) {
  TMemoryStream stream(bytes);
  tree.LoadTreeFromStream(stream);
}

std::string MessageOf(TMessageId id) {
  return LoadResString(id);
}

TEST(TVekMapTree, SampleTreeLoadsEveryFieldAndSavesTheSameBytes) {
  test::TTempFolder folder;
  TVekMapTree written;
  fixture::FillSampleMapTree(written);
  const TBytes bytes = fixture::MapTreeBytes(written);
  const std::string path = fixture::WriteMapTree(folder.Path(), written);

  TVekMapTree tree;
  tree.LoadFromFile(path);
  ASSERT_EQ(tree.Count(), 4);
  const TVekMapTreeItem& top = tree.GetById(1);
  EXPECT_EQ(top.Name, "World");
  EXPECT_EQ(top.ParentId, 0);
  EXPECT_EQ(top.Int3, -7);
  EXPECT_EQ(top.Int5, 300);
  EXPECT_EQ(top.Int6, 70000);
  EXPECT_EQ(top.Byte7, 9);
  EXPECT_EQ(top.MusicMode, 2);
  EXPECT_EQ(top.Music->Name, "Field1");
  EXPECT_EQ(top.Music->FadeIn, 1500);
  EXPECT_EQ(top.Music->Volume, 80);
  EXPECT_EQ(top.BattleBackMode, 2);
  EXPECT_EQ(top.BattleBackName, "Grass");
  EXPECT_EQ(top.TeleportMode, 1);
  EXPECT_EQ(top.EscapeMode, 1);
  EXPECT_EQ(top.SaveMode, 2);
  EXPECT_EQ(top.EncounterSteps, 25);
  EXPECT_EQ(top.Encounters->Count(), 0);

  const TVekMapTreeItem& town = tree.GetById(2);
  EXPECT_EQ(town.ParentId, 1);
  EXPECT_EQ(town.MusicMode, 1);
  EXPECT_EQ(town.Music->Name, "(OFF)");
  EXPECT_EQ(town.EncounterSteps, 40);
  ASSERT_EQ(town.Encounters->Count(), 3);
  EXPECT_EQ(town.Encounters->ItemByIndex(0)->TroopId, 3);
  EXPECT_EQ(town.Encounters->ItemByIndex(1)->TroopId, 17);
  EXPECT_EQ(town.Encounters->ItemByIndex(2)->TroopId, 1);

  const TVekMapTreeItem& area = tree.GetById(3);
  EXPECT_TRUE(area.IsArea());
  EXPECT_EQ(area.AreaRect.Left, 2);
  EXPECT_EQ(area.AreaRect.Top, 3);
  EXPECT_EQ(area.AreaRect.Right, 10);
  EXPECT_EQ(area.AreaRect.Bottom, 8);
  EXPECT_EQ(area.EncounterSteps, 0);

  const TVekMapTreeItem& cave = tree.GetById(12345);
  EXPECT_EQ(cave.Name, "Cave");
  EXPECT_EQ(cave.BattleBackMode, 1);
  EXPECT_EQ(cave.TeleportMode, 3);
  EXPECT_FALSE(cave.IsArea());

  ASSERT_EQ(tree.Order.size(), 4u);
  EXPECT_EQ(tree.Order[3], &tree.GetById(12345));
  EXPECT_EQ(tree.StoredMapId, 2);
  const TVekMapStartPosition& start = *tree.StartPosition;
  EXPECT_EQ(start.GetMapId(skParty), 2);
  EXPECT_EQ(start.GetX(skParty), 5);
  EXPECT_EQ(start.GetY(skParty), 6);
  EXPECT_EQ(start.GetMapId(skBoat), 1);
  EXPECT_EQ(start.GetX(skBoat), 10);
  EXPECT_EQ(start.GetY(skBoat), 11);
  EXPECT_EQ(start.GetMapId(skShip), 1);
  EXPECT_EQ(start.GetX(skShip), 12);
  EXPECT_EQ(start.GetY(skShip), 13);
  EXPECT_EQ(start.GetMapId(skAirship), 12345);
  EXPECT_EQ(start.GetX(skAirship), -1);
  EXPECT_EQ(start.GetY(skAirship), 200000);

  EXPECT_EQ(fixture::MapTreeBytes(tree), bytes);
}

TEST(TVekMapTree, EmptyTreeSavesSignatureEmptyListsAndNoStartPositions) {
  TVekMapTree tree;
  // The 10 is the length of the signature. The four zeros are the node count, the order count, the
  // stored map id and the terminator of the start positions.
  EXPECT_EQ(fixture::MapTreeBytes(tree),
            (TBytes{10, 'V', 'e', 'k', 'M', 'a', 'p', 'T', 'r', 'e', 'e', 0, 0, 0, 0}));
}

TEST(TVekMapTree, AbsentChunksReadAsTroop1And25Steps) {
  // Node 4 with one encounter entry that has no chunk: the blocks are absent too.
  const TBytes nodes = {1, 4, 41, 3, 1, 1, 0, 0};
  TVekMapTree tree;
  // The bytes read as one node with id 4, whose chunk 41 holds 3 bytes: a count of 1, entry id 1
  // and that entry's terminator. The last 0 ends the node. The rest is an empty order, stored map
  // id 0 and no start positions.
  LoadBytes(tree, TreeFile(nodes, {0, 0, 0}));
  const TVekMapTreeItem& node = tree.GetById(4);
  ASSERT_NE(node.Encounters->ItemByIndex(0), nullptr);
  EXPECT_EQ(node.Encounters->ItemByIndex(0)->TroopId, 1);
  EXPECT_EQ(node.Encounters->ItemByIndex(1), nullptr);
  EXPECT_EQ(node.Encounters->ItemByIndex(-1), nullptr);
  EXPECT_EQ(node.EncounterSteps, 25);
  EXPECT_EQ(node.Music->Name, "(OFF)");
}

TEST(TVekMapTree, ATroopOf0IsLeftOutAndReadsBackAs1) {
  TVekEncountItem entry(1);
  entry.TroopId = 0;
  // Only the terminator is written. A reader then finds no troop chunk and falls back to 1, as the
  // test above shows.
  EXPECT_EQ(fixture::RecordBytes(entry), TBytes{0});
}

TEST(TVekMapTreeItem, SetDefaultsKeepsTheNodeItself) {
  TVekMapTreeItem node(7);
  node.Name = "Keep";
  node.ParentId = 3;
  node.NodeType = kMapNodeArea;
  node.AreaRect = {1, 2, 3, 4};
  node.MusicMode = 2;
  node.Music->Name = "Song";
  node.BattleBackName = "Sky";
  node.Encounters->Add();
  node.EncounterSteps = 3;
  // Name, parent, type and area rectangle stay. The settings return to their start values, for
  // example the steps from 3 to 25.
  node.SetDefaults();
  EXPECT_EQ(node.Name, "Keep");
  EXPECT_EQ(node.ParentId, 3);
  EXPECT_EQ(node.NodeType, kMapNodeArea);
  EXPECT_EQ(node.AreaRect.Right, 3);
  EXPECT_EQ(node.MusicMode, 0);
  EXPECT_EQ(node.Music->Name, "(OFF)");
  EXPECT_TRUE(node.BattleBackName.empty());
  EXPECT_EQ(node.Encounters->Count(), 0);
  EXPECT_EQ(node.EncounterSteps, 25);
}

TEST(TVekMapStartPosition, UnknownKindsGiveZero) {
  TVekMapStartPosition start;
  start.PartyMapId = 4;
  start.AirshipY = 9;
  EXPECT_EQ(start.GetMapId(0), 4);
  EXPECT_EQ(start.GetY(3), 9);
  EXPECT_EQ(start.GetMapId(4), 0);
  EXPECT_EQ(start.GetX(-1), 0);
  EXPECT_EQ(start.GetY(100), 0);
}

// The rectangle is half-open: left 2 and right 10 cover columns 2 to 9, top 3 and bottom 8 cover
// rows 3 to 7.
TEST(TVekAreaRect, ExcludesItsRightColumnAndBottomRow) {
  const TVekAreaRect rect{2, 3, 10, 8};
  EXPECT_TRUE(rect.Contains(2, 3));
  EXPECT_TRUE(rect.Contains(9, 7));
  EXPECT_FALSE(rect.Contains(10, 7));
  EXPECT_FALSE(rect.Contains(9, 8));
  EXPECT_FALSE(rect.Contains(1, 3));
  EXPECT_FALSE(rect.Contains(2, 2));
}

TEST(TVekMapTree, CheckedGettersRaiseTheMissingMapMessage) {
  TVekMapTree tree;
  tree.GetOrCreate(3);
  EXPECT_EQ(tree.GetByIndex(0).Id, 3);
  try {
    tree.GetById(4);
    FAIL();
  } catch (const EReadError&) {
    // This handler must stand before the one for Exception, its base class; after it, a read error
    // would be taken for the plain exception.
    FAIL() << "a plain exception is expected";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), MessageOf(TMessageId::SMissingMap));
  }
  EXPECT_THROW(tree.GetByIndex(1), Exception);
}

TEST(TVekMapTree, AWrongSignatureKeepsTheTreeAndRaisesTheSignatureMessage) {
  TVekMapTree tree;
  fixture::FillSampleMapTree(tree);
  TBytes bytes = fixture::MapTreeBytes(tree);
  TVekMapTree other;
  LoadBytes(other, bytes);
  // Byte 0 is the length, so this changes only the V of the signature. A difference in case is
  // enough to refuse the file.
  bytes[1] = 'v';
  try {
    LoadBytes(other, bytes);
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), MessageOf(TMessageId::SBadFileSignature));
  }
  // The signature is checked before the old nodes are dropped, so the tree from the first load is
  // still whole.
  EXPECT_EQ(other.Count(), 4);
  ASSERT_EQ(other.Order.size(), 4u);
  EXPECT_EQ(other.Order[0]->Name, "World");
}

TEST(TVekMapTree, AnOrderEntryThatIsNoNodeRaisesTheMissingMapMessage) {
  TVekMapTree tree;
  const TBytes nodes = {1, 2, 0};
  try {
    // The order lists two ids, 2 and 3. The first resolves to the only node; 3 has none to point
    // to.
    LoadBytes(tree, TreeFile(nodes, {2, 2, 3, 0, 0}));
    FAIL();
  } catch (const EReadError&) {
    FAIL() << "a plain exception is expected";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), MessageOf(TMessageId::SMissingMap));
  }
}

TEST(TVekMapTree, AnOrderCountBeyondTheFileIsAReadErrorWithoutAllocating) {
  TVekMapTree tree;
  // Each byte of the count gives seven bits, highest group first, so 8F FF FF FF 7F makes
  // 0xFFFFFFFF. Only one byte follows, so the count has to be checked against the stream before
  // room for the order is reserved.
  EXPECT_THROW(LoadBytes(tree, TreeFile({0}, {0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 1})), EReadError);
  EXPECT_TRUE(tree.Order.empty());
}

TEST(TVekMapTree, AFileCutAnywhereIsAReadError) {
  TVekMapTree written;
  fixture::FillSampleMapTree(written);
  const TBytes bytes = fixture::MapTreeBytes(written);
  for (size_t length = 0; length < bytes.size(); ++length) {
    TVekMapTree tree;
    // The tree is filled first so that the failing load has old nodes to replace. Order holds raw
    // pointers, and entries left over from before would point to freed nodes.
    fixture::FillSampleMapTree(tree);
    EXPECT_THROW(LoadBytes(tree, TBytes(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(length))),
                 EReadError)
        << "cut at " << length;
    for (const TVekMapTreeItem* item : tree.Order) {
      EXPECT_EQ(tree.FindById(item->Id), item);  // the order never outlives its nodes
    }
  }
}

TEST(TVekMapTree, BytesAfterTheStartPositionsAreNotRead) {
  TVekMapTree written;
  fixture::FillSampleMapTree(written);
  TBytes bytes = fixture::MapTreeBytes(written);
  bytes.insert(bytes.end(), {0xFF, 0xFF, 0xFF});
  TVekMapTree tree;
  LoadBytes(tree, bytes);
  EXPECT_EQ(tree.StartPosition->AirshipY, 200000);
}

TEST(TVekMapTree, AMissingFileIsAnOpenError) {
  test::TTempFolder folder;
  TVekMapTree tree;
  EXPECT_THROW(tree.LoadFromFile(folder.Path() + "/QWGAME.vkt"), EFOpenError);
}

class TempCopies : public testing::Test {
 protected:
  TempCopies() : FGuard(FRoot.Path()) {
    fs::create_directories(TempMapFolder());
    FFolder = TempMapFolder();
  }
  void Touch(const std::string& path) { fixture::WriteBytes(path, {1, 2, 3}); }

  // Members are built in the order declared, and the guard needs the root's path. They are
  // destroyed in reverse, so the root outlives the guard.
  test::TTempFolder FRoot;
  test::TUserFoldersGuard FGuard;
  std::string FFolder;
};

TEST_F(TempCopies, LoadingAgainDeletesTheCopiesOfTheMapsHeld) {
  // Ids are padded to four digits and longer ones keep all their digits. Map 2345 would be hit by
  // mistake if 12345 were cut to four digits; map 2 is not in the tree.
  for (const char* name : {"Map0001.vkm", "Map0005.vkm", "Map0002.vkm", "Map12345.vkm", "Map2345.vkm"}) {
    Touch(FFolder + name);
  }
  TVekMapTree tree;
  tree.GetOrCreate(1);
  tree.GetOrCreate(5);
  tree.GetOrCreate(12345);
  TVekMapTree written;
  const std::string path = fixture::WriteMapTree(FRoot.Path(), written);
  tree.LoadFromFile(path);
  EXPECT_FALSE(fs::exists(FFolder + "Map0001.vkm"));
  EXPECT_FALSE(fs::exists(FFolder + "Map0005.vkm"));
  EXPECT_FALSE(fs::exists(FFolder + "Map12345.vkm"));
  EXPECT_TRUE(fs::exists(FFolder + "Map0002.vkm"));
  EXPECT_TRUE(fs::exists(FFolder + "Map2345.vkm"));
  // The tree just loaded is empty, so loading it again deletes nothing.
  Touch(FFolder + "Map0001.vkm");
  tree.LoadFromFile(path);
  EXPECT_TRUE(fs::exists(FFolder + "Map0001.vkm"));
}

TEST_F(TempCopies, AFirstLoadDeletesNothingAndAMissingCopyIsNoError) {
  Touch(FFolder + "Map0001.vkm");
  TVekMapTree written;
  fixture::FillSampleMapTree(written);
  const std::string path = fixture::WriteMapTree(FRoot.Path(), written);
  TVekMapTree tree;
  // The file lists map 1, but the tree held no nodes before this call, so the copy stays. The
  // second load starts with map 1 held and deletes it.
  tree.LoadFromFile(path);
  EXPECT_TRUE(fs::exists(FFolder + "Map0001.vkm"));
  tree.LoadFromFile(path);  // maps 2, 3 and 12345 have no copy
  EXPECT_FALSE(fs::exists(FFolder + "Map0001.vkm"));
  EXPECT_TRUE(DeleteTempMapFile(2));
}

TEST_F(TempCopies, DeletionNeverFollowsALinkOutOfTheFolder) {
  const std::string outside = FRoot.Path() + "/outside";
  fs::create_directories(outside);
  Touch(outside + "/Map0001.vkm");
  Touch(outside + "/Map0002.vkm");
  // A link in a map copy's place: the link may go, its target stays.
  fs::create_symlink(outside + "/Map0002.vkm", FFolder + "Map0002.vkm");
  DeleteTempMapFile(2);
  EXPECT_TRUE(fs::exists(outside + "/Map0002.vkm"));
  // A link in the folder's place is not entered.
  fs::remove_all(FFolder);
  // The folder's path ends in a delimiter, which is cut off so that the path names the link
  // itself.
  fs::create_directory_symlink(outside, FFolder.substr(0, FFolder.size() - 1));
  EXPECT_FALSE(DeleteTempMapFile(1));
  EXPECT_TRUE(fs::exists(outside + "/Map0001.vkm"));
}

TEST_F(TempCopies, LoadReadsTheGameFoldersTreeWhateverItsCase) {
  const std::string saved = GameFolder;
  const std::string game = FRoot.Path() + "/game/";
  fs::create_directories(game);
  GameFolder = game;
  TVekMapTree written;
  fixture::FillSampleMapTree(written);
  fixture::WriteBytes(game + "qwgame.VKT", fixture::MapTreeBytes(written));
  Touch(FFolder + "Map0002.vkm");
  TVekMapTree tree;
  tree.GetOrCreate(2);
  tree.Load();
  EXPECT_FALSE(fs::exists(FFolder + "Map0002.vkm"));
  EXPECT_EQ(tree.Count(), 4);
  EXPECT_EQ(tree.GetById(12345).Name, "Cave");
  fs::remove(game + "qwgame.VKT");
  EXPECT_THROW(tree.Load(), EFOpenError);
  GameFolder = saved;
}

TEST(TVekMapTree, WalksUpTheTreeToTheFirstNodeWithASetting) {
  TVekMapTree tree;
  fixture::FillSampleMapTree(tree);
  TVekMapTreeItem* cave = &tree.GetById(12345);
  // A mode of 0 sends the walk on to the parent, and the member pointer picks the field to test.
  // The cave takes its music from node 2, its teleport mode 3 from itself and its save mode from
  // node 1.
  EXPECT_EQ(tree.NodeWithMode(cave, &TVekMapTreeItem::MusicMode), &tree.GetById(2));
  EXPECT_EQ(tree.NodeWithMode(cave, &TVekMapTreeItem::TeleportMode), cave);
  EXPECT_EQ(tree.NodeWithMode(cave, &TVekMapTreeItem::SaveMode), &tree.GetById(1));
  tree.GetById(1).SaveMode = 0;
  EXPECT_EQ(tree.NodeWithMode(cave, &TVekMapTreeItem::SaveMode), nullptr);
  EXPECT_EQ(tree.ParentOf(tree.GetById(1)), nullptr);
}

TEST(TVekMapTree, AWalkUpALoopOfParentsEnds) {
  TVekMapTree tree;
  // Nodes 1, 3 and 2 form a ring: 1 has parent 3, 3 has parent 2, 2 has parent 1. Node 4 is its
  // own parent, 5 names a missing node and 6 a negative id.
  tree.GetOrCreate(1).ParentId = 3;
  tree.GetOrCreate(2).ParentId = 1;
  tree.GetOrCreate(3).ParentId = 2;
  tree.GetOrCreate(4).ParentId = 4;
  tree.GetOrCreate(5).ParentId = 99;
  tree.GetOrCreate(6).ParentId = -2;
  for (int32_t id = 1; id <= 6; ++id) {
    EXPECT_EQ(tree.NodeWithMode(&tree.GetById(id), &TVekMapTreeItem::MusicMode), nullptr);
  }
  tree.GetById(2).EscapeMode = 1;
  EXPECT_EQ(tree.NodeWithMode(&tree.GetById(3), &TVekMapTreeItem::EscapeMode), &tree.GetById(2));
  // From 1 the walk goes to 3 and then to 2, so the guard against loops must let it go round the
  // ring once.
  EXPECT_EQ(tree.NodeWithMode(&tree.GetById(1), &TVekMapTreeItem::EscapeMode), &tree.GetById(2));
}

}  // namespace
}  // namespace qw
