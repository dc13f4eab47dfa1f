/*
 * Moves, turns and animates one figure on the map and works out where it is drawn. Update drives a
 * frame: a figure at rest gets its chance to act through UpdateMovement, then a step in progress
 * advances and the animation follows. MoveCharacter puts X and Y on the destination tile as soon
 * as CanMove agrees, and StepLeft holds the distance still to be shown, which GetScreenX and
 * GetScreenY subtract again. MoveWaitCount links movement and animation: it is 0 during a step and
 * counts up while the figure stands. A forced route borrows the move frequency and gives it back
 * when it stops.
 */
#include "world/VGD_Character.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "data/RandomUtils.h"
#include "data/VD_ChipSet.h"
#include "data/VD_Ground.h"
#include "data/VD_Map.h"
#include "world/MapHost.h"
#include "world/VGD_Map.h"
#include "world/VGD_Party.h"
#include "world/VGD_System.h"

namespace qw {

namespace {

// Chunks that are written whatever they hold describe this default, which no kept value equals.
constexpr int32_t kAlwaysWritten = std::numeric_limits<int32_t>::min();
// MoveWaitCount after StartMoveRoute: high enough that the first command runs at once.
constexpr int32_t kRouteStartWait = 65535;
// Counters from a save are kept below this, so that counting on never overflows.
constexpr int32_t kCounterLimit = 1 << 30;

// Entry 0 of a table is never returned: the index is held to 1 .. N-1, so a speed of 0 reads entry
// 1 and one that is too large reads the last entry.
template <size_t N>
int32_t TableAt(const std::array<int32_t, N>& table, int32_t index) {
  return table[static_cast<size_t>(std::clamp<int32_t>(index, 1, static_cast<int32_t>(N) - 1))];
}

// Limits the value instead of letting the conversion cut off high bits, which could turn a far-off
// position into one on the screen.
int32_t ToInt32(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

bool MapInterpreterRunning() {
  return MapHost().IsMapInterpreterRunning();
}

bool EventsMoveDuringMessages() {
  return VekgSystem != nullptr && VekgSystem->MessageEventsMove != 0;
}

}  // namespace

int32_t StepDistanceOf(int32_t speed) {
  return TableAt(StepDistances, speed);
}

int32_t JumpDistanceOf(int32_t speed) {
  return TableAt(JumpDistances, speed);
}

int32_t MoveFrequencyWaitOf(int32_t frequency) {
  return TableAt(MoveFrequencyWaits, frequency);
}

int32_t WalkAnimPeriodOf(int32_t speed) {
  return TableAt(WalkAnimPeriods, speed);
}

int32_t IdleAnimPeriodOf(int32_t speed) {
  return TableAt(IdleAnimPeriods, speed);
}

int32_t SpinPeriodOf(int32_t speed) {
  return TableAt(SpinPeriods, speed);
}

// Gives the neighbouring column without wrapping it, so on a looping map the result may lie one
// outside the map until the caller applies WrapX.
int32_t StepX(int32_t x, int32_t direction) {
  switch (direction) {
    case cdRight:
    case cdUpRight:
    case cdDownRight:
      return x + 1;
    case cdLeft:
    case cdDownLeft:
    case cdUpLeft:
      return x - 1;
    default:
      return x;
  }
}

// Rows grow downwards, so up subtracts one. As with StepX, wrapping is left to the caller.
int32_t StepY(int32_t y, int32_t direction) {
  switch (direction) {
    case cdUp:
    case cdUpRight:
    case cdUpLeft:
      return y - 1;
    case cdDown:
    case cdDownRight:
    case cdDownLeft:
      return y + 1;
    default:
      return y;
  }
}

// Construction and fields

TVekgCharacter::TVekgCharacter(int32_t id)
    : TCatalogItem(id), ForcedRoute(std::make_unique<TVekMoveRoute>()) {
  // The qualified name states that this class's version runs, as virtual calls in a constructor do
  // not reach a derived class. ForcedRoute must exist by now because SetDefaults writes through
  // it.
  TVekgCharacter::SetDefaults();
}

TVekgCharacter::~TVekgCharacter() = default;

// Links each chunk id of a save to its field. The defaults given to SetInteger, SetByte and
// SetDouble match SetDefaults, apart from kAlwaysWritten, and the two places must be changed
// together. Changing an id would make existing saves load into the wrong field. SavedFrequency has
// no chunk and is rebuilt in LoadFromStream.
void TVekgCharacter::DescribeField(int32_t id, TCatalogVarData& d, bool /*reading*/) {
  switch (id) {
    case 1:
      d.SetByte(&Active, 1);
      break;
    case 11:
      d.SetInteger(&MapId, kAlwaysWritten);
      break;
    case 12:
      d.SetInteger(&X, kAlwaysWritten);
      break;
    case 13:
      d.SetInteger(&Y, kAlwaysWritten);
      break;
    case 21:
      d.SetBlock(&MoveDirection, 1);
      break;
    case 22:
      d.SetBlock(&Facing, 1);
      break;
    case 23:
      d.SetInteger(&AnimFrame, 1);
      break;
    case 24:
      d.SetInteger(&Transparency, 0);
      break;
    case 31:
      d.SetInteger(&StepLeft, 0);
      break;
    case 32:
      d.SetInteger(&MoveFrequency, 2);
      break;
    case 33:
      d.SetBlock(&Layer, 1);
      break;
    case 34:
      d.SetByte(&NoOverlap, 0);
      break;
    case 35:
      d.SetBlock(&AnimType, 1);
      break;
    case 36:
      d.SetByte(&FacingLocked, 0);
      break;
    case 37:
      d.SetInteger(&MoveSpeed, kAlwaysWritten);
      break;
    case 41:
      d.SetRecord(ForcedRoute.get());
      break;
    case 42:
      d.SetByte(&RouteActive, 0);
      break;
    case 43:
      d.SetInteger(&ForcedRouteIndex, 0);
      break;
    case 44:
      d.SetByte(&RouteDone, 0);
      break;
    case 46:
      d.SetByte(&Hidden, 0);
      break;
    case 47:
      d.SetByte(&RouteThrough, 0);
      break;
    case 48:
      d.SetByte(&AnimStopped, 0);
      break;
    case 51:
      d.SetByte(&Through, 0);
      break;
    case 52:
      d.SetInteger(&MoveWaitCount, 0);
      break;
    case 53:
      d.SetInteger(&AnimCount, 0);
      break;
    case 54:
      d.SetInteger(&MoveWaitLimit, 0);
      break;
    case 61:
      d.SetByte(&Jumping, 0);
      break;
    case 62:
      d.SetInteger(&JumpOriginX, 0);
      break;
    case 63:
      d.SetInteger(&JumpOriginY, 0);
      break;
    case 71:
      d.SetByte(&Busy, 0);
      break;
    case 72:
      d.SetByte(&Airborne, 0);
      break;
    case 73:
      d.SetString(&SpriteName, true);
      break;
    case 74:
      d.SetInteger(&SpriteIndex, 0);
      break;
    case 75:
      d.SetByte(&Updated, 0);
      break;
    case 81:
      d.SetInteger(&FlashRed, 100);
      break;
    case 82:
      d.SetInteger(&FlashGreen, 100);
      break;
    case 83:
      d.SetInteger(&FlashBlue, 100);
      break;
    case 84:
      d.SetDouble(&FlashStrength, 0);
      break;
    case 85:
      d.SetInteger(&FlashFrames, 0);
      break;
  }
}

void TVekgCharacter::SetDefaults() {
  Active = 1;
  MapId = 0;
  X = 0;
  Y = 0;
  MoveDirection = cdDown;
  Facing = cdDown;
  AnimFrame = 1;
  Transparency = 0;
  StepLeft = 0;
  MoveFrequency = 2;
  SavedFrequency = 2;
  Layer = 1;
  NoOverlap = 0;
  AnimType = atStandard;
  FacingLocked = 0;
  MoveSpeed = 3;
  ForcedRoute->SetDefaults();
  // These two lines replace what the route's own SetDefaults has just set, so they must follow it.
  ForcedRoute->Repeat = 1;
  ForcedRoute->Skippable = 0;
  RouteActive = 0;
  ForcedRouteIndex = 0;
  RouteDone = 0;
  Hidden = 0;
  RouteThrough = 0;
  AnimStopped = 0;
  Through = 0;
  MoveWaitCount = 0;
  AnimCount = 0;
  MoveWaitLimit = 0;
  Jumping = 0;
  JumpOriginX = 0;
  JumpOriginY = 0;
  Busy = 0;
  Airborne = 0;
  SpriteName.clear();
  SpriteIndex = 0;
  Updated = 0;
  FlashRed = 100;
  FlashGreen = 100;
  FlashBlue = 100;
  FlashStrength = 0;
  FlashFrames = 0;
}

void TVekgCharacter::LoadFromStream(TStream& stream) {
  TCatalogBaseItem::LoadFromStream(stream);
  // Must come before SavedFrequency is set, so that the value copied is within range.
  ClampState();
  // The frequency to restore is not saved: a route in progress goes back to the usual one.
  SavedFrequency = RouteActive != 0 ? 2 : MoveFrequency;
}

// Brings loaded values into the ranges the rest of the class assumes. The setters handle speed,
// frequency, transparency and directions; the rest is limited here.
void TVekgCharacter::ClampState() {
  SetMoveSpeed(MoveSpeed);
  SetMoveFrequency(MoveFrequency);
  SetTransparency(Transparency);
  SetFacing(Facing);
  SetMoveDirection(MoveDirection);
  if (AnimType > atSpin) {
    AnimType = atStandard;
  }
  AnimFrame = std::clamp(AnimFrame, 0, 3);
  StepLeft = std::clamp(StepLeft, 0, kStepLength);
  FlashFrames = std::max(FlashFrames, 0);
  MoveWaitCount = std::clamp(MoveWaitCount, 0, kCounterLimit);
  MoveWaitLimit = std::clamp(MoveWaitLimit, 0, kCounterLimit);
  AnimCount = std::clamp(AnimCount, 0, kCounterLimit);
  // Only negative values are corrected. An index past the end is harmless to AdvanceStep, which
  // takes it as a finished route.
  ForcedRouteIndex = std::max(ForcedRouteIndex, 0);
  // A jump's origin lies within a map's reach of its landing tile; a damaged save could hold any.
  JumpOriginX = std::clamp(JumpOriginX, -kCounterLimit / 256, kCounterLimit / 256);
  JumpOriginY = std::clamp(JumpOriginY, -kCounterLimit / 256, kCounterLimit / 256);
  // The limit is 2^30 / 256 = 4194304, which leaves ample room for adding a step or multiplying by
  // the 256 parts of a jump.
  X = std::clamp(X, -kCounterLimit / 256, kCounterLimit / 256);
  Y = std::clamp(Y, -kCounterLimit / 256, kCounterLimit / 256);
  // A NaN or infinity would survive the fading in Update, since subtracting a fraction of it never
  // gives a finite number.
  if (!std::isfinite(FlashStrength)) {
    FlashStrength = 0;
  }
}

void TVekgCharacter::SetMoveSpeed(int32_t speed) {
  MoveSpeed = std::clamp(speed, 1, 6);
}

void TVekgCharacter::SetMoveFrequency(int32_t frequency) {
  MoveFrequency = std::clamp(frequency, 1, 8);
}

void TVekgCharacter::SetTransparency(int32_t value) {
  Transparency = std::clamp(value, 0, 7);
}

void TVekgCharacter::SetFacing(int32_t direction) {
  Facing = static_cast<uint8_t>(std::clamp(direction, 0, 3));
}

void TVekgCharacter::SetMoveDirection(int32_t direction) {
  MoveDirection = static_cast<uint8_t>(std::clamp(direction, 0, 7));
}

// Simple operations

void TVekgCharacter::SetPosition(int32_t mapId, int32_t x, int32_t y) {
  MapId = mapId;
  X = x;
  Y = y;
  StepLeft = 0;
}

void TVekgCharacter::SetSprite(const std::string& name, int32_t index) {
  // An empty name needs no graphic: SpriteIndex then selects an upper chip set tile, as CanMove
  // shows.
  if (!name.empty() && VekMap != nullptr) {
    VekMap->CharSetGraphic().Acquire(name);
  }
  SpriteName = name;
  SpriteIndex = index;
}

// Both hiding and showing set Through back to the value of RouteThrough, which discards a Through
// set by other means.
void TVekgCharacter::SetHidden(bool value) {
  Hidden = value ? 1 : 0;
  Through = RouteThrough;
}

void TVekgCharacter::StartFlash(int32_t red, int32_t green, int32_t blue, int32_t strength, int32_t frames) {
  FlashRed = red;
  FlashGreen = green;
  FlashBlue = blue;
  FlashStrength = strength;
  // Update divides by FlashFrames + 1, so a negative count must not get in; -1 would divide by
  // zero.
  FlashFrames = std::max(frames, 0);
}

void TVekgCharacter::StartMoveRoute(const void* commands, int32_t count, int32_t frequency, bool repeat,
                                    bool skip) {
  // A route that replaces a running one must not save again, or the first route's frequency would
  // be kept as the usual one. With a usual 2, a route at 8 and then one at 5, StopMoveRoute still
  // restores 2.
  if (RouteActive == 0) {
    SavedFrequency = MoveFrequency;
  }
  Busy = 0;
  ForcedRouteIndex = 0;
  RouteActive = 1;
  RouteDone = 0;
  MoveWaitCount = kRouteStartWait;
  SetMoveFrequency(frequency);
  // Read from MoveFrequency after the setter has limited it, not from the raw argument.
  MoveWaitLimit = MoveFrequencyWaitOf(MoveFrequency);
  ForcedRoute->Repeat = repeat ? 1 : 0;
  ForcedRoute->Skippable = skip ? 1 : 0;
  ForcedRoute->SetCommandData(commands, count);
  // A route without commands ends here, which also restores the frequency just replaced.
  if (ForcedRoute->Count() == 0) {
    StopMoveRoute();
  }
}

void TVekgCharacter::StopMoveRoute() {
  // Without an active route SavedFrequency may be out of date, so the frequency is left alone.
  if (RouteActive != 0) {
    SetMoveFrequency(SavedFrequency);
    MoveWaitLimit = MoveFrequencyWaitOf(MoveFrequency);
  }
  RouteActive = 0;
  RouteDone = 0;
}

// Directions

void TVekgCharacter::TurnLeft() {
  static constexpr uint8_t kLeftOf[4] = {cdLeft, cdUp, cdRight, cdDown};
  MoveDirection = MoveDirection < 4 ? kLeftOf[MoveDirection] : uint8_t{cdDown};
}

void TVekgCharacter::TurnRight() {
  static constexpr uint8_t kRightOf[4] = {cdRight, cdDown, cdLeft, cdUp};
  MoveDirection = MoveDirection < 4 ? kRightOf[MoveDirection] : uint8_t{cdDown};
}

void TVekgCharacter::TurnAround() {
  static constexpr uint8_t kBehind[4] = {cdDown, cdLeft, cdUp, cdRight};
  MoveDirection = MoveDirection < 4 ? kBehind[MoveDirection] : uint8_t{cdDown};
}

void TVekgCharacter::TurnLeftOrRight() {
  if (Random(2) == 0) {
    TurnRight();
  } else {
    TurnLeft();
  }
}

void TVekgCharacter::SetRandomDirection() {
  // The four straight directions are equally likely; a diagonal is not chosen.
  static constexpr uint8_t kDirections[4] = {cdUp, cdRight, cdLeft, cdDown};
  MoveDirection = kDirections[Random(4)];
}

// Points along the axis with the larger distance, so the result is a straight direction.
void TVekgCharacter::SetDirectionToward(int32_t x, int32_t y) {
  int64_t dx = int64_t{x} - X;
  int64_t dy = int64_t{y} - Y;
  if (VekgMap != nullptr && VekgMap->LoopsHorizontally()) {
    const int64_t width = VekgMap->GetWidth();
    // On a looping map the way across the edge is taken if it is shorter. With width 20, X 1 and
    // target 18, dx is 17 and becomes -3, so the figure heads left.
    if (std::llabs(dx - width) < std::llabs(dx)) {
      dx -= width;
    } else if (std::llabs(dx + width) < std::llabs(dx)) {
      dx += width;
    }
  }
  if (VekgMap != nullptr && VekgMap->LoopsVertically()) {
    const int64_t height = VekgMap->GetHeight();
    if (std::llabs(dy - height) < std::llabs(dy)) {
      dy -= height;
    } else if (std::llabs(dy + height) < std::llabs(dy)) {
      dy += height;
    }
  }
  // Ties, the own tile included, go vertically.
  if (std::llabs(dx) > std::llabs(dy)) {
    MoveDirection = dx > 0 ? cdRight : cdLeft;
  } else {
    // With no distance on either axis dy is 0 and the result is up.
    MoveDirection = dy > 0 ? cdDown : cdUp;
  }
}

void TVekgCharacter::SetDirectionToHero() {
  if (VekgParty != nullptr) {
    SetDirectionToward(VekgParty->X, VekgParty->Y);
  }
}

void TVekgCharacter::SetDirectionAwayFromHero() {
  SetDirectionToHero();
  TurnAround();
}

// Facing has four values but movement has eight, so a diagonal step keeps the current facing if it
// is one of the diagonal's two parts and otherwise flips it. Moving up-right, a figure facing up
// or right stays so, one facing down turns up and one facing left turns right.
void TVekgCharacter::UpdateFacing() {
  if (FacingLocked != 0) {
    return;
  }
  switch (MoveDirection) {
    case cdUp:
    case cdRight:
    case cdDown:
    case cdLeft:
      Facing = MoveDirection;
      break;
    case cdUpRight:
      if (Facing == cdDown) {
        Facing = cdUp;
      } else if (Facing == cdLeft) {
        Facing = cdRight;
      }
      break;
    case cdDownRight:
      if (Facing == cdUp) {
        Facing = cdDown;
      } else if (Facing == cdLeft) {
        Facing = cdRight;
      }
      break;
    case cdDownLeft:
      if (Facing == cdUp) {
        Facing = cdDown;
      } else if (Facing == cdRight) {
        Facing = cdLeft;
      }
      break;
    case cdUpLeft:
      if (Facing == cdRight) {
        Facing = cdLeft;
      } else if (Facing == cdDown) {
        Facing = cdUp;
      }
      break;
  }
}

// Passability and movement

int32_t TVekgCharacter::GetPassDirection(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) const {
  int64_t dx = int64_t{toX} - fromX;
  int64_t dy = int64_t{toY} - fromY;
  if (VekgMap != nullptr) {
    const int64_t width = VekgMap->GetWidth();
    const int64_t height = VekgMap->GetHeight();
    // A difference beyond one tile is taken as a step across the map edge. With width 20, going
    // from 19 to 0 gives -19, then 1, which is right.
    if (dx < -1) {
      dx += width;
    } else if (dx > 1) {
      dx -= width;
    }
    if (dy < -1) {
      dy += height;
    } else if (dy > 1) {
      dy -= height;
    }
  }
  if (dx != 0 && dy != 0) {
    return 4;
  }
  if (dy > 0) {
    return 0;
  }
  if (dy < 0) {
    return 3;
  }
  if (dx > 0) {
    return 2;
  }
  if (dx < 0) {
    return 1;
  }
  return 4;
}

// Inactive, airborne or passing-through figures on either side rule out a collision before
// anything else is tested.
bool TVekgCharacter::CollidesWith(TVekgCharacter& other, bool solid) {
  if (Active == 0 || other.Active == 0 || Airborne != 0 || other.Airborne != 0 || Through != 0 ||
      other.Through != 0) {
    return false;
  }
  // The no-overlap rule needs positive ids on both sides and then applies whatever the layers are.
  if (Id > 0 && other.Id > 0 && (NoOverlap != 0 || other.NoOverlap != 0)) {
    return true;
  }
  // Otherwise figures block each other on the same layer. The solid flag adds the case of a
  // tile-like figure meeting one on layer 1.
  return other.Layer == Layer || (solid && other.Layer == 1);
}

// Checks in order: the map bounds, leaving the old tile, the figures on the new tile, and entering
// the new tile. Through skips all but the bounds. Other figures may be updated on the way, so the
// call is not a pure query.
bool TVekgCharacter::CanMove(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
  if (VekgMap == nullptr || !VekgMap->IsInside(toX, toY)) {
    return false;
  }
  if (Through != 0) {
    return true;
  }
  // A jump passes kJumpMark as fromX because it has no neighbouring start tile; the exit check is
  // then skipped.
  const bool jump = fromX == kJumpMark;
  bool solid = false;
  if (!jump) {
    fromX = VekgMap->WrapX(fromX);
    fromY = VekgMap->WrapY(fromY);
    const int32_t direction = GetPassDirection(fromX, fromY, toX, toY);
    if (Layer == 0 && SpriteName.empty() && VekgMap->ChipSet != nullptr) {
      // Each side is one bit, so direction 2 tests 1 << 2 = 4. Direction 4 tests all four bits,
      // and the figure counts as solid only if none of them is set.
      const int32_t bits = direction < 4 ? 1 << direction : 0x0F;
      solid = (VekgMap->ChipSet->UpperFlagsOfTile(SpriteIndex + kFirstUpperTileId) & bits) == 0;
    }
    if (!VekgMap->IsPassable(fromX, fromY, direction, Id)) {
      return false;
    }
  }
  // Wrapped only now, as the side was worked out from the unwrapped target, while figures are
  // stored with wrapped coordinates.
  toX = VekgMap->WrapX(toX);
  toY = VekgMap->WrapY(toY);
  const int32_t count = VekgMap->GetCharacterCount();
  for (int32_t i = 0; i < count; ++i) {
    TVekgCharacter* other = VekgMap->GetCharacter(i);
    if (other == nullptr || other == this || other->X != toX || other->Y != toY) {
      continue;
    }
    // The other figure takes its turn first, because it may be about to leave; its X and Y change
    // as soon as its step begins, hence the second position test. Two figures waiting on each
    // other do not recurse endlessly, since Update marks itself done before it moves.
    other->Update();
    if (other->X == toX && other->Y == toY && CollidesWith(*other, solid)) {
      return false;
    }
  }
  // The arguments are swapped to get the side of the new tile that faces the old one: a move to
  // the right enters through the left side, 1.
  const int32_t enterSide = jump ? 4 : GetPassDirection(toX, toY, fromX, fromY);
  return VekgMap->IsPassable(toX, toY, enterSide, Id);
}

void TVekgCharacter::MoveCharacter(int32_t direction) {
  // A step in progress must finish first; a new one would overwrite StepLeft and make the picture
  // leap.
  if (StepLeft > 0 || VekgMap == nullptr) {
    return;
  }
  SetMoveDirection(direction);
  // The turn happens before the passability test, so a blocked figure still turns towards the
  // obstacle.
  UpdateFacing();
  const int32_t toX = StepX(X, MoveDirection);
  const int32_t toY = StepY(Y, MoveDirection);
  bool free = false;
  if (MoveDirection < 4) {
    free = CanMove(X, Y, toX, toY);
  } else {
    // Through either orthogonal neighbour: vertical first, then horizontal.
    free = (CanMove(X, Y, X, toY) && CanMove(X, toY, toX, toY)) ||
           (CanMove(X, Y, toX, Y) && CanMove(toX, Y, toX, toY));
  }
  if (free) {
    // The position changes at once, so other figures see the new tile as taken and the old one as
    // free while the picture is still on its way.
    X = VekgMap->WrapX(toX);
    Y = VekgMap->WrapY(toY);
    StepLeft = kStepLength;
  }
}

void TVekgCharacter::Move(int32_t direction) {
  MoveCharacter(direction);
}

// Takes amount off the distance left and ends the step or jump at zero; an overshoot is dropped,
// not carried into the next step.
void TVekgCharacter::AdvanceStep(int32_t amount) {
  StepLeft -= amount;
  if (StepLeft <= 0) {
    StepLeft = 0;
    Jumping = 0;
    // A route whose commands have all been read ends only here, when its last step has arrived. A
    // repeating route starts over with RouteDone left set, while for any other StopMoveRoute
    // clears it.
    if (RouteActive != 0 && ForcedRouteIndex >= ForcedRoute->Count()) {
      RouteDone = 1;
      ForcedRouteIndex = 0;
      if (ForcedRoute->Repeat == 0) {
        StopMoveRoute();
      }
    }
  }
  // Zero marks the figure as moving for UpdateAnimation and restarts the wait before its next
  // action.
  MoveWaitCount = 0;
}

// The frame

void TVekgCharacter::Update() {
  if (Active == 0 || Updated != 0) {
    return;
  }
  // Set before any movement, so that a call coming back through another figure's CanMove returns
  // at once and no figure acts twice in a frame.
  Updated = 1;
  if (StepLeft == 0) {
    UpdateMovement();
  }
  if (FlashFrames > 0) {
    --FlashFrames;
  }
  // Fades in equal parts down to zero. Strength 30 with 3 frames gives 20, 10 and 0, because the
  // counter has already been lowered when the division takes place.
  FlashStrength -= FlashStrength / (FlashFrames + 1);
  // Tested again after UpdateMovement, so a step begun in this frame also advances in it.
  if (StepLeft > 0) {
    AdvanceStep(Jumping != 0 ? JumpDistanceOf(MoveSpeed) : StepDistanceOf(MoveSpeed));
  } else if (RouteActive != 0 || (Busy == 0 && (!MapInterpreterRunning() || EventsMoveDuringMessages())) ||
             MoveWaitCount == 0) {
    // A busy figure without a route, or one held while the map interpreter runs, stops counting,
    // but a count of 0 still goes up to 1. Otherwise UpdateAnimation would go on treating it as
    // walking.
    if (MoveWaitCount < kCounterLimit) {
      ++MoveWaitCount;
    }
  }
  UpdateAnimation();
}

// Counts frames according to the animation type, then changes the picture or the facing when the
// period is reached. A MoveWaitCount of 0 selects the walking period, anything above it the idle
// one.
void TVekgCharacter::UpdateAnimation() {
  const int32_t walk = WalkAnimPeriodOf(MoveSpeed);
  switch (AnimType) {
    case atStandard:
    case atFixedFacing:
      if (Jumping != 0) {
        break;
      }
      // A standing figure rests on frame 1 or 3 with the counter held at walk - 1 or above, so its
      // next step changes the frame at once. On an even frame it goes on counting until the idle
      // period takes it to an odd one.
      if (MoveWaitCount > 0 && (AnimFrame & 1) != 0 && AnimCount >= walk - 1) {
        break;
      }
      ++AnimCount;
      break;
    case atStepping:
    case atFixedFacingStepping:
      if (Jumping == 0) {
        ++AnimCount;
      }
      break;
    case atSpin:
      ++AnimCount;
      break;
    default:
      break;
  }
  if (AnimType <= atFixedFacingStepping) {
    if ((MoveWaitCount == 0 && AnimCount >= walk) ||
        (MoveWaitCount > 0 && AnimCount >= IdleAnimPeriodOf(MoveSpeed))) {
      AnimFrame = (AnimFrame + 1) % 4;
      AnimCount = 0;
    }
    // A jump or a stopped animation forces frame 1, overriding a frame change made just above.
    if (Jumping != 0 || AnimStopped != 0) {
      AnimFrame = 1;
      AnimCount = 0;
    }
  } else if (AnimType == atSpin && AnimCount >= SpinPeriodOf(MoveSpeed)) {
    // Spinning goes up, right, down, left and round again. It writes Facing directly, so
    // FacingLocked does not hold it.
    Facing = static_cast<uint8_t>((Facing + 1) % 4);
    AnimCount = 0;
  }
}

// Queries

int32_t TVekgCharacter::GetScreenX() const {
  const int64_t cameraX = VekgMap != nullptr ? VekgMap->CameraX : 0;
  int64_t x = 0;
  if (StepLeft > 0 && Jumping != 0) {
    const int64_t s = StepLeft;
    // A weighted mean of origin and landing tile. From tile 2 to tile 4 with StepLeft 128 it gives
    // 768 / 16 = 48, which is tile 3, halfway.
    x = ((256 - s) * X + s * JumpOriginX) / 16 - cameraX / 16 + 8;
  } else {
    x = int64_t{X} * 16 - cameraX / 16 + 8;
    if (StepLeft > 0) {
      switch (MoveDirection) {
        case cdRight:
        case cdUpRight:
        case cdDownRight:
          // X is already the destination, so the rest of the step is taken back. At X 5 with 256
          // left and the camera at 0, 88 - 16 = 72, the centre of tile 4. Rounding up here and
          // down for the left makes both ways round towards the smaller coordinate.
          x -= (StepLeft + 15) / 16;
          break;
        case cdLeft:
        case cdDownLeft:
        case cdUpLeft:
          x += StepLeft / 16;
          break;
        default:
          break;
      }
    }
  }
  if (VekgMap != nullptr && VekgMap->LoopsHorizontally()) {
    // Only a place outside -8 .. span + 7 moves, by whole map widths.
    const int64_t span = int64_t{VekgMap->GetWidth()} * 16;
    if (x > span + 7) {
      // The division rounds up to whole map widths. With 20 tiles the span is 320, so 330 becomes
      // 10 and -10 becomes 310, while 325 stays and can slide out at the right edge.
      x -= (x - span - 7 + span - 1) / span * span;
    } else if (x < -8) {
      x += (-8 - x + span - 1) / span * span;
    }
  }
  return ToInt32(x);
}

// Works like GetScreenX, but the 16 added puts the result at the bottom edge of the tile, where
// the figure stands.
int32_t TVekgCharacter::GetScreenY() const {
  const int64_t cameraY = VekgMap != nullptr ? VekgMap->CameraY : 0;
  int64_t y = 0;
  if (StepLeft > 0 && Jumping != 0) {
    const int64_t s = StepLeft;
    y = ((256 - s) * Y + s * JumpOriginY) / 16 - cameraY / 16 + 16;
  } else {
    y = int64_t{Y} * 16 - cameraY / 16 + 16;
    if (StepLeft > 0) {
      switch (MoveDirection) {
        case cdUp:
        case cdUpRight:
        case cdUpLeft:
          y += StepLeft / 16;
          break;
        case cdDown:
        case cdDownRight:
        case cdDownLeft:
          y -= (StepLeft + 15) / 16;
          break;
        default:
          break;
      }
    }
  }
  if (VekgMap != nullptr && VekgMap->LoopsVertically()) {
    const int64_t span = int64_t{VekgMap->GetHeight()} * 16;
    // The remainder of a negative number is negative, so the span is added and the remainder taken
    // again: with a span of 320, -5 becomes 315.
    y = (y % span + span) % span;
  }
  return ToInt32(y);
}

// During a step this is already the terrain of the destination tile, since X and Y are ahead of
// the picture.
int32_t TVekgCharacter::GetTerrainId() const {
  if (VekgMap == nullptr || VekgMap->ChipSet == nullptr) {
    return 0;
  }
  return VekgMap->ChipSet->TerrainOfTile(VekgMap->GetLowerTile(X, Y));
}

int32_t TVekgCharacter::GetJumpHeight() const {
  if (Jumping == 0) {
    return 0;
  }
  // The height follows a parabola over the 256 parts of the jump: 0 at 256, 12 at 192, 16 at 128
  // and 0 again at the landing.
  const int32_t d = std::abs(StepLeft - 128);
  return 16 - d * d / 1024;
}

int32_t TVekgCharacter::GetBushDepth() const {
  // Only a figure on layer 1 that touches the ground sinks in; an unknown terrain also gives 0.
  if (Jumping != 0 || Airborne != 0 || Layer != 1 || VekGround == nullptr) {
    return 0;
  }
  const TVekGroundItem* terrain = VekGround->FindById(GetTerrainId());
  return terrain != nullptr ? terrain->BushDepth : 0;
}

// Both must have finished their steps, because positions change at the start of a step and would
// match too early.
bool TVekgCharacter::IsOnSameTile(const TVekgCharacter& other) const {
  return X == other.X && Y == other.Y && StepLeft == 0 && other.StepLeft == 0;
}

bool TVekgCharacter::IsOnScreen() {
  const int32_t x = GetScreenX();
  const int32_t y = GetScreenY();
  // Allows a margin of 32 pixels around a 320 by 240 area, so figures that are partly visible at
  // the edge still count.
  return x >= -32 && x <= 352 && y >= -32 && y <= 272;
}

}  // namespace qw
