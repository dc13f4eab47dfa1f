// The terrains of the database: what a step onto a tile costs and sounds like, which vehicles may
// enter it, how deep characters sink into it and how battles fought on it look and open.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "data/Catalog.h"
#include "data/VD_System.h"

namespace qw {

// Bits of TVekGroundItem::SpecialFlags: the special openings a random battle on the terrain may take.
enum TGroundSpecialFlag : int32_t {
  gsInitiative = 1,
  gsBackAttack = 2,
  gsSurround = 4,
  gsPincer = 8,
};

// One terrain.
class TVekGroundItem : public TCatalogItem {
 public:
  explicit TVekGroundItem(int32_t id) : TCatalogItem(id) { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;

  // The opening of a random battle here, by the battle condition codes: 0 normal, 1 initiative,
  // 2 back attack, 3 surround, 4 pincer. Each enabled opening is tried in that order with one draw of
  // random(100) (0 to 99) against its chance; the first that succeeds wins.
  int32_t ChooseSpecialOpening(const std::function<int32_t(int32_t)>& random) const;
  // The battle background is the two layers instead of BackdropName.
  bool UsesBackdropLayers() const { return BackdropMode == 1; }
  bool ShowsSecondLayer() const { return UsesBackdropLayers() && Layer2Enabled != 0; }

  int32_t Damage;           // HP lost per step (negative: healed)
  int32_t EncounterWeight;  // added to the encounter counter per step; 100 is normal
  std::string BackdropName;
  uint8_t BoatPass;
  uint8_t ShipPass;
  uint8_t AirshipPass;
  uint8_t AirshipLand;
  uint8_t BushDepth;
  TVekSound StepSound;
  uint8_t SoundOnDamageOnly;
  int32_t BackdropMode;  // 1: the two layers below make the battle background
  std::string Layer1Name;
  uint8_t Layer1HScroll;
  uint8_t Layer1VScroll;
  int32_t Layer1HSpeed;
  int32_t Layer1VSpeed;
  uint8_t Layer2Enabled;
  std::string Layer2Name;
  uint8_t Layer2HScroll;
  uint8_t Layer2VScroll;
  int32_t Layer2HSpeed;
  int32_t Layer2VSpeed;
  int32_t SpecialFlags;  // TGroundSpecialFlag bits
  int32_t InitiativeChance;
  int32_t BackAttackChance;
  int32_t SurroundChance;
  int32_t PincerChance;
  int32_t Setting45;
  int32_t PlacementTop;
  int32_t PlacementSpread;
  int32_t PlacementDepth;

 protected:
  const std::vector<int32_t>* SavedIds() const override;
};

class TVekGround : public TCheckedCatalog<TVekGroundItem, TMessageId::SMissingTerrain> {};

// The database's terrain list; owned by the database object.
extern TVekGround* VekGround;

}  // namespace qw
