// Drawing the two layers of a map onto the screen: grid origin, camera offsets, wrapping, cells off the
// map, and the passes below and above the characters.
#include <memory>

#include <gtest/gtest.h>

#include "fixtures/MapFixture.h"
#include "media/GR_CharSet.h"
#include "unit/media/ChipSetTestSupport.h"

namespace qw {
namespace {

// Checks how a scroll position becomes a grid origin and how two map layers are drawn from it.
// MapLayers fills both layers with changing tile ids, DrawAt draws them and keeps the origin, and
// ScreenShowsTheMap compares each board pixel with Expected, which works the index out separately
// from the layers and the sheet. Cameras off the map, looping maps, the two passes and water
// frames build on this. The last test loads a map file and checks that its tile set and sprites
// reach the graphics the map owns.
struct TOriginCase {
  const char* Name;
  int32_t ScrollX;
  int32_t ScrollY;
  TTileGridOrigin Expected;
};

class GridOrigins : public ::testing::TestWithParam<TOriginCase> {};

TEST_P(GridOrigins, DivideTowardZero) {
  const TTileGridOrigin origin = TileGridOriginAt(GetParam().ScrollX, GetParam().ScrollY);
  EXPECT_EQ(origin.Column, GetParam().Expected.Column);
  EXPECT_EQ(origin.Row, GetParam().Expected.Row);
  EXPECT_EQ(origin.OffsetX, GetParam().Expected.OffsetX);
  EXPECT_EQ(origin.OffsetY, GetParam().Expected.OffsetY);
}

// A tile is 256 scroll units and a pixel 16. In "Pixels", 3 * 256 + 89 gives column 3 and 89 / 16
// = 5 pixels; the remainder is dropped. In "FarLeft", -300 gives column -1 with -44 left, so
// offset -2. Offsets can therefore be negative, and drawing has to cope with that.
INSTANTIATE_TEST_SUITE_P(TVekChipSetGraphic, GridOrigins,
                         ::testing::Values(TOriginCase{"Zero", 0, 0, {0, 0, 0, 0}},
                                           TOriginCase{"WholeTiles", 3 * 256, 2 * 256, {3, 2, 0, 0}},
                                           TOriginCase{
                                               "Pixels", 3 * 256 + 5 * 16 + 9, 256 + 15 * 16, {3, 1, 5, 15}},
                                           TOriginCase{"ShakenLeftOfTheMap", -5 * 16, -16, {0, 0, -5, -1}},
                                           TOriginCase{"FarLeft", -300, -512, {-1, -2, -2, 0}}),
                         [](const auto& info) { return std::string(info.param.Name); });

class MapLayers : public test::TChipSetGame {
 protected:
  MapLayers() {
    Board.SetSize(320, 240);
    // Upper chips with holes in a diagonal pattern, so both layers show.
    for (int32_t y = 0; y < 256; ++y) {
      for (int32_t x = 288; x < 480; ++x) {
        // The area from x = 288 to 383 holds upper chips only from y = 128 down; above that are
        // lower chips, which must stay without holes.
        const bool upper = x >= 384 || y >= 128;
        if (upper && (x + y) % 3 == 0) {
          Picture.ScanLine(y)[x] = 0;
        }
      }
    }
    LoadPicture();
    // Without the colour key, the zeros of the upper chips would be painted over the lower layer.
    // The record is assigned directly because SetChipSet would also load the picture it names.
    Graphic.SetColorKey(true);
    Graphic.ChipSet = &Item;
  }
  void MakeLayers(int32_t width, int32_t height, bool wrap) {
    for (TVekMapLayer* layer : {&Lower, &Upper}) {
      layer->Resize(width, height);
      layer->WrapX = wrap;
      layer->WrapY = wrap;
    }
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        Lower.SetTile(x, y, LowerIdAt(x, y));
        Upper.SetTile(x, y, UpperIdAt(x, y));
      }
    }
  }
  // Ids stay within 5000 to 5143 and 10000 to 10143, the plain chips, and change from cell to cell
  // so that a shift by one tile shows. Cell (3, 2) gets 5017 and 10011.
  static int32_t LowerIdAt(int32_t x, int32_t y) { return 5000 + (x + 7 * y) % 144; }
  static int32_t UpperIdAt(int32_t x, int32_t y) { return 10000 + (3 * x + y) % 144; }
  // Rounds down for a positive b, where plain division would round toward zero: FloorDiv(-5, 16)
  // is -(20 / 16) = -1, so pixels left of the origin fall in column -1 and not in column 0.
  static int32_t FloorDiv(int32_t a, int32_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

  // The index the screen should show at board pixel (bx, by).
  int32_t Expected(const TTileGridOrigin& origin, int32_t bx, int32_t by) const {
    // With OffsetX = -5, board pixel 0 gives gx = -5, column -1 and pixel 11 inside that tile.
    const int32_t gx = bx + origin.OffsetX;
    const int32_t gy = by + origin.OffsetY;
    const int32_t c = FloorDiv(gx, 16);
    const int32_t r = FloorDiv(gy, 16);
    if (c < kGridFirstColumn || c > kGridLastColumn || r < kGridFirstRow || r > kGridLastRow) {
      return 0;
    }
    const int32_t lower = Lower.GetTile(origin.Column + c, origin.Row + r);
    // A negative id means the map has no tile here. Returning now also keeps the upper id from
    // being turned into a chip number.
    if (lower < 0) {
      return 0;
    }
    const int32_t i = gx - 16 * c;
    const int32_t j = gy - 16 * r;
    const int32_t upper = Upper.GetTile(origin.Column + c, origin.Row + r);
    const TChipCell upperCell = UpperChipCell(upper - 10000);
    const uint8_t top = SheetPixel(upperCell.X * 8 + i, upperCell.Y * 8 + j);
    if (top != 0) {
      return top;
    }
    // Id 5000 is lower chip 18, hence 4982. This holds only for plain chips, so Expected cannot
    // check layers with water or autotiles.
    const TChipCell lowerCell = LowerChipCell(lower - 4982);
    return SheetPixel(lowerCell.X * 8 + i, lowerCell.Y * 8 + j);
  }
  ::testing::AssertionResult ScreenShowsTheMap(const TTileGridOrigin& origin) const {
    for (int32_t y = 0; y < 240; ++y) {
      for (int32_t x = 0; x < 320; ++x) {
        if (BoardIndex(x, y) != Expected(origin, x, y)) {
          return ::testing::AssertionFailure() << "board (" << x << ", " << y << ") shows "
                                               << BoardIndex(x, y) << ", expected " << Expected(origin, x, y);
        }
      }
    }
    return ::testing::AssertionSuccess();
  }
  void DrawAt(int32_t scrollX, int32_t scrollY, TTilePass pass = tpAll) {
    // Tests draw several times on one board; pixels left from an earlier draw would hide a missing
    // tile or fake one from the other pass.
    Board.Clear();
    Origin = TileGridOriginAt(scrollX, scrollY);
    DrawMapLayers(Board, Graphic, Lower, Upper, Origin, 0, pass);
  }

  TVekChipSetItem Item{1};
  TVekMapLayer Lower{nullptr, 0};
  TVekMapLayer Upper{nullptr, 10000};
  TTileGridOrigin Origin;
};

// The scroll gives column 2, row 1 and offset (3, 5), so board pixel (0, 0) comes from pixel (3,
// 5) of map tile (2, 1).
TEST_F(MapLayers, DrawTheUpperLayerOverTheLowerAtTheCameraOffset) {
  MakeLayers(30, 20, false);
  DrawAt(2 * 256 + 3 * 16, 256 + 5 * 16);
  EXPECT_TRUE(ScreenShowsTheMap(Origin));
  // The first visible column is map column 1, moved 3 pixels left past the screen's edge.
  EXPECT_EQ(BoardIndex(0, 0), Expected(Origin, 0, 0));
  // The comparison above would also pass if both sides were 0, so this makes sure something was
  // drawn.
  EXPECT_NE(BoardIndex(0, 0), 0);
}

TEST_F(MapLayers, CellsOffAMapThatDoesNotLoopStayBlack) {
  MakeLayers(20, 15, false);
  // The offset is (-5, -3): five columns and three rows of pixels stay black, and the map's first
  // pixel lands at (5, 3).
  DrawAt(-5 * 16, -3 * 16);
  EXPECT_TRUE(ScreenShowsTheMap(Origin));
  EXPECT_EQ(Board.ScanLine(0)[0], 0);
  EXPECT_NE(Board.ScanLine(3)[5], 0);
  DrawAt(10 * 256 + 7 * 16, 8 * 256);
  EXPECT_TRUE(ScreenShowsTheMap(Origin));
  EXPECT_EQ(Board.ScanLine(239)[319], 0);
}

TEST_F(MapLayers, ALoopingMapWrapsOnEverySide) {
  MakeLayers(20, 15, true);
  DrawAt(-5 * 16, -3 * 16);
  EXPECT_TRUE(ScreenShowsTheMap(Origin));
  EXPECT_NE(Board.ScanLine(0)[0], 0);
  // The offset of 7 brings a 21st column into view: board pixel 319 lies in grid column 20, map
  // column 35, which wraps to 15.
  DrawAt(15 * 256 + 7 * 16, 10 * 256 + 9 * 16);
  EXPECT_TRUE(ScreenShowsTheMap(Origin));
  EXPECT_NE(Board.ScanLine(239)[319], 0);
}

TEST_F(MapLayers, PassesSplitTheTilesDrawnAboveTheCharacters) {
  // Lower chip 18 and upper chip 0 (whose picture is empty) at (0, 0); lower chip 19 drawn above at (1, 0).
  fixture::FillPictureRect(Picture, 288, 128, 16, 16, 0);
  // Each changed picture needs a new name, since loading the current name again would keep the old
  // sheet.
  LoadPicture("Passes");
  MakeLayers(2, 1, false);
  Lower.SetTile(0, 0, 5000);
  Lower.SetTile(1, 0, 5001);
  Upper.SetTile(0, 0, 10000);
  Upper.SetTile(1, 0, 10000);
  // Flags are read from the record when drawing, so they can change without a new load.
  Item.LowerFlags[19] |= cfAbove;
  DrawAt(0, 0, tpBelowCharacters);
  EXPECT_TRUE(ShowsCell(0, 0, 192, 0));
  EXPECT_EQ(Board.ScanLine(0)[16], 0);
  DrawAt(0, 0, tpAboveCharacters);
  EXPECT_EQ(Board.ScanLine(0)[0], 0);
  EXPECT_TRUE(ShowsCell(16, 0, 208, 0));
  // An upper chip drawn above comes in the second pass only.
  Item.UpperFlags[0] |= cfAbove;
  fixture::MakeChipSetPicture(Picture);
  LoadPicture("Passes2");
  DrawAt(0, 0, tpBelowCharacters);
  // Upper chip 0 is solid again, so seeing lower chip 18 here proves that the upper tile was held
  // back for the second pass.
  EXPECT_TRUE(ShowsCell(0, 0, 192, 0));
  DrawAt(0, 0, tpAboveCharacters);
  EXPECT_TRUE(ShowsCell(0, 0, 288, 128));
  EXPECT_TRUE(ShowsCell(16, 0, 288, 128));
}

TEST_F(MapLayers, AnimateWaterByTheTick) {
  MakeLayers(20, 15, false);
  Lower.Fill();  // all water, id 0
  Upper.Fill();
  // The upper layer is filled with its first tile, upper chip 0; emptying that chip lets the water
  // show through.
  fixture::FillPictureRect(Picture, 288, 128, 16, 16, 0);
  LoadPicture("Water");
  for (int32_t tick : {0, 24, 48, 72}) {
    Board.Clear();
    DrawMapLayers(Board, Graphic, Lower, Upper, TileGridOriginAt(0, 0), tick);
    // Frames last 24 ticks and run 0, 1, 2, 1: tick 72 is step 3, which shows frame 1 at picture x
    // = 16. The tile checked is the last one on the screen.
    const int32_t frame = (tick / 24) % 4 == 3 ? 1 : (tick / 24) % 4;
    EXPECT_TRUE(ShowsCell(304, 224, 16 * frame, 64)) << tick;
  }
}

TEST_F(MapLayers, AMapLoadHandsItsTileSetAndSpritesToTheGraphics) {
  fixture::TChipSetGuard chipSets;
  fixture::WriteGamePicture(GameFolder, "ChipSet", "Field", Picture);
  TBitmap sprites;
  fixture::MakeCharSetPicture(sprites);
  fixture::WriteGamePicture(GameFolder, "CharSet", "Hero1", sprites);
  fixture::WriteGamePicture(GameFolder, "CharSet", "Monster2", sprites);
  TVekMap written(7);
  fixture::FillSampleMap(written);
  const std::string path = fixture::WriteMap(GameFolder, written);

  TVekMap map(7);
  auto tiles = std::make_unique<TVekChipSetGraphic>();
  auto cache = std::make_unique<TVekCharSetGraphic>();
  // The references are taken before the pointers are moved; they stay valid because the map then
  // owns the objects. Both graphics must be set before LoadFromFile, which fills them.
  TVekChipSetGraphic& tileGraphic = *tiles;
  TVekCharSetGraphic& spriteCache = *cache;
  map.SetChipSetGraphic(std::move(tiles));
  map.SetCharSetGraphic(std::move(cache));
  map.LoadFromFile(path);
  EXPECT_EQ(tileGraphic.ChipSet, &chipSets.ChipSets().GetById(2));
  EXPECT_EQ(tileGraphic.FileName, "Field");
  EXPECT_EQ(tileGraphic.Sheet->ScanLine(3)[4], fixture::ChipSetPixel(4, 3));
  EXPECT_EQ(map.LowerLayer->Graphic(), &tileGraphic);
  EXPECT_EQ(spriteCache.Count(), 2);
  // Sprite names are found whatever their case, unlike tile set names, which LoadGraphic compares
  // exactly.
  EXPECT_GE(spriteCache.IndexOf("HERO1"), 0);
  EXPECT_EQ(spriteCache.GetSheet(spriteCache.IndexOf("Monster2"))->ScanLine(40)[30],
            fixture::CharSetPixel(30, 40));
}

}  // namespace
}  // namespace qw
