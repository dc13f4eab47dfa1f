// The names of the variables that the database defines (section 24). Their values are run-time state.
#pragma once

#include "data/Catalog.h"

namespace qw {

// One variable name: chunk 1, left out when empty.
class TVekVariableItem : public TCatalogItem {
 public:
  explicit TVekVariableItem(int32_t id) : TCatalogItem(id) { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;

 protected:
  const std::vector<int32_t>* SavedIds() const override;
};

// GetById raises the missing-variable message.
class TVekVariable : public TCheckedCatalog<TVekVariableItem, TMessageId::SMissingVariable> {};

// The database's variable list; owned by the database object, which sets it.
extern TVekVariable* VekVariable;

}  // namespace qw
