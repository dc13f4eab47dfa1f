#include "data/MapGenerator.h"

#include <algorithm>
#include <utility>

#include "data/MapEditUtils.h"
#include "data/RandomUtils.h"

namespace qw {

namespace {

constexpr int32_t kFreeCell = 0x7FFF;
constexpr int32_t kFirstPathNumber = 30000;
constexpr int32_t kCellWidth = 4;  // passage grid

enum TDirection : int32_t { drUp = 0, drRight = 1, drDown = 2, drLeft = 3 };
constexpr int32_t kDx[4] = {0, 1, 0, -1};
constexpr int32_t kDy[4] = {-1, 0, 1, 0};

int32_t Opposite(int32_t direction) {
  return (direction + 2) % 4;
}

// A draw from 0..n-1 that never asks the generator for an empty range.
int32_t Draw(int32_t n) {
  return n > 0 ? Random(n) : 0;
}

int32_t Clamp64(int64_t value, int32_t lo, int32_t hi) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, lo, hi));
}

class TDungeonBuilder {
 public:
  TDungeonBuilder(TVekMapLayer& layer, const TDungeonInput& input)
      : FLayer(layer),
        FSettings(input.Settings),
        FTiles(input.Tiles),
        FWidth(layer.Width),
        FHeight(layer.Height),
        FCarve(CellCount(), 0),
        FRooms(CellCount(), kFreeCell) {}

  TDungeonResult Run(const TDungeonInput& input) {
    MakePoints(input);
    if (input.IsUpper) {
      BuildUpper(input.Layout);
    } else {
      CarveLower(input.Layout);
      FinishLower();
    }
    return {std::move(FPoints), std::move(FCarve)};
  }

