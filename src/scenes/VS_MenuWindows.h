// The windows of the main menu: the party status, the target choice of item and skill use, the teleport
// destinations, the equipment change with its parameter preview, the status view of one member, the
// party order and the quit question.
#pragma once

#include <array>
#include <cstdint>

#include "scenes/GameWindows.h"
#include "scenes/VS_StdWindows.h"

namespace qw {

class TVekgPlayerItem;

// The party in rows of 58 pixels with faces, names, levels, conditions, HP, SP and experience.
class TVekMenuStatusWindow1 : public TVekWindow {
 public:
  using TVekWindow::Setup;
  void Setup();
  TRect GetCursorRect(int32_t index) override;
  TRect GetItemRect(int32_t index) override { return GetCursorRect(index); }
  void Refresh() override;
  void Draw() override;
};

// The members to use an item or skill on, with the name and count windows at its left.
class TVekMenuStatusWindow2 : public TVekWindow {
 public:
  // How the cursor chooses: one member, the whole party at once, or one fixed member's row.
  enum TChoice : uint8_t { tcMember = 0, tcWholeParty = 1, tcFixed = 2 };

  using TVekWindow::Setup;
  void Setup();
  // One choice covering the whole party, or one choice fixed at row.
  void ChooseWholeParty();
  void ChooseFixed(int32_t row);
  // The party position under the cursor; -1 for the whole-party choice.
  int32_t TargetPosition() const;

  TRect GetCursorRect(int32_t index) override;
  TRect GetItemRect(int32_t index) override { return GetCursorRect(index); }
  void Refresh() override;
  void Hide() override;
  void Draw() override;

  TVekWindow NameWindow;
  TVekWindow CountWindow;
  uint8_t Choice = tcMember;
  int32_t FixedRow = 0;
};

// The teleport destinations by their maps' names; the escape point is never listed.
class TVekTeleportWindow : public TVekWindow {
 public:
  using TVekWindow::Setup;
  void Setup();
  void DrawItem(int32_t x, int32_t y, int32_t index) override;
};

class TVekEquipWindow;

// Attack, defense, spirit and agility before the change and, while a candidate is previewed, after it.
class TVekEquipSubWindow1 : public TVekWindow {
 public:
  void Refresh() override;
  void ShowCandidate();

  TVekEquipWindow* Owner = nullptr;
  std::array<int32_t, 4> Before{};
};

// The five slots with their items.
class TVekEquipSubWindow2 : public TVekWindow {
 public:
  void Refresh() override;

  TVekEquipWindow* Owner = nullptr;
};

// The slot words and the slot items of a hero into a window (the equipment and status views share it).
void DrawEquipmentSlots(TVekWindow& window, const TVekgPlayerItem& hero);

// The candidates of the chosen slot; it owns the help, parameter and slot windows.
class TVekEquipWindow : public TVekWindow {
 public:
  TVekEquipWindow();
  using TVekWindow::Setup;
  void Setup(int32_t actorId);
  TVekgPlayerItem* Actor() const;
  // The candidate of a list row; 0 for the empty choice.
  int32_t CandidateAt(int32_t row) const;
  void UpdateHelp();

  void DrawItem(int32_t x, int32_t y, int32_t index) override;
  void Refresh() override;
  void Hide() override;
  void Update() override;
  void Draw() override;

  int32_t ActorId = 0;
  TVekHelpWindow HelpWindow;
  TVekEquipSubWindow1 ParameterWindow;
  TVekEquipSubWindow2 SlotWindow;
  int32_t Slot = 0;
  // The five items when the list was entered, and the row last previewed (-1 none).
  std::array<int32_t, 5> Saved{};
  int32_t PreviewRow = -1;

 private:
  void PutBackSaved();
  void ChangeActor(int32_t step);
};

class TVekStatusViewWindow;

class TVekStatusViewHpWindow : public TVekWindow {
 public:
  TVekStatusViewWindow* Owner = nullptr;
};
class TVekStatusViewAbirityWindow : public TVekWindow {
 public:
  TVekStatusViewWindow* Owner = nullptr;
};
class TVekStatusViewEquipWindow : public TVekWindow {
 public:
  TVekStatusViewWindow* Owner = nullptr;
};

// One member's names, class, title, condition, level, face, HP, SP, experience, abilities and equipment.
class TVekStatusViewWindow : public TVekWindow {
 public:
  TVekStatusViewWindow();
  using TVekWindow::Setup;
  void Setup(int32_t actorId);
  void Hide() override;
  void Update() override;
  void Draw() override;

  int32_t ActorId = 0;
  TVekStatusViewHpWindow HpWindow;
  TVekStatusViewAbirityWindow AbilityWindow;
  TVekStatusViewEquipWindow EquipmentWindow;

 private:
  void FillParts(const TVekgPlayerItem& hero);
  void FillSelf(const TVekgPlayerItem& hero);
};

// The party order: members are picked one by one into the new order, then confirmed or redone.
class TVekSortWindow : public TVekWindow {
 public:
  void Open();
  using TVekWindow::Setup;
  void Setup();
  void Hide() override;
  void Update() override;
  void Draw() override;

  TVekWindow NewOrderWindow;
  TVekWindow ConfirmWindow;
  std::array<int32_t, 4> Remaining{};
  std::array<int32_t, 4> NewOrder{};
  std::array<int32_t, 4> PickedFrom{};
  int32_t Picked = 0;
  uint8_t Done = 0;

 private:
  void WriteNames();
};

// The quit question with its yes and no answers (the window itself holds the answers).
class TVekEndWindow : public TVekWindow {
 public:
  using TVekWindow::Setup;
  void Setup();
  void Hide() override;
  void Draw() override;

  TVekWindow QuestionWindow;
};

}  // namespace qw
