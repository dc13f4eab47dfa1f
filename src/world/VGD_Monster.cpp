/*
 * Runs the monsters' side of a battle, from building a troop to choosing actions and drawing.
 * SetupTroop creates the members, loads their pictures, settles the battle condition and only then
 * places them, because placement needs the picture sizes and the number present. ChooseAction
 * turns a monster's pattern list into one Action by weighted draw, while UpdateBattle runs down
 * the timers that DrawBattler reads. Stats come from the record that MonsterId names at the time
 * of the call, so changing the id is enough to change them. List ids start at 1, positions at 0.
 */
#include "world/VGD_Monster.h"

#include <algorithm>
#include <cmath>

#include "data/HelperUtils.h"
#include "data/RuntimeData.h"
#include "data/VD_Battle.h"
#include "data/VD_MonGroup.h"
#include "data/VD_Monster.h"
#include "data/VD_Skill.h"
#include "world/BattleHost.h"
#include "world/BattleRandom.h"
#include "world/UnitContext.h"
#include "world/VGD_Player.h"

namespace qw {

// ---- Rules ----

std::vector<int32_t> PatternWeights(const std::vector<int32_t>& ratings) {
  // Only patterns rated within 9 of the best keep a chance. Ratings 50, 45 and 40 give weights 10,
  // 5 and 0.
  int32_t best = 0;
  for (int32_t rating : ratings) {
    best = std::max(best, rating);
  }
  std::vector<int32_t> weights(ratings.size(), 0);
  // No rating is above 0, so nothing can be chosen and the weights stay 0.
  if (best == 0) {
    return weights;
  }
  for (size_t i = 0; i < ratings.size(); ++i) {
    if (ratings[i] > 0) {
      // The sum is formed in 64 bits, so a rating near the int32 limit cannot overflow when 10 is
      // added.
      weights[i] = std::max<int32_t>(0, SaturateToInt32(int64_t{ratings[i]} + 10 - best));
    }
  }
  return weights;
}

// Lays the weights end to end and returns the index whose stretch contains draw. With weights 10,
// 5 and 0, draws 0 to 9 give index 0 and 10 to 14 give index 1; 15 or a negative draw gives -1.
int32_t PickWeighted(const std::vector<int32_t>& weights, int32_t draw) {
  int64_t total = 0;
  for (size_t i = 0; i < weights.size(); ++i) {
    if (weights[i] > 0 && draw >= total && draw < total + weights[i]) {
      return static_cast<int32_t>(i);
    }
    // A negative weight counts as 0, so it cannot pull later stretches back over earlier ones.
    total += std::max(0, weights[i]);
  }
  return -1;
}

// Monsters start empty when the party has the advantage, full when they have it, and half full
// otherwise. A first strike counts only under bcNone, where it also empties the gauge.
int32_t MonsterStartGauge(int32_t condition, bool firstStrike) {
  switch (condition) {
    case bcInitiative:
    case bcSurround:
      return 0;
    case bcBackAttack:
    case bcPincer:
      return GaugeMax;
    default:
      return condition == bcNone && firstStrike ? 0 : GaugeMax / 2;
  }
}

// Surround needs at least two party members and pincer at least two present monsters, both with
// automatic placement. Otherwise each falls back to the condition with the same start gauge:
// initiative (empty) or back attack (full).
int32_t FixMonsterCondition(int32_t condition, bool autoPlacement, int32_t partySize,
                            int32_t presentMonsters) {
  if (condition == bcSurround && !(autoPlacement && partySize >= 2)) {
    return bcInitiative;
  }
  if (condition == bcPincer && !(autoPlacement && presentMonsters >= 2)) {
    return bcBackAttack;
  }
  return condition;
}

// y is the picture's centre, so half the height is kept free at both ends: a height of 60 allows
// 30 to 200.
int32_t ClampMonsterY(int32_t y, int32_t height) {
  return Clamp(y, height / 2, 230 - height / 2);
}

// Collects the living first and draws once, so each has the same chance. The result is a position
// in the party, not an id, and callers must handle -1 when nobody is alive.
int32_t RandomLivingPartyMember() {
  std::vector<int32_t> living;
  if (VekgPlayer) {
    for (int32_t i = 0; i < VekgPlayer->MemberCount(); ++i) {
      const TVekgPlayerItem* member = VekgPlayer->Member(i);
      if (member && member->IsAlive()) {
        living.push_back(i);
      }
    }
  }
  if (living.empty()) {
    return -1;
  }
  return living[BattleRandom(static_cast<int32_t>(living.size()))];
}

// ---- Item ----

namespace {

// One shared record, built on first use, so that Monster() can return a reference even when the id
// is not found.
const TVekMonsterItem& DefaultMonster() {
  static const TVekMonsterItem monster(0);
  return monster;
}

}  // namespace

// The sheets have to exist before SetDefaults, which resizes them.
TVekgMonsterItem::TVekgMonsterItem(int32_t id) : TVekgUnitItem(id) {
  PictureSheet = std::make_unique<TTavlenSheet>();
  PictureSheet->ColorKey = true;
  PictureSheet->AutoSize = true;
  MirroredSheet = std::make_unique<TTavlenSheet>();
  MirroredSheet->ColorKey = true;
  MirroredSheet->AutoSize = true;
  SetDefaults();
}

TVekgMonsterItem::~TVekgMonsterItem() = default;

void TVekgMonsterItem::SetDefaults() {
  TVekgUnitItem::SetDefaults();
  MonsterId = 0;
  Hp = 0;
  Sp = 0;
  PictureSheet->SetSize(0, 0);
  MirroredSheet->SetSize(0, 0);
  StartFlash(100, 100, 100, 0, 0);
  BlinkTimer = 0;
  FadeOutTimer = 0;
  BurstTimer = 0;
  ClassOverride = 0;
  Gauge = 0;
  // A random start within the first quarter of the 256-step bob cycle keeps flying monsters from
  // moving in unison.
  MotionFrame = BattleRandom(64);
}

// Looked up on each call and not kept, so the stats follow MonsterId as soon as Transform changes
// it. An unknown id yields the default record, which is why the getters below need no null test.
const TVekMonsterItem& TVekgMonsterItem::Monster() const {
  const TVekMonsterItem* monster = ::qw::VekMonster ? ::qw::VekMonster->FindById(MonsterId) : nullptr;
  return monster ? *monster : DefaultMonster();
}

// Loads the same picture twice with the same hue and flips the second, so that a change of Facing
// only switches sheets and needs no reload.
void TVekgMonsterItem::LoadPicture() {
  const TVekMonsterItem& monster = Monster();
  PictureSheet->SetSize(0, 0);
  MirroredSheet->SetSize(0, 0);
  LoadAssetPicture(*PictureSheet, monster.GraphicName, "Monster", 0, 0);
  LoadAssetPicture(*MirroredSheet, monster.GraphicName, "Monster", 0, 0);
  PictureSheet->ShiftHue(monster.Hue);
  MirroredSheet->ShiftHue(monster.Hue);
  MirroredSheet->FlipHorizontal();
}

// The order matters: SetDefaults zeroes MonsterId, and the maximum values can be read only once
// the new id is stored.
void TVekgMonsterItem::SetMonster(int32_t monsterId) {
  SetDefaults();
  MonsterId = monsterId;
  Hp = GetMaxHp();
  Sp = GetMaxSp();
  LoadPicture();
}

// Unlike SetMonster this keeps the battle state and the wounds. Hp is only cut to the new maximum:
// 80 becomes 50 if that is the limit, while 30 stays 30.
void TVekgMonsterItem::Transform(int32_t monsterId) {
  MonsterId = monsterId;
  Hp = std::min(Hp, GetMaxHp());
  Sp = std::min(Sp, GetMaxSp());
  LoadPicture();
  StartFlash(31, 31, 31, 31, 20);
}

void TVekgMonsterItem::UpdateTimers() {
  UpdateEffects();
  if (BlinkTimer > 0) {
    --BlinkTimer;
  }
  if (FadeOutTimer > 0) {
    --FadeOutTimer;
  }
  if (BurstTimer > 0) {
    --BurstTimer;
  }
  if (DamageTimer > 0) {
    // Steps of 4 may end below zero, for example 2 becomes -2. The test for > 0 then stops the
    // count, so readers should not wait for exactly 0.
    DamageTimer -= 4;
  }
  ++MotionFrame;
}

// Draws a defeated monster only while its fade-out still runs.
void TVekgMonsterItem::DrawBattler(TTavlenBoard& board) {
  if (Hp == 0 && FadeOutTimer <= 0) {
    return;
  }
  // Hides the picture for five counts out of ten while the timer runs; at 0 the remainder is 0 and
  // the monster is visible.
  if (BlinkTimer % 10 >= 5) {
    return;
  }
  const TVekMonsterItem& monster = Monster();
  int32_t opacity = 255;
  if (FadeOutTimer > 0) {
    // The product passes 255 while the timer is above 36, and the clamp further down holds it
    // there, so the fade becomes visible only over the last 36 counts.
    opacity = FadeOutTimer * 7;
  } else if (BurstTimer > 0) {
    opacity = BurstTimer * 12;
  }
  if (monster.Transparent) {
    // Scales whatever the fade or burst left, so a see-through monster starts from 160 instead of
    // 255.
    opacity = opacity * 160 / 255;
  }
  TTavlenSheet& sheet = Facing == 0 ? *PictureSheet : *MirroredSheet;
  const auto strength = static_cast<int32_t>(std::nearbyint(FlashStrength));
  // Both sheets get the flash and screen colour although one is drawn, so the other is up to date
  // if Facing changes.
  for (TTavlenSheet* s : {PictureSheet.get(), MirroredSheet.get()}) {
    s->ObjectColor.SetFlash(FlashRed, FlashGreen, FlashBlue, strength, false);
    ApplyScreenColor(*s);
    s->UpdateColorTable();
  }
  sheet.Opacity = Clamp(opacity, 0, 255);
  // Grows as the timer falls: 20 gives 1.0, 10 gives 1.5 and 1 gives 1.95. At 0 the size is normal
  // again.
  const double scale = BurstTimer > 0 ? (20.0 - BurstTimer) / 20.0 + 1 : 1.0;
  // Flying monsters swing by at most 4 pixels either way. The modulo lets MotionFrame keep
  // counting up without a reset.
  const int32_t bob =
      monster.Flying ? static_cast<int32_t>(4 * AngleSin(static_cast<uint8_t>(MotionFrame % 256))) : 0;
  const int32_t w = sheet.Width();
  const int32_t h = sheet.Height();
  board.ZoomDraw(ScreenShakeX() + X + ShakeX, ScreenShakeY() + Y + ShakeY + bob, sheet, sheet.BoundsRect(),
                 w / 2, h / 2, scale);
}

void TVekgMonsterItem::DrawAnimation(TTavlenBoard& board, TVekAnimationGraphic& graphic,
                                     int32_t /*animationId*/, int32_t frame) {
  // Position 0 puts the animation at the picture's top edge, 2 at its bottom edge, and other
  // values at its centre. With Y 100 and a height of 80 that is 60, 140 or 100.
  int32_t y = Y;
  const bool large = graphic.Animation && graphic.Animation->Large;
  if (graphic.Animation) {
    if (graphic.Animation->Position == 0) {
      y = Y - PictureHeight() / 2;
    } else if (graphic.Animation->Position == 2) {
      y = Y + PictureHeight() / 2;
    }
  }
  graphic.DrawFrame(board, X, y, frame, large);
}

int32_t TVekgMonsterItem::GetDrawOrderKey() const {
  // Sorts by the picture's bottom edge. The 1000 lifts a bursting monster well past the edge of
  // 230 that ClampMonsterY aims for.
  return PictureHeight() / 2 + Y + (BurstTimer > 0 ? 1000 : 0);
}

int32_t TVekgMonsterItem::GetExpReward() const {
  return Monster().Exp;
}
int32_t TVekgMonsterItem::GetGoldReward() const {
  return Monster().Gold;
}
int32_t TVekgMonsterItem::GetDropItem() const {
  return Monster().DropItemId;
}
int32_t TVekgMonsterItem::GetDropChance() const {
  return Monster().DropChance;
}

void TVekgMonsterItem::GetName(std::string& name) const {
  name = Monster().Name;
}
int32_t TVekgMonsterItem::GetMaxHp() const {
  return Monster().MaxHp;
}
int32_t TVekgMonsterItem::GetMaxSp() const {
  return Monster().MaxSp;
}
int32_t TVekgMonsterItem::GetBaseAttack() const {
  return Monster().Attack;
}
int32_t TVekgMonsterItem::GetBaseDefense() const {
  return Monster().Defense;
}
int32_t TVekgMonsterItem::GetBaseSpirit() const {
  return Monster().Spirit;
}
int32_t TVekgMonsterItem::GetBaseAgility() const {
  return Monster().Agility;
}

int32_t TVekgMonsterItem::GetAttributeRank(int32_t attributeId) const {
  // An attribute without an entry counts as rank C, whereas a missing status entry below counts as
  // rank B.
  return Monster().AttribRanks.Get(attributeId, kRankC);
}

int32_t TVekgMonsterItem::GetStatusRank(int32_t statusId) const {
  return Monster().StatusRanks.Get(statusId, kRankB);
}

double TVekgMonsterItem::GetCriticalChance() const {
  return Monster().GetCriticalChance();
}

int32_t TVekgMonsterItem::GetHitChance() const {
  return Monster().MissesOften ? 70 : 90;
}

// Decides by type alone, so any monster item counts as an ally, this one included.
bool TVekgMonsterItem::IsSameSide(const TVekgUnitItem& unit) const {
  return dynamic_cast<const TVekgMonsterItem*>(&unit) != nullptr;
}

bool TVekgMonsterItem::PatternHolds(const TVekMonsterActItem& pattern) const {
  const int32_t a = pattern.ConditionParam1;
  const int32_t b = pattern.ConditionParam2;
  switch (pattern.Condition) {
    case acSwitch:
      return GameSwitch(pattern.ConditionSwitch);
    case acTurn:
      return PartyIsTurn(a, b);
    case acMonsterCount: {
      const int32_t alive = VekgMonster ? VekgMonster->CountAlive() : 0;
      // Both ends are included, so a = b asks for an exact number, and a above b never holds.
      return a <= alive && alive <= b;
    }
    case acHpPercent:
      return pattern.InBounds(PercentOf(Hp, GetMaxHp()));
    case acSpPercent:
      return pattern.InBounds(PercentOf(Sp, GetMaxSp()));
    case acPartyLevel:
      return pattern.InBounds(PartyAverageLevel());
    case acPartyDamage:
      return pattern.InBounds(PartyDamagePercent());
    default:
      // Type 0 and every value above 7.
      return true;
  }
}

// Leaves Action empty unless something can be chosen. States that force an action come before the
// pattern list, in a fixed order: unable to act, then berserk or charged, then confused. A monster
// both berserk and confused therefore attacks the party.
void TVekgMonsterItem::ChooseAction() {
  Action->Clear();
  if (!CanAct()) {
    return;
  }
  if (IsBerserk() || Charged) {
    const int32_t target = RandomLivingPartyMember();
    if (target < 0) {
      return;
    }
    Action->Kind = TActionKind::akBasic;
    Action->BasicKind = TBasicAction::baAttack;
    Action->TargetKind = tkPlayer;
    Action->TargetIndex = target;
    return;
  }
  const int32_t listed = VekgMonster ? VekgMonster->Count() : 0;
  if (IsConfused()) {
    Action->Kind = TActionKind::akBasic;
    Action->BasicKind = TBasicAction::baAttack;
    Action->TargetKind = tkMonster;
    // Draws among all listed positions, so the monster's own position can come up.
    Action->TargetIndex = BattleRandom(listed);
    return;
  }
  const TVekMonsterItem& monster = Monster();
  // patterns, ratings and later weights share one index. A pattern that does not hold is kept with
  // rating 0, not skipped, so the indexes stay aligned.
  std::vector<const TVekMonsterActItem*> patterns;
  std::vector<int32_t> ratings;
  for (const auto& entry : monster.Actions.Items()) {
    const auto& pattern = static_cast<const TVekMonsterActItem&>(*entry);
    patterns.push_back(&pattern);
    bool holds = PatternHolds(pattern);
    if (holds && pattern.Kind == akSkill) {
      holds = CanUseSkill(pattern.SkillId);
    }
    ratings.push_back(holds ? pattern.Rating : 0);
  }
  std::vector<int32_t> weights = PatternWeights(ratings);
  // Drops skills that would have no effect on the monster itself or on any troop member. This runs
  // after the weighting, so a dropped skill has already set the best rating: with ratings 50 and
  // 40 the weights are 10 and 0, and dropping the first leaves nothing to choose.
  for (size_t i = 0; i < patterns.size(); ++i) {
    const TVekMonsterActItem& pattern = *patterns[i];
    if (weights[i] <= 0 || pattern.Kind != akSkill) {
      continue;
    }
    const TVekSkillItem* skill = VekSkill ? VekSkill->FindById(pattern.SkillId) : nullptr;
    if (!skill || !skill->IsNormalKind()) {
      continue;
    }
    bool affects = true;
    if (skill->Scope == ssSelf) {
      affects = IsAffectedBySkill(pattern.SkillId);
    } else if (skill->Scope == ssAlly || skill->Scope == ssAllAllies) {
      affects = false;
      // Stops at the first member the skill would affect, since one is enough to keep the pattern.
      for (int32_t p = 0; p < listed && !affects; ++p) {
        affects = VekgMonster->Member(p)->IsAffectedBySkill(pattern.SkillId);
      }
    }
    if (!affects) {
      weights[i] = 0;
    }
  }
  int64_t sum = 0;
  for (int32_t w : weights) {
    sum += w;
  }
  // Ends with an empty action, and also keeps a range of 0 from reaching BattleRandom.
  if (sum <= 0) {
    return;
  }
  const int32_t chosen = PickWeighted(weights, BattleRandom(SaturateToInt32(sum)));
  if (chosen < 0) {
    return;
  }
  const TVekMonsterActItem& pattern = *patterns[chosen];
  switch (pattern.Kind) {
    case akBasic: {
      const auto basic = static_cast<TBasicAction>(pattern.BasicAction);
      Action->Kind = TActionKind::akBasic;
      Action->BasicKind = basic;
      // Only the two attacks need a single target and only self-destruct takes the whole party;
      // other basic actions leave the target as Clear set it.
      if (basic == TBasicAction::baAttack || basic == TBasicAction::baDoubleAttack) {
        const int32_t target = RandomLivingPartyMember();
        if (target < 0) {
          // Kind is already filled in by now, so it has to be cleared again or an attack without a
          // target would remain.
          Action->Clear();
          return;
        }
        Action->TargetKind = tkPlayer;
        Action->TargetIndex = target;
      } else if (basic == TBasicAction::baSelfDestruct) {
        Action->TargetKind = tkAllPlayers;
      }
      break;
    }
    case akSkill: {
      Action->Kind = TActionKind::akSkill;
      Action->SkillId = pattern.SkillId;
      const TVekSkillItem* skill = VekSkill ? VekSkill->FindById(pattern.SkillId) : nullptr;
      // A skill that is missing or not of the normal kind keeps its id in the action but gets no
      // target here.
      if (skill && skill->IsNormalKind()) {
        switch (skill->Scope) {
          case ssEnemy: {
            const int32_t target = RandomLivingPartyMember();
            if (target < 0) {
              Action->Clear();
              return;
            }
            Action->TargetKind = tkPlayer;
            Action->TargetIndex = target;
            break;
          }
          case ssAllEnemies:
            Action->TargetKind = tkAllPlayers;
            break;
          case ssSelf:
            Action->TargetKind = tkMonster;
            Action->TargetIndex = TroopPosition();
            break;
          case ssAlly:
            Action->TargetKind = tkMonster;
            Action->TargetIndex = 0;
            // Redrawing gives the members the skill affects equal chances. The filter above has
            // made sure that one exists; the limit of 100 only bounds the loop, and position 0
            // stays as the target if no draw hits.
            for (int32_t tries = 0; tries < 100; ++tries) {
              const int32_t p = BattleRandom(listed);
              if (VekgMonster && VekgMonster->Member(p) &&
                  VekgMonster->Member(p)->IsAffectedBySkill(skill->Id)) {
                Action->TargetIndex = p;
                break;
              }
            }
            break;
          case ssAllAllies:
            Action->TargetKind = tkAllMonsters;
            break;
          default:
            break;
        }
      }
      break;
    }
    case akTransform:
      Action->Kind = TActionKind::akTransform;
      Action->TransformId = pattern.TransformId;
      break;
    default:
      // An unknown kind does nothing, and returning here also keeps its switches from being
      // recorded.
      Action->Clear();
      return;
  }
  // The switches are only noted in the action at this point; choosing a pattern does not change
  // them.
  if (pattern.TurnsSwitchOn) {
    Action->SwitchOn = pattern.SwitchOnId;
  }
  if (pattern.TurnsSwitchOff) {
    Action->SwitchOff = pattern.SwitchOffId;
  }
}

// ---- List ----

TVekgMonster::TVekgMonster() = default;

void TVekgMonster::Reset() {
  Clear();
  TroopId = 0;
  Animation.Stop();
}

// Takes a position from 0, not a list id. A negative position gives null, so a target index
// meaning none can be passed in.
TVekgMonsterItem* TVekgMonster::Member(int32_t position) const {
  return position >= 0 ? ItemByIndex(position) : nullptr;
}

// Works in two passes, because the condition and the placement depend on how many monsters are
// present, which is known only after the first.
void TVekgMonster::SetupTroop(int32_t troopId) {
  Clear();
  TroopId = troopId;
  const TVekMonGroupItem& troop = VekMonGroup->GetById(troopId);
  const int32_t members = std::min(troop.Monsters.Count(), kMaxTroopMembers);
  int32_t present = 0;
  for (int32_t i = 0; i < members; ++i) {
    const TVekMonGroupMonsterItem* member = troop.Monsters.ItemByIndex(i);
    // The id is the position plus 1; after Clear and creation in order, Member(i) in the second
    // pass finds the same monster.
    TVekgMonsterItem& monster = GetOrCreate(i + 1);
    monster.SetMonster(member->MonsterId);
    monster.Present = member->Hidden == 0;
    // The first visible member never rolls, so random appearance cannot leave the troop empty. The
    // others appear with a chance of 9 in 15, or 60 percent.
    if (present > 0 && monster.Present && troop.RandomAppearance) {
      monster.Present = BattleRandom(15) < 9;
    }
    if (monster.Present) {
      ++present;
    }
  }
  const bool autoPlacement = VekBattle && VekBattle->AutoPlacement != 0;
  const int32_t partySize = VekgPlayer ? VekgPlayer->MemberCount() : 0;
  const int32_t condition = FixMonsterCondition(BattleCondition(), autoPlacement, partySize, present);
  // Hands a downgraded condition back to the host, so the battle does not go on under one that the
  // placement did not use.
  if (VekBattleHost && condition != BattleCondition()) {
    VekBattleHost->SetCondition(condition);
  }
  // Counts present monsters only, so that hidden ones leave no gap in the formation.
  int32_t k = 0;
  for (int32_t i = 0; i < members; ++i) {
    const TVekMonGroupMonsterItem* member = troop.Monsters.ItemByIndex(i);
    TVekgMonsterItem& monster = *Member(i);
    const int32_t h = monster.PictureHeight();
    const int32_t w = monster.PictureWidth();
    // Relies on the numeric order of the condition constants: those above bcBackAttack force
    // computed places even if the troop has fixed ones.
    if (troop.AutoPlacement || condition > bcBackAttack) {
      const int32_t n = monster.Present ? present : members;
      monster.X = VekBattle->GetMonsterX(condition, BattleFormation(), BattleTerrainId(), n, k, w / 2);
      // Taking off half the height turns the computed line into the centre that Y stands for, so
      // monsters of different heights stand on the same line.
      monster.Y = VekBattle->GetMonsterY(condition, BattleFormation(), BattleTerrainId(), n, k) - h / 2;
    } else {
      // A back attack mirrors the stored place across the 320 wide screen: 80 becomes 240.
      monster.X = condition == bcBackAttack ? 320 - member->X : member->X;
      monster.Y = member->Y;
    }
    monster.Y = ClampMonsterY(monster.Y, h);
    monster.Facing = TVekBattle::GetMonsterStartFacing(condition, k);
    if (monster.Present) {
      monster.Gauge = MonsterStartGauge(condition, BattleFirstStrike());
      ++k;
    } else {
      monster.Gauge = 0;
    }
  }
}

// Numbers the monsters as SetupTroop does, with k advancing past present ones only, so the facing
// rule sees the same order.
void TVekgMonster::RefaceTroop() {
  int32_t k = 0;
  for (int32_t i = 0; i < Count(); ++i) {
    TVekgMonsterItem& monster = *Member(i);
    monster.Facing = TVekBattle::GetMonsterFacing(BattleCondition(), k);
    if (monster.Present) {
      ++k;
    }
  }
}

// Averages over the whole list, with hidden and defeated members included. The result is at least
// 1, also for an empty list, so it can serve as a divisor.
int32_t TVekgMonster::GetAverageAgility() const {
  if (Count() == 0) {
    return 1;
  }
  int64_t sum = 0;
  for (int32_t i = 0; i < Count(); ++i) {
    sum += Member(i)->GetAgility();
  }
  return std::max<int32_t>(1, SaturateToInt32(sum / Count()));
}

int32_t TVekgMonster::CountAlive() const {
  int32_t alive = 0;
  for (int32_t i = 0; i < Count(); ++i) {
    if (Member(i)->IsAlive()) {
      ++alive;
    }
  }
  return alive;
}

void TVekgMonster::ResetTurnCounters() {
  for (int32_t i = 0; i < Count(); ++i) {
    Member(i)->TurnCount = 0;
  }
}

void TVekgMonster::StartAnimation(int32_t animationId, int32_t mirror, int32_t target) {
  Animation.Start(animationId, mirror, target);
}

void TVekgMonster::UpdateBattle() {
  for (int32_t i = 0; i < Count(); ++i) {
    Member(i)->UpdateTimers();
  }
  // The animation knows its targets by position and reaches them through this callback, which
  // gives null for a negative one.
  Animation.Update(
      true, [this](int32_t position) -> TVekgUnitItem* { return Member(position); }, Count());
}

}  // namespace qw
