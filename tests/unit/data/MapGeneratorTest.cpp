/*
 * Runs GenerateDungeon on small layers and holds its returned points, its carve grid (0 is wall)
 * and the tiles it leaves in the layer against each other. TRun keeps layer and input together: a
 * test sets the input, calls Generate with a seed, then reads the result and the overwritten
 * layer. The random generator is global, so Generate reseeds it right before the run. The last two
 * tests seed it themselves and reach the generator through TVekMap.
 */
#include <cstdlib>
#include <deque>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "data/MapGenerator.h"
#include "data/RandomUtils.h"
#include "data/VD_Map.h"
#include "data/VD_MapTree.h"
#include "fixtures/MapFixture.h"

namespace qw {
namespace {

constexpr uint16_t kFloor = 5003;

struct TRun {
  TRun(int32_t w, int32_t h, bool isUpper) : Layer(nullptr, isUpper ? 10000 : 0) {
    Layer.Resize(w, h);
    Input.IsUpper = isUpper;
    Input.Tiles = fixture::DungeonTiles();
  }
  TDungeonResult Generate(uint32_t seed) {
    Randomize(seed);
    return GenerateDungeon(Layer, Input);
  }
  // Cells outside the map read as 0, like wall, so neighbours can be probed without a bounds
  // check. Rows lie one after another: in a 20 wide map (3, 2) is index 3 + 2 * 20 = 43.
  uint16_t Carve(const TDungeonResult& r, int32_t x, int32_t y) const {
    return Layer.Contains(x, y) ? r.Carve[static_cast<size_t>(x + y * Layer.Width)] : 0;
  }

