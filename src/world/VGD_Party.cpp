/*
 * Drives the player's character on the map: input, steps, the camera, vehicles, event triggers,
 * encounters and pans. UpdateMovement is the centre: it lets forced routes, a running interpreter,
 * a pending battle and the menu go first, and only then turns input into a step or a trigger. A
 * step feeds the encounter check, which merely marks a battle as pending for a later call. The
 * camera is held at the party's position less the pan, in 1/256 tile, and both AdvanceStep and
 * UpdatePan keep to that relation. While a vehicle is in use, passability, sprite and position are
 * shared with it.
 */
#include "world/VGD_Party.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "data/RandomUtils.h"
#include "data/VD_ChipSet.h"
#include "data/VD_Ground.h"
#include "data/VD_Map.h"
#include "data/VD_MapTree.h"
#include "data/VD_MonGroup.h"
#include "data/VD_System.h"
#include "world/MapHost.h"
#include "world/VGD_CmnEvent.h"
#include "world/VGD_Event.h"
#include "world/VGD_Map.h"
#include "world/VGD_Panorama.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_Player.h"
#include "world/VGD_Screen.h"
#include "world/VGD_Ship.h"
#include "world/VGD_System.h"

namespace qw {

namespace {

// Stops at the limits of the type instead of wrapping round.
int32_t ToInt32(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// A pan or camera offset from a save stays within a few screens of its usual range.
constexpr int32_t kPanLimit = 1 << 24;

const TVekGroundItem* TerrainRecord(int32_t id) {
  return VekGround != nullptr ? VekGround->FindById(id) : nullptr;
}

// Together with AnyMapEventStarted this lets UpdateMovement hold the party still while an event is
// about to run.
bool AnyCommonEventDue() {
  if (VekgCommonEvent == nullptr) {
    return false;
  }
  for (int32_t i = 0; i < VekgCommonEvent->Count(); ++i) {
    if (auto* item = static_cast<TVekgCommonEventItem*>(VekgCommonEvent->ItemByIndex(i));
        item != nullptr && item->IsAutorunDue()) {
      return true;
    }
  }
  return false;
}

bool AnyMapEventStarted() {
  if (VekgMap == nullptr) {
    return false;
  }
  for (const auto& item : VekgMap->Events->Items()) {
    if (static_cast<const TVekgEventItem&>(*item).Started != 0) {
      return true;
    }
  }
  return false;
}

// The offset brought into -half .. half - 1 of a looping axis of size tiles.
int64_t NearestOnLoop(int64_t offset, int32_t tiles) {
  const int64_t size = int64_t{tiles} * 256;
  if (size <= 0) {
    return offset;
  }
  const int64_t half = size / 2;
  // The second remainder brings a negative value into range. On a 20-tile axis, size 5120, an
  // offset of 4864 becomes 2304 - 2560 = -256: one tile back rather than 19 forward.
  int64_t r = ((offset + half) % size + size) % size;
  return r - half;
}

}  // namespace

int32_t PanSpeedOf(int32_t speed) {
  // Speeds outside 1 to 6 take the nearest valid entry.
  return PanSpeeds[static_cast<size_t>(std::clamp<int32_t>(speed, 1, 6))];
}

// Gives the chance in thousandths for one step, rising as the counter passes multiples of the
// average. With rate 100 and an average of 25, a counter below 500 gives 100 * 0.02 / 100 * 1000 =
// 20, and one of 5000 or more gives 60. The average must not be 0.
double EncounterChance(int32_t rate, int64_t counter, int32_t averageSteps) {
  const double e = averageSteps;
  double factor = 0;
  if (counter < int64_t{20} * averageSteps) {
    factor = 0.5 / e;
  } else if (counter < int64_t{50} * averageSteps) {
    factor = 1 / (1.5 * e);
  } else if (counter < int64_t{100} * averageSteps) {
    factor = 1 / (1.2 * e);
  } else if (counter < int64_t{200} * averageSteps) {
    factor = 1.2 / e;
  } else {
    factor = 1.5 / e;
  }
  return rate * factor / 100 * 1000;
}

bool EncounterDue(int32_t rate, int64_t counter, int32_t averageSteps, int32_t draw) {
  // The test for 0 comes first because the chance divides by the average. With draws from 0 to
  // 999, a chance of 20 is met by the draws 0 to 19.
  return averageSteps != 0 && EncounterChance(rate, counter, averageSteps) > draw;
}

TVekgParty::TVekgParty(int32_t id) : TVekgCharacter(id) {
  SetDefaults();
}

// The ids form the save format, and those not listed go to the base character. The defaults repeat
// the ones in SetDefaults, so a change to one belongs in the other too.
void TVekgParty::DescribeField(int32_t id, TCatalogVarData& d, bool reading) {
  switch (id) {
    case 101:
      d.SetByte(&Boarding, 0);
      break;
    case 102:
      d.SetByte(&Aboard, 0);
      break;
    case 103:
      d.SetInteger(&Vehicle, 0);
      break;
    case 104:
      d.SetByte(&Leaving, 0);
      break;
    case 105:
      d.SetInteger(&SavedSpeed, 4);
      break;
    case 108:
      d.SetByte(&MenuRequested, 0);
      break;
    case 111:
      d.SetByte(&CameraFollows, 1);
      break;
    case 112:
      d.SetInteger(&PanX, kDefaultPanX);
      break;
    case 113:
      d.SetInteger(&PanY, kDefaultPanY);
      break;
    case 114:
      d.SetInteger(&PanTargetX, kDefaultPanX);
      break;
    case 115:
      d.SetInteger(&PanTargetY, kDefaultPanY);
      break;
    case 121:
      d.SetInteger(&PanSpeed, 16);
      break;
    case 124:
      d.SetInteger(&EncounterCounter, 0);
      break;
    case 125:
      d.SetByte(&EncounterPending, 0);
      break;
    case 131:
      d.SetInteger(&MapStamp, 0);
      break;
    case 132:
      d.SetInteger(&DatabaseStamp, 0);
      break;
    default:
      TVekgCharacter::DescribeField(id, d, reading);
      break;
  }
}

void TVekgParty::SetDefaults() {
  TVekgCharacter::SetDefaults();
  // Set after the base defaults, so that the party's own speed stands.
  MoveSpeed = 4;
  Boarding = 0;
  Aboard = 0;
  Vehicle = 0;
  Leaving = 0;
  SavedSpeed = 4;
  MenuRequested = 0;
  CameraFollows = 1;
  PanX = kDefaultPanX;
  PanY = kDefaultPanY;
  PanTargetX = kDefaultPanX;
  PanTargetY = kDefaultPanY;
  PanSpeed = 16;
  EncounterCounter = 0;
  EncounterPending = 0;
  MapStamp = 0;
  DatabaseStamp = 0;
}

void TVekgParty::ClampState() {
  TVekgCharacter::ClampState();
  // An unknown vehicle would leave the party aboard something GetVehicle cannot return, so the
  // riding state is dropped with it.
  if (Vehicle < 0 || Vehicle > 3) {
    Vehicle = 0;
    Aboard = 0;
    Boarding = 0;
  }
  SavedSpeed = std::clamp(SavedSpeed, 1, 6);
  // At least 1, or a pan would stand still or run away from its target.
  PanSpeed = std::clamp(PanSpeed, 1, kPanLimit);
  PanX = std::clamp(PanX, -kPanLimit, kPanLimit);
  PanY = std::clamp(PanY, -kPanLimit, kPanLimit);
  PanTargetX = std::clamp(PanTargetX, -kPanLimit, kPanLimit);
  PanTargetY = std::clamp(PanTargetY, -kPanLimit, kPanLimit);
  EncounterCounter = std::max(EncounterCounter, 0);
}

void TVekgParty::LoadFromStream(TStream& stream) {
  TVekgCharacter::LoadFromStream(stream);
  // The map is loaded after the fields, as it depends on the position just read.
  if (VekgMap != nullptr) {
    VekgMap->LoadMap(true);
  }
}

void TVekgParty::SaveToStream(TStream& stream) {
  // The stamps are taken right before writing, so the save records the map and database counts in
  // force at that moment.
  MapStamp = VekMap != nullptr ? VekMap->SaveCount : 0;
  DatabaseStamp = VekSystem != nullptr ? VekSystem->SaveCount : 0;
  TVekgCharacter::SaveToStream(stream);
}

// Depends on Vehicle alone, so it may return a vehicle while Aboard is still 0 during boarding.
// Callers must expect nullptr.
TVekgShip* TVekgParty::GetVehicle() const {
  switch (Vehicle) {
    case 1:
      return VekgShip1;
    case 2:
      return VekgShip2;
    case 3:
      return VekgShip3;
    default:
      return nullptr;
  }
}

bool TVekgParty::CollidesWith(TVekgCharacter& other, bool solid) {
  // The third vehicle never blocks the party.
  if (&other == VekgShip3) {
    return false;
  }
  return TVekgCharacter::CollidesWith(other, solid);
}

bool TVekgParty::CanMove(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
  // Once aboard, the vehicle decides where the party may go. While boarding, the party's own rules
  // still hold.
  if (Aboard != 0) {
    if (TVekgShip* ship = GetVehicle()) {
      return ship->CanMove(fromX, fromY, toX, toY);
    }
  }
  return TVekgCharacter::CanMove(fromX, fromY, toX, toY);
}

void TVekgParty::SetSprite(const std::string& name, int32_t index) {
  // The change goes to the vehicle as soon as one is in use, even before Aboard is set.
  if (TVekgShip* ship = GetVehicle()) {
    ship->SetSprite(name, index);
    return;
  }
  TVekgCharacter::SetSprite(name, index);
}

void TVekgParty::Draw(TTavlenBoard& board) {
  if (Aboard == 0 && Hidden == 0) {
    TVekgCharacter::Draw(board);
  }
}

// Map changes

void TVekgParty::SetPosition(int32_t mapId, int32_t x, int32_t y) {
  // Noted before the base call replaces it, for the comparison below.
  const int32_t oldMapId = MapId;
  TVekgCharacter::SetPosition(mapId, x, y);
  EncounterCounter = 0;
  MenuRequested = 0;
  // The vehicle in use comes along; otherwise it would stay behind on the old tile.
  if (TVekgShip* ship = GetVehicle()) {
    ship->SetPosition(mapId, x, y);
  }
  if (VekgMap == nullptr) {
    return;
  }
  // The map is kept only if the party stays on it and its data is the one loaded. With X 30 and
  // PanX 2048 the camera goes to 7680 - 2048 = 5632, which is tile 22.
  if (mapId == oldMapId && VekMap != nullptr && VekMap->Id == mapId) {
    VekgMap->SetCameraX(ToInt32(int64_t{X} * 256 - PanX));
    VekgMap->SetCameraY(ToInt32(int64_t{Y} * 256 - PanY));
    if (VekgPanorama != nullptr) {
      VekgPanorama->SetScrollX(VekgMap->CameraX);
      VekgPanorama->SetScrollY(VekgMap->CameraY);
      // Replaces the scroll just set on those axes that neither scroll nor loop.
      VekgPanorama->Reposition();
    }
  } else {
    ResetFrame();
    // The settings below follow the load and use the new MapId.
    VekgMap->LoadMap(true);
    ApplyMapTreeSettings();
  }
  RefreshGraphic();
}

void TVekgParty::ApplyMapTreeSettings() {
  if (VekMapTree == nullptr || VekgSystem == nullptr) {
    return;
  }
  TVekMapTreeItem* node = VekMapTree->FindById(MapId);
  if (node == nullptr) {
    return;
  }
  // Each setting is looked up separately, so they may come from different nodes. Any music mode
  // but 2 leaves the current music alone.
  if (TVekMapTreeItem* music = VekMapTree->NodeWithMode(node, &TVekMapTreeItem::MusicMode);
      music != nullptr && music->MusicMode == 2) {
    // Aboard a vehicle the map's music is stored and not started, so the music now playing goes
    // on.
    if (Aboard != 0) {
      VekgSystem->VehicleMapMusic.Assign(*music->Music);
    } else {
      VekgSystem->PlayMusic(*music->Music, false);
    }
  }
  if (const TVekMapTreeItem* n = VekMapTree->NodeWithMode(node, &TVekMapTreeItem::TeleportMode)) {
    // Mode 1 allows and any other mode found forbids. Without a node the old permission stays, and
    // the two settings below work the same way.
    VekgSystem->TeleportAllowed = n->TeleportMode == 1 ? 1 : 0;
  }
  if (const TVekMapTreeItem* n = VekMapTree->NodeWithMode(node, &TVekMapTreeItem::EscapeMode)) {
    VekgSystem->EscapeAllowed = n->EscapeMode == 1 ? 1 : 0;
  }
  if (const TVekMapTreeItem* n = VekMapTree->NodeWithMode(node, &TVekMapTreeItem::SaveMode)) {
    VekgSystem->SaveAllowed = n->SaveMode == 1 ? 1 : 0;
  }
  if (const TVekMapTreeItem* n = VekMapTree->NodeWithMode(node, &TVekMapTreeItem::BattleBackMode)) {
    // An empty name makes StartRandomBattle fall back on the terrain's backdrop.
    VekgSystem->BattleBackName = n->BattleBackMode == 2 ? n->BattleBackName : std::string();
  }
}

void TVekgParty::RefreshGraphic() {
  TVekgPlayerItem* leader = VekgPartyInfo != nullptr ? VekgPartyInfo->GetMember(0) : nullptr;
  // With no first member there is nobody to show, so the sprite is cleared.
  if (leader == nullptr) {
    SpriteName.clear();
    SpriteIndex = 0;
    Transparency = 0;
    return;
  }
  std::string name;
  leader->GetSpriteName(name);
  SpriteIndex = leader->GetSpriteIndex();
  SetTransparency(leader->GetSpriteTransparency());
  // Assigned directly, because SetSprite would hand the leader's sprite to a vehicle in use.
  SpriteName = name;
  if (!name.empty() && VekMap != nullptr) {
    VekMap->CharSetGraphic().Acquire(name);
  }
}

void TVekgParty::ResetFrame() {
  AnimFrame = 1;
  AnimCount = 0;
}

// The frame

void TVekgParty::Update() {
  // Read before the base call, which may change Updated.
  const bool fresh = Active != 0 && Updated == 0;
  TVekgCharacter::Update();
  // A mover testing the party's tile may have updated it already this frame.
  if (!fresh) {
    return;
  }
  // Boarding ends when the step onto the vehicle does. From then on the party moves at the
  // vehicle's speed.
  if (Boarding != 0 && StepLeft == 0) {
    Boarding = 0;
    Aboard = 1;
    Facing = cdLeft;
    if (TVekgShip* ship = GetVehicle()) {
      SetMoveSpeed(ship->MoveSpeed);
    }
  }
  if (Leaving != 0 && StepLeft == 0) {
    Leaving = 0;
  }
  // Done after the movement, so the vehicle sits at the party's new position.
  if (Aboard != 0) {
    if (TVekgShip* ship = GetVehicle()) {
      ship->PlaceAtParty(*this);
    }
  }
  UpdatePan();
  IMapHost& host = MapHost();
  // The key press is only noted here. UpdateMovement opens the menu when nothing else comes first,
  // or drops the request.
  if (host.IsCancelPressed() && VekgSystem != nullptr && VekgSystem->MenuAllowed != 0 &&
      !host.IsMessageVisible() && !host.IsMapInterpreterRunning()) {
    MenuRequested = 1;
  }
}

// Moves each axis toward its target by at most PanSpeed and scrolls the map by the same amount.
// The pan is subtracted from the party's position, so a smaller PanX means a camera farther right.
// A distance of 250 at speed 100 takes steps of 100, 100 and 50.
void TVekgParty::UpdatePan() {
  if (VekgMap == nullptr) {
    return;
  }
  if (PanX != PanTargetX) {
    const int32_t old = PanX;
    if (PanX > PanTargetX) {
      PanX = std::max(PanX - PanSpeed, PanTargetX);
      // If the map refuses to scroll, the pan is put back, so it still matches the camera. The
      // target stays, and the next call tries again.
      if (!VekgMap->ScrollRight(old - PanX)) {
        PanX = old;
      }
    } else {
      PanX = std::min(PanX + PanSpeed, PanTargetX);
      if (!VekgMap->ScrollLeft(PanX - old)) {
        PanX = old;
      }
    }
  }
  if (PanY != PanTargetY) {
    const int32_t old = PanY;
    if (PanY > PanTargetY) {
      PanY = std::max(PanY - PanSpeed, PanTargetY);
      if (!VekgMap->ScrollDown(old - PanY)) {
        PanY = old;
      }
    } else {
      PanY = std::min(PanY + PanSpeed, PanTargetY);
      if (!VekgMap->ScrollUp(PanY - old)) {
        PanY = old;
      }
    }
  }
}

// The order of the tests sets the priorities, and each early return keeps the later stages from
// acting in the same call.
void TVekgParty::UpdateMovement() {
  if (UpdateAirshipLift()) {
    return;
  }
  ExecuteMoveRoute(*ForcedRoute, ForcedRouteIndex, true);
  IMapHost& host = MapHost();
  // A menu request made before the interpreter started is dropped, so the menu does not pop up
  // once the event ends.
  if (host.IsMapInterpreterRunning()) {
    MenuRequested = 0;
    return;
  }
  // Here the requests are kept and wait for a later call.
  if (Busy != 0 || RouteActive != 0 || host.IsMessageVisible()) {
    return;
  }
  // A battle comes before the menu. If no troop fits, the scene is unchanged and the call goes on
  // to the input.
  if (EncounterPending != 0) {
    MenuRequested = 0;
    StartRandomBattle();
    if (VekgSystem != nullptr && VekgSystem->SceneId == scBattle) {
      return;
    }
  }
  if (MenuRequested != 0) {
    MenuRequested = 0;
    if (VekgSystem != nullptr) {
      VekgSystem->SceneId = scMenu;
      ResetFrame();
      VekgSystem->PlaySound(VekgSystem->GetDecisionSound());
    }
    return;
  }
  // Runs without input, so an event that came onto the party's tile can start as well. The test
  // below then keeps the party from walking off.
  TriggerEventsHere(2, false);
  if (AnyCommonEventDue() || AnyMapEventStarted()) {
    return;
  }
  const int32_t input = host.InputDirection();
  // Through is raised for this one move and set back to the route's wish right after it.
  Through = RouteThrough != 0 || host.IsWalkThroughHeld() ? 1 : 0;
  // The directions are numbered as on a numeric keypad.
  switch (input) {
    case 2:
      Move(cdDown);
      break;
    case 4:
      Move(cdLeft);
      break;
    case 6:
      Move(cdRight);
      break;
    case 8:
      Move(cdUp);
      break;
    default:
      break;
  }
  Through = RouteThrough;
  // The move was accepted. Steps, status effects and the encounter check belong to its beginning,
  // and the triggers below are left out.
  if (StepLeft > 0) {
    if (VekgPartyInfo != nullptr) {
      VekgPartyInfo->IncSteps();
      for (int32_t i = 0; i < VekgPartyInfo->MemberCount; ++i) {
        if (TVekgPlayerItem* member = VekgPartyInfo->GetMember(i)) {
          member->ApplyStepStatusEffects();
        }
      }
    }
    CheckEncounter();
    return;
  }
  // The party pushed in a direction but did not move, so events in its way are touched.
  if (input == 2 || input == 4 || input == 6 || input == 8) {
    TriggerEventsAhead(1, false);
    TriggerEventsAhead(2, false);
  }
  // Boarding or leaving uses up the key press. Otherwise events ahead with triggers 1 and 2 come
  // first, then trigger 0 underfoot and ahead.
  if (host.IsDecisionPressed() && !BoardOrLeaveVehicle()) {
    TriggerEventsAhead(1, true);
    TriggerEventsAhead(2, true);
    TriggerEventsHere(0, true);
    TriggerEventsAhead(0, true);
  }
}

// Terrain takes effect when a step begins. Noting the standing state first keeps a call made in
// mid-step from applying it twice.
void TVekgParty::Move(int32_t direction) {
  const bool standing = StepLeft == 0;
  MoveCharacter(direction);
  if (standing && StepLeft > 0 && Vehicle != 3) {
    ApplyTerrainStep();
  }
}

void TVekgParty::ApplyTerrainStep() {
  const TVekGroundItem* terrain = TerrainRecord(GetTerrainId());
  if (terrain == nullptr) {
    return;
  }
  // Counts members who really lost HP, for the sound below.
  int32_t damaged = 0;
  if (VekgPartyInfo != nullptr && terrain->Damage != 0) {
    for (int32_t i = 0; i < VekgPartyInfo->MemberCount; ++i) {
      TVekgPlayerItem* member = VekgPartyInfo->GetMember(i);
      if (member == nullptr) {
        continue;
      }
      if (terrain->Damage > 0) {
        if (!member->HasNoTerrainDamage() && member->DamageHp(terrain->Damage, false) > 0) {
          ++damaged;
          if (VekgScreen != nullptr) {
            VekgScreen->StartFlash(31, 10, 10, 20, 6, 0);
          }
        }
      } else {
        // Negative damage heals: -5 restores 5 HP.
        member->GainHp(-terrain->Damage);
      }
    }
  }
  // Terrain that sounds on damage only stays silent if it heals or if nobody was hurt.
  if (terrain->StepSound.Name != kSoundOff && (terrain->SoundOnDamageOnly == 0 || damaged > 0) &&
      VekgSystem != nullptr) {
    VekgSystem->PlaySound(terrain->StepSound);
  }
}

void TVekgParty::AdvanceStep(int32_t amount) {
  // The jump is noted before the base call, which may finish it and clear the state.
  const bool jumping = Jumping != 0;
  const int32_t originX = JumpOriginX;
  const int32_t originY = JumpOriginY;
  TVekgCharacter::AdvanceStep(amount);
  if (CameraFollows == 0 || VekgMap == nullptr) {
    return;
  }
  // How far the party is from its place on the screen, in 1/256 tile. Positive values mean right
  // of it or below it.
  int64_t h = int64_t{X} * 256 - VekgMap->CameraX - PanX;
  int64_t v = int64_t{Y} * 256 - VekgMap->CameraY - PanY;
  // On a looping map the party and camera may lie on opposite sides of the edge, so the shorter
  // way round counts.
  if (VekgMap->LoopsHorizontally()) {
    h = NearestOnLoop(h, VekgMap->GetWidth());
  }
  if (VekgMap->LoopsVertically()) {
    v = NearestOnLoop(v, VekgMap->GetHeight());
  }
  // A jump covers several tiles in one step, so the camera must move that many times faster: over
  // 3 tiles, an amount of 32 scrolls 96.
  if (jumping) {
    const int64_t dx = int64_t{X} - originX;
    const int64_t dy = int64_t{Y} - originY;
    if (dx > 0) {
      VekgMap->ScrollRight(ToInt32(amount * dx));
    } else if (dx < 0) {
      VekgMap->ScrollLeft(ToInt32(-amount * dx));
    }
    if (dy > 0) {
      VekgMap->ScrollDown(ToInt32(amount * dy));
    } else if (dy < 0) {
      VekgMap->ScrollUp(ToInt32(-amount * dy));
    }
  } else {
    const bool right = MoveDirection == cdRight || MoveDirection == cdUpRight || MoveDirection == cdDownRight;
    const bool left = MoveDirection == cdLeft || MoveDirection == cdUpLeft || MoveDirection == cdDownLeft;
    const bool up = MoveDirection == cdUp || MoveDirection == cdUpRight || MoveDirection == cdUpLeft;
    const bool down = MoveDirection == cdDown || MoveDirection == cdDownRight || MoveDirection == cdDownLeft;
    // The camera follows only when the party is past its place. After standing at the left edge of
    // a map, where h is negative, the party walks right without scrolling until it is past that
    // place.
    if (right && h > 0) {
      VekgMap->ScrollRight(amount);
    }
    if (left && h < 0) {
      VekgMap->ScrollLeft(amount);
    }
    if (up && v < 0) {
      VekgMap->ScrollUp(amount);
    }
    if (down && v > 0) {
      VekgMap->ScrollDown(amount);
    }
  }
  // The step has just ended outside a route, so touch events on the tile reached may start.
  if (StepLeft == 0 && RouteActive == 0) {
    TriggerEventsHere(1, false);
    TriggerEventsHere(2, false);
  }
}

// Triggers

bool TVekgParty::StartEventsAt(int32_t x, int32_t y, bool partyLayer, int32_t trigger, bool byDecision) {
  // Starts every matching event on the tile, not just the first. partyLayer chooses between events
  // on layer 1 and those on the others.
  bool started = false;
  for (int32_t i = 0; i < VekgMap->Events->Count(); ++i) {
    TVekgEventItem* event = VekgMap->Events->ItemByIndex(i);
    if (event->Active == 0 || event->Page == nullptr || event->X != x || event->Y != y ||
        (event->Layer == 1) != partyLayer || event->GetTrigger() != trigger) {
      continue;
    }
    event->Start();
    event->StartedByDecision = byDecision ? 1 : 0;
    // An event that is started cancels a battle the same step had marked.
    EncounterPending = 0;
    // Started is read back because Start may leave it at 0.
    started = started || event->Started != 0;
  }
  return started;
}

bool TVekgParty::TriggerEventsHere(int32_t trigger, bool byDecision) {
  // The third vehicle sets off no events, whether here or ahead.
  if (Vehicle == 3 || VekgMap == nullptr) {
    return false;
  }
  return StartEventsAt(X, Y, false, trigger, byDecision);
}

bool TVekgParty::TriggerEventsAhead(int32_t trigger, bool byDecision) {
  if (Vehicle == 3 || VekgMap == nullptr) {
    return false;
  }
  int32_t direction = MoveDirection;
  int32_t x = X;
  int32_t y = Y;
  // Trigger 0 reaches across counter tiles, up to the fourth tile. From x = 5 facing right, with
  // counters on 6 and 7, an event on 8 starts. Other triggers stop after the first tile.
  for (int32_t tiles = 0; tiles < 4; ++tiles) {
    x = VekgMap->WrapX(StepX(x, direction));
    y = VekgMap->WrapY(StepY(y, direction));
    if (StartEventsAt(x, y, true, trigger, byDecision)) {
      return true;
    }
    if (trigger != 0 || VekgMap->ChipSet == nullptr ||
        (VekgMap->ChipSet->UpperFlagsOfTile(VekgMap->GetUpperTile(x, y)) & cfCounter) == 0) {
      return false;
    }
  }
  return false;
}

// Encounters

void TVekgParty::CheckEncounter() {
  if (VekgMap == nullptr || MapHost().IsWalkThroughHeld() || Airborne != 0) {
    return;
  }
  const int32_t steps = VekgMap->GetEncounterSteps();
  // A map with 0 steps has no random encounters.
  if (steps == 0) {
    return;
  }
  const TVekGroundItem* terrain = TerrainRecord(GetTerrainId());
  // The rate serves twice: it feeds the counter and scales the chance. Without a terrain record it
  // is 100.
  const int32_t rate = terrain != nullptr ? terrain->EncounterWeight : 100;
  EncounterCounter = ToInt32(int64_t{EncounterCounter} + rate);
  if (EncounterDue(rate, EncounterCounter, steps, Random(1000))) {
    EncounterCounter = 0;
    // Only marked, as the step has just begun. UpdateMovement starts the battle once the party is
    // free, unless an event gets in first.
    EncounterPending = 1;
  }
}

void TVekgParty::StartRandomBattle() {
  // Cleared at once, so a search that finds no troop is not repeated on the next call.
  EncounterPending = 0;
  if (VekMapTree == nullptr) {
    return;
  }
  const int32_t terrainId = GetTerrainId();
  std::vector<int32_t> candidates;
  for (const auto& item : VekMapTree->Items()) {
    const auto& node = static_cast<const TVekMapTreeItem&>(*item);
    const bool here = node.Id == MapId;
    // Areas of this map count when the party's tile lies inside them, in addition to the map's own
    // list.
    const bool area = node.NodeType == kMapNodeArea && node.ParentId == MapId && node.AreaRect.Contains(X, Y);
    if (!here && !area) {
      continue;
    }
    for (const auto& entry : node.Encounters->Items()) {
      const int32_t troopId = static_cast<const TVekEncountItem&>(*entry).TroopId;
      const TVekMonGroupItem* troop = VekMonGroup != nullptr ? VekMonGroup->FindById(troopId) : nullptr;
      if (troop != nullptr && troop->AppearsOnTerrain(terrainId)) {
        // A troop listed by both the map and an area is entered twice and so is twice as likely.
        candidates.push_back(troopId);
      }
    }
  }
  if (candidates.empty()) {
    return;
  }
  TMapBattleRequest request;
  request.TroopId = candidates[static_cast<size_t>(Random(static_cast<int32_t>(candidates.size())))];
  request.Formation = 0;
  request.Condition = 0;
  // A backdrop set for the map wins over the terrain's, and the terrain id is then passed as 0.
  if (VekgSystem != nullptr && !VekgSystem->BattleBackName.empty()) {
    request.BackdropName = VekgSystem->BattleBackName;
    request.TerrainId = 0;
  } else {
    const TVekGroundItem* terrain = TerrainRecord(terrainId);
    request.BackdropName = terrain != nullptr ? terrain->BackdropName : std::string();
    request.TerrainId = terrainId;
  }
  request.EscapeAllowed = true;
  request.DefeatHandled = false;
  request.StartedByEvent = false;
  // One battle in 32 begins with a first strike.
  request.FirstStrike = Random(32) == 0;
  MapHost().EnterBattle(request);
}

// Pans

void TVekgParty::StartPan(int32_t direction, int32_t tiles, int32_t speed) {
  // Shifts the target and not the current pan, so pans given one after another add up. Directions
  // 0 to 3 move the view up, right, down and left; 2 tiles to the right lower PanTargetX by 512.
  const int32_t distance = ToInt32(int64_t{tiles} * 256);
  switch (direction) {
    case 0:
      PanTargetY = std::clamp(ToInt32(int64_t{PanTargetY} + distance), -kPanLimit, kPanLimit);
      break;
    case 1:
      PanTargetX = std::clamp(ToInt32(int64_t{PanTargetX} - distance), -kPanLimit, kPanLimit);
      break;
    case 2:
      PanTargetY = std::clamp(ToInt32(int64_t{PanTargetY} - distance), -kPanLimit, kPanLimit);
      break;
    case 3:
      PanTargetX = std::clamp(ToInt32(int64_t{PanTargetX} + distance), -kPanLimit, kPanLimit);
      break;
    default:
      break;
  }
  // Set even for an unknown direction, which then changes only the speed.
  PanSpeed = PanSpeedOf(speed);
}

void TVekgParty::ResetPan(int32_t speed) {
  PanTargetX = kDefaultPanX;
  PanTargetY = kDefaultPanY;
  PanSpeed = PanSpeedOf(speed);
}

// Rounds each axis up to whole frames and takes the longer one. Distances of 250 and 512 at speed
// 100 need 3 and 6 frames, so the result is 6.
int32_t TVekgParty::GetPanFrames() const {
  const int64_t speed = std::max(PanSpeed, 1);
  const int64_t dx = std::llabs(int64_t{PanTargetX} - PanX);
  const int64_t dy = std::llabs(int64_t{PanTargetY} - PanY);
  return ToInt32(std::max((dx + speed - 1) / speed, (dy + speed - 1) / speed));
}

void TVekgParty::SetPanX(int32_t value) {
  PanX = std::clamp(value, -kPanLimit, kPanLimit);
  // Target and pan are set alike, or UpdatePan would start moving back to the old target. The
  // camera itself is not touched here.
  PanTargetX = PanX;
}

void TVekgParty::SetPanY(int32_t value) {
  PanY = std::clamp(value, -kPanLimit, kPanLimit);
  PanTargetY = PanY;
}

}  // namespace qw
