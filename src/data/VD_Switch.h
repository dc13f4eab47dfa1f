// The names of the switches that the database defines (section 23). Their values are run-time state.
#pragma once

#include "data/Catalog.h"

namespace qw {

// One switch name: chunk 1, left out when empty.
class TVekSwitchItem : public TCatalogItem {
 public:
  explicit TVekSwitchItem(int32_t id) : TCatalogItem(id) { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;

 protected:
  const std::vector<int32_t>* SavedIds() const override;
};

// GetById raises the missing-switch message.
class TVekSwitch : public TCheckedCatalog<TVekSwitchItem, TMessageId::SMissingSwitch> {};

// The database's switch list; owned by the database object, which sets it.
extern TVekSwitch* VekSwitch;

}  // namespace qw
