// The monsters of the current battle: every troop member as a battler whose parameters come from its
// database monster, with the troop's set-up, transformation, visual timers, drawing and the choice of
// action from the monster's action patterns. Lives only during a battle and is never saved.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/Catalog.h"
#include "media/GR_Animation.h"
#include "world/BattleAnimation.h"
#include "world/VGD_Unit.h"
#include "world/WorldGlobals.h"

namespace qw {

class TVekMonsterItem;
class TVekMonsterActItem;

// A troop fights with at most this many members.
inline constexpr int32_t kMaxTroopMembers = 8;

// ---- Rules, as functions of their inputs ----

// Pattern weights from the ratings of the patterns whose conditions hold (0 for the others): within 9
// of the best, weighted 1 to 10; every weight 0 when the best is 0. Negative ratings weigh 0.
std::vector<int32_t> PatternWeights(const std::vector<int32_t>& ratings);
// The first index whose range [total, total + w) holds draw; -1 when the weights sum to 0.
int32_t PickWeighted(const std::vector<int32_t>& weights, int32_t draw);
// Start gauge of a present monster.
int32_t MonsterStartGauge(int32_t condition, bool firstStrike);
// The placement condition fix-ups: surround needs automatic placement and two party members, pincer
// automatic placement and two present monsters.
int32_t FixMonsterCondition(int32_t condition, bool autoPlacement, int32_t partySize,
                            int32_t presentMonsters);
// The picture's Y kept on the screen: Clamp(y, h div 2, 230 - h div 2).
int32_t ClampMonsterY(int32_t y, int32_t height);

class TVekgMonsterItem : public TVekgUnitItem {
 public:
  explicit TVekgMonsterItem(int32_t id);
  ~TVekgMonsterItem() override;

  void SetDefaults() override;

  // The database monster, or a record of defaults when the database has none of MonsterId.
  const TVekMonsterItem& Monster() const;
  int32_t TroopPosition() const { return Id - 1; }

  void SetMonster(int32_t monsterId);
  void Transform(int32_t monsterId);
  void UpdateTimers();
  void StartBlink(int32_t frames) { BlinkTimer = frames; }
  void StartFadeOut() { FadeOutTimer = 36; }
  void StartBurst() { BurstTimer = 20; }
  bool IsVisible() const { return IsAlive() || FadeOutTimer > 0 || BurstTimer > 0; }
  void DrawBattler(TTavlenBoard& board);
  void DrawAnimation(TTavlenBoard& board, TVekAnimationGraphic& graphic, int32_t animationId, int32_t frame);
  int32_t GetDrawOrderKey() const;
  int32_t PictureWidth() const { return PictureSheet->Width(); }
  int32_t PictureHeight() const { return PictureSheet->Height(); }

  int32_t GetExpReward() const;
  int32_t GetGoldReward() const;
  int32_t GetDropItem() const;
  int32_t GetDropChance() const;

  // Whether the pattern's condition holds for this monster now (the skill test aside).
  bool PatternHolds(const TVekMonsterActItem& pattern) const;

  // ---- Battler interface ----
  void GetName(std::string& name) const override;
  int32_t GetMaxHp() const override;
  int32_t GetMaxSp() const override;
  int32_t GetBaseAttack() const override;
  int32_t GetBaseDefense() const override;
  int32_t GetBaseSpirit() const override;
  int32_t GetBaseAgility() const override;
  int32_t GetAttributeRank(int32_t attributeId) const override;
  int32_t GetStatusRank(int32_t statusId) const override;
  double GetCriticalChance() const override;
  int32_t GetHitChance() const override;
  bool IsSameSide(const TVekgUnitItem& unit) const override;
  bool IsActor() const override { return false; }
  bool IsEnemy() const override { return true; }
  void ChooseAction() override;

  int32_t MonsterId = 0;
  std::unique_ptr<TTavlenSheet> PictureSheet;
  std::unique_ptr<TTavlenSheet> MirroredSheet;
  int32_t BlinkTimer = 0;
  int32_t FadeOutTimer = 0;
  int32_t BurstTimer = 0;

 private:
  void LoadPicture();
};

class TVekgMonster : public TCheckedCatalog<TVekgMonsterItem, TMessageId::SMissingMonster> {
 public:
  TVekgMonster();
  void Reset();
  void SetupTroop(int32_t troopId);
  void RefaceTroop();
  int32_t GetAverageAgility() const;
  int32_t CountAlive() const;
  void UpdateBattle();
  void StartAnimation(int32_t animationId, int32_t mirror, int32_t target);
  void ResetTurnCounters();
  // The monster at a troop position, nullptr when none.
  TVekgMonsterItem* Member(int32_t position) const;

  int32_t TroopId = 0;
  TBattleAnimationPlayer Animation;
};

// A random living party member's position (drawn among the living), -1 when none lives.
int32_t RandomLivingPartyMember();

}  // namespace qw
