/*
 * Binds the chunks of a hero record to members through one field table used for describing,
 * resetting and saving, gives bounds-checked access to the initial equipment, and holds the
 * critical hit formula that monsters use too. Saving calls ShortenRanks before the base class
 * writes the record.
 */
#include "data/VD_Player.h"

#include "data/CatalogFields.h"

namespace qw {

TVekPlayer* VekPlayer = nullptr;

namespace {

const TFieldList<TVekPlayerItem>& PlayerFields() {
  // A lambda builds the list because AddTraitFields needs a modifiable, named list to extend
  // before the result becomes const.
  static const auto fields = [] {
    TFieldList<TVekPlayerItem> list;
    list.String(1, &TVekPlayerItem::Name)
        .String(2, &TVekPlayerItem::Title)
        .String(3, &TVekPlayerItem::SpriteName)
        .Integer(4, &TVekPlayerItem::SpriteIndex, 0)
        .Byte(5, &TVekPlayerItem::SpriteTransparent, 0)
        .Integer(7, &TVekPlayerItem::InitialLevel, 1)
        .Integer(8, &TVekPlayerItem::MaxLevel, 99)
        .Byte(9, &TVekPlayerItem::CanCritical, 1)
        .Integer(10, &TVekPlayerItem::CriticalRate, 30)
        .String(15, &TVekPlayerItem::FaceName)
        .Integer(16, &TVekPlayerItem::FaceIndex, 0)
        .Custom(
            51,
            [](TVekPlayerItem& r, TCatalogVarData& d, bool) {
              // The equipment is one block, so the slots are stored together and their order in
              // the array is part of the format.
              d.SetBlock(r.InitialEquipment, sizeof r.InitialEquipment);
            },
            [](TVekPlayerItem& r) {
              for (int32_t slot = 0; slot < TVekPlayerItem::kEquipSlots; ++slot) {
                r.SetInitialEquipment(slot, 0);
              }
            })
        .Integer(56, &TVekPlayerItem::UnarmedAnimation, 1)
        .Integer(57, &TVekPlayerItem::JobId, 0)
        .Integer(58, &TVekPlayerItem::Int58, 0)
        .Integer(59, &TVekPlayerItem::BattleX, 220)
        .Integer(60, &TVekPlayerItem::BattleY, 120)
        .Catalog(63, &TVekPlayerItem::Skills)
        .Byte(66, &TVekPlayerItem::Byte66, 0)
        .String(67, &TVekPlayerItem::Text67);
    AddTraitFields(list, TVekBattleCommandBlock::kEntries);
    return list;
  }();
  return fields;
}

}  // namespace

void TVekPlayerItem::DescribeField(int32_t id, TCatalogVarData& d, bool reading) {
  PlayerFields().Describe(*this, id, d, reading);
}

void TVekPlayerItem::SetDefaults() {
  PlayerFields().SetDefaults(*this);
}

const std::vector<int32_t>* TVekPlayerItem::SavedIds() const {
  return SavedIdsOf(*this, PlayerFields());
}

void TVekPlayerItem::SaveToStream(TStream& stream) {
  ShortenRanks();
  TCatalogItem::SaveToStream(stream);
}

int32_t TVekPlayerItem::GetInitialEquipment(int32_t slot) const {
  // A slot outside 0 to kEquipSlots - 1 reads as 0, the same value a slot has after a reset.
  if (slot < 0 || slot >= kEquipSlots) {
    return 0;
  }
  return InitialEquipment[slot];
}

void TVekPlayerItem::SetInitialEquipment(int32_t slot, int32_t itemId) {
  if (slot < 0 || slot >= kEquipSlots) {
    return;
  }
  // The cast keeps the low 16 bits, so ids must lie in 0 to 65535; 65537 would be stored as 1.
  InitialEquipment[slot] = static_cast<uint16_t>(itemId);
}

double TVekPlayerItem::GetCriticalChance() const {
  return CriticalChanceOf(CanCritical != 0, CriticalRate);
}

double CriticalChanceOf(bool canCritical, int32_t rate) {
  // Rates below 1 give 0 percent, which also rules out a division by zero.
  if (!canCritical || rate < 1) {
    return 0;
  }
  // The rate means one hit in so many: 1 gives 100 percent, 30 about 3.33. The constant is a
  // double because integer division would cut that to 3.
  return 100.0 / rate;
}

}  // namespace qw
