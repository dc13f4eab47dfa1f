// The party command (fight, auto, escape), the command window of one actor, the nested choice loops of
// targets, skills and items, and the escape rules.
#include "data/RuntimeData.h"
#include "data/VD_Battle.h"
#include "data/VD_Item.h"
#include "data/VD_Skill.h"
#include "data/VD_Vocabulary.h"
#include "media/MultiInput.h"
#include "media/TavlenDraw.h"
#include "scenes/VS_Battle.h"
#include "scenes/VS_World.h"
#include "world/BattleRandom.h"
#include "world/VGD_Monster.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_Player.h"
#include "world/VGD_System.h"
#include "world/WorldGlobals.h"

namespace qw {

namespace {

int32_t PartySize() {
  return VekgPartyInfo->MemberCount;
}

// Positions come from places where a negative number means an empty slot, such as ReadyQueue, so
// anything outside 0 to PartySize() - 1 yields nullptr and callers test for that.
TVekgPlayerItem* MemberAt(int32_t position) {
  return position >= 0 && position < PartySize() ? VekgPartyInfo->GetMember(position) : nullptr;
}

// The cast gives null for a unit that is not a party member, so BattleAuto counts for heroes only,
// while berserk and confusion count for either kind of unit.
bool ActsAutomatically(const TVekgUnitItem& unit) {
  const auto* hero = dynamic_cast<const TVekgPlayerItem*>(&unit);
  return (hero != nullptr && hero->BattleAuto) || unit.IsBerserk() || unit.IsConfused();
}

}  // namespace

// ---- Party command ----

bool TVekBattleScene::CanEscapeAtOnce() const {
  // This is the strict test for leaving from the party command: the turn counter must still be 0,
  // and the party must hold one of the three opening advantages. CanEscape is the looser test for
  // an actor's own escape command and looks at neither.
  return EscapeAllowed && VekgPartyInfo->BattleTurn == 0 &&
         (FirstStrike || Condition == bcInitiative || Condition == bcSurround);
}

bool TVekBattleScene::CanEscape() const {
  return EscapeAllowed && Condition != bcPincer;
}

void TVekBattleScene::WritePartyCommandRows() {
  // Rows land at 2, 17 and 32 in the 68-high small window, and at 8, 24 and 40 in the 80-high one.
  // PartyCommandInput depends on this order: 0 fight, 1 auto, 2 escape.
  const int32_t top = SmallWindows() ? 2 : 8;
  const int32_t step = SmallWindows() ? 15 : 16;
  PartyCommandWindow.Count = 3;
  PartyCommandWindow.Refresh();
  PartyCommandWindow.DrawText(8, top, VekVocabulary->Term(vtFight), 0, true);
  PartyCommandWindow.DrawText(8, top + step, VekVocabulary->Term(vtAutoBattle), 0, true);
  // Colour 3 marks escape as refused, but the row can still be selected. PartyCommandInput runs
  // the same test again and answers with the buzzer.
  PartyCommandWindow.DrawText(8, top + 2 * step, VekVocabulary->Term(vtEscape), CanEscapeAtOnce() ? 0 : 3,
                              true);
}

// Layout 0 has no party window, yet it enters the same phase; PartyCommandInput then passes
// straight through it. In the other layouts the rows are drawn before the cursor is shown and made
// active.
void TVekBattleScene::OpenPartyCommand() {
  RunEvents = 1;
  RunTroopEvents(nullptr, 3);
  BattleMessageWindow.Hide();
  ActorCommandWindow.ShowCursor(false);
  StatusWindow.SetupLayout();
  const int32_t layout = Layout();
  if (layout == 0) {
    MonsterWindow.Setup();
    MonsterWindow.ShowCursor(false);
  } else {
    if (layout == 1) {
      // Places the status window directly to the right of the 76-wide party window.
      StatusWindow.X = 76;
    }
    if (SmallWindows()) {
      PartyCommandWindow.Setup(0, 172, 76, 68, false);
    } else {
      PartyCommandWindow.Setup(0, 160, 76, 80, false);
    }
    WritePartyCommandRows();
    PartyCommandWindow.ShowCursor(true);
    PartyCommandWindow.ActivateCursor(true);
  }
  Phase = bpPartyCommand;
}

// Only layout 1 keeps a command list on view while no actor is choosing. It shows the commands of
// the member at the head of ReadyQueue, or of member 0 when the head is empty, without a cursor.
void TVekBattleScene::RefreshActorPreview() {
  const int32_t layout = Layout();
  if (layout == 0) {
    return;
  }
  int32_t member = ReadyQueue[0] >= 0 ? ReadyQueue[0] : 0;
  if (MemberAt(member) == nullptr) {
    return;
  }
  if (layout == 1) {
    SetupActorCommands(VekgPartyInfo->GetMemberId(member), 244, 160);
    ActorCommandWindow.ShowCursor(false);
  }
}

// This is the common way back to bpRunning, used after the party choice and also by
// ActorCommandInput once an action is queued or dropped.
void TVekBattleScene::ClosePartyCommand() {
  PartyCommandWindow.ActivateCursor(false);
  PartyCommandWindow.ShowCursor(false);
  StatusWindow.ActivateCursor(false);
  StatusWindow.ShowCursor(false);
  // An empty head is negative and must not become the cursor index; in that case the status cursor
  // stays where it was.
  if (ReadyQueue[0] >= 0) {
    StatusWindow.SetIndex(ReadyQueue[0]);
  }
  RefreshActorPreview();
  Phase = bpRunning;
}

// Resets BattleAuto from each hero's own AutoBattle setting, which undoes an earlier ChooseAuto. A
// hero whose AutoBattle is nonzero still acts automatically after "fight".
void TVekBattleScene::ChooseFight() {
  AutoChosen = 0;
  for (int32_t i = 0; i < PartySize(); ++i) {
    TVekgPlayerItem& hero = *VekgPartyInfo->GetMember(i);
    hero.BattleAuto = hero.AutoBattle != 0;
  }
}

void TVekBattleScene::ChooseAuto() {
  AutoChosen = 1;
  for (int32_t i = 0; i < PartySize(); ++i) {
    VekgPartyInfo->GetMember(i)->BattleAuto = true;
  }
}

void TVekBattleScene::PartyCommandInput() {
  // With no party window there is nothing to wait for, so the battle goes on at once.
  // SlideWindowsOut does nothing in this layout, and the BattleAuto flags keep their values.
  if (Layout() == 0) {
    CurrentActorIndex = -1;
    SlideWindowsOut();
    ClosePartyCommand();
    return;
  }
  if (!Input->IsPressed(ibDecision)) {
    return;
  }
  switch (PartyCommandWindow.Index) {
    case 0:
    case 1:
      PlaySystemSound(seDecision);
      if (PartyCommandWindow.Index == 0) {
        ChooseFight();
      } else {
        ChooseAuto();
      }
      CurrentActorIndex = -1;
      SlideWindowsOut();
      ClosePartyCommand();
      break;
    case 2:
      // Escaping from here involves no roll: it goes directly to BeginEscape, whereas TryEscape
      // weighs EscapeChance first.
      if (CanEscapeAtOnce()) {
        PlaySystemSound(seDecision);
        BeginEscape();
      } else {
        PlaySystemSound(seBuzzer);
      }
      break;
    default:
      break;
  }
}

void TVekBattleScene::BackToPartyCommand() {
  PlaySystemSound(seCancel);
  // The rows are drawn again because the colour of the escape row depends on BattleTurn, which may
  // have moved on since the window was last drawn.
  WritePartyCommandRows();
  StatusWindow.ShowCursor(false);
  if (Layout() == 2) {
    ActorCommandWindow.Hide();
  }
  SlideWindowsIn();
  PartyCommandWindow.ShowCursor(true);
  PartyCommandWindow.ActivateCursor(true);
  // The phase changes only after the slide has finished, so the frames stepped inside
  // SlideWindowsIn still run under the previous phase.
  Phase = bpPartyCommand;
  StatusWindow.CancelRequested = 0;
}

// Blocks for nine frames and moves all three windows left by 8 pixels a frame. The party window
// goes from -12 to -76, exactly its own width; the status window from 64 to 0; the actor window
// from 308 to 244, the x that layout 1 uses in SetupActorCommands.
void TVekBattleScene::SlideWindowsOut() {
  if (Layout() == 0) {
    return;
  }
  MainDraw->ResetTiming();
  for (int32_t i = 1; i <= 9; ++i) {
    PartyCommandWindow.X = -8 * i - 4;
    StatusWindow.X = 72 - 8 * i;
    ActorCommandWindow.X = 316 - 8 * i;
    Step();
    RenderFrame();
  }
  Input->Flush();
}

// The reverse slide, also nine frames: n runs from 8 to 0, so the party window goes from -64 to 0,
// the status window from 12 to 76 and the actor window from 256 to 320. The status window ends
// where OpenPartyCommand places it in layout 1.
void TVekBattleScene::SlideWindowsIn() {
  if (Layout() == 0) {
    return;
  }
  MainDraw->ResetTiming();
  for (int32_t n = 8; n >= 0; --n) {
    PartyCommandWindow.X = -8 * n;
    StatusWindow.X = 76 - 8 * n;
    ActorCommandWindow.X = 320 - 8 * n;
    Step();
    RenderFrame();
  }
  Input->Flush();
}

// ---- Actor commands ----

int32_t TVekCommandWindow2::CommandAt(int32_t row) const {
  // A row outside the list gives 0, the same value that stands for the change-row entry, so
  // callers should pass only rows that exist.
  return row >= 0 && row < static_cast<int32_t>(Commands.size()) ? Commands[static_cast<size_t>(row)] : 0;
}

void TVekCommandWindow2::DrawItem(int32_t x, int32_t y, int32_t index) {
  const int32_t c = CommandAt(index);
  // Values below 1 are the change-row entry that SetupActorCommands appends; it has no record in
  // the command table, so its label comes from the vocabulary.
  if (c < 1) {
    DrawText(x, y, VekVocabulary->Term(vtRow), 0, false);
    return;
  }
  // Command ids count from 1 up to Count(). An id beyond the table leaves the row blank and never
  // reaches GetById.
  if (VekBattle == nullptr || c > VekBattle->Commands.Count()) {
    return;
  }
  const TVekBattleCMDItem& command = VekBattle->Commands.GetById(c);
  // Only escape can turn grey, and it uses CanEscape, the same test by which RunActorCommand
  // refuses it, so colour and behaviour agree.
  const bool grey = command.Kind == ckEscape && Scene != nullptr && !Scene->CanEscape();
  DrawText(x, y, command.Name, grey ? 3 : 0, false);
}

// Rebuilds the list from the hero's six command slots and stops at the first one below 1. Slots 2,
// 5, 0, 3 give rows 2, 5 and the closing 0; the 3 is not reached. The closing 0 is the change-row
// entry, so the list is never empty and holds at most seven rows.
void TVekBattleScene::SetupActorCommands(int32_t actorId, int32_t x, int32_t y) {
  ActorCommandWindow.Hide();
  ActorCommandWindow.ActorId = actorId;
  ActorCommandWindow.Commands.clear();
  const TVekgPlayerItem& hero = VekgPlayer->GetById(actorId);
  for (int32_t k = 0; k < 6; ++k) {
    const int32_t c = hero.GetBattleCommand(k);
    if (c < 1) {
      break;
    }
    ActorCommandWindow.Commands.push_back(c);
  }
  ActorCommandWindow.Commands.push_back(0);
  // Both sizes share a bottom edge: for y = 160 the small window spans 172 to 240 and the large
  // one 160 to 240.
  if (SmallWindows()) {
    ActorCommandWindow.Setup(x, y + 12, 76, 68, false);
  } else {
    ActorCommandWindow.Setup(x, y, 76, 80, false);
  }
  ActorCommandWindow.Count = static_cast<int32_t>(ActorCommandWindow.Commands.size());
  ActorCommandWindow.Refresh();
}

void TVekBattleScene::OpenActorCommand(int32_t partyIndex) {
  // While the cursor is already active the window is left alone; setting it up again would rebuild
  // the list the player is choosing from.
  if (!ActorCommandWindow.CursorActive && MemberAt(partyIndex) != nullptr) {
    const int32_t layout = Layout();
    PartyCommandWindow.ActivateCursor(false);
    StatusWindow.ActivateCursor(false);
    if (layout == 0) {
      StatusWindow.SetIndex(partyIndex);
      StatusWindow.ShowCursor(true);
    }
    const int32_t id = VekgPartyInfo->GetMemberId(partyIndex);
    if (layout == 0) {
      SetupActorCommands(id, 28, 160);
    } else if (layout == 1) {
      SetupActorCommands(id, 244, 160);
    } else {
      SetupActorCommands(id, 0, 80);
    }
    ActorCommandWindow.ShowCursor(true);
    ActorCommandWindow.ActivateCursor(true);
  }
  Phase = bpActorCommand;
}

// Shows the commands of the member under the status cursor without activating the command cursor
// or changing the phase. A negative index falls back to member 0.
void TVekBattleScene::OpenActorCommandsAtCursor() {
  const int32_t layout = Layout();
  if (layout == 0) {
    return;
  }
  const int32_t member = StatusWindow.Index < 0 ? 0 : StatusWindow.Index;
  if (MemberAt(member) == nullptr) {
    return;
  }
  const int32_t id = VekgPartyInfo->GetMemberId(member);
  if (layout == 1) {
    SetupActorCommands(id, 244, 160);
  } else {
    SetupActorCommands(id, 0, 80);
  }
}

// Command input is driven from the window's own update, and the phase test keeps the window from
// reacting in any phase but bpActorCommand.
void TVekCommandWindow2::Update() {
  TVekWindow::Update();
  if (Scene != nullptr && IsVisible() && Scene->Phase == bpActorCommand) {
    Scene->ActorCommandInput();
  }
}

// Fills in the current actor's action for command c. True means the action is ready to queue;
// false with refused set means the buzzer sounded and the action was not touched; plain false
// means the player backed out of a target, skill or item choice.
bool TVekBattleScene::RunActorCommand(int32_t c, bool& refused) {
  TVekgUnitItem& actor = *CurrentActor;
  TVekgUnitActItem& action = *actor.Action;
  const int32_t layout = Layout();
  refused = false;
  // Counts the members whose Row equals their Facing. The change is refused only when the actor is
  // the sole such member: with a count of 1 another hero may still change, and with a count of 2
  // either may.
  if (c < 1) {
    int32_t inFront = 0;
    bool actorInFront = false;
    for (int32_t i = 0; i < PartySize(); ++i) {
      const TVekgPlayerItem& hero = *VekgPartyInfo->GetMember(i);
      if (hero.Row == hero.Facing) {
        ++inFront;
        actorInFront = actorInFront || &hero == &actor;
      }
    }
    if (inFront < 2 && actorInFront) {
      PlaySystemSound(seBuzzer);
      refused = true;
      return false;
    }
    PlaySystemSound(seDecision);
    if (layout != 1) {
      ActorCommandWindow.Hide();
    }
    action.Kind = TActionKind::akBasic;
    action.BasicKind = TBasicAction::baChangeRow;
    ActorCommandWindow.ShowCursor(false);
    return true;
  }
  const int32_t kind = VekBattle->Commands.GetById(c).Kind;
  if (kind == ckEscape && !CanEscape()) {
    PlaySystemSound(seBuzzer);
    refused = true;
    return false;
  }
  if (kind > ckEscape || kind < ckAttack) {
    return true;
  }
  PlaySystemSound(seDecision);
  if (layout != 1) {
    ActorCommandWindow.Hide();
  }
  // Must come before the choice loops below. They run whole frames, and ActorCommandInput ignores
  // a window whose cursor is inactive, so no second command can start during a choice.
  ActorCommandWindow.ActivateCursor(false);
  switch (kind) {
    case ckAttack:
      action.Kind = TActionKind::akBasic;
      action.BasicKind = TBasicAction::baAttack;
      // An actor who hits all monsters needs no target, so the choice loop is skipped.
      if (actor.HasAttackAll()) {
        action.TargetKind = tkAllMonsters;
        return true;
      }
      return SelectEnemyTarget();
    case ckSkill:
    case ckSkillSubset:
      action.Kind = TActionKind::akSkill;
      action.BasicKind = TBasicAction::baPass;
      ActorCommandWindow.Hide();
      return SelectSkill(c);
    case ckDefend:
      action.Kind = TActionKind::akBasic;
      action.BasicKind = TBasicAction::baDefend;
      ActorCommandWindow.ShowCursor(false);
      return true;
    case ckItem:
      action.Kind = TActionKind::akItem;
      ActorCommandWindow.Hide();
      // BasicKind is set only after an item and its target are settled; on cancel it keeps its
      // earlier value.
      if (SelectItem()) {
        action.BasicKind = TBasicAction::baAttack;
        return true;
      }
      return false;
    // Only records the wish to flee and resets the motion. The roll against EscapeChance is made
    // in TryEscape.
    case ckEscape:
      action.Kind = TActionKind::akBasic;
      action.BasicKind = TBasicAction::baFlee;
      actor.Motion = bmIdle;
      ActorCommandWindow.ShowCursor(false);
      return true;
    default:
      return true;
  }
}

// Settles an action first, either automatically or through RunActorCommand, then looks the actor
// up in ReadyQueue. A found actor is queued, or gets the command window again after backing out;
// one no longer in the queue loses the choice.
void TVekBattleScene::ActorCommandInput() {
  // The actor is bound here: a nested frame may open another actor's commands, and this frame's commit
  // belongs to the actor it started with.
  TVekgUnitItem* actor = CurrentActor;
  if (actor == nullptr) {
    return;
  }
  const int32_t layout = Layout();
  // The actor may have lost the ability to act while the window was open. The window is released
  // and the queue is left as it is.
  if (!actor->CanAct()) {
    ActorCommandWindow.ShowCursor(false);
    ActorCommandWindow.ActivateCursor(false);
    Phase = bpRunning;
    return;
  }
  bool chosen = false;
  int32_t c = 0;
  if (ActorCommandWindow.CursorActive) {
    // Automatic units skip the menu on the first pass. c stays 0 here, so LastCommand is later
    // stored as 0, just as for a row change.
    if (ActsAutomatically(*actor)) {
      if (layout != 1) {
        ActorCommandWindow.Hide();
      }
      actor->Action->Kind = TActionKind::akAuto;
      ActorCommandWindow.ActivateCursor(false);
      chosen = true;
    } else if (Input->IsPressed(ibDecision)) {
      c = ActorCommandWindow.CommandAt(ActorCommandWindow.Index);
      bool refused = false;
      chosen = RunActorCommand(c, refused);
      // Window, cursor and phase are unchanged after a refusal, so the player simply picks again.
      if (refused) {
        return;
      }
      // RunActorCommand can run many frames in its choice loops, and the battle may be over when
      // it returns. Nothing is then queued and no window is rebuilt.
      if (EndState != 0) {
        return;
      }
      if (layout == 1) {
        StatusWindow.Hide();
      }
      // The choice screens hide the status and monster windows, so they are set up again here
      // whether the choice was made or cancelled.
      StatusWindow.SetupLayout();
      if (layout != 0) {
        StatusWindow.X = 0;
      } else {
        MonsterWindow.Setup();
        MonsterWindow.ShowCursor(false);
      }
    } else if (layout != 0 && Input->IsPressed(ibCancel)) {
      PlaySystemSound(seCancel);
      if (layout == 2) {
        ActorCommandWindow.Hide();
      } else {
        ActorCommandWindow.ShowCursor(false);
      }
      ActorCommandWindow.ActivateCursor(false);
      Phase = bpRunning;
      return;
    } else {
      return;
    }
  } else {
    return;
  }
  auto* hero = dynamic_cast<TVekgPlayerItem*>(actor);
  int32_t slot = -1;
  // The slot is searched for by Id instead of assuming the head, because the queue can change
  // during the nested frames. Empty entries yield nullptr and are passed over.
  for (int32_t k = 0; k < 4 && hero != nullptr; ++k) {
    const TVekgPlayerItem* member = MemberAt(ReadyQueue[static_cast<size_t>(k)]);
    if (member != nullptr && member->Id == hero->Id) {
      slot = k;
      break;
    }
  }
  if (slot < 0) {
    // Drops entries that point past the present party, such as position 3 in a party of three. k
    // does not advance after a removal, so the same slot is tested again with its new content.
    for (int32_t k = 0; k < 4;) {
      if (ReadyQueue[static_cast<size_t>(k)] >= 0 &&
          MemberAt(ReadyQueue[static_cast<size_t>(k)]) == nullptr) {
        RemoveReadySlot(k);
      } else {
        ++k;
      }
    }
    if (MemberAt(ReadyQueue[0]) != nullptr) {
      CurrentActor = MemberAt(ReadyQueue[0]);
    }
    ClosePartyCommand();
    return;
  }
  if (chosen) {
    // The target is read from the bound actor's action before it is queued, so it belongs to the
    // hero who chose it.
    LastTarget = TScriptLastTarget{actor->Action->TargetKind, actor->Action->TargetIndex, hero->Id};
    hero->LastCommand = c;
    QueueActorAction(ReadyQueue[static_cast<size_t>(slot)]);
    ClosePartyCommand();
    return;
  }
  // The player backed out. RunActorCommand has already made the cursor inactive, so
  // OpenActorCommand really does set the window up again.
  OpenActorCommand(ReadyQueue[static_cast<size_t>(slot)]);
  ActorCommandWindow.ShowCursor(true);
  ActorCommandWindow.ActivateCursor(true);
}

// ---- Choice loops ----

bool TVekBattleScene::SelectEnemyTarget() {
  // Kept locally because Step runs battle frames inside the loop; the target must go to the actor
  // who began the choice even if CurrentActor changes meanwhile.
  TVekgUnitItem* actor = CurrentActor;
  MonsterWindow.Setup();
  if (Layout() == 1) {
    StatusWindow.SetupLayout();
    StatusWindow.X = 0;
  }
  if (MonsterWindow.Count <= 0) {
    // Nothing to aim at: the choice is not made.
    MonsterWindow.Hide();
    return false;
  }
  // Stays 1 for exactly as long as the loop runs. The early return above comes before it is set,
  // and both ways out of the loop reach the reset.
  TargetCursorShown = 1;
  MonsterWindow.ShowCursor(true);
  MonsterWindow.ActivateCursor(true);
  MainDraw->ResetTiming();
  bool result = false;
  for (;;) {
    Input->Update();
    Step();
    // The count is tested again on each pass because monsters may vanish while the loop runs. With
    // none left a decision is ignored and only cancel leads out.
    if (Input->IsPressed(ibDecision) && MonsterWindow.Count > 0) {
      PlaySystemSound(seDecision);
      actor->Action->TargetKind = tkMonster;
      actor->Action->TargetIndex = MonsterWindow.CurrentMonster();
      result = true;
      break;
    }
    if (Input->IsPressed(ibCancel)) {
      PlaySystemSound(seCancel);
      StatusWindow.Hide();
      MonsterWindow.ShowCursor(false);
      break;
    }
    RenderFrame();
  }
  TargetCursorShown = 0;
  MonsterWindow.Hide();
  Input->Flush();
  return result;
}

// Uses a window of its own, so the cursor and position of StatusWindow are not disturbed. The
// target is stored as the row index in that window.
bool TVekBattleScene::SelectAllyTarget() {
  TVekgUnitItem* actor = CurrentActor;
  TargetStatusWindow.SetupLayout();
  if (Layout() != 0) {
    TargetStatusWindow.X = 0;
  }
  TargetStatusWindow.ShowCursor(true);
  TargetStatusWindow.ActivateCursor(true);
  MainDraw->ResetTiming();
  bool result = false;
  for (;;) {
    Input->Update();
    Step();
    if (Input->IsPressed(ibDecision)) {
      PlaySystemSound(seDecision);
      actor->Action->TargetKind = tkPlayer;
      actor->Action->TargetIndex = TargetStatusWindow.Index;
      result = true;
      break;
    }
    if (Input->IsPressed(ibCancel)) {
      PlaySystemSound(seCancel);
      break;
    }
    RenderFrame();
  }
  TargetStatusWindow.Hide();
  Input->Flush();
  return result;
}

// The skill and item menus wait the same way: each decision asks the menu whether it chose, cancel
// backs out. True once a choice is made, false on cancel.
bool TVekBattleScene::RunChoiceLoop(const std::function<bool()>& tryChoose) {
  for (;;) {
    Input->Update();
    Step();
    if (Input->IsPressed(ibDecision)) {
      // tryChoose may run a complete target loop of its own. When it returns false this loop
      // carries on, so the callback must have its window back in a usable state by then.
      if (tryChoose()) {
        return true;
      }
    } else if (Input->IsPressed(ibCancel)) {
      PlaySystemSound(seCancel);
      return false;
    }
    RenderFrame();
  }
}

bool TVekBattleScene::SelectSkill(int32_t commandId) {
  TVekgUnitItem* actor = CurrentActor;
  const auto* hero = dynamic_cast<TVekgPlayerItem*>(actor);
  if (hero == nullptr) {
    return false;
  }
  StatusWindow.Hide();
  MonsterWindow.Hide();
  SkillWindow.Setup(hero->Id, commandId);
  // Reopens on the skill last looked at for this action. The scroll position is restored first,
  // then the skill within it.
  if (actor->Action->SkillId > 0) {
    SkillWindow.SetTopRow(actor->Action->SkillCursor);
    SkillWindow.SelectSkill(actor->Action->SkillId);
  }
  SkillWindow.ShowCursor(true);
  SkillWindow.ActivateCursor(true);
  MainDraw->ResetTiming();
  const bool result = RunChoiceLoop([&] {
    // Stored before the check, so even a refused skill is where the cursor starts next time. An id
    // of 0 or less means no skill and is refused without asking CanUseSkill.
    actor->Action->SkillCursor = SkillWindow.TopRow;
    actor->Action->SkillId = SkillWindow.CurrentSkillId();
    if (actor->Action->SkillId <= 0 || !actor->CanUseSkill(actor->Action->SkillId)) {
      PlaySystemSound(seBuzzer);
      return false;
    }
    PlaySystemSound(seDecision);
    SkillWindow.ActivateCursor(false);
    if (SelectSkillTarget(actor->Action->SkillId)) {
      return true;
    }
    ActorCommandWindow.Hide();
    // SelectSkillTarget has hidden the list by now. Top row and index are saved before Setup and
    // put back after it, so the player returns to the same entry.
    const int32_t top = SkillWindow.TopRow;
    const int32_t index = SkillWindow.Index;
    SkillWindow.Setup(hero->Id, commandId);
    SkillWindow.SetTopRow(top);
    SkillWindow.SetIndex(index);
    SkillWindow.ShowCursor(true);
    SkillWindow.ActivateCursor(true);
    return false;
  });
  SkillWindow.Hide();
  Input->Flush();
  return result;
}

// Turns a skill's scope into a target, asking the player only for a single enemy or a single ally.
// SelectItemTarget also calls it for items that carry a skill. False sends the caller back to its
// list.
bool TVekBattleScene::SelectSkillTarget(int32_t skillId) {
  TVekgUnitActItem& action = *CurrentActor->Action;
  const TVekSkillItem& skill = VekSkill->GetById(skillId);
  // Kinds from skTeleport to skSwitch aim at nobody, so they are accepted before any window is
  // touched.
  if (skill.Kind >= skTeleport && skill.Kind <= skSwitch) {
    action.TargetKind = tkNone;
    return true;
  }
  const int32_t layout = Layout();
  // Layout 0 leaves the list on view during targeting and hides it afterwards; the others hide it
  // first.
  if (layout != 0) {
    SkillWindow.Hide();
  }
  bool result = false;
  switch (skill.Scope) {
    case ssEnemy:
      result = SelectEnemyTarget();
      break;
    case ssAllEnemies:
      action.TargetKind = tkAllMonsters;
      result = true;
      break;
    case ssSelf:
      action.TargetKind = tkPlayer;
      action.TargetIndex = CurrentActorIndex;
      result = true;
      break;
    case ssAlly:
      result = SelectAllyTarget();
      break;
    case ssAllAllies:
      action.TargetKind = tkAllPlayers;
      result = true;
      break;
    default:
      break;
  }
  if (layout == 0) {
    SkillWindow.Hide();
  }
  return result;
}

bool TVekBattleScene::SelectItem() {
  TVekgUnitItem* actor = CurrentActor;
  auto* hero = dynamic_cast<TVekgPlayerItem*>(actor);
  if (hero == nullptr) {
    return false;
  }
  // The hero's battle item list is built before ItemWindow.Setup, so the window opens after the
  // list has been brought up to date.
  hero->BuildBattleItems();
  if (Layout() != 2) {
    StatusWindow.Hide();
  }
  MonsterWindow.Hide();
  ItemWindow.Setup(hero->Id);
  // The item cursor lives in the scene and is therefore shared by all actors, unlike the skill
  // cursor, which is kept in each action.
  if (ItemIndex > 0) {
    ItemWindow.SetTopRow(ItemTopRow);
    ItemWindow.SetIndex(ItemIndex);
  }
  ItemWindow.ShowCursor(true);
  ItemWindow.ActivateCursor(true);
  MainDraw->ResetTiming();
  const bool result = RunChoiceLoop([&] {
    // Recorded on every decision, even a refused one. The same values restore the window below
    // when targeting is cancelled.
    ItemTopRow = ItemWindow.TopRow;
    ItemIndex = ItemWindow.Index;
    const int32_t itemId = ItemWindow.CurrentItemId();
    actor->Action->ItemId = itemId;
    if (!ItemWindow.IsValidChoice(itemId) || !actor->CanUseItem(itemId)) {
      PlaySystemSound(seBuzzer);
      return false;
    }
    PlaySystemSound(seDecision);
    ItemWindow.ActivateCursor(false);
    if (SelectItemTarget(itemId)) {
      return true;
    }
    ActorCommandWindow.Hide();
    ItemWindow.Setup(hero->Id);
    ItemWindow.SetTopRow(ItemTopRow);
    ItemWindow.SetIndex(ItemIndex);
    ItemWindow.ShowCursor(true);
    ItemWindow.ActivateCursor(true);
    return false;
  });
  ItemWindow.Hide();
  Input->Flush();
  return result;
}

// Recovery items with a nonzero Scope cover the whole party; otherwise one ally is chosen.
// Equipment and skill-invoking items follow the scope of their skill, so one with an ssEnemy skill
// leads to SelectEnemyTarget. Other kinds are accepted with the target left as it was.
bool TVekBattleScene::SelectItemTarget(int32_t itemId) {
  const int32_t layout = Layout();
  if (layout != 0) {
    ItemWindow.Hide();
  }
  const TVekItemItem& item = VekItem->GetById(itemId);
  bool result = true;
  if (item.Kind == ikRecovery) {
    if (item.Scope != 0) {
      CurrentActor->Action->TargetKind = tkAllPlayers;
    } else {
      result = SelectAllyTarget();
    }
  } else if ((item.Kind >= ikWeapon && item.Kind <= ikAccessory) || item.Kind == ikSkillInvoking) {
    result = SelectSkillTarget(item.SkillId);
  }
  if (layout == 0) {
    ItemWindow.Hide();
  }
  return result;
}

// ---- Escape ----

void TVekBattleScene::BeginEscape() {
  PlaySystemSound(seEscape);
  Phase = bpEscaping;
  for (int32_t i = 0; i < PartySize(); ++i) {
    TVekgPlayerItem& hero = *VekgPartyInfo->GetMember(i);
    if (!hero.IsIncapacitated()) {
      hero.Motion = bmEscape;
    }
  }
}

bool TVekBattleScene::TryEscape() {
  // The roll comes first, so a random number is drawn even when FirstStrike makes success certain;
  // swapping the two would change the random sequence. CanEscape is not tested here and must be
  // settled by the caller.
  if (BattleRandom(100) < EscapeChance || FirstStrike) {
    for (int32_t i = 0; i < PartySize(); ++i) {
      // Clears every member's pending action before the escape phase begins.
      VekgPartyInfo->GetMember(i)->Action->Kind = TActionKind::akNone;
    }
    BeginEscape();
    return true;
  }
  BattleMessageWindow.Open();
  BattleMessageWindow.SetLine(0, VekVocabulary->Term(vtEscapeFailure));
  Wait(10, 60);
  BattleMessageWindow.Hide();
  // Each failure makes the next try easier: a chance of 40 becomes 50, then 60.
  EscapeChance += 10;
  return false;
}

}  // namespace qw