  TVekMapLayer Layer;
  TDungeonInput Input;
};

bool OnRing(const TVekMapLayer& layer, int32_t x, int32_t y) {
  return x == 0 || y == 0 || x == layer.Width - 1 || y == layer.Height - 1;
}

TEST(GenerateDungeon, TheSameSeedGivesTheSameMap) {
  for (int32_t layout = 0; layout <= 3; ++layout) {
    for (bool upper : {false, true}) {
      TRun a(30, 20, upper);
      TRun b(30, 20, upper);
      a.Input.Layout = b.Input.Layout = layout;
      a.Input.EventPositions = b.Input.EventPositions = {{4, 5}, {20, 12}};
      const TDungeonResult ra = a.Generate(99);
      const TDungeonResult rb = b.Generate(99);
      EXPECT_EQ(a.Layer.Cells, b.Layer.Cells) << layout << upper;
      EXPECT_EQ(ra.Points, rb.Points);
      EXPECT_EQ(ra.Carve, rb.Carve);
      // Layouts other than glOpen leave the upper layer all fill tile, so two seeds would give
      // equal cells there.
      if (!upper) {
        b.Generate(100);
        EXPECT_NE(a.Layer.Cells, b.Layer.Cells) << layout;
      }
    }
  }
}

// The bonus comes from the sum of the sides: (120 + 90) / 100 = 2, so 5 + 2 = 7 points. Dividing
// each side alone would give 1 + 0 and 6 points.
TEST(GenerateDungeon, MakesFivePointsPlusOnePerEventAndPerHundredCellsOfWidthAndHeight) {
  TRun plain(20, 15, false);
  EXPECT_EQ(plain.Generate(1).Points.size(), 5u);
  plain.Input.EventPositions = {{1, 1}, {2, 2}, {3, 3}};
  EXPECT_EQ(plain.Generate(1).Points.size(), 8u);
  TRun large(120, 90, true);
  EXPECT_EQ(large.Generate(1).Points.size(), 7u);
}

TEST(GenerateDungeon, PullsEventsOffTheOuterRing) {
  TRun run(20, 15, false);
  run.Input.EventPositions = {{0, 0}, {19, 14}, {0, 7}, {5, 14}};
  const TDungeonResult r = run.Generate(3);
  // Each axis is pulled in by itself: (0, 7) only changes its column, (5, 14) only its row, the
  // corner (19, 14) both. A set allows a lookup that does not depend on the order of the points.
  const std::set<std::pair<int32_t, int32_t>> points = [&] {
    std::set<std::pair<int32_t, int32_t>> set;
    for (const TDungeonPoint& p : r.Points) {
      set.insert({p.X, p.Y});
    }
    return set;
  }();
  for (const auto& expected : std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {18, 13}, {1, 7}, {5, 13}}) {
    EXPECT_TRUE(points.count(expected)) << expected.first << "," << expected.second;
  }
}

// Cells reachable from the first point through carved cells, four ways.
std::set<std::pair<int32_t, int32_t>> Reachable(const TRun& run, const TDungeonResult& r,
                                                TDungeonPoint from) {
  // The start counts as seen without a look at its carve value, so callers first check that it is
  // floor.
  std::set<std::pair<int32_t, int32_t>> seen{{from.X, from.Y}};
  std::deque<std::pair<int32_t, int32_t>> queue{{from.X, from.Y}};
  while (!queue.empty()) {
    const auto [x, y] = queue.front();
    queue.pop_front();
    const std::pair<int32_t, int32_t> next[4] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
    for (const auto& n : next) {
      // Carve gives 0 outside the map, which stops the flood at the edge. insert reports a cell as
      // new just once, so no cell is queued twice and the loop ends.
      if (run.Carve(r, n.first, n.second) != 0 && seen.insert(n).second) {
        queue.push_back(n);
      }
    }
  }
  return seen;
}

// Every cell of the lower layer shows what its carved state says: a floor its floor tile, the wall above
// a floor its faces (or floor where the wall is too thin for them), any other wall a fitted wall tile.
void ExpectLayerShowsTheCarve(const TRun& run, const TDungeonResult& r, bool highWalls) {
  const TGeneratorTiles& tiles = run.Input.Tiles;
  const TVekMapLayer& layer = run.Layer;
  auto c = [&](int32_t x, int32_t y) { return run.Carve(r, x, y); };
  for (int32_t y = 0; y < layer.Height; ++y) {
    for (int32_t x = 0; x < layer.Width; ++x) {
      const int32_t tile = layer.GetTile(x, y);
      if (c(x, y) != 0) {
        ASSERT_EQ(tile, c(x, y)) << x << "," << y;
        continue;
      }
      int32_t expected = -1;
      // Floor lies directly below, so this is the lowest row of a wall. With high walls and floor
      // in rows 2 and 5, rows 3 and 4 are too thin a wall and both show kFloor, although their
      // carve value stays 0. With floor in rows 1 and 5, row 4 has the face, row 3 the upper face
      // and row 2 plain wall.
      if (c(x, y + 1) != 0) {
        expected = (y >= 1 && c(x, y - 1) != 0) ? kFloor : tiles[gtWallFace];
        if (highWalls && y >= 2 && c(x, y - 1) == 0 && c(x, y - 2) != 0) {
          expected = kFloor;
        }
      } else if (highWalls && c(x, y + 2) != 0) {
        // This is the second wall row from the bottom. Floor right above it means a wall two rows
        // high, whose lower row also becomes floor in the branch before.
        expected = (y >= 1 && c(x, y - 1) != 0) ? kFloor : tiles[gtUpperWallFace];
      }
      if (expected >= 0) {
        ASSERT_EQ(tile, expected) << x << "," << y;
      } else {
        ASSERT_EQ(TileIdToChipIndex(tile), 6) << x << "," << y << " is not wall: " << tile;
      }
    }
  }
}

struct TLayoutCase {
  int32_t Layout;
  bool Border;
  bool HighWalls;
  bool Wide;
  bool Variants;
};

// GoogleTest needs names that are unique in the suite, so two cases must not have the same fields.
// {0, false, false, true, false} becomes Layout0Wide.
std::string CaseName(const testing::TestParamInfo<TLayoutCase>& info) {
  const TLayoutCase& c = info.param;
  return "Layout" + std::to_string(c.Layout) + (c.Border ? "Border" : "") + (c.HighWalls ? "High" : "") +
         (c.Wide ? "Wide" : "") + (c.Variants ? "Variants" : "");
}

class GeneratorInvariants : public testing::TestWithParam<TLayoutCase> {};

TEST_P(GeneratorInvariants, HoldOverManySeeds) {
  const TLayoutCase& c = GetParam();
  const std::pair<int32_t, int32_t> sizes[] = {{20, 15}, {37, 23}, {9, 7}, {6, 6}};
  for (const auto& [w, h] : sizes) {
    for (uint32_t seed = 1; seed <= 25; ++seed) {
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " seed " + std::to_string(seed));
      TRun run(w, h, false);
      run.Input.Layout = c.Layout;
      run.Input.Settings.Border = c.Border;
      run.Input.Settings.HighWalls = c.HighWalls;
      run.Input.Settings.WidePassages = c.Wide;
      run.Input.Settings.FloorVariantA = c.Variants;
      run.Input.Settings.FloorVariantB = c.Variants;
      run.Input.EventPositions = {{0, 0}, {w / 2, h / 2}, {w - 1, 2}};
      run.Input.VehicleStarts[1] = TDungeonPoint{2, h - 2};
      // The remainder keeps the party in columns 1 to w - 2, so its neighbours are still on the
      // map. At w = 6 and seed 25 the column is 1 + 25 % 4 = 2.
      run.Input.PartyX = 1 + static_cast<int32_t>(seed) % (w - 2);
      run.Input.PartyY = 1 + static_cast<int32_t>(seed * 7) % (h - 2);
      const TDungeonResult r = run.Generate(seed);

      for (const TDungeonPoint& p : r.Points) {
        ASSERT_NE(run.Carve(r, p.X, p.Y), 0) << "point " << p.X << "," << p.Y;
      }
      for (int32_t dy = -1; dy <= 1; ++dy) {
        for (int32_t dx = -1; dx <= 1; ++dx) {
          const int32_t x = run.Input.PartyX + dx;
          const int32_t y = run.Input.PartyY + dy;
          if (!(c.Border && OnRing(run.Layer, x, y))) {
            ASSERT_NE(run.Carve(r, x, y), 0) << "beside the party " << x << "," << y;
          }
        }
      }
      for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
          const uint16_t carved = run.Carve(r, x, y);
          if (c.Border && OnRing(run.Layer, x, y)) {
            ASSERT_EQ(carved, 0) << "ring " << x << "," << y;
          }
          if (c.Variants) {
            ASSERT_TRUE(carved == 0 || carved == 5003 || carved == 5004 || carved == 5005);
          } else {
            ASSERT_TRUE(carved == 0 || carved == kFloor);
          }
        }
      }
      // Only layouts up to glPassageGrid have to join their points, so the check relies on the
      // order of the layout numbers. Cells that touch at a corner do not count as joined.
      if (c.Layout <= glPassageGrid) {
        const auto reached = Reachable(run, r, r.Points[0]);
        for (const TDungeonPoint& p : r.Points) {
          ASSERT_TRUE(reached.count({p.X, p.Y})) << "point " << p.X << "," << p.Y << " is cut off";
        }
      }
      ExpectLayerShowsTheCarve(run, r, c.HighWalls);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, GeneratorInvariants,
    testing::Values(TLayoutCase{0, true, true, false, true}, TLayoutCase{0, false, false, true, false},
                    TLayoutCase{1, true, true, false, true}, TLayoutCase{1, false, true, true, true},
                    TLayoutCase{2, true, true, false, true}, TLayoutCase{2, true, false, true, false},
                    TLayoutCase{2, false, true, true, true}, TLayoutCase{3, true, true, false, true},
                    TLayoutCase{3, false, false, true, false}, TLayoutCase{4, true, true, true, true}),
    CaseName);

