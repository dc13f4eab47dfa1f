#include "data/VD_Job.h"

namespace qw {

TVekJob* VekJob = nullptr;

void TVekJobItem::DescribeField(int32_t id, TCatalogVarData& d, bool) {
  switch (id) {
    case 1:
      d.SetString(&Name, true);
      break;
    case 2:
      d.SetString(&Text2, true);
      break;
    case 21:
      d.SetByte(&TwoWeapons, 0);
      break;
    case 22:
      d.SetByte(&LockEquipment, 0);
      break;
    case 23:
      d.SetByte(&AutoBattle, 0);
      break;
    case 24:
      d.SetByte(&StrongDefense, 0);
      break;
    case 31:
      Curves.Describe(d);
      break;
    case 41:
      d.SetInteger(&ExpBase, 300);
      break;
    case 42:
      d.SetInteger(&ExpInflation, 300);
      break;
    case 43:
      d.SetInteger(&ExpCorrection, 0);
      break;
    case 62:
      d.SetInteger(&BattlerAnimation, 1);
      break;
    case 63:
      d.SetCatalog(&Skills);
      break;
    case 71:
      StatusRanks.DescribeCount(d);
      break;
    case 72:
      StatusRanks.DescribeBytes(d);
      break;
    case 73:
      AttribRanks.DescribeCount(d);
      break;
    case 74:
      AttribRanks.DescribeBytes(d);
      break;
    case 80:
      BattleCommands.Describe(d);
      break;
  }
}

void TVekJobItem::SetDefaults() {
  Name.clear();
  Text2.clear();
  TwoWeapons = 0;
  LockEquipment = 0;
  AutoBattle = 0;
  StrongDefense = 0;
  Curves.SetDefaults();
  ExpBase = 300;
  ExpInflation = 300;
  ExpCorrection = 0;
  BattlerAnimation = 1;
  Skills.Clear();
  StatusRanks.Clear();
  AttribRanks.Clear();
  for (int32_t index = 0; index < TVekBattleCommandBlock::kUsed; ++index) {
    BattleCommands.Set(index, -1);
  }
}

void TVekJobItem::SaveToStream(TStream& stream) {
  StatusRanks.Shorten(kRankC, ConditionListSize());
  AttribRanks.Shorten(kRankC, AttributeListSize());
  TCatalogItem::SaveToStream(stream);
}

}  // namespace qw
