#include "data/VD_Attrib.h"

namespace qw {

TVekAttrib* VekAttrib = nullptr;

void TVekAttribItem::DescribeField(int32_t id, TCatalogVarData& d, bool) {
  switch (id) {
    case 1:
      d.SetString(&Name, true);
      break;
    case 2:
      d.SetBlock(&Kind, 1);
      break;
    case 11:
      d.SetInteger(&RateA, 300);
      break;
    case 12:
      d.SetInteger(&RateB, 200);
      break;
    case 13:
      d.SetInteger(&RateC, 100);
      break;
    case 14:
      d.SetInteger(&RateD, 50);
      break;
    case 15:
      d.SetInteger(&RateE, 0);
      break;
  }
}

void TVekAttribItem::SetDefaults() {
  Name.clear();
  Kind = 0;
  RateA = 300;
  RateB = 200;
  RateC = 100;
  RateD = 50;
  RateE = 0;
}

int32_t TVekAttribItem::GetRate(int32_t rank) const {
  switch (rank) {
    case 0:
      return RateA;
    case 1:
      return RateB;
    case 2:
      return RateC;
    case 3:
      return RateD;
    case 4:
      return RateE;
    default:
      return 0;
  }
}

}  // namespace qw