TEST(GenerateDungeon, OpenLayoutLeavesTheTopRowsAndEdgesAsWallsWithTheirFaces) {
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    TRun run(20, 15, false);
    run.Input.Layout = glOpen;
    const TDungeonResult r = run.Generate(seed);
    for (int32_t x = 0; x < 20; ++x) {
      ASSERT_EQ(run.Carve(r, x, 0), 0);
      ASSERT_EQ(run.Carve(r, x, 14), 0);
      // Where the floor of a column starts at row 2, the faces stack upwards from it: 5001 in row
      // 1 and the upper face 5002 in row 0.
      if (run.Carve(r, x, 2) != 0 && run.Carve(r, x, 1) == 0) {
        ASSERT_EQ(run.Layer.GetTile(x, 1), 5001) << x;
        ASSERT_EQ(run.Layer.GetTile(x, 0), 5002) << x;
      }
    }
    for (int32_t y = 0; y < 15; ++y) {
      ASSERT_EQ(run.Carve(r, 0, y), 0);
      ASSERT_EQ(run.Carve(r, 19, y), 0);
    }
    for (int32_t y = 3; y < 14; ++y) {
      for (int32_t x = 1; x < 19; ++x) {
        ASSERT_NE(run.Carve(r, x, y), 0) << x << "," << y;
      }
    }
  }
}

TEST(GenerateDungeon, WithoutFloorVariantsEveryFloorIsTile3AndTheDrawsStillHappen) {
  TRun with(25, 18, false);
  TRun without(25, 18, false);
  without.Input.Settings.FloorVariantA = false;
  without.Input.Settings.FloorVariantB = false;
  with.Input.Layout = without.Input.Layout = glRooms;
  with.Generate(5);
  // The next number shows how far the generator has moved on. If a disabled variant skipped its
  // draw, the sequences would part and switching a variant could change the whole layout.
  const int32_t nextWith = Random(1 << 30);
  const TDungeonResult r = without.Generate(5);
  const int32_t nextWithout = Random(1 << 30);
  EXPECT_EQ(nextWith, nextWithout);
  for (uint16_t carved : r.Carve) {
    ASSERT_TRUE(carved == 0 || carved == kFloor);
  }
}

