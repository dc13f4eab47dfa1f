/*
 * Fits terrain tiles to their surroundings. A paint turns the pen tile into a chip, compares it
 * with the eight chips around it, packs the differences into a mask and looks up the pattern for
 * that mask. The reverse table recovers a mask from a stored pattern, so a neighbour can keep the
 * bits the paint did not touch. The layer reads its cells with wrapping but writes them without,
 * so coordinates are normalized before a store. The closing functions name map files and delete
 * their temporary copies.
 */
#include "data/MapEditUtils.h"

#include <algorithm>
#include <cstdio>

#include <sys/stat.h>

#include "data/HelperUtils.h"
#include "platform/Streams.h"

namespace qw {

namespace {

// Wraps to 32 bits as the stored formats do, without signed overflow.
constexpr int32_t Wrap32(int64_t value) {
  // The unsigned casts reduce modulo 2^32: -3000000000 becomes 1294967296.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

// Numbers the patterns in groups by how many sides are blocked: 0 to 15 for none, 16 to 31 for
// one, 32 to 41 for two, 42 to 45 for three, 46 for four. Within a group only the corners between
// two open sides add to the number.
constexpr uint8_t ComputePatternOfMask(uint8_t mask) {
  const bool left = mask & nbLeft;
  const bool up = mask & nbUp;
  const bool right = mask & nbRight;
  const bool down = mask & nbDown;
  const bool ul = mask & nbUpperLeft;
  const bool ur = mask & nbUpperRight;
  const bool lr = mask & nbLowerRight;
  const bool ll = mask & nbLowerLeft;
  const int sides = left + up + right + down;
  if (sides == 0) {
    return mask & 15;
  }
  // Each blocked side owns four numbers, chosen by the two corners opposite it. Mask 18 (left and
  // upper right) gives 16 + 1 = 17.
  if (sides == 1) {
    if (left)
      return 16 + ur + 2 * lr;
    if (up)
      return 20 + lr + 2 * ll;
    if (right)
      return 24 + ll + 2 * ul;
    return 28 + ul + 2 * ur;
  }
  if (sides == 2) {
    if (left && right)
      return 32;
    if (up && down)
      return 33;
    // Two adjacent blocked sides leave one corner between open sides, so each such pair has two
    // numbers.
    if (up && left)
      return 34 + lr;
    if (up && right)
      return 36 + ll;
    if (down && right)
      return 38 + ul;
    return 40 + ur;  // down and left
  }
  if (sides == 3) {
    if (!down)
      return 42;
    if (!right)
      return 43;
    if (!up)
      return 44;
    return 45;  // up, down, right
  }
  return 46;
}

constexpr std::array<uint8_t, 256> kPatternOfMask = [] {
  std::array<uint8_t, 256> table{};
  for (int mask = 0; mask < 256; ++mask) {
    table[mask] = ComputePatternOfMask(static_cast<uint8_t>(mask));
  }
  return table;
}();

constexpr std::array<uint8_t, 49> kMaskOfPattern = [] {
  std::array<uint8_t, 49> table{};
  for (int mask = 0; mask < 256; ++mask) {
    const uint8_t pattern = kPatternOfMask[mask];
    // Several masks share a pattern, and the largest has all the ignored corners set. Pattern 16
    // comes from 16, 17, 24 and 25, so 25 is kept.
    table[pattern] = std::max<uint8_t>(table[pattern], static_cast<uint8_t>(mask));
  }
  return table;
}();

// The neighbours of a cell with their mask bits.
struct TNeighbour {
  int32_t Dx;
  int32_t Dy;
  uint8_t Bit;
};
constexpr std::array<TNeighbour, 8> kNeighbours = {{
    {-1, -1, nbUpperLeft},
    {1, -1, nbUpperRight},
    {1, 1, nbLowerRight},
    {-1, 1, nbLowerLeft},
    {-1, 0, nbLeft},
    {0, -1, nbUp},
    {1, 0, nbRight},
    {0, 1, nbDown},
}};

// The neighbours refitted after a paint, in order, with the bits of theirs that the painted cell affects.
struct TRefit {
  int32_t Dx;
  int32_t Dy;
  uint8_t Recompute;
};
// A diagonal neighbour recomputes only the corner facing the painted cell. A side neighbour
// recomputes that side and both corners next to it, because a stored pattern does not record
// corners beside a blocked side. The cell above therefore uses 128 + 8 + 4 = 140.
constexpr std::array<TRefit, 8> kRefits = {{
    {-1, -1, 4},
    {0, -1, 140},
    {1, -1, 8},
    {-1, 0, 70},
    {1, 0, 25},
    {-1, 1, 2},
    {0, 1, 35},
    {1, 1, 1},
}};

// A coordinate brought into 0..size-1 on a wrapping axis; unchanged when size is 0 (no cell there).
int32_t WrapCoordinate(int32_t value, int32_t size) {
  if (size <= 0) {
    return value;
  }
  // The remainder takes the sign of value, so -1 with size 20 gives -1 and then 19.
  const int32_t wrapped = value % size;
  return wrapped < 0 ? wrapped + size : wrapped;
}

}  // namespace

// Integer division drops the pattern and corner part of a block: 4057 gives 57 / 50 + 6 = 7.
int32_t TileIdToChipIndex(int32_t tileId) {
  if (tileId < 0) {
    return -1;
  }
  if (tileId < kFirstAnimatedTileId) {
    return tileId / 1000;
  }
  if (tileId < kFirstAutoTileId) {
    return (tileId - kFirstAnimatedTileId) / kTilesPerBlock + kFirstAnimatedChip;
  }
  if (tileId < kFirstLowerChipTileId) {
    return (tileId - kFirstAutoTileId) / kTilesPerBlock + kFirstAutoTileChip;
  }
  return tileId - (kFirstLowerChipTileId - kFirstLowerChip);
}

int32_t ChipIndexToTileId(int32_t chipIndex) {
  if (chipIndex < kFirstAnimatedChip) {
    return Wrap32(int64_t{chipIndex} * 1000);
  }
  if (chipIndex < kFirstAutoTileChip) {
    return kFirstAnimatedTileId + (chipIndex - kFirstAnimatedChip) * kTilesPerBlock;
  }
  if (chipIndex < kFirstLowerChip) {
    return kFirstAutoTileId + (chipIndex - kFirstAutoTileChip) * kTilesPerBlock;
  }
  return Wrap32(int64_t{chipIndex} + (kFirstLowerChipTileId - kFirstLowerChip));
}

// Constant-initialised, so they are ready before any other start-up code runs.
constinit const TByteTable<256> PatternOfMask{kPatternOfMask};
constinit const TByteTable<49> MaskOfPattern{kMaskOfPattern};

// TPlainChipSetGraphic

TPlainChipSetGraphic::TPlainChipSetGraphic() {
  // Entries 0 to 5 keep the 0 from the member initializer; only the autotile entries start as
  // unlinked.
  for (int32_t chip = kFirstAutoTileChip; chip < kFirstLowerChip; ++chip) {
    FLinks[static_cast<size_t>(chip)] = -1;
  }
}

int32_t TPlainChipSetGraphic::LinkedAutoTile(int32_t chipIndex) const {
  if (chipIndex < 0 || chipIndex >= kFirstLowerChip) {
    return -1;
  }
  return FLinks[static_cast<size_t>(chipIndex)];
}

void TPlainChipSetGraphic::SetLink(int32_t chip, int32_t linked) {
  if (chip >= kFirstAutoTileChip && chip < kFirstLowerChip) {
    FLinks[static_cast<size_t>(chip)] = linked;
  }
}

// TVekMapLayer

bool TVekMapLayer::Normalize(int32_t& x, int32_t& y) const {
  // The coordinates are changed in place, even when the result is false.
  if (WrapX) {
    x = WrapCoordinate(x, Width);
  }
  if (WrapY) {
    y = WrapCoordinate(y, Height);
  }
  return Contains(x, y);
}

int32_t TVekMapLayer::GetTile(int32_t x, int32_t y) const {
  if (!Normalize(x, y)) {
    return -1;
  }
  return Cells[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(Width)];
}

void TVekMapLayer::SetTile(int32_t x, int32_t y, int32_t id) {
  if (Contains(x, y)) {
    Cells[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(Width)] =
        static_cast<uint16_t>(id);
  }
}

void TVekMapLayer::Resize(int32_t width, int32_t height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  std::vector<uint16_t> cells(static_cast<size_t>(width) * static_cast<size_t>(height), FillTile);
  const int32_t keptWidth = std::min(width, Width);
  const int32_t keptHeight = std::min(height, Height);
  // Rows are copied one by one because their offsets depend on the width. Width and Height must
  // keep their old values until this loop is done, as it reads the old cells through them.
  for (int32_t y = 0; y < keptHeight; ++y) {
    const auto from = Cells.begin() + static_cast<ptrdiff_t>(y) * Width;
    std::copy(from, from + keptWidth, cells.begin() + static_cast<ptrdiff_t>(y) * width);
  }
  Cells = std::move(cells);
  Width = width;
  Height = height;
}

void TVekMapLayer::Fill() {
  std::fill(Cells.begin(), Cells.end(), FillTile);
}

void TVekMapLayer::Reset() {
  Resize(kDefaultWidth, kDefaultHeight);
  // Resize keeps overlapping cells, so the old content has to be overwritten separately.
  Fill();
}

// Decides whether neighbour counts as the same terrain as chip. A cell outside the layer arrives
// as -1 and does, so terrain runs on past the edge. The link is looked up on the neighbour, so the
// relation can hold in one direction only.
bool TVekMapLayer::Continues(int32_t chip, int32_t neighbour) const {
  if (neighbour == -1 || neighbour == chip) {
    return true;
  }
  if (FGraphic != nullptr && FGraphic->LinkedAutoTile(neighbour) == chip) {
    return true;
  }
  // Water and animated tiles all join each other.
  return chip < kFirstAutoTileChip && neighbour < kFirstAutoTileChip;
}

// Expects coordinates already normalized and the final merged mask. Only chips 0 and 1 consult the
// mask; other chips than the three water kinds get 0.
uint8_t TVekMapLayer::WaterCorners(int32_t chip, int32_t x, int32_t y, uint8_t mask) const {
  const int32_t up = ChipAt(x, y - 1);
  const int32_t down = ChipAt(x, y + 1);
  const int32_t left = ChipAt(x - 1, y);
  const int32_t right = ChipAt(x + 1, y);
  uint8_t corners = 0;
  if (chip == 0 || chip == 1) {
    // Shallow water shows a corner piece where deep water meets it on both sides.
    const auto deep = [](int32_t a, int32_t b) { return a == kDeepWaterChip && b == kDeepWaterChip; };
    if (!(mask & nbUpperLeft) && deep(up, left))
      corners |= wcUpperLeft;
    if (!(mask & nbUpperRight) && deep(up, right))
      corners |= wcUpperRight;
    if (!(mask & nbLowerLeft) && deep(down, left))
      corners |= wcLowerLeft;
    if (!(mask & nbLowerRight) && deep(down, right))
      corners |= wcLowerRight;
  } else if (chip == kDeepWaterChip) {
    // Deep water shows one where the corner's three cells are all shallower (or outside the layer).
    const auto shallow = [](int32_t a, int32_t b, int32_t c) {
      return a < kDeepWaterChip && b < kDeepWaterChip && c < kDeepWaterChip;
    };
    if (shallow(up, left, ChipAt(x - 1, y - 1)))
      corners |= wcUpperLeft;
    if (shallow(up, right, ChipAt(x + 1, y - 1)))
      corners |= wcUpperRight;
    if (shallow(down, left, ChipAt(x - 1, y + 1)))
      corners |= wcLowerLeft;
    if (shallow(down, right, ChipAt(x + 1, y + 1)))
      corners |= wcLowerRight;
  }
  return corners;
}

void TVekMapLayer::FitCell(int32_t x, int32_t y, int32_t tileId, uint8_t recompute) {
  if (!Normalize(x, y)) {
    return;
  }
  const bool patterned = tileId >= 0 && tileId < kFirstLowerChipTileId;
  // Offset 49 in a block is treated as pattern 0 of the same block.
  if (patterned && tileId % kTilesPerBlock == 49) {
    tileId -= 49;
  }
  const int32_t chip = TileIdToChipIndex(tileId);
  // Corner sets are whole multiples of 50, so the remainder is the pattern for water too. Plain
  // chips have none and start from 0.
  const uint8_t old = patterned ? MaskOfPattern(tileId % kTilesPerBlock) : 0;
  uint8_t bits = 0;
  for (const TNeighbour& n : kNeighbours) {
    if (!Continues(chip, ChipAt(x + n.Dx, y + n.Dy))) {
      bits |= n.Bit;
    }
  }
  // Fresh bits are taken where recompute is set, old ones elsewhere. With bits 128, recompute 140
  // and old 16 the mask is 144, down and left, which gives pattern 40.
  const uint8_t mask = static_cast<uint8_t>((bits & recompute) | (old & ~recompute));
  int32_t id = ChipIndexToTileId(chip);
  // Plain and upper chips get no pattern and return to their own id: 10000 becomes chip 5018 and
  // then 10000 again.
  if (id < kFirstLowerChipTileId) {
    id += PatternOfMask(mask);
  }
  if (chip < kFirstAnimatedChip) {
    // Corners reach at most 15, so the id grows by at most 750 + 46 and stays within its water
    // kind's 1000 ids.
    id += WaterCorners(chip, x, y, mask) * kTilesPerBlock;
  }
  if (id != GetTile(x, y)) {
    SetTile(x, y, id);
  }
}

void TVekMapLayer::PaintTile(int32_t x, int32_t y) {
  // The painted cell is stored first, because the neighbours compare themselves with its new chip.
  // All its bits are computed afresh, as the pen's own pattern says nothing about this place.
  FitCell(x, y, PenTile, 255);
  for (const TRefit& refit : kRefits) {
    int32_t nx = x + refit.Dx;
    int32_t ny = y + refit.Dy;
    if (Normalize(nx, ny)) {
      // The tile is read inside the loop, so a cell met twice on a narrow wrapping layer builds on
      // its previous refit.
      FitCell(nx, ny, GetTile(nx, ny), refit.Recompute);
    }
  }
}

// Map files

std::string MapFileName(int32_t mapId) {
  char name[32];
  // The precision pads the digits and not the sign: 7 gives Map0007.vkm and -5 gives Map-0005.vkm.
  std::snprintf(name, sizeof name, "Map%.4d.vkm", mapId);
  return name;
}

std::string TempMapFolder() {
  std::string folder;
  GetTempFolder(folder);
  return folder + "QWG_TEMP/";
}

bool DeleteTempMapFile(int32_t mapId) {
  try {
    const std::string folder = TempMapFolder();
    struct stat info {};
    // A link standing for the folder could point anywhere; only a real folder of ours is looked into.
    if (::lstat(folder.substr(0, folder.size() - 1).c_str(), &info) != 0) {
      return true;
    }
    if (!S_ISDIR(info.st_mode)) {
      return false;
    }
    return DeleteFile(folder + MapFileName(mapId));
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace qw
