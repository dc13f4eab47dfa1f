/*
 * Tests how a map is read from and written to its file format, and what a load leaves behind, also
 * when it fails. MapFile, AddInt and AddBlock build small files by hand for LoadBytes, which reads
 * them from memory; the MapFiles tests go through real files, where loading also resolves tile set
 * and sprites from global state that must be put back. The rest covers the preloading of sprite
 * sheets, their cache and two mappings from tile ids to chip indexes.
 */
#include <filesystem>
#include <stdexcept>

#include <gtest/gtest.h>

#include "data/RuntimeData.h"
#include "data/StreamUtils.h"
#include "data/VD_ChipSet.h"
#include "data/VD_Map.h"
#include "fixtures/Fixture.h"
#include "fixtures/MapFixture.h"
#include "support/TempFolder.h"

namespace qw {
namespace {

namespace fs = std::filesystem;
using TBytes = std::vector<uint8_t>;

// A map file from raw record bytes (chunks and terminator).
TBytes MapFile(const TBytes& record) {
  // The caller adds the closing 0 to the record itself, so MapFile({0}) is a map without any
  // chunk.
  TMemoryStream stream;
  WriteVarString(stream, "VekMapUnit");
  stream.WriteBuffer(record.data(), static_cast<int64_t>(record.size()));
  return stream.Bytes();
}

void LoadBytes(TVekMap& map, const TBytes& bytes) {
  TMemoryStream stream(bytes);
  map.LoadUnitFromStream(stream);
}

// An integer chunk of a record.
void AddInt(TBytes& record, uint32_t id, uint32_t value) {
  TMemoryStream stream;
  WriteVarUInt(stream, id);
  WriteVarUInt(stream, value, true);
  record.insert(record.end(), stream.Bytes().begin(), stream.Bytes().end());
}

void AddBlock(TBytes& record, uint32_t id, const TBytes& data) {
  TMemoryStream stream;
  WriteVarUInt(stream, id);
  WriteVarUInt(stream, static_cast<uint32_t>(data.size()));
  record.insert(record.end(), stream.Bytes().begin(), stream.Bytes().end());
  record.insert(record.end(), data.begin(), data.end());
}

// LoadFromFile raises an exception when the map's tile set is not found, so these tests need chip
// sets besides a folder of their own.
class MapFiles : public testing::Test {
 protected:
  test::TTempFolder FFolder;
  fixture::TChipSetGuard FChipSets;
};

TEST_F(MapFiles, SampleMapLoadsEveryFieldAndSavesTheSameBytes) {
  TVekMap written(3);
  fixture::FillSampleMap(written);
  const TBytes bytes = fixture::MapBytes(written);
  const std::string path = fixture::WriteMap(FFolder.Path(), written);
  EXPECT_EQ(fs::path(path).filename(), "Map0003.vkm");

  TVekMap map(0);
  map.LoadFromFile(path);
  EXPECT_EQ(map.ChipSetId, 2);
  EXPECT_EQ(map.Width, 25);
  EXPECT_EQ(map.Height, 18);
  EXPECT_EQ(map.LoopType, ltBoth);
  EXPECT_EQ(map.PanoramaEnabled, 1);
  EXPECT_EQ(map.PanoramaName, "Sky");
  EXPECT_EQ(map.PanoramaHScroll, 1);
  EXPECT_EQ(map.PanoramaVScroll, 1);
  EXPECT_EQ(map.PanoramaHAuto, 1);
  EXPECT_EQ(map.PanoramaHSpeed, -3);
  EXPECT_EQ(map.PanoramaVAuto, 1);
  EXPECT_EQ(map.PanoramaVSpeed, 8);
  EXPECT_EQ(map.GeneratorOn, 1);
  EXPECT_EQ(map.GeneratorMode, glRooms);
  EXPECT_EQ(map.Byte42, 4);
  EXPECT_EQ(map.Int43, 43);
  EXPECT_EQ(map.Int44, -44);
  EXPECT_EQ(map.Int45, 450000);
  EXPECT_EQ(map.Int46, 46);
  EXPECT_EQ(map.Int47, 47);
  EXPECT_EQ(map.GeneratorWidePassages, 1);
  EXPECT_EQ(map.RoomWidth, 6);
  EXPECT_EQ(map.RoomHeight, 3);
  EXPECT_EQ(map.GeneratorBorder, 0);
  EXPECT_EQ(map.GeneratorHighWalls, 0);
  EXPECT_EQ(map.GeneratorFloorVariantA, 0);
  EXPECT_EQ(map.GeneratorFloorVariantB, 0);
  EXPECT_EQ(map.GeneratorObstacleB, 0);
  EXPECT_EQ(map.GeneratorObstacleC, 0);
  EXPECT_EQ(map.Block60, written.Block60);
  EXPECT_EQ(map.Block61, written.Block61);
  EXPECT_EQ(map.GeneratorTiles, fixture::DungeonTiles());
  EXPECT_EQ(map.GetGeneratorTile(gtFloor), 5003);
  EXPECT_EQ(map.GetGeneratorTile(17), 10017);
  // Valid indexes run from 0 to 17; one step past either end gives 0.
  EXPECT_EQ(map.GetGeneratorTile(18), 0);
  EXPECT_EQ(map.GetGeneratorTile(-1), 0);
  EXPECT_EQ(map.SaveCount, 7);
  EXPECT_EQ(map.LowerLayer->Width, 25);
  EXPECT_EQ(map.LowerLayer->Cells, written.LowerLayer->Cells);
  EXPECT_EQ(map.UpperLayer->Cells, written.UpperLayer->Cells);
  EXPECT_EQ(map.LowerLayer->GetTile(9, 0), 65535);
  EXPECT_EQ(map.UpperLayer->GetTile(0, 1), 10025);
  ASSERT_EQ(map.Events->Count(), 3);
  EXPECT_EQ(map.Events->GetById(1).Name, "Door");
  EXPECT_EQ(map.Events->GetById(1).X, 3);
  EXPECT_EQ(map.Events->GetById(1).Pages.GetById(2).SpriteName, "Monster2");
  EXPECT_EQ(map.Events->GetById(5).Y, 17);

  EXPECT_EQ(fixture::MapBytes(map), bytes);
}

TEST_F(MapFiles, LoadingSetsTheLoopFlagsTheTileSetAndTheSprites) {
  TVekMap written(3);
  fixture::FillSampleMap(written);
  written.LoopType = ltHorizontal;
  TVekMap map(3);
  map.LoadFromFile(fixture::WriteMap(FFolder.Path(), written));
  EXPECT_TRUE(map.LowerLayer->WrapX);
  EXPECT_FALSE(map.LowerLayer->WrapY);
  EXPECT_TRUE(map.UpperLayer->WrapX);
  const auto& graphic = dynamic_cast<const TPlainChipSetGraphic&>(map.ChipSetGraphic());
  EXPECT_EQ(graphic.ChipSet(), &FChipSets.ChipSets().GetById(2));
  const auto& cache = dynamic_cast<const TPlainCharSetCache&>(map.CharSetGraphic());
  EXPECT_EQ(cache.Names(), (std::vector<std::string>{"Hero1", "Monster2"}));  // "hero1" is the same sheet
  EXPECT_TRUE(cache.IsUsed(0));
  EXPECT_TRUE(cache.IsUsed(1));
}

TEST_F(MapFiles, LoadByIdReadsTheGameFoldersMapWhateverItsCaseAndTakesTheId) {
  test::TUserFoldersGuard users(FFolder.Path());
  // Kept to be put back on the last line; the checks use EXPECT because a failed ASSERT would
  // return before it.
  const std::string saved = GameFolder;
  GameFolder = FFolder.Path() + "/";
  TVekMap written(0);
  fixture::FillSampleMap(written);
  // The name is in upper case, so on a file system that tells case apart LoadById has to match it
  // without regard to case. The sample has id 0; the 4 comes from the argument.
  fixture::WriteBytes(FFolder.Path() + "/MAP0004.VKM", fixture::MapBytes(written));
  TVekMap map(0);
  map.LoadById(4);
  EXPECT_EQ(map.Id, 4);
  EXPECT_EQ(map.Width, 25);
  EXPECT_THROW(map.LoadById(5), EFOpenError);
  GameFolder = saved;
}

TEST(TVekMap, LoopTypesSetTheAxesThatWrap) {
  TVekMap map(1);
  // 1 wraps vertically, 2 horizontally, 3 both ways; 4 is no known type and must act like 0.
  const struct {
    uint8_t Type;
    bool X, Y;
  } cases[] = {{0, false, false}, {1, false, true}, {2, true, false}, {3, true, true}, {4, false, false}};
  for (const auto& c : cases) {
    map.SetLoopType(c.Type);
    EXPECT_EQ(map.LoopsHorizontally(), c.X) << int(c.Type);
    EXPECT_EQ(map.LoopsVertically(), c.Y) << int(c.Type);
    EXPECT_EQ(map.LowerLayer->WrapX, c.X);
    EXPECT_EQ(map.UpperLayer->WrapY, c.Y);
  }
}

TEST_F(MapFiles, SavingCountsTheSave) {
  TVekMap map(12);
  map.SaveToFile(FFolder.Path() + "/Map0012.vkm");
  // The file holds 1 as well, so the count is raised before the map is written.
  EXPECT_EQ(map.SaveCount, 1);
  TVekMap loaded(0);
  loaded.LoadFromFile(FFolder.Path() + "/Map0012.vkm");
  EXPECT_EQ(loaded.SaveCount, 1);
}

TEST_F(MapFiles, AMissingTileSetRaisesItsMessage) {
  TVekMap written(1);
  written.ChipSetId = 9;
  const std::string path = fixture::WriteMap(FFolder.Path(), written);
  TVekMap map(1);
  // EReadError has to be caught first, since the handler for Exception would take it too. A
  // missing tile set must not pass for a damaged file.
  try {
    map.LoadFromFile(path);
    FAIL();
  } catch (const EReadError&) {
    FAIL() << "a plain exception is expected";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), LoadResString(TMessageId::SMissingTileset));
  }
  // Now there is no table of chip sets at all. Id 1 would be found in it, so the exception comes
  // from the null pointer.
  TVekChipSet* saved = VekChipSet;
  VekChipSet = nullptr;
  written.ChipSetId = 1;
  fixture::WriteMap(FFolder.Path(), written);
  EXPECT_THROW(map.LoadFromFile(path), Exception);
  VekChipSet = saved;
}

