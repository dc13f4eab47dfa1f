// The battle animation that each side plays on its battlers: start, the frame step (two battle frames
// per animation frame), target flashes and shakes, screen flash and shake, sounds and the end.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "media/GR_Animation.h"

namespace qw {

class TVekgUnitItem;

// target: 0 or more a position on the side, -1 every battler of the side, -2 the whole screen
// without target effects.
inline constexpr int32_t kAnimationAllTargets = -1;
inline constexpr int32_t kAnimationScreen = -2;

// Frames an animation of frameCount frames runs: the earlier of twice its frames and, for the screen
// target, twice its timing length.
int32_t AnimationRunFrames(int32_t frameCount, int32_t timingLength, int32_t target);

class TBattleAnimationPlayer {
 public:
  TBattleAnimationPlayer();
  ~TBattleAnimationPlayer();

  // animationId 0 clears the graphic; a non-zero id is looked up in the database.
  void Start(int32_t animationId, int32_t mirror, int32_t target);
  void Stop() { Running = false; }
  // One battle frame. monsterSide: the id-0 rule of the monster side (the enemy-attack sound and 20
  // frames); battlerAt gives the side's battler at a position (nullptr for none), count the number of
  // positions.
  void Update(bool monsterSide, const std::function<TVekgUnitItem*(int32_t)>& battlerAt, int32_t count);
  int32_t FrameCount() const;

  std::unique_ptr<TVekAnimationGraphic> Graphic;
  int32_t AnimationId = 0;
  int32_t Target = 0;
  int32_t Counter = 0;
  bool Running = false;
};

}  // namespace qw
