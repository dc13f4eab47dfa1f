/*
 * Runs a window from layered sheets: DrawItem paints into Contents, CleanFrame keeps the empty
 * window for wiping, and FrameSheet is the composed picture that Draw stretches onto the board.
 * Setup must come first, since it gives the sheets their size and IsVisible goes by FrameSheet's
 * width. After that Update advances the animation, cursor and scrolling by one step a frame, and
 * Draw shows the result. Hide frees the pixels again, which is what makes the window invisible.
 */
#include "scenes/GameWindows.h"

#include <algorithm>
#include <cmath>

#include "data/VD_Battle.h"
#include "data/VD_System.h"
#include "media/GR_System.h"
#include "media/MultiInput.h"
#include "media/TavlenDraw.h"
#include "scenes/VS_World.h"

namespace qw {

namespace {

constexpr int32_t kBackgroundOpacity = 160;

bool SmallBattleLayout() {
  return CurrentSceneId() == scBattle && VekBattle != nullptr && VekBattle->SmallWindows == 1;
}

bool TranslucentMode() {
  const int32_t scene = CurrentSceneId();
  return VekBattle != nullptr && VekBattle->TransparentWindows != 0 &&
         (scene == scField || scene == scBattle);
}

void TakeSystemPalette(TTavlenSheet& sheet) {
  sheet.Palette = SceneSystemGraphic().System.Palette;
  sheet.UpdateColorTable();
}

}  // namespace

TVekWindow::TVekWindow() {
  FrameSheet.ColorKey = true;
  Contents.ColorKey = true;
}

void TVekWindow::Setup(int32_t x, int32_t y, int32_t width, int32_t height, bool animate) {
  X = x;
  Y = y;
  Width = std::max(width, 0);
  Height = std::max(height, 0);
  const bool small = SmallBattleLayout();
  RowHeight = small ? 15 : 16;
  MarginTop = small ? 3 : 8;
  CursorHeight = small ? 14 : 16;
  ColumnWidth = Width / SafeColumns();
  // The frame takes 16 pixels of the height: a Height of 80 gives 64 / 16 = 4 rows, and 64 / 15 =
  // 4 in the small layout.
  VisibleRows = (Height - 16) / RowHeight;
  MarginLeft = 8;
  CursorWidth = ColumnWidth - 16;
  Count = VisibleRows;
  Index = 0;
  TopRow = 0;
  CursorShown = false;
  CursorActive = false;
  BlinkCounter = 0;
  FrameCounter = 0;
  LineTop = 8;
  LineSpacing = 16;

  FrameSheet.SetSize(Width, Height);
  CleanFrame.SetSize(Width, Height);
  BackgroundLayer.SetSize(Width, Height);
  // One row more than the window needs, so an incoming row can be painted while the outgoing one
  // is still in view.
  Contents.SetSize(Width, Height + RowHeight);
  FrameSheet.ColorKey = true;
  TakeSystemPalette(FrameSheet);
  CleanFrame.Palette = FrameSheet.Palette;
  CleanFrame.UpdateColorTable();

  TVekSystemGraphic& graphic = SceneSystemGraphic();
  FrameSheet.FillRect(FrameSheet.BoundsRect(), 0);
  const bool translucent = TranslucentMode();
  // In translucent mode only the frame goes into FrameSheet; the background gets its own sheet
  // with its own opacity, and shows through wherever FrameSheet is 0.
  if (translucent) {
    graphic.DrawWindowFrame(FrameSheet, 0, 0, Width, Height);
  } else {
    graphic.DrawWindow(FrameSheet, 0, 0, Width, Height);
  }
  // CopyRect skips FrameSheet's 0s under its colour key: the clean copy starts from zeros.
  CleanFrame.FillRect(CleanFrame.BoundsRect(), 0);
  CleanFrame.CopyRect(0, 0, FrameSheet, FrameSheet.BoundsRect());
  Contents.FillRect(Contents.BoundsRect(), 0);
  Contents.ColorKey = true;
  if (translucent) {
    TakeSystemPalette(BackgroundLayer);
    BackgroundLayer.Opacity = kBackgroundOpacity;
    graphic.DrawWindowBackground(BackgroundLayer, 0, 0, Width, Height);
  }
  // Step 8 means fully open; from step 1 it takes seven updates to get there.
  OpenStep = animate ? 1 : 8;
  // Cancels a close that Update has not advanced yet. A later close step runs on to 8, where the
  // nonzero OpenStep keeps Update from hiding the reopened window.
  if (CloseStep == 1) {
    CloseStep = 0;
  }
}

void TVekWindow::SetupAndRefresh(int32_t x, int32_t y, int32_t width, int32_t height, bool animate) {
  Setup(x, y, width, height, animate);
  Refresh();
}

// With 2 columns of 160 pixels, TopRow 1, RowHeight 16 and MarginTop 8, index 5 is column 1 of row
// 2: left 160 + 8 - 4 = 164, top 16 + 8 = 24.
TRect TVekWindow::GetCursorRect(int32_t index) {
  const int32_t columns = SafeColumns();
  TRect r;
  r.Left = (index % columns) * ColumnWidth + MarginLeft - 4;
  r.Top = (index / columns - TopRow) * RowHeight + MarginTop;
  r.Right = r.Left + CursorWidth + 8;
  r.Bottom = r.Top + CursorHeight;
  return r;
}

TRect TVekWindow::GetItemRect(int32_t index) {
  TRect r = GetCursorRect(index);
  const int32_t height = r.Bottom - r.Top;
  // Rows reuse ring slots: with 5 ring rows, row 6 is stored in slot 1, whatever TopRow is.
  r.Top = ((index / SafeColumns()) % RingRows()) * RowHeight + MarginTop;
  r.Bottom = r.Top + height;
  return r;
}

void TVekWindow::DrawItem(int32_t, int32_t, int32_t) {}

void TVekWindow::DrawCell(int32_t index, bool withCursor) {
  const TRect r = GetCursorRect(index);
  if (r.Right <= r.Left || r.Bottom <= r.Top) {
    return;
  }
  // The clean copy has no colour key, so every pixel of the cell is wiped.
  FrameSheet.CopyRect(r.Left, r.Top, CleanFrame, r);
  if (CursorShown && withCursor) {
    // An active cursor swaps frames every 10 counts; an inactive one stays on frame 1.
    const int32_t frame = CursorActive ? (BlinkCounter / 10) % 2 : 1;
    SceneSystemGraphic().DrawCursor(FrameSheet, r, frame);
  }
  // The text goes on last, and its colour key leaves the cursor visible around the letters.
  const TRect item = GetItemRect(index);
  FrameSheet.CopyRect(r.Left, r.Top, Contents, item);
}

void TVekWindow::Refresh() {
  FrameSheet.CopyRect(0, 0, CleanFrame, CleanFrame.BoundsRect());
  Contents.FillRect(Contents.BoundsRect(), 0);
  const int32_t columns = SafeColumns();
  for (int32_t k = 0; k < VisibleRows * columns; ++k) {
    const int32_t i = TopRow * columns + k;
    if (i < Count) {
      const TRect r = GetItemRect(i);
      DrawItem(r.Left + 4, r.Top, i);
    }
    DrawCell(i, false);
  }
}

void TVekWindow::MoveCursor() {
  if (Input == nullptr || Count <= 0) {
    return;
  }
  const bool down = Input->IsRepeated(ibDown);
  const bool up = Input->IsRepeated(ibUp);
  const bool right = Input->IsRepeated(ibRight);
  const bool left = Input->IsRepeated(ibLeft);
  if (Columns <= 1) {
    // A single-column list that scrolls stops at its ends, while one that fits wraps: with Count
    // 3, down from 2 gives 0 and up from 0 gives 2.
    if (Count > VisibleRows) {
      if (down) {
        Index = std::min(Count - 1, Index + 1);
      }
      if (up) {
        Index = std::max(0, Index - 1);
      }
    } else {
      if (down) {
        Index = (Index + 1) % Count;
      }
      if (up) {
        Index = (Index + Count - 1) % Count;
      }
    }
  } else {
    // The second test lets the cursor reach a short last row still out of view: with Count 5, 2
    // columns and 2 visible rows, down from index 3 lands on 4.
    if (down && (Index < Count - Columns || Columns * (TopRow + VisibleRows) < Count)) {
      Index = std::min(Count - 1, Index + Columns);
    }
    if (up && Index >= Columns) {
      Index = std::max(0, Index - Columns);
    }
    if (right) {
      Index = std::min(Count - 1, Index + 1);
    }
    if (left) {
      Index = std::max(0, Index - 1);
    }
  }
  Index = std::max(Index, 0);
  const int32_t columns = SafeColumns();
  if (Index < TopRow * columns) {
    ScrollUp();
  } else if (Index >= (TopRow + VisibleRows) * columns) {
    ScrollDown();
  }
}

// Paints the entering row into the spare ring slot before TopRow moves. The offset then starts the
// view at its old place, and Update brings it to 0 by 4 pixels a frame.
void TVekWindow::ScrollDown() {
  const int32_t columns = SafeColumns();
  for (int32_t c = 0; c < columns; ++c) {
    const int32_t i = (TopRow + VisibleRows) * columns + c;
    const TRect r = GetItemRect(i);
    Contents.FillRect(r, 0);
    if (i < Count) {
      DrawItem(r.Left + 4, r.Top, i);
    }
  }
  ++TopRow;
  ScrollOffset = -RowHeight;
}

void TVekWindow::ScrollUp() {
  const int32_t columns = SafeColumns();
  for (int32_t c = 0; c < columns; ++c) {
    const int32_t i = (TopRow - 1) * columns + c;
    const TRect r = GetItemRect(i);
    Contents.FillRect(r, 0);
    if (i >= 0 && i < Count) {
      DrawItem(r.Left + 4, r.Top, i);
    }
  }
  --TopRow;
  ScrollOffset = RowHeight;
}

void TVekWindow::ComposeContents() {
  FrameSheet.CopyRect(0, 0, CleanFrame, CleanFrame.BoundsRect());
  const int32_t rows = RingRows();
  const int32_t ring = rows * RowHeight;
  const int32_t d = ((TopRow % rows) + rows) % rows;
  // The view starts t pixels into the ring; taken modulo the ring, so a scroll from ring row 0 shows
  // the row it came from rather than the margin above the ring.
  int32_t t = d * RowHeight + ScrollOffset;
  // With 5 ring rows of 16, slot 0 and offset -16, t becomes 64: the first copy takes the last 16
  // pixels of the ring and the second wraps round for the other 48.
  if (ring > 0) {
    t = ((t % ring) + ring) % ring;
  }
  const int32_t shown = RowHeight * std::max(VisibleRows, 0);
  const int32_t h1 = std::min(ring - t, shown);
  if (h1 > 0) {
    FrameSheet.CopyRect(0, MarginTop, Contents, Rect(0, MarginTop + t, Width, MarginTop + t + h1));
  }
  const int32_t h2 = shown - h1;
  if (h2 > 0) {
    FrameSheet.CopyRect(0, MarginTop + h1, Contents, Rect(0, MarginTop, Width, MarginTop + h2));
  }
}

void TVekWindow::Update() {
  ++FrameCounter;
  if (CloseStep >= 1 && CloseStep <= 7) {
    ++CloseStep;
  } else if (OpenStep >= 1 && OpenStep <= 7) {
    ++OpenStep;
  }
  if (CloseStep == 8) {
    if (OpenStep == 0) {
      Hide();
    }
    CloseStep = 0;
  }
  if (!IsOpen() || !CursorShown) {
    return;
  }
  // Direction buttons are ignored while a scroll runs, so TopRow moves one row at a time here.
  if (ScrollOffset == 0) {
    if (CursorActive) {
      const int32_t old = Index;
      MoveCursor();
      if (Index != old) {
        PlaySystemSound(seCursor);
        DrawCell(old, false);
        BlinkCounter = 0;
      }
    }
    if (BlinkCounter % 10 == 0) {
      DrawCell(Index, true);
    }
    ++BlinkCounter;
  } else {
    ScrollOffset = ScrollOffset > 0 ? std::max(ScrollOffset - 4, 0) : std::min(ScrollOffset + 4, 0);
    // The last composition puts the rows at rest; the cursor returns on the next update, as
    // BlinkCounter is 0.
    if (ScrollOffset == 0) {
      ComposeContents();
      BlinkCounter = 0;
      DrawCell(Index, false);
    }
  }
}

void TVekWindow::Draw() {
  if (!IsVisible() || MainDraw == nullptr) {
    return;
  }
  if (ScrollOffset != 0) {
    ComposeContents();
  }
  // The share of the height cut from both top and bottom. At OpenStep 4 it is (1 - 3/7) / 2, about
  // 0.286, so a Height of 80 loses 22 pixels at each edge and shows 36.
  double f;
  if (CloseStep >= 1) {
    f = CloseStep / 7.0 * 0.5;
  } else {
    f = (1.0 - (OpenStep - 1) / 7.0) * 0.5;
  }
  const auto shrink = static_cast<int32_t>(std::trunc(Height * f));
  const TRect r = Rect(X, Y + shrink, X + Width, Y + Height - shrink);
  TTavlenBoard& board = MainDraw->Board();
  // A rectangle flattened to nothing draws nothing.
  if (r.Bottom > r.Top) {
    if (!MessageTransparent()) {
      board.StretchDraw(r, BackgroundLayer, Rect(0, 0, Width, Height));
    }
    board.StretchDraw(r, FrameSheet, Rect(0, 0, Width, Height));
  }
  if ((FrameCounter / 20) % 2 == 0) {
    TVekSystemGraphic& graphic = SceneSystemGraphic();
    if (TopRow > 0) {
      graphic.DrawUpArrow(board, X + Width / 2 - 8, Y);
    }
    if ((TopRow + VisibleRows) * SafeColumns() < Count) {
      graphic.DrawDownArrow(board, X + Width / 2 - 8, Y + Height - 8);
    }
  }
}

void TVekWindow::DrawText(int32_t x, int32_t y, std::string_view text, int32_t color, bool immediate) {
  SceneSystemGraphic().DrawText(Contents, x, y, text, color);
  // While TopRow is 0 the ring and the window share coordinates, so the same rectangle serves
  // both. Three characters copy 6 * 3 + 1 = 19 pixels.
  if (immediate && TopRow == 0) {
    const auto width = static_cast<int32_t>(6 * text.size() + 1);
    FrameSheet.CopyRect(x, y + 2, Contents, Rect(x, y + 2, x + width, y + 2 + 13));
  }
}

void TVekWindow::Hide() {
  // Comes before the pixels are freed, because it repaints the cursor's cell.
  ShowCursor(false);
  OpenStep = 0;
  CloseStep = 0;
  FrameSheet.FreePixels();
  CleanFrame.FreePixels();
  Contents.FreePixels();
  BackgroundLayer.FreePixels();
}

void TVekWindow::Close() {
  if (!IsVisible()) {
    return;
  }
  Refresh();
  ShowCursor(false);
  // An OpenStep of 0 lets Update hide the window once CloseStep reaches 8.
  OpenStep = 0;
  CloseStep = 1;
}

void TVekWindow::SetIndex(int32_t index) {
  // Wipes the cursor from the old cell while Index and TopRow still point to it.
  DrawCell(Index, false);
  Index = std::max(std::min(index, Count - 1), 0);
  const int32_t columns = SafeColumns();
  if (Index < TopRow * columns) {
    SetTopRow(Index / columns);
  } else if (Index >= (TopRow + VisibleRows) * columns) {
    // Makes the item's row the last visible one: with one column and 4 rows, index 9 gives TopRow
    // 6.
    SetTopRow(Index / columns - VisibleRows + 1);
  }
}

void TVekWindow::SetTopRow(int32_t row) {
  TopRow = row;
  Refresh();
}

void TVekWindow::ShowCursor(bool show) {
  CursorShown = show;
  if (!show) {
    CursorActive = false;
  }
  BlinkCounter = 0;
  DrawCell(Index, true);
}

// Deactivating leaves the cursor shown but steady; ShowCursor(false) is what removes it.
void TVekWindow::ActivateCursor(bool active) {
  CursorActive = active;
  if (active) {
    CursorShown = true;
  }
  BlinkCounter = 0;
  DrawCell(Index, true);
}

}  // namespace qw