TEST_F(MapFiles, AMissingFileIsAnOpenErrorAndLeavesTheDefaults) {
  TVekMap map(1);
  // The sample is 25 wide and has three events. Width 20 and no events afterwards show that the
  // map is reset before the file is opened.
  fixture::FillSampleMap(map);
  EXPECT_THROW(map.LoadFromFile(FFolder.Path() + "/Map0001.vkm"), EFOpenError);
  EXPECT_EQ(map.Width, 20);
  EXPECT_EQ(map.Events->Count(), 0);
}

TEST(TVekMap, NewMapHasTheDefaultsAndTwoLayersOfTheirFillTiles) {
  TVekMap map(0);
  EXPECT_EQ(map.ChipSetId, 1);
  EXPECT_EQ(map.RoomWidth, 4);
  EXPECT_EQ(map.RoomHeight, 2);
  EXPECT_EQ(map.GeneratorBorder, 1);
  EXPECT_EQ(map.GeneratorObstacleC, 1);
  EXPECT_EQ(map.LowerLayer->Cells, std::vector<uint16_t>(300, 0));
  EXPECT_EQ(map.UpperLayer->Cells, std::vector<uint16_t>(300, 10000));
  EXPECT_EQ(map.LowerLayer->Owner, &map);
  EXPECT_EQ(map.UpperLayer->FillTile, 10000);
}

