#include "world/VGD_Character.h"

namespace qw {

void TVekgCharacter::DescribeField(int32_t, TCatalogVarData&, bool) {}

void TVekgCharacter::SetDefaults() {
  Active = 1;
  MapId = 0;
  X = 0;
  Y = 0;
  MoveDirection = cdDown;
  Facing = cdDown;
  Airborne = 0;
  SpriteName.clear();
  SpriteIndex = 0;
  RouteActive = 0;
  RouteDone = 0;
}

void TVekgCharacter::StopMoveRoute() {
  RouteActive = 0;
  RouteDone = 0;
}

int32_t TVekgCharacter::GetScreenX() const {
  return 0;
}

int32_t TVekgCharacter::GetScreenY() const {
  return 0;
}

void TVekgCharacter::SetPosition(int32_t mapId, int32_t x, int32_t y) {
  MapId = mapId;
  X = x;
  Y = y;
}

}  // namespace qw
