/*
 * Stores, loads and resets a switch record whose one described field is its name. The three
 * overrides share a single field list, so a further chunk would be added there and nowhere else.
 */
#include "data/VD_Switch.h"

#include "data/CatalogFields.h"

namespace qw {

TVekSwitch* VekSwitch = nullptr;

namespace {

const TFieldList<TVekSwitchItem>& SwitchItemFields() {
  static const auto fields = TFieldList<TVekSwitchItem>().String(1, &TVekSwitchItem::Name);
  return fields;
}

}  // namespace

void TVekSwitchItem::DescribeField(int32_t id, TCatalogVarData& d, bool reading) {
  SwitchItemFields().Describe(*this, id, d, reading);
}

void TVekSwitchItem::SetDefaults() {
  SwitchItemFields().SetDefaults(*this);
}

const std::vector<int32_t>* TVekSwitchItem::SavedIds() const {
  return SavedIdsOf(*this, SwitchItemFields());
}

}  // namespace qw
