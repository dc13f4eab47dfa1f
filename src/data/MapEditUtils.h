// Tile ids and chip indexes, the fitting of autotile patterns, the tile layers of a map, and the names of
// the map files and their temporary copies.
//
// A layer cell holds an unsigned 16-bit tile id:
//   0..2999      water, three kinds (id / 1000); corner bits (id % 1000) / 50; pattern id % 50
//   3000..3149   three animated tiles, pattern id % 50
//   4000..4599   twelve autotiles, pattern id % 50
//   5000..5143   plain lower chips
//   10000..10143 upper-layer chips
// A pattern (0..46) says which of the eight neighbours continue the cell's terrain.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qw {

class TVekChipSetItem;
class TVekEvent;
class TVekMap;
class TVekMapTree;

inline constexpr int32_t kFirstAnimatedTileId = 3000;
inline constexpr int32_t kFirstAutoTileId = 4000;
inline constexpr int32_t kFirstLowerChipTileId = 5000;
inline constexpr int32_t kFirstUpperTileId = 10000;
inline constexpr int32_t kTilesPerBlock =
    50;  // ids of one water kind's corner set, animated tile or autotile
inline constexpr int32_t kFirstAnimatedChip = 3;
inline constexpr int32_t kFirstAutoTileChip = 6;
inline constexpr int32_t kFirstLowerChip = 18;
inline constexpr int32_t kDeepWaterChip = 2;
inline constexpr int32_t kLowerChipCount = 162;
inline constexpr int32_t kUpperChipCount = 144;

// The 18 tiles a map gives the random dungeon generator (data/MapGenerator.h names them).
inline constexpr int32_t kGeneratorTileCount = 18;
using TGeneratorTiles = std::array<uint16_t, kGeneratorTileCount>;

// Neighbour bits of a mask: set when that neighbour does not continue the cell's terrain.
enum TNeighbourBit : uint8_t {
  nbUpperLeft = 1,
  nbUpperRight = 2,
  nbLowerRight = 4,
  nbLowerLeft = 8,
  nbLeft = 16,
  nbUp = 32,
  nbRight = 64,
  nbDown = 128,
};

// Water corner bits: which quarter of a water tile shows the piece that joins the water kinds.
enum TWaterCornerBit : uint8_t {
  wcUpperLeft = 1,
  wcUpperRight = 2,
  wcLowerLeft = 4,
  wcLowerRight = 8,
};

// The lower chip index that the autotile fitting uses: -1 below 0, and no upper-layer case, so an upper
// id gives id - 4982. The tile set's own ChipIndex differs on purpose above 9999 and below 0.
int32_t TileIdToChipIndex(int32_t tileId);
// The base tile id (pattern 0, no corners) of a lower chip index.
int32_t ChipIndexToTileId(int32_t chipIndex);

// A fixed table of bytes, read as Table[index] or Table(index); an index outside the table gives 0.
template <size_t N>
class TByteTable {
 public:
  constexpr explicit TByteTable(const std::array<uint8_t, N>& values) : FValues(values) {}
  constexpr uint8_t operator[](int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < N ? FValues[static_cast<size_t>(index)] : 0;
  }
  constexpr uint8_t operator()(int32_t index) const { return (*this)[index]; }
  static constexpr size_t size() { return N; }

 private:
  std::array<uint8_t, N> FValues;
};

// The pattern of each neighbour mask (256 entries): a corner counts only when both sides next to it
// continue the terrain.
extern const TByteTable<256> PatternOfMask;
// The largest mask that gives each pattern 0 to 48 (its ignored corners set); 0 for 47 and 48.
extern const TByteTable<49> MaskOfPattern;

// What the fitting needs of the map's tile-set graphic: which autotile a chip continues. The media module
// supplies the real graphic; TPlainChipSetGraphic stands in where no picture is loaded.
class IMapChipSetGraphic {
 public:
  virtual ~IMapChipSetGraphic() = default;
  // Hands over the map's tile set record (not owned; nullptr allowed) so the graphic can load its picture.
  virtual void SetChipSet(TVekChipSetItem* chipSet) = 0;
  // -1 outside 0..17; 0 for the water and animated chips 0..5; for an autotile the first autotile chip
  // whose picture continues it, or -1.
  virtual int32_t LinkedAutoTile(int32_t chipIndex) const = 0;
};

