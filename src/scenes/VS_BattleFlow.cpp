// The battle's start, its per-frame step, the time gauges with the ready queue, the action queue and the
// troop's event pages.
#include <cmath>

#include "data/RuntimeData.h"
#include "data/VD_Battle.h"
#include "data/VD_Ground.h"
#include "data/VD_Vocabulary.h"
#include "media/MultiInput.h"
#include "media/TavlenDraw.h"
#include "scenes/VS_Battle.h"
#include "scenes/VS_Message.h"
#include "scenes/VS_Title.h"
#include "scenes/VS_World.h"
#include "world/VGD_Monster.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_Player.h"
#include "world/VGD_Screen.h"
#include "world/VGD_Scripter.h"
#include "world/VGD_System.h"
#include "world/WorldGlobals.h"

namespace qw {

TVekBattleScene* VekBattleScene = nullptr;

// Rounds the monsters' agility as a percentage of the party's and takes it from 150, clamped to
// 0..100. Equal agility gives 50; 5 against 8 gives 62.5, which rounds to 62, so the chance is 88.
// A party agility of zero or less returns 100 before the division.
int32_t BattleEscapeChance(int32_t monsterAgility, int32_t partyAgility) {
  if (partyAgility <= 0) {
    return 100;
  }
  const double ratio = 100.0 * monsterAgility / partyAgility;
  const auto rounded = static_cast<int64_t>(std::nearbyint(ratio));  // default mode: halves to even
  const int64_t chance = 150 - rounded;
  return static_cast<int32_t>(chance < 0 ? 0 : (chance > 100 ? 100 : chance));
}

// One frame's gauge growth, rising with a unit's share of the total agility. A sum of 200 and an
// agility of 49 give the divisor 20000 / 50 = 400, so the step is GaugeMax / 400. The + 1 avoids
// dividing by zero at agility 0, and a divisor below 1 is taken as 1, which caps the step at
// GaugeMax.
int32_t GaugeIncrement(int32_t agilitySum, int32_t agility) {
  const int64_t divisor = (static_cast<int64_t>(agilitySum) * 100) / (static_cast<int64_t>(agility) + 1);
  return static_cast<int32_t>(GaugeMax / (divisor > 0 ? divisor : 1));
}

// ---- The host interfaces ----

int32_t TVekBattleHost::Condition() const {
  return FScene.Condition;
}
void TVekBattleHost::SetCondition(int32_t condition) {
  FScene.Condition = condition;
}
int32_t TVekBattleHost::Formation() const {
  return FScene.Formation;
}
int32_t TVekBattleHost::TerrainId() const {
  return FScene.TerrainId;
}
bool TVekBattleHost::FirstStrike() const {
  return FScene.FirstStrike;
}
bool TVekBattleHost::EscapeAllowed() const {
  return FScene.EscapeAllowed;
}
bool TVekBattleHost::PartyAuto() const {
  return FScene.AutoChosen != 0;
}
int32_t TVekBattleHost::EndState() const {
  return FScene.EndState;
}
void TVekBattleHost::AttackTarget(TVekgUnitItem& user, TVekgUnitItem& target) {
  FScene.AttackTarget(user, target);
}
void TVekBattleHost::ApplySkill(TVekgUnitItem& user) {
  FScene.ApplySkill(user);
}
void TVekBattleHost::RunTroopEvents(TVekgUnitItem* unit, int32_t trigger) {
  FScene.RunTroopEvents(unit, trigger);
}
void TVekBattleHost::SetEscapeChance(int32_t percent) {
  FScene.EscapeChance = percent;
}
void TVekBattleHost::Flee(TVekgUnitItem& unit) {
  FScene.Flee(unit);
}
void TVekBattleHost::ChangeBackdrop(const std::string& name) {
  FScene.ChangeBackdrop(name);
}
TScriptLastTarget TVekBattleHost::LastTarget() const {
  return FScene.LastTarget;
}
void TVekBattleHost::Abort() {
  FScene.Abort();
}

// ---- The scene ----

TVekBattleScene::TVekBattleScene() {
  BackdropSheet.AutoSize = true;
  StatusWindow.Scene = this;
  TargetStatusWindow.Scene = this;
  // Step updates both status windows; with Gauges off this one runs just the base window update,
  // so the gauges are not advanced twice in a frame.
  TargetStatusWindow.Gauges = false;
  ActorCommandWindow.Scene = this;
  Reset();
}

TVekBattleScene::~TVekBattleScene() = default;

int32_t TVekBattleScene::Layout() const {
  const int32_t layout = VekBattle != nullptr ? VekBattle->Layout : 0;
  return layout >= 0 && layout <= 2 ? layout : 0;
}

bool TVekBattleScene::SmallWindows() const {
  return VekBattle != nullptr && VekBattle->SmallWindows == 1;
}

// Runs from the constructor as well as from StartBattle, so the world objects are tested for null.
// Condition, Formation, TerrainId, TroopId and FirstStrike are left alone here, because
// StartBattle calls this first and then reads them as its input.
void TVekBattleScene::Reset() {
  TVekScene::Reset();
  // Four slots hold party indices in the order of readiness, with -1 for empty. The fifth stays -1
  // so that RemoveReadySlot can read slot k + 1 without leaving the vector.
  ReadyQueue.assign(5, -1);
  if (VekBattle != nullptr && VekBattle->Layout == 0) {
    VekBattle->TransparentWindows = 0;
  }
  Started = 0;
  Phase = bpPartyCommand;
  BackdropSheet.FreePixels();
  StatusWindow.Hide();
  PartyCommandWindow.Hide();
  ActorCommandWindow.Hide();
  SkillWindow.Hide();
  ItemWindow.Hide();
  TargetStatusWindow.Hide();
  MonsterWindow.Hide();
  BattleMessageWindow.Hide();
  StatusWindow.CancelRequested = 0;
  CurrentActorIndex = 0;
  CurrentActor = nullptr;
  ItemTopRow = 0;
  ItemIndex = 0;
  EscapeChance = 0;
  ActionQueue.clear();
  EndState = 0;
  EndCountdown = 0;
  DefeatPending = 0;
  VictoryPending = 0;
  TargetCursorShown = 0;
  AutoChosen = 0;
  LastTarget = TScriptLastTarget{0, -1, 0};
  RunEvents = 0;
  Frames = 0;
  if (VekgPlayer != nullptr) {
    VekgPlayer->ResetAnimation();
  }
  if (VekgMonster != nullptr) {
    VekgMonster->Reset();
  }
  if (VekgBattleScripter != nullptr) {
    VekgBattleScripter->SetDefaults();
  }
  BackdropLayer1.SetDefaults();
  BackdropLayer2.SetDefaults();
}

bool TVekBattleScene::TerrainBackground() const {
  if (TerrainId <= 0 || VekGround == nullptr || TerrainId > VekGround->Count()) {
    return false;
  }
  return VekGround->GetById(TerrainId).BackdropMode == 1;
}

void TVekBattleScene::LoadBackdrop() {
  if (TerrainBackground()) {
    const TVekGroundItem& ground = VekGround->GetById(TerrainId);
    BackdropLayer1.Setup(ground.Layer1Name, true, ground.Layer1HScroll != 0, ground.Layer1VScroll != 0,
                         ground.Layer1HScroll != 0, ground.Layer1VScroll != 0, true, true, true, false,
                         ground.Layer1HSpeed, ground.Layer1VSpeed, 20, 15);
    BackdropLayer1.LoadFrame(ground.Layer1Name);
    if (ground.Layer2Enabled != 0) {
      BackdropLayer2.Setup(ground.Layer2Name, true, ground.Layer2HScroll != 0, ground.Layer2VScroll != 0,
                           ground.Layer2HScroll != 0, ground.Layer2VScroll != 0, true, true, true, false,
                           ground.Layer2HSpeed, ground.Layer2VSpeed, 20, 15);
      BackdropLayer2.LoadFrame(ground.Layer2Name);
    }
    return;
  }
  LoadScenePicture(BackdropSheet, BackdropName, "Backdrop");
}

void TVekBattleScene::ChangeBackdrop(const std::string& name) {
  BackdropName = name;
  // Without this, a terrain with its own layers would still win in LoadBackdrop and the new name
  // would be ignored.
  TerrainId = 0;
  LoadBackdrop();
}

void TVekBattleScene::StartBattle() {
  // Reset also resets the monsters and clears Started, so it has to come before SetupTroop and
  // before the flag is raised.
  Reset();
  Started = 1;
  // Outside input names these; out of range they would index the placement tables.
  if (Condition < bcNone || Condition > bcPincer) {
    Condition = bcNone;
  }
  if (Formation < 0 || Formation > 2) {
    Formation = 0;
  }
  if (TerrainId < 0 || VekGround == nullptr || TerrainId > VekGround->Count()) {
    TerrainId = 0;
  }
  LoadBackdrop();
  if (Condition == bcBackAttack || Condition == bcPincer) {
    FirstStrike = false;
  }
  VekgMonster->SetupTroop(TroopId);
  VekgPlayer->SetupBattle();
  VekgPartyInfo->ResetTurn();
  VekgPlayer->ResetTurnCounters();
  VekgMonster->ResetTurnCounters();
  VekgScreen->StartFlash(0, 0, 0, 0, 0, 0);
  EscapeChance = BattleEscapeChance(VekgMonster->GetAverageAgility(), VekgPartyInfo->GetAverageAgility());
  ShowScreen(VekgSystem->GetBattleStartShowTransition());
  bool shown = false;
  if (Condition == bcInitiative || Condition == bcSurround || (FirstStrike && Condition == bcNone)) {
    BattleMessageWindow.Open();
    BattleMessageWindow.SetLine(0, VekVocabulary->Term(vtBattleOpening));
    Wait(30, 90);
    shown = true;
  }
  BattleMessageWindow.Hide();
  if (!shown && Condition > 0) {
    Wait(30, 90);
  }
  VekgPlayer->RefaceParty();
  VekgMonster->RefaceTroop();
  OpenPartyCommand();
}

// Step moves the world and the windows first, then the switch acts on the phase Step left behind,
// so a phase changed by a window takes effect in the same frame. EVekBattleEnd can come from deep
// inside nested frames; catching it here drops the rest of the frame.
void TVekBattleScene::Update() {
  try {
    if (Started == 0) {
      StartBattle();
    }
    ++Frames;
    Step();
    switch (Phase) {
      case bpPartyCommand:
        PartyCommandInput();
        break;
      case bpRunning:
        if (StatusWindow.CancelRequested != 0 && Layout() != 0) {
          BackToPartyCommand();
        } else {
          RunNextAction();
        }
        break;
      case bpActorCommand:
        RunNextAction();
        break;
      case bpEscaping:
        FinishEscape();
        break;
      default:
        break;
    }
  } catch (const EVekBattleEnd&) {
    // the battle is over; the frame loop goes on with the scene EndBattle chose
  }
}

// Advances one frame without drawing or refreshing the input, so Update, NestedFrame and
// RunTroopEvents can share it. Screen and battler updates go on even while a pending end holds
// back the windows and scripts.
void TVekBattleScene::Step() {
  VekgScreen->Update();
  VekgPlayer->UpdateBattle();
  VekgMonster->UpdateBattle();
  if (EndState == 0) {
    if (DefeatPending != 0) {
      // Defeat waits out the countdown: from 3 it reaches 0 on the third Step, which calls Defeat.
      // The return below skips StatusWindow.Update, so its frame counter is moved on by hand.
      --EndCountdown;
      if (EndCountdown <= 0) {
        Defeat();
      }
      ++StatusWindow.FrameCounter;
      return;
    }
    if (VictoryPending != 0) {
      --EndCountdown;
      if (EndCountdown > 0) {
        return;
      }
      Victory();
    }
    CheckBattleEnd();
    const bool scriptWaits = VekgBattleScripter->IsWaiting() || VekgBattleScripter->DecisionWait != 0;
    // The time gauges advance in StatusWindow.Update, so a visible message or a waiting script
    // stops battle time along with the menus.
    if (!scriptWaits && !BattleMessageWindow.IsVisible() && !VekMessageWindow->IsVisible()) {
      MonsterWindow.Update();
      ActorCommandWindow.Update();
      StatusWindow.Update();
      PartyCommandWindow.Update();
      SkillWindow.Update();
      ItemWindow.Update();
      TargetStatusWindow.Update();
    }
  }
  if (!VekgBattleScripter->IsWaiting()) {
    BattleMessageWindow.Update();
    VekMessageWindow->Update();
  }
  if (RunEvents != 0 && !VekgPlayer->Animation.Running && !VekgMonster->Animation.Running) {
    VekgBattleScripter->Update();
  }
  BackdropLayer1.AutoScroll();
  BackdropLayer2.AutoScroll();
  TVekgPartyInfo& info = *VekgPartyInfo;
  const bool timer1 = info.Timer1InBattle != 0;
  const bool timer2 = info.Timer2InBattle != 0;
  if (timer1 || timer2) {
    info.UpdateTimers();
    if ((timer1 && info.GetTimer1Seconds() == 0) || (timer2 && info.GetTimer2Seconds() == 0)) {
      EndBattle(brAbort);
    }
  }
}

void TVekBattleScene::NestedFrame() {
  Input->Update();
  Step();
  RenderFrame();
}

// Runs up to maxFrames frames; a held decision or shift key can end the loop earlier. With 30 and
// 90 the test first passes at i = 30, after 31 frames have run. A held cancel key then keeps
// frames running until it is let go.
void TVekBattleScene::Wait(int32_t minFrames, int32_t maxFrames) {
  MainDraw->ResetTiming();
  for (int32_t i = 0; i < maxFrames; ++i) {
    NestedFrame();
    if (i >= minFrames && (Input->IsHeld(ibDecision) || Input->IsHeld(ibShift))) {
      break;
    }
  }
  while (Input->IsHeld(ibCancel)) {
    NestedFrame();
  }
  Input->Flush();
}

int32_t TVekBattleScene::GetReadyQueue(int32_t slot) const {
  return slot >= 0 && slot < 5 ? ReadyQueue[static_cast<size_t>(slot)] : -1;
}

void TVekBattleScene::SetReadyQueue(int32_t slot, int32_t partyIndex) {
  if (slot >= 0 && slot < 4) {
    ReadyQueue[static_cast<size_t>(slot)] = partyIndex;
  }
}

// Once the battle is in bpEscaping, later requests are ignored, so a window cannot pull it back
// out. Reset assigns Phase directly and does clear it.
void TVekBattleScene::SetPhase(uint8_t phase) {
  if (Phase != bpEscaping) {
    Phase = phase;
  }
}

// Closes the gap and keeps the order of the rest: 2, 0, 3, 1, -1 with slot 1 removed becomes 2, 3,
// 1, -1, -1. The slot must be 0 to 3.
void TVekBattleScene::RemoveReadySlot(int32_t slot) {
  for (int32_t k = slot; k < 4; ++k) {
    ReadyQueue[static_cast<size_t>(k)] = ReadyQueue[static_cast<size_t>(k) + 1];
  }
  ReadyQueue[3] = -1;
  ReadyQueue[4] = -1;
}

// ---- Gauges ----

namespace {

bool AnyoneCanStand() {
  for (int32_t i = 0; i < VekgPartyInfo->MemberCount; ++i) {
    if (!VekgPartyInfo->GetMember(i)->IsIncapacitated()) {
      return true;
    }
  }
  return false;
}

// The party menu stops the gauges in either mode. With BattleWait on they also stop while a
// member's command menu is active, since the phase is then bpActorCommand and not bpRunning.
bool GaugeMayGrow(uint8_t phase) {
  return phase != bpPartyCommand && (VekgSystem->BattleWait == 0 || phase == bpRunning);
}

bool ActsAutomatically(const TVekgPlayerItem& hero) {
  return hero.BattleAuto || hero.IsBerserk() || hero.IsConfused();
}

}  // namespace

// Searches in queue order, so among members who act by themselves the one who was ready first is
// served first.
int32_t TVekBattleStatusWindow::FirstAutoReadyMember() const {
  for (int32_t slot = 0; slot < 4; ++slot) {
    const int32_t p = Scene->ReadyQueue[static_cast<size_t>(slot)];
    if (p < 0 || p >= VekgPartyInfo->MemberCount) {
      continue;
    }
    const TVekgPlayerItem& hero = *VekgPartyInfo->GetMember(p);
    if (hero.IsAlive() && ActsAutomatically(hero)) {
      return p;
    }
  }
  return -1;
}

// A gauge is tested before it grows, so a monster that passes GaugeMax acts on a later call.
// Queuing one ends the call: at most one is queued per frame, and those after it in the list do
// not grow in that frame. ActingState 1 then holds its gauge at 0 until RunNextAction finishes the
// action.
void TVekBattleStatusWindow::UpdateMonsterGauges(int32_t agilitySum) {
  TVekBattleScene& scene = *Scene;
  for (int32_t i = 0; i < VekgMonster->Count(); ++i) {
    TVekgMonsterItem* monster = VekgMonster->Member(i);
    if (monster == nullptr || !monster->IsAlive() || VekgPlayer->Animation.Running) {
      continue;
    }
    if (monster->Gauge > GaugeMax) {
      monster->Gauge = 0;
      monster->ActingState = 1;
      scene.LastTarget.ActorId = -1;
      scene.QueueMonsterAction(i);
      return;
    }
    if (monster->ActingState == 0 && GaugeMayGrow(scene.Phase)) {
      monster->Gauge += GaugeIncrement(agilitySum, monster->GetAgility());
    }
  }
}

// Fills the heroes' gauges, lines full ones up in the ready queue, then gives the monsters their
// turn with the same agility sum. In bpRunning it goes on to choose who gets the command menu: in
// layout 0 the head of the queue, otherwise an automatic member or the one the player picks with
// the cursor.
void TVekBattleStatusWindow::Update() {
  if (!Gauges) {
    TVekWindow::Update();
    return;
  }
  TVekBattleScene& scene = *Scene;
  if (!AnyoneCanStand()) {
    return;
  }
  TVekWindow::Update();
  const int32_t layout = scene.Layout();
  const int32_t members = VekgPartyInfo->MemberCount;
  if (layout != 0 && CursorShown && CursorActive && Index >= 0 && Index < members) {
    if (LastFlashed != Index || FrameCounter % 30 == 0) {
      VekgPartyInfo->GetMember(Index)->StartFlash(31, 31, 31, 24, 16);
    }
    LastFlashed = Index;
  } else {
    LastFlashed = -1;
  }
  if (VekgBattleScripter->IsRunning() || !IsOpen()) {
    return;
  }
  if (layout != 0 && scene.Phase == bpRunning && Input->IsPressed(ibCancel)) {
    CancelRequested = 1;
    ShowCursor(false);
  }
  if (scene.Phase != bpPartyCommand && CancelRequested != 0) {
    return;
  }
  // Both sides go into one sum, so the remaining gauges tend to fill faster once a unit is no
  // longer present.
  int32_t sum = 0;
  for (int32_t i = 0; i < members; ++i) {
    const TVekgPlayerItem& hero = *VekgPartyInfo->GetMember(i);
    if (hero.Present) {
      sum += hero.GetAgility();
    }
  }
  for (int32_t i = 0; i < VekgMonster->Count(); ++i) {
    const TVekgMonsterItem* monster = VekgMonster->Member(i);
    if (monster != nullptr && monster->Present) {
      sum += monster->GetAgility();
    }
  }
  for (int32_t i = 0; i < members; ++i) {
    TVekgPlayerItem& hero = *VekgPartyInfo->GetMember(i);
    if (!hero.CanAct() || hero.ActingState != 0 || !GaugeMayGrow(scene.Phase)) {
      continue;
    }
    hero.Gauge += GaugeIncrement(sum, hero.GetAgility());
    // The capped gauge passes GaugeMax again on a later frame, so a hero who filled up during a
    // party animation gets another try at the queue. Looking for the index first keeps a waiting
    // hero from taking a second slot.
    if (hero.Gauge > GaugeMax) {
      hero.Gauge = GaugeMax;
      if (!VekgPlayer->Animation.Running) {
        bool queued = false;
        for (int32_t slot = 0; slot < 4; ++slot) {
          queued = queued || scene.ReadyQueue[static_cast<size_t>(slot)] == i;
        }
        for (int32_t slot = 0; slot < 4 && !queued; ++slot) {
          if (scene.ReadyQueue[static_cast<size_t>(slot)] < 0) {
            scene.ReadyQueue[static_cast<size_t>(slot)] = i;
            queued = true;
          }
        }
      }
    }
  }
  UpdateMonsterGauges(sum);
  if (scene.Phase != bpRunning) {
    return;
  }
  // A member who left or cannot act gives up the slot. The slots behind it have then shifted, so
  // the loop stops and another such member goes next frame.
  for (int32_t slot = 0; slot < 4; ++slot) {
    const int32_t p = scene.ReadyQueue[static_cast<size_t>(slot)];
    if (p >= 0 && (p >= members || !VekgPartyInfo->GetMember(p)->CanAct())) {
      scene.RemoveReadySlot(slot);
      break;
    }
  }
  const int32_t first = scene.ReadyQueue[0];
  // Layout 0 opens the menu for the head of the queue. Once its cursor is active the phase becomes
  // bpActorCommand, which stops the gauges under BattleWait.
  if (layout == 0) {
    if (scene.ActorCommandWindow.CursorActive) {
      scene.Phase = bpActorCommand;
    } else if (first >= 0 && first < members) {
      scene.CurrentActorIndex = first;
      scene.CurrentActor = VekgPartyInfo->GetMember(first);
      scene.OpenActorCommand(first);
    }
    return;
  }
  if (!CursorActive) {
    if (first < 0) {
      ShowCursor(false);
    } else {
      SetIndex(first);
      ShowCursor(true);
      ActivateCursor(true);
      scene.OpenActorCommandsAtCursor();
    }
    return;
  }
  int32_t chosen = FirstAutoReadyMember();
  if (chosen < 0 && Input->IsPressed(ibDecision) && Index >= 0 && Index < members &&
      VekgPartyInfo->GetMember(Index)->Gauge >= GaugeMax) {
    chosen = Index;
  }
  if (chosen >= 0) {
    SetIndex(chosen);
    ShowCursor(false);
    scene.CurrentActorIndex = chosen;
    scene.CurrentActor = VekgPartyInfo->GetMember(chosen);
    scene.OpenActorCommand(chosen);
    return;
  }
  if (first < 0) {
    ShowCursor(false);
    ActivateCursor(false);
  } else if (Input->IsRepeated(ibUp) || Input->IsRepeated(ibDown)) {
    scene.OpenActorCommandsAtCursor();
  }
}

// ---- Action queue ----

void TVekBattleScene::QueueActorAction(int32_t partyIndex) {
  if (partyIndex < 0 || partyIndex >= VekgPartyInfo->MemberCount) {
    return;
  }
  TVekgPlayerItem& hero = *VekgPartyInfo->GetMember(partyIndex);
  VekgPartyInfo->IncTurn();
  hero.CountTurn();
  TVekgUnitActItem& action = *hero.Action;
  const bool basicQueued =
      action.Kind == TActionKind::akBasic &&
      (action.BasicKind == TBasicAction::baAttack || action.BasicKind == TBasicAction::baDefend ||
       action.BasicKind == TBasicAction::baFlee || action.BasicKind == TBasicAction::baPass ||
       action.BasicKind == TBasicAction::baChangeRow);
  // The basic kinds listed above pass even with no target; other actions need a target kind first.
  // An automatic action is chosen here, at queuing time. The queue holds plain pointers to units
  // it does not own.
  if (action.TargetKind != tkNone || basicQueued || action.Kind == TActionKind::akAuto) {
    if (action.Kind == TActionKind::akAuto) {
      hero.ChooseAction();
    }
    ActionQueue.push_back(&hero);
    ActorCommandWindow.ShowCursor(false);
    for (int32_t slot = 0; slot < 4; ++slot) {
      if (ReadyQueue[static_cast<size_t>(slot)] == partyIndex) {
        RemoveReadySlot(slot);
        // The gauge starts again from 0, and ActingState 1 holds it there while the action waits
        // its turn.
        hero.Gauge = 0;
        hero.ActingState = 1;
        break;
      }
    }
  }
  VekgBattleScripter->ClearPageFlags();
}

void TVekBattleScene::QueueMonsterAction(int32_t index) {
  TVekgMonsterItem* monster = VekgMonster->Member(index);
  if (monster == nullptr || !monster->IsAlive()) {
    return;
  }
  VekgPartyInfo->IncTurn();
  monster->CountTurn();
  ActionQueue.push_back(monster);
  monster->ChooseAction();
  VekgBattleScripter->ClearPageFlags();
}

// Works on the head of the queue, one action per call. While ExecuteAction returns false the head
// stays in front, and the next call passes the trigger 1 pages again before resuming it. Once it
// returns true, the trigger 2 pages run and the head leaves the queue.
void TVekBattleScene::RunNextAction() {
  if (VictoryPending != 0 || DefeatPending != 0 || ActionQueue.empty()) {
    return;
  }
  TVekgUnitItem* head = ActionQueue.front();
  RunTroopEvents(head, 1);
  // The event pages can run whole frames of their own, so the queue may have changed; go on only
  // if the same unit is still in front.
  if (ActionQueue.empty() || ActionQueue.front() != head) {
    return;
  }
  if (!ExecuteAction(*head)) {
    return;
  }
  RunTroopEvents(head, 2);
  // Defend keeps its kind after the turn, so the unit still counts as defending until another
  // action replaces it.
  if (!(head->Action->Kind == TActionKind::akBasic && head->Action->BasicKind == TBasicAction::baDefend)) {
    head->Action->Kind = TActionKind::akNone;
  }
  if (!head->IsActor()) {
    head->ActingState = 0;
    RunEvents = 1;
  }
  if (!ActionQueue.empty() && ActionQueue.front() == head) {
    ActionQueue.erase(ActionQueue.begin());
  }
  CheckBattleEnd();
}

// Plays the troop's pages for one trigger until StartTroopPage finds no more. It blocks meanwhile:
// the inner loop reads input, steps and draws frames itself. Trigger 2 is skipped while a message
// or a script is still waiting.
void TVekBattleScene::RunTroopEvents(TVekgUnitItem* unit, int32_t trigger) {
  if (trigger == 2 && (BattleMessageWindow.IsVisible() || VekMessageWindow->IsVisible() ||
                       VekgBattleScripter->IsWaiting() || VekgBattleScripter->DecisionWait != 0)) {
    return;
  }
  CheckBattleEnd();
  for (;;) {
    while (VekgBattleScripter->IsRunning()) {
      Input->Update();
      Step();
      if (VekgBattleScripter->IsRunning()) {
        RenderFrame();
      }
    }
    if (VekgSystem->SceneId == scGameOver) {
      // A page may have switched the scene to game over; throwing leaves the nested calls at once,
      // up to the catch in Update.
      throw EVekBattleEnd();
    }
    CheckBattleEnd();
    if (!VekgBattleScripter->StartTroopPage(TroopId, trigger, unit)) {
      break;
    }
  }
}

}  // namespace qw
