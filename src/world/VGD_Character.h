// A character on the map: the base of the party, the vehicles and the map events.
#pragma once

#include <cstdint>
#include <string>

#include "data/Catalog.h"

namespace qw {

// Directions of a character: 0 up, 1 right, 2 down, 3 left, 4 to 7 the diagonals.
enum TCharacterDirection : uint8_t {
  cdUp = 0,
  cdRight = 1,
  cdDown = 2,
  cdLeft = 3,
};

class TVekgCharacter : public TCatalogItem {
 public:
  explicit TVekgCharacter(int32_t id) : TCatalogItem(id) {}
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;

  virtual void UpdateMovement() = 0;
  virtual void SetPosition(int32_t mapId, int32_t x, int32_t y);
  // Ends a forced move route.
  void StopMoveRoute();
  // The foot of the sprite on the screen, in pixels.
  int32_t GetScreenX() const;
  int32_t GetScreenY() const;

  uint8_t Active = 1;
  int32_t MapId = 0;
  int32_t X = 0;
  int32_t Y = 0;
  uint8_t MoveDirection = cdDown;
  uint8_t Facing = cdDown;
  uint8_t Airborne = 0;
  std::string SpriteName;
  int32_t SpriteIndex = 0;
  uint8_t RouteActive = 0;  // a forced move route runs
  uint8_t RouteDone = 0;    // and has come to its end
};

}  // namespace qw
