#include "data/VD_Switch.h"

namespace qw {

TVekSwitch* VekSwitch = nullptr;

void TVekSwitchItem::DescribeField(int32_t id, TCatalogVarData& d, bool) {
  if (id == 1) {
    d.SetString(&Name, true);
  }
}

void TVekSwitchItem::SetDefaults() {
  Name.clear();
}

}  // namespace qw