TEST(TVekMap, RoomHeightReadsTwoWithoutItsChunkAndIsLeftOutAtOne) {
  TVekMap map(0);
  LoadBytes(map, MapFile({0}));
  EXPECT_EQ(map.RoomHeight, 2);
  TBytes record;
  AddInt(record, 50, 3);
  record.push_back(0);
  LoadBytes(map, MapFile(record));
  EXPECT_EQ(map.RoomHeight, 3);
  // A height of 1 is saved without its chunk, and a load without the chunk assumes 2, so 1 does
  // not survive a round trip.
  map.RoomHeight = 1;
  TVekMap reloaded(0);
  LoadBytes(reloaded, fixture::MapBytes(map));
  EXPECT_EQ(reloaded.RoomHeight, 2);
  map.RoomHeight = 2;
  LoadBytes(reloaded, fixture::MapBytes(map));
  EXPECT_EQ(reloaded.RoomHeight, 2);
}

TEST(TVekMap, TheStoredBlocksSurviveALoadWithoutThem) {
  TVekMap map(0);
  // Unlike the size and the events, these tables are not reset by a load, so a reused map keeps
  // the earlier values unless the file brings its own.
  map.Block60[0] = 1;
  map.Block61[35] = 2;
  map.GeneratorTiles[17] = 3;
  LoadBytes(map, MapFile({0}));
  EXPECT_EQ(map.Block60[0], 1);
  EXPECT_EQ(map.Block61[35], 2);
  EXPECT_EQ(map.GetGeneratorTile(17), 3);
}

