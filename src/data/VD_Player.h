// The hero list of the game database: the playable characters as the game starts them.
#pragma once

#include <cstdint>
#include <string>

#include "data/Catalog.h"
#include "data/VD_ByteSet.h"
#include "data/VD_Growth.h"

namespace qw {

class TVekPlayerLearningItem : public TVekLearningItem {
 public:
  using TVekLearningItem::TVekLearningItem;
};

class TVekPlayerLearning : public TCatalogOf<TVekPlayerLearningItem> {};

// Equipment slots of the initial equipment, in stored order.
enum TVekEquipSlot : int32_t {
  esWeapon = 0,
  esShield = 1,  // a second weapon for a hero with TwoWeapons
  esArmor = 2,
  esHelmet = 3,
  esAccessory = 4,
};

class TVekPlayerItem : public TCatalogItem, public TVekHeroTraits {
 public:
  static constexpr int32_t kEquipSlots = 5;

  explicit TVekPlayerItem(int32_t id) : TCatalogItem(id) { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;
  // Shortens both rank sets to the database's lists first.
  void SaveToStream(TStream& stream) override;

  // The item id of slot 0 to 4 (0 = empty), 0 for any other slot.
  int32_t GetInitialEquipment(int32_t slot) const;
  void SetInitialEquipment(int32_t slot, int32_t itemId);
  // Chance of a critical hit in percent: one in CriticalRate attacks when the hero can hit critically.
  double GetCriticalChance() const;

  std::string Title;
  std::string SpriteName;  // folder "CharSet"
  int32_t SpriteIndex = 0;
  uint8_t SpriteTransparent = 0;
  int32_t InitialLevel = 1;
  int32_t MaxLevel = 99;
  uint8_t CanCritical = 1;
  int32_t CriticalRate = 30;
  std::string FaceName;  // folder "FaceSet"
  int32_t FaceIndex = 0;
  uint16_t InitialEquipment[kEquipSlots] = {};  // item ids by TVekEquipSlot; 0 = empty
  int32_t UnarmedAnimation = 1;
  int32_t JobId = 0;
  int32_t Int58 = 0;
  int32_t BattleX = 220;
  int32_t BattleY = 120;
  TVekPlayerLearning Skills;
  uint8_t Byte66 = 0;
  std::string Text67;

 protected:
  const std::vector<int32_t>* SavedIds() const override;
};

class TVekPlayer : public TCheckedCatalog<TVekPlayerItem, TMessageId::SMissingHero> {};

// One critical hit in rate attacks as a percent chance; a rate below 1 gives no critical hits rather
// than a division by zero.
double CriticalChanceOf(bool canCritical, int32_t rate);

// The database's hero list; owned by the database object.
extern TVekPlayer* VekPlayer;

}  // namespace qw
