// A map file "Map%.4d.vkm": the map's tile set, size, looping, panorama, generator settings, its two tile
// layers and its events.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/Catalog.h"
#include "data/MapEditUtils.h"
#include "data/MapGenerator.h"
#include "data/VD_Event.h"

namespace qw {

class TVekMapTree;

// What a map needs of the character sprite cache: marking the sheets its events use and dropping the
// others. The media module supplies the real cache; TPlainCharSetCache keeps names only.
class IMapCharSetCache {
 public:
  virtual ~IMapCharSetCache() = default;
  // Every cached sheet becomes unused.
  virtual void ClearUsedMarks() = 0;
  // The cache index of a sheet, loaded when absent; marks it used.
  virtual int32_t Acquire(const std::string& name) = 0;
  // Drops unused sheets once the cache has grown large.
  virtual void PurgeUnused() = 0;
};

// A sprite cache of names without pictures, trimmed by the same rule as the real one.
class TPlainCharSetCache : public IMapCharSetCache {
 public:
  static constexpr size_t kKeptSheets = 20;

  void ClearUsedMarks() override;
  int32_t Acquire(const std::string& name) override;
  void PurgeUnused() override;

  // The index of a name, compared without regard to ASCII case; -1 when absent.
  int32_t IndexOf(const std::string& name) const;
  const std::vector<std::string>& Names() const { return FNames; }
  bool IsUsed(int32_t index) const { return FUsed.at(static_cast<size_t>(index)); }

 private:
  std::vector<std::string> FNames;
  std::vector<bool> FUsed;
};

// Loop types of a map.
enum TMapLoopType : uint8_t { ltNone = 0, ltVertical = 1, ltHorizontal = 2, ltBoth = 3 };

// A map unit: a record stored in its own file after a signature. Its Id is the map id.
class TVekBaseMapUnit : public TCatalogItem {
 public:
  static constexpr const char* kSignature = "VekMapUnit";

  explicit TVekBaseMapUnit(int32_t id) : TCatalogItem(id) {}

  // Defaults, then the file at a real path: signature and record.
  virtual void LoadFromFile(const std::string& path);
  // Writes the signature and the record to a real path, replacing the file.
  virtual void SaveToFile(const std::string& path);
  // Loads GameFolder's "Map%.4d.vkm" of the map id (found without regard to case), then takes the id.
  void LoadById(int32_t mapId);
  // The signature and the record from a stream (the defaults are set first).
  void LoadUnitFromStream(TStream& stream);
  void SaveUnitToStream(TStream& stream);

  // Deletes the temporary copy of a map's file (a missing one is no error), then takes its id.
  void DeleteTempFile(int32_t mapId);
};

template <class TRecord>
class TFieldList;

class TVekMap : public TVekBaseMapUnit {
 public:
  static constexpr int32_t kBlockSize = 36;
  // The most cells a layer read from a file gets without the file holding them: the editor's largest map.
  static constexpr int64_t kMaxFilledCells = 500 * 500;

  explicit TVekMap(int32_t id);
  ~TVekMap() override;

  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  // Everything but the three stored blocks (60, 61 and the generator tiles), which keep their values.
  void SetDefaults() override;
  // Reads the record; the layers take their data only when the stored size matches Width x Height. A
  // negative size, or one larger than both the record and the editor's largest map, is a read error, also
  // when the file has no layer chunks.
  void LoadFromStream(TStream& stream) override;
  // The file, then the loop flags, the tile set record (SMissingTileset when the database has none of
  // that id) and its graphic, and the character sheets of the events.
  void LoadFromFile(const std::string& path) override;
  // Counts the save, then writes the file.
  void SaveToFile(const std::string& path) override;

  void SetLoopType(uint8_t loopType);
  bool LoopsHorizontally() const { return LoopType == ltHorizontal || LoopType == ltBoth; }
  bool LoopsVertically() const { return LoopType == ltVertical || LoopType == ltBoth; }

  // Marks the sheets of the events' pages in the sprite cache and purges the rest, also when an
  // exception passes.
  void PreloadCharSets();
  // Index 0..17 of GeneratorTiles; 0 outside.
  uint16_t GetGeneratorTile(int32_t index) const;
  TDungeonSettings GeneratorSettings() const;
  // Generates both layers as the map state does on entering a generated map: first the upper layer
  // (tiles 0, 2 and the obstacles, no party), then the lower one (tiles 0 to 5, the party's position).
  void GenerateRandomLayers(const TVekMapTree* mapTree, int32_t partyX, int32_t partyY);

  IMapChipSetGraphic& ChipSetGraphic() const { return *FChipSetGraphic; }
  IMapCharSetCache& CharSetGraphic() const { return *FCharSetGraphic; }
  // Replace the stand-ins by the media module's graphic and sprite cache.
  void SetChipSetGraphic(std::unique_ptr<IMapChipSetGraphic> graphic);
  void SetCharSetGraphic(std::unique_ptr<IMapCharSetCache> cache);

  int32_t ChipSetId = 1;
  int32_t Width = 20;
  int32_t Height = 15;
  uint8_t LoopType = ltNone;
  uint8_t PanoramaEnabled = 0;
  std::string PanoramaName;  // folder "Panorama"
  uint8_t PanoramaHScroll = 0;
  uint8_t PanoramaVScroll = 0;
  uint8_t PanoramaHAuto = 0;
  int32_t PanoramaHSpeed = 0;
  uint8_t PanoramaVAuto = 0;
  int32_t PanoramaVSpeed = 0;
  uint8_t GeneratorOn = 0;
  int32_t GeneratorMode = 0;  // a TGeneratorLayout
  uint8_t Byte42 = 0;
  int32_t Int43 = 0;
  int32_t Int44 = 0;
  int32_t Int45 = 0;
  int32_t Int46 = 0;
  int32_t Int47 = 0;
  int32_t GeneratorWidePassages = 0;
  int32_t RoomWidth = 4;
  int32_t RoomHeight = 2;
  uint8_t GeneratorBorder = 1;
  uint8_t GeneratorHighWalls = 1;
  uint8_t GeneratorFloorVariantA = 1;
  uint8_t GeneratorFloorVariantB = 1;
  uint8_t GeneratorObstacleB = 1;
  uint8_t GeneratorObstacleC = 1;
  std::array<uint8_t, kBlockSize> Block60{};
  std::array<uint8_t, kBlockSize> Block61{};
  TGeneratorTiles GeneratorTiles{};
  std::unique_ptr<TVekMapLayer> LowerLayer;
  std::unique_ptr<TVekMapLayer> UpperLayer;
  std::unique_ptr<TVekEvent> Events;
  int32_t SaveCount = 0;

 private:
  // Raises EReadError for a stated size that is negative, or larger than both the record being read
  // and the editor's largest map.
  void CheckStatedSize() const;
  // Resizes a layer to the map's size before its chunk is read, once the size is known to fit.
  void DescribeLayer(TVekMapLayer& layer, TCatalogVarData& d, bool reading);

  std::unique_ptr<IMapChipSetGraphic> FChipSetGraphic;
  std::unique_ptr<IMapCharSetCache> FCharSetGraphic;
  int64_t FReadLimit = 0;  // bytes of the record being read
  uint8_t FEmptyLayer = 0;

 protected:
  const std::vector<int32_t>* SavedIds() const override;

 private:
  static const TFieldList<TVekMap>& Fields();
};

// The map the party is on; owned by the start-up code.
extern TVekMap* VekMap;

}  // namespace qw
