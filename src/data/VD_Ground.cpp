/*
 * Stores what a terrain does to walkers, vehicles and battles, and draws the opening of a random
 * battle fought on it. A single field table serves reading, writing and defaults. The opening draw
 * reads only the flags and four chances of the item and gets its random numbers from the caller,
 * so it changes nothing in the terrain itself.
 */
#include "data/VD_Ground.h"

#include "data/CatalogFields.h"

namespace qw {

TVekGround* VekGround = nullptr;

namespace {

const TFieldList<TVekGroundItem>& GroundFields() {
  // The numeric members have no initialisers in the class, so the defaults in this table are the
  // only first values they get. A number added to the class without an entry here would start out
  // indeterminate.
  static const auto fields = TFieldList<TVekGroundItem>()
                                 .String(1, &TVekGroundItem::Name)
                                 .Integer(2, &TVekGroundItem::Damage, 0)
                                 .Integer(3, &TVekGroundItem::EncounterWeight, 100)
                                 .String(4, &TVekGroundItem::BackdropName)
                                 .Byte(5, &TVekGroundItem::BoatPass, 0)
                                 .Byte(6, &TVekGroundItem::ShipPass, 0)
                                 .Byte(7, &TVekGroundItem::AirshipPass, 1)
                                 .Byte(9, &TVekGroundItem::AirshipLand, 1)
                                 .Block(11, &TVekGroundItem::BushDepth, uint8_t{0})
                                 .Record(15, &TVekGroundItem::StepSound)
                                 .Byte(16, &TVekGroundItem::SoundOnDamageOnly, 0)
                                 .Integer(17, &TVekGroundItem::BackdropMode, 0)
                                 .String(21, &TVekGroundItem::Layer1Name)
                                 .Byte(22, &TVekGroundItem::Layer1HScroll, 0)
                                 .Byte(23, &TVekGroundItem::Layer1VScroll, 0)
                                 .Integer(24, &TVekGroundItem::Layer1HSpeed, 0)
                                 .Integer(25, &TVekGroundItem::Layer1VSpeed, 0)
                                 .Byte(30, &TVekGroundItem::Layer2Enabled, 0)
                                 .String(31, &TVekGroundItem::Layer2Name)
                                 .Byte(32, &TVekGroundItem::Layer2HScroll, 0)
                                 .Byte(33, &TVekGroundItem::Layer2VScroll, 0)
                                 .Integer(34, &TVekGroundItem::Layer2HSpeed, 0)
                                 .Integer(35, &TVekGroundItem::Layer2VSpeed, 0)
                                 .Integer(40, &TVekGroundItem::SpecialFlags, 0)
                                 .Integer(41, &TVekGroundItem::InitiativeChance, 15)
                                 .Integer(42, &TVekGroundItem::BackAttackChance, 10)
                                 .Integer(43, &TVekGroundItem::SurroundChance, 10)
                                 .Integer(44, &TVekGroundItem::PincerChance, 5)
                                 .Integer(45, &TVekGroundItem::Setting45, 0)
                                 .Integer(46, &TVekGroundItem::PlacementTop, 120)
                                 .Integer(47, &TVekGroundItem::PlacementSpread, 392)
                                 .Integer(48, &TVekGroundItem::PlacementDepth, 16000);
  return fields;
}

}  // namespace

void TVekGroundItem::DescribeField(int32_t id, TCatalogVarData& d, bool reading) {
  GroundFields().Describe(*this, id, d, reading);
}

void TVekGroundItem::SetDefaults() {
  GroundFields().SetDefaults(*this);
}

const std::vector<int32_t>* TVekGroundItem::SavedIds() const {
  return SavedIdsOf(*this, GroundFields());
}

// With SpecialFlags 10 (2 + 8) and the default chances, only back attack and pincer are tried:
// draws of 12 and 3 fail 12 < 10, then pass 3 < 5, and the result is 4. Because a later opening is
// reached only when the earlier ones fail, its real share is below its chance: with all four
// enabled and even draws, back attack comes up in 8.5% of battles, not 10%.
int32_t TVekGroundItem::ChooseSpecialOpening(const std::function<int32_t(int32_t)>& random) const {
  // The order must match the bits of TGroundSpecialFlag, as entry n is paired with bit 1 << n and
  // with result n + 1.
  const int32_t chances[] = {InitiativeChance, BackAttackChance, SurroundChance, PincerChance};
  for (int32_t opening = 0; opening < 4; ++opening) {
    // The flag is tested first, so a disabled opening uses up no draw. A chance of 0 never
    // succeeds, and one of 100 or more succeeds on any draw from 0 to 99.
    if ((SpecialFlags & (1 << opening)) != 0 && random(100) < chances[opening]) {
      return opening + 1;
    }
  }
  return 0;
}

}  // namespace qw
