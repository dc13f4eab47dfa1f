// The equipment window with its preview, and the status view.
#include <algorithm>
#include <string>

#include "data/VD_Item.h"
#include "data/VD_Job.h"
#include "media/MultiInput.h"
#include "media/TavlenDraw.h"
#include "scenes/VS_Menu.h"
#include "scenes/VS_MenuText.h"
#include "scenes/VS_MenuWindows.h"
#include "scenes/VS_World.h"

namespace qw {

using menu::Format;
using menu::PartySize;
using menu::Term;

namespace {

// Returns null both for an empty slot (id 0) and for a missing item database, so callers need only
// test the pointer.
const TVekItemItem* ItemOf(int32_t itemId) {
  return itemId > 0 && VekItem != nullptr ? VekItem->FindById(itemId) : nullptr;
}

// The order is fixed: attack, defense, spirit, agility. Both views pair value k with Term(vtAttack
// + k), so a reordering here would put numbers beside the wrong words.
std::array<int32_t, 4> Abilities(const TVekgPlayerItem& hero) {
  return {hero.GetAttack(), hero.GetDefense(), hero.GetSpirit(), hero.GetAgility()};
}

// The party member next to heroId (step +1 or -1), wrapping; heroId itself when it stands alone.
int32_t NeighbourMember(int32_t heroId, int32_t step) {
  const int32_t size = PartySize();
  const int32_t at = menu::PositionOf(heroId);
  if (size < 2 || at < 0) {
    return heroId;
  }
  // The remainder keeps the sign of its left side, so size is added before the second one. In a
  // party of 4, position 0 with step -1 gives (-1 + 4) % 4 = 3, and position 3 with step +1 gives
  // 0.
  return VekgPartyInfo->GetMemberId(((at + step) % size + size) % size);
}

// Right or Left newly pressed: +1, -1 or 0.
int32_t SideStep() {
  if (Input == nullptr) {
    return 0;
  }
  // Right is tested first, so it wins when both keys are pressed in the same frame.
  if (Input->IsPressed(ibRight)) {
    return 1;
  }
  return Input->IsPressed(ibLeft) ? -1 : 0;
}

void MenuFade(bool in) {
  if (VekMenuScene == nullptr) {
    return;
  }
  if (in) {
    VekMenuScene->FadeIn(20);
  } else {
    VekMenuScene->FadeOut(20);
  }
}

}  // namespace

void DrawEquipmentSlots(TVekWindow& window, const TVekgPlayerItem& hero) {
  window.DrawText(8, 8, Term(vtWeapon), 1, true);
  // The second hand is named after what the hero may hold in it: a second weapon when TwoWeapons
  // is set, otherwise a shield.
  window.DrawText(8, 24, Term(hero.TwoWeapons != 0 ? vtWeapon : vtShield), 1, true);
  window.DrawText(8, 40, Term(vtArmor), 1, true);
  window.DrawText(8, 56, Term(vtHelmet), 1, true);
  window.DrawText(8, 72, Term(vtAccessory), 1, true);
  for (int32_t slot = 0; slot < TVekgPlayerItem::kSlots; ++slot) {
    if (const TVekItemItem* item = ItemOf(hero.GetEquipment(slot))) {
      // Slot n is written at y 16 * n + 8, the line of its word above: slot 3 lands at 56, beside
      // the helmet. Empty slots and unknown ids leave the place blank.
      window.DrawText(68, 16 * slot + 8, item->Name, 0, true);
    }
  }
}

// ---- Parameter window ----

void TVekEquipSubWindow1::Refresh() {
  TVekWindow::Refresh();
  TVekgPlayerItem* hero = Owner != nullptr ? Owner->Actor() : nullptr;
  if (hero == nullptr || !IsVisible()) {
    return;
  }
  // Before is taken only here, so Refresh must run while the hero wears the real equipment. During
  // a preview it would store the candidate's values, and the comparison would then show no change.
  Before = Abilities(*hero);
  std::string name;
  hero->GetName(name);
  DrawText(8, 8, name, 0, true);
  for (int32_t k = 0; k < 4; ++k) {
    const int32_t y = 24 + 16 * k;
    DrawText(8, y, Term(vtAttack + k), 1, true);
    DrawText(56, y, Format("%4d", Before[static_cast<size_t>(k)]), 0, true);
    DrawText(80, y, "->", 1, true);
  }
  ShowCandidate();
}

// Calculates nothing for a candidate itself: it reads the hero's present values, so the caller has
// to put the candidate on the hero first, as Update does.
void TVekEquipSubWindow1::ShowCandidate() {
  TVekgPlayerItem* hero = Owner != nullptr ? Owner->Actor() : nullptr;
  if (hero == nullptr || !IsVisible()) {
    return;
  }
  // The whole "%4d" column, so a four-digit value leaves nothing behind.
  const TRect area = Rect(92, 24, 92 + 24, 24 + 64);
  // Frame and contents are both restored before new digits go on, or they would overlie the old
  // ones. The area is 24 pixels wide and four rows of 16 high.
  FrameSheet.CopyRect(area.Left, area.Top, CleanFrame, area);
  Contents.FillRect(area, 0);
  if (!Owner->CursorActive) {
    return;
  }
  const std::array<int32_t, 4> now = Abilities(*hero);
  for (size_t k = 0; k < 4; ++k) {
    // Color 2 marks a gain, 3 a loss and 0 no change: 50 before and 62 now is drawn in 2, 50 and
    // 45 in 3.
    const int32_t color = now[k] > Before[k] ? 2 : now[k] < Before[k] ? 3 : 0;
    DrawText(92, 24 + 16 * static_cast<int32_t>(k), Format("%4d", now[k]), color, true);
  }
}

// ---- Slot window ----

void TVekEquipSubWindow2::Refresh() {
  TVekWindow::Refresh();
  TVekgPlayerItem* hero = Owner != nullptr ? Owner->Actor() : nullptr;
  if (hero != nullptr && IsVisible()) {
    DrawEquipmentSlots(*this, *hero);
  }
}

// ---- Equipment window ----

TVekEquipWindow::TVekEquipWindow() {
  // The child windows reach the actor through this address, so the equipment window has to stay
  // where it was built; a copy's children would still ask the old object.
  ParameterWindow.Owner = this;
  SlotWindow.Owner = this;
  Saved.fill(0);
}

TVekgPlayerItem* TVekEquipWindow::Actor() const {
  return menu::HeroById(ActorId);
}

void TVekEquipWindow::Setup(int32_t actorId) {
  // ActorId is set before the children refresh because they look the hero up through Owner. The
  // slot window gets the cursor first; the candidate list below it only shows what would fit.
  ActorId = actorId;
  Columns = 2;
  Slot = 0;
  PreviewRow = -1;
  HelpWindow.Setup(0, 0, 320, 32, false);
  ParameterWindow.Setup(0, 32, 124, 96, false);
  SlotWindow.Setup(124, 32, 196, 96, false);
  SlotWindow.Count = TVekgPlayerItem::kSlots;
  SlotWindow.ActivateCursor(true);
  ParameterWindow.Refresh();
  SlotWindow.Refresh();
  Setup(0, 128, 320, 112, false);
  Refresh();
}

int32_t TVekEquipWindow::CandidateAt(int32_t row) const {
  const TVekgPlayerItem* hero = Actor();
  // The last row is the empty choice. With Count 3, rows 0 and 1 ask the hero for an item and row
  // 2 gives 0, as does any row out of range.
  return hero != nullptr && row >= 0 && row < Count - 1 ? hero->GetEquippable(Slot, row) : 0;
}

void TVekEquipWindow::DrawItem(int32_t x, int32_t y, int32_t index) {
  const int32_t itemId = CandidateAt(index);
  const TVekItemItem* item = ItemOf(itemId);
  if (item == nullptr) {
    return;
  }
  DrawText(x, y, item->Name, 0, false);
  const int32_t count = VekgPartyInfo != nullptr ? VekgPartyInfo->GetItemCount(itemId) : 0;
  DrawText(x + 120, y, Format(": %2d", count), 0, false);
}

void TVekEquipWindow::Refresh() {
  const TVekgPlayerItem* hero = Actor();
  TopRow = 0;
  Index = 0;
  // Count is set before the base Refresh and UpdateHelp, since CandidateAt measures rows against
  // it. A missing hero or one with locked equipment gets an empty list.
  Count = hero == nullptr || hero->LockEquipment != 0 ? 0 : hero->CountEquippable(Slot);
  TVekWindow::Refresh();
  UpdateHelp();
}

void TVekEquipWindow::UpdateHelp() {
  const TVekgPlayerItem* hero = Actor();
  int32_t itemId = 0;
  if (hero != nullptr) {
    // While the slots have the cursor the help describes the item worn there, otherwise the
    // candidate under the list cursor.
    itemId = SlotWindow.CursorActive ? hero->GetEquipment(Slot) : CandidateAt(Index);
  }
  const TVekItemItem* item = ItemOf(itemId);
  HelpWindow.SetText(item != nullptr ? item->Description : std::string());
}

// Saved starts as zeros and is filled when the list is entered. A call before that would leave the
// hero with five empty slots.
void TVekEquipWindow::PutBackSaved() {
  if (TVekgPlayerItem* hero = Actor()) {
    // A raw store of all five, so a two-handed preview that emptied the other hand is undone exactly.
    for (size_t slot = 0; slot < Saved.size(); ++slot) {
      hero->Equipment[slot] = static_cast<uint16_t>(Saved[slot]);
    }
  }
}

// Slot is kept, so the next member is shown at the same slot. The redraw lies between the two
// fades, and the parameter window takes its new Before values from the new hero.
void TVekEquipWindow::ChangeActor(int32_t step) {
  PlaySystemSound(seCursor);
  MenuFade(false);
  ActorId = NeighbourMember(ActorId, step);
  ParameterWindow.Refresh();
  SlotWindow.Refresh();
  Refresh();
  MenuFade(true);
}

void TVekEquipWindow::Update() {
  TVekWindow::Update();
  UpdateHelp();
  SlotWindow.Update();
  TVekgPlayerItem* hero = Actor();
  if (hero == nullptr || Input == nullptr) {
    return;
  }
  // Runs only when the row has changed. Each preview starts again from the saved five, so going
  // from a two-handed weapon to a one-handed one brings back the item of the other hand.
  if (CursorActive && Index != PreviewRow) {
    PreviewRow = Index;
    PutBackSaved();
    hero->SetEquipment(Slot, CandidateAt(Index));
    ParameterWindow.ShowCandidate();
  }
  const bool decision = Input->IsPressed(ibDecision);
  const bool cancel = Input->IsPressed(ibCancel);
  if (SlotWindow.CursorActive) {
    if (SlotWindow.Index != Slot) {
      // Moving between slots reloads the list below at once, although the cursor is still in the
      // slot window.
      Slot = std::clamp(SlotWindow.Index, 0, TVekgPlayerItem::kSlots - 1);
      Refresh();
    }
    if (decision) {
      const TVekItemItem* current = ItemOf(hero->GetEquipment(Slot));
      // The slot can't be opened when the hero's equipment is locked, the worn item is cursed or a
      // condition forbids changes. An empty slot has no item and so no curse.
      if (hero->LockEquipment != 0 || (current != nullptr && current->Cursed != 0) ||
          hero->HasEquipLockStatus()) {
        PlaySystemSound(seBuzzer);
        return;
      }
      PlaySystemSound(seDecision);
      for (size_t slot = 0; slot < Saved.size(); ++slot) {
        Saved[slot] = hero->GetEquipment(static_cast<int32_t>(slot));
      }
      SlotWindow.ActivateCursor(false);
      ActivateCursor(true);
      // No row is -1, so the next Update is sure to preview the first row, even if the cursor
      // never moves.
      PreviewRow = -1;
    } else if (cancel) {
      PlaySystemSound(seCancel);
      Hide();
    } else if (const int32_t step = SideStep(); step != 0 && PartySize() >= 2) {
      ChangeActor(step);
    }
    // Leaving here keeps one press from counting twice: the Decision that has just opened the list
    // would otherwise confirm its first row in the same frame.
    return;
  }
  // An empty list offers no choice; Cancel still leaves it.
  if (!CursorActive || (decision && Count <= 0)) {
    return;
  }
  if (decision || cancel) {
    // Read before Refresh below sets Index back to 0.
    const int32_t candidate = CandidateAt(Index);
    PlaySystemSound(decision ? seDecision : seCancel);
    ShowCursor(false);
    SlotWindow.ActivateCursor(true);
    // The preview is undone for Decision as well as Cancel, so Equip starts from what the hero
    // really wore and not from the previewed item.
    PutBackSaved();
    PreviewRow = -1;
    if (decision) {
      hero->Equip(Slot, candidate);
      Refresh();
      // The full Refresh takes new Before values after the change. Cancel changed nothing, so
      // there only the right column is redrawn.
      ParameterWindow.Refresh();
      SlotWindow.Refresh();
    } else {
      Refresh();
      ParameterWindow.ShowCandidate();
    }
  }
}

void TVekEquipWindow::Hide() {
  HelpWindow.Hide();
  ParameterWindow.Hide();
  SlotWindow.Hide();
  TVekWindow::Hide();
}

void TVekEquipWindow::Draw() {
  HelpWindow.Draw();
  ParameterWindow.Draw();
  SlotWindow.Draw();
  TVekWindow::Draw();
}

// ---- Status view ----

TVekStatusViewWindow::TVekStatusViewWindow() {
  HpWindow.Owner = this;
  AbilityWindow.Owner = this;
  EquipmentWindow.Owner = this;
}

void TVekStatusViewWindow::Setup(int32_t actorId) {
  ActorId = actorId;
  const TVekgPlayerItem* hero = menu::HeroById(actorId);
  HpWindow.Setup(124, 0, 196, 64, false);
  AbilityWindow.Setup(124, 64, 196, 80, false);
  EquipmentWindow.Setup(124, 144, 196, 96, false);
  Setup(0, 0, 124, 208, false);
  Refresh();
  // An id without a hero leaves the four windows standing without text.
  if (hero != nullptr) {
    FillParts(*hero);
    FillSelf(*hero);
  }
}

void TVekStatusViewWindow::FillParts(const TVekgPlayerItem& hero) {
  TVekWindow& hp = HpWindow;
  hp.DrawText(8, 8, Term(vtHp), 1, true);
  hp.DrawText(8, 24, Term(vtSp), 1, true);
  hp.DrawText(8, 40, Term(vtExperience), 1, true);
  // Four characters of 6 pixels fill x 74 to 98, where the slash of the maximum begins.
  hp.DrawText(74, 8, Format("%4d", hero.Hp), hero.GetHpColor(), true);
  hp.DrawText(98, 8, Format("/%7d", hero.GetMaxHp()), 0, true);
  hp.DrawText(74, 24, Format("%4d", hero.Sp), hero.GetSpColor(), true);
  hp.DrawText(98, 24, Format("/%7d", hero.GetMaxSp()), 0, true);
  hp.DrawText(56, 40, menu::ExpText(hero), 0, true);
  const std::array<int32_t, 4> values = Abilities(hero);
  for (int32_t k = 0; k < 4; ++k) {
    AbilityWindow.DrawText(8, 8 + 16 * k, Term(vtAttack + k), 1, true);
    AbilityWindow.DrawText(74, 8 + 16 * k, Format("%4d", values[static_cast<size_t>(k)]), 0, true);
  }
  DrawEquipmentSlots(EquipmentWindow, hero);
}

void TVekStatusViewWindow::FillSelf(const TVekgPlayerItem& hero) {
  std::string text;
  DrawText(92, 8, hero.Row != 0 ? "Back" : "Frnt", 0, true);
  DrawText(8, 56, "Name", 1, true);
  hero.GetName(text);
  DrawText(44, 72, text, 0, true);
  DrawText(8, 88, "Class", 1, true);
  const int32_t classId = hero.GetClassId();
  // A hero without a class keeps the word "Class" with nothing under it.
  if (classId > 0 && VekJob != nullptr) {
    if (const TVekJobItem* job = VekJob->FindById(classId)) {
      DrawText(44, 104, job->Name, 0, true);
    }
  }
  DrawText(8, 120, "Title", 1, true);
  hero.GetTitle(text);
  DrawText(44, 136, text, 0, true);
  DrawText(8, 152, "Condition", 1, true);
  hero.GetStatusName(text);
  DrawText(44, 168, text, hero.GetStatusColor(), true);
  DrawText(8, 184, Term(vtLevel), 1, true);
  DrawText(74, 184, Format("%2d", hero.GetLevel()), 0, true);
}

void TVekStatusViewWindow::Update() {
  TVekWindow::Update();
  const int32_t step = SideStep();
  if (step == 0 || PartySize() < 2) {
    return;
  }
  PlaySystemSound(seCursor);
  MenuFade(false);
  // Setup runs again in full for the neighbour, since all the texts are written there and not in
  // Draw.
  Setup(NeighbourMember(ActorId, step));
  MenuFade(true);
}

void TVekStatusViewWindow::Hide() {
  HpWindow.Hide();
  AbilityWindow.Hide();
  EquipmentWindow.Hide();
  TVekWindow::Hide();
}

void TVekStatusViewWindow::Draw() {
  TVekWindow::Draw();
  HpWindow.Draw();
  AbilityWindow.Draw();
  EquipmentWindow.Draw();
  // The face belongs to a party position, not to a hero, so the position is looked up each time.
  // It is drawn after the windows to lie on top of them, and a sheet of width 0 is skipped.
  const int32_t at = menu::PositionOf(ActorId);
  TTavlenSheet* face = VekgPartyInfo != nullptr ? VekgPartyInfo->GetFaceSheet(at) : nullptr;
  if (IsOpen() && face != nullptr && face->Width() > 0 && MainDraw != nullptr) {
    MainDraw->Board().Draw(X + 8, Y + 8, *face, face->BoundsRect());
  }
}

}  // namespace qw
