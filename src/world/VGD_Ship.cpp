/*
 * Places a vehicle at its start position, decides which tiles it may enter, animates it and draws
 * it, with a lifted sprite and a shadow while it is airborne. The kind fixed at construction
 * selects start position, speed, terrain rule and database sprite. The sprite getters prefer the
 * override and fall back to the database, and RefreshSprite copies their answer into SpriteName
 * and SpriteIndex, which the airborne drawing uses. A changed override therefore reaches the
 * picture only after RefreshSprite has run.
 */
#include "world/VGD_Ship.h"

#include <algorithm>

#include "data/VD_ChipSet.h"
#include "data/VD_Ground.h"
#include "data/VD_Map.h"
#include "data/VD_MapTree.h"
#include "data/VD_System.h"
#include "media/GR_CharSet.h"
#include "media/GR_System.h"
#include "world/VGD_Map.h"
#include "world/VGD_Party.h"
#include "world/VGD_Screen.h"
#include "world/VGD_System.h"

namespace qw {

// The body runs after the member initializers, so SetDefaults can already read FKind here.
TVekgShip::TVekgShip(int32_t kind) : TVekgCharacter(0), Kind(kind), FKind(kind) {
  SetDefaults();
}

void TVekgShip::DescribeField(int32_t id, TCatalogVarData& d, bool reading) {
  switch (id) {
    case 101:
      d.SetInteger(&Kind, 0);
      break;
    case 106:
      d.SetInteger(&Ascent, 0);
      break;
    case 107:
      d.SetInteger(&Descent, 0);
      break;
    case 111:
      d.SetString(&SpriteNameOverride, true);
      break;
    case 112:
      d.SetInteger(&SpriteIndexOverride, 0);
      break;
    default:
      TVekgCharacter::DescribeField(id, d, reading);
      break;
  }
}

void TVekgShip::SetDefaults() {
  TVekgCharacter::SetDefaults();
  // The kind must be back in place before the lines below, since start position, speed and sprite
  // are all looked up by it.
  Kind = FKind;
  if (VekMapTree != nullptr) {
    const TVekMapStartPosition& start = *VekMapTree->StartPosition;
    MapId = start.GetMapId(Kind);
    X = start.GetX(Kind);
    Y = start.GetY(Kind);
  }
  MoveSpeed = Kind == vkAirship ? 5 : 4;
  FaceLeft();
  Ascent = 0;
  Descent = 0;
  SpriteNameOverride.clear();
  SpriteIndexOverride = 0;
  RefreshSprite();
}

void TVekgShip::LoadFromStream(TStream& stream) {
  TVekgCharacter::LoadFromStream(stream);
  // The chunks may have brought in another sprite override, so the name and index are resolved
  // again and the graphic is acquired.
  RefreshSprite();
}

void TVekgShip::ClampState() {
  TVekgCharacter::ClampState();
  Kind = FKind;
  // Draw relies on this range: with both counters in 0 to 256, the shadow strength stays in 0 to
  // 256 and the lift in 0 to 16 pixels.
  Ascent = std::clamp(Ascent, 0, kAirshipLift);
  Descent = std::clamp(Descent, 0, kAirshipLift);
}

void TVekgShip::GetSpriteName(std::string& name) const {
  if (!SpriteNameOverride.empty()) {
    name = SpriteNameOverride;
    return;
  }
  name.clear();
  if (VekSystem == nullptr) {
    return;
  }
  switch (Kind) {
    case vkBoat:
      name = VekSystem->BoatSprite;
      break;
    case vkShip:
      name = VekSystem->ShipSprite;
      break;
    case vkAirship:
      name = VekSystem->AirshipSprite;
      break;
    default:
      break;
  }
}

std::string TVekgShip::GetSpriteName() const {
  std::string name;
  GetSpriteName(name);
  return name;
}

// The index follows the override only while the override name is set, so name and index come from
// the same source.
int32_t TVekgShip::GetSpriteIndex() const {
  if (!SpriteNameOverride.empty()) {
    return SpriteIndexOverride;
  }
  if (VekSystem == nullptr) {
    return 0;
  }
  switch (Kind) {
    case vkBoat:
      return VekSystem->BoatSpriteIndex;
    case vkShip:
      return VekSystem->ShipSpriteIndex;
    case vkAirship:
      return VekSystem->AirshipSpriteIndex;
    default:
      return 0;
  }
}

void TVekgShip::SetSpriteOverride(const std::string& name, int32_t index) {
  SpriteNameOverride = name;
  SpriteIndexOverride = index;
  const std::string saved = SpriteNameOverride;
  // With the override name emptied for a moment, both getters answer with the database's sprite.
  // If the wanted pair equals it, no override is kept and the vehicle goes on following the
  // database.
  SpriteNameOverride.clear();
  const bool same = name == GetSpriteName() && index == GetSpriteIndex();
  SpriteNameOverride = saved;
  if (same) {
    SpriteNameOverride.clear();
    SpriteIndexOverride = 0;
  }
}

void TVekgShip::RefreshSprite() {
  const std::string name = GetSpriteName();
  if (!name.empty() && VekMap != nullptr) {
    VekMap->CharSetGraphic().Acquire(name);
  }
  SpriteName = name;
  SpriteIndex = GetSpriteIndex();
}

void TVekgShip::FaceLeft() {
  MoveDirection = cdLeft;
  Facing = cdLeft;
}

void TVekgShip::PlaceAtParty(const TVekgParty& party) {
  Updated = 1;
  MapId = party.MapId;
  X = party.X;
  Y = party.Y;
  MoveDirection = party.MoveDirection;
  Facing = party.Facing;
  // The rest of the step is copied along with the tile, so a vehicle placed in the middle of a
  // step has the same distance left as the party.
  StepLeft = party.StepLeft;
  UpdateAnimation();
  StopMoveRoute();
}

bool TVekgShip::IsOnScreen() {
  // Tile coordinates mean something only within one map, so the map ids are compared before the
  // position test.
  return VekgParty != nullptr && MapId == VekgParty->MapId && TVekgCharacter::IsOnScreen();
}

bool TVekgShip::CollidesWith(TVekgCharacter& other, bool solid) {
  if (&other == VekgParty) {
    return false;
  }
  return TVekgCharacter::CollidesWith(other, solid);
}

// The tests run from cheap to specific: map bounds, Through, other characters, terrain of the
// lower tile, then the upper tile. The starting tile plays no part. An airship skips the
// characters and the upper tile, so its terrain flag alone decides.
bool TVekgShip::CanMove(int32_t /*fromX*/, int32_t /*fromY*/, int32_t toX, int32_t toY) {
  if (VekgMap == nullptr || !VekgMap->IsInside(toX, toY)) {
    return false;
  }
  if (Through != 0) {
    return true;
  }
  toX = VekgMap->WrapX(toX);
  toY = VekgMap->WrapY(toY);
  if (Kind != vkAirship) {
    const int32_t count = VekgMap->GetCharacterCount();
    for (int32_t i = 0; i < count; ++i) {
      TVekgCharacter* other = VekgMap->GetCharacter(i);
      if (other == nullptr || other == this || other->X != toX || other->Y != toY) {
        continue;
      }
      other->Update();
      // The update may have moved the other character off the tile, so its position is compared
      // again before it counts as an obstacle.
      if (other->X == toX && other->Y == toY && CollidesWith(*other, false)) {
        return false;
      }
    }
  }
  TVekChipSetItem* chipSet = VekgMap->ChipSet;
  if (chipSet == nullptr || VekGround == nullptr) {
    return false;
  }
  const TVekGroundItem* terrain =
      VekGround->FindById(chipSet->TerrainOfTile(VekgMap->GetLowerTile(toX, toY)));
  if (terrain == nullptr) {
    return false;
  }
  const uint8_t pass = Kind == vkBoat   ? terrain->BoatPass
                       : Kind == vkShip ? terrain->ShipPass
                                        : terrain->AirshipPass;
  if (pass == 0) {
    return false;
  }
  if (Kind == vkAirship) {
    return true;
  }
  int32_t upper = VekgMap->GetUpperTile(toX, toY);
  const int32_t tileEvent = VekgMap->GetTileEventAt(toX, toY, Id);
  // A tile event without the above flag takes the place of the map's upper tile and so blocks the
  // way below. One with the flag is ignored, and the map's own upper tile decides.
  if (tileEvent > 0 && (chipSet->UpperFlagsOfTile(tileEvent) & cfAbove) == 0) {
    upper = tileEvent;
  }
  return (chipSet->UpperFlagsOfTile(upper) & cfAbove) != 0;
}

void TVekgShip::AdvanceStep(int32_t amount) {
  TVekgCharacter::AdvanceStep(amount);
}

void TVekgShip::UpdateAnimation() {
  const bool animated = Kind != vkAirship || Airborne != 0;
  if (Jumping != 0 || !animated) {
    AnimFrame = 1;
    AnimCount = 0;
    return;
  }
  ++AnimCount;
  // The frame changes on the 12th call, or on the 16th while MoveWaitCount is positive, and runs
  // 0, 1, 2, 3 and back to 0.
  if ((MoveWaitCount == 0 && AnimCount > 11) || (MoveWaitCount > 0 && AnimCount > 15)) {
    AnimFrame = (AnimFrame + 1) % 4;
    AnimCount = 0;
  }
}

void TVekgShip::UpdateMovement() {
  ExecuteMoveRoute(*ForcedRoute, ForcedRouteIndex, true);
}

void TVekgShip::Draw(TTavlenBoard& board) {
  if (Airborne == 0) {
    TVekgCharacter::Draw(board);
    return;
  }
  if (Active == 0 || VekMap == nullptr) {
    return;
  }
  const int32_t shakeX = VekgScreen != nullptr ? VekgScreen->ShakeX : 0;
  const int32_t shakeY = VekgScreen != nullptr ? VekgScreen->ShakeY : 0;
  const int32_t x = GetScreenX() + shakeX;
  const int32_t y = GetScreenY() + shakeY - GetJumpHeight();
  int32_t lift = 0;
  int32_t strength = 0;
  // A running descent takes precedence over the ascent. An Ascent of 256 gives lift 0, 128 gives 8
  // and 0 gives the full 16 pixels, while Descent runs from 16 pixels at 256 back to 0.
  if (Descent <= 0) {
    strength = kAirshipLift - Ascent;
    lift = (kAirshipLift - Ascent) / 16;
  } else {
    strength = Descent;
    lift = Descent / 16;
  }
  if (VekgSystem != nullptr && VekgSystem->SystemGraphic != nullptr) {
    // The shadow is drawn before the sprite and without the lift, so the airship rises away from
    // it.
    VekgSystem->SystemGraphic->DrawShadow(board, x - 8, y - 16, strength);
  }
  auto* sprites = dynamic_cast<TVekCharSetGraphic*>(&VekMap->CharSetGraphic());
  if (sprites == nullptr) {
    return;
  }
  const int32_t sheetIndex = sprites->IndexOf(SpriteName);
  if (TTavlenSheet* sheet = sprites->GetSheet(sheetIndex); sheet != nullptr && VekgScreen != nullptr) {
    // Tone and flash are set on the sheet before every airborne draw, so the sprite takes the
    // screen's present colors.
    sheet->ScreenColor.SetToneAndFlash(VekgScreen->GetTintRed(), VekgScreen->GetTintGreen(),
                                       VekgScreen->GetTintBlue(), VekgScreen->GetTintSaturation(),
                                       VekgScreen->FlashRed, VekgScreen->FlashGreen, VekgScreen->FlashBlue,
                                       VekgScreen->GetFlashStrength(), true);
  }
  sprites->Transparency = Transparency;
  sprites->DrawCharacter(board, x, y - lift, sheetIndex, SpriteIndex, Facing, AnimFrame, 0, 0);
}

}  // namespace qw
