// The windows several scenes share: the gold window, the one-line help window, and the item and skill
// lists of the menu and the battle.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scenes/GameWindows.h"

namespace qw {

// The party's money and the currency word.
class TVekGoldWindow : public TVekWindow {
 public:
  void Refresh() override;
  // Repaints when the opening animation ends, so the amount shows only in the open window.
  void Update() override;
};

// One line of help text.
class TVekHelpWindow : public TVekWindow {
 public:
  // Spaces become narrow spaces; a text equal to the one shown does not repaint.
  void SetText(const std::string& text);
  void Refresh() override;
  void Hide() override;

  std::string Text;
};

// The party's inventory (the menu) or a hero's battle items (the battle), two columns, with a help line.
class TVekItemWindow : public TVekWindow {
 public:
  using TVekWindow::Setup;
  // actorId 0: the party's inventory; above 0: that hero's battle items.
  void Setup(int32_t actorId);
  int32_t CurrentItemId();
  bool IsValidChoice(int32_t itemId) const { return itemId >= 1 && Index < ItemCount; }
  void UpdateHelp();

  void DrawItem(int32_t x, int32_t y, int32_t index) override;
  void Hide() override;
  void Update() override;
  void Draw() override;

  int32_t ActorId = 0;
  TVekHelpWindow HelpWindow;
  int32_t ItemCount = 0;

 private:
  int32_t ItemIdAt(int32_t index);
};

// A hero's skills (all, or the subset of a skill-subset battle command), with a help line and, in the
// menu, a status line.
class TVekSkillWindow : public TVekWindow {
 public:
  using TVekWindow::Setup;
  void Setup(int32_t actorId, int32_t commandId);
  // The skill of entry index; 0 for none.
  int32_t SkillAt(int32_t index);
  int32_t CurrentSkillId() { return SkillAt(Index); }
  void SelectSkill(int32_t skillId);
  void UpdateHelp();

  void DrawItem(int32_t x, int32_t y, int32_t index) override;
  void Hide() override;
  void Update() override;
  void Draw() override;

  int32_t ActorId = 0;
  TVekHelpWindow HelpWindow;
  TVekWindow StatusWindow;
  bool SubsetMode = false;
  std::vector<int32_t> SubsetList;

 private:
  void DrawStatusLine();
};

// The SP a hero pays for a skill as the skill list shows it: the fixed cost, or the percentage of the
// maximum SP, halved (fixed costs rounding up) for a hero with half cost.
int32_t ShownSkillCost(int32_t fixedCost, bool percentMode, int32_t percent, int32_t maxSp, bool halfCost);

}  // namespace qw
