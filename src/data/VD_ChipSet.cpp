/*
 * Holds a tile set's names, terrain ids, passage flags and water settings, and answers lookups by
 * chip. One field table, built on first use, drives reading, writing and defaults, so a new field
 * is entered there and not in each method. A lookup by tile id takes two steps: ChipIndex turns
 * the id into an index, then a bounds-checked getter reads the array and gives 0 for an index
 * beyond its layer.
 */
#include "data/VD_ChipSet.h"

#include <algorithm>

#include "data/CatalogFields.h"
#include "data/HelperUtils.h"

namespace qw {

TVekChipSet* VekChipSet = nullptr;

namespace {

const TFieldList<TVekChipSetItem>& ChipSetFields() {
  // The arrays and water settings have no initialisers in the class, so this table gives them
  // their first values. The entry for upper chip 0 stands after the fill, which would otherwise
  // put 0x0F over its 0x1F.
  static const auto fields =
      TFieldList<TVekChipSetItem>()
          .String(1, &TVekChipSetItem::Name)
          .String(2, &TVekChipSetItem::GraphicName)
          .Custom(3,
                  [](TVekChipSetItem& r, TCatalogVarData& d, bool reading) {
                    // A new item holds the defaults, so without the reading test a stored block
                    // would be refused before it could change them.
                    if (reading || r.TerrainsChanged()) {
                      d.SetBlock(r.Terrains.data(), sizeof r.Terrains);
                    }
                  })
          .Custom(4,
                  [](TVekChipSetItem& r, TCatalogVarData& d, bool reading) {
                    if (reading || r.LowerFlagsChanged()) {
                      d.SetBlock(r.LowerFlags.data(), sizeof r.LowerFlags);
                    }
                  })
          .Custom(5,
                  [](TVekChipSetItem& r, TCatalogVarData& d, bool reading) {
                    if (reading || r.UpperFlagsChanged()) {
                      d.SetBlock(r.UpperFlags.data(), sizeof r.UpperFlags);
                    }
                  })
          .Integer(11, &TVekChipSetItem::WaterThreeSteps, 0)
          .Integer(12, &TVekChipSetItem::WaterFast, 0)
          .Default([](TVekChipSetItem& r) { r.Terrains.fill(TVekChipSetItem::kDefaultTerrain); })
          .Default([](TVekChipSetItem& r) { r.LowerFlags.fill(TVekChipSetItem::kDefaultFlags); })
          .Default([](TVekChipSetItem& r) { r.UpperFlags.fill(TVekChipSetItem::kDefaultFlags); })
          .Default([](TVekChipSetItem& r) { r.UpperFlags[0] = TVekChipSetItem::kDefaultUpperChip0Flags; });
  return fields;
}

}  // namespace

void TVekChipSetItem::DescribeField(int32_t id, TCatalogVarData& d, bool reading) {
  ChipSetFields().Describe(*this, id, d, reading);
}

void TVekChipSetItem::SetDefaults() {
  ChipSetFields().SetDefaults(*this);
}

const std::vector<int32_t>* TVekChipSetItem::SavedIds() const {
  return SavedIdsOf(*this, ChipSetFields());
}

int32_t TVekChipSetItem::ChipIndex(int32_t id) {
  if (id < 3000) {
    return id / 1000;
  }
  if (id < 4000) {
    // Fifty ids share one index: 3000 to 3049 give 3, 3050 gives 4 and 3100 gives 5.
    return (id - 3000) / 50 + 3;
  }
  if (id < 5000) {
    // The same step of 50 takes 4000 to 6 and 4599 to 17, the last autotile.
    return (id - 4000) / 50 + 6;
  }
  if (id < 10000) {
    // 5000 becomes 18 and 5143 becomes 161; 5144 gives 162, for which the lower getters return 0.
    return id - 4982;
  }
  return Clamp(id - 10000, 0, kUpperChipCount - 1);
}

int32_t TVekChipSetItem::TerrainOfChip(int32_t index) const {
  return index >= 0 && index < kLowerChipCount ? Terrains[static_cast<size_t>(index)] : 0;
}

int32_t TVekChipSetItem::LowerFlagsOfChip(int32_t index) const {
  return index >= 0 && index < kLowerChipCount ? LowerFlags[static_cast<size_t>(index)] : 0;
}

int32_t TVekChipSetItem::UpperFlagsOfChip(int32_t index) const {
  return index >= 0 && index < kUpperChipCount ? UpperFlags[static_cast<size_t>(index)] : 0;
}

bool TVekChipSetItem::TerrainsChanged() const {
  return std::any_of(Terrains.begin(), Terrains.end(),
                     [](uint16_t terrain) { return terrain != kDefaultTerrain; });
}

bool TVekChipSetItem::LowerFlagsChanged() const {
  return std::any_of(LowerFlags.begin(), LowerFlags.end(),
                     [](uint8_t flags) { return flags != kDefaultFlags; });
}

bool TVekChipSetItem::UpperFlagsChanged() const {
  // Starts at chip 1 because chip 0 defaults to 0x1F, which would make an untouched tile set count
  // as changed.
  return std::any_of(UpperFlags.begin() + 1, UpperFlags.end(),
                     [](uint8_t flags) { return flags != kDefaultFlags; });
}

}  // namespace qw
