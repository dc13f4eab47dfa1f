// The character sprite sheets of a map: a cache of "CharSet" pictures by name and the drawing of one
// walking cell of a character.
//
// A picture is 288x256: 4 x 2 characters of 72x128, character n at (72 x (n mod 4), 128 x (n div 4)).
// Inside one, cells of 24x32: the column is the walking pattern (0..2), the row the facing (0 up,
// 1 right, 2 down, 3 left).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/VD_Map.h"
#include "media/TavlenBoard.h"
#include "media/TavlenSheet.h"

namespace qw {

inline constexpr int32_t kCharSetWidth = 288;
inline constexpr int32_t kCharSetHeight = 256;
inline constexpr int32_t kCharactersPerSheet = 8;
inline constexpr int32_t kCharacterCellWidth = 24;
inline constexpr int32_t kCharacterCellHeight = 32;
// The cache is trimmed of unused pictures only once it holds this many.
inline constexpr int32_t kCharSetsKept = 20;

// Facings of a character, the rows of its cells.
enum TCharacterFacing : int32_t { cfFacingUp = 0, cfFacingRight = 1, cfFacingDown = 2, cfFacingLeft = 3 };

// The 24x32 cell of a character, pattern and facing in a sheet. The walk cycle 0, 1, 2, 1 is written as
// patterns 0..3, so pattern 3 shows column 1, as does any pattern outside 0..3; a facing outside 0..3
// shows row 0.
TRect CharacterCellRect(int32_t charIndex, int32_t direction, int32_t pattern);

class TVekCharSetGraphic : public IMapCharSetCache {
 public:
  TVekCharSetGraphic() = default;
  ~TVekCharSetGraphic() override;
  TVekCharSetGraphic(const TVekCharSetGraphic&) = delete;
  TVekCharSetGraphic& operator=(const TVekCharSetGraphic&) = delete;

  // Frees every sheet, empties the cache and sets the three drawing fields back.
  void Clear();
  void ClearUsedMarks() override;
  // From the first entry, every unused one is freed once at least kCharSetsKept pictures are cached;
  // the last entry always stays. Later entries move down to fill the gaps.
  void PurgeUnused() override;
  // The cache index of a picture, marked used; an absent one is appended and loaded from "CharSet". A
  // picture that cannot be read raises, and its entry stays with a cleared sheet (no second try).
  int32_t Acquire(const std::string& name) override;
  // The cache index of a name (ASCII letters without regard to case), -1 when absent.
  int32_t IndexOf(const std::string& name) const;
  // The cached sheet; nullptr outside the cache.
  TTavlenSheet* GetSheet(int32_t index) const;
  int32_t Count() const { return static_cast<int32_t>(Names.size()); }
  bool IsUsed(int32_t index) const;

  // Draws the cell of a character with (x, y) its foot point, the cell's bottom centre. bushDepth 1 and
  // 2 draw the bottom 11 or 16 rows at half opacity, 3 the whole cell; other depths draw nothing, as
  // do a sheet index outside the cache and a character outside 0..7. reserved is not used.
  void DrawCharacter(TTavlenBoard& board, int32_t x, int32_t y, int32_t sheetIndex, int32_t charIndex,
                     int32_t direction, int32_t pattern, int32_t bushDepth, int32_t reserved);

  std::vector<std::string> Names;
  std::vector<std::unique_ptr<TTavlenSheet>> Sheets;
  std::vector<bool> UsedMarks;
  // Set by the callers before drawing.
  bool ColorKey = false;
  int32_t Transparency = 0;  // 0..7, opacity 255 - 30 x Transparency
  bool Grayscale = false;

 private:
  void Delete(size_t index);
};

}  // namespace qw
