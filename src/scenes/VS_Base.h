// The base of every scene: the frame step of a scene's own loops, brightness fades, the white flash and
// the screen transitions between an old-screen and a new-screen board.
#pragma once

#include <cstdint>

#include "media/TavlenBoard.h"

namespace qw {

// Screen transitions by number, as the database and the scripts store them.
enum TTransitionType : uint8_t {
  ttFade = 0,
  ttRandomBlocks = 1,
  ttBlocksDown = 2,
  ttBlocksUp = 3,
  ttBlinds = 4,
  ttHorizontalStripes = 5,
  ttVerticalStripes = 6,
  ttOutsideIn = 7,
  ttInsideOut = 8,
  ttScrollUp = 9,
  ttScrollDown = 10,
  ttScrollLeft = 11,
  ttScrollRight = 12,
  ttSplitTopBottom = 13,
  ttSplitLeftRight = 14,
  ttQuarters = 15,
  ttZoom = 16,
  ttMosaic = 17,
  ttWave = 18,
  ttInstant = 19,
  // No transition, to the callers that test for it; as a transition it shows the display unchanged.
  ttNone = 20,
};

inline constexpr int32_t kScreenWidth = 320;
inline constexpr int32_t kScreenHeight = 240;
// Frames of every stepped transition and of the cross-fade.
inline constexpr int32_t kTransitionSteps = 41;

// Every scene draws the whole picture into the display board (MainDraw) in Draw; the frame loop calls the
// scene's own Update by scene id. All of it runs on the main thread; every frame a fade or transition runs
// ends in WaitFrame, so F12 and closing the window unwind out of it.
class TVekScene {
 public:
  TVekScene();
  virtual ~TVekScene() = default;
  TVekScene(const TVekScene&) = delete;
  TVekScene& operator=(const TVekScene&) = delete;

  // Clears both boards to black; every scene's override calls it first.
  virtual void Reset();
  // Paints the whole scene into the display board.
  virtual void Draw() = 0;

  // One frame of a scene's own loop: draw and present unless lagging, then wait for the frame.
  void RenderFrame();
  // Brightness toward 100 or 0 by step percent a frame; then draw, present and flush the input. A step
  // of 0 or less would never arrive and is taken as 1.
  void FadeIn(double step);
  void FadeOut(double step);
  // 41 frames blending OldScreen into NewScreen.
  void CrossFade();
  // One frame's picture from source into the display board; size below 1 is taken as 1.
  void DrawMosaic(const TTavlenBoard& source, int32_t size);
  void DrawWave(const TTavlenBoard& source, int32_t amplitude);
  // From OldScreen to NewScreen on the display board.
  void Transition(bool show, int32_t kind);
  // Shows the scene as it now draws, from whatever the display holds.
  void ShowScreen(int32_t kind);
  // Erases the scene to black; the black picture is not presented (the next present shows it).
  void EraseScreen(int32_t kind);
  // The double white flash: 20 frames.
  void Flash();

  TTavlenBoard OldScreen;
  TTavlenBoard NewScreen;

 protected:
  // Where the zoom transition centres: the party's sprite while the field runs, else the screen centre.
  virtual TPoint ZoomCentre();

 private:
  bool Lagging();
  void StepTransition(bool show, int32_t kind, int32_t step, const uint16_t* order);
  void DrawZoom(bool show, int32_t step);
};

// Per channel of RGB565 (5, 6 and 5 bits): (old x (256 - f) + new x (f + 1)) div 256.
uint16_t BlendRgb565(uint16_t oldPixel, uint16_t newPixel, int32_t f);
// The order in which the block transitions copy their 4800 blocks of 4x4 pixels (draws from Random).
void BuildBlockOrder(int32_t kind, uint16_t* order);

}  // namespace qw
