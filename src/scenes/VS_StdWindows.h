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

}  // namespace qw
