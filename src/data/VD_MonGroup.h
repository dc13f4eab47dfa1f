// Troops (monster groups, database section 15): the monsters placed on the battle screen, the terrains
// on which the troop can be met at random, and the battle event pages with their start conditions.
#pragma once

#include <cstdint>
#include <string>

#include "data/Catalog.h"
#include "data/EventScript.h"

namespace qw {

// Whether a turn counter meets a turn condition. With every 0 only the turn first holds; otherwise first
// and every `every` turns after it (turn >= first and turn mod every = first mod every).
constexpr bool IsTurn(int32_t turn, int32_t every, int32_t first) {
  if (every == 0) {
    return turn == first;
  }
  // In 64 bits, so that a stored every of -1 cannot overflow the remainder.
  return turn >= first && static_cast<int64_t>(turn) % every == static_cast<int64_t>(first) % every;
}

// One monster of a troop; Id 1.. is its position in the troop. Chunks: 1 MonsterId, 2 X, 3 Y, 4 Hidden.
class TVekMonGroupMonsterItem : public TCatalogItem {
 public:
  explicit TVekMonGroupMonsterItem(int32_t id) : TCatalogItem(id) { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;

  int32_t MonsterId = 1;
  int32_t X = 0;  // on the 320x240 battle screen
  int32_t Y = 0;
  uint8_t Hidden = 0;  // when not 0 absent at the start of the battle, until a script shows it

 protected:
  const std::vector<int32_t>* SavedIds() const override;
};

// The monsters of a troop, in troop order.
class TVekMonGroupMonster : public TCatalogOf<TVekMonGroupMonsterItem> {};

// Bits of TVekBattleEventTrigger::Flags: which conditions a battle page has.
enum TBattleTriggerFlag : uint16_t {
  btSwitchA = 0x0001,
  btSwitchB = 0x0002,
  btVariable = 0x0004,     // the variable is at least VariableValue
  btTurn = 0x0008,         // the party's battle turn
  btPartyDamage = 0x0010,  // the party's damage percent
  btMonsterHp = 0x0020,
  btHeroHp = 0x0040,
  btMonsterTurn = 0x0080,  // a monster's own turn counter
  btHeroTurn = 0x0100,     // a hero's own turn counter
  btCommand = 0x0200,      // a hero chooses a battle command
};

// The start conditions of a battle event page (chunk 2 of the page). Chunk 1 is a 2-byte block of
// TBattleTriggerFlag bits, low byte first; chunks 2 to 23 are the integers below, in order.
class TVekBattleEventTrigger : public TCatalogBaseItem {
 public:
  TVekBattleEventTrigger() { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;

  // The turn conditions of bits btTurn, btMonsterTurn and btHeroTurn for a turn counter.
  bool HoldsOnTurn(int32_t turn) const { return IsTurn(turn, TurnEvery, TurnFirst); }
  bool HoldsOnMonsterTurn(int32_t turn) const { return IsTurn(turn, MonsterTurnEvery, MonsterTurnFirst); }
  bool HoldsOnHeroTurn(int32_t turn) const { return IsTurn(turn, HeroTurnEvery, HeroTurnFirst); }

  uint16_t Flags = 0;
  int32_t SwitchAId = 1;
  int32_t SwitchBId = 1;
  int32_t VariableId = 1;
  int32_t VariableValue = 0;
  int32_t TurnEvery = 0;
  int32_t TurnFirst = 0;
  int32_t DamageMin = 0;
  int32_t DamageMax = 100;
  int32_t MonsterIndex = 0;  // 0-based position in the battle
  int32_t MonsterHpMin = 0;
  int32_t MonsterHpMax = 100;
  int32_t HeroHpId = 1;
  int32_t HeroHpMin = 0;
  int32_t HeroHpMax = 100;
  int32_t MonsterTurnIndex = 0;
  int32_t MonsterTurnEvery = 0;
  int32_t MonsterTurnFirst = 0;
  int32_t HeroTurnId = 1;
  int32_t HeroTurnEvery = 0;
  int32_t HeroTurnFirst = 0;
  int32_t CommandHeroId = 1;
  int32_t CommandId = 1;
};

// One battle event page; Id is the page number from 1. Chunks: 2 Trigger, 11 ScriptSize, 12 ScriptData.
class TVekBattleEventPageItem : public TVekBaseEventPageItem {
 public:
  explicit TVekBattleEventPageItem(int32_t id) : TVekBaseEventPageItem(id) { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;

  TVekBattleEventTrigger Trigger;

 protected:
  const std::vector<int32_t>* SavedIds() const override;
};

// The battle event pages of a troop.
class TVekBattleEventPage : public TCatalogOf<TVekBattleEventPageItem> {};

// One troop. Chunks: 1 Name, 2 Monsters, 3 AutoPlacement, 4 TerrainCount, 5 TerrainFlags (a heap block
// of TerrainCount bytes), 6 RandomAppearance, 11 Pages.
class TVekMonGroupItem : public TCatalogItem {
 public:
  explicit TVekMonGroupItem(int32_t id) : TCatalogItem(id) { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  // No monsters, every terrain, and one battle page at its defaults.
  void SetDefaults() override;

  // Whether the troop can be met at random on a terrain: byte terrain - 1 of TerrainFlags. A terrain
  // outside 1..TerrainCount, or one whose byte the block lacks, allows it.
  bool AppearsOnTerrain(int32_t terrain) const;

  TVekMonGroupMonster Monsters;
  int32_t AutoPlacement = 0;  // when not 0 the monsters are placed by rule instead of by X and Y
  int32_t TerrainCount = 0;
  THeapBlock TerrainFlags;
  uint8_t RandomAppearance = 0;  // when not 0 the present monsters after the first may stay away
  TVekBattleEventPage Pages;

 protected:
  const std::vector<int32_t>* SavedIds() const override;
};

// GetById raises the missing-monster-group message.
class TVekMonGroup : public TCheckedCatalog<TVekMonGroupItem, TMessageId::SMissingMonGroup> {};

// The database's troops; owned by the database object, which sets it.
extern TVekMonGroup* VekMonGroup;

}  // namespace qw
