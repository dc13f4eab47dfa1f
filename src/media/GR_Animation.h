// The pictures of one battle animation: its cell picture and a mirrored copy, the flash and shake of
// every frame worked out in advance, the drawing of a frame's cells, and the sounds timed to a frame.
// The owners (heroes, monsters, the battle scene, the map's animation) step the frame number
// themselves and apply the flashes and shakes to their targets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/VD_Animation.h"
#include "media/TavlenBoard.h"
#include "media/TavlenSheet.h"

namespace qw {

// A flash colour of 5-bit components and its level, 0 (none) .. 31.
struct TAnimationFlash {
  int32_t Red = 0;
  int32_t Green = 0;
  int32_t Blue = 0;
  int32_t Level = 0;
  bool operator==(const TAnimationFlash&) const = default;
};

class TVekAnimationGraphic {
 public:
  static constexpr int32_t CellSize = 96;
  static constexpr int32_t LargeCellSize = 128;
  static constexpr int32_t CellsPerRow = 5;
  // Entries past the last frame, so that the effects of a timing on the last frame can fade out.
  static constexpr int32_t ExtraFrames = 10;
  static constexpr int32_t FlashFrames = 6;
  static constexpr int32_t MaxTimingLength = 20;

  TVekAnimationGraphic();
  TVekAnimationGraphic(const TVekAnimationGraphic&) = delete;
  TVekAnimationGraphic& operator=(const TVekAnimationGraphic&) = delete;

  // Forgets the picture and the mirroring.
  void Clear();
  // The animation (not owned, may be nullptr) and its mirroring (1: mirrored); loads its picture when
  // the name changed and rebuilds the effects, all zero with noEffects; without an animation the
  // effects are left as they are.
  void SetAnimation(TVekAnimationItem* animation, int32_t mirror, bool noEffects);
  // Loads the cell picture from "Battle" ("Battle2" for large cells) when the name differs from the
  // last one. A name that finds no file leaves the sheets cleared; a file that cannot be read raises,
  // the name staying stored.
  void LoadGraphic(const std::string& fileName);
  void BuildEffects(bool noEffects);

  // The visible cells of frame (0-based), in their order, centred on x, y plus their offsets.
  void DrawFrame(TTavlenBoard& board, int32_t x, int32_t y, int32_t frame, bool large);
  // Cell number cell (0-based) of frame; with useFlash the frame's screen flash colours it too.
  void DrawCell(TTavlenBoard& board, int32_t x, int32_t y, int32_t frame, int32_t cell, bool useFlash,
                bool large);
  // The same with a flash of the cells themselves (a monster's hit flash), strength 0..32.
  void DrawFrameFlashed(TTavlenBoard& board, int32_t x, int32_t y, int32_t frame, int32_t red, int32_t green,
                        int32_t blue, double strength, bool large);
  void DrawCellFlashed(TTavlenBoard& board, int32_t x, int32_t y, int32_t frame, int32_t cell, int32_t red,
                       int32_t green, int32_t blue, double strength, bool useFlash, bool large);

  // The sounds of the timings on frame number frame + 1, except "(OFF)".
  void PlayFrameSounds(int32_t frame);
  // The entries of frame 0 .. frame count + 9; any other frame gives no flash and no shake.
  void GetTargetFlash(int32_t frame, TAnimationFlash& flash) const;
  void GetScreenFlash(int32_t frame, TAnimationFlash& flash) const;
  TAnimationFlash GetTargetFlash(int32_t frame) const;
  TAnimationFlash GetScreenFlash(int32_t frame) const;
  // 0 none, 1 shake the target, 2 shake the screen.
  int16_t GetShake(int32_t frame) const;
  // 0 without timings, else the last timing's frame number, at most 20.
  int32_t TimingLength() const;

  TVekAnimationItem* Animation = nullptr;
  std::string FileName;
  TTavlenSheet Sheet;
  TTavlenSheet MirrorSheet;
  std::vector<TAnimationFlash> TargetFlash;
  std::vector<TAnimationFlash> ScreenFlash;
  std::vector<int16_t> Shake;
  int32_t Mirror = 0;

 private:
  // MirrorSheet := Sheet with every cell mirrored in place.
  void BuildMirror(int32_t cellSize);
  void DrawFrameWith(TTavlenBoard& board, int32_t x, int32_t y, int32_t frame, bool large,
                     const TAnimationFlash* cellFlash);
  void DrawCellWith(TTavlenBoard& board, int32_t x, int32_t y, int32_t frame, int32_t cell, bool useFlash,
                    bool large, const TAnimationFlash* cellFlash);
  bool InEffects(int32_t frame) const { return frame >= 0 && frame < static_cast<int32_t>(Shake.size()); }
};

}  // namespace qw