TEST(GenerateDungeon, TheUpperLayerIsAllFillTileExceptTheObstaclesOfTheOpenLayout) {
  for (int32_t layout = 0; layout <= 4; ++layout) {
    for (uint32_t seed = 1; seed <= 10; ++seed) {
      TRun run(30, 20, true);
      run.Input.Layout = layout;
      run.Input.EventPositions = {{5, 5}, {6, 5}, {20, 10}};
      const TDungeonResult r = run.Generate(seed);
      std::vector<bool> covered(run.Layer.Cells.size(), false);
      int blocks = 0;
      for (int32_t y = 0; y < 20; ++y) {
        for (int32_t x = 0; x < 30; ++x) {
          const int32_t tile = run.Layer.GetTile(x, y);
          // An obstacle covers 2 x 2 cells with four successive ids, such as 10006 and 10007 above
          // 10008 and 10009. Only the top left id is searched for, the other three are checked
          // from there.
          if (tile != 10006 && tile != 10010 && tile != 10014) {
            continue;
          }
          ++blocks;
          // GetTile gives -1 outside the layer, so a block that runs over the edge fails here,
          // before covered is indexed with it.
          ASSERT_EQ(run.Layer.GetTile(x + 1, y), tile + 1);
          ASSERT_EQ(run.Layer.GetTile(x, y + 1), tile + 2);
          ASSERT_EQ(run.Layer.GetTile(x + 1, y + 1), tile + 3);
          for (int32_t i = 0; i < 4; ++i) {
            covered[static_cast<size_t>(x + i % 2 + (y + i / 2) * 30)] = true;
          }
          ASSERT_GE(y, 2);
          ASSERT_LE(y + 1, 18);
          ASSERT_GE(x, 1);
          ASSERT_LE(x + 1, 28);
        }
      }
      for (size_t i = 0; i < covered.size(); ++i) {
        ASSERT_EQ(run.Layer.Cells[i] != 10000, covered[i]) << "cell " << i;
      }
      for (const TDungeonPoint& p : r.Points) {
        ASSERT_EQ(run.Layer.GetTile(p.X, p.Y), 10000);
      }
      if (layout != glOpen) {
        ASSERT_EQ(blocks, 0);
      } else if (seed == 1) {
        // Other seeds are allowed a map without obstacles; seed 1 shows that they are placed at
        // all.
        EXPECT_GT(blocks, 0);
      }
    }
  }
}

TEST(GenerateDungeon, EndsOnEveryTinySizeWithPointsAnywhere) {
  for (int32_t w = 0; w <= 6; ++w) {
    for (int32_t h = 0; h <= 6; ++h) {
      for (int32_t layout = 0; layout <= 3; ++layout) {
        for (bool upper : {false, true}) {
          for (bool wide : {false, true}) {
            TRun run(w, h, upper);
            run.Input.Layout = layout;
            run.Input.Settings.WidePassages = wide;
            run.Input.Settings.HighWalls = !wide;
            run.Input.EventPositions = {{0, 0}, {w, h}, {-1, 2}, {w - 1, h - 1}};
            run.Input.VehicleStarts[0] = TDungeonPoint{-3, -3};
            run.Input.VehicleStarts[2] = TDungeonPoint{w + 4, 1};
            run.Input.PartyX = w;
            run.Input.PartyY = 0;
            // That the call returns is the main point. A side of 0 must give an empty carve grid.
            const TDungeonResult r = run.Generate(static_cast<uint32_t>(w * 100 + h));
            ASSERT_EQ(r.Carve.size(), static_cast<size_t>(w * h));
          }
        }
      }
    }
  }
}

