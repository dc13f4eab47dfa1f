// The scrolling picture behind the map, and the battle background's layers.
#pragma once

#include <cstdint>
#include <string>

#include "data/Catalog.h"
#include "media/TavlenBoard.h"
#include "media/TavlenSheet.h"

namespace qw {

class TVekgPanorama : public TCatalogBaseItem {
 public:
  static constexpr int32_t kPieceSize = 16;

  TVekgPanorama() { SetDefaults(); }
  // No chunks: a loaded game takes the panorama from the map.
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;
  void LoadFromStream(TStream& stream) override;

  void Setup(const std::string& name, bool enabled, bool hScroll, bool vScroll, bool hAuto, bool vAuto,
             bool loopsH, bool loopsV, bool colourKey, bool followCamera, int32_t hSpeed, int32_t vSpeed,
             int32_t mapWidth, int32_t mapHeight);
  void SetScrollX(int32_t x);
  void SetScrollY(int32_t y);
  void ScrollLeft(int32_t n);
  void ScrollRight(int32_t n);
  void ScrollUp(int32_t n);
  void ScrollDown(int32_t n);
  void AutoScroll();
  void LoadPicture();
  void LoadFrame(const std::string& name);
  void Reposition();
  // The 16x16 piece behind the screen cell at (x, y), onto the screen board.
  void DrawPiece(int32_t x, int32_t y, int32_t shakeX, int32_t shakeY);
  void DrawPieceOn(TTavlenBoard& board, int32_t x, int32_t y, int32_t shakeX, int32_t shakeY);

  int32_t ScrollX = 0;  // 1/32 pixel, 0 .. Width x 32 - 1
  int32_t ScrollY = 0;
  TTavlenSheet Sheet;
  int32_t Width = 0;
  int32_t Height = 0;
  std::string Name;
  uint8_t Enabled = 0;
  uint8_t HScroll = 0;
  uint8_t VScroll = 0;
  uint8_t HAuto = 0;
  uint8_t VAuto = 0;
  uint8_t LoopsV = 0;
  uint8_t LoopsH = 0;
  uint8_t FollowCamera = 0;
  int32_t HSpeed = 0;
  int32_t VSpeed = 0;
  int32_t MapWidth = 0;
  int32_t MapHeight = 0;

 private:
  void LoadFrom(const std::string& name, const char* folder);
};

}  // namespace qw