TEST(TVekMap, ALayerOfTheWrongLengthLeavesTheMapSizeOfFillTiles) {
  TBytes record;
  // Chunks 2 and 3 are width and height, 71 and 72 the lower and upper layer. A cell takes two
  // bytes, so 4 x 3 cells need exactly 24. Of 23 bytes nothing is used: the lower layer holds 12
  // times its fill tile 0, not 11 cells of 0x1111.
  AddInt(record, 2, 4);
  AddInt(record, 3, 3);
  AddBlock(record, 71, TBytes(23, 0x11));  // one byte short
  AddBlock(record, 72, TBytes(24, 0x27));  // 12 cells of 0x2727
  record.push_back(0);
  TVekMap map(0);
  LoadBytes(map, MapFile(record));
  EXPECT_EQ(map.LowerLayer->Width, 4);
  EXPECT_EQ(map.LowerLayer->Cells, std::vector<uint16_t>(12, 0));
  EXPECT_EQ(map.UpperLayer->Cells, std::vector<uint16_t>(12, 0x2727));
}

TEST(TVekMap, AShortLayerOfAMapLargerThanItsFileIsFilled) {
  TBytes record;
  // 250000 cells would need 500000 bytes and the chunk has 10, yet this size is still accepted and
  // the layer filled. The lower layer has no chunk and keeps its 300 cells.
  AddInt(record, 2, 500);
  AddInt(record, 3, 500);
  AddBlock(record, 72, TBytes(10, 1));
  record.push_back(0);
  TVekMap map(0);
  LoadBytes(map, MapFile(record));
  EXPECT_EQ(map.UpperLayer->Cells, std::vector<uint16_t>(250000, 10000));
  EXPECT_EQ(map.LowerLayer->Cells.size(), 300u);
}

