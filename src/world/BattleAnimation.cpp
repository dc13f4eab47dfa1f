/*
 * Plays one animation at a time as a counter that the battle advances once per frame. Start loads
 * the graphic and rewinds the counter; each Update then turns the counter into an animation frame
 * and starts that frame's flashes, shakes and sounds on the screen and the battlers. Running tells
 * the caller when it is over. Id 0 has no graphic and takes a separate path through Update.
 */
#include "world/BattleAnimation.h"

#include <algorithm>

#include "data/VD_Animation.h"
#include "world/UnitContext.h"
#include "world/VGD_Unit.h"

namespace qw {

int32_t AnimationRunFrames(int32_t frameCount, int32_t timingLength, int32_t target) {
  // Negative counts are taken as 0. Ten frames run for 20, but on the screen target with a timing
  // length of 6 they stop at 12.
  const int32_t frames = 2 * std::max(0, frameCount);
  if (target == kAnimationScreen) {
    return std::min(frames, 2 * std::max(0, timingLength));
  }
  return frames;
}

TBattleAnimationPlayer::TBattleAnimationPlayer() : Graphic(std::make_unique<TVekAnimationGraphic>()) {}

TBattleAnimationPlayer::~TBattleAnimationPlayer() = default;

void TBattleAnimationPlayer::Start(int32_t animationId, int32_t mirror, int32_t target) {
  AnimationId = animationId;
  Target = target;
  Counter = 0;
  if (animationId != 0) {
    Graphic->SetAnimation(&VekAnimation->GetById(animationId), mirror, target == kAnimationScreen);
  } else {
    Graphic->Clear();
    Graphic->Animation = nullptr;
  }
  // Set for id 0 as well, so that Update can play the monster side's pause or end the party side's
  // turn at its first step.
  Running = true;
}

int32_t TBattleAnimationPlayer::FrameCount() const {
  return Graphic->Animation ? Graphic->Animation->PatternCount() : 0;
}

void TBattleAnimationPlayer::Update(bool monsterSide, const std::function<TVekgUnitItem*(int32_t)>& battlerAt,
                                    int32_t count) {
  if (!Running) {
    return;
  }
  if (AnimationId == 0) {
    // The monster side's plain attack: a sound and a pause. The party side has no such rule and ends.
    if (!monsterSide) {
      Running = false;
      return;
    }
    ++Counter;
    if (Counter == 1) {
      PlayEnemyAttackSound();
    }
    if (Counter >= 20) {
      Running = false;
    }
    return;
  }
  ++Counter;
  // The counter is raised before this test, so the final step shows nothing: with 10 frames, steps
  // 1 to 19 play and step 20 ends. An animation without frames ends on its first step.
  if (Counter >= AnimationRunFrames(FrameCount(), Graphic->TimingLength(), Target)) {
    Running = false;
    return;
  }
  // Step 1 gives frame 0, steps 2 and 3 frame 1, steps 18 and 19 frame 9, so frame 0 is on for a
  // single step.
  const int32_t frame = Counter / 2;
  const TAnimationFlash screen = Graphic->GetScreenFlash(frame);
  ScreenStartFlash(screen.Red, screen.Green, screen.Blue, screen.Level, 0, 0);
  const TAnimationFlash flash = Graphic->GetTargetFlash(frame);
  const int16_t shake = Graphic->GetShake(frame);
  auto affect = [&](TVekgUnitItem* unit) {
    if (!unit) {
      return;
    }
    unit->StartFlash(flash.Red, flash.Green, flash.Blue, flash.Level, 0);
    // Shake 1 moves the targets; shake 2, handled below, moves the screen once however many
    // targets there are.
    if (shake == 1) {
      unit->StartShake(3, 4, 30);
    }
  };
  if (Target >= 0) {
    affect(battlerAt(Target));
  } else if (Target == kAnimationAllTargets) {
    for (int32_t i = 0; i < count; ++i) {
      affect(battlerAt(i));
    }
  }
  if (shake == 2) {
    ScreenStartShake(3, 4, 30, 0);
  }
  // Odd steps only, so a frame that lasts two steps sounds once: step 3 plays frame 1 and step 2
  // does not.
  if (Counter % 2 == 1) {
    Graphic->PlayFrameSounds(frame);
  }
}

}  // namespace qw
