// Drawing of a character: an upper-layer tile, or its sprite cell with bush depth, its own flash, the
// screen's tint and flash, and the copies a small looping map shows.
#include <cmath>

#include "data/VD_Map.h"
#include "media/GR_CharSet.h"
#include "media/GR_ChipSet.h"
#include "media/TavlenDraw.h"
#include "world/VGD_Character.h"
#include "world/VGD_Map.h"
#include "world/VGD_Screen.h"
#include "world/VGD_System.h"

namespace qw {

// Forwards to the board overload, and does nothing while there is no main display or it holds no
// board.
void TVekgCharacter::Draw() {
  if (MainDraw != nullptr && MainDraw->HasBoard()) {
    Draw(MainDraw->Board());
  }
}

// Works out the foot point once, then takes one of two paths: an empty SpriteName draws a single
// chipset tile, any other name draws the sprite through DrawSpriteAt, up to four times on a small
// looping map.
void TVekgCharacter::Draw(TTavlenBoard& board) {
  if (Active == 0 || VekMap == nullptr || VekgMap == nullptr) {
    return;
  }
  const int32_t shakeX = VekgScreen != nullptr ? VekgScreen->ShakeX : 0;
  const int32_t shakeY = VekgScreen != nullptr ? VekgScreen->ShakeY : 0;
  const int32_t x = GetScreenX() + shakeX;
  // Screen y grows downward, so subtracting the jump height lifts the picture.
  const int32_t y = GetScreenY() + shakeY - GetJumpHeight();
  if (SpriteName.empty()) {
    auto* tiles = dynamic_cast<TVekChipSetGraphic*>(&VekMap->ChipSetGraphic());
    if (tiles == nullptr) {
      return;
    }
    tiles->SetTransparency(Transparency);
    const int32_t tick = VekgSystem != nullptr ? VekgSystem->FrameCount : 0;
    // Turns the foot point into the tile's top-left corner: a foot at (100, 80) draws the 16-pixel
    // tile from (92, 64).
    tiles->DrawTile(board, x - 8, y - 16, 16, false, kFirstUpperTileId + SpriteIndex, tick);
    // The chipset graphic belongs to the map, so the character's transparency must not stay on it
    // for later tile drawing.
    tiles->SetTransparency(0);
    return;
  }
  const int32_t bushDepth = GetBushDepth();
  DrawSpriteAt(board, x, y, bushDepth, true);
  const int32_t width = VekgMap->GetWidth();
  const int32_t height = VekgMap->GetHeight();
  // A copy lies one whole map length away: a looping map 20 tiles wide repeats the sprite 320
  // pixels to the right.
  const bool copyRight = VekgMap->LoopsHorizontally() && width <= 21;
  const bool copyDown = VekgMap->LoopsVertically() && height <= 16;
  if (copyRight) {
    DrawSpriteAt(board, x + width * 16, y, bushDepth, true);
    if (copyDown) {
      // The diagonal copy is needed only when both axes repeat.
      DrawSpriteAt(board, x + width * 16, y + height * 16, bushDepth, true);
    }
  }
  if (copyDown) {
    DrawSpriteAt(board, x, y + height * 16, bushDepth, true);
  }
}

// Reads VekMap unchecked, so callers must test it first, as Draw does.
void TVekgCharacter::DrawSpriteAt(TTavlenBoard& board, int32_t x, int32_t y, int32_t bushDepth,
                                  bool ownFlash) {
  auto* sprites = dynamic_cast<TVekCharSetGraphic*>(&VekMap->CharSetGraphic());
  if (sprites == nullptr) {
    return;
  }
  // Loaded now when the cache lacks it; a sheet that cannot be read raises.
  const int32_t sheetIndex = sprites->Acquire(SpriteName);
  if (TTavlenSheet* sheet = sprites->GetSheet(sheetIndex)) {
    if (ownFlash) {
      // FlashStrength is fractional; nearbyint rounds halves to even by default, so 2.5 becomes 2.
      sheet->ObjectColor.SetFlash(FlashRed, FlashGreen, FlashBlue,
                                  static_cast<int32_t>(std::nearbyint(FlashStrength)), true);
    }
    if (VekgScreen != nullptr) {
      sheet->ScreenColor.SetToneAndFlash(VekgScreen->GetTintRed(), VekgScreen->GetTintGreen(),
                                         VekgScreen->GetTintBlue(), VekgScreen->GetTintSaturation(),
                                         VekgScreen->FlashRed, VekgScreen->FlashGreen, VekgScreen->FlashBlue,
                                         VekgScreen->GetFlashStrength(), true);
    }
  }
  sprites->Transparency = Transparency;
  sprites->DrawCharacter(board, x, y, sheetIndex, SpriteIndex, Facing, AnimFrame, bushDepth, 0);
}

}  // namespace qw
