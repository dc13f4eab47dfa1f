// The tile set graphic: chip tables, measuring a loaded picture, and drawing tiles and layers.
#include "media/GR_ChipSet.h"

#include <algorithm>

#include "data/RuntimeData.h"
#include "data/VD_ChipSet.h"

namespace qw {

namespace {

// Quarter tables as written: per pattern x and y of the top-left, top-right, bottom-left and
// bottom-right quarters.
using TQuarterBytes = std::array<std::array<uint8_t, 8>, kTilePatterns>;

// Turns tile ids into pieces of the chip picture and draws them, singly or as a grid of two
// layers. The range of an id selects its kind; for water and autotiles the remainder by
// kTilesPerBlock then picks a row of the quarter tables, which builds the tile from four 8-pixel
// pieces. LoadGraphic fills the sheet and then has MeasureChips record places, opacity and links,
// which DrawTile, IsTileOpaque and LinkedAutoTile read, so the sheet must not change without a new
// measuring. DrawTileGrid gets the ids from lookups and passes them to DrawTile.
constexpr TQuarterBytes kWaterQuarterBytes{{
    {0, 8, 1, 8, 0, 9, 1, 9},  // 0
    {0, 6, 1, 8, 0, 9, 1, 9},  // 1
    {0, 8, 1, 6, 0, 9, 1, 9},  // 2
    {0, 6, 1, 6, 0, 9, 1, 9},  // 3
    {0, 8, 1, 8, 0, 9, 1, 7},  // 4
    {0, 6, 1, 8, 0, 9, 1, 7},  // 5
    {0, 8, 1, 6, 0, 9, 1, 7},  // 6
    {0, 6, 1, 6, 0, 9, 1, 7},  // 7
    {0, 8, 1, 8, 0, 7, 1, 9},  // 8
    {0, 6, 1, 8, 0, 7, 1, 9},  // 9
    {0, 8, 1, 6, 0, 7, 1, 9},  // 10
    {0, 6, 1, 6, 0, 7, 1, 9},  // 11
    {0, 8, 1, 8, 0, 7, 1, 7},  // 12
    {0, 6, 1, 8, 0, 7, 1, 7},  // 13
    {0, 8, 1, 6, 0, 7, 1, 7},  // 14
    {0, 6, 1, 6, 0, 7, 1, 7},  // 15
    {0, 2, 1, 8, 0, 3, 1, 9},  // 16
    {0, 2, 1, 6, 0, 3, 1, 9},  // 17
    {0, 2, 1, 8, 0, 3, 1, 7},  // 18
    {0, 2, 1, 6, 0, 3, 1, 7},  // 19
    {0, 4, 1, 4, 0, 9, 1, 9},  // 20
    {0, 4, 1, 4, 0, 9, 1, 7},  // 21
    {0, 4, 1, 4, 0, 7, 1, 9},  // 22
    {0, 4, 1, 4, 0, 7, 1, 7},  // 23
    {0, 8, 1, 2, 0, 9, 1, 3},  // 24
    {0, 8, 1, 2, 0, 7, 1, 3},  // 25
    {0, 6, 1, 2, 0, 9, 1, 3},  // 26
    {0, 6, 1, 2, 0, 7, 1, 3},  // 27
    {0, 8, 1, 8, 0, 5, 1, 5},  // 28
    {0, 6, 1, 8, 0, 5, 1, 5},  // 29
    {0, 8, 1, 6, 0, 5, 1, 5},  // 30
    {0, 6, 1, 6, 0, 5, 1, 5},  // 31
    {0, 2, 1, 2, 0, 3, 1, 3},  // 32
    {0, 4, 1, 4, 0, 5, 1, 5},  // 33
    {0, 0, 1, 4, 0, 3, 1, 9},  // 34
    {0, 0, 1, 4, 0, 3, 1, 7},  // 35
    {0, 4, 1, 0, 0, 9, 1, 3},  // 36
    {0, 4, 1, 0, 0, 7, 1, 3},  // 37
    {0, 8, 1, 2, 0, 5, 1, 1},  // 38
    {0, 6, 1, 2, 0, 5, 1, 1},  // 39
    {0, 2, 1, 8, 0, 1, 1, 5},  // 40
    {0, 2, 1, 6, 0, 1, 1, 5},  // 41
    {0, 0, 1, 0, 0, 3, 1, 3},  // 42
    {0, 0, 1, 4, 0, 1, 1, 5},  // 43
    {0, 2, 1, 2, 0, 1, 1, 1},  // 44
    {0, 4, 1, 0, 0, 5, 1, 1},  // 45
    {0, 0, 1, 0, 0, 1, 1, 1},  // 46
    {0, 8, 1, 8, 0, 9, 1, 9},  // 47
    {0, 8, 1, 8, 0, 9, 1, 9},  // 48
    {0, 0, 1, 0, 0, 1, 1, 1},  // 49
}};

constexpr TQuarterBytes kAutoTileQuarterBytes{{
    {2, 4, 3, 4, 2, 5, 3, 5},  // 0
    {4, 0, 3, 4, 2, 5, 3, 5},  // 1
    {2, 4, 5, 0, 2, 5, 3, 5},  // 2
    {4, 0, 5, 0, 2, 5, 3, 5},  // 3
    {2, 4, 3, 4, 2, 5, 5, 1},  // 4
    {4, 0, 3, 4, 2, 5, 5, 1},  // 5
    {2, 4, 5, 0, 2, 5, 5, 1},  // 6
    {4, 0, 5, 0, 2, 5, 5, 1},  // 7
    {2, 4, 3, 4, 4, 1, 3, 5},  // 8
    {4, 0, 3, 4, 4, 1, 3, 5},  // 9
    {2, 4, 5, 0, 4, 1, 3, 5},  // 10
    {4, 0, 5, 0, 4, 1, 3, 5},  // 11
    {2, 4, 3, 4, 4, 1, 5, 1},  // 12
    {4, 0, 3, 4, 4, 1, 5, 1},  // 13
    {2, 4, 5, 0, 4, 1, 5, 1},  // 14
    {4, 0, 5, 0, 4, 1, 5, 1},  // 15
    {0, 4, 1, 4, 0, 5, 1, 5},  // 16
    {0, 4, 5, 0, 0, 5, 1, 5},  // 17
    {0, 4, 1, 4, 0, 5, 5, 1},  // 18
    {0, 4, 5, 0, 0, 5, 5, 1},  // 19
    {2, 2, 3, 2, 2, 3, 3, 3},  // 20
    {2, 2, 3, 2, 2, 3, 5, 1},  // 21
    {2, 2, 3, 2, 4, 1, 3, 3},  // 22
    {2, 2, 3, 2, 4, 1, 5, 1},  // 23
    {4, 4, 5, 4, 4, 5, 5, 5},  // 24
    {4, 4, 5, 4, 4, 1, 5, 5},  // 25
    {4, 0, 5, 4, 4, 5, 5, 5},  // 26
    {4, 0, 5, 4, 4, 1, 5, 5},  // 27
    {2, 6, 3, 6, 2, 7, 3, 7},  // 28
    {4, 0, 3, 6, 2, 7, 3, 7},  // 29
    {2, 6, 5, 0, 2, 7, 3, 7},  // 30
    {4, 0, 5, 0, 2, 7, 3, 7},  // 31
    {0, 4, 5, 4, 0, 5, 5, 5},  // 32
    {2, 2, 3, 2, 2, 7, 3, 7},  // 33
    {0, 2, 1, 2, 0, 3, 1, 3},  // 34
    {0, 2, 1, 2, 0, 3, 5, 1},  // 35
    {4, 2, 5, 2, 4, 3, 5, 3},  // 36
    {4, 2, 5, 2, 4, 1, 5, 3},  // 37
    {4, 6, 5, 6, 4, 7, 5, 7},  // 38
    {4, 0, 5, 6, 4, 7, 5, 7},  // 39
    {0, 6, 1, 6, 0, 7, 1, 7},  // 40
    {0, 6, 5, 0, 0, 7, 1, 7},  // 41
    {0, 2, 5, 2, 0, 3, 5, 3},  // 42
    {0, 2, 1, 2, 0, 7, 1, 7},  // 43
    {0, 6, 5, 6, 0, 7, 5, 7},  // 44
    {4, 2, 5, 2, 4, 7, 5, 7},  // 45
    {0, 2, 5, 2, 0, 7, 5, 7},  // 46
    {2, 4, 3, 4, 2, 5, 3, 5},  // 47
    {2, 4, 3, 4, 2, 5, 3, 5},  // 48
    {0, 0, 1, 0, 0, 1, 1, 1},  // 49
}};

constexpr TQuarterTable ToQuarters(const TQuarterBytes& bytes) {
  TQuarterTable table{};
  for (size_t p = 0; p < table.size(); ++p) {
    for (size_t q = 0; q < 4; ++q) {
      // Bytes 2q and 2q + 1 are the x and y of quarter q, so autotile row 1 becomes {4, 0}, {3,
      // 4}, {2, 5}, {3, 5}.
      table[p][q] = TChipCell{bytes[p][2 * q], bytes[p][2 * q + 1]};
    }
  }
  return table;
}

// Shallow water takes its edges from the next column of quarters.
constexpr TQuarterTable ToShallow(TQuarterTable table) {
  for (TTileQuarters& quarters : table) {
    for (TChipCell& q : quarters) {
      // The three frames of the first edge set fill columns 0..5, so six columns on starts the
      // second set: {0, 6} becomes {6, 6}. Rows from 8 down are shared with the first water kind
      // and stay.
      if (q.Y < 8) {
        q.X = static_cast<uint8_t>(q.X + 6);
      }
    }
  }
  return table;
}

// Deep water has its own centre below the shallow one, and its own fully surrounded piece.
constexpr TQuarterTable ToDeep(TQuarterTable table) {
  for (TTileQuarters& quarters : table) {
    for (TChipCell& q : quarters) {
      // Only the centre pieces lie at row 8 or below in this table: {0, 8} becomes {0, 14} and {1,
      // 9} becomes {1, 15}. Edges keep the places of the first water kind.
      if (q.Y >= 8) {
        q.Y = static_cast<uint8_t>(q.Y + 6);
      }
    }
  }
  // Set after the loop, which would otherwise move rows 12 and 13 down to 18 and 19.
  table[49] = TTileQuarters{{{0, 12}, {1, 12}, {0, 13}, {1, 13}}};
  return table;
}

// Tells whether the quarters form one unbroken 16x16 square of the picture, so that a single
// stretch can replace four. Autotile pattern 0 does, from {2, 4} to {3, 5}; pattern 1 does not, as
// its top-left piece comes from {4, 0}.
constexpr bool Contiguous(const TTileQuarters& q) {
  return q[1].X == q[0].X + 1 && q[1].Y == q[0].Y && q[2].X == q[0].X && q[2].Y == q[0].Y + 1 &&
         q[3].X == q[0].X + 1 && q[3].Y == q[0].Y + 1;
}

// a mod b for b > 0, never negative: the frame counter may in principle run below 0.
constexpr int32_t PositiveMod(int32_t a, int32_t b) {
  // The remainder takes the sign of a: -1 % 4 is -1, which becomes 3.
  const int32_t m = a % b;
  return m < 0 ? m + b : m;
}

TRect CellRect(TChipCell cell, int32_t width, int32_t height) {
  const int32_t x = cell.X * kQuarterSize;
  const int32_t y = cell.Y * kQuarterSize;
  return Rect(x, y, x + width, y + height);
}

// Both sums must stay within 0..255, or the narrowing casts wrap them. The whole picture is 60 x
// 32 units, so places inside it fit easily.
TChipCell Offset(TChipCell cell, int32_t dx, int32_t dy) {
  return TChipCell{static_cast<uint8_t>(cell.X + dx), static_cast<uint8_t>(cell.Y + dy)};
}

}  // namespace

// The water chips share {0, 0} because their quarter tables already hold places in the picture
// itself. Autotile blocks are 6 x 8 units: blocks 0..3 lie below the water and blocks 4..11 fill
// the two block columns to its right.
const std::array<TChipCell, kFirstLowerChip> ChipBaseCells{{
    {0, 0},  // chips 0..2: water
    {0, 0},
    {0, 0},
    {6, 8},  // chips 3..5: animated tiles
    {8, 8},
    {10, 8},
    {0, 16},  // chips 6..17: autotile blocks 0..11
    {6, 16},
    {0, 24},
    {6, 24},
    {12, 0},
    {18, 0},
    {12, 8},
    {18, 8},
    {12, 16},
    {18, 16},
    {12, 24},
    {18, 24},
}};

// The converters are constexpr and their input is constant, so these tables are filled before any
// code runs and may be read from the initialisers of other globals.
const TQuarterTable WaterQuarters = ToQuarters(kWaterQuarterBytes);
const TQuarterTable ShallowWaterQuarters = ToShallow(ToQuarters(kWaterQuarterBytes));
const TQuarterTable DeepWaterQuarters = ToDeep(ToQuarters(kWaterQuarterBytes));
const TQuarterTable AutoTileQuarters = ToQuarters(kAutoTileQuarterBytes);
// Entry q replaces quarter q of a tile, so the order inside each row matters. The first two kinds
// use the same pieces.
const std::array<TTileQuarters, kWaterKinds> WaterCornerQuarters{{
    {{{0, 10}, {1, 10}, {0, 11}, {1, 11}}},
    {{{0, 10}, {1, 10}, {0, 11}, {1, 11}}},
    {{{0, 12}, {1, 12}, {0, 13}, {1, 13}}},
}};

// Chips run six to a row and 96 to a column of the picture. Chip 25 has c = 7, so x = 208 and y =
// 16, giving {26, 2}; chip 114 has c = 96 and starts the next column at {36, 0}.
TChipCell LowerChipCell(int32_t chip) {
  const int32_t c = chip - kFirstLowerChip;
  const int32_t x = 192 + 96 * (c / 96) + 16 * (c % 6);
  const int32_t y = 16 * ((c % 96) / 6);
  return TChipCell{static_cast<uint8_t>(x / kQuarterSize), static_cast<uint8_t>(y / kQuarterSize)};
}

// The upper chips begin halfway down a column whose first 48 places belong to lower chips, hence
// the 48 added. Chip 0 lands at x = 288, y = 128, or {36, 16}, and chip 48 at the top of the next
// column, {48, 0}. The column within a row needs no such shift, since 48 is a multiple of 6.
TChipCell UpperChipCell(int32_t chip) {
  const int32_t x = 288 + 96 * ((chip + 48) / 96) + 16 * (chip % 6);
  const int32_t y = 16 * (((chip + 48) % 96) / 6);
  return TChipCell{static_cast<uint8_t>(x / kQuarterSize), static_cast<uint8_t>(y / kQuarterSize)};
}

// Slow water changes its step every 24 ticks, fast water every 12. At tick 72 slow water has t =
// 3, which is frame 0 in the three-step cycle and frame 1 in the back-and-forth one.
int32_t WaterFrame(int32_t tick, bool fast, bool threeSteps) {
  const int32_t t = tick / (fast ? 12 : 24);
  if (threeSteps) {
    return PositiveMod(t, 3);
  }
  constexpr std::array<int32_t, 4> kBackAndForth{0, 1, 2, 1};
  // The remainder must not be negative here, because the cast to size_t would turn it into an
  // index far past the array.
  return kBackAndForth[static_cast<size_t>(PositiveMod(t, 4))];
}

int32_t AnimatedTileFrame(int32_t tick) {
  return PositiveMod(tick / 6, 4);
}

// TVekChipSetGraphic

TVekChipSetGraphic::TVekChipSetGraphic() : Sheet(std::make_unique<TTavlenSheet>()) {
  // The chip tables keep their default values until the first load under a non-empty name, since
  // FileName starts empty and an equal name returns early.
  Sheet->SetSize(kChipSetWidth, kChipSetHeight);
}

TVekChipSetGraphic::~TVekChipSetGraphic() = default;

void TVekChipSetGraphic::SetChipSet(TVekChipSetItem* item) {
  ChipSet = item;
  LoadGraphic(item != nullptr ? item->GraphicName : std::string());
}

void TVekChipSetGraphic::LoadGraphic(const std::string& fileName) {
  // The comparison is exact, so the same name in other letter case loads again, while a file
  // changed on disk under the same name is not read again.
  if (fileName == FileName) {
    return;
  }
  // Stored before loading, so after a failed load a repeated call with this name returns above
  // without another try.
  FileName = fileName;
  // Cleared first so that a name without a file does not go on showing the previous picture.
  Sheet->Clear();
  try {
    const std::string path = FindAsset(fileName, "ChipSet", ImageExts);
    if (!path.empty()) {
      std::unique_ptr<TStream> stream = OpenGameFile(path);
      Sheet->LoadFromStreamAt(*stream, Point(0, 0), true);
    }
  } catch (...) {
    // The tables must describe what the sheet now holds, not the previous picture.
    MeasureChips();
    throw;
  }
  MeasureChips();
}

void TVekChipSetGraphic::MeasureChips() {
  const TTavlenSheet& sheet = *Sheet;
  // One result serves all three water kinds: a single pixel that is not opaque in either area
  // makes each of them count as not opaque.
  const bool waterOpaque =
      sheet.RectAllOpaque(Rect(0, 0, 96, 64)) && sheet.RectAllOpaque(Rect(0, 64, 48, 128));
  for (int32_t i = 0; i < kFirstAnimatedChip; ++i) {
    LowerChips[static_cast<size_t>(i)].AllOpaque = waterOpaque;
  }
  for (int32_t k = 0; k < kFirstAutoTileChip - kFirstAnimatedChip; ++k) {
    // The strip holds the four frames of tile k, so the tile counts as opaque only if every frame
    // is. Tile 1 covers x 64..79.
    const int32_t x = 48 + 16 * k;
    LowerChips[static_cast<size_t>(kFirstAnimatedChip + k)].AllOpaque =
        sheet.RectAllOpaque(Rect(x, 64, x + 16, 128));
  }
  for (int32_t i = kFirstAutoTileChip; i < kFirstLowerChip; ++i) {
    TLowerChip& chip = LowerChips[static_cast<size_t>(i)];
    chip.Cell = ChipBaseCells[static_cast<size_t>(i)];
    // A block continues the first block whose top-left cell shows what this block's second cell shows.
    const TRect continued = CellRect(Offset(chip.Cell, 2, 0), kChipSize, kChipSize);
    // Reset before the search, because a link found in the previous picture would otherwise
    // survive when nothing matches. The search includes the block itself and stores a chip number,
    // not a block number.
    chip.LinkedBlock = -1;
    for (int32_t j = kFirstAutoTileChip; j < kFirstLowerChip; ++j) {
      if (sheet.SamePixels(CellRect(ChipBaseCells[static_cast<size_t>(j)], kChipSize, kChipSize),
                           continued)) {
        chip.LinkedBlock = j;
        break;
      }
    }
    // Covers the whole 48x64 block, so the answer holds for every pattern cut from it.
    chip.AllOpaque = sheet.RectAllOpaque(CellRect(chip.Cell, 48, 64));
  }
  for (int32_t i = kFirstLowerChip; i < kLowerChipCount; ++i) {
    TLowerChip& chip = LowerChips[static_cast<size_t>(i)];
    chip.Cell = LowerChipCell(i);
    const TRect cell = CellRect(chip.Cell, kChipSize, kChipSize);
    chip.AllTransparent = sheet.RectAllTransparent(cell);
    chip.AllOpaque = sheet.RectAllOpaque(cell);
  }
  for (int32_t u = 0; u < kUpperChipCount; ++u) {
    TUpperChip& chip = UpperChips[static_cast<size_t>(u)];
    chip.Cell = UpperChipCell(u);
    chip.AllTransparent = sheet.RectAllTransparent(CellRect(chip.Cell, kChipSize, kChipSize));
  }
}

int32_t TVekChipSetGraphic::LinkedAutoTile(int32_t chipIndex) const {
  if (chipIndex < 0 || chipIndex >= kFirstLowerChip) {
    return -1;
  }
  return LowerChips[static_cast<size_t>(chipIndex)].LinkedBlock;
}

void TVekChipSetGraphic::SetColorKey(bool enabled) {
  Sheet->ColorKey = enabled;
}

void TVekChipSetGraphic::SetTransparency(int32_t level) {
  // Computed in 64 bits and then clamped: a negative level gives 255, and level 9 or more gives 0.
  Sheet->Opacity = static_cast<int32_t>(std::clamp<int64_t>(255 - int64_t{30} * level, 0, 255));
}

bool TVekChipSetGraphic::IsTileOpaque(int32_t tileId) const {
  int32_t chip = -1;
  // Below 0 the water rule still applies, so -999..-1 read chip 0 and lower ids no chip at all.
  if (tileId < kFirstAnimatedTileId) {
    // Division goes toward zero: -5 gives chip 0, while -1000 gives -1 and is refused by the range
    // test at the end.
    chip = tileId / 1000;
  } else if (tileId >= kFirstAnimatedTileId && tileId < kFirstAutoTileId) {
    chip = (tileId - kFirstAnimatedTileId) / kTilesPerBlock + kFirstAnimatedChip;
  } else if (tileId >= kFirstAutoTileId && tileId < kFirstLowerChipTileId) {
    chip = (tileId - kFirstAutoTileId) / kTilesPerBlock + kFirstAutoTileChip;
  } else if (tileId >= kFirstLowerChipTileId &&
             tileId < kFirstLowerChipTileId + kLowerChipCount - kFirstLowerChip) {
    // Plain lower chips follow the 18 water, animated and autotile chips in LowerChips, so the
    // first plain id maps to index 18.
    chip = tileId - (kFirstLowerChipTileId - kFirstLowerChip);
  }
  return chip >= 0 && chip < kLowerChipCount && LowerChips[static_cast<size_t>(chip)].AllOpaque;
}

// The branches test the id ranges from the highest down, so each needs only its lower bound;
// reordering them would send ids to the wrong kind.
void TVekChipSetGraphic::DrawTile(TTavlenBoard& board, int32_t x, int32_t y, int32_t size, bool editorMode,
                                  int32_t tileId, int32_t tick) {
  (void)editorMode;
  if (tileId < 0 || tileId >= 2 * kFirstUpperTileId) {
    return;
  }
  if (tileId >= kFirstUpperTileId) {
    // Ids past the last upper chip draw that last chip, as the clamp keeps the index inside the
    // array.
    const TUpperChip& chip =
        UpperChips[static_cast<size_t>(std::clamp(tileId - kFirstUpperTileId, 0, kUpperChipCount - 1))];
    // A fully transparent chip is skipped only while the colour key is on; with the key off it is
    // drawn like any other.
    if (!(chip.AllTransparent && Sheet->ColorKey)) {
      DrawCell(board, x, y, size, chip.Cell);
    }
  } else if (tileId >= kFirstLowerChipTileId) {
    // Only the upper end needs limiting, because this branch already guarantees an index of at
    // least kFirstLowerChip.
    const int32_t c = std::min(tileId - (kFirstLowerChipTileId - kFirstLowerChip), kLowerChipCount - 1);
    const TLowerChip& chip = LowerChips[static_cast<size_t>(c)];
    if (!(chip.AllTransparent && Sheet->ColorKey)) {
      DrawCell(board, x, y, size, chip.Cell);
    }
  } else if (tileId >= kFirstAutoTileId) {
    // Only the twelve blocks have cells; ids past them draw nothing.
    const int32_t chip = kFirstAutoTileChip + (tileId - kFirstAutoTileId) / kTilesPerBlock;
    if (chip < kFirstLowerChip) {
      // The remainder is taken from the whole id, so it is the place within the block only while
      // kFirstAutoTileId is a multiple of kTilesPerBlock.
      DrawQuarters(board, x, y, size, ChipBaseCells[static_cast<size_t>(chip)],
                   AutoTileQuarters[static_cast<size_t>(tileId % kTilesPerBlock)]);
    }
  } else if (tileId >= kFirstAnimatedTileId) {
    // Ids past the third tile read on along the base cells; past the table they draw nothing.
    const int32_t chip = kFirstAnimatedChip + (tileId - kFirstAnimatedTileId) / kTilesPerBlock;
    if (chip < kFirstLowerChip) {
      const TChipCell base = ChipBaseCells[static_cast<size_t>(chip)];
      // Frames lie 16 pixels, or two units, below one another: frame 3 of the first tile is at {6,
      // 14}, pixel row 112.
      DrawCell(board, x, y, size, Offset(base, 0, 2 * AnimatedTileFrame(tick)));
    }
  } else {
    DrawWater(board, x, y, size, tileId, tick);
  }
}

void TVekChipSetGraphic::DrawWater(TTavlenBoard& board, int32_t x, int32_t y, int32_t size, int32_t tileId,
                                   int32_t tick) {
  static const std::array<const TQuarterTable*, kWaterKinds> kTables{&WaterQuarters, &ShallowWaterQuarters,
                                                                     &DeepWaterQuarters};
  // The caller passes only ids from 0 up to the first animated tile, which keeps the kind within
  // the three tables.
  const size_t kind = static_cast<size_t>(tileId / 1000);
  // A copy, since corners and the frame shift change the quarters while the shared table must stay
  // as it is.
  TTileQuarters quarters = (*kTables[kind])[static_cast<size_t>(tileId % kTilesPerBlock)];
  const int32_t corners = (tileId % 1000) / kTilesPerBlock;
  for (size_t q = 0; q < quarters.size(); ++q) {
    // The bits follow quarter order, so 4 is the bottom left and 8 the bottom right, unlike the
    // pattern numbers of the tables. A value of 5 replaces both left quarters.
    if ((corners & (1 << q)) != 0) {
      quarters[q] = WaterCornerQuarters[kind][q];
    }
  }
  // Without a tile set record the water runs slowly and back and forth.
  const bool fast = ChipSet != nullptr && ChipSet->WaterFast != 0;
  const bool threeSteps = ChipSet != nullptr && ChipSet->WaterThreeSteps != 0;
  const int32_t frame = WaterFrame(tick, fast, threeSteps);
  for (TChipCell& q : quarters) {
    // Frames lie two units apart, so frame 2 moves {0, 8} to {4, 8}. The corner pieces have been
    // put in by now and move along with the rest.
    q = Offset(q, 2 * frame, 0);
  }
  DrawQuarters(board, x, y, size, TChipCell{0, 0}, quarters);
}

void TVekChipSetGraphic::DrawCell(TTavlenBoard& board, int32_t x, int32_t y, int32_t size, TChipCell cell) {
  board.StretchDraw(Rect(x, y, x + size, y + size), *Sheet, CellRect(cell, kChipSize, kChipSize));
}

void TVekChipSetGraphic::DrawQuarters(TTavlenBoard& board, int32_t x, int32_t y, int32_t size, TChipCell base,
                                      const TTileQuarters& quarters) {
  const int32_t half = size / 2;
  if (Contiguous(quarters)) {
    const TRect source = CellRect(Offset(base, quarters[0].X, quarters[0].Y), kChipSize, kChipSize);
    // Uses 2 * half and not size, so that an odd size covers the same area as the four separate
    // quarters: size 15 fills 14 pixels either way.
    board.StretchDraw(Rect(x, y, x + 2 * half, y + 2 * half), *Sheet, source);
    return;
  }
  for (size_t q = 0; q < quarters.size(); ++q) {
    // An odd q is a right quarter, and q of 2 or more a bottom one, matching the order of the
    // tables.
    const int32_t left = x + (q % 2 == 0 ? 0 : half);
    const int32_t top = y + (q < 2 ? 0 : half);
    const TRect source = CellRect(Offset(base, quarters[q].X, quarters[q].Y), kQuarterSize, kQuarterSize);
    board.StretchDraw(Rect(left, top, left + half, top + half), *Sheet, source);
  }
}

// The layers

TTileGridOrigin TileGridOriginAt(int32_t scrollX, int32_t scrollY) {
  // A cell is 16 pixels or 256 scroll units. Scroll 1000 is pixel 62: column 3, offset 14. Scroll
  // -40 gives column 0 and offset -2, so the grid moves 2 pixels to the right and column -1 fills
  // the gap.
  return TTileGridOrigin{scrollX / 256, scrollY / 256, (scrollX / 16) % 16, (scrollY / 16) % 16};
}

void DrawTileGrid(TTavlenBoard& board, TVekChipSetGraphic& graphic, const TTileGridOrigin& origin,
                  int32_t tick, const TTileLookup& lowerTile, const TTileLookup& upperTile, TTilePass pass) {
  const TVekChipSetItem* chipSet = graphic.ChipSet;
  auto wanted = [&](int32_t flags) {
    if (pass == tpAll) {
      return true;
    }
    // Both sides are booleans: the pass below the characters wants the flag clear, the pass above
    // them wants it set.
    return ((flags & cfAbove) != 0) == (pass == tpAboveCharacters);
  };
  for (int32_t r = kGridFirstRow; r <= kGridLastRow; ++r) {
    for (int32_t c = kGridFirstColumn; c <= kGridLastColumn; ++c) {
      const int32_t mapX = origin.Column + c;
      const int32_t mapY = origin.Row + r;
      const int32_t lower = lowerTile(mapX, mapY);
      if (lower < 0) {
        continue;
      }
      const int32_t x = kChipSize * c - origin.OffsetX;
      const int32_t y = kChipSize * r - origin.OffsetY;
      // Each layer is judged by its own flags, so the two tiles of one cell may be drawn in
      // different passes.
      if (wanted(chipSet != nullptr ? chipSet->LowerFlagsOfTile(lower) : 0)) {
        graphic.DrawTile(board, x, y, kChipSize, false, lower, tick);
      }
      const int32_t upper = upperTile(mapX, mapY);
      if (upper >= 0 && wanted(chipSet != nullptr ? chipSet->UpperFlagsOfTile(upper) : 0)) {
        // Drawn after the lower tile so that it lies on top of it.
        graphic.DrawTile(board, x, y, kChipSize, false, upper, tick);
      }
    }
  }
}

void DrawMapLayers(TTavlenBoard& board, TVekChipSetGraphic& graphic, const TVekMapLayer& lower,
                   const TVekMapLayer& upper, const TTileGridOrigin& origin, int32_t tick, TTilePass pass) {
  // The lambdas hold references to the layers, which is enough because the lookups are used only
  // during this call. They are also asked for cells outside the map, such as column -1 at scroll
  // 0.
  DrawTileGrid(
      board, graphic, origin, tick, [&](int32_t x, int32_t y) { return lower.GetTile(x, y); },
      [&](int32_t x, int32_t y) { return upper.GetTile(x, y); }, pass);
}

}  // namespace qw
