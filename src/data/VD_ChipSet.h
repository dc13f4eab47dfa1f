// The tile sets of the database: the chip picture of a map and, per chip, its terrain and passage
// flags. A tile id of a map is turned into a chip index here.
//
// Chip indexes: the lower layer has 162 chips (0-2 water, 3-5 animated tiles, 6-17 autotiles, 18-161
// plain chips), the upper layer 144 (0-143).
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <string>

#include "data/Catalog.h"

namespace qw {

// Passage flags of a chip.
enum TChipFlag : uint8_t {
  cfDown = 0x01,
  cfLeft = 0x02,
  cfRight = 0x04,
  cfUp = 0x08,
  cfAbove = 0x10,    // drawn above the characters; an upper chip leaves passage to the lower one
  cfWall = 0x20,     // lower autotiles: passage at the edge follows the autotile's pattern
  cfCounter = 0x40,  // upper chips: the decision key reaches across it
};

// One tile set.
class TVekChipSetItem : public TCatalogItem {
 public:
  static constexpr int32_t kLowerChipCount = 162;
  static constexpr int32_t kUpperChipCount = 144;
  static constexpr uint16_t kDefaultTerrain = 1;
  static constexpr uint8_t kDefaultFlags = 0x0F;
  static constexpr uint8_t kDefaultUpperChip0Flags = 0x1F;

  explicit TVekChipSetItem(int32_t id) : TCatalogItem(id) { SetDefaults(); }
  // The three arrays are always accepted when read, and written only when they differ from the defaults.
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;

  // The chip index of a tile id: lower chips for ids below 10000, upper chips (clamped to 0..143) above.
  static int32_t ChipIndex(int32_t id);
  // Per chip index; 0 outside the layer's chips.
  int32_t TerrainOfChip(int32_t index) const;
  int32_t LowerFlagsOfChip(int32_t index) const;
  int32_t UpperFlagsOfChip(int32_t index) const;
  // Per tile id: the first two for lower-layer tiles, the third for upper-layer tiles.
  int32_t TerrainOfTile(int32_t id) const { return TerrainOfChip(ChipIndex(id)); }
  int32_t LowerFlagsOfTile(int32_t id) const { return LowerFlagsOfChip(ChipIndex(id)); }
  int32_t UpperFlagsOfTile(int32_t id) const { return UpperFlagsOfChip(ChipIndex(id)); }
  // Whether the writer describes the array: any terrain not 1, any lower flags not 0x0F, any upper
  // flags of chips 1 to 143 not 0x0F (chip 0 is not looked at).
  bool TerrainsChanged() const;
  bool LowerFlagsChanged() const;
  bool UpperFlagsChanged() const;

  std::string GraphicName;  // folder "ChipSet"
  // Terrain ids of the lower chips, kept as the file's unsigned 16-bit little-endian block.
  std::array<uint16_t, kLowerChipCount> Terrains;
  std::array<uint8_t, kLowerChipCount> LowerFlags;
  std::array<uint8_t, kUpperChipCount> UpperFlags;
  int32_t WaterThreeSteps;  // the water cycles through 3 steps instead of 4
  int32_t WaterFast;        // the water advances every 12 frames instead of 24

  static_assert(std::endian::native == std::endian::little, "Terrains is read as little-endian words");

 protected:
  const std::vector<int32_t>* SavedIds() const override;
};

class TVekChipSet : public TCheckedCatalog<TVekChipSetItem, TMessageId::SMissingTileset> {};

// The database's tile set list; owned by the database object.
extern TVekChipSet* VekChipSet;

}  // namespace qw
