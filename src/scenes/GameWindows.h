// The base of every game window: a rectangle of the screen in the window skin, a grid of items with a
// blinking cursor, smooth scrolling through a ring of rows, and the opening and closing animation.
// Descendants say how one item is painted (DrawItem); the base does layout, cursor, scrolling, drawing.
#pragma once

#include <cstdint>
#include <string_view>

#include "media/TavlenBmp.h"
#include "media/TavlenSheet.h"

namespace qw {

class TVekWindow {
 public:
  TVekWindow();
  virtual ~TVekWindow() = default;
  TVekWindow(const TVekWindow&) = delete;
  TVekWindow& operator=(const TVekWindow&) = delete;

  // Places and sizes the window, paints the frame and resets the cursor state; animate starts the
  // opening animation, else the window is open at once.
  void Setup(int32_t x, int32_t y, int32_t width, int32_t height, bool animate);
  void SetupAndRefresh(int32_t x, int32_t y, int32_t width, int32_t height, bool animate);

  // Window coordinates (left, top, right, bottom) of item index's cell on screen, and of its row in the
  // Contents ring.
  virtual TRect GetCursorRect(int32_t index);
  virtual TRect GetItemRect(int32_t index);
  // Paints item index with its text starting at (x, y) of Contents.
  virtual void DrawItem(int32_t x, int32_t y, int32_t index);
  virtual void ScrollDown();
  virtual void ScrollUp();
  // Moves the cursor by the repeated direction buttons.
  virtual void MoveCursor();
  virtual void ComposeContents();
  // Repaints every visible item and the frame.
  virtual void Refresh();
  // Gone at once.
  virtual void Hide();
  // Starts the closing animation; the window hides itself when it ends.
  virtual void Close();
  // Once a frame while the window is on screen.
  virtual void Update();
  // Onto the display board.
  virtual void Draw();
  // Text into Contents with the system graphic's renderer; immediate also shows it in FrameSheet at once
  // (only while TopRow is 0).
  virtual void DrawText(int32_t x, int32_t y, std::string_view text, int32_t color, bool immediate);

  bool IsVisible() const { return FrameSheet.Width() > 0; }
  bool IsOpen() const { return IsVisible() && OpenStep == 8 && CloseStep == 0; }
  void SetIndex(int32_t index);
  void SetTopRow(int32_t row);
  void ShowCursor(bool show);
  void ActivateCursor(bool active);
  // Repaints one item cell of FrameSheet.
  void DrawCell(int32_t index, bool withCursor);

  int32_t Columns = 1;
  TTavlenSheet FrameSheet;
  TTavlenSheet CleanFrame;
  TTavlenSheet Contents;
  int32_t X = 0, Y = 0, Width = 0, Height = 0;
  int32_t ColumnWidth = 0;
  int32_t RowHeight = 16;
  int32_t VisibleRows = 0;
  int32_t MarginLeft = 8, MarginTop = 8;
  int32_t CursorWidth = 0, CursorHeight = 16;
  int32_t Count = 0;
  int32_t Index = 0;
  int32_t TopRow = 0;
  int32_t ScrollOffset = 0;
  bool CursorShown = false, CursorActive = false;
  int32_t BlinkCounter = 0;
  int32_t OpenStep = 0;
  int32_t CloseStep = 0;
  int32_t FrameCounter = 0;
  TTavlenSheet BackgroundLayer;
  int32_t LineTop = 8, LineSpacing = 16;

 protected:
  // Rows of the Contents ring; never below 1, so no window divides by zero.
  int32_t RingRows() const { return VisibleRows + 1 > 0 ? VisibleRows + 1 : 1; }
  int32_t SafeColumns() const { return Columns > 0 ? Columns : 1; }
};

}  // namespace qw
