/*
 * Runs the menu as a state machine in which State picks the one routine that updates and the
 * windows that are drawn. The first Update after a Reset builds the main page; from there a
 * command either acts at once, opens another state, or first moves the cursor to the party list to
 * pick a member. A state is opened between a fade out and a fade in, and BackToMain returns from
 * it the same way. Leaving resets the scene before the scene id changes, so the next visit builds
 * the page afresh.
 */
#include "scenes/VS_Menu.h"

#include <algorithm>

#include "data/VD_System.h"
#include "data/VD_Vocabulary.h"
#include "media/MultiInput.h"
#include "media/TavlenDraw.h"
#include "scenes/VS_MenuText.h"
#include "scenes/VS_SaveFile.h"
#include "scenes/VS_World.h"
#include "world/VGD_System.h"

namespace qw {

TVekMenuScene* VekMenuScene = nullptr;

using menu::MemberAt;
using menu::PartySize;

namespace {

bool Pressed(TInputButton button) {
  return Input != nullptr && Input->IsPressed(button);
}

}  // namespace

// Returns the vocabulary id of the label, or 0 for an unknown command, whose row then stays blank.
// DecideCommand refuses commands on the same conditions, so the two must be changed together.
int32_t MenuCommandText(int32_t command, bool& grey) {
  const bool empty = PartySize() == 0;
  grey = false;
  switch (command) {
    case muItem:
      grey = empty;
      return vtItems;
    case muSkill:
      grey = empty;
      return vtSkills;
    case muEquipment:
      grey = empty;
      return vtEquipment;
    case muSave:
      grey = VekgSystem == nullptr || VekgSystem->SaveAllowed == 0;
      return vtSave;
    case muStatus:
      grey = empty;
      return vtStatus;
    case muRow:
      grey = empty;
      return vtRow;
    case muOrder:
      grey = PartySize() < 2;
      return vtOrder;
    case muWait:
      // The label tells the present mode, so the list has to be written again after the mode
      // changes.
      return VekgSystem != nullptr && VekgSystem->BattleWait != 0 ? vtWaitOn : vtWaitOff;
    default:
      return 0;
  }
}

TVekMenuScene::TVekMenuScene() {
  Reset();
}

// With SetUp at 0 Draw paints nothing and the next Update calls Setup. State is left alone,
// because Setup sets it.
void TVekMenuScene::Reset() {
  TVekScene::Reset();
  SetUp = 0;
  CommandWindow.Hide();
  GoldWindow.Hide();
  StatusWindow.Hide();
  TargetWindow.Hide();
  ItemWindow.Hide();
  SkillWindow.Hide();
  TeleportWindow.Hide();
  EquipWindow.Hide();
  EndWindow.Hide();
  StatusViewWindow.Hide();
  OrderWindow.Hide();
}

int32_t TVekMenuScene::CommandRows() const {
  const int32_t listed = VekSystem != nullptr ? std::max(VekSystem->MenuCommandCount, 0) : 0;
  // Only as many rows as fit above the gold window with the quit row.
  return std::min(listed, (208 - 32) / 16);
}

// Gives 0 for a row outside the list, the quit row included; 0 is no command and is ignored by the
// code that reads it.
int32_t TVekMenuScene::CommandAt(int32_t row) const {
  return VekSystem != nullptr && row >= 0 && row < CommandRows() ? VekSystem->GetMenuCommand(row) : 0;
}

void TVekMenuScene::ClearScreen() {
  if (MainDraw == nullptr) {
    return;
  }
  TTavlenBoard& board = MainDraw->Board();
  board.FillRect(board.BoundsRect(), SceneSystemGraphic().GetBackgroundColor());
  MainDraw->Present();
}

// The scene id is set last, so a caller that wants another scene than the field can set it again
// after this returns.
void TVekMenuScene::Leave() {
  FadeOut(20);
  ClearScreen();
  Reset();
  SetSceneId(scField);
}

// The same way out with a shorter fade, used when quitting to the title.
void TVekMenuScene::LeaveQuick() {
  FadeOut(4);
  ClearScreen();
  Reset();
  SetSceneId(scField);
}

// The state changes while the screen is faded out. The status window is built anew because the
// state just left may have changed the members; the command window keeps its contents and cursor.
void TVekMenuScene::BackToMain() {
  FadeOut(20);
  State = msMain;
  TargetWindow.Hide();
  StatusWindow.Setup();
  FadeIn(20);
}

void TVekMenuScene::WriteCommands() {
  CommandWindow.Refresh();
  const int32_t rows = CommandRows();
  // Row r is written at y = 16r + 8, so row 2 stands at 40. An unknown command leaves a gap
  // instead of moving the rows up, which keeps row numbers equal to list positions.
  for (int32_t r = 0; r < rows; ++r) {
    bool grey = false;
    const int32_t chunk = MenuCommandText(CommandAt(r), grey);
    if (chunk != 0) {
      CommandWindow.DrawText(8, 16 * r + 8, menu::Term(chunk), grey ? 3 : 0, true);
    }
  }
  CommandWindow.DrawText(8, 16 * rows + 8, menu::Term(vtQuit), 0, true);
  CommandWindow.DrawCell(CommandWindow.Index, true);
}

void TVekMenuScene::Setup() {
  Reset();
  ClearScreen();
  State = msMain;
  // Set before the fade in, as Draw returns at once while it is 0.
  SetUp = 1;
  // One row a command and the quit row, inside the 8-pixel margins.
  const int32_t rows = CommandRows();
  CommandWindow.Setup(0, 0, 88, rows * 16 + 32, false);
  CommandWindow.Count = rows + 1;
  GoldWindow.SetupAndRefresh(0, 208, 88, 32, false);
  StatusWindow.Setup();
  WriteCommands();
  // Set by DecideCommand when the save scene was opened from here. It is cleared at once, so it
  // moves the cursor to the top for one visit only.
  if (VekSaveFileScene != nullptr && VekSaveFileScene->FromMenu != 0) {
    VekSaveFileScene->FromMenu = 0;
    CommandWindow.SetIndex(0);
  }
  CommandWindow.ActivateCursor(true);
  FadeIn(20);
}

void TVekMenuScene::Update() {
  // Setup runs within the first step, and the same step then goes on to the main page.
  if (SetUp == 0) {
    Setup();
  }
  switch (State) {
    case msMain:
      UpdateMain();
      break;
    case msItem:
      UpdateItems();
      break;
    case msItemTarget:
      UpdateItemTarget();
      break;
    case msSkill:
      UpdateSkills();
      break;
    case msSkillTarget:
      UpdateSkillTarget();
      break;
    case msTeleport:
      UpdateTeleport();
      break;
    case msEquip:
      UpdateEquip();
      break;
    case msEnd:
      UpdateEnd();
      break;
    case msStatus:
      UpdateStatus();
      break;
    case msOrder:
      UpdateOrder();
      break;
    default:
      break;
  }
}

// Each state shows only its own windows over the plain background; the main page is the default
// case.
void TVekMenuScene::Draw() {
  if (SetUp == 0 || MainDraw == nullptr) {
    return;
  }
  TTavlenBoard& board = MainDraw->Board();
  board.FillRect(board.BoundsRect(), SceneSystemGraphic().GetBackgroundColor());
  switch (State) {
    case msItem:
      ItemWindow.Draw();
      break;
    case msItemTarget:
    case msSkillTarget:
      TargetWindow.Draw();
      break;
    case msSkill:
      SkillWindow.Draw();
      break;
    case msTeleport:
      TeleportWindow.Draw();
      break;
    case msEquip:
      EquipWindow.Draw();
      break;
    case msEnd:
      EndWindow.Draw();
      break;
    case msStatus:
      StatusViewWindow.Draw();
      GoldWindow.Draw();
      break;
    case msOrder:
      OrderWindow.Draw();
      break;
    default:
      CommandWindow.Draw();
      GoldWindow.Draw();
      StatusWindow.Draw();
      break;
  }
}

// ---- Main state ----

void TVekMenuScene::UpdateMain() {
  CommandWindow.Update();
  StatusWindow.Update();
  const bool decision = Pressed(ibDecision);
  const bool cancel = Pressed(ibCancel);
  if (CommandWindow.CursorActive) {
    if (decision) {
      // The row after the last command is the quit row, which has no command value of its own.
      if (CommandWindow.Index >= CommandRows()) {
        PlaySystemSound(seDecision);
        OpenEnd();
      } else {
        DecideCommand(CommandAt(CommandWindow.Index));
      }
    } else if (cancel) {
      PlaySystemSound(seCancel);
      Leave();
    }
    // Returning here keeps the press that activates the party cursor from also choosing a member
    // in the same step.
    return;
  }
  if (!StatusWindow.CursorActive || (!decision && !cancel)) {
    return;
  }
  const int32_t command = CommandAt(CommandWindow.Index);
  if (decision) {
    const TVekgPlayerItem* member = MemberAt(Caster());
    // A member who cannot act may not open the skills; the cursor stays on the party list for
    // another choice.
    if (command == muSkill && (member == nullptr || !member->CanAct())) {
      PlaySystemSound(seBuzzer);
      return;
    }
    PlaySystemSound(seDecision);
    DecideMember(command);
  } else {
    PlaySystemSound(seCancel);
  }
  StatusWindow.ShowCursor(false);
  // The command list gets the cursor back even when another state was opened, so it is ready when
  // BackToMain shows it again.
  CommandWindow.ActivateCursor(true);
}

// A case that breaks ends at the buzzer and one that returns has been carried out; an unknown
// command does nothing and makes no sound.
void TVekMenuScene::DecideCommand(int32_t command) {
  const bool members = PartySize() > 0;
  switch (command) {
    case muItem:
      if (!members) {
        break;
      }
      PlaySystemSound(seDecision);
      OpenItems();
      return;
    case muSave:
      if (VekgSystem == nullptr || VekgSystem->SaveAllowed == 0) {
        break;
      }
      PlaySystemSound(seDecision);
      Leave();
      // Has to follow Leave, which chooses the field, and so replaces that choice with the save
      // scene.
      SetSceneId(scSaveFile);
      if (VekSaveFileScene != nullptr) {
        VekSaveFileScene->SaveMode = 1;
        VekSaveFileScene->FromMenu = 1;
      }
      return;
    case muOrder:
      if (PartySize() < 2) {
        break;
      }
      PlaySystemSound(seDecision);
      OpenOrder();
      return;
    case muWait:
      PlaySystemSound(seDecision);
      if (VekgSystem != nullptr) {
        VekgSystem->BattleWait = VekgSystem->BattleWait != 0 ? 0 : 1;
      }
      WriteCommands();
      return;
    case muSkill:
    case muEquipment:
    case muStatus:
    case muRow:
      if (!members) {
        break;
      }
      PlaySystemSound(seDecision);
      // The command cursor's row stays as it is, and UpdateMain reads the command from it again
      // once a member is chosen.
      CommandWindow.ActivateCursor(false);
      StatusWindow.SetIndex(0);
      StatusWindow.ActivateCursor(true);
      return;
    default:
      return;
  }
  PlaySystemSound(seBuzzer);
}

void TVekMenuScene::DecideMember(int32_t command) {
  switch (command) {
    case muSkill:
      OpenSkills();
      break;
    case muEquipment:
      OpenEquip();
      break;
    case muStatus:
      OpenStatus();
      break;
    case muRow: {
      TVekgPlayerItem* chosen = MemberAt(Caster());
      if (chosen == nullptr) {
        break;
      }
      int32_t front = 0;
      for (int32_t i = 0; i < PartySize(); ++i) {
        const TVekgPlayerItem* member = MemberAt(i);
        front += member != nullptr && member->Row == 0 ? 1 : 0;
      }
      // Row 0 is the front. With two in front, a chosen front member goes to the back; with only
      // one, that member stays, and a chosen back member still comes forward. So this choice never
      // empties the front row.
      const int32_t row = front > 1 ? (chosen->Row == 0 ? 1 : 0) : 0;
      chosen->Row = row;
      chosen->NextRow = row;
      StatusWindow.Refresh();
      break;
    }
    default:
      break;
  }
}

// ---- Equipment, status, order, quit ----

void TVekMenuScene::OpenEquip() {
  FadeOut(20);
  ClearScreen();
  State = msEquip;
  const TVekgPlayerItem* hero = MemberAt(Caster());
  // Takes the hero's id, or 0 when there is no member under the cursor.
  EquipWindow.Setup(hero != nullptr ? hero->Id : 0);
  FadeIn(20);
}

void TVekMenuScene::UpdateEquip() {
  EquipWindow.Update();
  // The window hides itself when the player is done, and that is the signal to go back.
  if (!EquipWindow.IsVisible()) {
    BackToMain();
  }
}

void TVekMenuScene::OpenStatus() {
  FadeOut(20);
  ClearScreen();
  State = msStatus;
  const TVekgPlayerItem* hero = MemberAt(Caster());
  StatusViewWindow.Setup(hero != nullptr ? hero->Id : 0);
  // The gold window is shared with the main page and is made wider here, 124 pixels instead of 88.
  GoldWindow.SetupAndRefresh(0, 208, 124, 32, false);
  FadeIn(20);
}

void TVekMenuScene::UpdateStatus() {
  StatusViewWindow.Update();
  if (Pressed(ibCancel)) {
    PlaySystemSound(seCancel);
    StatusViewWindow.Hide();
    // Brings back the main page's width, since BackToMain rebuilds only the status window.
    GoldWindow.SetupAndRefresh(0, 208, 88, 32, false);
    BackToMain();
  }
}

void TVekMenuScene::OpenOrder() {
  FadeOut(20);
  ClearScreen();
  State = msOrder;
  OrderWindow.Open();
  FadeIn(20);
}

void TVekMenuScene::UpdateOrder() {
  OrderWindow.Update();
  // The order window reports its end through Done, whatever the player chose in it.
  if (OrderWindow.Done != 0) {
    StatusWindow.Hide();
    OrderWindow.Hide();
    BackToMain();
  }
}

void TVekMenuScene::OpenEnd() {
  FadeOut(20);
  ClearScreen();
  State = msEnd;
  EndWindow.Setup();
  FadeIn(20);
}

void TVekMenuScene::UpdateEnd() {
  // The window moves first, so the row tested below is the one the cursor stands on after this
  // step.
  EndWindow.Update();
  if (Pressed(ibDecision)) {
    PlaySystemSound(seDecision);
    if (EndWindow.Index == 0) {
      if (VekgSystem != nullptr) {
        VekgSystem->FadeOutMusic(400);
      }
      LeaveQuick();
      MainDraw->RequestReset();
    }
    BackToMain();
  } else if (Pressed(ibCancel)) {
    PlaySystemSound(seCancel);
    BackToMain();
  }
}

}  // namespace qw
