/*
 * Lays out the menu's windows for party status, target choice, teleport destinations, party order
 * and the quit question, and draws their text and faces. Setup places a window and resets its
 * choice, Refresh writes the text, and Draw adds the faces or the companion windows. The scene
 * reads the outcome from fields such as Index, Count and Done, or from TargetPosition. The party
 * order is edited on copies of the hero ids and reaches the party when it is confirmed.
 */
#include "scenes/VS_MenuWindows.h"

#include <algorithm>
#include <string>

#include "data/VD_MapTree.h"
#include "media/MultiInput.h"
#include "media/TavlenDraw.h"
#include "scenes/VS_MenuText.h"
#include "scenes/VS_World.h"
#include "world/VGD_Party.h"
#include "world/VGD_Teleport.h"

namespace qw {

using menu::Format;
using menu::MemberAt;
using menu::PartySize;
using menu::Term;

namespace {

// A 48 pixel block plus a gap of 10. Four rows start at 8, 66, 124 and 182, so the last ends at
// 230, inside the 240 pixel window.
constexpr int32_t kMemberRow = 58;

// Rows of 58 pixels for every member, the cursor at left x, width wide and 48 high.
void LayOutMemberRows(TVekWindow& window, int32_t cursorLeft, int32_t cursorWidth) {
  window.RowHeight = kMemberRow;
  window.VisibleRows = TVekgPartyInfo::kMaxMembers;
  // Insets the cursor area by 4 pixels on either side: left 64 and width 160 give a margin of 68
  // and a width of 152. The GetCursorRect methods below return the full width.
  window.MarginLeft = cursorLeft + 4;
  window.CursorWidth = cursorWidth - 8;
  window.CursorHeight = 48;
  window.Count = PartySize();
}

void DrawFaceAt(int32_t position, int32_t x, int32_t y) {
  TTavlenSheet* face = VekgPartyInfo != nullptr ? VekgPartyInfo->GetFaceSheet(position) : nullptr;
  // The face goes straight to the board, not into the window's contents, so the Draw methods
  // repeat it each time. A position without a loaded face is skipped.
  if (face != nullptr && face->Width() > 0 && MainDraw != nullptr) {
    MainDraw->Board().Draw(x, y, *face, face->BoundsRect());
  }
}

}  // namespace

// ---- Party status ----

void TVekMenuStatusWindow1::Setup() {
  Hide();
  Setup(88, 0, 232, 240, false);
  LayOutMemberRows(*this, 64, 160);
  Refresh();
}

TRect TVekMenuStatusWindow1::GetCursorRect(int32_t index) {
  // Row 2 gives top 2 * 58 + 8 = 124 and bottom 172. The 58 and 8 must match the text rows in
  // Refresh and the faces in Draw.
  const int32_t top = index * kMemberRow + 8;
  return Rect(64, top, 64 + 160, top + 48);
}

void TVekMenuStatusWindow1::Refresh() {
  TVekWindow::Refresh();
  if (!IsVisible()) {
    return;
  }
  for (int32_t i = 0; i < PartySize(); ++i) {
    const TVekgPlayerItem* hero = MemberAt(i);
    // A missing member leaves a blank row; the others keep their rows, so a row number stays a
    // party position.
    if (hero == nullptr) {
      continue;
    }
    const int32_t r = kMemberRow * i;
    std::string text;
    hero->GetName(text);
    DrawText(64, r + 8, text, 0, true);
    hero->GetTitle(text);
    DrawText(152, r + 8, text, 0, true);
    DrawText(64, r + 24, Term(vtLevelShort), 1, true);
    DrawText(76, r + 24, Format("%2d", hero->GetLevel()), 0, true);
    hero->GetStatusName(text);
    DrawText(106, r + 24, text, hero->GetStatusColor(), true);
    DrawText(158, r + 24, Term(vtHpShort), 1, true);
    DrawText(158, r + 40, Term(vtSpShort), 1, true);
    DrawText(170, r + 24, Format("%4d", hero->Hp), hero->GetHpColor(), true);
    DrawText(194, r + 24, Format("/%4d", hero->GetMaxHp()), 0, true);
    DrawText(170, r + 40, Format("%4d", hero->Sp), hero->GetSpColor(), true);
    DrawText(194, r + 40, Format("/%4d", hero->GetMaxSp()), 0, true);
    DrawText(64, r + 40, menu::ExpText(*hero), 0, true);
  }
}

void TVekMenuStatusWindow1::Draw() {
  TVekWindow::Draw();
  if (!IsOpen()) {
    return;
  }
  for (int32_t i = 0; i < PartySize(); ++i) {
    const TVekgPlayerItem* hero = MemberAt(i);
    // Heroes whose Row is 0 stand 8 pixels further left than the others, which shows the battle
    // row at a glance.
    const int32_t left = hero != nullptr && hero->Row == 0 ? X + 4 : X + 12;
    DrawFaceAt(i, left, Y + kMemberRow * i + 8);
  }
}

// ---- Targets ----

void TVekMenuStatusWindow2::Setup() {
  NameWindow.Setup(0, 0, 136, 32, false);
  CountWindow.Setup(0, 32, 136, 32, false);
  Setup(136, 0, 184, 240, false);
  // This sets Count to the party size and the lines below reset the choice, so ChooseWholeParty
  // and ChooseFixed must be called after Setup.
  LayOutMemberRows(*this, 64, 112);
  Choice = tcMember;
  FixedRow = 0;
}

void TVekMenuStatusWindow2::ChooseWholeParty() {
  Choice = tcWholeParty;
  // A single entry leaves the cursor nowhere to move. The real target is kept in Choice, not in
  // Index.
  Count = 1;
  Index = 0;
}

void TVekMenuStatusWindow2::ChooseFixed(int32_t row) {
  Choice = tcFixed;
  // Index is 0 for a fixed choice, so the row is kept apart, limited to 0 to 3.
  FixedRow = std::clamp(row, 0, TVekgPartyInfo::kMaxMembers - 1);
  Count = 1;
  Index = 0;
}

int32_t TVekMenuStatusWindow2::TargetPosition() const {
  switch (Choice) {
    case tcWholeParty:
      // No single position fits the whole party. MemberAt turns -1 into null, so callers have to
      // loop over the members themselves.
      return -1;
    case tcFixed:
      return FixedRow;
    default:
      return Index;
  }
}

TRect TVekMenuStatusWindow2::GetCursorRect(int32_t index) {
  int32_t top = index * kMemberRow + 8;
  int32_t height = 48;
  if (Choice == tcWholeParty) {
    top = 8;
    // One frame spans the members without the gap after the last: three members give 3 * 58 - 10 =
    // 164, from 8 to 172, where the third row ends. The max keeps an empty party from giving -10.
    height = std::max(PartySize() * kMemberRow - 10, 0);
  } else if (Choice == tcFixed) {
    top = FixedRow * kMemberRow + 8;
  }
  return Rect(64, top, 64 + 112, top + height);
}

void TVekMenuStatusWindow2::Refresh() {
  TVekWindow::Refresh();
  if (!IsVisible()) {
    return;
  }
  for (int32_t i = 0; i < PartySize(); ++i) {
    const TVekgPlayerItem* hero = MemberAt(i);
    if (hero == nullptr) {
      continue;
    }
    const int32_t r = kMemberRow * i;
    std::string text;
    hero->GetName(text);
    DrawText(64, r + 8, text, 0, true);
    DrawText(64, r + 24, Term(vtLevelShort), 1, true);
    DrawText(110, r + 24, Term(vtHpShort), 1, true);
    DrawText(110, r + 40, Term(vtSpShort), 1, true);
    DrawText(76, r + 24, Format("%2d", hero->GetLevel()), 0, true);
    hero->GetStatusName(text);
    DrawText(64, r + 40, text, hero->GetStatusColor(), true);
    DrawText(122, r + 24, Format("%4d", hero->Hp), hero->GetHpColor(), true);
    DrawText(146, r + 24, Format("/%4d", hero->GetMaxHp()), 0, true);
    DrawText(128, r + 40, Format("%3d", hero->Sp), hero->GetSpColor(), true);
    DrawText(146, r + 40, Format("/%4d", hero->GetMaxSp()), 0, true);
  }
}

void TVekMenuStatusWindow2::Hide() {
  NameWindow.Hide();
  CountWindow.Hide();
  TVekWindow::Hide();
}

void TVekMenuStatusWindow2::Draw() {
  NameWindow.Draw();
  CountWindow.Draw();
  TVekWindow::Draw();
  if (!IsOpen()) {
    return;
  }
  for (int32_t i = 0; i < PartySize(); ++i) {
    DrawFaceAt(i, X + 8, Y + kMemberRow * i + 8);
  }
}

// ---- Teleport ----

void TVekTeleportWindow::Setup() {
  Columns = 2;
  Setup(0, 160, 320, 80, false);
  const int32_t size = VekgTeleport != nullptr ? VekgTeleport->Count() : 0;
  // Entry 0 is the escape point and is not offered, so four entries give three rows. The max
  // covers a missing or empty list, which would give -1.
  Count = std::max(size - 1, 0);
  ActivateCursor(true);
  Refresh();
}

void TVekTeleportWindow::DrawItem(int32_t x, int32_t y, int32_t index) {
  // Skips entry 0 in the same way as Count does; UpdateTeleport adds the same 1 to the chosen row.
  const TVekgTeleportItem* entry = VekgTeleport != nullptr ? VekgTeleport->ItemByIndex(index + 1) : nullptr;
  const TVekMapTreeItem* node =
      entry != nullptr && VekMapTree != nullptr ? VekMapTree->FindById(entry->MapId) : nullptr;
  if (node != nullptr) {
    DrawText(x, y, node->Name, 0, false);
  }
}

// ---- Party order ----

void TVekSortWindow::Open() {
  // Places both lists and clears Done once. The Setup without arguments resets the picks and is
  // called again for a redo.
  Done = 0;
  NewOrderWindow.Setup(164, 48, 88, 80, false);
  Setup(68, 48, 88, 80, false);
  Setup();
}

void TVekSortWindow::Setup() {
  Picked = 0;
  // Slots hold hero ids, with 0 for an empty one. PickedFrom remembers the row each pick came
  // from, so that cancelling can put it back there.
  Remaining = {};
  NewOrder = {};
  PickedFrom = {};
  for (int32_t i = 0; i < PartySize(); ++i) {
    Remaining[static_cast<size_t>(i)] = VekgPartyInfo->GetMemberId(i);
  }
  Count = PartySize();
  Refresh();
  NewOrderWindow.Refresh();
  SetIndex(0);
  ActivateCursor(true);
  WriteNames();
}

void TVekSortWindow::WriteNames() {
  for (int32_t i = 0; i < TVekgPartyInfo::kMaxMembers; ++i) {
    std::string name;
    if (const TVekgPlayerItem* hero = menu::HeroById(Remaining[static_cast<size_t>(i)])) {
      hero->GetName(name);
      DrawText(8, 16 * i + 8, name, 0, true);
    }
    if (const TVekgPlayerItem* hero = menu::HeroById(NewOrder[static_cast<size_t>(i)])) {
      hero->GetName(name);
      NewOrderWindow.DrawText(8, 16 * i + 8, name, 0, true);
    }
  }
  DrawCell(Index, true);
}

void TVekSortWindow::Update() {
  TVekWindow::Update();
  NewOrderWindow.Update();
  if (Input == nullptr) {
    return;
  }
  const bool decision = Input->IsPressed(ibDecision);
  const bool cancel = Input->IsPressed(ibCancel);
  // While the question is open it takes the input alone, and the return below keeps the same press
  // from also picking or undoing a name.
  if (ConfirmWindow.IsVisible() && ConfirmWindow.CursorActive) {
    ConfirmWindow.Update();
    if (decision && ConfirmWindow.Index == 0) {
      PlaySystemSound(seDecision);
      // Runs from the back because each removal shortens the party; the positions still to be
      // visited stay valid. The members are then added in the picked order, which becomes their
      // new positions.
      for (int32_t i = PartySize() - 1; i >= 0; --i) {
        VekgPartyInfo->RemoveMember(VekgPartyInfo->GetMemberId(i));
      }
      for (const int32_t heroId : NewOrder) {
        if (heroId > 0) {
          VekgPartyInfo->AddMember(heroId);
        }
      }
      if (VekgParty != nullptr) {
        VekgParty->RefreshGraphic();
      }
      Done = 1;
    } else if (decision || cancel) {
      PlaySystemSound(seCancel);
      Refresh();
      NewOrderWindow.Refresh();
      ConfirmWindow.Hide();
      Setup();
    }
    return;
  }
  if (!CursorActive) {
    return;
  }
  if (decision) {
    const auto row = static_cast<size_t>(std::clamp(Index, 0, TVekgPartyInfo::kMaxMembers - 1));
    // A row already picked stays as a gap holding 0, and choosing it gives the buzzer.
    if (Remaining[row] == 0 || Picked >= TVekgPartyInfo::kMaxMembers) {
      PlaySystemSound(seBuzzer);
      return;
    }
    PlaySystemSound(seDecision);
    Refresh();
    NewOrderWindow.Refresh();
    // With heroes 1, 2, 3, picking row 1 first gives Remaining 1, 0, 3, NewOrder 2 and PickedFrom
    // 1.
    NewOrder[static_cast<size_t>(Picked)] = Remaining[row];
    PickedFrom[static_cast<size_t>(Picked)] = static_cast<int32_t>(row);
    Remaining[row] = 0;
    ++Picked;
    if (Picked >= PartySize()) {
      ShowCursor(false);
      ConfirmWindow.Setup(120, 144, 80, 48, false);
      ConfirmWindow.DrawText(8, 8, "Confirm", 0, true);
      ConfirmWindow.DrawText(8, 24, "Redo", 0, true);
      ConfirmWindow.ActivateCursor(true);
    }
    WriteNames();
  } else if (cancel) {
    // Cancelling with nothing picked ends the window and leaves the party as it was.
    if (Picked == 0) {
      Done = 1;
      return;
    }
    PlaySystemSound(seCancel);
    Refresh();
    NewOrderWindow.Refresh();
    // Picked points at the next free slot, so it is lowered first to reach the latest pick. Picks
    // are undone in reverse order, each back to its old row.
    --Picked;
    const auto at = static_cast<size_t>(Picked);
    Remaining[static_cast<size_t>(PickedFrom[at])] = NewOrder[at];
    NewOrder[at] = 0;
    NewOrderWindow.Refresh();
    WriteNames();
  }
}

void TVekSortWindow::Hide() {
  NewOrderWindow.Hide();
  ConfirmWindow.Hide();
  TVekWindow::Hide();
}

void TVekSortWindow::Draw() {
  TVekWindow::Draw();
  NewOrderWindow.Draw();
  ConfirmWindow.Draw();
}

// ---- Quit ----

void TVekEndWindow::Setup() {
  const std::string question = Term(vtEndQuestion);
  const std::string yes = Term(vtYes);
  const std::string no = Term(vtNo);
  // Allows 6 pixels per byte of text plus 16 for the borders, centred on x 160: 20 bytes give a
  // width of 136 and a left edge of 92.
  const auto questionWidth = static_cast<int32_t>(6 * question.size() + 16);
  QuestionWindow.Setup(160 - questionWidth / 2, 72, questionWidth, 32, false);
  QuestionWindow.DrawText(8, 8, question, 0, true);
  // The longer answer sets the width, so both fit. Yes is row 0 and no is row 1.
  const auto answerWidth = static_cast<int32_t>(6 * std::max(yes.size(), no.size()) + 16);
  Setup(160 - answerWidth / 2, 120, answerWidth, 48, false);
  DrawText(8, 8, yes, 0, true);
  DrawText(8, 24, no, 0, true);
  ActivateCursor(true);
}

void TVekEndWindow::Hide() {
  QuestionWindow.Hide();
  TVekWindow::Hide();
}

void TVekEndWindow::Draw() {
  QuestionWindow.Draw();
  TVekWindow::Draw();
}

}  // namespace qw