TEST(TVekMap, AMapWithoutLayerChunksKeepsTwentyByFifteenCells) {
  TBytes record;
  // Without its chunk a layer is not resized, so the map is 40 x 30 while its layers stay at 20 x
  // 15. Tile access must go by the layer's size: (25, 20) is inside the map but gives -1.
  AddInt(record, 2, 40);
  AddInt(record, 3, 30);
  record.push_back(0);
  TVekMap map(0);
  LoadBytes(map, MapFile(record));
  EXPECT_EQ(map.Width, 40);
  EXPECT_EQ(map.LowerLayer->Width, 20);
  EXPECT_EQ(map.LowerLayer->Height, 15);
  EXPECT_EQ(map.LowerLayer->GetTile(19, 14), 0);
  EXPECT_EQ(map.LowerLayer->GetTile(25, 20), -1);
  EXPECT_EQ(map.UpperLayer->GetTile(0, 0), 10000);
}

// The sizes are unsigned, so negative ones are given as their bit pattern: 0xFFFFFFFF is -1.
// LayerBytes is not used by the tests without layers.
struct TSizeCase {
  const char* Name;
  uint32_t Width;
  uint32_t Height;
  uint32_t LayerBytes;
};

class MapSizeBeyondTheFile : public testing::TestWithParam<TSizeCase> {};

// Sizes whose cells the file cannot hold, also those whose byte count wraps in 32 bits.
TEST_P(MapSizeBeyondTheFile, IsAReadErrorBeforeAnyAllocation) {
  TBytes record;
  AddInt(record, 2, GetParam().Width);
  AddInt(record, 3, GetParam().Height);
  AddBlock(record, 71, TBytes(GetParam().LayerBytes, 0));
  record.push_back(0);
  TVekMap map(0);
  EXPECT_THROW(LoadBytes(map, MapFile(record)), EReadError);
  EXPECT_LE(map.LowerLayer->Cells.size(), 300u);
}

// Several byte counts match what a 32 bit product would give, so a check in 32 bits would let them
// pass: 65536 * 32768 * 2 is 2^32 and wraps to 0, 0x80000001 * 2 * 2 wraps to 4, and -1 * -1 * 2
// is 2. 501 x 500 is one column more than the size accepted above.
INSTANTIATE_TEST_SUITE_P(
    Sizes, MapSizeBeyondTheFile,
    testing::Values(TSizeCase{"Wraps32", 65536, 32768, 0}, TSizeCase{"WrapsToFour", 0x80000001u, 2, 4},
                    TSizeCase{"Huge", 100000, 100000, 8}, TSizeCase{"NegativeWidth", 0xFFFFFFFFu, 2, 2},
                    TSizeCase{"BothNegative", 0xFFFFFFFFu, 0xFFFFFFFFu, 2},
                    TSizeCase{"LargerThanEditorMaps", 501, 500, 16}),
    [](const testing::TestParamInfo<TSizeCase>& info) { return std::string(info.param.Name); });

// The same sizes in a file without layer chunks: the layers would keep 20 x 15 cells under a size no
// layer of the file could hold, so the map is refused as well.
class MapSizeWithoutLayers : public testing::TestWithParam<TSizeCase> {};

TEST_P(MapSizeWithoutLayers, IsAReadError) {
  TBytes record;
  AddInt(record, 2, GetParam().Width);
  AddInt(record, 3, GetParam().Height);
  record.push_back(0);
  TVekMap map(0);
  EXPECT_THROW(LoadBytes(map, MapFile(record)), EReadError);
}

INSTANTIATE_TEST_SUITE_P(Sizes, MapSizeWithoutLayers,
                         testing::Values(TSizeCase{"Largest", 2147483647u, 2147483647u, 0},
                                         TSizeCase{"Wraps32", 65536, 32768, 0},
                                         TSizeCase{"NegativeWidth", 0xFFFFFFFFu, 15, 0},
                                         TSizeCase{"NegativeHeight", 20, 0x80000000u, 0},
                                         TSizeCase{"LargerThanEditorMaps", 501, 500, 0}),
                         [](const testing::TestParamInfo<TSizeCase>& info) {
                           return std::string(info.param.Name);
                         });

