// The party's vehicle operations: boarding and leaving the boat and the ship, the airship's lift and
// landing, and leaving any vehicle at once before a teleport.
#include "data/VD_ChipSet.h"
#include "data/VD_Ground.h"
#include "data/VD_System.h"
#include "world/VGD_Event.h"
#include "world/VGD_Map.h"
#include "world/VGD_Party.h"
#include "world/VGD_Ship.h"
#include "world/VGD_System.h"

namespace qw {

namespace {

// The passage bit (0 down, 1 left, 2 right, 3 up) of a move direction, and of the side it enters by.
int32_t LeavingBit(int32_t direction) {
  static constexpr int32_t kBits[4] = {3, 2, 0, 1};
  return direction >= 0 && direction < 4 ? kBits[direction] : 4;
}

int32_t EnteringBit(int32_t direction) {
  // A step enters by the side opposite to its heading: direction 0 leaves by bit 3, up, and enters
  // by bit 0, down.
  static constexpr int32_t kBits[4] = {0, 1, 3, 2};
  return direction >= 0 && direction < 4 ? kBits[direction] : 4;
}

// Only active events with a page on layer 1 count here, whereas CanLandHere takes events on every
// layer.
bool SameLevelEventAt(int32_t x, int32_t y) {
  for (const auto& item : VekgMap->Events->Items()) {
    const auto& event = static_cast<const TVekgEventItem&>(*item);
    if (event.Active != 0 && event.Page != nullptr && event.Layer == 1 && event.X == x && event.Y == y) {
      return true;
    }
  }
  return false;
}

bool VehicleAt(const TVekgShip* ship, int32_t mapId, int32_t x, int32_t y) {
  return ship != nullptr && ship->MapId == mapId && ship->X == x && ship->Y == y;
}

// The music of the map the vehicle was boarded on, from its beginning.
void PlayVehicleMapMusic() {
  if (VekgSystem == nullptr) {
    return;
  }
  // The fade is cleared on a copy, so the stored music keeps its own FadeIn.
  TVekMusic music;
  music.Assign(VekgSystem->VehicleMapMusic);
  music.FadeIn = 0;
  VekgSystem->PlayMusic(music, false);
}

}  // namespace

bool TVekgParty::BoardOrLeaveVehicle() {
  if (VekgMap == nullptr) {
    return false;
  }
  // Boarding needs one of the four straight sides, so a diagonal heading falls back to the facing.
  if (MoveDirection > cdLeft) {
    MoveDirection = Facing;
  }
  const int32_t aheadX = VekgMap->WrapX(StepX(X, MoveDirection));
  const int32_t aheadY = VekgMap->WrapY(StepY(Y, MoveDirection));
  TVekgShip* airship = VekgShip3;
  // Landing is only started here. UpdateAirshipLift counts Descent down and decides on the tile,
  // so the party is still aboard when this returns true; a lift in progress refuses the request.
  if (Aboard != 0 && Vehicle == vkAirship) {
    if (airship == nullptr || airship->Ascent > 0 || airship->Descent > 0) {
      return false;
    }
    Facing = cdLeft;
    airship->Descent = kAirshipLift;
    return true;
  }
  if (Aboard != 0) {
    TVekgShip* ship = GetVehicle();
    // Only the tile stepped onto is tested, from the side the step enters by; a blocked one leaves
    // the party aboard.
    if (!VekgMap->IsPassable(aheadX, aheadY, EnteringBit(MoveDirection), Id) ||
        SameLevelEventAt(aheadX, aheadY)) {
      return false;
    }
    if (ship != nullptr) {
      ship->FaceLeft();
    }
    Aboard = 0;
    Leaving = 1;
    SetMoveSpeed(SavedSpeed);
    Through = 1;
    Move(MoveDirection);
    Through = RouteThrough;
    Vehicle = 0;
    PlayVehicleMapMusic();
    return true;
  }
  // The airship is boarded from its own tile, the boat and the ship from the tile next to them, so
  // it is tested first and needs no passage check.
  if (airship != nullptr && airship->MapId == MapId && IsOnSameTile(*airship)) {
    Vehicle = vkAirship;
    Aboard = 1;
    Facing = cdLeft;
    airship->Ascent = kAirshipLift;
    Airborne = 1;
    airship->Airborne = 1;
    SavedSpeed = MoveSpeed;
    SetMoveSpeed(airship->MoveSpeed);
    if (VekgSystem != nullptr) {
      // The playing music is saved before the vehicle's replaces it, since PlayVehicleMapMusic
      // restores it on leaving.
      VekgSystem->VehicleMapMusic.Assign(VekgSystem->CurrentMusic);
      VekgSystem->PlayMusic(VekgSystem->GetAirshipMusic(), false);
    }
    return true;
  }
  if (!VekgMap->IsPassable(X, Y, LeavingBit(MoveDirection), Id)) {
    return false;
  }
  if (VehicleAt(VekgShip2, MapId, aheadX, aheadY)) {
    Vehicle = vkShip;
  } else if (VehicleAt(VekgShip1, MapId, aheadX, aheadY)) {
    Vehicle = vkBoat;
  } else {
    return false;
  }
  // The vehicle's tile was not tested for passage, so Through is raised around the Move. Aboard is
  // not set here; Boarding marks the step as under way.
  Through = 1;
  Move(MoveDirection);
  Through = Hidden != 0 || RouteThrough != 0 ? 1 : 0;
  Boarding = 1;
  SavedSpeed = MoveSpeed;
  if (VekgSystem != nullptr) {
    VekgSystem->VehicleMapMusic.Assign(VekgSystem->CurrentMusic);
    VekgSystem->PlayMusic(Vehicle == vkShip ? VekgSystem->GetShipMusic() : VekgSystem->GetBoatMusic(), false);
  }
  return true;
}

// Advances the lift by one step per call and returns true while it is busy, also on the call that
// finishes a landing.
bool TVekgParty::UpdateAirshipLift() {
  TVekgShip* airship = VekgShip3;
  if (Airborne == 0 || airship == nullptr) {
    return false;
  }
  if (airship->Ascent >= 1) {
    airship->Ascent -= kAirshipLiftStep;
    return true;
  }
  if (airship->Descent < 1) {
    return false;
  }
  airship->Descent -= kAirshipLiftStep;
  if (airship->Descent > 0) {
    return true;
  }
  airship->Descent = 0;
  if (CanLandHere()) {
    Aboard = 0;
    Facing = cdDown;
    Vehicle = 0;
    SetMoveSpeed(SavedSpeed);
    Airborne = 0;
    airship->Airborne = 0;
    airship->FaceLeft();
    PlayVehicleMapMusic();
  } else {
    // Landing is refused, so the airship climbs back with the party still aboard.
    airship->Ascent = kAirshipLift;
  }
  return true;
}

bool TVekgParty::CanLandHere() {
  if (VekgMap == nullptr || VekgMap->ChipSet == nullptr || VekGround == nullptr) {
    return false;
  }
  const TVekChipSetItem& chipSet = *VekgMap->ChipSet;
  const TVekGroundItem* terrain = VekGround->FindById(GetTerrainId());
  if (terrain == nullptr || terrain->AirshipLand == 0) {
    return false;
  }
  for (const auto& item : VekgMap->Events->Items()) {
    const auto& event = static_cast<const TVekgEventItem&>(*item);
    if (event.Active != 0 && event.Page != nullptr && event.X == X && event.Y == Y) {
      return false;
    }
  }
  if (VehicleAt(VekgShip1, MapId, X, Y) || VehicleAt(VekgShip2, MapId, X, Y)) {
    return false;
  }
  // Both the upper and the lower tile need at least one open side among the low four bits.
  return (chipSet.UpperFlagsOfTile(VekgMap->GetUpperTile(X, Y)) & 0x0F) != 0 &&
         (chipSet.LowerFlagsOfTile(VekgMap->GetLowerTile(X, Y)) & 0x0F) != 0;
}

void TVekgParty::LeaveVehicle() {
  if (Aboard == 0) {
    return;
  }
  if (VekgShip3 != nullptr) {
    // A leftover Descent would make the airship land by itself after the next boarding's ascent.
    VekgShip3->Descent = 0;
  }
  Aboard = 0;
  if (TVekgShip* ship = GetVehicle()) {
    ship->FaceLeft();
  }
  Vehicle = 0;
  SetMoveSpeed(SavedSpeed);
  Airborne = 0;
  if (VekgShip3 != nullptr) {
    VekgShip3->Airborne = 0;
  }
  PlayVehicleMapMusic();
}

}  // namespace qw
