// The tile set graphic of a map: the 480x256 chip picture, where each kind of tile lives in it, and the
// drawing of one tile id (water, animated tiles, autotiles, lower and upper chips) or of a map's layers.
//
// Layout of the picture, in pixels:
//   water quarters          x 0..95,    y 0..127   three frames side by side, 16 pixels apart
//   animated tile k         x 48 + 16k, y 64..127  four 16x16 frames one below the other
//   autotile blocks 0..11   48x64 each, at ChipBaseCells[6..17]
//   lower chips 18..113     x 192..287, y 0..255   6 per row
//   lower chips 114..161    x 288..383, y 0..127
//   upper chips 0..47       x 288..383, y 128..255
//   upper chips 48..143     x 384..479, y 0..255
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "data/MapEditUtils.h"
#include "media/TavlenBoard.h"
#include "media/TavlenSheet.h"

namespace qw {

class TVekChipSetItem;

inline constexpr int32_t kChipSetWidth = 480;
inline constexpr int32_t kChipSetHeight = 256;
inline constexpr int32_t kChipSize = 16;
inline constexpr int32_t kQuarterSize = 8;
inline constexpr int32_t kWaterKinds = 3;
inline constexpr int32_t kTilePatterns = 50;

// A place in the picture in 8-pixel units.
struct TChipCell {
  uint8_t X = 0;
  uint8_t Y = 0;
  bool operator==(const TChipCell&) const = default;
};

// Four quarters of a tile, top-left, top-right, bottom-left, bottom-right, as offsets in 8-pixel units.
using TTileQuarters = std::array<TChipCell, 4>;
using TQuarterTable = std::array<TTileQuarters, kTilePatterns>;

// Base cells of the lower chips 0..17: water, the animated tiles' first frames, the autotile blocks.
extern const std::array<TChipCell, kFirstLowerChip> ChipBaseCells;
extern const TQuarterTable WaterQuarters;
extern const TQuarterTable ShallowWaterQuarters;
extern const TQuarterTable DeepWaterQuarters;
extern const TQuarterTable AutoTileQuarters;
// The pieces where water kinds meet, per water kind, in quarter order.
extern const std::array<TTileQuarters, kWaterKinds> WaterCornerQuarters;

struct TLowerChip {
  TChipCell Cell;
  int32_t LinkedBlock = 0;  // autotiles: the first autotile chip the block continues, or -1
  bool AllTransparent = false;
  bool AllOpaque = false;
};

struct TUpperChip {
  TChipCell Cell;
  bool AllTransparent = false;
};

// The picture place of a plain lower chip (18..161) and of an upper chip (0..143).
TChipCell LowerChipCell(int32_t chip);
TChipCell UpperChipCell(int32_t chip);
// The animation frame of the water at a tick (0, 1 or 2), by the tile set's speed and kind of cycle.
int32_t WaterFrame(int32_t tick, bool fast, bool threeSteps);
// The frame of the animated tiles (0..3): a new one every 6 ticks.
int32_t AnimatedTileFrame(int32_t tick);

class TVekChipSetGraphic : public IMapChipSetGraphic {
 public:
  TVekChipSetGraphic();
  ~TVekChipSetGraphic() override;
  TVekChipSetGraphic(const TVekChipSetGraphic&) = delete;
  TVekChipSetGraphic& operator=(const TVekChipSetGraphic&) = delete;

  // Takes the tile set record (not owned; nullptr allowed) and loads its picture (none for nullptr).
  void SetChipSet(TVekChipSetItem* item) override;
  // Loads "ChipSet" picture fileName and measures its chips; the same name as last time does nothing. A
  // picture that cannot be read raises after the name is stored and the chips measured as they are.
  void LoadGraphic(const std::string& fileName);
  // -1 outside 0..17; 0 for chips 0..5; for an autotile its LinkedBlock.
  int32_t LinkedAutoTile(int32_t chipIndex) const override;
  void SetColorKey(bool enabled);
  // Opacity 255 - 30 x level, kept inside 0..255.
  void SetTransparency(int32_t level);
  // Whether the lower chip of a lower-layer tile id is opaque everywhere; false for every other id.
  // Ids below 3000 take chip id / 1000 (toward zero), so -999..-1 ask chip 0.
  bool IsTileOpaque(int32_t tileId) const;
  // Draws a tile id scaled to size x size with its top-left at (x, y); tick animates water and the
  // animated tiles. Ids without cells draw nothing. editorMode has no effect in the player.
  void DrawTile(TTavlenBoard& board, int32_t x, int32_t y, int32_t size, bool editorMode, int32_t tileId,
                int32_t tick);

  TVekChipSetItem* ChipSet = nullptr;  // not owned
  std::string FileName;
  std::unique_ptr<TTavlenSheet> Sheet;
  std::array<TLowerChip, kLowerChipCount> LowerChips{};
  std::array<TUpperChip, kUpperChipCount> UpperChips{};

 private:
  void MeasureChips();
  void DrawCell(TTavlenBoard& board, int32_t x, int32_t y, int32_t size, TChipCell cell);
  void DrawQuarters(TTavlenBoard& board, int32_t x, int32_t y, int32_t size, TChipCell base,
                    const TTileQuarters& quarters);
  void DrawWater(TTavlenBoard& board, int32_t x, int32_t y, int32_t size, int32_t tileId, int32_t tick);
};

// Where the screen's tile grid lies over a map for a scroll position in sixteenths of a pixel: the map
// cell of the grid's column and row 0 and how many pixels the grid is moved left and up. Divisions go
// toward zero, as the field scene scrolls.
struct TTileGridOrigin {
  int32_t Column = 0;
  int32_t Row = 0;
  int32_t OffsetX = 0;
  int32_t OffsetY = 0;
};
TTileGridOrigin TileGridOriginAt(int32_t scrollX, int32_t scrollY);

// The cells a screen shows: columns -1..20 and rows -1..15 of the grid, each at (16c - OffsetX,
// 16r - OffsetY), so that partly visible cells on every side are drawn.
inline constexpr int32_t kGridFirstColumn = -1;
inline constexpr int32_t kGridLastColumn = 20;
inline constexpr int32_t kGridFirstRow = -1;
inline constexpr int32_t kGridLastRow = 15;

// Which tiles one pass draws: all, or only those drawn below or above the characters (flag cfAbove of
// the tile set).
enum TTilePass : uint8_t { tpAll, tpBelowCharacters, tpAboveCharacters };

// The tile id at map cell (x, y); -1 when there is none.
using TTileLookup = std::function<int32_t(int32_t x, int32_t y)>;

// Draws the grid of both layers: per cell the lower tile, then the upper one. A cell whose lower tile
// is off the map (below 0) is skipped. With a pass other than tpAll, a tile is drawn when its flag
// cfAbove (lower flags for the lower tile, upper flags for the upper tile) matches the pass; without a
// tile set record every tile is below the characters.
void DrawTileGrid(TTavlenBoard& board, TVekChipSetGraphic& graphic, const TTileGridOrigin& origin,
                  int32_t tick, const TTileLookup& lowerTile, const TTileLookup& upperTile,
                  TTilePass pass = tpAll);
// The same for the two layers of a map, which wrap along their looping axes.
void DrawMapLayers(TTavlenBoard& board, TVekChipSetGraphic& graphic, const TVekMapLayer& lower,
                   const TVekMapLayer& upper, const TTileGridOrigin& origin, int32_t tick,
                   TTilePass pass = tpAll);

}  // namespace qw
