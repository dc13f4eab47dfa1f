/*
 * Binds the numbered chunks of a stored troop, its monsters, its battle pages and their triggers
 * to members, and decides whether a troop may appear on a terrain. Troops, monsters and pages each
 * describe, reset and save their fields from one table, so a chunk number and its default are
 * written once. The trigger walks a plain array of member pointers instead. Where a block has a
 * variable length, the chunk holding its size stands earlier in the table and has to be read
 * first.
 */
#include "data/VD_MonGroup.h"

#include <bit>
#include <iterator>

#include "data/CatalogFields.h"

namespace qw {

TVekMonGroup* VekMonGroup = nullptr;

// TVekMonGroupMonsterItem

namespace {

// The table is a static local, built on the first call, so it is ready even for a record
// constructed during static initialization; the record constructors already need it through
// SetDefaults.
const TFieldList<TVekMonGroupMonsterItem>& MonGroupMonsterFields() {
  static const auto fields = TFieldList<TVekMonGroupMonsterItem>()
                                 .Integer(1, &TVekMonGroupMonsterItem::MonsterId, 1)
                                 .Integer(2, &TVekMonGroupMonsterItem::X, 0)
                                 .Integer(3, &TVekMonGroupMonsterItem::Y, 0)
                                 .Byte(4, &TVekMonGroupMonsterItem::Hidden, 0);
  return fields;
}

}  // namespace

void TVekMonGroupMonsterItem::DescribeField(int32_t id, TCatalogVarData& d, bool reading) {
  MonGroupMonsterFields().Describe(*this, id, d, reading);
}

void TVekMonGroupMonsterItem::SetDefaults() {
  MonGroupMonsterFields().SetDefaults(*this);
}

const std::vector<int32_t>* TVekMonGroupMonsterItem::SavedIds() const {
  return SavedIdsOf(*this, MonGroupMonsterFields());
}

// TVekBattleEventTrigger

namespace {

// The integer chunks 2 to 23 of a battle trigger with their defaults, in chunk order.
struct TTriggerInteger {
  int32_t TVekBattleEventTrigger::*Field;
  int32_t Default;
};

// The position in the array fixes the chunk number: entry 0 is chunk 2 and entry 7, DamageMax, is
// chunk 9. Inserting, removing or swapping entries would bind stored values to other members.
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

// Reading and writing take the same path, because d is handed the member's address either way. A
// number outside 1 to 23 leaves d untouched.
void TVekBattleEventTrigger::DescribeField(int32_t id, TCatalogVarData& d, bool) {
  if (id == 1) {
    // The block holds the low byte first, as Flags does in memory here.
    static_assert(std::endian::native == std::endian::little);
    d.SetBlock(&Flags, 2);
    return;
  }
  // Chunk 9 gives index 7, DamageMax with default 100. Chunk 0 gives -2 and chunk 24 gives 22, the
  // entry count, so both fail the test below.
  const int32_t index = id - kFirstIntegerChunk;
  if (index >= 0 && index < kIntegerChunkCount) {
    const TTriggerInteger& chunk = kTriggerIntegers[index];
    d.SetInteger(&(this->*chunk.Field), chunk.Default);
  }
}

void TVekBattleEventTrigger::SetDefaults() {
  // Flags is a block and has no entry in kTriggerIntegers, so the loop would leave it as it was.
  Flags = 0;
  for (const TTriggerInteger& chunk : kTriggerIntegers) {
    this->*chunk.Field = chunk.Default;
  }
}

// TVekBattleEventPageItem

namespace {

const TFieldList<TVekBattleEventPageItem>& BattleEventPageFields() {
  // ScriptSize is passed at the moment chunk 12 is described, so chunk 11 must already have been
  // read or the block gets a stale length. The last step names the base class explicitly: an
  // unqualified SetDefaults would dispatch back to the page's own override and recurse without
  // end.
  static const auto fields =
      TFieldList<TVekBattleEventPageItem>()
          .Record(2, &TVekBattleEventPageItem::Trigger)
          .Integer(11, &TVekBattleEventPageItem::ScriptSize, 0)
          .Custom(12, [](TVekBattleEventPageItem& r, TCatalogVarData& d,
                         bool) { d.SetHeapBlock(&r.ScriptData, r.ScriptSize); })
          .Default([](TVekBattleEventPageItem& r) { r.TVekBaseEventPageItem::SetDefaults(); });
  return fields;
}

}  // namespace

void TVekBattleEventPageItem::DescribeField(int32_t id, TCatalogVarData& d, bool reading) {
  BattleEventPageFields().Describe(*this, id, d, reading);
}

void TVekBattleEventPageItem::SetDefaults() {
  BattleEventPageFields().SetDefaults(*this);
}

const std::vector<int32_t>* TVekBattleEventPageItem::SavedIds() const {
  return SavedIdsOf(*this, BattleEventPageFields());
}

// TVekMonGroupItem

namespace {

const TFieldList<TVekMonGroupItem>& MonGroupFields() {
  // TerrainCount gives the length for chunk 5, hence chunk 4 before it. The final step empties
  // TerrainFlags along with the zero count, so a reset troop keeps no terrain bytes from earlier
  // contents.
  static const auto fields = TFieldList<TVekMonGroupItem>()
                                 .String(1, &TVekMonGroupItem::Name)
                                 .Catalog(2, &TVekMonGroupItem::Monsters)
                                 .Integer(3, &TVekMonGroupItem::AutoPlacement, 0)
                                 .Integer(4, &TVekMonGroupItem::TerrainCount, 0)
                                 .Custom(5, [](TVekMonGroupItem& r, TCatalogVarData& d,
                                               bool) { d.SetHeapBlock(&r.TerrainFlags, r.TerrainCount); })
                                 .Byte(6, &TVekMonGroupItem::RandomAppearance, 0)
                                 .Catalog(11, &TVekMonGroupItem::Pages, 1)
                                 .Default([](TVekMonGroupItem& r) { r.TerrainFlags.clear(); });
  return fields;
}

}  // namespace

void TVekMonGroupItem::DescribeField(int32_t id, TCatalogVarData& d, bool reading) {
  MonGroupFields().Describe(*this, id, d, reading);
}

void TVekMonGroupItem::SetDefaults() {
  MonGroupFields().SetDefaults(*this);
}

const std::vector<int32_t>* TVekMonGroupItem::SavedIds() const {
  return SavedIdsOf(*this, MonGroupFields());
}

bool TVekMonGroupItem::AppearsOnTerrain(int32_t terrain) const {
  // With the default count of 0 each terrain leaves here with true. The test also keeps terrain -
  // 1 from being negative before the cast to an unsigned index.
  if (terrain < 1 || terrain > TerrainCount) {
    return true;
  }
  // The count and the block can disagree in a damaged record: a byte the block lacks allows the terrain.
  const size_t index = static_cast<size_t>(terrain - 1);
  // With a count of 5 and a block of 3 bytes, terrain 2 is decided by byte 1, while terrain 4 has
  // index 3, past the block, and is allowed.
  return index >= TerrainFlags.size() || TerrainFlags[index] != 0;
}

}  // namespace qw
