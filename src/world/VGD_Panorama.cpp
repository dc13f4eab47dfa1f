/*
 * Keeps one picture's scroll position in 1/32 pixel and copies it to a board in 16x16 pieces.
 * Setup stores the settings, and loading then builds a sheet with a repeated margin, which lets a
 * piece cross the picture's edge in a single copy. An axis is moved by scroll calls and
 * auto-scroll, or Reposition derives it from the map's camera when it neither scrolls nor loops.
 * Width and Height must be set before a position is, because positions wrap at the picture's size.
 */
#include "world/VGD_Panorama.h"

#include <algorithm>

#include "data/RuntimeData.h"
#include "media/TavlenDraw.h"
#include "world/VGD_Map.h"
#include "world/WorldGlobals.h"

namespace qw {

namespace {

constexpr int32_t kSubPixels = 32;     // scroll positions are 1/32 pixel
constexpr int32_t kScreenWidth = 320;  // pixels
constexpr int32_t kScreenHeight = 240;
constexpr int32_t kScreenColumns = 20;  // tiles
constexpr int32_t kScreenRows = 15;
constexpr int32_t kTilePixels = 16;
// 2^30 is the largest power of two that an int32_t holds.
constexpr int32_t kMaxSpeedShift = 30;

// The modulo that is never negative; 0 for a modulus of 0 or below.
int32_t Wrap(int64_t value, int64_t modulus) {
  if (modulus <= 0) {
    return 0;
  }
  const int64_t r = value % modulus;
  return static_cast<int32_t>(r < 0 ? r + modulus : r);
}

// Auto-scroll distance of a speed: 2^|s| thirty-seconds of a pixel.
int32_t SpeedStep(int32_t speed) {
  // Negating in 64 bits keeps the lowest int32_t value from overflowing. Speeds 3 and -3 both give
  // 8 units, a quarter of a pixel.
  const int32_t shift = std::min(speed < 0 ? -static_cast<int64_t>(speed) : speed, int64_t{kMaxSpeedShift});
  return int32_t{1} << shift;
}

// Where a fixed axis lies when it follows the camera in proportion: extent is how far the map reaches
// past the screen, room how far the picture does (pixels).
int32_t FollowingScroll(int32_t mapTiles, int32_t screenTiles, int32_t picture, int32_t screen,
                        int32_t camera, bool follow) {
  const int64_t extent = (int64_t{mapTiles} - screenTiles) * kTilePixels;
  const int64_t room = std::max<int64_t>(0, int64_t{picture} - screen);
  // Taking the smaller of the two keeps the picture from travelling farther than the map does.
  const int64_t c = std::min(extent, room);
  // A map no larger than the screen has no camera travel to follow.
  if (extent <= 0 || !follow) {
    return 0;
  }
  // The camera counts 1/256 tile, which is 1/16 pixel, so doubling it gives 1/32 pixel. A 40-tile
  // map has an extent of 320 and a 480-pixel picture a room of 160; with the camera at its far
  // end, 5120, the result is 160 * 5120 * 2 / 320 = 5120, or 160 pixels.
  return static_cast<int32_t>(std::clamp<int64_t>(c * camera * 2 / extent, INT32_MIN, INT32_MAX));
}

}  // namespace

void TVekgPanorama::DescribeField(int32_t, TCatalogVarData&, bool) {}

void TVekgPanorama::SetDefaults() {
  ScrollX = 0;
  ScrollY = 0;
  Width = 0;
  Height = 0;
}

// The picture is loaded again from the Name and Enabled held at this moment, as no field here is
// read from the stream.
void TVekgPanorama::LoadFromStream(TStream& stream) {
  TCatalogBaseItem::LoadFromStream(stream);
  LoadPicture();
}

// Only stores the settings. The sheet and its size stay as they were until LoadPicture runs.
void TVekgPanorama::Setup(const std::string& name, bool enabled, bool hScroll, bool vScroll, bool hAuto,
                          bool vAuto, bool loopsH, bool loopsV, bool colourKey, bool followCamera,
                          int32_t hSpeed, int32_t vSpeed, int32_t mapWidth, int32_t mapHeight) {
  Name = name;
  Enabled = enabled ? 1 : 0;
  HScroll = hScroll ? 1 : 0;
  VScroll = vScroll ? 1 : 0;
  HAuto = hAuto ? 1 : 0;
  VAuto = vAuto ? 1 : 0;
  LoopsH = loopsH ? 1 : 0;
  LoopsV = loopsV ? 1 : 0;
  Sheet.ColorKey = colourKey;
  FollowCamera = followCamera ? 1 : 0;
  HSpeed = hSpeed;
  VSpeed = vSpeed;
  MapWidth = mapWidth;
  MapHeight = mapHeight;
}

void TVekgPanorama::SetScrollX(int32_t x) {
  // With no picture the modulus is 0 and the position becomes 0.
  ScrollX = Wrap(x, int64_t{Width} * kSubPixels);
}

void TVekgPanorama::SetScrollY(int32_t y) {
  ScrollY = Wrap(y, int64_t{Height} * kSubPixels);
}

// An axis that does not scroll is placed by the camera instead of moved by n. For a 320-pixel
// picture, 64 units left of 0 wraps to 10240 - 64 = 10176.
void TVekgPanorama::ScrollLeft(int32_t n) {
  if (HScroll != 0) {
    SetScrollX(Wrap(int64_t{ScrollX} - n, int64_t{Width} * kSubPixels));
  } else {
    Reposition();
  }
}

void TVekgPanorama::ScrollRight(int32_t n) {
  if (HScroll != 0) {
    SetScrollX(Wrap(int64_t{ScrollX} + n, int64_t{Width} * kSubPixels));
  } else {
    Reposition();
  }
}

void TVekgPanorama::ScrollUp(int32_t n) {
  if (VScroll != 0) {
    SetScrollY(Wrap(int64_t{ScrollY} - n, int64_t{Height} * kSubPixels));
  } else {
    Reposition();
  }
}

void TVekgPanorama::ScrollDown(int32_t n) {
  if (VScroll != 0) {
    SetScrollY(Wrap(int64_t{ScrollY} + n, int64_t{Height} * kSubPixels));
  } else {
    Reposition();
  }
}

void TVekgPanorama::AutoScroll() {
  if (HScroll != 0 && HAuto != 0) {
    // A negative speed raises the position and a positive one lowers it. Speed 0 has to be left
    // out here, since SpeedStep would give 1 for it.
    if (HSpeed < 0) {
      ScrollRight(SpeedStep(HSpeed));
    } else if (HSpeed > 0) {
      ScrollLeft(SpeedStep(HSpeed));
    }
  }
  if (VScroll != 0 && VAuto != 0) {
    if (VSpeed < 0) {
      ScrollDown(SpeedStep(VSpeed));
    } else if (VSpeed > 0) {
      ScrollUp(SpeedStep(VSpeed));
    }
  }
}

void TVekgPanorama::LoadFrom(const std::string& name, const char* folder) {
  // The blank picture still gets its 16-pixel margin, without which DrawPieceOn would refuse it.
  if (name.empty()) {
    Width = kPieceSize;
    Height = kPieceSize;
    Sheet.SetSize(2 * kPieceSize, 2 * kPieceSize);
    Sheet.Clear();
    Reposition();
    return;
  }
  TTavlenSheet image;
  image.AutoSize = true;
  const std::unique_ptr<TStream> stream = OpenGameFile(FindAsset(name, folder, ImageExts));
  image.LoadFromStreamAt(*stream, Point(0, 0), true);
  Width = image.Width();
  Height = image.Height();
  // A size of 0 would make the remainders below divide by zero.
  if (Width <= 0 || Height <= 0) {
    Width = 0;
    Height = 0;
    Sheet.SetSize(0, 0);
    return;
  }
  // A margin of 16 pixels repeats the picture's left columns and top rows, so that any 16x16 piece can
  // be copied without wrapping; a picture smaller than the margin repeats as often as it takes.
  Sheet.SetSize(Width + kPieceSize, Height + kPieceSize);
  Sheet.Palette = image.Palette;
  for (int32_t y = 0; y < Sheet.Height(); ++y) {
    const uint8_t* source = image.ScanLine(y % Height);
    uint8_t* target = Sheet.ScanLine(y);
    // A picture 8 pixels wide fills a 24-pixel row three times over.
    for (int32_t x = 0; x < Sheet.Width(); ++x) {
      target[x] = source[x % Width];
    }
  }
  Sheet.UpdateColorTable();
  Reposition();
}

void TVekgPanorama::LoadPicture() {
  if (Enabled == 0) {
    Width = 0;
    Height = 0;
    Sheet.SetSize(0, 0);
    return;
  }
  LoadFrom(Name, "Panorama");
}

// Does not look at Enabled, but drawing does, so Enabled must be set for the frame to appear.
void TVekgPanorama::LoadFrame(const std::string& name) {
  Width = 0;
  Height = 0;
  Sheet.SetSize(0, 0);
  LoadFrom(name, "Frame");
}

void TVekgPanorama::Reposition() {
  const int32_t cameraX = VekgMap != nullptr ? VekgMap->CameraX : 0;
  const int32_t cameraY = VekgMap != nullptr ? VekgMap->CameraY : 0;
  // A scrolling or looping axis keeps the position it has.
  if (HScroll == 0 && LoopsH == 0) {
    SetScrollX(FollowingScroll(MapWidth, kScreenColumns, Width, kScreenWidth, cameraX, FollowCamera != 0));
  }
  if (VScroll == 0 && LoopsV == 0) {
    SetScrollY(FollowingScroll(MapHeight, kScreenRows, Height, kScreenHeight, cameraY, FollowCamera != 0));
  }
}

void TVekgPanorama::DrawPiece(int32_t x, int32_t y, int32_t shakeX, int32_t shakeY) {
  if (MainDraw != nullptr && MainDraw->HasBoard()) {
    DrawPieceOn(MainDraw->Board(), x, y, shakeX, shakeY);
  }
}

void TVekgPanorama::DrawPieceOn(TTavlenBoard& board, int32_t x, int32_t y, int32_t shakeX, int32_t shakeY) {
  // The copy may start at any column up to Width - 1 and run 16 further, so the sheet must be
  // larger than the picture by the margin.
  if (Enabled == 0 || Width < 1 || Height < 1 || Sheet.Width() < Width + kPieceSize ||
      Sheet.Height() < Height + kPieceSize) {
    return;
  }
  // Adding x keeps neighbouring pieces joined. At scroll 10176 in a 320-pixel picture, the piece
  // at x = 0 starts at column 318 and runs into the margin, and the one at x = 16 starts at column
  // 14.
  const int32_t sx = Wrap(int64_t{ScrollX / kSubPixels} + Width + x - shakeX, Width);
  const int32_t sy = Wrap(int64_t{ScrollY / kSubPixels} + Height + y - shakeY, Height);
  board.Draw(x, y, Sheet, Rect(sx, sy, sx + kPieceSize, sy + kPieceSize));
}

}  // namespace qw
