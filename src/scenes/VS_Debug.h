// The test play's editor of switches and variables: a range window picks a group of ten, an item window
// lists them with their values, Decision toggles a switch or opens a signed seven-digit value editor.
#pragma once

#include <cstdint>
#include <string>

#include "scenes/GameWindows.h"
#include "scenes/VS_Base.h"

namespace qw {

// Kept for the whole run (the title's reset leaves them): the kind shown (0 switches, 1 variables), the
// group g of each kind (ids 10g + 1 to 10g + 10) and the item window's row.
extern uint8_t DebugKind;
extern int32_t DebugSwitchGroup;
extern int32_t DebugVariableGroup;
extern int32_t DebugItemIndex;

inline constexpr int32_t kDebugValueLimit = 9999999;

// The value editor's eight characters: the sign and seven digits of |value| (clamped to 9,999,999).
std::string DebugValueText(int32_t value);
// One change of the editor at position (0 the sign, 1 to 7 the digits) by up (+1) or down (-1).
int32_t DebugValueStep(int32_t value, int32_t position, int32_t direction);

class TVekDebugLeftWindow : public TVekWindow {
 public:
  void Setup();
  using TVekWindow::Setup;
  void Refresh() override;
};

class TVekDebugRightWindow : public TVekWindow {
 public:
  void Setup();
  using TVekWindow::Setup;
  void Refresh() override;
};

class TVekDebugValueWindow : public TVekWindow {
 public:
  void Setup();
  using TVekWindow::Setup;
  void Refresh() override;
  void Update() override;
  void Draw() override;

  int32_t Value = 0;
};

class TVekDebugScene : public TVekScene {
 public:
  TVekDebugScene();
  void Reset() override;
  void Update();
  void Draw() override;

  TVekDebugLeftWindow RangeWindow;
  TVekDebugRightWindow ItemWindow;
  TVekDebugValueWindow ValueWindow;
  uint8_t Prepared = 0;

 private:
  void Setup();
  void Leave();
};

extern TVekDebugScene* VekDebugScene;

// The group of the kind shown, and its count of ids in the database.
int32_t& DebugGroup();
int32_t DebugCount(int32_t kind);

}  // namespace qw