// A tile-set graphic without a picture: no autotile continues another unless a link is set.
class TPlainChipSetGraphic : public IMapChipSetGraphic {
 public:
  TPlainChipSetGraphic();
  void SetChipSet(TVekChipSetItem* chipSet) override { FChipSet = chipSet; }
  int32_t LinkedAutoTile(int32_t chipIndex) const override;

  TVekChipSetItem* ChipSet() const { return FChipSet; }
  // Makes autotile chip `chip` (6..17) continue `linked` (-1 for none); other chips are ignored.
  void SetLink(int32_t chip, int32_t linked);

 private:
  TVekChipSetItem* FChipSet = nullptr;
  std::array<int32_t, kFirstLowerChip> FLinks{};
};

// One tile layer of a map: Width x Height tile ids, row-major.
class TVekMapLayer {
 public:
  // The size Reset gives: that of a new map.
  static constexpr int32_t kDefaultWidth = 20;
  static constexpr int32_t kDefaultHeight = 15;

  explicit TVekMapLayer(TVekMap* owner = nullptr, uint16_t fillTile = 0) : FillTile(fillTile), Owner(owner) {}
  TVekMapLayer(const TVekMapLayer&) = delete;
  TVekMapLayer& operator=(const TVekMapLayer&) = delete;

  // The id at (x, y); on a wrapping axis the coordinate is first brought into range. -1 outside, and
  // on a wrapping axis without cells.
  int32_t GetTile(int32_t x, int32_t y) const;
  // Stores the low 16 bits of id; a position outside the layer is ignored (no wrapping).
  void SetTile(int32_t x, int32_t y, int32_t id);
  // New cells of FillTile, the old ones kept where both sizes have them. A negative size counts as 0.
  void Resize(int32_t width, int32_t height);
  void Fill();
  void Reset();
  bool Contains(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < Width && y < Height; }

  // Puts PenTile at (x, y) and fits the patterns of it and its eight neighbours.
  void PaintTile(int32_t x, int32_t y);
  // Fits the pattern (and water corners) of tileId for the cell (x, y) and stores it there. recompute is
  // the mask of neighbour bits to compute afresh; the others are taken from tileId's own pattern.
  void FitCell(int32_t x, int32_t y, int32_t tileId, uint8_t recompute);

  // Builds a random dungeon into this layer with the owner map's generator settings (defaults without an
  // owner) around the events, the vehicles that the tree starts on the owner map and the party's arrival
  // point (none when partyX is below 0). mapTree may be nullptr.
  void GenerateRandomMap(bool isUpper, int32_t mode, const TGeneratorTiles& tiles, const TVekMapTree* mapTree,
                         const TVekEvent& events, int32_t partyY, int32_t partyX);

  // The graphic that tells linked autotiles; nullptr means none are linked. Not owned; the owner map sets it.
  const IMapChipSetGraphic* Graphic() const { return FGraphic; }
  void SetGraphic(const IMapChipSetGraphic* graphic) { FGraphic = graphic; }

  int32_t Width = 0;
  int32_t Height = 0;
  bool WrapX = false;
  bool WrapY = false;
  std::vector<uint16_t> Cells;
  uint16_t FillTile = 0;
  uint16_t PenTile = 0;
  TVekMap* Owner = nullptr;  // not owned

 private:
  // Brings (x, y) into the layer along the wrapping axes; false when the cell is still outside.
  bool Normalize(int32_t& x, int32_t& y) const;
  int32_t ChipAt(int32_t x, int32_t y) const { return TileIdToChipIndex(GetTile(x, y)); }
  bool Continues(int32_t chip, int32_t neighbour) const;
  uint8_t WaterCorners(int32_t chip, int32_t x, int32_t y, uint8_t mask) const;

  const IMapChipSetGraphic* FGraphic = nullptr;
};

// "Map%.4d.vkm": the map id with at least four digits.
std::string MapFileName(int32_t mapId);
// The folder of the temporary map copies, "QWG_TEMP" in the private temporary folder, with a delimiter.
std::string TempMapFolder();
// Deletes the temporary copy of a map's file; a missing file is no error. Only a regular file directly
// inside a real QWG_TEMP folder is removed: no link, in the folder's place or the file's, is followed.
// Returns whether no such file is left; never raises.
bool DeleteTempMapFile(int32_t mapId);

}  // namespace qw
