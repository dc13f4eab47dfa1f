// The game-wide battle settings, the battle commands heroes and job classes refer to, and the
// placement of battlers on the battle screen.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "data/Catalog.h"

namespace qw {

// Kinds of a battle command (chunk 2).
enum TVekBattleCommandKind : int32_t {
  ckAttack = 0,
  ckSkill = 1,
  ckSkillSubset = 2,
  ckDefend = 3,
  ckItem = 4,
  ckEscape = 5,
  ckSpecial = 6,
};

// How a battle opens; decides where the two sides stand and which way they face.
enum TBattleCondition : int32_t {
  bcNone = 0,
  bcInitiative = 1,
  bcBackAttack = 2,
  bcSurround = 3,
  bcPincer = 4,
};

class TVekBattleCMDItem : public TCatalogItem {
 public:
  explicit TVekBattleCMDItem(int32_t id) : TCatalogItem(id) { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;

  int32_t Kind = ckAttack;

 protected:
  const std::vector<int32_t>* SavedIds() const override;
};

class TVekBattleCMD : public TCheckedCatalog<TVekBattleCMDItem, TMessageId::SMissingBattleCommand> {};

// The line along which one side stands: its top y, its slant (an angle in thousandths of a radian)
// and its depth (the x the line spans, in thousandths of a pixel).
struct TBattleLine {
  int32_t Top = 112;
  int32_t Spread = 392;
  int32_t Depth = 16000;
};

// The line of a battle without a terrain, for the formation of the battle scene.
TBattleLine DefaultBattleLine(int32_t formation);

// The placement tables, read as Table[n][i] with the number of battlers n (1 to 8) and the battler's index
// i (0 to n - 1); entries from n on hold 0, and row 0 is unused (all 0) so that rows go by n itself.
inline constexpr int32_t kMaxBattlers = 8;
template <class TValue>
using TBattlePlacementTable = std::array<std::array<TValue, kMaxBattlers>, kMaxBattlers + 1>;

// Fraction along the battle line; 0.33 and 0.66 are meant as written, not as thirds.
inline constexpr TBattlePlacementTable<double> BattleLineFractions{{
    {},
    {0.5},
    {0, 1},
    {0, 0.5, 1},
    {0, 0.33, 0.66, 1},
    {0, 0.25, 0.5, 0.75, 1},
    {0, 0, 0.5, 0.5, 1, 1},
    {0, 0.25, 0.33, 0.5, 0.66, 0.75, 1},
    {0, 0, 0.33, 0.33, 0.66, 0.66, 1, 1},
}};

// The same line for a group split to both sides of the screen.
inline constexpr TBattlePlacementTable<double> BattlePairedLineFractions{{
    {},
    {0.5},
    {0.5, 0.5},
    {0, 0.5, 1},
    {0, 0, 1, 1},
    {0, 0.33, 0.5, 0.66, 1},
    {0, 0, 0.5, 0.5, 1, 1},
    {0, 0.25, 0.33, 0.5, 0.66, 0.75, 1},
    {0, 0, 0.33, 0.33, 0.66, 0.66, 1, 1},
}};

// Extra x of a monster: every second monster of a group stands further back.
inline constexpr TBattlePlacementTable<int32_t> BattleStaggerOffsets{{
    {},
    {0},
    {0, 48},
    {0, 48, 0},
    {0, 48, 0, 48},
    {0, 48, 0, 48, 0},
    {0, 48, 0, 48, 0, 48},
    {0, 48, 0, 48, 0, 48, 0},
    {0, 48, 0, 48, 0, 48, 0, 48},
}};

// By index: a negative sign puts the battler on the left half.
inline constexpr std::array<int32_t, kMaxBattlers> BattleCenterSideSigns{-1, 1, -1, 1, -1, 1, -1, 1};
inline constexpr std::array<int32_t, kMaxBattlers> BattleSplitSideSigns{1, -1, 1, -1, 1, -1, 1, -1};

// The tables read with bounds: outside them a fraction or offset is 0, and a troop that holds more
// battlers than the tables (or a count below 1) lays out as the nearest row.
double BattleLineFraction(int32_t n, int32_t i);
double BattlePairedLineFraction(int32_t n, int32_t i);
int32_t BattleStaggerOffset(int32_t n, int32_t i);
int32_t BattleCenterSideSign(int32_t i);
int32_t BattleSplitSideSign(int32_t i);

// The placement formulas on a given line.
int32_t PlayerXOnLine(int32_t condition, const TBattleLine& line, int32_t n, int32_t i, int32_t rowShift);
int32_t PlayerYOnLine(int32_t condition, const TBattleLine& line, int32_t n, int32_t i);
int32_t MonsterXOnLine(int32_t condition, const TBattleLine& line, int32_t n, int32_t i, int32_t halfWidth);
int32_t MonsterYOnLine(int32_t condition, const TBattleLine& line, int32_t n, int32_t i);

class TVekBattle : public TCatalogBaseItem {
 public:
  TVekBattle() { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;

  // The line a side stands on: the placement values of the terrain VekGround holds for a terrainId
  // above 0 (the missing-terrain message when it holds none), else the default of the formation.
  static TBattleLine GetLine(int32_t formation, int32_t terrainId);

  // rowShift: 24 for a hero in the front row, 0 in the back row.
  int32_t GetPlayerX(int32_t condition, int32_t formation, int32_t terrainId, int32_t n, int32_t i,
                     int32_t rowShift) const;
  // The line point; a hero's home y is 24 above it.
  int32_t GetPlayerY(int32_t condition, int32_t formation, int32_t terrainId, int32_t n, int32_t i) const;
  // halfWidth: half the width of the monster's picture.
  int32_t GetMonsterX(int32_t condition, int32_t formation, int32_t terrainId, int32_t n, int32_t i,
                      int32_t halfWidth) const;
  int32_t GetMonsterY(int32_t condition, int32_t formation, int32_t terrainId, int32_t n, int32_t i) const;

  // 0 or 1: the facing at set-up and the facing after the battle's opening message.
  static int32_t GetPlayerStartFacing(int32_t condition, int32_t i);
  static int32_t GetPlayerFacing(int32_t condition, int32_t i);
  static int32_t GetMonsterStartFacing(int32_t condition, int32_t i);
  static int32_t GetMonsterFacing(int32_t condition, int32_t i);

  int32_t AutoPlacement = 0;
  int32_t DeathHandling = 0;  // chunks 4 and 15
  int32_t Int6 = 0;
  int32_t Layout = 0;
  uint8_t Byte9 = 1;
  TVekBattleCMD Commands;
  int32_t DeathCommonEvent = 1;
  int32_t SmallWindows = 0;
  uint8_t TransparentWindows = 0;
  uint8_t DeathTeleport = 0;
  int32_t DeathMapId = 1;
  int32_t DeathX = 0;
  int32_t DeathY = 0;
  int32_t DeathFacing = 0;

 protected:
  const std::vector<int32_t>* SavedIds() const override;
};

// The database's battle settings; owned by the database object.
extern TVekBattle* VekBattle;

}  // namespace qw
