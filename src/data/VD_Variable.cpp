/*
 * Stores, loads and resets a variable record, of which the name is the one field described.
 * DescribeField, SetDefaults and SavedIds all consult the same list, so they cannot disagree about
 * which chunks exist.
 */
#include "data/VD_Variable.h"

#include "data/CatalogFields.h"

namespace qw {

TVekVariable* VekVariable = nullptr;

namespace {

const TFieldList<TVekVariableItem>& VariableItemFields() {
  static const auto fields = TFieldList<TVekVariableItem>().String(1, &TVekVariableItem::Name);
  return fields;
}

}  // namespace

void TVekVariableItem::DescribeField(int32_t id, TCatalogVarData& d, bool reading) {
  VariableItemFields().Describe(*this, id, d, reading);
}

void TVekVariableItem::SetDefaults() {
  VariableItemFields().SetDefaults(*this);
}

const std::vector<int32_t>* TVekVariableItem::SavedIds() const {
  return SavedIdsOf(*this, VariableItemFields());
}

}  // namespace qw