TEST(GenerateDungeon, OnlyPointsInsideTheMapAreMarked) {
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    TRun run(20, 15, false);
    run.Input.Layout = 4;  // no carving: only the marks of the points are floor
    run.Input.Settings.Border = false;
    // The event at (-1, 7), the vehicle at (20, 3) and the party at (20, 12) lie one cell outside.
    // Marks clipped to the map would still put floor in columns 0 and 19, but a point outside must
    // leave no mark. The extreme values would overflow 32 bits at a step of one.
    run.Input.EventPositions = {{INT32_MIN, 3}, {INT32_MAX, INT32_MAX}, {-1, 7}, {5, 100000}, {8, 8}};
    run.Input.VehicleStarts[0] = TDungeonPoint{INT32_MAX, -5};
    run.Input.VehicleStarts[1] = TDungeonPoint{20, 3};
    run.Input.PartyX = 20;
    run.Input.PartyY = 12;
    const TDungeonResult r = run.Generate(seed);
    for (int32_t y = 0; y < 15; ++y) {
      for (int32_t x = 0; x < 20; ++x) {
        bool nearPoint = false;
        for (const TDungeonPoint& p : r.Points) {
          // INT32_MIN - 19 does not fit into 32 bits, hence the wider type.
          nearPoint |= run.Layer.Contains(p.X, p.Y) && std::abs(int64_t{p.X} - x) <= 1 &&
                       std::abs(int64_t{p.Y} - y) <= 1;
        }
        ASSERT_EQ(run.Carve(r, x, y) != 0, nearPoint) << x << "," << y;
      }
    }
  }
}

TEST(GenerateDungeon, LinesTowardPointsFarOutsideEndAtTheEdge) {
  for (int32_t layout = 0; layout <= 3; ++layout) {
    TRun run(20, 15, false);
    run.Input.Layout = layout;
    // A line walked cell by cell to INT32_MAX would take about two billion steps, so lines must
    // stop at the edge. The room sizes are extreme as well, one of them negative.
    run.Input.EventPositions = {{INT32_MIN, 3}, {INT32_MAX, INT32_MAX}, {4, INT32_MIN}, {5, 100000}};
    run.Input.PartyX = INT32_MAX;
    run.Input.PartyY = 2;
    run.Input.Settings.RoomWidth = INT32_MAX;
    run.Input.Settings.RoomHeight = INT32_MIN;
    const TDungeonResult r = run.Generate(11);
    EXPECT_EQ(r.Carve.size(), 300u);
  }
}

TEST(TVekMap, GeneratesBothLayersAroundTheEventsTheVehiclesAndTheParty) {
  TVekMap map(7);
  fixture::FillDungeonMap(map, 30, 20, glCorridors);
  map.Events->GetOrCreate(1).X = 10;
  map.Events->GetById(1).Y = 12;
  TVekMapTree tree;
  // The boat is on map 7, the one generated, so its cell must be floor. The ship is on map 8, and
  // nothing is expected of its position.
  tree.StartPosition->BoatMapId = 7;
  tree.StartPosition->BoatX = 25;
  tree.StartPosition->BoatY = 4;
  tree.StartPosition->ShipMapId = 8;
  tree.StartPosition->ShipX = 3;
  tree.StartPosition->ShipY = 3;
  Randomize(21);
  map.GenerateRandomLayers(&tree, 14, 9);
  auto isFloor = [&](int32_t x, int32_t y) {
    const int32_t tile = map.LowerLayer->GetTile(x, y);
    return tile == 5003 || tile == 5004 || tile == 5005;
  };
  EXPECT_TRUE(isFloor(10, 12));
  EXPECT_TRUE(isFloor(25, 4));
  for (int32_t dy = -1; dy <= 1; ++dy) {
    for (int32_t dx = -1; dx <= 1; ++dx) {
      EXPECT_TRUE(isFloor(14 + dx, 9 + dy));
    }
  }
  EXPECT_EQ(map.UpperLayer->Cells, std::vector<uint16_t>(600, 10000));
  for (int32_t x = 0; x < 30; ++x) {
    EXPECT_EQ(TileIdToChipIndex(map.LowerLayer->GetTile(x, 19)), 6);
  }
}

TEST(TVekMap, GeneratorUsesTheMapsSettings) {
  TVekMap map(1);
  fixture::FillDungeonMap(map, 20, 15, glOpen);
  map.GeneratorBorder = 0;
  map.GeneratorHighWalls = 0;
  map.GeneratorFloorVariantA = 0;
  map.GeneratorFloorVariantB = 0;
  Randomize(4);
  // There is no tree to take vehicles from, and a party at (-1, -1) is outside the map and adds no
  // floor.
  map.GenerateRandomLayers(nullptr, -1, -1);
  // One wall row, a face row below it, no border: row 1 shows the face, the last row and column floor.
  EXPECT_EQ(map.LowerLayer->GetTile(5, 0), 5001);
  EXPECT_EQ(map.LowerLayer->GetTile(5, 14), kFloor);
  EXPECT_EQ(map.LowerLayer->GetTile(19, 7), kFloor);
  EXPECT_NE(map.UpperLayer->Cells, std::vector<uint16_t>(300, 10000));
}

}  // namespace
}  // namespace qw
