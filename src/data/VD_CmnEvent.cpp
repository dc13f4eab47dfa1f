#include "data/VD_CmnEvent.h"

namespace qw {

TVekCommonEvent* VekCommonEvent = nullptr;

void TVekCommonEventItem::DescribeField(int32_t id, TCatalogVarData& d, bool) {
  switch (id) {
    case 1:
      d.SetString(&Name, true);
      break;
    case 11:
      d.SetBlock(&Trigger, 1);
      break;
    case 12:
      d.SetByte(&SwitchCondition, 0);
      break;
    case 13:
      d.SetInteger(&SwitchId, 1);
      break;
    case 21:
      d.SetInteger(&ScriptSize, 0);
      break;
    case 22:
      d.SetHeapBlock(&ScriptData, ScriptSize);
      break;
  }
}

void TVekCommonEventItem::SetDefaults() {
  TVekBaseEventPageItem::SetDefaults();
  Name.clear();
  Trigger = ptNone;
  SwitchCondition = 0;
  SwitchId = 1;
}

}  // namespace qw