TEST(TVekMap, AnEmptyMapLoadsAndSavesEmptyLayers) {
  TBytes record;
  AddInt(record, 2, 0);
  AddInt(record, 3, 7);
  // No cells need no bytes, so the empty chunk has the right length and the layer becomes 0 x 7.
  AddBlock(record, 71, {});
  record.push_back(0);
  TVekMap map(0);
  LoadBytes(map, MapFile(record));
  EXPECT_EQ(map.LowerLayer->Width, 0);
  EXPECT_TRUE(map.LowerLayer->Cells.empty());
  TVekMap reloaded(0);
  LoadBytes(reloaded, fixture::MapBytes(map));
  EXPECT_EQ(reloaded.LowerLayer->Height, 7);
  EXPECT_TRUE(reloaded.LowerLayer->Cells.empty());
}

TEST(TVekMap, EventsOutsideTheMapLoadAsStored) {
  TVekMap map(0);
  TVekEventItem& far = map.Events->GetOrCreate(1);
  // Positions are neither clamped nor refused, so code that uses them must cope with events off
  // the map.
  far.X = -5;
  far.Y = 100000;
  TVekMap loaded(0);
  LoadBytes(loaded, fixture::MapBytes(map));
  EXPECT_EQ(loaded.Events->GetById(1).X, -5);
  EXPECT_EQ(loaded.Events->GetById(1).Y, 100000);
}

TEST(TVekMap, AWrongSignatureRaisesTheSignatureMessage) {
  TBytes bytes = MapFile({0});
  // Byte 0 is the length, so byte 4 is the fourth letter of the signature, M. The comparison minds
  // the case.
  bytes[4] = 'm';
  TVekMap map(0);
  try {
    LoadBytes(map, bytes);
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), LoadResString(TMessageId::SBadFileSignature));
  }
}

TEST(TVekMap, AFileCutAnywhereIsAReadError) {
  TVekMap written(1);
  fixture::FillSampleMap(written);
  const TBytes bytes = fixture::MapBytes(written);
  // Tries each length within 64 bytes of either end and every seventh between them, which keeps
  // the number of loads down.
  for (size_t length = 0; length < bytes.size();
       length += (length < 64 || bytes.size() - length < 64) ? 1 : 7) {
    TVekMap map(1);
    EXPECT_THROW(LoadBytes(map, TBytes(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(length))),
                 EReadError)
        << "cut at " << length;
    // Even after a failed load the cells must match width times height, or access by row and
    // column would leave the vector.
    EXPECT_EQ(map.LowerLayer->Cells.size(),
              static_cast<size_t>(map.LowerLayer->Width) * static_cast<size_t>(map.LowerLayer->Height));
  }
}

TEST(TVekMap, DeleteTempFileTakesTheMapId) {
  test::TTempFolder root;
  test::TUserFoldersGuard guard(root.Path());
  fs::create_directories(TempMapFolder());
  fixture::WriteBytes(TempMapFolder() + "Map0042.vkm", {1});
  TVekMap map(0);
  map.DeleteTempFile(42);
  EXPECT_EQ(map.Id, 42);
  EXPECT_FALSE(fs::exists(TempMapFolder() + "Map0042.vkm"));
}

// A sprite cache that records its calls and fails on one name.
class TRecordingCache : public IMapCharSetCache {
 public:
  explicit TRecordingCache(std::vector<std::string>& calls) : FCalls(calls) {}
  void ClearUsedMarks() override { FCalls.push_back("clear"); }
  int32_t Acquire(const std::string& name) override {
    FCalls.push_back(name);
    if (name == "Broken") {
      throw std::runtime_error("unreadable picture");
    }
    return 0;
  }
  void PurgeUnused() override { FCalls.push_back("purge"); }

 private:
  std::vector<std::string>& FCalls;
};

