/*
 * Brings map events to life: it chooses the page whose conditions hold, copies its look and
 * movement settings into the item, and moves and starts the event by them. RefreshPage does the
 * copying and acts only when the chosen page changes. Update runs a parallel page's script before
 * the base character update, while UpdateMovement handles the forced route, auto-start, touch and
 * the page's own movement, in that order. Start does not run a script; it marks the event through
 * Started and Busy. An event without a page neither moves, draws nor starts.
 */
#include "world/VGD_Event.h"

#include <algorithm>

#include "data/RandomUtils.h"
#include "data/VD_Event.h"
#include "data/VD_Map.h"
#include "world/MapHost.h"
#include "world/SaveData.h"
#include "world/VGD_Map.h"
#include "world/VGD_Party.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_Scripter.h"
#include "world/VGD_System.h"

namespace qw {

namespace {

bool MapInterpreterRunning() {
  return MapHost().IsMapInterpreterRunning();
}

bool SwitchOn(int32_t id) {
  return VekgSystem != nullptr && VekgSystem->GetSwitch(id);
}

int32_t VariableValue(int32_t id) {
  return VekgSystem != nullptr ? VekgSystem->GetVariable(id) : 0;
}

// Whole seconds left on a timer; a stopped timer counts as 0.
int32_t TimerSeconds(int32_t timer) {
  // Without party data both timers read 0, just like stopped ones.
  if (VekgPartyInfo == nullptr) {
    return 0;
  }
  if (timer == 0) {
    return VekgPartyInfo->Timer1Active != 0 ? VekgPartyInfo->GetTimer1Seconds() : 0;
  }
  return VekgPartyInfo->Timer2Active != 0 ? VekgPartyInfo->GetTimer2Seconds() : 0;
}

}  // namespace

TVekgEventItem::TVekgEventItem(int32_t id)
    : TVekgCharacter(id), Scripter(std::make_unique<TVekgRegularScripter>()) {
  Scripter->SetDefaults();
  SetDefaults();
}

TVekgEventItem::~TVekgEventItem() = default;

void TVekgEventItem::DescribeField(int32_t id, TCatalogVarData& d, bool reading) {
  switch (id) {
    case 101:
      d.SetByte(&Started, 0);
      break;
    case 102:
      d.SetInteger(&RouteIndex, 0);
      break;
    case 103:
      d.SetByte(&StartedByDecision, 0);
      break;
    case 108:
      d.SetRecord(Scripter.get());
      break;
    default:
      TVekgCharacter::DescribeField(id, d, reading);
      break;
  }
}

void TVekgEventItem::LinkMapEvent() {
  // Cleared first, so that no pointer to an earlier map's event remains when the lookup fails.
  MapEvent = nullptr;
  if (VekMap != nullptr) {
    MapEvent = VekMap->Events->FindById(Id);
  }
  if (MapEvent == nullptr) {
    RaiseMessage(TMessageId::SMissingEvent);
  }
}

void TVekgEventItem::SetDefaults() {
  TVekgCharacter::SetDefaults();
  // RefreshPage returns early when the chosen page has the same id as Page. Clearing it here
  // forces a full copy.
  Page = nullptr;
  LinkMapEvent();
  MapId = VekMap->Id;
  X = MapEvent->X;
  Y = MapEvent->Y;
  Started = 0;
  RouteIndex = 0;
  StartedByDecision = 0;
  if (FReadingSave) {
    // The saved chunks bring the look of the page; fields they leave out keep the chunk defaults.
    Page = ChoosePage();
    return;
  }
  RefreshPage();
}

void TVekgEventItem::LoadFromStream(TStream& stream) {
  // While this is set, SetDefaults only notes the page and does not copy its look over the fields.
  FReadingSave = true;
  try {
    TVekgCharacter::LoadFromStream(stream);
  } catch (...) {
    // Left set after a failed read, the flag would keep later SetDefaults calls from copying a
    // page.
    FReadingSave = false;
    throw;
  }
  FReadingSave = false;
  RouteIndex = std::max(RouteIndex, 0);
  LinkMapEvent();
  // Copies nothing while the conditions still choose the page already noted, so the saved look and
  // position in the route survive.
  RefreshPage();
  if (RouteActive != 0 && Page != nullptr) {
    SavedFrequency = std::clamp(Page->MoveFrequency, 1, 8);
  }
}

// True means the condition fails, so each case tests the opposite of what the page asks for. With
// value 5 and operand 5, op 1 (at least) passes and op 3 (greater) fails. An unknown op does not
// fail.
bool TVekgEventItem::VariableConditionFails(int32_t op, int32_t value, int32_t operand) {
  switch (op) {
    case 0:
      return value != operand;
    case 1:
      return value < operand;
    case 2:
      return value > operand;
    case 3:
      return value <= operand;
    case 4:
      return value >= operand;
    case 5:
      return value == operand;
    default:
      return false;
  }
}

// Only conditions whose flag is set are tested, and all of those must hold; a page with no flags
// set qualifies at once.
bool TVekgEventItem::PageConditionsHold(const TVekEventPageItem& page) {
  const TVekEventCondition& c = page.Condition;
  if ((c.Flags & ecSwitchA) != 0 && !SwitchOn(c.SwitchAId)) {
    return false;
  }
  if ((c.Flags & ecSwitchB) != 0 && !SwitchOn(c.SwitchBId)) {
    return false;
  }
  if ((c.Flags & ecVariable) != 0 &&
      VariableConditionFails(c.VariableCompare, VariableValue(c.VariableId), c.VariableValue)) {
    return false;
  }
  if ((c.Flags & ecItem) != 0 && (VekgPartyInfo == nullptr || !VekgPartyInfo->HasItem(c.ItemId))) {
    return false;
  }
  if ((c.Flags & ecHero) != 0 && (VekgPartyInfo == nullptr || !VekgPartyInfo->IsMember(c.HeroId))) {
    return false;
  }
  // A timer condition holds at or below its limit: with a limit of 10, 11 seconds left fail and 10
  // pass. A stopped timer reads 0.
  if ((c.Flags & ecTimer1) != 0 && TimerSeconds(0) > c.Timer1Seconds) {
    return false;
  }
  if ((c.Flags & ecTimer2) != 0 && TimerSeconds(1) > c.Timer2Seconds) {
    return false;
  }
  return true;
}

TVekEventPageItem* TVekgEventItem::ChoosePage() const {
  if (MapEvent == nullptr) {
    return nullptr;
  }
  const auto& pages = MapEvent->Pages.Items();
  // Searched from the last page back, so a later page wins: if pages 1 and 3 both qualify, page 3
  // is taken.
  for (auto it = pages.rbegin(); it != pages.rend(); ++it) {
    auto* page = static_cast<TVekEventPageItem*>(it->get());
    if (page->Id >= 1 && PageConditionsHold(*page)) {
      return page;
    }
  }
  return nullptr;
}

void TVekgEventItem::RefreshPage() {
  if (MapEvent == nullptr) {
    return;
  }
  TVekEventPageItem* chosen = ChoosePage();
  if (chosen == nullptr) {
    Started = 0;
    Busy = 0;
    Page = nullptr;
    Through = 1;
    return;
  }
  // Refreshes are frequent, and this keeps one that chooses the same page from disturbing
  // direction, route or script.
  if (Page != nullptr && chosen->Id == Page->Id) {
    return;
  }
  TVekEventPageItem* old = Page;
  Page = chosen;
  Started = 0;
  Busy = 0;
  SpriteName = chosen->SpriteName;
  SpriteIndex = chosen->SpriteIndex;
  const int32_t direction = std::clamp<int32_t>(chosen->Direction, 0, 3);
  // The page's direction is taken over only while standing, and only if the two pages differ in
  // direction or frame. Otherwise an event that has turned keeps its present direction.
  if (StepLeft == 0 &&
      (old == nullptr || old->Direction != chosen->Direction || old->Frame != chosen->Frame)) {
    MoveDirection = static_cast<uint8_t>(direction);
    Facing = static_cast<uint8_t>(direction);
  }
  AnimType = chosen->AnimType <= atSpin ? chosen->AnimType : uint8_t{atStandard};
  if (AnimType == atFixedFrame || AnimType == atSpin) {
    AnimFrame = std::clamp(chosen->Frame, 0, 3);
  }
  SetTransparency(chosen->Transparent != 0 ? 3 : 0);
  SetMoveFrequency(chosen->MoveFrequency);
  Layer = chosen->Layer;
  NoOverlap = chosen->NoOverlap;
  SetMoveSpeed(chosen->MoveSpeed);
  FacingLocked = AnimType == atFixedFacing || AnimType == atFixedFacingStepping || AnimType == atFixedFrame;
  if (FacingLocked != 0) {
    // A locked facing comes from the page even when the block above was skipped, for instance in
    // the middle of a step.
    Facing = static_cast<uint8_t>(direction);
  }
  const int32_t wait = MoveFrequencyWaitOf(MoveFrequency);
  if (chosen->MoveType == 1) {
    // With draws of 0 to 3 and a wait of 100, the limit becomes 60, 80, 100 or 120, so events with
    // the same frequency do not step in unison.
    MoveWaitLimit = (Random(4) + 3) * wait / 5;
  } else if (chosen->MoveType == 6) {
    MoveWaitLimit = wait / 2;
  } else {
    MoveWaitLimit = wait;
  }
  // A new page with the same route commands carries on at the current position in the route
  // instead of starting over.
  if (old == nullptr || !old->MoveRoute.SameCommands(chosen->MoveRoute)) {
    RouteIndex = 0;
  }
  // Also replaces the 1 that was set while no page applied.
  Through = RouteThrough;
  Scripter->SetDefaults();
}

int32_t TVekgEventItem::GetPageId() const {
  return Page != nullptr ? Page->Id : 0;
}

int32_t TVekgEventItem::GetTrigger() const {
  return Page != nullptr ? int32_t{Page->Trigger} : int32_t{ptNone};
}

void TVekgEventItem::Update() {
  if (Active == 0 || Page == nullptr || Updated != 0) {
    return;
  }
  if (Page->Trigger == ptParallel) {
    if (!Scripter->IsRunning()) {
      Scripter->Start(Id, Page->Script);
    }
    Scripter->Update();
    // The script may have changed the page or ended the map's events.
    if (Active == 0 || Page == nullptr) {
      return;
    }
  }
  TVekgCharacter::Update();
}

// Draws a new limit after a step has begun, so that the pauses of move type 1 vary from step to
// step.
void TVekgEventItem::ChooseMoveWait() {
  const int32_t wait = MoveFrequencyWaitOf(MoveFrequency);
  MoveWaitLimit = Page != nullptr && Page->MoveType == 1 ? (Random(4) + 3) * wait / 5 : wait;
}

void TVekgEventItem::UpdateMovement() {
  if (Page == nullptr) {
    return;
  }
  ExecuteMoveRoute(*ForcedRoute, ForcedRouteIndex, true);
  if (Page != nullptr && Page->Trigger == ptAutoStart) {
    // Start returns at once while Started is set, so repeating this call on each pass does no
    // harm.
    Start();
    StartedByDecision = 0;
  }
  if (StepLeft > 0) {
    return;
  }
  CheckTouchHere();
  // The page's own movement gives way to a started event and to a forced route, and waits out its
  // limit. While the map interpreter runs, it goes on only if MessageEventsMove allows it.
  if (Page == nullptr || Busy != 0 || RouteActive != 0 || Page->MoveType == 0 ||
      MoveWaitCount < MoveWaitLimit ||
      (MapInterpreterRunning() && VekgSystem != nullptr && VekgSystem->MessageEventsMove == 0)) {
    return;
  }
  // Kept so that a blocked attempt can be undone below; otherwise the event would visibly turn
  // without moving.
  const uint8_t notedDirection = MoveDirection;
  const uint8_t notedFacing = Facing;
  const int32_t wait = MoveFrequencyWaitOf(MoveFrequency);
  switch (Page->MoveType) {
    case 1: {
      // For draws of 0 to 9: 0 and 1 turn left, 2 and 3 right, 4 turns around, 5 to 7 go straight
      // on, and 8 and 9 stay put.
      const int32_t r = Random(10);
      if (r <= 1) {
        TurnLeft();
      } else if (r <= 3) {
        TurnRight();
      } else if (r == 4) {
        TurnAround();
      } else if (r >= 8) {
        // Restarts the count at a random point below the limit, so the next attempt comes after a
        // varying pause.
        MoveWaitCount = Random(MoveWaitLimit);
        return;
      }
      Move(MoveDirection);
      break;
    }
    case 2:
    case 3: {
      // Type 2 paces up and down, type 3 left and right. A direction off that axis is first put on
      // it.
      if (Page->MoveType == 2 && MoveDirection != cdUp && MoveDirection != cdDown) {
        MoveDirection = cdDown;
      } else if (Page->MoveType == 3 && MoveDirection != cdLeft && MoveDirection != cdRight) {
        MoveDirection = cdRight;
      }
      Move(MoveDirection);
      // A blocked event does not turn back at once: with a wait of 30 it keeps trying the same way
      // until the count reaches 50.
      if (StepLeft == 0 && MoveWaitCount >= wait + 20) {
        TurnAround();
        Move(MoveDirection);
      }
      break;
    }
    case 4:
    case 5: {
      if (!IsOnScreen()) {
        SetRandomDirection();
      } else {
        // On screen, a draw of 0 picks a random direction, 1 keeps the present one, and the other
        // eight go toward the hero for type 4 or away for type 5.
        const int32_t r = Random(10);
        if (r == 0) {
          SetRandomDirection();
        } else if (r >= 2) {
          if (Page->MoveType == 4) {
            SetDirectionToHero();
          } else {
            SetDirectionAwayFromHero();
          }
        }
      }
      Move(MoveDirection);
      break;
    }
    case 6:
      ExecuteMoveRoute(Page->MoveRoute, RouteIndex, false);
      return;
    default:
      return;
  }
  if (StepLeft == 0) {
    // A blocked event normally gets its old direction back and keeps its count, so it can try
    // again soon. Once it has started, or the count is 60 past the wait, the count restarts and
    // the new direction stays.
    if (Started != 0 || MoveWaitCount >= wait + 60) {
      MoveWaitCount = 0;
    } else {
      MoveDirection = notedDirection;
      if (FacingLocked == 0) {
        Facing = notedFacing;
      }
    }
  } else {
    ChooseMoveWait();
  }
}

void TVekgEventItem::Move(int32_t direction) {
  const bool standing = StepLeft == 0;
  MoveCharacter(direction);
  // Only a step that failed from a standstill checks the tile ahead, since the hero may be what
  // blocked it.
  if (standing && StepLeft == 0) {
    CheckTouchAhead();
  }
}

void TVekgEventItem::UpdateFacing() {
  if (Page == nullptr || AnimType == atSpin) {
    return;
  }
  TVekgCharacter::UpdateFacing();
}

void TVekgEventItem::Draw(TTavlenBoard& board) {
  if (Page != nullptr) {
    TVekgCharacter::Draw(board);
  }
}

void TVekgEventItem::Start() {
  // A script of one line or none has nothing to run, and an event already started is not started
  // again.
  if (Active == 0 || Started != 0 || Page == nullptr || Page->Script.Count() <= 1) {
    return;
  }
  Started = 1;
  Busy = 1;
  if (Page->Trigger != ptAutoStart && Page->Trigger != ptParallel && FacingLocked == 0 &&
      AnimType != atSpin && VekgParty != nullptr) {
    // SetDirectionToward works on MoveDirection, so the value is borrowed and put back: the event
    // faces the hero but keeps its direction of travel.
    const uint8_t moveDirection = MoveDirection;
    SetDirectionToward(VekgParty->X, VekgParty->Y);
    Facing = MoveDirection;
    MoveDirection = moveDirection;
  }
}

bool TVekgEventItem::CheckTouchHere() {
  if (MapInterpreterRunning() || VekgParty == nullptr) {
    return false;
  }
  // Touch on the same tile is for events off layer 1; CheckTouchAhead covers layer 1. A hero on a
  // forced route does not trigger it.
  if (VekgParty->X == X && VekgParty->Y == Y && Layer != 1 && GetTrigger() == ptEventTouch &&
      VekgParty->RouteActive == 0) {
    MoveWaitCount = 0;
    Start();
    StartedByDecision = 0;
    return true;
  }
  return false;
}

bool TVekgEventItem::CheckTouchAhead() {
  if (MapInterpreterRunning() || VekgParty == nullptr || VekgMap == nullptr) {
    return false;
  }
  // Wrapped so that touch also works across the edge of a looping map: at width 20, the tile right
  // of column 19 is column 0.
  const int32_t aheadX = VekgMap->WrapX(StepX(X, MoveDirection));
  const int32_t aheadY = VekgMap->WrapY(StepY(Y, MoveDirection));
  if (VekgParty->X == aheadX && VekgParty->Y == aheadY && Layer == 1 && GetTrigger() == ptEventTouch) {
    MoveWaitCount = 0;
    Start();
    StartedByDecision = 0;
    return true;
  }
  return false;
}

// TVekgEvent

void TVekgEvent::RefreshAll() {
  // By index: a page's script cannot change the list, but the items are looked up afresh each time.
  for (int32_t i = 0; i < Count(); ++i) {
    ItemByIndex(i)->RefreshPage();
  }
}

void TVekgEvent::LoadFromStream(TStream& stream) {
  // With a stamp that does not match, nothing is read and the items stay as they are.
  if (!IsMapStampCurrent()) {
    return;
  }
  TCatalog::LoadFromStream(stream);
}

}  // namespace qw
