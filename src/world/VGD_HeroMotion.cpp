// A hero in battle: its pose and weapon pictures, the motion state machine that steps forward, swings
// each hand, delivers the hits at their frames and steps back, and the drawing of the figure.
#include <algorithm>
#include <cmath>

#include "data/RuntimeData.h"
#include "data/VD_Animation.h"
#include "data/VD_Animation2.h"
#include "data/VD_Battle.h"
#include "data/VD_Item.h"
#include "data/VD_Skill.h"
#include "data/VD_Status.h"
#include "world/BattleHost.h"
#include "world/UnitContext.h"
#include "world/VGD_Monster.h"
#include "world/VGD_Player.h"

namespace qw {

namespace {

// A strip holds three cells side by side, so pose sheets are 144 by 48 and weapon sheets 192 by
// 64. The drawing code subtracts half a cell, 24 or 32, which makes a hero's X and Y the centre of
// its figure.
constexpr int32_t kPoseCell = 48;
constexpr int32_t kWeaponCell = 64;

// Cell j of the mirrored strip is cell j of the plain strip flipped.
void MirrorCells(const TTavlenSheet& plain, TTavlenSheet& mirrored, int32_t cell) {
  // Size and palette must match first, since the loop copies raw palette indexes at the same row
  // positions.
  mirrored.SetSize(plain.Width(), plain.Height());
  mirrored.Palette = plain.Palette;
  mirrored.UpdateColorTable();
  for (int32_t y = 0; y < plain.Height(); ++y) {
    const uint8_t* from = plain.ScanLine(y);
    uint8_t* to = mirrored.ScanLine(y);
    for (int32_t x = 0; x < plain.Width(); ++x) {
      // The flip stays inside one cell, so PoseCell picks the same step in both strips. With cell
      // 48 and x 50, left is 48 and the pixel goes to 48 + (47 - 2) = 93. A last cell cut short by
      // the picture's edge is flipped within its own width.
      const int32_t left = x / cell * cell;
      const int32_t width = std::min(cell, plain.Width() - left);
      to[left + (width - 1 - (x - left))] = from[x];
    }
  }
}

void LoadStrip(TTavlenSheet& sheet, const std::string& name, const char* folder, int32_t top, int32_t width,
               int32_t height) {
  // The sheet's size is fixed before loading, so the strip keeps the cell layout that the drawing
  // code counts on; top selects the row of the picture to take.
  sheet.AutoSize = false;
  sheet.SetSize(width, height);
  LoadAssetPicture(sheet, name, folder, 0, top);
}

const TVekAnimation2Item* BattlerSet(int32_t id) {
  return VekAnimation2 ? VekAnimation2->FindById(id) : nullptr;
}

int32_t AnimationFrames(const TVekAnimationGraphic& graphic) {
  // A graphic without an animation counts 0 frames, which makes IsPoseDone true at once, because
  // its limit is then -2.
  return graphic.Animation ? graphic.Animation->PatternCount() : 0;
}

bool MonsterAnimationRunning() {
  return VekgMonster && VekgMonster->Animation.Running;
}

}  // namespace

// ---- Graphics ----

const TVekCBADataItem* TVekgPlayerItem::WeaponEntry(int32_t hand) const {
  // The lookup takes an item of any kind. Callers that need a real weapon test for ikWeapon
  // themselves.
  const TVekItemItem* item = SlotItem(hand);
  return item ? item->BattleAnimations.FindById(Id) : nullptr;
}

int32_t TVekgPlayerItem::HeroBattleAnimationPose(int32_t skillId) const {
  const TVekSkillItem* skill = VekSkill ? VekSkill->FindById(skillId) : nullptr;
  const TVekCBADataItem* entry = skill ? skill->BattleAnimations.FindById(Id) : nullptr;
  return entry ? entry->Pose : 0;
}

// The plain sheets are all filled before the mirrored ones are made from them. Each hand owns four
// weapon sheets: weapon, mirrored weapon, projectile, mirrored projectile, so the second hand's
// projectile is sheet 1 * 4 + 2 = 6.
void TVekgPlayerItem::BuildBattleSprites() {
  ApplyEquipmentStatuses();
  const TVekAnimation2Item* set = BattlerSet(GetBattlerAnimation());
  for (int32_t pose = 0; pose < kPoseCount; ++pose) {
    const TVekBattleMyCharacterItem* entry = set ? set->Poses.ItemByIndex(pose) : nullptr;
    LoadStrip(*PoseSheets[pose], entry ? entry->FileName : std::string(), "BattleCharSet",
              entry ? entry->CellTop() : 0, kPoseCell * 3, kPoseCell);
  }
  for (int32_t i = 0; i < kWeaponSheets; ++i) {
    WeaponSheets[i]->AutoSize = false;
    WeaponSheets[i]->SetSize(kWeaponCell * 3, kWeaponCell);
    // Clearing comes first because a hand without a matching weapon entry loads nothing below and
    // would otherwise keep the picture of an earlier build.
    WeaponSheets[i]->Clear();
  }
  for (int32_t hand = 0; hand < 2; ++hand) {
    const TVekItemItem* item = SlotItem(hand);
    // An item in the second hand that is no weapon gets no picture here.
    if (!item || (hand == 1 && item->Kind != ikWeapon)) {
      continue;
    }
    const TVekCBADataItem* entry = WeaponEntry(hand);
    if (!entry || !set) {
      continue;
    }
    if (entry->WeaponIndex >= 0) {
      if (const TVekCBAWeaponItem* weapon = set->Weapons.ItemByIndex(entry->WeaponIndex)) {
        LoadStrip(*WeaponSheets[hand * 4], weapon->FileName, "BattleWeapon", weapon->CellTop(),
                  kWeaponCell * 3, kWeaponCell);
      }
    }
    if (entry->Ranged && entry->ProjectileIndex >= 0) {
      if (const TVekCBAWeaponItem* weapon = set->Weapons.ItemByIndex(entry->ProjectileIndex)) {
        LoadStrip(*WeaponSheets[hand * 4 + 2], weapon->FileName, "BattleWeapon", weapon->CellTop(),
                  kWeaponCell * 3, kWeaponCell);
      }
    }
  }
  // Pose p has its mirrored twin at kPoseCount + p, the index DrawPose uses when Facing is not 0.
  // Among the weapon sheets the twin is the next odd index.
  for (int32_t pose = 0; pose < kPoseCount; ++pose) {
    MirrorCells(*PoseSheets[pose], *PoseSheets[kPoseCount + pose], kPoseCell);
  }
  for (int32_t i = 0; i < kWeaponSheets; i += 2) {
    MirrorCells(*WeaponSheets[i], *WeaponSheets[i + 1], kWeaponCell);
  }
}

void TVekgPlayerItem::SetBattleAnimation(int32_t animationId, int32_t mirror) {
  // A new motion invalidates the remembered id, so the animation starts again from frame 0 even
  // when both motions show the same one.
  if (Motion != PoseMotion) {
    PoseMotion = Motion;
    PoseAnimationId = -1;
  }
  PoseGraphic->Mirror = mirror;
  if (animationId != PoseAnimationId) {
    PoseAnimationId = animationId;
    PoseFrame = 0;
    TVekAnimationItem* animation =
        animationId > 0 && VekAnimation ? VekAnimation->FindById(animationId) : nullptr;
    if (animation) {
      PoseGraphic->SetAnimation(animation, mirror, false);
    } else {
      // Dropping the animation pointer as well makes AnimationFrames return 0 instead of the
      // length of the previous animation.
      PoseGraphic->Clear();
      PoseGraphic->Animation = nullptr;
    }
  }
}

int32_t TVekgPlayerItem::PoseOfMotion() const {
  // The result indexes PoseSheets and the set's Poses. The two hands trade poses 1 and 2 with
  // Facing, as the mirrored sheets swap left and right. Skill and status poses come from the data
  // and may be out of range, which DrawPose checks.
  switch (Motion) {
    case bmFirstHand:
      return Facing == 0 ? 1 : 2;
    case bmSecondHand:
      return Facing == 0 ? 2 : 1;
    case bmUnused3:
      return 1;
    case bmWalkBack:
    case bmStepForward:
      return 8;
    case bmSkill:
      return HeroBattleAnimationPose(Action->SkillId);
    case bmItem:
      return 11;
    case bmDead:
      return 4;
    case bmDamaged:
      return 5;
    case bmStatus: {
      const int32_t top = GetTopStatus();
      const TVekStatusItem* status = top > 0 && VekStatus ? VekStatus->FindById(top) : nullptr;
      return status ? status->BattlePose : 0;
    }
    case bmDefend:
      return 7;
    case bmReturn:
    case bmEscape:
      return 9;
    case bmVictory:
      return 10;
    default:
      return 0;
  }
}

namespace {

bool Attacking(uint8_t motion) {
  return motion == bmFirstHand || motion == bmSecondHand;
}

}  // namespace

bool TVekgPlayerItem::HasPoseAnimation() const {
  // A weapon's own animation takes precedence over the pose entry, and ShownAnimation follows the
  // same order. The two must agree, because timing, stepping and drawing all branch on this result
  // while the animation loaded comes from the other.
  if (Attacking(Motion)) {
    const TVekItemItem* item = SlotItem(Motion == bmFirstHand ? 0 : 1);
    if (item && item->Kind == ikWeapon) {
      const TVekCBADataItem* entry = WeaponEntry(Motion == bmFirstHand ? 0 : 1);
      if (entry && entry->ShowsAnimation()) {
        return true;
      }
    }
  }
  const TVekAnimation2Item* set = BattlerSet(GetBattlerAnimation());
  const int32_t pose = PoseOfMotion();
  const TVekBattleMyCharacterItem* entry = set && pose >= 0 ? set->Poses.ItemByIndex(pose) : nullptr;
  return entry && entry->IsAnimation();
}

// ---- Motion ----

bool TVekgPlayerItem::SelectHand(int32_t hand) {
  // Loads the fields that UpdateHits and the projectile code read for this hand. It returns true
  // only for hand 0, when that slot holds a weapon or the other slot is empty, so an unarmed hero
  // still strikes with the first hand.
  CurrentHand = hand;
  WeaponRepeat = 0;
  ProjectilePath = 0;
  RangedTarget = 0;
  Ranged = false;
  const TVekItemItem* item = SlotItem(hand);
  if (item && item->Kind == ikWeapon) {
    if (const TVekCBADataItem* entry = WeaponEntry(hand)) {
      Ranged = entry->Ranged != 0;
      ProjectileSpeed = entry->ProjectileSpeed;
      WeaponRepeat = entry->Repeat;
    }
    ProjectilePath = item->ProjectilePath;
    RangedTarget = item->RangedTarget;
    // Centre flight (1) and one projectile per monster (2) need a weapon that attacks all;
    // otherwise the shot flies at the single chosen target.
    if (Ranged && !item->AttackAll && (RangedTarget == 1 || RangedTarget == 2)) {
      RangedTarget = 0;
    }
  }
  // MotionFrame grows by 2 an update, so flights of 40, 80 and 120 last 20, 40 and 60 updates.
  // Half of each is even too, which the exact comparison in UpdateHits relies on.
  FlightTime = ProjectileSpeed == 1 ? 80 : ProjectileSpeed == 2 ? 120 : 40;
  if (hand == 0) {
    const TVekItemItem* first = SlotItem(0);
    return (first && first->Kind == ikWeapon) || GetEquipment(1) == 0;
  }
  return false;
}

bool TVekgPlayerItem::IsPoseDone() {
  bool done;
  if (HasPoseAnimation()) {
    // PoseFrame counts two steps per animation frame. With 5 frames the limit is 8, the first step
    // of the last frame.
    done = PoseFrame >= 2 * AnimationFrames(*PoseGraphic) - 2;
  } else {
    // 60 counts are 30 updates, enough for three strip cells of 20 counts each.
    done = MotionFrame >= 60;
  }
  if (done) {
    // Asking has a side effect: a finished pose resets the counter for the motion that follows.
    MotionFrame = 0;
  }
  return done;
}

namespace {

// The pose or weapon animation a motion shows, or 0 for a strip.
int32_t ShownAnimation(const TVekgPlayerItem& hero, const TVekCBADataItem* weapon, int32_t pose) {
  if (Attacking(hero.Motion) && weapon && weapon->ShowsAnimation()) {
    return weapon->AnimationId;
  }
  const TVekAnimation2Item* set = BattlerSet(hero.GetBattlerAnimation());
  const TVekBattleMyCharacterItem* entry = set && pose >= 0 ? set->Poses.ItemByIndex(pose) : nullptr;
  return entry && entry->IsAnimation() ? entry->AnimationId : 0;
}

}  // namespace

// One update runs the timers, then the pose animation, then the choice of motion and its state
// machine, and last the strip cell. The cell comes last because the earlier steps may change both
// Motion and MotionFrame.
void TVekgPlayerItem::UpdateMotion() {
  if (!Present) {
    return;
  }
  UpdateEffects();
  if (DamageTimer > 0) {
    DamageTimer -= 4;
  }
  MotionFrame += 2;

  // The pose animation follows the motion here, so that frames not drawn still step it.
  const TVekItemItem* acting = SlotItem(Motion == bmFirstHand ? 0 : 1);
  const TVekCBADataItem* weapon =
      acting && acting->Kind == ikWeapon ? WeaponEntry(Motion == bmFirstHand ? 0 : 1) : nullptr;
  if (HasPoseAnimation()) {
    SetBattleAnimation(ShownAnimation(*this, weapon, PoseOfMotion()), Facing);
    const int32_t frames = AnimationFrames(*PoseGraphic);
    ++PoseFrame;
    // With 5 frames the count runs from 0 to 9. At 10 an attack, death or defence stays on 9, the
    // last frame, while other motions start over at 0.
    if (PoseFrame >= 2 * frames) {
      const bool holds =
          Motion == bmFirstHand || Motion == bmSecondHand || Motion == bmDead || Motion == bmDefend;
      PoseFrame = holds && frames > 0 ? 2 * frames - 1 : 0;
    }
    // Only the odd count of a frame's pair asks for its sounds; the even count stays silent.
    if (PoseFrame % 2 == 1) {
      PoseGraphic->PlayFrameSounds(PoseFrame / 2);
    }
  }

  // Once the battle is won the state machine no longer runs, and a hero whose top status is death
  // keeps its motion instead of cheering.
  if (BattleEndState() == 2) {
    if (GetTopStatus() != kDeathConditionId) {
      Motion = bmVictory;
    }
  } else {
    if (NextRow != Row) {
      const int32_t condition = BattleCondition();
      const bool leftward = condition == bcPincer || Facing == 0 || condition == bcBackAttack;
      const int32_t toFront = leftward ? -24 : 24;
      // Moving to row 0 adds toFront and moving to the other row takes it away. With leftward
      // true, X 240 becomes 216 on the way to row 0. HomeX follows, so that StepBack later ends at
      // the new place.
      X += NextRow == 0 ? toFront : -toFront;
      HomeX = X;
      Row = NextRow;
    }
    switch (Motion) {
      case bmItem:
      case bmDamaged:
        if (IsPoseDone()) {
          Motion = bmIdle;
        }
        break;
      case bmRowChange:
        Motion = bmIdle;
        break;
      case bmStatus:
      case bmDefend:
        if (ActingState == 2) {
          ActingState = 0;
        }
        break;
      case bmIdle:
      case bmPass:
        // The idle motions last one update and are then resolved: a status goes before defence,
        // and defence before the normal stance. Code that ends an action therefore just sets
        // bmIdle and leaves the choice to the next update.
        ActingState = 0;
        if (GetTopStatus() != 0) {
          Motion = bmStatus;
        } else if (Action->BasicKind == TBasicAction::baDefend) {
          Motion = bmDefend;
        } else {
          Motion = bmNormal;
        }
        break;
      case bmEscape:
        RunAway();
        break;
      default:
        break;
    }
    // Type 0 acts on the spot, while the other types travel between the home and step positions.
    if (MovementType == 0) {
      RunMotionType0();
    } else if (MovementType == 3) {
      RunMotionType3();
    } else {
      RunMotionType1And2();
    }
  }

  // Each cell lasts 20 counts, or 10 updates. Attacks and defence stop on cell 2, so count 70
  // gives step 3 but still shows cell 2; the others cycle through their table.
  const int32_t step = MotionFrame / 20;
  if (Motion == bmFirstHand || Motion == bmSecondHand || Motion == bmDefend) {
    PoseCell = std::min(step, 2);
  } else if (Motion == bmDamaged) {
    static constexpr int32_t cells[4] = {0, 1, 2, 2};
    // The remainder of a negative count is negative in C++, so adding 4 keeps the table index
    // between 0 and 3.
    PoseCell = cells[((step % 4) + 4) % 4];
  } else {
    static constexpr int32_t cells[4] = {0, 1, 2, 1};
    PoseCell = cells[((step % 4) + 4) % 4];
  }
}

namespace {

double StepArc(int32_t movementType, int32_t motionFrame) {
  if (movementType != 2) {
    return 0;
  }
  // Only movement type 2 hops. The angle is 0 at count 0, 128 at 25, and wraps to 0 at 50, so the
  // step out and the step back each take half a turn. The sine changes sign between them, which is
  // why StepForward subtracts the arc and StepBack adds it.
  return 16 * AngleSin(static_cast<uint8_t>((motionFrame * 128 / 25) & 0xFF));
}

}  // namespace

bool TVekgPlayerItem::StepForward() {
  const double arc = StepArc(MovementType, MotionFrame);
  // Linear travel over 25 counts: from HomeX 300 to StepX 260, count 10 gives 300 + 10 * -40 / 25
  // = 284.
  if (MotionFrame < 25) {
    X = HomeX + MotionFrame * (StepX - HomeX) / 25;
    Y = HomeY + (StepY - HomeY) * MotionFrame / 25 - static_cast<int32_t>(arc);
    return false;
  }
  if (MotionFrame >= 26) {
    // Arrival sets the exact target, removing what integer division and the arc left over, and
    // resets both counters for the hits.
    X = StepX;
    Y = StepY;
    MotionFrame = 0;
    PoseFrame = 0;
    return true;
  }
  return false;
}

bool TVekgPlayerItem::StepBack() {
  const double arc = StepArc(MovementType, MotionFrame);
  // The way back uses counts 25 to 50, so the caller must first set MotionFrame to 25, as Return
  // does. With HomeX 300 and StepX 260, count 35 gives -40 * 15 / 25 + 300 = 276.
  if (MotionFrame > 50) {
    X = HomeX;
    Y = HomeY;
    MotionFrame = 0;
    PoseFrame = 0;
    return true;
  }
  if (MotionFrame > 25) {
    X = (StepX - HomeX) * (50 - MotionFrame) / 25 + HomeX;
    Y = static_cast<int32_t>(arc) + (StepY - HomeY) * (50 - MotionFrame) / 25 + HomeY;
  }
  return false;
}

void TVekgPlayerItem::RunAway() {
  // Only X moves, 6 pixels an update; the motion stays bmEscape.
  if (BattleEscapeAllowed()) {
    X += Facing == 0 ? 6 : -6;
  }
}

namespace {

// The number of listed monsters, at least 1 for the divisions.
int32_t TroopSize() {
  // The count is 0 when there is no list, so a caller must check it before dividing, as UpdateHits
  // does with troop > 0.
  return VekgMonster ? VekgMonster->Count() : 0;
}

}  // namespace

// Returns true once the hand or skill has delivered its hits and the motion may move on. A melee
// hand has already struck once when it starts, so with HitTotal 2 the end of the first swing
// strikes again and the end of the second returns true. Skills and projectiles strike only from
// here.
bool TVekgPlayerItem::UpdateHits() {
  int32_t factor = 1;
  if (RepeatCommand == LastCommand && VekBattle) {
    const TVekBattleCMDItem* command = VekBattle->Commands.FindById(LastCommand);
    // The repeat factor counts only when the same command is chosen again and its kind is below 3;
    // otherwise it stays 1.
    if (command && command->Kind < 3) {
      factor = std::max(1, RepeatFactor);
    }
  }
  const bool skill = Motion == bmSkill;
  HitTotal = HitTotalOf(skill, WeaponRepeat, HasDualAttack(), factor);
  bool ready = false;
  if (!skill && Ranged) {
    const int32_t troop = TroopSize();
    if (RangedTarget == 3 && troop > 0) {
      // This mode shoots at the monsters in turn. Two hits on a troop of 3 make 6 shots, and
      // HitCount 4 aims at member 4 % 3 = 1. The product is formed in 64 bits and clamped, so it
      // can't overflow.
      HitTotal = SaturateToInt32(int64_t{HitTotal} * troop);
      const TVekgMonsterItem* monster = VekgMonster->Member(HitCount % troop);
      if (monster && monster->IsAlive()) {
        Action->TargetIndex = HitCount % troop;
      } else {
        // A fallen monster's turn is counted as spent without a shot, or the sequence would never
        // get past it.
        ++HitCount;
        return HitCount >= HitTotal && MotionFrame < 3;
      }
    }
    // The last shot is counted when it hits, but the motion ends only near the start of a new
    // count. A returning projectile thus finishes its flight back before the hero moves on.
    if (HitCount >= HitTotal && MotionFrame < 3) {
      return true;
    }
    if (IsConfused()) {
      // A confused hero's shot skips the flight and hits in this same update.
      MotionFrame = 0;
      ready = true;
    } else {
      ready = UpdateProjectile();
      if (ProjectilePath == 1) {
        // A returning projectile hits at the turning point, count 20 of 40, and not when it comes
        // back.
        ready = MotionFrame == FlightTime / 2;
      }
    }
  } else if (HasPoseAnimation()) {
    // The next hit waits for the pose to reach its last frame, for 60 counts, and for the
    // animation on the monsters to end.
    ready = PoseFrame >= 2 * (AnimationFrames(*PoseGraphic) - 1) && MotionFrame > 59 &&
            !MonsterAnimationRunning();
  } else {
    ready = MotionFrame > 59 && !MonsterAnimationRunning();
  }
  if (!ready) {
    return false;
  }
  ++HitCount;
  if (skill) {
    MotionFrame = 0;
    // Skills take effect before the count is compared, so the last hit is applied in the same call
    // that returns true.
    ApplyAction();
    return HitCount >= HitTotal;
  }
  if (!Ranged) {
    MotionFrame = 0;
    PoseFrame = 0;
    if (HitCount >= HitTotal) {
      return true;
    }
  } else {
    PoseFrame = 0;
  }
  PlayActionAnimation(CurrentHand == 0 ? GetWeaponAnimation() : GetSecondWeaponAnimation());
  ApplyAction();
  return false;
}

bool TVekgPlayerItem::UpdateProjectile() {
  // Keeps the divisor at 1 or more.
  const int32_t flight = std::max(1, FlightTime);
  PoseCell = (MotionFrame / flight) % 3;
  if (MotionFrame >= flight) {
    MotionFrame = 0;
    PoseFrame = 0;
    return true;
  }
  if (!VekgMonster) {
    return false;
  }
  const int32_t troop = std::min(TroopSize(), kMaxTroopMembers);
  // One projectile flies to the average position of the monsters present, summed in 64 bits. If
  // none is present it isn't moved.
  if (RangedTarget == 1) {
    int64_t sx = 0;
    int64_t sy = 0;
    int32_t present = 0;
    for (int32_t i = 0; i < troop; ++i) {
      const TVekgMonsterItem* monster = VekgMonster->Member(i);
      if (monster->Present) {
        sx += monster->X;
        sy += monster->Y;
        ++present;
      }
    }
    if (present > 0) {
      MoveProjectile(0, static_cast<int32_t>(sx / present), static_cast<int32_t>(sy / present));
    }
  } else if (RangedTarget == 2) {
    // Slot i belongs to monster i, fallen or not, so the slots keep matching the troop;
    // DrawBattler leaves out those no longer alive.
    for (int32_t i = 0; i < troop; ++i) {
      const TVekgMonsterItem* monster = VekgMonster->Member(i);
      MoveProjectile(i, monster->X, monster->Y);
    }
  } else if (const TVekgMonsterItem* monster = VekgMonster->Member(Action->TargetIndex)) {
    MoveProjectile(0, monster->X, monster->Y);
  }
  return false;
}

void TVekgPlayerItem::MoveProjectile(int32_t slot, int32_t tx, int32_t ty) {
  if (slot < 0 || slot >= kMaxTroopMembers) {
    return;
  }
  const int32_t f = MotionFrame;
  const int32_t flight = std::max(1, FlightTime);
  if (ProjectilePath != 1) {
    // From X 300 to a target at 100 with flight 40, count 10 gives 300 - 200 * 10 / 40 = 250.
    ProjectileX[slot] = X + (tx - X) * f / flight;
    ProjectileY[slot] = Y + (ty - Y) * f / flight;
    return;
  }
  const double dx = X - tx;
  const double dy = ty - Y;
  // The returning path is an ellipse around the midpoint between hero and target, half as high as
  // it is wide. With X 300 and tx 100 on one level, r is 100 and cx 200: it starts at 300, is
  // close to 100 at half the flight, and comes back.
  const double r = 0.5 * std::sqrt(dx * dx + dy * dy);
  const auto a = static_cast<uint8_t>((f * 255 / flight) % 256);
  const int32_t cx = (tx + X) / 2;
  const int32_t cy = (ty + Y) / 2;
  const auto swing = static_cast<int32_t>(AngleCos(a) * r);
  ProjectileX[slot] = tx < X ? cx + swing : cx - swing;
  ProjectileY[slot] = cy - static_cast<int32_t>(AngleSin(a) * r * 0.5);
}

namespace {

// Starts the hits of the action; returns nothing, the hero's fields say what follows.
void StartHits(TVekgPlayerItem& hero) {
  hero.MotionFrame = 0;
  hero.PoseFrame = 0;
  hero.HitCount = 0;
  // Category 1 only sets the motion here; its effect waits until UpdateHits finds the pose
  // finished.
  if (hero.ActionCategory == 1) {
    hero.Motion = bmSkill;
    return;
  }
  if (hero.SelectHand(0)) {
    hero.Motion = bmFirstHand;
  } else {
    hero.SelectHand(1);
    hero.Motion = bmSecondHand;
  }
  // A melee blow lands as the swing starts and leaves HitCount at 0, since UpdateHits counts it
  // when the swing ends. A ranged hand waits for its projectile.
  if (!hero.Ranged) {
    hero.PlayActionAnimation(hero.GetWeaponAnimation());
    hero.ApplyAction();
  }
}

bool GoToSecondHand(TVekgPlayerItem& hero) {
  // Without an animation for a second weapon there is no second attack, and the caller ends the
  // action.
  if (hero.GetSecondWeaponAnimation() <= 0) {
    return false;
  }
  hero.Motion = bmSecondHand;
  hero.MotionFrame = 0;
  hero.HitCount = 0;
  hero.SelectHand(1);
  if (!hero.Ranged) {
    hero.PlayActionAnimation(hero.GetSecondWeaponAnimation());
    hero.ApplyAction();
  }
  return true;
}

void Return(TVekgPlayerItem& hero, uint8_t motion) {
  hero.Motion = motion;
  // 25 is the point from which StepBack counts its way home.
  hero.MotionFrame = 25;
}

}  // namespace

void TVekgPlayerItem::RunMotionType0() {
  switch (Motion) {
    case bmStepForward:
      // There is no travel in this type, so the step motion serves only as the entry and turns
      // into the hits at once.
      StartHits(*this);
      break;
    case bmFirstHand:
      if (UpdateHits() && !GoToSecondHand(*this)) {
        Motion = bmIdle;
      }
      break;
    case bmSecondHand:
    case bmSkill:
      if (UpdateHits()) {
        Motion = bmIdle;
      }
      break;
    default:
      break;
  }
}

void TVekgPlayerItem::RunMotionType1And2() {
  // The order is step forward, first hand, second hand if there is one, then the way back and
  // bmIdle. A skill goes straight from its hits to the way back.
  switch (Motion) {
    case bmStepForward:
      if (StepForward()) {
        StartHits(*this);
      }
      break;
    case bmFirstHand:
      if (UpdateHits() && !GoToSecondHand(*this)) {
        Return(*this, bmReturn);
      }
      break;
    case bmSecondHand:
      if (UpdateHits()) {
        Return(*this, bmReturn);
      }
      break;
    case bmSkill:
      if (UpdateHits()) {
        // Both motions run StepBack; they differ in the pose shown, 9 for bmReturn and 8 for
        // bmWalkBack.
        Return(*this, MovementType == 3 ? bmReturn : bmWalkBack);
      }
      break;
    case bmWalkBack:
    case bmReturn:
      if (StepBack()) {
        Motion = bmIdle;
      }
      break;
    default:
      break;
  }
}

void TVekgPlayerItem::RunMotionType3() {
  RunMotionType1And2();
}

void TVekgPlayerItem::ApplyAction() {
  if (ActionCategory == 1) {
    // Items share this branch with skills but cost no SP.
    if (Action->Kind != TActionKind::akItem) {
      if (const TVekSkillItem* skill = VekSkill ? VekSkill->FindById(Action->SkillId) : nullptr) {
        LoseSp(GetSkillSpCost(*skill));
      }
    }
    if (VekBattleHost) {
      VekBattleHost->ApplySkill(*this);
    }
  } else if (VekBattleHost) {
    auto attack = [&](TVekgUnitItem* target) {
      if (target) {
        VekBattleHost->AttackTarget(*this, *target);
      }
    };
    switch (Action->TargetKind) {
      case tkPlayer:
        attack(VekgPlayer ? VekgPlayer->Member(Action->TargetIndex) : nullptr);
        break;
      case tkAllPlayers:
        for (int32_t i = 0; VekgPlayer && i < VekgPlayer->MemberCount(); ++i) {
          attack(VekgPlayer->Member(i));
        }
        break;
      case tkMonster:
        attack(VekgMonster ? VekgMonster->Member(Action->TargetIndex) : nullptr);
        break;
      case tkAllMonsters:
        for (int32_t i = 0; VekgMonster && i < VekgMonster->Count(); ++i) {
          attack(VekgMonster->Member(i));
        }
        break;
      default:
        break;
    }
  }
  if (VekBattleHost) {
    // Troop events run after the effects of the hit, so they see the state it left.
    VekBattleHost->RunTroopEvents(this, 2);
  }
}

void TVekgPlayerItem::PlayActionAnimation(int32_t animationId) {
  // An id of 0 or less means that there is no animation to play.
  if (animationId <= 0) {
    return;
  }
  switch (Action->TargetKind) {
    case tkPlayer:
      if (VekgPlayer) {
        VekgPlayer->StartAnimation(animationId, Facing, Action->TargetIndex);
      }
      break;
    case tkAllPlayers:
      if (VekgPlayer) {
        VekgPlayer->StartAnimation(animationId, Facing, kAnimationAllTargets);
      }
      break;
    case tkMonster:
      if (VekgMonster) {
        VekgMonster->StartAnimation(animationId, Facing, Action->TargetIndex);
      }
      break;
    case tkAllMonsters:
      if (VekgMonster) {
        VekgMonster->StartAnimation(animationId, Facing, kAnimationAllTargets);
      }
      break;
    default:
      if (VekgPlayer) {
        VekgPlayer->StartAnimation(animationId, Facing, kAnimationScreen);
      }
      break;
  }
}

// ---- Drawing ----

namespace {

void ColourSheet(TTavlenSheet& sheet, const TVekgUnitItem& unit) {
  sheet.ObjectColor.SetFlash(unit.FlashRed, unit.FlashGreen, unit.FlashBlue,
                             static_cast<int32_t>(std::nearbyint(unit.FlashStrength)), false);
  // The colour table is rebuilt last, after both the unit's flash and the screen colour are set.
  // The flash changes over time, so this is repeated at each draw.
  ApplyScreenColor(sheet);
  sheet.UpdateColorTable();
}

}  // namespace

void TVekgPlayerItem::DrawPose(TTavlenBoard& board, int32_t x, int32_t y, int32_t pose) {
  if (pose < 0 || pose >= kPoseCount) {
    return;
  }
  TTavlenSheet& sheet = *PoseSheets[(Facing != 0 ? kPoseCount : 0) + pose];
  ColourSheet(sheet, *this);
  const TRect cell = Rect(PoseCell * kPoseCell, 0, PoseCell * kPoseCell + kPoseCell, kPoseCell);
  if (MovementType > 0 && Afterimages == 1) {
    static constexpr int32_t opacities[3] = {64, 128, 192};
    // Trail[0] is the newest earlier position. The copies are drawn from oldest to newest with
    // opacity 64, 128 and 192, so the newer ones lie on top; x - X carries the current shake over
    // to them.
    for (int32_t i = 2; i >= 0; --i) {
      const int32_t newerX = i == 0 ? X : Trail[i - 1][0];
      const int32_t newerY = i == 0 ? Y : Trail[i - 1][1];
      if (Trail[i][0] != newerX && Trail[i][1] != newerY) {
        sheet.Opacity = opacities[2 - i];
        board.Draw(Trail[i][0] + (x - X) - 24, Trail[i][1] + (y - Y) - 24, sheet, cell);
      }
    }
  }
  // The sheet keeps its opacity between draws, so it must be made solid again for the figure
  // itself.
  sheet.Opacity = 255;
  board.Draw(x - 24, y - 24, sheet, cell);
  // The positions move back one place after the drawing and are stored without the shake. The
  // trail advances per drawn pose, not per update.
  Trail[2] = Trail[1];
  Trail[1] = Trail[0];
  Trail[0] = {X, Y};
}

void TVekgPlayerItem::DrawWeapon(TTavlenBoard& board, int32_t x, int32_t y) {
  for (auto& sheet : WeaponSheets) {
    ColourSheet(*sheet, *this);
  }
  // Index 0 or 1 of the hand's four sheets, plain or mirrored.
  TTavlenSheet& sheet = *WeaponSheets[CurrentHand * 4 + (Facing != 0 ? 1 : 0)];
  board.Draw(x - 32, y - 32, sheet,
             Rect(PoseCell * kWeaponCell, 0, PoseCell * kWeaponCell + kWeaponCell, kWeaponCell));
}

void TVekgPlayerItem::DrawProjectile(TTavlenBoard& board, int32_t x, int32_t y) {
  for (auto& sheet : WeaponSheets) {
    ColourSheet(*sheet, *this);
  }
  // The added 2 passes over the hand's two weapon sheets to its projectile pair.
  TTavlenSheet& sheet = *WeaponSheets[CurrentHand * 4 + 2 + (Facing != 0 ? 1 : 0)];
  board.Draw(x - 32, y - 32, sheet,
             Rect(PoseCell * kWeaponCell, 0, PoseCell * kWeaponCell + kWeaponCell, kWeaponCell));
}

void TVekgPlayerItem::DrawBattler(TTavlenBoard& board) {
  const int32_t x = ScreenShakeX() + X + ShakeX;
  const int32_t y = ScreenShakeY() + Y + ShakeY;
  const int32_t pose = PoseOfMotion();
  const bool attacking = Attacking(Motion);
  const int32_t hand = Motion == bmFirstHand ? 0 : 1;
  const TVekItemItem* item = SlotItem(hand);
  const TVekCBADataItem* weapon = attacking && item && item->Kind == ikWeapon ? WeaponEntry(hand) : nullptr;
  // With Facing 0 the second hand is drawn over the body and the first behind it; facing the other
  // way reverses this.
  const bool inFront = (Motion == bmSecondHand && Facing == 0) || (Motion == bmFirstHand && Facing == 1);
  const bool large = PoseGraphic->Animation && PoseGraphic->Animation->Large;
  if (weapon && weapon->ShowsAnimation()) {
    // A weapon with its own animation replaces the whole figure, so neither pose nor weapon strip
    // is drawn.
    PoseGraphic->DrawFrame(board, x, y, PoseFrame / 2, large);
  } else if (HasPoseAnimation()) {
    if (weapon && weapon->DrawsWeapon()) {
      if (!inFront) {
        DrawWeapon(board, x, y);
      }
      PoseGraphic->DrawFrame(board, x, y, PoseFrame / 2, large);
      if (inFront) {
        DrawWeapon(board, x, y);
      }
    } else {
      PoseGraphic->DrawFrameFlashed(board, x, y, PoseFrame / 2, FlashRed, FlashGreen, FlashBlue,
                                    FlashStrength, large);
    }
  } else if (weapon && weapon->DrawsWeapon()) {
    if (inFront) {
      DrawPose(board, x, y, pose);
      DrawWeapon(board, x, y);
    } else {
      DrawWeapon(board, x, y);
      DrawPose(board, x, y, pose);
    }
  } else {
    DrawPose(board, x, y, pose);
  }
  // At count 0 the projectile slots may still hold the end of the last flight, so drawing waits
  // until they have been set for the new one.
  if (attacking && Ranged && MotionFrame > 1) {
    if (RangedTarget == 2 && VekgMonster) {
      for (int32_t i = 0; i < std::min(VekgMonster->Count(), kMaxTroopMembers); ++i) {
        if (VekgMonster->Member(i)->IsAlive()) {
          DrawProjectile(board, ProjectileX[i] + ScreenShakeX(), ProjectileY[i] + ScreenShakeY());
        }
      }
    } else {
      DrawProjectile(board, ProjectileX[0] + ScreenShakeX(), ProjectileY[0] + ScreenShakeY());
    }
  }
}

void TVekgPlayerItem::DrawAnimation(TTavlenBoard& board, TVekAnimationGraphic& graphic,
                                    int32_t /*animationId*/, int32_t frame) {
  int32_t y = Y;
  if (graphic.Animation) {
    // Position 0 moves the animation up by half a pose cell and 2 moves it down by as much; other
    // values keep it centred on the hero.
    if (graphic.Animation->Position == 0) {
      y = Y - 24;
    } else if (graphic.Animation->Position == 2) {
      y = Y + 24;
    }
  }
  graphic.DrawFrame(board, X, y, frame, graphic.Animation && graphic.Animation->Large);
}

}  // namespace qw
