// The save and load scene: the 15 save slots, three at a time, each showing its save header (leader,
// level, HP and up to four faces); saves into or loads from the chosen slot.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "media/TavlenSheet.h"
#include "scenes/GameWindows.h"
#include "scenes/VS_Base.h"
#include "scenes/VS_StdWindows.h"

namespace qw {

inline constexpr int32_t kFaceCellSize = 48;

// The 48x48 cell (index mod 4, index div 4) of face picture name (folder "FaceSet") into sheet, which is
// sized and cleared first; an empty name leaves it cleared. Errors raise only when raiseErrors.
void LoadFaceCell(TTavlenSheet& sheet, const std::string& name, int32_t index, bool raiseErrors);

class TVekSaveFileWindow : public TVekWindow {
 public:
  TVekSaveFileWindow();
  // Places the window and shows the slot's header.
  void Setup(int32_t slot, bool saveMode);
  using TVekWindow::Setup;
  void Draw() override;

  int32_t Slot = 0;
  std::array<TTavlenSheet, 4> Faces;
  // From the slot's header; 0: an empty slot.
  double SaveTime = 0;
};

class TVekSaveFileScene : public TVekScene {
 public:
  static constexpr int32_t kSlots = 15;

  TVekSaveFileScene();
  void Reset() override;
  void Update();
  void Draw() override;

  uint8_t Prepared = 0;
  TVekHelpWindow HelpWindow;
  std::array<TVekSaveFileWindow, kSlots> SlotWindows;  // slots 1 to 15
  // 1 save, 0 load.
  uint8_t SaveMode = 0;
  uint8_t FromMenu = 0;
  int32_t TopSlot = 1;
  int32_t CursorSlot = 1;
  int32_t FrameCounter = 0;
  int32_t ScrollOffset = 0;
  // The text of the last save that failed; shown in the help window, cleared by Reset.
  std::string SaveError;

 private:
  void Setup();
  void Leave();
  TVekSaveFileWindow& SlotWindow(int32_t slot) { return SlotWindows[static_cast<size_t>(slot - 1)]; }
};

extern TVekSaveFileScene* VekSaveFileScene;

}  // namespace qw
