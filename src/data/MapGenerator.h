// The random dungeon generator: walls, floors, passages, rooms and obstacles built into a tile layer
// around a map's events, the vehicles that start on it and the party's arrival point.
//
// Every draw comes from the shared Random. The generator keeps every write inside its grids: points
// outside the layer are left unmarked and the lines and rooms that reach past an edge are cut there,
// so it ends on every layer size, the empty one included.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "data/MapEditUtils.h"

namespace qw {

// Indexes of the generator tiles.
enum TGeneratorTile : int32_t {
  gtWall = 0,
  gtWallFace = 1,       // the wall cell directly above a floor cell
  gtUpperWallFace = 2,  // the cell above that, with high walls
  gtFloor = 3,
  gtFloorVariantA = 4,
  gtFloorVariantB = 5,
  gtObstacleA = 6,  // 2 x 2 blocks of the upper layer: upper-left, upper-right, lower-left, lower-right
  gtObstacleB = 10,
  gtObstacleC = 14,
};

// Generator layouts.
enum TGeneratorLayout : int32_t {
  glCorridors = 0,    // corridors chained from point to point
  glRooms = 1,        // paths between the points and rooms around them
  glPassageGrid = 2,  // a grid of random passages, then the corridors
  glOpen = 3,         // one open floor with obstacles on the upper layer
};

// The map's generator settings.
struct TDungeonSettings {
  bool WidePassages = false;  // passages one cell wider, smaller passage-grid cells
  int32_t RoomWidth = 4;
  int32_t RoomHeight = 2;
  bool Border = true;     // the outer ring of cells stays wall
  bool HighWalls = true;  // walls show two face tiles instead of one
  bool FloorVariantA = true;
  bool FloorVariantB = true;
  bool ObstacleB = true;
  bool ObstacleC = true;
};

struct TDungeonPoint {
  int32_t X = 0;
  int32_t Y = 0;
  friend bool operator==(const TDungeonPoint&, const TDungeonPoint&) = default;
};

struct TDungeonInput {
  bool IsUpper = false;
  int32_t Layout = glCorridors;
  TGeneratorTiles Tiles{};
  TDungeonSettings Settings;
  std::vector<TDungeonPoint> EventPositions;                  // in the map's list order
  std::array<std::optional<TDungeonPoint>, 3> VehicleStarts;  // boat, ship, airship starting on this map
  int32_t PartyX = -1;                                        // below 0: no arrival point
  int32_t PartyY = -1;
};

// What a run leaves besides the layer; for tests and tools.
struct TDungeonResult {
  std::vector<TDungeonPoint> Points;  // after the shuffle
  std::vector<uint16_t> Carve;        // per cell, row-major: 0 wall, otherwise the floor tile it got
};

// Fills the layer. The lower layer is painted with fitted walls and floors; the upper one is left at its
// fill tile except for the obstacles of the open layout.
TDungeonResult GenerateDungeon(TVekMapLayer& layer, const TDungeonInput& input);

}  // namespace qw
