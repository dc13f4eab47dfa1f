#include "data/VD_ChipSet.h"

#include <algorithm>

#include "data/HelperUtils.h"

namespace qw {

TVekChipSet* VekChipSet = nullptr;

void TVekChipSetItem::DescribeField(int32_t id, TCatalogVarData& d, bool reading) {
  switch (id) {
    case 1:
      d.SetString(&Name, true);
      break;
    case 2:
      d.SetString(&GraphicName, true);
      break;
    case 3:
      if (reading || TerrainsChanged()) {
        d.SetBlock(Terrains.data(), sizeof Terrains);
      }
      break;
    case 4:
      if (reading || LowerFlagsChanged()) {
        d.SetBlock(LowerFlags.data(), sizeof LowerFlags);
      }
      break;
    case 5:
      if (reading || UpperFlagsChanged()) {
        d.SetBlock(UpperFlags.data(), sizeof UpperFlags);
      }
      break;
    case 11:
      d.SetInteger(&WaterThreeSteps, 0);
      break;
    case 12:
      d.SetInteger(&WaterFast, 0);
      break;
  }
}

void TVekChipSetItem::SetDefaults() {
  Name.clear();
  GraphicName.clear();
  Terrains.fill(kDefaultTerrain);
  LowerFlags.fill(kDefaultFlags);
  UpperFlags.fill(kDefaultFlags);
  UpperFlags[0] = kDefaultUpperChip0Flags;
  WaterThreeSteps = 0;
  WaterFast = 0;
}

int32_t TVekChipSetItem::ChipIndex(int32_t id) {
  if (id < 3000) {
    return id / 1000;
  }
  if (id < 4000) {
    return (id - 3000) / 50 + 3;
  }
  if (id < 5000) {
    return (id - 4000) / 50 + 6;
  }
  if (id < 10000) {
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
  return std::any_of(UpperFlags.begin() + 1, UpperFlags.end(),
                     [](uint8_t flags) { return flags != kDefaultFlags; });
}

}  // namespace qw
