// The move-route executor and jumps of TVekgCharacter.
#include <algorithm>

#include "data/RandomUtils.h"
#include "data/VD_System.h"
#include "world/VGD_Character.h"
#include "world/VGD_Event.h"
#include "world/VGD_Map.h"
#include "world/VGD_System.h"

namespace qw {

// Jumps to a tile that may lie beyond a looping edge. X and Y take the landing tile at once, and
// the flight itself is left to StepLeft and the jump origin. A false result means that nothing
// moved, though MoveDirection and perhaps Facing have changed by then, so the caller must put them
// back if it wants the old ones.
bool TVekgCharacter::Jump(int32_t x, int32_t y) {
  if (VekgMap == nullptr) {
    return false;
  }
  SetDirectionToward(x, y);
  const int32_t landingX = VekgMap->WrapX(x);
  const int32_t landingY = VekgMap->WrapY(y);
  // A jump on the spot skips both the new facing and the passability test.
  if (landingX != X || landingY != Y) {
    if (FacingLocked == 0) {
      Facing = MoveDirection;
    }
    if (!CanMove(kJumpMark, 0, x, y)) {
      return false;
    }
  }
  // The origin is shifted by the same amount as the landing, so the distance survives a wrap. If X
  // is 19, x is 21 and the landing wraps to 1, the origin becomes 1 + (19 - 21) = -1, still two
  // tiles left of the landing.
  JumpOriginX = landingX + (X - x);
  JumpOriginY = landingY + (Y - y);
  Jumping = 1;
  StepLeft = kStepLength;
  X = landingX;
  Y = landingY;
  return true;
}

// Runs commands in one call until one of them takes time, one is refused, or the route has gone
// round once. The index belongs to the caller and carries the place in the route over to the next
// call.
void TVekgCharacter::ExecuteMoveRoute(TVekMoveRoute& route, int32_t& index, bool forced) {
  if ((forced && RouteActive == 0) || route.Count() == 0) {
    return;
  }
  index = std::max(index, 0);
  const int32_t start = index;
  for (;;) {
    if (StepLeft > 0 || MoveWaitCount < MoveWaitLimit) {
      return;
    }
    if (index >= route.Count()) {
      // A forced route is marked done on reaching its end even when it repeats; StopMoveRoute
      // follows only for one that does not.
      if (forced) {
        RouteDone = 1;
      }
      if (route.Repeat == 0) {
        if (forced) {
          StopMoveRoute();
        }
        return;
      }
      index = 0;
      // The call began at command 0 and has now run the whole route without spending time. Going
      // on would loop for good on a repeating route made of, say, switch commands.
      if (start == 0) {
        return;
      }
    }
    // Noted before the command turns the character, so that a skipped move or jump can leave it as
    // it stood.
    const uint8_t notedDirection = MoveDirection;
    const uint8_t notedFacing = Facing;
    const int32_t c = index;
    const TVekMoveRouteItem& command = route.GetCommand(c);
    const int32_t code = command.Code;
    if (code >= mcMoveUp && code <= mcMoveForward) {
      switch (code) {
        case mcMoveRandom:
          SetRandomDirection();
          Move(MoveDirection);
          break;
        case mcMoveTowardHero:
          SetDirectionToHero();
          Move(MoveDirection);
          break;
        case mcMoveAwayFromHero:
          SetDirectionAwayFromHero();
          Move(MoveDirection);
          break;
        case mcMoveForward:
          Move(MoveDirection);
          break;
        default:
          // The codes of the eight plain moves serve as direction values too, so the code is
          // passed on unchanged.
          Move(code);
          break;
      }
      // StepLeft tells whether the move was accepted. A refused move that may not be skipped
      // leaves the index alone, and the next call tries it again.
      const bool stepped = StepLeft > 0;
      if (stepped || route.Skippable != 0) {
        ++index;
      }
      if (!stepped && route.Skippable != 0) {
        MoveDirection = notedDirection;
        Facing = notedFacing;
      }
      // A step forward may follow a direction other than the one faced, so the facing is put back.
      if (code == mcMoveForward) {
        Facing = notedFacing;
      }
      MoveWaitLimit = MoveFrequencyWaitOf(MoveFrequency);
    } else if (code >= mcFaceUp && code <= mcFaceAwayFromHero) {
      // The turns start from the facing, since MoveDirection may still hold a diagonal from an
      // earlier step.
      MoveDirection = Facing;
      switch (code) {
        case mcFaceUp:
        case mcFaceRight:
        case mcFaceDown:
        case mcFaceLeft:
          MoveDirection = static_cast<uint8_t>(code - mcFaceUp);
          break;
        case mcTurnRight:
          TurnRight();
          break;
        case mcTurnLeft:
          TurnLeft();
          break;
        case mcTurnAround:
          TurnAround();
          break;
        case mcTurnLeftOrRight:
          TurnLeftOrRight();
          break;
        case mcFaceRandom:
          SetRandomDirection();
          break;
        case mcFaceHero:
          SetDirectionToHero();
          break;
        default:
          SetDirectionAwayFromHero();
          break;
      }
      // Values from 4 up are diagonals, which no facing can show.
      Facing = MoveDirection < 4 ? MoveDirection : Facing;
      ++index;
      MoveWaitLimit = MoveFrequencyWaitOf(MoveFrequency) / 2;
      MoveWaitCount = 0;
    } else if (code == mcBeginJump) {
      if (!RunJumpBlock(route, index, notedDirection, notedFacing)) {
        return;
      }
    } else {
      // Advancing first makes the index at least 1 here, so a 0 found after the refresh below can
      // only come from the refresh.
      ++index;
      switch (code) {
        case mcWait:
          MoveWaitLimit = MoveFrequencyWaitOf(MoveFrequency) / 2 + 20;
          MoveWaitCount = 0;
          break;
        case mcLockFacing:
          FacingLocked = 1;
          break;
        case mcUnlockFacing:
          // These animation types keep their facing locked whatever the route says.
          if (AnimType != atFixedFacing && AnimType != atFixedFacingStepping && AnimType != atFixedFrame) {
            FacingLocked = 0;
          }
          break;
        case mcSpeedUp:
          SetMoveSpeed(MoveSpeed + 1);
          break;
        case mcSpeedDown:
          SetMoveSpeed(MoveSpeed - 1);
          break;
        case mcFrequencyUp:
          SetMoveFrequency(MoveFrequency + 1);
          break;
        case mcFrequencyDown:
          SetMoveFrequency(MoveFrequency - 1);
          break;
        case mcSwitchOn:
        case mcSwitchOff:
          if (VekgSystem != nullptr) {
            VekgSystem->SetSwitch(command.SwitchId, code == mcSwitchOn);
          }
          if (VekgMap != nullptr) {
            VekgMap->Events->RefreshAll();
          }
          // The refresh gave this event a page with another route: its old route stops here.
          if (index == 0) {
            return;
          }
          break;
        case mcChangeSprite:
          SetSprite(command.SpriteName, command.SpriteIndex);
          break;
        case mcPlaySound:
          if (VekgSystem != nullptr) {
            TVekSound sound;
            sound.Name = command.SoundName;
            sound.Volume = command.SoundVolume;
            sound.Tempo = command.SoundTempo;
            sound.Balance = command.SoundBalance;
            VekgSystem->PlaySound(sound);
          }
          break;
        case mcThroughOn:
          // RouteThrough keeps the route's wish apart from Through, which the party's input
          // handling overwrites for a moment and then restores from it.
          RouteThrough = 1;
          Through = 1;
          break;
        case mcThroughOff:
          RouteThrough = 0;
          Through = 0;
          break;
        case mcStopAnimation:
          AnimStopped = 1;
          break;
        case mcResumeAnimation:
          AnimStopped = 0;
          break;
        case mcTransparencyUp:
          SetTransparency(Transparency + 1);
          break;
        case mcTransparencyDown:
          SetTransparency(Transparency - 1);
          break;
        default:
          break;
      }
    }
    // Stops when the command did not advance, or when a repeating route has come back to where
    // this call began.
    if (index == c || index == start) {
      return;
    }
  }
}

// Adds up the moves between the two jump commands into one landing tile without moving the
// character, then jumps there. Returns true when the route may go on and false when this call must
// end.
bool TVekgCharacter::RunJumpBlock(TVekMoveRoute& route, int32_t& index, uint8_t notedDirection,
                                  uint8_t notedFacing) {
  const int32_t begin = index;
  int32_t landingX = X;
  int32_t landingY = Y;
  int32_t i = begin + 1;
  for (; i < route.Count(); ++i) {
    const int32_t code = route.GetCommand(i).Code;
    if (code == mcEndJump) {
      break;
    }
    // Directions toward or away from the hero know nothing of the landing added up so far, which
    // is held in locals. Commands that neither turn nor move are passed over.
    if (code >= mcMoveUp && code <= mcMoveUpLeft) {
      MoveDirection = static_cast<uint8_t>(code);
    } else if (code == mcMoveRandom || code == mcFaceRandom) {
      SetRandomDirection();
    } else if (code == mcMoveTowardHero || code == mcFaceHero) {
      SetDirectionToHero();
    } else if (code == mcMoveAwayFromHero || code == mcFaceAwayFromHero) {
      SetDirectionAwayFromHero();
    } else if (code >= mcFaceUp && code <= mcFaceLeft) {
      MoveDirection = static_cast<uint8_t>(code - mcFaceUp);
    } else if (code == mcTurnRight) {
      TurnRight();
    } else if (code == mcTurnLeft) {
      TurnLeft();
    } else if (code == mcTurnAround) {
      TurnAround();
    } else if (code == mcTurnLeftOrRight) {
      TurnLeftOrRight();
    }
    // Turns only set the direction that a later forward move uses. Right, right, up from (5, 5)
    // lands on (7, 4).
    if (code >= mcMoveUp && code <= mcMoveForward) {
      landingX = StepX(landingX, MoveDirection);
      landingY = StepY(landingY, MoveDirection);
    }
  }
  if (i >= route.Count()) {
    // A block without its end: the route stops at its end without jumping.
    MoveDirection = notedDirection;
    Facing = notedFacing;
    index = route.Count();
    return false;
  }
  index = i + 1;
  MoveWaitLimit = MoveFrequencyWaitOf(MoveFrequency);
  if (Jump(landingX, landingY)) {
    return true;
  }
  if (route.Skippable != 0) {
    MoveDirection = notedDirection;
    Facing = notedFacing;
    return true;
  }
  // Back to the start of the block, so the next call works out the whole jump afresh.
  index = begin;
  return false;
}

}  // namespace qw
