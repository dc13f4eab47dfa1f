// Boards drawn from the sample tile set, compared with pictures checked by eye: a 20x15 map with water,
// shores, deep and shallow water, animated tiles, autotile terrains and trees at four animation ticks,
// and a grid of every water and autotile pattern.
#include <gtest/gtest.h>

#include "unit/media/ChipSetTestSupport.h"

namespace qw {
namespace {

class ChipSetGolden : public test::TChipSetGame {
 protected:
  ChipSetGolden() {
    fixture::MakeSampleChipSetPicture(Picture);
    LoadPicture("Sample");
    Graphic.SetColorKey(true);
    Graphic.ChipSet = &Item;
    Lower.SetGraphic(&Graphic);
    Upper.SetGraphic(&Graphic);
  }
  void Paint(TVekMapLayer& layer, int32_t tileId, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    layer.PenTile = static_cast<uint16_t>(tileId);
    for (int32_t y = top; y <= bottom; ++y) {
      for (int32_t x = left; x <= right; ++x) {
        layer.PaintTile(x, y);
      }
    }
  }

  TVekChipSetItem Item{1};
  TVekMapLayer Lower{nullptr, 0};
  TVekMapLayer Upper{nullptr, 10000};
};

TEST_F(ChipSetGolden, MapAtFourAnimationTicks) {
  Lower.Resize(20, 15);
  Upper.Resize(20, 15);
  Upper.Fill();
  Paint(Lower, 4000, 0, 0, 19, 14);   // grass
  Paint(Lower, 0, 2, 2, 8, 7);        // a lake
  Paint(Lower, 2000, 4, 4, 6, 5);     // deep in its middle
  Paint(Lower, 1000, 9, 3, 11, 5);    // shallow water beside it
  Paint(Lower, 4100, 0, 10, 19, 10);  // a path
  Paint(Lower, 4100, 14, 0, 14, 14);
  Paint(Lower, 4050, 3, 11, 6, 13);  // terrain that continues the grass
  Paint(Lower, 4200, 9, 12, 11, 13);
  for (int32_t i = 0; i < 12; ++i) {
    Lower.SetTile(15 + i % 4, 11 + i / 4, 5000 + 6 * i);  // a plaza of plain chips
  }
  Lower.SetTile(12, 1, 3000);  // the three animated tiles
  Lower.SetTile(13, 1, 3050);
  Lower.SetTile(12, 2, 3100);
  for (auto [x, y, chip] : {std::tuple{16, 2, 1},
                            {17, 3, 2},
                            {18, 2, 3},
                            {1, 13, 4},
                            {10, 8, 5},
                            {17, 6, 7},
                            {12, 6, 60},
                            {13, 7, 100}}) {
    Upper.SetTile(x, y, 10000 + chip);
  }
  TTavlenBoard screen;
  screen.SetSize(320, 240);
  Board.SetSize(640, 480);
  const int32_t ticks[4] = {0, 30, 60, 90};  // water frames 0, 1, 2, 1; animated frames 0..3
  for (int32_t i = 0; i < 4; ++i) {
    screen.Clear();
    DrawMapLayers(screen, Graphic, Lower, Upper, TileGridOriginAt(0, 0), ticks[i]);
    Board.CopyRect(320 * (i % 2), 240 * (i / 2), screen, screen.BoundsRect());
  }
  EXPECT_TRUE(test::MatchesGolden(Board, "ChipSetMap"));
}

TEST_F(ChipSetGolden, EveryWaterAndAutotilePattern) {
  // Rows: the three water kinds, water kind 0 with all four corners, then the twelve autotiles.
  Board.SetSize(50 * 17 + 1, 16 * 17 + 1);
  Board.FillRect(Board.BoundsRect(), 0x505050);
  for (int32_t pattern = 0; pattern < 50; ++pattern) {
    const int32_t x = 1 + 17 * pattern;
    for (int32_t kind = 0; kind < 3; ++kind) {
      Graphic.DrawTile(Board, x, 1 + 17 * kind, 16, false, 1000 * kind + pattern, 0);
    }
    Graphic.DrawTile(Board, x, 1 + 17 * 3, 16, false, 750 + pattern, 0);
    for (int32_t block = 0; block < 12; ++block) {
      Graphic.DrawTile(Board, x, 1 + 17 * (4 + block), 16, false, 4000 + 50 * block + pattern, 0);
    }
  }
  EXPECT_TRUE(test::MatchesGolden(Board, "ChipSetPatterns"));
}

TEST_F(ChipSetGolden, TheSampleTerrainOneContinuesTerrainZero) {
  EXPECT_EQ(Graphic.LinkedAutoTile(7), 6);
  EXPECT_EQ(Graphic.LinkedAutoTile(6), 6);
  EXPECT_EQ(Graphic.LinkedAutoTile(8), 8);
}

}  // namespace
}  // namespace qw
