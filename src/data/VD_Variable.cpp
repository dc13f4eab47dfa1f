#include "data/VD_Variable.h"

namespace qw {

TVekVariable* VekVariable = nullptr;

void TVekVariableItem::DescribeField(int32_t id, TCatalogVarData& d, bool) {
  if (id == 1) {
    d.SetString(&Name, true);
  }
}

void TVekVariableItem::SetDefaults() {
  Name.clear();
}

}  // namespace qw
