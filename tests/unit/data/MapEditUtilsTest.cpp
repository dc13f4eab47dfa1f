/*
 * Checks the arithmetic that turns map tile ids into chip indexes and back, and the fitting that
 * picks a tile's pattern from its eight neighbours. A mask has one bit per neighbour that differs,
 * PatternOfMask turns it into a pattern, and the fitted id is the chip's base id plus that
 * pattern. The layer tests write raw cells with SetTile, call PaintTile or FitCell, and read the
 * result with GetTile. ExpectedPattern derives the pattern separately from a rule table, so the
 * fitting code is not compared with itself.
 */
#include <string>

#include <gtest/gtest.h>

#include "data/MapEditUtils.h"

namespace qw {
namespace {

struct TIdCase {
  int32_t TileId;
  int32_t ChipIndex;
};

class TileIdToChipIndexTable : public testing::TestWithParam<TIdCase> {};

TEST_P(TileIdToChipIndexTable, GivesTheLowerChipOfEveryRange) {
  EXPECT_EQ(TileIdToChipIndex(GetParam().TileId), GetParam().ChipIndex);
}

// Below 3000 a chip spans 1000 ids, from 3000 to 4999 it spans 50, and from 5000 up the index is
// id - 4982. The 50-wide count restarts at 4000: 3999 gives 3 + 999 / 50 = 22, while 4000 gives 6,
// the same as 3150.
INSTANTIATE_TEST_SUITE_P(RangeBoundaries, TileIdToChipIndexTable,
                         testing::Values(TIdCase{-32768, -1}, TIdCase{-5, -1}, TIdCase{-1, -1}, TIdCase{0, 0},
                                         TIdCase{999, 0}, TIdCase{1000, 1}, TIdCase{1999, 1},
                                         TIdCase{2000, 2}, TIdCase{2999, 2}, TIdCase{3000, 3},
                                         TIdCase{3049, 3}, TIdCase{3050, 4}, TIdCase{3149, 5},
                                         TIdCase{3150, 6}, TIdCase{3999, 22}, TIdCase{4000, 6},
                                         TIdCase{4049, 6}, TIdCase{4050, 7}, TIdCase{4599, 17},
                                         TIdCase{4600, 18}, TIdCase{4999, 25}, TIdCase{5000, 18},
                                         TIdCase{5143, 161}, TIdCase{5144, 162}, TIdCase{9999, 5017},
                                         TIdCase{10000, 5018}, TIdCase{10143, 5161}, TIdCase{65535, 60553}));

class ChipIndexToTileIdTable : public testing::TestWithParam<TIdCase> {};

TEST_P(ChipIndexToTileIdTable, GivesTheBaseIdOfEveryChipKind) {
  EXPECT_EQ(ChipIndexToTileId(GetParam().ChipIndex), GetParam().TileId);
}

INSTANTIATE_TEST_SUITE_P(RangeBoundaries, ChipIndexToTileIdTable,
                         testing::Values(TIdCase{-1000, -1}, TIdCase{0, 0}, TIdCase{1000, 1},
                                         TIdCase{2000, 2}, TIdCase{3000, 3}, TIdCase{3050, 4},
                                         TIdCase{3100, 5}, TIdCase{4000, 6}, TIdCase{4050, 7},
                                         TIdCase{4550, 17}, TIdCase{5000, 18}, TIdCase{5143, 161},
                                         TIdCase{10000, 5018}));

// The round trip starts from the chip because the other way loses the pattern: id 4599 gives chip
// 17, whose base id is 4550.
TEST(ChipIndexToTileId, IsTheInverseOfTileIdToChipIndexOnEveryLowerChip) {
  for (int32_t chip = 0; chip < kLowerChipCount; ++chip) {
    EXPECT_EQ(TileIdToChipIndex(ChipIndexToTileId(chip)), chip) << chip;
  }
}

TEST(ChipIndexToTileId, WrapsWithoutOverflowAtTheEndsOfTheIntegerRange) {
  // 0x7FFFFFFF + 4982 is 0x80000000 + 4981. The expected sum is unsigned because signed overflow
  // is undefined in C++.
  EXPECT_EQ(ChipIndexToTileId(INT32_MAX), static_cast<int32_t>(0x80000000u + 4981));
  EXPECT_EQ(TileIdToChipIndex(INT32_MAX), INT32_MAX - 4982);
  ChipIndexToTileId(INT32_MIN);  // must not trip the sanitizer
}

// The pattern rule as a table: the sides that differ give a base pattern, and each corner whose two sides
// continue adds its weight.
struct TSideRule {
  uint8_t Sides;
  int32_t Base;
  std::vector<std::pair<uint8_t, int32_t>> CornerWeights;
};

// The 16 combinations of the four sides appear once each. A corner beside a differing side has no
// weight, since it does not change the pattern. Each base leaves room for the weights before it:
// left uses 16 to 19, so up starts at 20.
std::vector<TSideRule> SideRules() {
  const uint8_t l = nbLeft, u = nbUp, r = nbRight, d = nbDown;
  return {
      {0, 0, {{nbUpperLeft, 1}, {nbUpperRight, 2}, {nbLowerRight, 4}, {nbLowerLeft, 8}}},
      {l, 16, {{nbUpperRight, 1}, {nbLowerRight, 2}}},
      {u, 20, {{nbLowerRight, 1}, {nbLowerLeft, 2}}},
      {r, 24, {{nbLowerLeft, 1}, {nbUpperLeft, 2}}},
      {d, 28, {{nbUpperLeft, 1}, {nbUpperRight, 2}}},
      {static_cast<uint8_t>(l | r), 32, {}},
      {static_cast<uint8_t>(u | d), 33, {}},
      {static_cast<uint8_t>(u | l), 34, {{nbLowerRight, 1}}},
      {static_cast<uint8_t>(u | r), 36, {{nbLowerLeft, 1}}},
      {static_cast<uint8_t>(d | r), 38, {{nbUpperLeft, 1}}},
      {static_cast<uint8_t>(d | l), 40, {{nbUpperRight, 1}}},
      {static_cast<uint8_t>(u | l | r), 42, {}},
      {static_cast<uint8_t>(u | d | l), 43, {}},
      {static_cast<uint8_t>(d | l | r), 44, {}},
      {static_cast<uint8_t>(u | d | r), 45, {}},
      {static_cast<uint8_t>(u | d | l | r), 46, {}},
  };
}

// Left plus both right-hand corners gives 16 + 1 + 2 = 19. The final -1 is no pattern, so a
// missing rule would show as a mismatch.
int32_t ExpectedPattern(uint8_t mask) {
  const uint8_t sides = mask & (nbLeft | nbUp | nbRight | nbDown);
  for (const TSideRule& rule : SideRules()) {
    if (rule.Sides == sides) {
      int32_t pattern = rule.Base;
      for (const auto& [corner, weight] : rule.CornerWeights) {
        if (mask & corner) {
          pattern += weight;
        }
      }
      return pattern;
    }
  }
  return -1;
}

TEST(PatternOfMask, FollowsTheSideAndCornerRulesForEveryMask) {
  for (int mask = 0; mask < 256; ++mask) {
    EXPECT_EQ(PatternOfMask(static_cast<uint8_t>(mask)), ExpectedPattern(static_cast<uint8_t>(mask)))
        << "mask " << mask;
  }
}

TEST(PatternOfMask, ReadsAsATableByIndex) {
  EXPECT_EQ(PatternOfMask.size(), 256u);
  EXPECT_EQ(MaskOfPattern.size(), 49u);
  for (int32_t mask = 0; mask < 256; ++mask) {
    EXPECT_EQ(PatternOfMask[mask], PatternOfMask(mask));
  }
  EXPECT_EQ(PatternOfMask[nbLeft | nbUpperRight | nbLowerRight], 19);
  EXPECT_EQ(MaskOfPattern[46], 255);
  EXPECT_EQ(MaskOfPattern[47], 0);
  EXPECT_EQ(MaskOfPattern[48], 0);
}

// Masks that differ only in ignored corners share a pattern, and the inverse returns the one with
// all those corners set. Scanning up from mask + 1 proves that no larger mask fits.
TEST(MaskOfPattern, GivesTheLargestMaskOfEachPattern) {
  for (int32_t pattern = 0; pattern <= 46; ++pattern) {
    const uint8_t mask = MaskOfPattern(pattern);
    EXPECT_EQ(PatternOfMask(mask), pattern);
    for (int other = mask + 1; other < 256; ++other) {
      EXPECT_NE(PatternOfMask(static_cast<uint8_t>(other)), pattern) << pattern << " " << other;
    }
  }
  EXPECT_EQ(MaskOfPattern(0), 0);
  EXPECT_EQ(MaskOfPattern(16), nbLeft | nbUpperLeft | nbLowerLeft);
  EXPECT_EQ(MaskOfPattern(46), 255);
  // Patterns end at 46. The two spare table entries give 0, and so do 49 and -1, which lie outside
  // the table.
  EXPECT_EQ(MaskOfPattern(47), 0);
  EXPECT_EQ(MaskOfPattern(48), 0);
  EXPECT_EQ(MaskOfPattern(49), 0);
  EXPECT_EQ(MaskOfPattern(-1), 0);
}

// A layer of w x h cells, all `fill`.
struct TLayer {
  // Fill comes last: Resize runs before FillTile is set, so it cannot have put `fill` in the
  // cells.
  TLayer(int32_t w, int32_t h, uint16_t fill) : Layer(nullptr, 0) {
    Layer.Resize(w, h);
    Layer.FillTile = fill;
    Layer.Fill();
  }
  TVekMapLayer Layer;
};

constexpr uint16_t kAutoTile = 4000;  // autotile chip 6
constexpr uint16_t kOtherChip = 5000;

// Every one of the 256 neighbourhoods of an autotile cell gets the pattern of its mask.
class AutoTileFitting : public testing::TestWithParam<int> {};

TEST_P(AutoTileFitting, GivesThePatternOfTheNeighbourhood) {
  const auto mask = static_cast<uint8_t>(GetParam());
  TLayer t(3, 3, kAutoTile);
  // Positions are around the painted cell (1, 1), so (0, 0) is its upper-left neighbour and (2, 1)
  // its right one.
  const struct {
    int32_t X, Y;
    uint8_t Bit;
  } neighbours[] = {{0, 0, nbUpperLeft}, {2, 0, nbUpperRight}, {2, 2, nbLowerRight}, {0, 2, nbLowerLeft},
                    {0, 1, nbLeft},      {1, 0, nbUp},         {2, 1, nbRight},      {1, 2, nbDown}};
  for (const auto& n : neighbours) {
    t.Layer.SetTile(n.X, n.Y, (mask & n.Bit) ? kOtherChip : kAutoTile);
  }
  t.Layer.PenTile = kAutoTile;
  t.Layer.PaintTile(1, 1);
  EXPECT_EQ(t.Layer.GetTile(1, 1), kAutoTile + ExpectedPattern(mask));
}

INSTANTIATE_TEST_SUITE_P(EveryMask, AutoTileFitting, testing::Range(0, 256));

TEST(TVekMapLayer, AnAutoTileAmongOtherChipsIsIsolated) {
  TLayer t(5, 5, kOtherChip);
  t.Layer.PenTile = kAutoTile;
  t.Layer.PaintTile(2, 2);
  EXPECT_EQ(t.Layer.GetTile(2, 2), 4046);
}

TEST(TVekMapLayer, AnAutoTileInsideItsOwnBlockIsWhole) {
  TLayer t(5, 5, kOtherChip);
  t.Layer.PenTile = kAutoTile;
  // Painting also refits earlier cells, so the values below hold only once the whole block is
  // done: (1, 1) starts isolated at 4046 and ends at 4034.
  for (int32_t y = 1; y <= 3; ++y) {
    for (int32_t x = 1; x <= 3; ++x) {
      t.Layer.PaintTile(x, y);
    }
  }
  EXPECT_EQ(t.Layer.GetTile(2, 2), 4000);
  EXPECT_EQ(t.Layer.GetTile(1, 1), 4000 + 34);  // up and left differ, lower-right continues
  EXPECT_EQ(t.Layer.GetTile(2, 1), 4000 + 20);  // only up differs
  EXPECT_EQ(t.Layer.GetTile(3, 3), 4000 + 38);
}

TEST(TVekMapLayer, PaintingRefitsTheNeighboursThatTouchThePaintedCell) {
  TLayer t(4, 3, kOtherChip);
  t.Layer.PenTile = kAutoTile;
  t.Layer.PaintTile(1, 1);
  t.Layer.PaintTile(2, 1);
  EXPECT_EQ(t.Layer.GetTile(1, 1), 4043);  // up, down, left differ
  EXPECT_EQ(t.Layer.GetTile(2, 1), 4045);  // up, down, right differ
}

// Id 4049 is chip 6 with pattern 49, above the highest real pattern. The neighbours alone decide
// the result: 4000 where they all continue, 4046 where they all differ.
TEST(TVekMapLayer, APenWithPattern49IsFittedAsPattern0) {
  TLayer a(3, 3, kAutoTile);
  a.Layer.PenTile = 4049;
  a.Layer.PaintTile(1, 1);
  EXPECT_EQ(a.Layer.GetTile(1, 1), 4000);
  TLayer b(3, 3, kOtherChip);
  b.Layer.PenTile = 4049;
  b.Layer.PaintTile(1, 1);
  EXPECT_EQ(b.Layer.GetTile(1, 1), 4046);
}

// Neighbours outside the layer set no mask bit, so a lone cell keeps pattern 0 instead of becoming
// the isolated 46.
TEST(TVekMapLayer, CellsOutsideTheLayerContinueTheTerrain) {
  TLayer t(1, 1, kOtherChip);
  t.Layer.PenTile = 4100;
  t.Layer.PaintTile(0, 0);
  EXPECT_EQ(t.Layer.GetTile(0, 0), 4100);
}

TEST(TVekMapLayer, ALinkedAutoTileContinuesTheOneItLinksTo) {
  // Declared before the layer that receives its address, so it is destroyed after it.
  TPlainChipSetGraphic graphic;
  graphic.SetLink(7, 6);  // chip 7 (ids 4050..) continues chip 6
  TLayer t(3, 1, 4050);
  t.Layer.SetGraphic(&graphic);
  t.Layer.PenTile = kAutoTile;
  t.Layer.PaintTile(1, 0);
  EXPECT_EQ(t.Layer.GetTile(1, 0), kAutoTile);
  // The link goes one way only: chip 7 sees chip 6 as different.
  EXPECT_EQ(t.Layer.GetTile(0, 0), 4050 + 24);
}

TEST(TVekMapLayer, WaterAndAnimatedTilesJoinEachOtherButNotAutoTiles) {
  TLayer t(3, 3, 3050);  // animated tile 4
  t.Layer.SetTile(2, 1, kAutoTile);
  t.Layer.PenTile = 1000;  // shallow water
  t.Layer.PaintTile(1, 1);
  EXPECT_EQ(t.Layer.GetTile(1, 1), 1000 + 24);  // only the right side differs
}

TEST(TVekMapLayer, AnimatedTilesReceiveAPattern) {
  TLayer t(3, 3, kOtherChip);
  t.Layer.PenTile = 3100;
  t.Layer.PaintTile(1, 1);
  EXPECT_EQ(t.Layer.GetTile(1, 1), 3146);
}

// Ids from 5000 up carry no pattern and are stored as the pen gives them, but the cells around
// them are still refitted.
TEST(TVekMapLayer, PlainChipsArePaintedUnchanged) {
  TLayer t(3, 3, kAutoTile);
  t.Layer.PenTile = 5077;
  t.Layer.PaintTile(1, 1);
  EXPECT_EQ(t.Layer.GetTile(1, 1), 5077);
  EXPECT_EQ(t.Layer.GetTile(1, 0), 4000 + 28);  // the autotile above now ends below it
  t.Layer.PenTile = 10005;
  t.Layer.PaintTile(0, 0);
  EXPECT_EQ(t.Layer.GetTile(0, 0), 10005);
}

// Water ids hold a corner part times 50 between base and pattern. Deep water above and to the left
// gives corner 1, so the id is 50. The pattern stays 0 because both depths continue each other.
TEST(TVekMapLayer, ShallowWaterShowsACornerWhereDeepWaterMeetsItOnBothSides) {
  TLayer t(3, 3, 0);
  t.Layer.SetTile(1, 0, 2000);
  t.Layer.SetTile(0, 1, 2000);
  t.Layer.PenTile = 0;
  t.Layer.PaintTile(1, 1);
  EXPECT_EQ(t.Layer.GetTile(1, 1), 0 + 1 * 50 + 0);
}

TEST(TVekMapLayer, ShallowWaterCornerNeedsTheCornerToContinue) {
  TLayer t(3, 3, 0);
  t.Layer.SetTile(1, 0, 2000);
  t.Layer.SetTile(0, 1, 2000);
  t.Layer.SetTile(0, 0, 5000);  // the upper-left corner differs: no corner piece
  // The last argument says which neighbour bits to recompute, and 255 means all eight. Only the
  // upper-left bit gets set, which is pattern 1.
  t.Layer.FitCell(1, 1, 1000, 255);
  EXPECT_EQ(t.Layer.GetTile(1, 1), 1000 + 1);
}

// For deep water a corner shows where the cells around it are not deep. All four give 15 * 50 =
// 750. One deep cell at (2, 2) removes the lower-right corner even though the sides next to it are
// still shallow. Cells outside the layer count as not deep.
TEST(TVekMapLayer, DeepWaterShowsCornersTowardShallowerCells) {
  TLayer t(3, 3, 1000);
  t.Layer.FitCell(1, 1, 2000, 255);
  EXPECT_EQ(t.Layer.GetTile(1, 1), 2000 + 15 * 50);
  t.Layer.SetTile(2, 2, 2000);
  t.Layer.FitCell(1, 1, 2000, 255);
  EXPECT_EQ(t.Layer.GetTile(1, 1), 2000 + (wcUpperLeft | wcUpperRight | wcLowerLeft) * 50);
  TLayer alone(1, 1, 2000);
  alone.Layer.FitCell(0, 0, 2000, 255);
  EXPECT_EQ(alone.Layer.GetTile(0, 0), 2750);
}

// Pattern 46 stands for mask 255. Recomputing only the left bit clears it and leaves up, right and
// down set, which is pattern 45.
TEST(TVekMapLayer, FitKeepsTheBitsNotRecomputed) {
  TLayer t(3, 3, kAutoTile);
  // Neighbours all continue, but the stored pattern 46 is kept where the bits are not recomputed.
  t.Layer.FitCell(1, 1, 4046, nbLeft);
  EXPECT_EQ(t.Layer.GetTile(1, 1), 4000 + 45);
  t.Layer.FitCell(1, 1, 4046, 0);
  EXPECT_EQ(t.Layer.GetTile(1, 1), 4046);
}

// A negative remainder must be moved up into the range: 45 and -35 both reach column 5, and
// INT32_MIN % 20 is -8, so column 12.
TEST(TVekMapLayer, GetTileWrapsOnlyOnAWrappingAxis) {
  TLayer t(20, 15, 0);
  t.Layer.SetTile(19, 0, 1234);
  t.Layer.SetTile(5, 0, 4321);
  EXPECT_EQ(t.Layer.GetTile(-1, 0), -1);
  t.Layer.WrapX = true;
  EXPECT_EQ(t.Layer.GetTile(-1, 0), 1234);
  EXPECT_EQ(t.Layer.GetTile(45, 0), 4321);
  EXPECT_EQ(t.Layer.GetTile(-35, 0), 4321);
  EXPECT_EQ(t.Layer.GetTile(0, 15), -1);
  EXPECT_EQ(t.Layer.GetTile(INT32_MIN, 0), t.Layer.GetTile(((INT32_MIN % 20) + 20) % 20, 0));
  t.Layer.WrapY = true;
  EXPECT_EQ(t.Layer.GetTile(-1, -15), 1234);
}

// Wrapping takes a remainder by the axis length, which would divide by zero here, so an axis
// without cells has to count as outside.
TEST(TVekMapLayer, AWrappingAxisWithoutCellsGivesMinusOne) {
  TLayer t(0, 3, 0);
  t.Layer.WrapX = true;
  EXPECT_EQ(t.Layer.GetTile(0, 0), -1);
  EXPECT_EQ(t.Layer.GetTile(7, 1), -1);
  // These two calls carry no expectation: there is no cell to store into, and the test passes if
  // they return.
  t.Layer.FitCell(0, 0, 4000, 255);
  t.Layer.PaintTile(3, 1);
}

TEST(TVekMapLayer, PaintingWrapsAcrossTheEdge) {
  TLayer t(4, 3, kOtherChip);
  t.Layer.WrapX = true;
  t.Layer.PenTile = kAutoTile;
  t.Layer.PaintTile(0, 1);
  t.Layer.PaintTile(3, 1);
  EXPECT_EQ(t.Layer.GetTile(0, 1), 4045);  // its left neighbour is (3, 1)
  EXPECT_EQ(t.Layer.GetTile(3, 1), 4043);
}

// 70000 keeps its low 16 bits, 4464. Unlike GetTile, SetTile does not wrap: columns 2 and -1 would
// otherwise put 5 into columns 0 and 1.
TEST(TVekMapLayer, SetTileStoresTheLow16BitsAndIgnoresCellsOutside) {
  TLayer t(2, 2, 0);
  t.Layer.SetTile(1, 1, 70000);
  EXPECT_EQ(t.Layer.GetTile(1, 1), 70000 - 65536);
  t.Layer.WrapX = true;
  t.Layer.SetTile(2, 0, 5);
  t.Layer.SetTile(-1, 0, 5);
  EXPECT_EQ(t.Layer.GetTile(0, 0), 0);
  EXPECT_EQ(t.Layer.GetTile(1, 0), 0);
}

TEST(TVekMapLayer, ResizeKeepsTheCommonCellsAndFillsTheRest) {
  TVekMapLayer layer(nullptr, 10000);
  layer.Reset();
  ASSERT_EQ(layer.Cells.size(), 300u);
  for (int32_t y = 0; y < 15; ++y) {
    for (int32_t x = 0; x < 20; ++x) {
      // Each cell gets its own value, so a resize that copied by flat index instead of by column
      // and row would be caught.
      layer.SetTile(x, y, 10000 + x + 20 * y);
    }
  }
  layer.Resize(10, 20);
  EXPECT_EQ(layer.Width, 10);
  EXPECT_EQ(layer.Height, 20);
  for (int32_t y = 0; y < 20; ++y) {
    for (int32_t x = 0; x < 10; ++x) {
      EXPECT_EQ(layer.GetTile(x, y), y < 15 ? 10000 + x + 20 * y : 10000) << x << "," << y;
    }
  }
  // A negative width counts as 0. Reset then restores 20 x 15 cells of the fill tile, so (19, 14)
  // reads 10000 and not its earlier 10299.
  layer.Resize(-3, 4);
  EXPECT_EQ(layer.Width, 0);
  EXPECT_TRUE(layer.Cells.empty());
  layer.Reset();
  EXPECT_EQ(layer.Width, 20);
  EXPECT_EQ(layer.GetTile(19, 14), 10000);
}

// Zeros pad to four digits, longer numbers are not cut, and a minus sign does not count as a
// digit.
TEST(MapFileName, HasAtLeastFourDigits) {
  EXPECT_EQ(MapFileName(1), "Map0001.vkm");
  EXPECT_EQ(MapFileName(5), "Map0005.vkm");
  EXPECT_EQ(MapFileName(9999), "Map9999.vkm");
  EXPECT_EQ(MapFileName(12345), "Map12345.vkm");
  EXPECT_EQ(MapFileName(0), "Map0000.vkm");
  EXPECT_EQ(MapFileName(-1), "Map-0001.vkm");
}

}  // namespace
}  // namespace qw
