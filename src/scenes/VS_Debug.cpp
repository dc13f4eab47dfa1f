/*
 * Lets the user browse and change the game's switches and variables while it runs. The left window
 * picks a block of ten ids, the right window lists that block, and a small value window edits one
 * variable digit by digit. The scene's Update hands the keys to whichever list has the active
 * cursor, and to the value window when neither has. The kind and block numbers are globals that
 * the windows read when they redraw, so a change to either must be followed by Refresh.
 */
#include "scenes/VS_Debug.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "data/VD_Switch.h"
#include "data/VD_Variable.h"
#include "media/MultiInput.h"
#include "media/TavlenDraw.h"
#include "scenes/VS_World.h"
#include "world/VGD_Event.h"
#include "world/VGD_Map.h"
#include "world/VGD_Monster.h"
#include "world/VGD_System.h"
#include "world/WorldGlobals.h"

namespace qw {

TVekDebugScene* VekDebugScene = nullptr;
uint8_t DebugKind = 0;
// Blocks of ten ids counted from 0, kept per kind: 23 stands for ids 231 to 240. As globals they
// outlast Reset, so the screen reopens where it was left.
int32_t DebugSwitchGroup = 0;
int32_t DebugVariableGroup = 0;
int32_t DebugItemIndex = 0;

namespace {

constexpr int32_t kRows = 10;

int32_t& GroupOf(int32_t kind) {
  return kind == 0 ? DebugSwitchGroup : DebugVariableGroup;
}

std::string NameOf(int32_t kind, int32_t id) {
  if (kind == 0) {
    const TVekSwitchItem* item = VekSwitch != nullptr ? VekSwitch->FindById(id) : nullptr;
    return item != nullptr ? item->Name : std::string();
  }
  const TVekVariableItem* item = VekVariable != nullptr ? VekVariable->FindById(id) : nullptr;
  return item != nullptr ? item->Name : std::string();
}

// The id under the item window's cursor.
int32_t CurrentId(const TVekWindow& items) {
  return 10 * DebugGroup() + items.Index + 1;
}

}  // namespace

int32_t& DebugGroup() {
  return GroupOf(DebugKind);
}

int32_t DebugCount(int32_t kind) {
  if (kind == 0) {
    return VekSwitch != nullptr ? VekSwitch->Count() : 0;
  }
  return VekVariable != nullptr ? VekVariable->Count() : 0;
}

// Gives a sign and seven digits: -42 becomes -0000042. Widening to 64 bits before taking the
// magnitude keeps the lowest int32_t from overflowing.
std::string DebugValueText(int32_t value) {
  const int64_t magnitude = std::min<int64_t>(std::llabs(int64_t{value}), kDebugValueLimit);
  char text[16];
  std::snprintf(text, sizeof text, "%c%.7lld", value < 0 ? '-' : '+', static_cast<long long>(magnitude));
  return text;
}

// Position 0 flips the sign; 1 to 7 turn a single digit, counted from the left, and wrap without a
// carry. Stepping 19 up at position 7 gives 10, and stepping that down gives 19 again, since
// adding 9 modulo 10 is one step back.
int32_t DebugValueStep(int32_t value, int32_t position, int32_t direction) {
  value = std::clamp(value, -kDebugValueLimit, kDebugValueLimit);
  if (position == 0) {
    return -value;
  }
  std::string text = DebugValueText(value);
  if (position < 1 || position > 7) {
    return value;
  }
  char& digit = text[static_cast<size_t>(position)];
  digit = static_cast<char>('0' + (digit - '0' + (direction > 0 ? 1 : 9)) % 10);
  const int32_t magnitude = std::atoi(text.c_str() + 1);
  return text[0] == '-' ? -magnitude : magnitude;
}

void TVekDebugLeftWindow::Setup() {
  TVekWindow::Setup(0, 32, 96, 176, false);
  ActivateCursor(true);
  SetIndex(DebugGroup() % kRows);
  Refresh();
}

void TVekDebugLeftWindow::Refresh() {
  TVekWindow::Refresh();
  const char* format = DebugKind == 0 ? "S\x01[\x01%.4d-%.4d\x01]" : "V\x01[\x01%.4d-%.4d\x01]";
  for (int32_t i = 0; i < kRows; ++i) {
    // Ten blocks make a page of a hundred ids: for block 23 the page starts at 200, and the rows
    // run from 201-210 to 291-300.
    const int32_t a = (DebugGroup() / 10) * 100 + 10 * i;
    char text[32];
    std::snprintf(text, sizeof text, format, a + 1, a + 10);
    DrawText(8, 16 * i + 8, text, 0, true);
  }
}

void TVekDebugRightWindow::Setup() {
  TVekWindow::Setup(96, 32, 224, 176, false);
  SetIndex(DebugItemIndex);
  Refresh();
}

void TVekDebugRightWindow::Refresh() {
  TVekWindow::Refresh();
  const int32_t count = DebugCount(DebugKind);
  for (int32_t i = 0; i < kRows; ++i) {
    const int32_t id = 10 * DebugGroup() + i + 1;
    if (id > count) {
      break;
    }
    char text[128];
    std::snprintf(text, sizeof text, "%.4d:", id);
    DrawText(8, 16 * i + 8, text + NameOf(DebugKind, id), 0, true);
    if (DebugKind == 0) {
      DrawText(180, 16 * i + 8, VekgSystem->GetSwitch(id) ? "[ ON ]" : "[\x01OFF\x01]", 0, true);
    } else {
      std::snprintf(text, sizeof text, "%8d", VekgSystem->GetVariable(id));
      DrawText(168, 16 * i + 8, text, 0, true);
    }
  }
}

void TVekDebugValueWindow::Setup() {
  TVekWindow::Setup(120, 104, 110, 32, false);
  Columns = 8;
  Count = 8;
  CursorWidth = 6;
  ColumnWidth = 12;
  // Columns 0 to 7 match the positions DebugValueStep takes, so editing starts at the ones digit.
  Index = 7;
  // The editor shows seven digits: a larger value is taken at its limit.
  Value = std::clamp(Value, -kDebugValueLimit, kDebugValueLimit);
  ActivateCursor(true);
  Refresh();
}

void TVekDebugValueWindow::Refresh() {
  TVekWindow::Refresh();
  const std::string text = DebugValueText(Value);
  for (int32_t i = 0; i < 8; ++i) {
    DrawText(12 * i + MarginLeft, 8, text.substr(static_cast<size_t>(i), 1), 0, true);
  }
}

void TVekDebugValueWindow::Update() {
  TVekWindow::Update();
  if (!IsVisible()) {
    return;
  }
  const int32_t direction = Input->IsRepeated(ibUp) ? 1 : Input->IsRepeated(ibDown) ? -1 : 0;
  if (direction != 0) {
    Value = DebugValueStep(Value, Index, direction);
    PlaySystemSound(seCursor);
    Refresh();
  }
}

void TVekDebugValueWindow::Draw() {
  TVekWindow::Draw();
}

TVekDebugScene::TVekDebugScene() {
  TVekDebugScene::Reset();
}

void TVekDebugScene::Reset() {
  TVekScene::Reset();
  Prepared = 0;
  RangeWindow.Hide();
  ItemWindow.Hide();
  ValueWindow.Hide();
}

void TVekDebugScene::Setup() {
  Prepared = 1;
  RangeWindow.Setup();
  ItemWindow.Setup();
  ItemWindow.ShowCursor(true);
  ItemWindow.ActivateCursor(false);
}

void TVekDebugScene::Leave() {
  DebugItemIndex = ItemWindow.Index;
  Reset();
  // Monsters still in the troop are taken to mean that a battle is under way, so control goes back
  // there and not to the field.
  SetSceneId(VekgMonster != nullptr && VekgMonster->Count() > 0 ? scBattle : scField);
  if (VekgMap != nullptr && VekgMap->Events) {
    VekgMap->Events->RefreshAll();
  }
}

void TVekDebugScene::Update() {
  if (!Prepared) {
    Setup();
  }
  RangeWindow.Update();
  ItemWindow.Update();
  ValueWindow.Update();
  const bool decision = Input->IsPressed(ibDecision);
  const bool cancel = Input->IsPressed(ibCancel);
  if (RangeWindow.CursorActive) {
    int32_t& group = DebugGroup();
    // RangeWindow.Update may have moved the cursor, so the last digit of the block is brought into
    // line before the keys below are handled.
    if (group % 10 != RangeWindow.Index) {
      group = (group / 10) * 10 + RangeWindow.Index;
      ItemWindow.Refresh();
    }
    if (Input->IsRepeated(ibRight)) {
      PlaySystemSound(seCursor);
      if (group / 10 < (DebugCount(DebugKind) - 1) / 100) {
        group += 10;
      } else {
        DebugKind = static_cast<uint8_t>(1 - DebugKind);
        // The reference group still points at the old kind's number, so DebugGroup() is called
        // again after the flip. Moving right past the last page opens the other kind's first page.
        DebugGroup() = RangeWindow.Index;
      }
      RangeWindow.Refresh();
      ItemWindow.Refresh();
    } else if (Input->IsRepeated(ibLeft)) {
      PlaySystemSound(seCursor);
      if (group / 10 == 0) {
        DebugKind = static_cast<uint8_t>(1 - DebugKind);
        // Moving left from the first page opens the other kind's last one: with 250 entries and
        // row 3, 249 / 100 * 10 + 3 = 23.
        DebugGroup() = std::max(0, (DebugCount(DebugKind) - 1) / 100) * 10 + RangeWindow.Index;
      } else {
        group -= 10;
      }
      RangeWindow.Refresh();
      ItemWindow.Refresh();
    } else if (decision) {
      PlaySystemSound(seDecision);
      RangeWindow.ActivateCursor(false);
      ItemWindow.ActivateCursor(true);
    } else if (cancel) {
      PlaySystemSound(seCancel);
      Leave();
    }
  } else if (ItemWindow.CursorActive) {
    const int32_t id = CurrentId(ItemWindow);
    // The last block can have blank rows, and a decision on one does nothing.
    const bool known = id <= DebugCount(DebugKind);
    if (decision && known && DebugKind == 0) {
      PlaySystemSound(seDecision);
      VekgSystem->SetSwitch(id, !VekgSystem->GetSwitch(id));
      ItemWindow.Refresh();
    } else if (decision && known) {
      PlaySystemSound(seDecision);
      // With both list cursors off, the last branch takes the keys from the next frame. Value must
      // be set before Setup, which clamps and draws it.
      ItemWindow.ActivateCursor(false);
      ValueWindow.Value = VekgSystem->GetVariable(id);
      ValueWindow.Setup();
    } else if (cancel) {
      PlaySystemSound(seCancel);
      RangeWindow.ActivateCursor(true);
      ItemWindow.ShowCursor(false);
    }
  } else if (ValueWindow.IsVisible()) {
    if (decision) {
      PlaySystemSound(seDecision);
      ValueWindow.Hide();
      // The item cursor has stayed on its row during the edit, so it still names the variable.
      // Cancel leaves without storing.
      VekgSystem->SetVariable(CurrentId(ItemWindow), ValueWindow.Value);
      ItemWindow.Refresh();
      ItemWindow.ActivateCursor(true);
    } else if (cancel) {
      PlaySystemSound(seCancel);
      ValueWindow.Hide();
      ItemWindow.ActivateCursor(true);
    }
  }
}

void TVekDebugScene::Draw() {
  if (!Prepared) {
    return;
  }
  TTavlenBoard& board = MainDraw->Board();
  board.FillRect(board.BoundsRect(), SceneSystemGraphic().GetBackgroundColor());
  RangeWindow.Draw();
  ItemWindow.Draw();
  // Drawn last because it lies over the item list.
  ValueWindow.Draw();
}

}  // namespace qw