 private:
  size_t CellCount() const { return static_cast<size_t>(FWidth) * static_cast<size_t>(FHeight); }
  bool Inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < FWidth && y < FHeight; }
  bool Inside(const TDungeonPoint& p) const { return Inside(p.X, p.Y); }
  size_t Index(int32_t x, int32_t y) const {
    return static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(FWidth);
  }
  // Cells outside the layer read as wall and ignore writes.
  uint16_t Carve(int32_t x, int32_t y) const { return Inside(x, y) ? FCarve[Index(x, y)] : 0; }
  void SetCarve(int32_t x, int32_t y, uint16_t value) {
    if (Inside(x, y)) {
      FCarve[Index(x, y)] = value;
    }
  }
  uint16_t Floor() const { return FTiles[gtFloor]; }
  int32_t WallRows() const { return FSettings.HighWalls ? 2 : 1; }

  // Points

  void MakePoints(const TDungeonInput& input) {
    if (!FSettings.FloorVariantA) {
      FTiles[gtFloorVariantA] = FTiles[gtFloor];
    }
    if (!FSettings.FloorVariantB) {
      FTiles[gtFloorVariantB] = FTiles[gtFloor];
    }
    const size_t events = input.EventPositions.size();
    FPoints.resize(events + static_cast<size_t>((int64_t{FWidth} + FHeight) / 100) + 5);
    for (size_t i = 0; i < events; ++i) {
      FPoints[i] = OffTheRing(input.EventPositions[i]);
    }
    for (size_t i = events; i < FPoints.size(); ++i) {
      FPoints[i].X = Draw(FWidth - 2) + 1;
      FPoints[i].Y = Draw(FHeight - 3) + 2;
    }
    for (size_t kind = 1; kind <= input.VehicleStarts.size(); ++kind) {
      if (input.VehicleStarts[kind - 1]) {
        FPoints[events + kind] = *input.VehicleStarts[kind - 1];
      }
    }
    if (input.PartyX >= 0) {
      FPoints[events] = {input.PartyX, input.PartyY};
    }
    const auto count = static_cast<int32_t>(std::min<size_t>(FPoints.size(), INT32_MAX));
    for (int32_t j = 0; j < count; ++j) {
      std::swap(FPoints[static_cast<size_t>(j)], FPoints[static_cast<size_t>(Random(count))]);
    }
  }

  // Events on the outer ring are pulled one cell inward.
  TDungeonPoint OffTheRing(TDungeonPoint p) const {
    if (p.X == 0)
      p.X = 1;
    if (p.X == FWidth - 1)
      p.X = FWidth - 2;
    if (p.Y == 0)
      p.Y = 1;
    if (p.Y == FHeight - 1)
      p.Y = FHeight - 2;
    return p;
  }

  // Upper layer

  void BuildUpper(int32_t layout) {
    FLayer.Fill();
    if (layout != glOpen) {
      return;
    }
    for (const TDungeonPoint& p : FPoints) {
      SetCarve(p.X, p.Y, 1);
    }
    for (int32_t y = WallRows(); y <= FHeight - 3; ++y) {
      for (int32_t x = 1; x <= FWidth - 3; ++x) {
        TryObstacle(x, y, gtObstacleA, 32, gtObstacleA);
        if (FSettings.ObstacleB) {
          TryObstacle(x, y, gtObstacleB, 64, gtObstacleB + 1);
        }
        if (FSettings.ObstacleC) {
          TryObstacle(x, y, gtObstacleC, 128, gtObstacleC);
        }
      }
    }
  }

  // One attempt at a 2 x 2 obstacle whose tiles start at `first`. The three cells other than (x, y) are
  // tested for being free unless their test tile (from testFirst on) is the fill tile. The placement flag
  // lives across attempts: a failed roll does not clear it.
  void TryObstacle(int32_t x, int32_t y, int32_t first, int32_t odds, int32_t testFirst) {
    if (Random(odds) == 0) {
      FPlace = true;
    }
    if (Carve(x, y) != 0) {
      FPlace = false;
    }
    const TDungeonPoint others[3] = {{x + 1, y}, {x, y + 1}, {x + 1, y + 1}};
    for (int32_t i = 0; i < 3; ++i) {
      if (FTiles[static_cast<size_t>(testFirst + i)] != FLayer.FillTile &&
          Carve(others[i].X, others[i].Y) != 0) {
        FPlace = false;
      }
    }
    if (!FPlace) {
      return;
    }
    const TDungeonPoint cells[4] = {{x, y}, {x + 1, y}, {x, y + 1}, {x + 1, y + 1}};
    for (int32_t i = 0; i < 4; ++i) {
      const uint16_t tile = FTiles[static_cast<size_t>(first + i)];
      FLayer.SetTile(cells[i].X, cells[i].Y, tile);
      SetCarve(cells[i].X, cells[i].Y, tile);
    }
  }

  // Lower layer carving

  void CarveLower(int32_t layout) {
    std::fill(FLayer.Cells.begin(), FLayer.Cells.end(), FTiles[gtWall]);
    switch (layout) {
      case glCorridors:
        ChainCorridors();
        break;
      case glRooms:
        CarvePathsAndRooms();
        break;
      case glPassageGrid:
        CarvePassageGrid();
        break;
      case glOpen:
        for (int32_t y = WallRows(); y <= FHeight - 1; ++y) {
          for (int32_t x = 1; x <= FWidth - 1; ++x) {
            SetCarve(x, y, Floor());
          }
        }
        break;
      default:
        break;
    }
  }

  void ChainCorridors() {
    TDungeonPoint start = FPoints[0];
    for (size_t k = 0; k + 1 < FPoints.size(); ++k) {
      const TDungeonPoint& target = FPoints[k + 1];
      const bool straight = start.X == target.X || start.Y == target.Y;
      const bool firstType = straight || Random(2) == 0;
      start = firstType ? CorridorAlongStartRow(start, target) : CorridorAlongStartColumn(start, target);
    }
  }

  // Corridor type 1; returns its branch point: a random cell of its row, or the target.
  TDungeonPoint CorridorAlongStartRow(const TDungeonPoint& s, const TDungeonPoint& t) {
    TDungeonPoint branch = t;
    if (s.X < t.X) {
      FillRow(s.Y, s.X, t.X, &branch);
      FillColumn(t.X, s.Y, t.Y);
    } else {
      FillRow(t.Y, t.X, s.X, &branch);
      FillColumn(s.X, s.Y, t.Y);
    }
    return branch;
  }

  // Corridor type 2; its branch point is the target.
  TDungeonPoint CorridorAlongStartColumn(const TDungeonPoint& s, const TDungeonPoint& t) {
    if (s.X < t.X) {
      FillRow(t.Y, s.X, t.X, nullptr);
      FillColumn(s.X, s.Y, t.Y);
    } else {
      FillRow(s.Y, t.X, s.X, nullptr);
      FillColumn(t.X, s.Y, t.Y);
    }
    return t;
  }

  // Floors row y from x0 to x1 (x0 <= x1), both included and cut at the edges; with branch, each cell
  // floored becomes the branch point with odds 1 in 16.
  void FillRow(int32_t y, int32_t x0, int32_t x1, TDungeonPoint* branch) {
    if (y < 0 || y >= FHeight) {
      return;
    }
    for (int32_t x = std::max(x0, 0), last = std::min(x1, FWidth - 1); x <= last; ++x) {
      SetCarve(x, y, Floor());
      if (branch != nullptr && Random(16) == 15) {
        *branch = {x, y};
      }
    }
  }

  void FillColumn(int32_t x, int32_t y0, int32_t y1) {
    if (x < 0 || x >= FWidth) {
      return;
    }
    for (int32_t y = std::max(std::min(y0, y1), 0), last = std::min(std::max(y0, y1), FHeight - 1); y <= last;
         ++y) {
      SetCarve(x, y, Floor());
    }
  }

  void CarvePathsAndRooms() {
    for (size_t k = 0; k + 1 < FPoints.size(); ++k) {
      Path(FPoints[k], FPoints[k + 1], PathNumber(k));
    }
    for (size_t k = 0; k < FPoints.size(); ++k) {
      Room(FPoints[k], PathNumber(k));
    }
    for (size_t i = 0; i < FRooms.size(); ++i) {
      if (FRooms[i] != kFreeCell) {
        FCarve[i] = Floor();
      }
    }
  }

  // Path and room numbers are kept apart from the free mark however many points there are.
  static int32_t PathNumber(size_t k) {
    const int64_t number = kFirstPathNumber + static_cast<int64_t>(k);
    return number >= kFreeCell ? static_cast<int32_t>(std::min<int64_t>(number + 1, INT32_MAX))
                               : static_cast<int32_t>(number);
  }

  // Claims row a.Y from a.X toward b.X, then column b.X from a.Y toward b.Y, each without its last cell.
  void Path(const TDungeonPoint& a, const TDungeonPoint& b, int32_t number) {
    ClaimLine(
        a.X, b.X, [&](int32_t x) { Claim(x, a.Y, number); }, FWidth);
    ClaimLine(
        a.Y, b.Y, [&](int32_t y) { Claim(b.X, y, number); }, FHeight);
  }

  // Calls claim for from, from +- 1, ... up to but without to, skipping the values outside 0..size-1
  // (cells there claim nothing, so the line is simply cut at the edges).
  template <class TClaim>
  static void ClaimLine(int32_t from, int32_t to, TClaim claim, int32_t size) {
    if (from < to) {
      for (int32_t v = std::max(from, 0), last = std::min(to - 1, size - 1); v <= last; ++v) {
        claim(v);
      }
    } else {
      for (int32_t v = std::min(from, size - 1), last = std::max(to + 1, 0); v >= last; --v) {
        claim(v);
      }
    }
  }

  // A path crossing another one makes a room of its own there.
  void Claim(int32_t x, int32_t y, int32_t number) {
    if (!Inside(x, y)) {
      return;
    }
    const int32_t held = FRooms[Index(x, y)];
    if (held != kFreeCell && held != number) {
      Room({x, y}, number);
    }
    FRooms[Index(x, y)] = number;
  }

  void Room(const TDungeonPoint& centre, int32_t number) {
    const int64_t halfWidth = FSettings.RoomWidth / 2;
    const int64_t halfHeight = FSettings.RoomHeight / 2;
    const int32_t left = Clamp64(centre.X - (Random(2) + halfWidth), 0, INT32_MAX);
    const int32_t top = Clamp64(centre.Y - (Random(2) + halfHeight), 0, INT32_MAX);
    const int32_t right = Clamp64(Random(2) + halfWidth + centre.X, INT32_MIN, FWidth - 1);
    const int32_t bottom = Clamp64(Random(2) + halfHeight + centre.Y, INT32_MIN, FHeight - 1);
    for (int32_t y = top; y <= bottom; ++y) {
      for (int32_t x = left; x <= right; ++x) {
        FRooms[Index(x, y)] = number;
      }
    }
  }

  void CarvePassageGrid() {
    int32_t cellHeight = FSettings.HighWalls ? 8 : 6;
    if (FSettings.WidePassages) {
      cellHeight = FSettings.HighWalls ? 6 : 5;
    }
    SetRing(Floor());
    for (int32_t y = 1; y < FHeight - 1; y += cellHeight) {
      Walk(1, y, drRight, cellHeight);
      Walk((FWidth - 2) / kCellWidth * kCellWidth + 1, y, drLeft, cellHeight);
    }
    for (int32_t x = 1; x < FWidth - 1; x += kCellWidth) {
      Walk(x, 1, drDown, cellHeight);
      Walk(x, (FHeight - 2) / cellHeight * cellHeight + 1, drUp, cellHeight);
    }
    ChainCorridors();
    SetRing(0);
  }

  void SetRing(uint16_t value) {
    for (int32_t x = 0; x < FWidth; ++x) {
      SetCarve(x, 0, value);
      SetCarve(x, FHeight - 1, value);
    }
    for (int32_t y = 0; y < FHeight; ++y) {
      SetCarve(0, y, value);
      SetCarve(FWidth - 1, y, value);
    }
  }

  // A passage walker: each step goes one grid cell in a random direction (mostly its first one, never
  // straight back) and ends where it meets a floor or the layer's edge. Every step floors at least one
  // wall cell, so it ends.
  void Walk(int32_t x, int32_t y, int32_t direction, int32_t cellHeight) {
    int32_t back = Opposite(direction);
    for (bool first = true;; first = false) {
      int32_t r = Random(8);
      if (r > 3) {
        r = direction;
      }
      if (r == back) {
        r = (r + 1) % 4;
      }
      if (first && r != direction) {
        return;
      }
      back = Opposite(r);
      const int32_t length = (r == drUp || r == drDown) ? cellHeight : kCellWidth;
      for (int32_t i = 0; i < length; ++i) {
        const int32_t cx = x + i * kDx[r];
        const int32_t cy = y + i * kDy[r];
        if (!Inside(cx, cy) || Carve(cx, cy) != 0) {
          return;
        }
        SetCarve(cx, cy, Floor());
      }
      x += length * kDx[r];
      y += length * kDy[r];
    }
  }

  // Lower layer finishing

  void FinishLower() {
    PaintAll([this](int32_t, int32_t) { return FTiles[gtWall]; });
    if (FSettings.WidePassages) {
      WidenPassages();
    }
    for (const TDungeonPoint& p : FPoints) {
      if (Inside(p)) {
        for (int32_t dy = -1; dy <= 1; ++dy) {
          for (int32_t dx = -1; dx <= 1; ++dx) {
            if (dx != 0 || dy != 0) {
              SetCarve(p.X + dx, p.Y + dy, Floor());
            }
          }
        }
      }
    }
    if (FSettings.Border) {
      SetRing(0);
    }
    for (const TDungeonPoint& p : FPoints) {
      SetCarve(p.X, p.Y, Floor());
    }
    ChooseFloorVariants();
    for (int32_t y = 0; y < FHeight; ++y) {
      for (int32_t x = 0; x < FWidth; ++x) {
        if (Carve(x, y) != 0) {
          Paint(x, y, Carve(x, y));
        }
      }
    }
    PaintWallFaces();
  }

  template <class TTileOf>
  void PaintAll(TTileOf tileOf) {
    for (int32_t y = 0; y < FHeight; ++y) {
      for (int32_t x = 0; x < FWidth; ++x) {
        Paint(x, y, tileOf(x, y));
      }
    }
  }

  void Paint(int32_t x, int32_t y, uint16_t tile) {
    FLayer.PenTile = tile;
    FLayer.PaintTile(x, y);
  }

  // Floors grow one cell to the left, then one cell up.
  void WidenPassages() {
    for (int32_t y = 1; y <= FHeight - 1; ++y) {
      for (int32_t x = 1; x <= FWidth - 2; ++x) {
        if (Carve(x + 1, y) != 0) {
          SetCarve(x, y, Carve(x + 1, y));
        }
      }
    }
    for (int32_t y = 1; y <= FHeight - 2; ++y) {
      for (int32_t x = 1; x <= FWidth - 1; ++x) {
        if (Carve(x, y + 1) != 0) {
          SetCarve(x, y, Carve(x, y + 1));
        }
      }
    }
  }

  void ChooseFloorVariants() {
    for (int32_t y = 0; y < FHeight; ++y) {
      for (int32_t x = 0; x < FWidth; ++x) {
        if (Carve(x, y) != Floor()) {
          continue;
        }
        const int32_t r = Random(16);
        if (r >= 1 && r <= 3) {
          SetCarve(x, y, FTiles[gtFloorVariantA]);
        } else if (r == 4) {
          SetCarve(x, y, FTiles[gtFloorVariantB]);
        }
      }
    }
  }

  // The walls above a floor show their faces; a wall too thin for its faces becomes floor. Reads the
  // carved state only, so painting a face never changes what a later cell sees.
  void PaintWallFaces() {
    for (int32_t y = 1; y <= FHeight - 1; ++y) {
      for (int32_t x = 0; x < FWidth; ++x) {
        if (Carve(x, y) == 0) {
          continue;
        }
        uint16_t face1 = 0;
        uint16_t face2 = 0;
        if (Carve(x, y - 1) == 0) {
          face1 = (y >= 2 && Carve(x, y - 2) != 0) ? Floor() : FTiles[gtWallFace];
        }
        if (FSettings.HighWalls && y >= 2 && Carve(x, y - 1) == 0 && Carve(x, y - 2) == 0) {
          face2 = FTiles[gtUpperWallFace];
          if (y >= 3 && Carve(x, y - 3) != 0) {
            face1 = Floor();
            face2 = Floor();
          }
        }
        if (face1 != 0) {
          Paint(x, y - 1, face1);
        }
        if (face2 != 0) {
          Paint(x, y - 2, face2);
        }
      }
    }
  }

  TVekMapLayer& FLayer;
  const TDungeonSettings FSettings;
  TGeneratorTiles FTiles;
  const int32_t FWidth;
  const int32_t FHeight;
  std::vector<uint16_t> FCarve;  // 0 wall, otherwise the floor tile of the cell
  std::vector<int32_t> FRooms;   // kFreeCell, or the number of the path or room that claimed the cell
  std::vector<TDungeonPoint> FPoints;
  bool FPlace = false;  // the obstacle placement flag
};

}  // namespace

TDungeonResult GenerateDungeon(TVekMapLayer& layer, const TDungeonInput& input) {
  if (layer.Width < 0 || layer.Height < 0 ||
      layer.Cells.size() !=
          static_cast<size_t>(std::max(layer.Width, 0)) * static_cast<size_t>(std::max(layer.Height, 0))) {
    return {};
  }
  TDungeonBuilder builder(layer, input);
  return builder.Run(input);
}

}  // namespace qw
