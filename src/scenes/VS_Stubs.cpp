/*
 * Zeroes the frame count on reset and fills the whole board with colour 0.
 */
#include "scenes/VS_Stubs.h"

#include "media/TavlenDraw.h"

namespace qw {

void TVekStubScene::Reset() {
  TVekScene::Reset();
  Frames = 0;
}

void TVekStubScene::Draw() {
  TTavlenBoard& board = MainDraw->Board();
  board.FillRect(board.BoundsRect(), 0);
}

}  // namespace qw