TEST(TVekMap, PreloadAcquiresEverySheetInOrderAndPurgesAlsoOnFailure) {
  std::vector<std::string> calls;
  TVekMap map(0);
  map.SetCharSetGraphic(std::make_unique<TRecordingCache>(calls));
  // A new event already has one page, reached by index 0. A page without a sprite name must not
  // reach the cache, so nothing is logged between A and B.
  TVekEventItem& first = map.Events->GetOrCreate(1);
  first.Pages.ItemByIndex(0)->SpriteName = "A";
  first.Pages.GetOrCreate(2);  // no sprite: a tile
  first.Pages.GetOrCreate(3).SpriteName = "B";
  map.Events->GetOrCreate(4).Pages.ItemByIndex(0)->SpriteName = "C";
  map.PreloadCharSets();
  EXPECT_EQ(calls, (std::vector<std::string>{"clear", "A", "B", "C", "purge"}));
  calls.clear();
  // Event 2 comes between events 1 and 4, so C is no longer requested, but the purge still runs
  // before the exception reaches the caller.
  map.Events->GetOrCreate(2).Pages.ItemByIndex(0)->SpriteName = "Broken";
  EXPECT_THROW(map.PreloadCharSets(), std::runtime_error);
  EXPECT_EQ(calls, (std::vector<std::string>{"clear", "A", "B", "Broken", "purge"}));
}

TEST(TPlainCharSetCache, PurgesUnusedSheetsOnlyOnceTwentyAreCachedAndNeverTheLast) {
  TPlainCharSetCache cache;
  for (int i = 0; i < 25; ++i) {
    cache.Acquire("S" + std::to_string(i));
  }
  // From here S0 to S23 without S3 are asked for again, in lower case, which must find the same
  // entries. S3 and S24 stay unmarked: S3 goes, S24 is kept as the last one, so 25 - 1 = 24
  // remain.
  cache.ClearUsedMarks();
  for (int i = 0; i < 24; ++i) {
    if (i != 3) {
      cache.Acquire("s" + std::to_string(i));
    }
  }
  cache.PurgeUnused();
  EXPECT_EQ(cache.Names().size(), 24u);
  EXPECT_EQ(cache.IndexOf("S3"), -1);
  // Removing S3 moves the later sheets down by one, so an index from before a purge may be out of
  // date after it.
  EXPECT_EQ(cache.IndexOf("S24"), 23);
  TPlainCharSetCache small;
  for (int i = 0; i < 19; ++i) {
    small.Acquire("S" + std::to_string(i));
  }
  small.ClearUsedMarks();
  small.PurgeUnused();
  EXPECT_EQ(small.Names().size(), 19u);
}

TEST(ChipIndex, DiffersFromTileIdToChipIndexOnlyBelowZeroAndOnTheUpperLayer) {
  for (int32_t id = -1200; id < 12000; ++id) {
    const int32_t tileSet = TVekChipSetItem::ChipIndex(id);
    const int32_t fitting = TileIdToChipIndex(id);
    if (id >= 0 && id < 10000) {
      ASSERT_EQ(tileSet, fitting) << id;
    }
  }
  // ChipIndex starts again at 0 on the upper layer and stops at 143. TileIdToChipIndex has no such
  // limit and goes on from 5018, so 10200 gives 5018 + 200 = 5218.
  EXPECT_EQ(TVekChipSetItem::ChipIndex(-5), 0);
  EXPECT_EQ(TileIdToChipIndex(-5), -1);
  EXPECT_EQ(TVekChipSetItem::ChipIndex(10000), 0);
  EXPECT_EQ(TileIdToChipIndex(10000), 5018);
  EXPECT_EQ(TVekChipSetItem::ChipIndex(10143), 143);
  EXPECT_EQ(TVekChipSetItem::ChipIndex(10200), 143);
  EXPECT_EQ(TileIdToChipIndex(10200), 5218);
}

}  // namespace
}  // namespace qw
