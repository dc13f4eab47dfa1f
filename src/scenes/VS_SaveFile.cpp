/*
 * Lists the save slots and saves into or loads from the chosen one. SaveMode and FromMenu are set
 * after Reset and before the first Update, whose Setup fills one window per slot and picks the
 * starting cursor. Later Updates move the cursor, slide the list and act on a decision, while Draw
 * works out the window positions from TopSlot and ScrollOffset. The slot windows read their
 * headers through one shared header object, so each keeps its own time, text and faces.
 * LoadFaceCell also serves the name scene.
 */
#include "scenes/VS_SaveFile.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>

#include "data/RuntimeData.h"
#include "data/VD_Vocabulary.h"
#include "media/MultiInput.h"
#include "media/TavlenDraw.h"
#include "scenes/VS_Field.h"
#include "scenes/VS_World.h"
#include "world/SaveData.h"
#include "world/VGD_Event.h"
#include "world/VGD_Map.h"
#include "world/VGD_System.h"

namespace qw {

TVekSaveFileScene* VekSaveFileScene = nullptr;

namespace {

constexpr int32_t kSlotHeight = 64;
// The list starts below the 32-pixel help window and an 8-pixel strip; three slots of 64 end at
// 232, where the lower strip begins.
constexpr int32_t kListTop = 40;

std::string Term(int32_t chunk) {
  return VekVocabulary != nullptr ? VekVocabulary->Term(chunk) : std::string();
}

std::string Formatted(const char* format, int32_t value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Blocks the caller: the scene's Update does not go on until the frames have passed.
void WaitFrames(int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    MainDraw->WaitFrame();
  }
}

}  // namespace

void LoadFaceCell(TTavlenSheet& sheet, const std::string& name, int32_t index, bool raiseErrors) {
  sheet.SetSize(kFaceCellSize, kFaceCellSize);
  sheet.ColorKey = true;
  sheet.Clear();
  if (name.empty()) {
    return;
  }
  // An index from a damaged save lies outside the picture and copies nothing.
  const int64_t x = int64_t{kFaceCellSize} * (index % 4);
  // Index 5 gives column 1, row 1, so (48, 48). The products are 64-bit because a huge index times
  // 48 would overflow 32 bits, and the clamp leaves room to add the cell size afterwards.
  const int64_t y = int64_t{kFaceCellSize} * (index / 4);
  const TPoint from = Point(static_cast<int32_t>(std::clamp<int64_t>(x, -kFaceCellSize, INT32_MAX / 2)),
                            static_cast<int32_t>(std::clamp<int64_t>(y, -kFaceCellSize, INT32_MAX / 2)));
  try {
    const std::unique_ptr<TStream> stream = OpenGameFile(FindAsset(name, "FaceSet", ImageExts));
    sheet.LoadFromStreamAt(*stream, from, true);
  } catch (const std::exception&) {
    // Drops whatever was loaded before the error, so a caller that asked for no errors gets an
    // empty face.
    sheet.Clear();
    if (raiseErrors) {
      throw;
    }
  }
}

TVekSaveFileWindow::TVekSaveFileWindow() {
  for (TTavlenSheet& face : Faces) {
    face.SetSize(kFaceCellSize, kFaceCellSize);
    face.ColorKey = true;
  }
}

// Reads the slot's header into the shared VekgSaveHeader and takes from it what this window shows.
// The next slot's Setup overwrites that header, so nothing may rely on it later.
void TVekSaveFileWindow::Setup(int32_t slot, bool saveMode) {
  TVekWindow::Setup(0, 0, 320, kSlotHeight, false);
  const std::string word = Term(vtFile);
  Count = 1;
  CursorWidth = static_cast<int32_t>(6 * word.size()) + 15;
  Slot = slot;
  if (VekgSaveHeader != nullptr) {
    // Defaults go in first, so that values of the slot read before do not remain if the load fills
    // in nothing.
    VekgSaveHeader->SetDefaults();
  }
  if (VekgSaveData != nullptr) {
    VekgSaveData->LoadSlotHeader(slot);
  }
  const TVekgSaveHeader empty;
  const TVekgSaveHeader& header = VekgSaveHeader != nullptr ? *VekgSaveHeader : empty;
  SaveTime = header.SaveTime;
  const bool used = SaveTime > 0;
  // Colour 3 marks an empty slot when loading, where it cannot be chosen; when saving, an empty
  // slot is as good as a used one.
  DrawText(8, 8, word + '\x01' + Formatted("%2d", slot), used || saveMode ? 0 : 3, true);
  // Cleared before the early return, so a slot that is now empty does not keep older faces.
  for (TTavlenSheet& face : Faces) {
    face.Clear();
  }
  if (!used) {
    return;
  }
  DrawText(8, 24, header.LeaderName, 0, true);
  DrawText(8, 40, Term(vtLevelShort), 1, true);
  DrawText(20, 40, Formatted("%2d", header.LeaderLevel), 0, true);
  DrawText(50, 40, Term(vtHpShort), 1, true);
  DrawText(62, 40, Formatted("%3d", header.LeaderHp), 0, true);
  for (int32_t i = 0; i < TVekgSaveHeader::kMemberCount; ++i) {
    std::string name;
    header.GetFaceName(i, name);
    // A missing face picture leaves its place blank and does not stop the list from opening.
    LoadFaceCell(Faces[static_cast<size_t>(i)], name, header.GetFaceIndex(i), false);
  }
}

void TVekSaveFileWindow::Draw() {
  TVekWindow::Draw();
  if (!IsVisible()) {
    return;
  }
  TTavlenBoard& board = MainDraw->Board();
  for (int32_t i = 0; i < 4; ++i) {
    TTavlenSheet& face = Faces[static_cast<size_t>(i)];
    // The faces go straight onto the board, at 96, 152, 208 and 264 from the window's left, and
    // follow the Y that the scene sets for scrolling.
    board.Draw(X + 96 + 56 * i, Y + 8, face, face.BoundsRect());
  }
}

TVekSaveFileScene::TVekSaveFileScene() {
  TVekSaveFileScene::Reset();
}

void TVekSaveFileScene::Reset() {
  TVekScene::Reset();
  Prepared = 0;
  HelpWindow.Hide();
  SaveMode = 0;
  FromMenu = 0;
  TopSlot = 1;
  CursorSlot = 1;
  FrameCounter = 0;
  ScrollOffset = 0;
  SaveError.clear();
}

void TVekSaveFileScene::Setup() {
  TTavlenBoard& board = MainDraw->Board();
  board.FillRect(board.BoundsRect(), 0);
  MainDraw->Present();
  Prepared = 1;
  HelpWindow.Setup(0, 0, 320, 32, false);
  HelpWindow.SetText(Term(SaveMode ? vtSavePrompt : vtLoadPrompt));
  for (int32_t slot = 1; slot <= kSlots; ++slot) {
    SlotWindow(slot).Setup(slot, SaveMode != 0);
  }
  if (SaveMode) {
    // A loaded game may carry any number here.
    CursorSlot = std::clamp(VekgSystem->LastSaveSlot, 1, kSlots);
  } else {
    // Loading starts at the newest save. The strict comparison gives equal times to the lower
    // slot, and slot 1 stays chosen when there are no saves.
    CursorSlot = 1;
    double latest = 0;
    for (int32_t slot = 1; slot <= kSlots; ++slot) {
      if (SlotWindow(slot).SaveTime > latest) {
        latest = SlotWindow(slot).SaveTime;
        CursorSlot = slot;
      }
    }
  }
  // Puts the cursor on the lowest of the three visible rows where it can: slot 7 gives top 5, slot
  // 15 gives 13, slots 1 to 3 give 1.
  TopSlot = std::max(1, CursorSlot - 2);
  SlotWindow(CursorSlot).ActivateCursor(true);
  FrameCounter = 0;
  FadeIn(20);
}

// Unlike Reset, this keeps SaveMode, FromMenu and CursorSlot, because Update still needs them
// afterwards for the load and for choosing the next scene.
void TVekSaveFileScene::Leave() {
  FadeOut(20);
  TTavlenBoard& board = MainDraw->Board();
  board.FillRect(board.BoundsRect(), 0);
  MainDraw->Present();
  Prepared = 0;
  HelpWindow.Hide();
  FrameCounter = 0;
  ScrollOffset = 0;
}

void TVekSaveFileScene::Update() {
  if (!Prepared) {
    Setup();
  }
  HelpWindow.Update();
  for (TVekSaveFileWindow& window : SlotWindows) {
    window.Update();
  }
  ++FrameCounter;
  // Moves 8 pixels a frame towards 0, so a scroll of one slot takes 8 frames. The cursor waits for
  // it to end, but decision and cancel do not.
  ScrollOffset = ScrollOffset > 0 ? std::max(ScrollOffset - 8, 0) : std::min(ScrollOffset + 8, 0);
  if (ScrollOffset == 0) {
    if (Input->IsRepeated(ibDown) && CursorSlot < kSlots) {
      PlaySystemSound(seCursor);
      SlotWindow(CursorSlot).ShowCursor(false);
      ++CursorSlot;
      SlotWindow(CursorSlot).ActivateCursor(true);
      if (CursorSlot - 3 >= TopSlot) {
        ++TopSlot;
        // TopSlot changes at once and the offset hides the jump: from top 1 to cursor 4, slot 4 is
        // first placed at 2 x 64 + 40 + 64 = 232 and slides up to 168.
        ScrollOffset = -kSlotHeight;
      }
    } else if (Input->IsRepeated(ibUp) && CursorSlot > 1) {
      PlaySystemSound(seCursor);
      SlotWindow(CursorSlot).ShowCursor(false);
      --CursorSlot;
      SlotWindow(CursorSlot).ActivateCursor(true);
      if (CursorSlot < TopSlot) {
        --TopSlot;
        ScrollOffset = kSlotHeight;
      }
    }
  }
  if (Input->IsPressed(ibDecision)) {
    if (SaveMode) {
      PlaySystemSound(seDecision);
      // The slot number and count change before SaveSlot so that they are current when the save is
      // written; the old slot is kept to undo this on failure.
      const int32_t oldSlot = VekgSystem->LastSaveSlot;
      VekgSystem->LastSaveSlot = CursorSlot;
      ++VekgSystem->SaveCount;
      try {
        VekgSaveData->SaveSlot(CursorSlot);
      } catch (const std::exception& error) {
        // The write is atomic: the slot keeps its old save, and the game goes on in this scene.
        --VekgSystem->SaveCount;
        VekgSystem->LastSaveSlot = oldSlot;
        SaveError = error.what();
        HelpWindow.SetText(SaveError);
        PlaySystemSound(seBuzzer);
        return;
      }
      Leave();
      SetSceneId(FromMenu ? scMenu : scField);
    } else if (SlotWindow(CursorSlot).SaveTime > 0) {
      PlaySystemSound(seDecision);
      VekgSystem->FadeOutMusic(800);
      Leave();
      // These waits come after the scene has faded out and give the music fade time before it is
      // stopped; the load follows only then.
      WaitFrames(48);
      VekgSystem->StopMusic();
      WaitFrames(16);
      VekgSaveData->LoadSlot(CursorSlot);
      SetSceneId(scField);
      // The saved music restarts at once.
      VekgSystem->CurrentMusic.FadeIn = 0;
      TVekMusic music;
      // CurrentMusic now comes from the loaded game. PlayMusic gets a separate object, not a
      // reference to the system's own record.
      music.Assign(VekgSystem->CurrentMusic);
      VekgSystem->PlayMusic(music, true);
      if (VekgMap != nullptr && VekgMap->Events) {
        VekgMap->Events->RefreshAll();
      }
      if (VekFieldScene != nullptr) {
        VekFieldScene->FadeIn(3);
      }
    } else {
      PlaySystemSound(seBuzzer);
    }
    // A decision ends the frame's work, so a cancel pressed in the same frame is ignored.
    return;
  }
  if (Input->IsPressed(ibCancel)) {
    PlaySystemSound(seCancel);
    const bool saving = SaveMode != 0;
    Leave();
    SetSceneId(!saving ? scTitle : FromMenu ? scMenu : scField);
  }
}

void TVekSaveFileScene::Draw() {
  if (!Prepared) {
    return;
  }
  TTavlenBoard& board = MainDraw->Board();
  board.FillRect(board.BoundsRect(), 0);
  for (int32_t slot = 1; slot <= kSlots; ++slot) {
    TVekSaveFileWindow& window = SlotWindow(slot);
    window.Y = (slot - TopSlot) * kSlotHeight + kListTop - ScrollOffset;
    window.Draw();
  }
  // Drawn after the slots, as are the two strips below, to cover a slot that is partly scrolled
  // out of the list area.
  HelpWindow.Draw();
  TVekSystemGraphic& graphic = SceneSystemGraphic();
  const uint32_t background = graphic.GetBackgroundColor();
  board.FillRect(Rect(0, 32, 320, 40), background);
  board.FillRect(Rect(0, 232, 320, 240), background);
  // The arrows show for 20 frames and are hidden for 20.
  if ((FrameCounter / 20) % 2 == 0) {
    if (TopSlot > 1) {
      graphic.DrawUpArrow(board, 152, 32);
    }
    // The last possible top is 13, with slots 13 to 15 in view, so there is nothing further down.
    if (TopSlot < kSlots - 2) {
      graphic.DrawDownArrow(board, 152, 232);
    }
  }
}

}  // namespace qw
