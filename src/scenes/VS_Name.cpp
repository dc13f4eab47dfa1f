/*
 * Lets the player build a hero's name from a grid of characters. The scene's first Update runs
 * Setup, which reads ActorId, InitialPage and ShowCurrentName, so these must be set after Reset
 * and before that Update. The grid window moves a cursor over the cells that NameCell looks up; on
 * a decision the scene reads the cursor cell and extends the name, switches the page or confirms.
 * The view window holds the name being typed, and the hero is changed only on confirming, just
 * before Leave resets the scene.
 */
#include "scenes/VS_Name.h"

#include "media/MultiInput.h"
#include "media/TavlenDraw.h"
#include "platform/Glyphs.h"
#include "scenes/VS_SaveFile.h"
#include "scenes/VS_World.h"
#include "world/VGD_Player.h"
#include "world/VGD_System.h"
#include "world/WorldGlobals.h"

namespace qw {

TVekNameScene* VekNameScene = nullptr;

// Shift-JIS byte pairs.
const std::array<const char*, kNamePages* kNameRows* kNameColumns> NameCharacterTable = {
    // Page 0 (hiragana).
    "\x82\xa0",
    "\x82\xa2",
    "\x82\xa4",
    "\x82\xa6",
    "\x82\xa8",
    "\x82\xaa",
    "\x82\xac",
    "\x82\xae",
    "\x82\xb0",
    "\x82\xb2",
    "\x82\xa9",
    "\x82\xab",
    "\x82\xad",
    "\x82\xaf",
    "\x82\xb1",
    "\x82\xb4",
    "\x82\xb6",
    "\x82\xb8",
    "\x82\xba",
    "\x82\xbc",
    "\x82\xb3",
    "\x82\xb5",
    "\x82\xb7",
    "\x82\xb9",
    "\x82\xbb",
    "\x82\xbe",
    "\x82\xc0",
    "\x82\xc3",
    "\x82\xc5",
    "\x82\xc7",
    "\x82\xbd",
    "\x82\xbf",
    "\x82\xc2",
    "\x82\xc4",
    "\x82\xc6",
    "\x82\xce",
    "\x82\xd1",
    "\x82\xd4",
    "\x82\xd7",
    "\x82\xda",
    "\x82\xc8",
    "\x82\xc9",
    "\x82\xca",
    "\x82\xcb",
    "\x82\xcc",
    "\x82\xcf",
    "\x82\xd2",
    "\x82\xd5",
    "\x82\xd8",
    "\x82\xdb",
    "\x82\xcd",
    "\x82\xd0",
    "\x82\xd3",
    "\x82\xd6",
    "\x82\xd9",
    "\x82\x9f",
    "\x82\xa1",
    "\x82\xa3",
    "\x82\xa5",
    "\x82\xa7",
    "\x82\xdc",
    "\x82\xdd",
    "\x82\xde",
    "\x82\xdf",
    "\x82\xe0",
    "\x82\xc1",
    "\x82\xe1",
    "\x82\xe3",
    "\x82\xe5",
    "\x82\xec",
    "\x82\xe2",
    "\x82\xe4",
    "\x82\xe6",
    "\x82\xed",
    "\x82\xf1",
    "\x81\x5b",
    "\x81\x60",
    "\x81\x45",
    "\x81\x81",
    "\x81\x99",
    "\x82\xe7",
    "\x82\xe8",
    "\x82\xe9",
    "\x82\xea",
    "\x82\xeb",
    "\x83\x94",
    "<\x83\x4a\x83\x69>",
    "",
    "<\x8c\x88\x92\xe8>",
    "",
    // Page 1 (katakana).
    "\x83\x41",
    "\x83\x43",
    "\x83\x45",
    "\x83\x47",
    "\x83\x49",
    "\x83\x4b",
    "\x83\x4d",
    "\x83\x4f",
    "\x83\x51",
    "\x83\x53",
    "\x83\x4a",
    "\x83\x4c",
    "\x83\x4e",
    "\x83\x50",
    "\x83\x52",
    "\x83\x55",
    "\x83\x57",
    "\x83\x59",
    "\x83\x5b",
    "\x83\x5d",
    "\x83\x54",
    "\x83\x56",
    "\x83\x58",
    "\x83\x5a",
    "\x83\x5c",
    "\x83\x5f",
    "\x83\x61",
    "\x83\x64",
    "\x83\x66",
    "\x83\x68",
    "\x83\x5e",
    "\x83\x60",
    "\x83\x63",
    "\x83\x65",
    "\x83\x67",
    "\x83\x6f",
    "\x83\x72",
    "\x83\x75",
    "\x83\x78",
    "\x83\x7b",
    "\x83\x69",
    "\x83\x6a",
    "\x83\x6b",
    "\x83\x6c",
    "\x83\x6d",
    "\x83\x70",
    "\x83\x73",
    "\x83\x76",
    "\x83\x79",
    "\x83\x7c",
    "\x83\x6e",
    "\x83\x71",
    "\x83\x74",
    "\x83\x77",
    "\x83\x7a",
    "\x83\x40",
    "\x83\x42",
    "\x83\x44",
    "\x83\x46",
    "\x83\x48",
    "\x83\x7d",
    "\x83\x7e",
    "\x83\x80",
    "\x83\x81",
    "\x83\x82",
    "\x83\x62",
    "\x83\x83",
    "\x83\x85",
    "\x83\x87",
    "\x83\x8e",
    "\x83\x84",
    "\x83\x86",
    "\x83\x88",
    "\x83\x8f",
    "\x83\x93",
    "\x81\x5b",
    "\x81\x60",
    "\x81\x45",
    "\x81\x81",
    "\x81\x99",
    "\x83\x89",
    "\x83\x8a",
    "\x83\x8b",
    "\x83\x8c",
    "\x83\x8d",
    "\x83\x94",
    "<\x82\xa9\x82\xc8>",
    "",
    "<\x8c\x88\x92\xe8>",
    "",
};

namespace {

// Together with kSpecialRow this gives entry 8 x 10 + 6 = 86 of a page's 90.
constexpr int32_t kPageCellX = 6;
// The special cells are six bytes, 36 pixels wide against a column step of 24, so they run into
// the next column; that is why columns 7 and 9 of their row are empty.
constexpr int32_t kConfirmCellX = 8;
constexpr int32_t kSpecialRow = 8;
// The placeholder of an empty cell of the name: a full-width low line.
constexpr const char* kPlaceholder = "\x81\x51";

TVekgPlayerItem& Hero(int32_t id) {
  return VekgPlayer->GetById(id);
}

std::string HeroName(int32_t id) {
  std::string name;
  Hero(id).GetName(name);
  return name;
}

}  // namespace

// Rows are stored one after another within a page: page 1, x 8, y 8 gives 90 + 80 + 8 = 178.
// Callers take an empty result to mean that there is nothing to draw or stand on.
std::string NameCell(int32_t page, int32_t x, int32_t y) {
  if (page < 0 || page >= kNamePages || x < 0 || x >= kNameColumns || y < 0 || y >= kNameRows) {
    return {};
  }
  return NameCharacterTable[static_cast<size_t>(page * kNameRows * kNameColumns + y * kNameColumns + x)];
}

// Places the window and empties the name without drawing the cells; SetName has to follow to show
// them. The left margin of 48 is the x of the first cell in Refresh.
void TVekNameViewWindow::Setup() {
  TVekWindow::Setup(96, 40, 192, 32, false);
  ShowCursor(true);
  MarginLeft = 48;
  MarginTop = 8;
  CursorWidth = 12;
  CursorHeight = 16;
  Count = 1;
  Name.clear();
}

// Checks the text pair by pair and cuts it at the first pair that does not start with a lead byte.
// The bytes 82 A0 41 82 A2 keep only 82 A0, because 41 begins the second pair.
void TVekNameViewWindow::SetName(const std::string& text) {
  Name = text;
  for (size_t i = 0; i < 6; ++i) {
    if (Name.size() >= 2 * i + 2 && !IsLeadByte(static_cast<uint8_t>(Name[2 * i]))) {
      Name.resize(2 * i);
      break;
    }
  }
  // Puts the cursor on the first free cell: four bytes are two characters, so 2 x 16 + 48 = 80,
  // the x of the third cell.
  MarginLeft = static_cast<int32_t>(Name.size() / 2) * 16 + 48;
  Refresh();
}

void TVekNameViewWindow::Refresh() {
  TVekWindow::Refresh();
  for (size_t i = 0; i < 6; ++i) {
    // A cell needs both of its bytes; otherwise the placeholder is drawn, so six cells show
    // whatever the length.
    const std::string cell = Name.size() >= 2 * i + 2 ? Name.substr(2 * i, 2) : std::string(kPlaceholder);
    DrawText(static_cast<int32_t>(16 * i + 48), 8, cell, 0, true);
  }
}

// Starts at the top left cell, whose position matches the margins of 8. SetPage has to follow,
// since it sets the wanted page and draws the characters.
void TVekNameInputWindow::Setup() {
  TVekWindow::Setup(32, 72, 256, 160, false);
  ActivateCursor(true);
  MarginLeft = 8;
  MarginTop = 8;
  CursorWidth = 12;
  CursorHeight = 16;
  Count = 1;
  CursorX = 0;
  CursorY = 0;
  Page = 0;
}

// The cursor stays where it is. This works because both pages have their special and empty cells
// at the same places, so its width still fits.
void TVekNameInputWindow::SetPage(int32_t page) {
  Page = page;
  Refresh();
}

void TVekNameInputWindow::Refresh() {
  TVekWindow::Refresh();
  for (int32_t y = 0; y < kNameRows; ++y) {
    for (int32_t x = 0; x < kNameColumns; ++x) {
      const std::string cell = NameCell(Page, x, y);
      if (!cell.empty()) {
        // Columns 5 to 9 are shifted 6 pixels right, which splits the grid into two halves: column
        // 4 is at 104 and column 5 at 134.
        DrawText(24 * x + (x > 4 ? 14 : 8), 16 * y + 8, cell, 0, true);
      }
    }
  }
}

// The first DrawCell runs while the margins and width still describe the old cell, the second once
// they describe the new one, so the assignments must stay between them.
void TVekNameInputWindow::MoveCursorTo(int32_t x, int32_t y) {
  CursorX = x;
  CursorY = y;
  DrawCell(0, false);
  MarginLeft = x > 4 ? 24 * x + 14 : 24 * x + 8;
  MarginTop = 16 * y + 8;
  // Six pixels a byte: a special cell of six bytes needs 36, an ordinary character of two needs
  // 12.
  CursorWidth = NameCell(Page, x, y).starts_with('<') ? 36 : 12;
  Index = 0;
  BlinkCounter = 0;
  DrawCell(0, false);
}

// Takes one direction a frame, with down tested first, and wraps at the edges. The position is
// worked out in locals, so the cursor moves and sounds just once, after empty cells have been
// skipped.
void TVekNameInputWindow::Update() {
  TVekWindow::Update();
  int32_t x = CursorX;
  int32_t y = CursorY;
  int32_t step = 0;
  if (Input->IsRepeated(ibDown)) {
    y = (y + 1) % kNameRows;
  } else if (Input->IsRepeated(ibUp)) {
    y = (y + kNameRows - 1) % kNameRows;
  } else if (Input->IsRepeated(ibRight)) {
    step = 1;
  } else if (Input->IsRepeated(ibLeft)) {
    // One column left, written as nine right so that the remainder never sees a negative number.
    step = kNameColumns - 1;
  }
  x = (x + step) % kNameColumns;
  if (NameCell(Page, x, y).empty()) {
    // A sideways move passes over an empty cell in the same direction: right from (6, 8) meets the
    // empty (7, 8) and lands on (8, 8).
    if (step != 0) {
      x = (x + step) % kNameColumns;
    }
    if (NameCell(Page, x, y).empty()) {
      // Reached by vertical moves, which have no step: down from (9, 7) meets the empty (9, 8) and
      // goes to (8, 8).
      x = (x + kNameColumns - 1) % kNameColumns;
    }
  }
  if (x != CursorX || y != CursorY) {
    PlaySystemSound(seCursor);
    MoveCursorTo(x, y);
  }
}

TVekNameScene::TVekNameScene() {
  FaceSheet.SetSize(kFaceCellSize, kFaceCellSize);
  FaceSheet.ColorKey = true;
  TVekNameScene::Reset();
}

// Clearing Prepared makes the next Update run Setup again. The hero and the options are cleared
// too, so a caller must set them afterwards.
void TVekNameScene::Reset() {
  TVekScene::Reset();
  Prepared = 0;
  FaceWindow.Hide();
  NameView.Hide();
  NameGrid.Hide();
  FaceSheet.Clear();
  ActorId = 0;
  InitialPage = 0;
  ShowCurrentName = 0;
}

void TVekNameScene::Setup() {
  TVekgPlayerItem& hero = Hero(ActorId);
  std::string face;
  hero.GetFaceName(face);
  // Loaded with errors raised and before Prepared is set, so a face that fails to load leaves the
  // scene unprepared.
  LoadFaceCell(FaceSheet, face, hero.GetFaceIndex(), true);
  TTavlenBoard& board = MainDraw->Board();
  board.FillRect(board.BoundsRect(), 0);
  MainDraw->Present();
  Prepared = 1;
  // Only pages 0 and 1 exist: any other start is the second.
  if (InitialPage != 0) {
    InitialPage = 1;
  }
  FaceWindow.Setup(32, 8, 64, 64, false);
  NameView.Setup();
  NameGrid.Setup();
  // Must follow NameGrid.Setup, which puts the page back to 0.
  NameGrid.SetPage(InitialPage);
  // Must follow NameView.Setup, which empties the name.
  NameView.SetName(ShowCurrentName ? HeroName(ActorId) : std::string());
  FadeIn(20);
}

// Reset clears ActorId, so the name has to be stored in the hero before this is called.
void TVekNameScene::Leave() {
  FadeOut(20);
  TTavlenBoard& board = MainDraw->Board();
  board.FillRect(board.BoundsRect(), 0);
  MainDraw->Present();
  Reset();
  SetSceneId(scField);
}

void TVekNameScene::Update() {
  if (!Prepared) {
    Setup();
  }
  FaceWindow.Update();
  NameView.Update();
  NameGrid.Update();
  if (Input->IsPressed(ibDecision)) {
    const int32_t x = NameGrid.CursorX;
    const int32_t y = NameGrid.CursorY;
    if (x == kConfirmCellX && y == kSpecialRow) {
      PlaySystemSound(seDecision);
      // Confirming an empty name does not leave: the hero's current name is filled in and the
      // player stays in the scene.
      if (!NameView.Name.empty()) {
        Hero(ActorId).SetName(NameView.Name);
        Leave();
        return;
      }
      NameView.SetName(HeroName(ActorId));
    } else if (x == kPageCellX && y == kSpecialRow) {
      PlaySystemSound(seDecision);
      InitialPage = 1 - InitialPage;
      NameGrid.SetPage(InitialPage);
    } else if (NameView.Name.size() > 10) {
      // No room for two more bytes: 10 + 2 just reaches the limit of 12, while 11 or 12 would pass
      // it.
      PlaySystemSound(seBuzzer);
    } else {
      PlaySystemSound(seDecision);
      NameView.SetName(NameView.Name + NameCell(NameGrid.Page, x, y));
      // A full name sends the cursor to the confirm cell, so the next decision accepts it.
      if (NameView.Name.size() == kNameMaxBytes) {
        NameGrid.MoveCursorTo(kConfirmCellX, kSpecialRow);
      }
    }
  }
  if (Input->IsPressed(ibCancel)) {
    PlaySystemSound(seCancel);
    std::string& name = NameView.Name;
    if (name.size() > 1) {
      // The last whole character: a name kept by SetName may end in one odd single byte.
      const size_t cut = name.size() % 2 == 1 ? name.size() - 1 : name.size() - 2;
      // name refers to the window's own string, but substr builds a new one, so SetName does not
      // read from the text it replaces.
      NameView.SetName(name.substr(0, cut));
    }
  }
}

void TVekNameScene::Draw() {
  if (!Prepared) {
    return;
  }
  TTavlenBoard& board = MainDraw->Board();
  board.FillRect(board.BoundsRect(), SceneSystemGraphic().GetBackgroundColor());
  FaceWindow.Draw();
  NameView.Draw();
  NameGrid.Draw();
  // The 48-pixel face sits 8 pixels inside the 64-pixel FaceWindow at (32, 8).
  board.Draw(40, 16, FaceSheet, FaceSheet.BoundsRect());
}

}  // namespace qw
