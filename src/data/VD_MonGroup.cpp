#include "data/VD_MonGroup.h"

#include <bit>
#include <iterator>

namespace qw {

TVekMonGroup* VekMonGroup = nullptr;

// TVekMonGroupMonsterItem

void TVekMonGroupMonsterItem::DescribeField(int32_t id, TCatalogVarData& d, bool) {
  switch (id) {
    case 1:
      d.SetInteger(&MonsterId, 1);
      break;
    case 2:
      d.SetInteger(&X, 0);
      break;
    case 3:
      d.SetInteger(&Y, 0);
      break;
    case 4:
      d.SetByte(&Hidden, 0);
      break;
  }
}

void TVekMonGroupMonsterItem::SetDefaults() {
  MonsterId = 1;
  X = 0;
  Y = 0;
  Hidden = 0;
}

// TVekBattleEventTrigger

namespace {

// The integer chunks 2 to 23 of a battle trigger with their defaults, in chunk order.
struct TTriggerInteger {
  int32_t TVekBattleEventTrigger::*Field;
  int32_t Default;
};

constexpr TTriggerInteger kTriggerIntegers[] = {
    {&TVekBattleEventTrigger::SwitchAId, 1},        {&TVekBattleEventTrigger::SwitchBId, 1},
    {&TVekBattleEventTrigger::VariableId, 1},       {&TVekBattleEventTrigger::VariableValue, 0},
    {&TVekBattleEventTrigger::TurnEvery, 0},        {&TVekBattleEventTrigger::TurnFirst, 0},
    {&TVekBattleEventTrigger::DamageMin, 0},        {&TVekBattleEventTrigger::DamageMax, 100},
    {&TVekBattleEventTrigger::MonsterIndex, 0},     {&TVekBattleEventTrigger::MonsterHpMin, 0},
    {&TVekBattleEventTrigger::MonsterHpMax, 100},   {&TVekBattleEventTrigger::HeroHpId, 1},
    {&TVekBattleEventTrigger::HeroHpMin, 0},        {&TVekBattleEventTrigger::HeroHpMax, 100},
    {&TVekBattleEventTrigger::MonsterTurnIndex, 0}, {&TVekBattleEventTrigger::MonsterTurnEvery, 0},
    {&TVekBattleEventTrigger::MonsterTurnFirst, 0}, {&TVekBattleEventTrigger::HeroTurnId, 1},
    {&TVekBattleEventTrigger::HeroTurnEvery, 0},    {&TVekBattleEventTrigger::HeroTurnFirst, 0},
    {&TVekBattleEventTrigger::CommandHeroId, 1},    {&TVekBattleEventTrigger::CommandId, 1},
};

constexpr int32_t kFirstIntegerChunk = 2;
constexpr int32_t kIntegerChunkCount = static_cast<int32_t>(std::size(kTriggerIntegers));

}  // namespace

void TVekBattleEventTrigger::DescribeField(int32_t id, TCatalogVarData& d, bool) {
  if (id == 1) {
    // The block holds the low byte first, as Flags does in memory here.
    static_assert(std::endian::native == std::endian::little);
    d.SetBlock(&Flags, 2);
    return;
  }
  const int32_t index = id - kFirstIntegerChunk;
  if (index >= 0 && index < kIntegerChunkCount) {
    const TTriggerInteger& chunk = kTriggerIntegers[index];
    d.SetInteger(&(this->*chunk.Field), chunk.Default);
  }
}

void TVekBattleEventTrigger::SetDefaults() {
  Flags = 0;
  for (const TTriggerInteger& chunk : kTriggerIntegers) {
    this->*chunk.Field = chunk.Default;
  }
}

// TVekBattleEventPageItem

void TVekBattleEventPageItem::DescribeField(int32_t id, TCatalogVarData& d, bool) {
  switch (id) {
    case 2:
      d.SetRecord(&Trigger);
      break;
    case 11:
      d.SetInteger(&ScriptSize, 0);
      break;
    case 12:
      d.SetHeapBlock(&ScriptData, ScriptSize);
      break;
  }
}

void TVekBattleEventPageItem::SetDefaults() {
  Trigger.SetDefaults();
  TVekBaseEventPageItem::SetDefaults();
}

// TVekMonGroupItem

void TVekMonGroupItem::DescribeField(int32_t id, TCatalogVarData& d, bool) {
  switch (id) {
    case 1:
      d.SetString(&Name, true);
      break;
    case 2:
      d.SetCatalog(&Monsters);
      break;
    case 3:
      d.SetInteger(&AutoPlacement, 0);
      break;
    case 4:
      d.SetInteger(&TerrainCount, 0);
      break;
    case 5:
      d.SetHeapBlock(&TerrainFlags, TerrainCount);
      break;
    case 6:
      d.SetByte(&RandomAppearance, 0);
      break;
    case 11:
      d.SetCatalog(&Pages);
      break;
  }
}

void TVekMonGroupItem::SetDefaults() {
  Name.clear();
  Monsters.Clear();
  AutoPlacement = 0;
  TerrainCount = 0;
  TerrainFlags.clear();
  RandomAppearance = 0;
  Pages.Reset(1);
}

bool TVekMonGroupItem::AppearsOnTerrain(int32_t terrain) const {
  if (terrain < 1 || terrain > TerrainCount) {
    return true;
  }
  // The count and the block can disagree in a damaged record: a byte the block lacks allows the terrain.
  const size_t index = static_cast<size_t>(terrain - 1);
  return index >= TerrainFlags.size() || TerrainFlags[index] != 0;
}

}  // namespace qw
