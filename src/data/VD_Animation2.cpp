/*
 * Maps hero battle-animation records to their chunk ids and finds where a pose or weapon strip
 * starts in its picture. Sets, poses and weapons answer DescribeField with switches, while the
 * per-hero settings use one table of fields for description, defaults and saved ids. A set's
 * defaults build its two lists and then name the first poses. Two queries on the per-hero settings
 * choose between a battle animation and a drawn weapon.
 */
#include "data/VD_Animation2.h"

#include <array>

#include "data/CatalogFields.h"

namespace qw {

TVekAnimation2* VekAnimation2 = nullptr;

namespace {

// Goes by position into the pose list, so it must not grow longer than kPoseCount.
constexpr std::array<const char*, 12> kPoseNames{
    "Please wait.", "Right Hand", "Left Hand",    "Skill",         "Dead",    "Damage",
    "Bad Status",   "Defend",     "Walking Left", "Walking Right", "Victory", "Item",
};

// Rows come from data; the product is kept in 32 bits as the original did, without signed overflow.
int32_t RowTop(int32_t row, int32_t cellSize) {
  // The 64-bit product cannot overflow; the casts keep its low 32 bits. Row 50000000 with cells of
  // 48 gives 2400000000, which becomes -1894967296.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(row) * cellSize));
}

// Poses and weapons both name a row of a sheet picture under chunks 1 Name, 2 FileName and 3 Row;
// true when id is one of them.
template <class TSheetRow>
bool DescribeSheetRowField(TSheetRow& item, int32_t id, TCatalogVarData& d) {
  // A false result lets the caller go on to ids of its own, as the poses do for 4 and 5.
  switch (id) {
    case 1:
      d.SetString(&item.Name, true);
      return true;
    case 2:
      d.SetString(&item.FileName, true);
      return true;
    case 3:
      d.SetInteger(&item.Row, 0);
      return true;
  }
  return false;
}

// Row's value here has to stay equal to the default given for chunk 3 above.
template <class TSheetRow>
void SetSheetRowDefaults(TSheetRow& item) {
  item.Name.clear();
  item.FileName.clear();
  item.Row = 0;
}

}  // namespace

// TVekBattleMyCharacterItem

void TVekBattleMyCharacterItem::DescribeField(int32_t id, TCatalogVarData& d, bool) {
  if (DescribeSheetRowField(*this, id, d)) {
    return;
  }
  switch (id) {
    case 4:
      d.SetInteger(&Kind, 0);
      break;
    case 5:
      d.SetInteger(&AnimationId, 1);
      break;
  }
}

void TVekBattleMyCharacterItem::SetDefaults() {
  SetSheetRowDefaults(*this);
  Kind = 0;
  AnimationId = 1;
}

int32_t TVekBattleMyCharacterItem::CellTop() const {
  return RowTop(Row, 48);
}

// TVekCBAWeaponItem

void TVekCBAWeaponItem::DescribeField(int32_t id, TCatalogVarData& d, bool) {
  DescribeSheetRowField(*this, id, d);
}

void TVekCBAWeaponItem::SetDefaults() {
  SetSheetRowDefaults(*this);
}

// Row 3 starts at 192; the row is not checked, so -1 gives -64.
int32_t TVekCBAWeaponItem::CellTop() const {
  return RowTop(Row, 64);
}

// TVekAnimation2Item

void TVekAnimation2Item::DescribeField(int32_t id, TCatalogVarData& d, bool) {
  switch (id) {
    case 1:
      d.SetString(&Name, true);
      break;
    case 10:
      d.SetCatalog(&Poses);
      break;
    case 11:
      d.SetCatalog(&Weapons);
      break;
  }
}

void TVekAnimation2Item::SetDefaults() {
  Name.clear();
  // The poses must exist before the loop below can name them; positions 12 to 31 stay as Reset
  // made them.
  Poses.Reset(kPoseCount);
  Weapons.Reset(kWeaponCount);
  for (size_t i = 0; i < kPoseNames.size(); ++i) {
    Poses.ItemByIndex(static_cast<int32_t>(i))->Name = kPoseNames[i];
  }
}

// TVekCBADataItem

namespace {

// Built on the first call and shared afterwards. The constructor applies these defaults after the
// header's initialisers, so where the two differ the table wins.
const TFieldList<TVekCBADataItem>& CBADataFields() {
  static const auto fields = TFieldList<TVekCBADataItem>()
                                 .Integer(2, &TVekCBADataItem::Int2, 0)
                                 .Integer(3, &TVekCBADataItem::EntryKind, 0)
                                 .Integer(4, &TVekCBADataItem::WeaponIndex, 0)
                                 .Integer(5, &TVekCBADataItem::MovementType, 0)
                                 .Integer(6, &TVekCBADataItem::Afterimages, 0)
                                 .Integer(7, &TVekCBADataItem::Repeat, 0)
                                 .Byte(8, &TVekCBADataItem::Ranged, 0)
                                 .Integer(9, &TVekCBADataItem::ProjectileIndex, 0)
                                 .Integer(12, &TVekCBADataItem::ProjectileSpeed, 0)
                                 .Integer(13, &TVekCBADataItem::AnimationId, 1)
                                 .Integer(14, &TVekCBADataItem::Pose, 3);
  return fields;
}

}  // namespace

void TVekCBADataItem::DescribeField(int32_t id, TCatalogVarData& d, bool reading) {
  CBADataFields().Describe(*this, id, d, reading);
}

void TVekCBADataItem::SetDefaults() {
  CBADataFields().SetDefaults(*this);
}

const std::vector<int32_t>* TVekCBADataItem::SavedIds() const {
  return SavedIdsOf(*this, CBADataFields());
}

// With WeaponIndex -1, kind 1 still gives true but kind 2 gives false; kind 0 is false whatever
// the weapon.
bool TVekCBADataItem::ShowsAnimation() const {
  // Kinds other than 0 and 1 were never meant to be stored; they act as 1 only with a weapon set.
  return EntryKind == 1 || (EntryKind != 0 && WeaponIndex >= 0);
}

// Index 0 is a real weapon and only a negative one means none. Never true together with
// ShowsAnimation, though both can be false.
bool TVekCBADataItem::DrawsWeapon() const {
  return EntryKind == 0 && WeaponIndex >= 0;
}

}  // namespace qw
