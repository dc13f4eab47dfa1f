// The character sprite cache and the drawing of walking cells with bush depth.
#include "media/GR_CharSet.h"

#include <algorithm>

#include "data/RuntimeData.h"
#include "platform/Resolver.h"

namespace qw {

// Keeps character pictures in three parallel vectors, where one index addresses the name, the
// sheet and the use mark of a picture, and draws single walking cells from them. Acquire turns a
// name into such an index, loading on a miss, and DrawCharacter takes that index later. A round of
// trimming is ClearUsedMarks, then Acquire for each picture still wanted, then PurgeUnused.
// Purging moves later entries down, so an index obtained before it may afterwards address another
// picture.
TRect CharacterCellRect(int32_t charIndex, int32_t direction, int32_t pattern) {
  const int32_t column = pattern >= 0 && pattern <= 2 ? pattern : 1;
  const int32_t row = direction >= 0 && direction <= 3 ? direction : 0;
  const int32_t left = 72 * (charIndex % 4) + kCharacterCellWidth * column;
  const int32_t top = 128 * (charIndex / 4) + kCharacterCellHeight * row;
  return Rect(left, top, left + kCharacterCellWidth, top + kCharacterCellHeight);
}

TVekCharSetGraphic::~TVekCharSetGraphic() {
  Clear();
}

void TVekCharSetGraphic::Clear() {
  Sheets.clear();
  Names.clear();
  UsedMarks.clear();
  ColorKey = false;
  Transparency = 0;
  Grayscale = false;
}

void TVekCharSetGraphic::ClearUsedMarks() {
  UsedMarks.assign(UsedMarks.size(), false);
}

void TVekCharSetGraphic::PurgeUnused() {
  size_t i = 0;
  // Adding to i instead of subtracting from the size keeps the test right for an empty cache,
  // where size() - 1 would wrap around.
  while (i + 1 < Names.size()) {
    if (UsedMarks[i]) {
      ++i;
    } else if (Names.size() < static_cast<size_t>(kCharSetsKept)) {
      // The size is tested again before each deletion: 25 unused entries lose six and stop at 19.
      return;
    } else {
      // i stays put, because the next entry has just moved into this place.
      Delete(i);
    }
  }
}

void TVekCharSetGraphic::Delete(size_t index) {
  Sheets.erase(Sheets.begin() + static_cast<std::ptrdiff_t>(index));
  Names.erase(Names.begin() + static_cast<std::ptrdiff_t>(index));
  UsedMarks.erase(UsedMarks.begin() + static_cast<std::ptrdiff_t>(index));
}

int32_t TVekCharSetGraphic::Acquire(const std::string& name) {
  const int32_t found = IndexOf(name);
  if (found >= 0) {
    UsedMarks[static_cast<size_t>(found)] = true;
    return found;
  }
  // All three vectors grow before the file is read, so a load that throws still leaves them
  // equally long.
  Names.push_back(name);
  UsedMarks.push_back(true);
  Sheets.push_back(std::make_unique<TTavlenSheet>());
  TTavlenSheet& sheet = *Sheets.back();
  sheet.SetSize(kCharSetWidth, kCharSetHeight);
  const std::string path = FindAsset(name, "CharSet", ImageExts);
  if (!path.empty()) {
    std::unique_ptr<TStream> stream = OpenGameFile(path);
    sheet.LoadFromStreamAt(*stream, Point(0, 0), true);
  }
  return Count() - 1;
}

int32_t TVekCharSetGraphic::IndexOf(const std::string& name) const {
  for (size_t i = 0; i < Names.size(); ++i) {
    if (SameGameText(Names[i], name)) {
      return static_cast<int32_t>(i);
    }
  }
  return -1;
}

TTavlenSheet* TVekCharSetGraphic::GetSheet(int32_t index) const {
  if (index < 0 || index >= Count()) {
    return nullptr;
  }
  return Sheets[static_cast<size_t>(index)].get();
}

bool TVekCharSetGraphic::IsUsed(int32_t index) const {
  return index >= 0 && index < Count() && UsedMarks[static_cast<size_t>(index)];
}

void TVekCharSetGraphic::DrawCharacter(TTavlenBoard& board, int32_t x, int32_t y, int32_t sheetIndex,
                                       int32_t charIndex, int32_t direction, int32_t pattern,
                                       int32_t bushDepth, int32_t reserved) {
  (void)reserved;
  TTavlenSheet* sheet = GetSheet(sheetIndex);
  if (sheet == nullptr) {
    return;
  }
  // The sheet takes the colour key and tone before the depth is looked at, so it keeps them even when
  // nothing is drawn.
  sheet->ColorKey = ColorKey;
  sheet->ObjectColor.SetTone(100, 100, 100, Grayscale ? 0 : 100, true);
  if (charIndex < 0 || charIndex >= kCharactersPerSheet || bushDepth < 0 || bushDepth > 3) {
    return;
  }
  const TRect cell = CharacterCellRect(charIndex, direction, pattern);
  // The 64-bit product cannot overflow for an extreme Transparency. Level 7 gives 45; from level 9
  // on the result is negative and becomes 0.
  const int32_t opacity = static_cast<int32_t>(std::clamp<int64_t>(255 - int64_t{30} * Transparency, 0, 255));
  const int32_t half = opacity / 2;
  const int32_t left = x - kCharacterCellWidth / 2;
  const int32_t top = y - kCharacterCellHeight;
  // Rows of the cell drawn at full opacity; those below them stand in the bush.
  constexpr int32_t kClearRows[4] = {kCharacterCellHeight, 21, 16, 0};
  // Depth 1 gives 21 clear rows and 11 at half opacity. Depths 0 and 3 leave one of the two parts
  // empty, and its draw is skipped.
  const int32_t clear = kClearRows[bushDepth];
  if (clear > 0) {
    sheet->Opacity = opacity;
    board.Draw(left, top, *sheet, Rect(cell.Left, cell.Top, cell.Right, cell.Top + clear));
  }
  if (clear < kCharacterCellHeight) {
    // The opacity belongs to the sheet, which all characters of the picture share, so each part
    // sets its own before drawing.
    sheet->Opacity = half;
    board.Draw(left, top + clear, *sheet, Rect(cell.Left, cell.Top + clear, cell.Right, cell.Bottom));
  }
}

}  // namespace qw
