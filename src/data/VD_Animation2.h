// Hero battle-animation sets: the poses and weapon animations a hero is drawn with in battle, and the
// per-hero settings that say how a hero shows an item or a skill.
#pragma once

#include <cstdint>
#include <string>

#include "data/Catalog.h"

namespace qw {

// One pose of a set: a strip of three 48x48 cells of a picture, or a battle animation.
class TVekBattleMyCharacterItem : public TCatalogItem {
 public:
  explicit TVekBattleMyCharacterItem(int32_t id) : TCatalogItem(id) { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;

  // A pose of any kind but 0 is the battle animation AnimationId.
  bool IsAnimation() const { return Kind != 0; }
  // Top of the strip's cells in the picture.
  int32_t CellTop() const;

  std::string FileName;  // folder "BattleCharSet"
  int32_t Row = 0;
  int32_t Kind = 0;
  int32_t AnimationId = 1;
};

// The poses of a set, addressed by position.
class TVekBattleMyCharacter
    : public TCheckedCatalog<TVekBattleMyCharacterItem, TMessageId::SMissingBattlePose> {};

// One weapon animation of a set: a strip of three 64x64 cells.
class TVekCBAWeaponItem : public TCatalogItem {
 public:
  explicit TVekCBAWeaponItem(int32_t id) : TCatalogItem(id) { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;

  int32_t CellTop() const;

  std::string FileName;  // folder "BattleWeapon"
  int32_t Row = 0;
};

// The weapon animations of a set, addressed by position.
class TVekCBAWeapon : public TCheckedCatalog<TVekCBAWeaponItem, TMessageId::SMissingWeaponAnimation> {};

// One hero battle-animation set.
class TVekAnimation2Item : public TCatalogItem {
 public:
  static constexpr int32_t kPoseCount = 32;
  static constexpr int32_t kWeaponCount = 32;

  explicit TVekAnimation2Item(int32_t id) : TCatalogItem(id) { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;

  TVekBattleMyCharacter Poses;
  TVekCBAWeapon Weapons;
};

class TVekAnimation2 : public TCheckedCatalog<TVekAnimation2Item, TMessageId::SMissingBattleAnimation> {};

// How one hero (the item's Id) shows one item or skill in battle.
class TVekCBADataItem : public TCatalogItem {
 public:
  explicit TVekCBADataItem(int32_t id) : TCatalogItem(id) { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;

  // The action shows the battle animation AnimationId in place of pose and weapon.
  bool ShowsAnimation() const;
  // The weapon animation WeaponIndex of the hero's set is drawn beside the hero.
  bool DrawsWeapon() const;

  int32_t Int2 = 0;
  int32_t EntryKind = 0;
  int32_t WeaponIndex = 0;
  int32_t MovementType = 0;
  int32_t Afterimages = 0;
  int32_t Repeat = 0;
  uint8_t Ranged = 0;
  int32_t ProjectileIndex = 0;
  int32_t ProjectileSpeed = 0;
  int32_t AnimationId = 1;
  int32_t Pose = 3;

 protected:
  const std::vector<int32_t>* SavedIds() const override;
};

// Kept by every item and skill, one entry per hero id.
class TVekCBAData : public TCheckedCatalog<TVekCBADataItem, TMessageId::SMissingCbaAnimation> {};

// The database's list of hero battle-animation sets; owned by the database object.
extern TVekAnimation2* VekAnimation2;

}  // namespace qw
