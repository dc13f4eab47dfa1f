/*
 * Loads, saves and randomly generates a map kept in its own file, which holds a signature followed
 * by a record described by one field table. Loading from a file also builds what the record does
 * not hold: the layers' wrap flags, the tile set of the graphic and the character sheets used by
 * events. That step needs the tile set list to be loaded first, and loading from a bare stream
 * leaves it out. Both layers point to one tile graphic owned by the map, so the two are always
 * repointed together. Random generation gathers settings, events and start positions and hands
 * them to the dungeon generator.
 */
#include "data/VD_Map.h"

#include <bit>
#include <limits>

#include "data/CatalogFields.h"
#include "data/RuntimeData.h"
#include "data/StreamUtils.h"
#include "data/VD_ChipSet.h"
#include "data/VD_Event.h"
#include "data/VD_MapTree.h"

namespace qw {

// Layer cells are handed to the stream code as raw memory, so on a big-endian machine the two
// bytes of each cell would be swapped in the file.
static_assert(std::endian::native == std::endian::little, "layer cells and tiles are little-endian words");

TVekMap* VekMap = nullptr;

namespace {

// Folds only the letters a to z, by subtracting 32 ('a' 97 becomes 'A' 65), independent of the
// locale. "Hero1" matches "HERO1", but bytes above 127 must be equal.
bool SameAsciiText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (size_t i = 0; i < a.size(); ++i) {
    auto fold = [](unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c; };
    if (fold(static_cast<unsigned char>(a[i])) != fold(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

// TPlainCharSetCache

void TPlainCharSetCache::ClearUsedMarks() {
  // Keeps the length, because FUsed runs parallel to FNames: entry i of one belongs to entry i of
  // the other.
  FUsed.assign(FUsed.size(), false);
}

int32_t TPlainCharSetCache::IndexOf(const std::string& name) const {
  for (size_t i = 0; i < FNames.size(); ++i) {
    if (SameAsciiText(FNames[i], name)) {
      return static_cast<int32_t>(i);
    }
  }
  return -1;
}

// A name that differs only in ASCII case shares the existing entry, which keeps its first
// spelling. The returned index holds only until PurgeUnused removes an earlier entry and the later
// ones move down.
int32_t TPlainCharSetCache::Acquire(const std::string& name) {
  const int32_t index = IndexOf(name);
  if (index >= 0) {
    FUsed[static_cast<size_t>(index)] = true;
    return index;
  }
  FNames.push_back(name);
  FUsed.push_back(true);
  return static_cast<int32_t>(FNames.size() - 1);
}

// Goes from the oldest name to the newest. With 21 unused names it erases two, since sizes 21 and
// 20 are not below kKeptSheets, and stops at 19.
void TPlainCharSetCache::PurgeUnused() {
  // The last entry is never looked at, and nothing goes while fewer than kKeptSheets are cached.
  for (size_t i = 0; i + 1 < FNames.size();) {
    if (FUsed[i]) {
      ++i;
    } else if (FNames.size() < kKeptSheets) {
      // The list only shrinks in this loop, so once it is below the limit no later entry could be
      // dropped either.
      return;
    } else {
      // The index stays where it is, because the next entry moves into the freed place. Both
      // vectors must lose the same position.
      FNames.erase(FNames.begin() + static_cast<ptrdiff_t>(i));
      FUsed.erase(FUsed.begin() + static_cast<ptrdiff_t>(i));
    }
  }
}

// TVekBaseMapUnit

void TVekBaseMapUnit::LoadFromFile(const std::string& path) {
  // The reset happens before the file is opened, so a map whose file cannot be opened has already
  // lost its former settings.
  SetDefaults();
  TFileStream file(path, GameFileCeiling(gfMap));
  LoadUnitFromStream(file);
}

void TVekBaseMapUnit::SaveToFile(const std::string& path) {
  // The whole unit is built in memory first, so an exception while the record is being written
  // leaves the existing file untouched.
  TMemoryStream stream;
  SaveUnitToStream(stream);
  stream.SaveToFile(path);
}

void TVekBaseMapUnit::LoadById(int32_t mapId) {
  const std::string path = GameFolder + MapFileName(mapId);
  const std::string file = ResolveGameFile(path);
  // A file that is not there fails to open under the name the game gave it.
  LoadFromFile(file.empty() ? path : file);
  // Reached only when loading succeeded. LoadFromFile is virtual, so for a TVekMap the tile set
  // and character sheets are in place by then too.
  SetId(mapId);
}

void TVekBaseMapUnit::LoadUnitFromStream(TStream& stream) {
  std::string signature;
  ReadVarString(stream, signature);
  // Checked before the record is read, so a file of another kind is refused before it can change a
  // field.
  if (signature != kSignature) {
    RaiseBadSignature();
  }
  LoadFromStream(stream);
}

void TVekBaseMapUnit::SaveUnitToStream(TStream& stream) {
  WriteVarString(stream, kSignature);
  SaveToStream(stream);
}

void TVekBaseMapUnit::DeleteTempFile(int32_t mapId) {
  DeleteTempMapFile(mapId);
  SetId(mapId);
}

// TVekMap

TVekMap::TVekMap(int32_t id)
    : TVekBaseMapUnit(id),
      LowerLayer(std::make_unique<TVekMapLayer>(this, 0)),
      UpperLayer(std::make_unique<TVekMapLayer>(this, kFirstUpperTileId)),
      Events(std::make_unique<TVekEvent>()),
      FChipSetGraphic(std::make_unique<TPlainChipSetGraphic>()),
      FCharSetGraphic(std::make_unique<TPlainCharSetCache>()) {
  LowerLayer->SetGraphic(FChipSetGraphic.get());
  UpperLayer->SetGraphic(FChipSetGraphic.get());
  // Comes last because the field table resets both layers, which must exist by then.
  SetDefaults();
}

TVekMap::~TVekMap() = default;

void TVekMap::SetChipSetGraphic(std::unique_ptr<IMapChipSetGraphic> graphic) {
  if (!graphic) {
    graphic = std::make_unique<TPlainChipSetGraphic>();
  }
  FChipSetGraphic = std::move(graphic);
  // The assignment above destroyed the old graphic, to which the layers still hold raw pointers,
  // so both must be repointed before anything uses them.
  LowerLayer->SetGraphic(FChipSetGraphic.get());
  UpperLayer->SetGraphic(FChipSetGraphic.get());
}

void TVekMap::SetCharSetGraphic(std::unique_ptr<IMapCharSetCache> cache) {
  FCharSetGraphic = cache ? std::move(cache) : std::make_unique<TPlainCharSetCache>();
}

// A static member and not a free function like the other tables, because its lambdas call the
// private DescribeLayer. Blocks 60 to 62 are given no reset function, which is why SetDefaults
// passes them over.
const TFieldList<TVekMap>& TVekMap::Fields() {
  static const auto fields =
      TFieldList<TVekMap>()
          .Integer(1, &TVekMap::ChipSetId, 1)
          .Integer(2, &TVekMap::Width, 20)
          .Integer(3, &TVekMap::Height, 15)
          .Block(11, &TVekMap::LoopType, uint8_t{ltNone})
          .Byte(31, &TVekMap::PanoramaEnabled, 0)
          .String(32, &TVekMap::PanoramaName)
          .Byte(33, &TVekMap::PanoramaHScroll, 0)
          .Byte(34, &TVekMap::PanoramaVScroll, 0)
          .Byte(35, &TVekMap::PanoramaHAuto, 0)
          .Integer(36, &TVekMap::PanoramaHSpeed, 0)
          .Byte(37, &TVekMap::PanoramaVAuto, 0)
          .Integer(38, &TVekMap::PanoramaVSpeed, 0)
          .Byte(40, &TVekMap::GeneratorOn, 0)
          .Integer(41, &TVekMap::GeneratorMode, 0)
          .Byte(42, &TVekMap::Byte42, 0)
          .Integer(43, &TVekMap::Int43, 0)
          .Integer(44, &TVekMap::Int44, 0)
          .Integer(45, &TVekMap::Int45, 0)
          .Integer(46, &TVekMap::Int46, 0)
          .Integer(47, &TVekMap::Int47, 0)
          .Integer(48, &TVekMap::GeneratorWidePassages, 0)
          .Integer(49, &TVekMap::RoomWidth, 4)
          .Integer(50, &TVekMap::RoomHeight, 2,
                   1)  // left out at 1, read as 2 when absent: files rely on both
          .Byte(51, &TVekMap::GeneratorBorder, 1)
          .Byte(52, &TVekMap::GeneratorHighWalls, 1)
          .Byte(53, &TVekMap::GeneratorFloorVariantA, 1)
          .Byte(54, &TVekMap::GeneratorFloorVariantB, 1)
          .Byte(55, &TVekMap::GeneratorObstacleB, 1)
          .Byte(56, &TVekMap::GeneratorObstacleC, 1)
          .Custom(60, [](TVekMap& r, TCatalogVarData& d,
                         bool) { d.SetBlock(r.Block60.data(), TVekMap::kBlockSize); })
          .Custom(61, [](TVekMap& r, TCatalogVarData& d,
                         bool) { d.SetBlock(r.Block61.data(), TVekMap::kBlockSize); })
          .Custom(62, [](TVekMap& r, TCatalogVarData& d,
                         bool) { d.SetBlock(r.GeneratorTiles.data(), TVekMap::kBlockSize); })
          .Custom(
              71,
              [](TVekMap& r, TCatalogVarData& d, bool reading) {
                r.DescribeLayer(*r.LowerLayer, d, reading);
              },
              [](TVekMap& r) { r.LowerLayer->Reset(); })
          .Custom(
              72,
              [](TVekMap& r, TCatalogVarData& d, bool reading) {
                r.DescribeLayer(*r.UpperLayer, d, reading);
              },
              [](TVekMap& r) { r.UpperLayer->Reset(); })
          .Catalog(81, &TVekMap::Events)
          .Integer(91, &TVekMap::SaveCount, 0);
  return fields;
}

void TVekMap::DescribeField(int32_t id, TCatalogVarData& d, bool reading) {
  Fields().Describe(*this, id, d, reading);
}

void TVekMap::DescribeLayer(TVekMapLayer& layer, TCatalogVarData& d, bool reading) {
  if (reading) {
    // Width and Height (fields 2 and 3) must have been read before a layer chunk arrives, as the
    // layer is sized from them. The check has to come before the allocation.
    CheckStatedSize();
    layer.Resize(Width, Height);
  }
  // Two bytes per cell: the default 20 x 15 map has 300 cells and so 600 bytes. When writing, the
  // layer's present cells count, not Width and Height.
  const size_t bytes = layer.Cells.size() * sizeof(uint16_t);
  // SetBlock is given its size as int32_t, so a larger count would turn into a wrong value in the
  // cast below.
  if (bytes > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    throw EWriteError();
  }
  if (bytes == 0) {
    // The data pointer of an empty vector may be null, so an empty layer passes the address of a
    // real byte with length 0.
    d.SetBlock(&FEmptyLayer, 0);
  } else {
    d.SetBlock(layer.Cells.data(), static_cast<int32_t>(bytes));
  }
}

void TVekMap::CheckStatedSize() const {
  // The size comes from the file and is checked in 64 bits before a layer is allocated: a layer the
  // record could never hold is refused unless it is no larger than the editor makes maps, so a short
  // layer chunk still leaves a map-sized layer of fill tiles.
  const int64_t cells = int64_t{Width} * Height;
  // A 500 x 500 map (250,000 cells) passes whatever the record's length, while 1000 x 1000 needs a
  // record of at least 2,000,000 bytes. A zero width or height passes. Doubling the largest
  // possible product of two positive sizes still fits in 64 bits.
  if (Width < 0 || Height < 0 || (cells * 2 > FReadLimit && cells > kMaxFilledCells)) {
    throw EReadError();
  }
}

void TVekMap::SetDefaults() {
  Fields().SetDefaults(*this);
}

const std::vector<int32_t>* TVekMap::SavedIds() const {
  return SavedIdsOf(*this, Fields());
}

void TVekMap::LoadFromStream(TStream& stream) {
  // Must be taken before the base class consumes the stream, because the layer chunks are checked
  // against it during that call.
  FReadLimit = stream.Remaining();
  TVekBaseMapUnit::LoadFromStream(stream);
  // Also without layer chunks (whose layers keep 20 x 15 cells): a size that no layer of this file
  // could hold is refused, rather than handed on with layers of another size.
  CheckStatedSize();
}

void TVekMap::LoadFromFile(const std::string& path) {
  TVekBaseMapUnit::LoadFromFile(path);
  // The field table writes LoopType directly, so the layers' wrap flags still have to be brought
  // in line with it.
  SetLoopType(LoopType);
  if (VekChipSet == nullptr) {
    RaiseMessage(TMessageId::SMissingTileset);
  }
  // The graphic gets a pointer to the database's own record, not to a copy made here.
  FChipSetGraphic->SetChipSet(&VekChipSet->GetById(ChipSetId));
  PreloadCharSets();
}

void TVekMap::SaveToFile(const std::string& path) {
  // Raised before writing so that the file holds the new count; a failed write leaves the count
  // raised in memory.
  ++SaveCount;
  TVekBaseMapUnit::SaveToFile(path);
}

// Type 1 wraps only Y, 2 only X and 3 both; a value outside the enumeration wraps neither.
// Assigning LoopType directly would leave the layers' flags behind.
void TVekMap::SetLoopType(uint8_t loopType) {
  LoopType = loopType;
  for (TVekMapLayer* layer : {LowerLayer.get(), UpperLayer.get()}) {
    layer->WrapX = LoopsHorizontally();
    layer->WrapY = LoopsVertically();
  }
}

// The order matters: clear all marks, mark what this map needs, then purge. Purging last lets
// sheets shared with the previous map stay cached.
void TVekMap::PreloadCharSets() {
  IMapCharSetCache& cache = *FCharSetGraphic;
  cache.ClearUsedMarks();
  try {
    for (int32_t i = 0; i < Events->Count(); ++i) {
      const TVekEventPage& pages = Events->ItemByIndex(i)->Pages;
      for (int32_t j = 0; j < pages.Count(); ++j) {
        const std::string& name = pages.ItemByIndex(j)->SpriteName;
        if (!name.empty()) {
          cache.Acquire(name);
        }
      }
    }
  } catch (...) {
    // Purging here too keeps the cache trimmed when a sheet fails to load; the exception then goes
    // on to the caller.
    cache.PurgeUnused();
    throw;
  }
  cache.PurgeUnused();
}

uint16_t TVekMap::GetGeneratorTile(int32_t index) const {
  return index >= 0 && index < kGeneratorTileCount ? GeneratorTiles[static_cast<size_t>(index)] : 0;
}

TDungeonSettings TVekMap::GeneratorSettings() const {
  TDungeonSettings settings;
  // Stored as an integer and on only above 0, so a negative value counts as off, unlike the byte
  // flags below.
  settings.WidePassages = GeneratorWidePassages > 0;
  settings.RoomWidth = RoomWidth;
  settings.RoomHeight = RoomHeight;
  settings.Border = GeneratorBorder != 0;
  settings.HighWalls = GeneratorHighWalls != 0;
  settings.FloorVariantA = GeneratorFloorVariantA != 0;
  settings.FloorVariantB = GeneratorFloorVariantB != 0;
  settings.ObstacleB = GeneratorObstacleB != 0;
  settings.ObstacleC = GeneratorObstacleC != 0;
  return settings;
}

// Splits the tiles between the layers: index 2 goes to both, index 4 only to the lower and index 6
// only to the upper. Entries not copied stay 0.
void TVekMap::GenerateRandomLayers(const TVekMapTree* mapTree, int32_t partyX, int32_t partyY) {
  TGeneratorTiles upper{};
  TGeneratorTiles lower{};
  for (int32_t i = 0; i < kGeneratorTileCount; ++i) {
    const auto index = static_cast<size_t>(i);
    if (i == gtWall || i == gtUpperWallFace || i >= gtObstacleA) {
      upper[index] = GeneratorTiles[index];
    }
    if (i < gtObstacleA) {
      lower[index] = GeneratorTiles[index];
    }
  }
  // The pair of -1 means that no party position applies to the upper layer.
  UpperLayer->GenerateRandomMap(true, GeneratorMode, upper, mapTree, *Events, -1, -1);
  // GenerateRandomMap takes y before x, the reverse of this method's own parameters.
  LowerLayer->GenerateRandomMap(false, GeneratorMode, lower, mapTree, *Events, partyY, partyX);
}

// TVekMapLayer's generator entry: the owner map's settings, its events and the vehicles that start on it
// become the generator's input.

void TVekMapLayer::GenerateRandomMap(bool isUpper, int32_t mode, const TGeneratorTiles& tiles,
                                     const TVekMapTree* mapTree, const TVekEvent& events, int32_t partyY,
                                     int32_t partyX) {
  TDungeonInput input;
  input.IsUpper = isUpper;
  input.Layout = mode;
  input.Tiles = tiles;
  // A layer without an owner keeps the default settings and gets no vehicle starts.
  if (Owner != nullptr) {
    input.Settings = Owner->GeneratorSettings();
  }
  input.EventPositions.reserve(static_cast<size_t>(events.Count()));
  for (int32_t i = 0; i < events.Count(); ++i) {
    const TVekEventItem& event = *events.ItemByIndex(i);
    input.EventPositions.push_back({event.X, event.Y});
  }
  // A map id of 0 is no start position, so it never matches a map that has no id yet.
  if (mapTree != nullptr && Owner != nullptr && Owner->Id != 0) {
    const TVekMapStartPosition& start = *mapTree->StartPosition;
    // Only vehicles are looked up, as the party's position arrives through the parameters. Kind 1
    // fills entry 0 of VehicleStarts; a vehicle that starts on another map leaves its entry unset.
    for (int32_t kind = skBoat; kind <= skAirship; ++kind) {
      if (start.GetMapId(kind) == Owner->Id) {
        input.VehicleStarts[static_cast<size_t>(kind - 1)] =
            TDungeonPoint{start.GetX(kind), start.GetY(kind)};
      }
    }
  }
  input.PartyX = partyX;
  input.PartyY = partyY;
  GenerateDungeon(*this, input);
}

}  // namespace qw
