#include "scenes/VS_Stubs.h"

#include "media/TavlenDraw.h"

namespace qw {

TVekFieldScene* VekFieldScene = nullptr;
TVekMenuScene* VekMenuScene = nullptr;
TVekShopScene* VekShopScene = nullptr;
TVekNameScene* VekNameScene = nullptr;
TVekSaveFileScene* VekSaveFileScene = nullptr;
TVekDebugScene* VekDebugScene = nullptr;

void TVekStubScene::Reset() {
  TVekScene::Reset();
  Frames = 0;
}

void TVekStubScene::Draw() {
  TTavlenBoard& board = MainDraw->Board();
  board.FillRect(board.BoundsRect(), 0);
}

}  // namespace qw
