#include "data/VD_Job.h"

namespace qw {

TVekJob* VekJob = nullptr;

void TVekJobItem::DescribeField(int32_t id, TCatalogVarData& d, bool) {
  if (DescribeTraitField(id, d)) {
    return;
  }
  switch (id) {
    case 1:
      d.SetString(&Name, true);
      break;
    case 2:
      d.SetString(&Text2, true);
      break;
    case 63:
      d.SetCatalog(&Skills);
      break;
  }
}

void TVekJobItem::SetDefaults() {
  Name.clear();
  Text2.clear();
  SetTraitDefaults(TVekBattleCommandBlock::kUsed);
  Skills.Clear();
}

void TVekJobItem::SaveToStream(TStream& stream) {
  ShortenRanks();
  TCatalogItem::SaveToStream(stream);
}

}  // namespace qw
