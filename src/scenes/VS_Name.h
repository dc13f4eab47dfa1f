// The name entry scene: the player types a hero's name, at most six double-byte characters, from a grid
// of two pages of kana; confirming sets the name and returns to the field.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "media/TavlenSheet.h"
#include "scenes/GameWindows.h"
#include "scenes/VS_Base.h"

namespace qw {

inline constexpr int32_t kNameColumns = 10;
inline constexpr int32_t kNameRows = 9;
inline constexpr int32_t kNamePages = 2;
inline constexpr int32_t kNameMaxBytes = 12;

// Page x 90 + row x 10 + column: one double-byte character of the code page, a special cell ("<" two
// double-byte characters ">": (6, 8) switches the page, (8, 8) confirms) or empty.
extern const std::array<const char*, kNamePages * kNameRows * kNameColumns> NameCharacterTable;
// The cell text at (x, y) of page; empty outside the grid.
std::string NameCell(int32_t page, int32_t x, int32_t y);

class TVekNameViewWindow : public TVekWindow {
 public:
  void Setup();
  using TVekWindow::Setup;
  // Keeps only whole double-byte characters in the six cells (a last odd byte stays but fills none).
  void SetName(const std::string& text);
  void Refresh() override;

  std::string Name;
};

class TVekNameInputWindow : public TVekWindow {
 public:
  void Setup();
  using TVekWindow::Setup;
  void SetPage(int32_t page);
  void MoveCursorTo(int32_t x, int32_t y);
  void Update() override;
  void Refresh() override;

  int32_t CursorX = 0;
  int32_t CursorY = 0;
  int32_t Page = 0;
};

class TVekNameScene : public TVekScene {
 public:
  TVekNameScene();
  void Reset() override;
  void Update();
  void Draw() override;

  uint8_t Prepared = 0;
  TVekWindow FaceWindow;
  TVekNameViewWindow NameView;
  TVekNameInputWindow NameGrid;
  TTavlenSheet FaceSheet;
  int32_t ActorId = 0;
  // The page shown first, then the page shown.
  int32_t InitialPage = 0;
  uint8_t ShowCurrentName = 0;

 private:
  void Setup();
  void Leave();
};

extern TVekNameScene* VekNameScene;

}  // namespace qw
