/*
 * Describes the battle settings and commands, and turns a battle's opening condition into
 * positions and facings for both sides. GetLine takes a line from the terrain or the formation;
 * the X and Y formulas then look up a fraction for battler i of n and apply it to the line's depth
 * or slant. Coordinates are summed in 64 bits and wrapped to 32 at the end. Facings need no line,
 * only the condition and, for some conditions, whether the index is odd.
 */
#include "data/VD_Battle.h"

#include <array>
#include <cmath>

#include "data/CatalogFields.h"
#include "data/VD_Ground.h"

namespace qw {

TVekBattle* VekBattle = nullptr;

namespace {

// The row of a table for n battlers: a count beyond the tables lays out as the nearest row.
template <class TValue>
TValue Entry(const TBattlePlacementTable<TValue>& table, int32_t n, int32_t i) {
  // The index is not clamped as the count is: 8 and above, or a negative one, gives 0.
  if (i < 0 || i >= kMaxBattlers) {
    return 0;
  }
  // A count of 0 reads row 1 and a count of 12 reads row 8, so the unused row 0 is never reached.
  const int32_t row = n < 1 ? 1 : n > kMaxBattlers ? kMaxBattlers : n;
  return table[static_cast<size_t>(row)][static_cast<size_t>(i)];
}

// Masking with 1 keeps the subscript at 0 or 1 even for a negative index; index 9 takes the sign
// of index 1.
int32_t SideSign(const std::array<int32_t, kMaxBattlers>& signs, int32_t i) {
  // Indexes beyond the table repeat its alternation.
  return signs[static_cast<size_t>(i & 1)];
}

// Screen coordinates are kept in 32 bits as the original did, without signed overflow.
int32_t Wrap(int64_t value) {
  return static_cast<int32_t>(static_cast<uint32_t>(value));
}

// How far along the line's depth the battler stands back from the line's near end.
int64_t DepthOffset(const TBattleLine& line, int32_t n, int32_t i) {
  // Fraction 0 stands back by the full depth and fraction 1 by nothing. With Depth 16000, the
  // middle of three battlers has fraction 0.5 and gets 8 pixels.
  return static_cast<int64_t>(std::trunc(line.Depth / 1000.0 * (1 - BattleLineFraction(n, i))));
}

int32_t LineY(const TBattleLine& line, double fraction) {
  // Spread 392 is 0.392 radians, whose sine times 120 is about 45.8. Fraction 1 therefore drops 45
  // pixels and 0.5 drops 22, which from Top 112 gives y 157 and 134.
  const double drop = std::trunc(std::sin(line.Spread / 1000.0) * 120 * fraction);
  return Wrap(line.Top + static_cast<int64_t>(drop));
}

int32_t Odd(int32_t i) {
  return i & 1;
}

}  // namespace

// TVekBattleCMDItem

namespace {

const TFieldList<TVekBattleCMDItem>& BattleCommandFields() {
  static const auto fields = TFieldList<TVekBattleCMDItem>()
                                 .String(1, &TVekBattleCMDItem::Name, false)
                                 .Integer(2, &TVekBattleCMDItem::Kind, ckAttack, 0);
  return fields;
}

}  // namespace

void TVekBattleCMDItem::DescribeField(int32_t id, TCatalogVarData& d, bool reading) {
  BattleCommandFields().Describe(*this, id, d, reading);
}

void TVekBattleCMDItem::SetDefaults() {
  BattleCommandFields().SetDefaults(*this);
}

const std::vector<int32_t>* TVekBattleCMDItem::SavedIds() const {
  return SavedIdsOf(*this, BattleCommandFields());
}

// Placement tables and formulas

TBattleLine DefaultBattleLine(int32_t formation) {
  // Any formation other than 2, unknown values included, gets the line that a default TBattleLine
  // also holds.
  if (formation == 2) {
    return TBattleLine{132, 196, 24000};
  }
  return TBattleLine{112, 392, 16000};
}

double BattleLineFraction(int32_t n, int32_t i) {
  return Entry(BattleLineFractions, n, i);
}

double BattlePairedLineFraction(int32_t n, int32_t i) {
  return Entry(BattlePairedLineFractions, n, i);
}

int32_t BattleStaggerOffset(int32_t n, int32_t i) {
  // Row 1, which Entry would choose for such a count, holds only 0 as well, so both ways agree.
  return n < 1 ? 0 : Entry(BattleStaggerOffsets, n, i);
}

// The opposite of BattleSplitSideSign for the same index: 0 gives -1 here and 1 there.
int32_t BattleCenterSideSign(int32_t i) {
  return SideSign(BattleCenterSideSigns, i);
}

int32_t BattleSplitSideSign(int32_t i) {
  return SideSign(BattleSplitSideSigns, i);
}

// A lone front-row hero on the default line has t 8 and rowShift 24, which gives x 264 normally,
// 32 in a back attack and 148 in a pincer.
int32_t PlayerXOnLine(int32_t condition, const TBattleLine& line, int32_t n, int32_t i, int32_t rowShift) {
  const int64_t t = DepthOffset(line, n, i);
  const int64_t shift = rowShift;
  switch (condition) {
    case bcBackAttack:
      return Wrap(t + 48 - shift);
    case bcSurround:
      // The shift is added on the left half and subtracted on the right, so a front-row hero
      // stands nearer the middle on either side.
      return Wrap(BattleSplitSideSign(i) < 0 ? t + 24 + shift : 296 - shift - t);
    case bcPincer:
      // Depth plays no part here: all heroes of one row share the same x.
      return Wrap(172 - shift);
    default:
      return Wrap(296 - shift - t);
  }
}

int32_t PlayerYOnLine(int32_t condition, const TBattleLine& line, int32_t n, int32_t i) {
  // Heroes split to both sides take the paired fractions, so that two of them stand at the same
  // height (0.5 each) instead of at the two ends of the line.
  return LineY(line, condition == bcSurround ? BattlePairedLineFraction(n, i) : BattleLineFraction(n, i));
}

// The second of two monsters on the default line, with halfWidth 32, has t 0 and s 48: x is 80
// normally and, mirrored across a width of 320, 240 in a back attack.
int32_t MonsterXOnLine(int32_t condition, const TBattleLine& line, int32_t n, int32_t i, int32_t halfWidth) {
  const int64_t t = DepthOffset(line, n, i);
  const int64_t s = BattleStaggerOffset(n, i);
  const int64_t half = halfWidth;
  switch (condition) {
    case bcBackAttack:
      return Wrap(320 - (t + s + half));
    case bcSurround:
      // Even indexes stand at 144 and odd ones at 176, whatever the line or the picture's width.
      return Wrap(160 + 16 * BattleCenterSideSign(i));
    case bcPincer:
      // Odd indexes go to the left half and even ones to the right. A fixed 16 replaces the
      // stagger, so two monsters with halfWidth 32 on the default line stand at 256 and 48.
      return Wrap(BattleSplitSideSign(i) < 0 ? t + 16 + half : 320 - (t + 16 + half));
    default:
      return Wrap(t + s + half);
  }
}

int32_t MonsterYOnLine(int32_t condition, const TBattleLine& line, int32_t n, int32_t i) {
  // The pincer is the condition that splits the monsters, so it takes the paired fractions here as
  // the surround does for heroes.
  return LineY(line, condition == bcPincer ? BattlePairedLineFraction(n, i) : BattleLineFraction(n, i));
}

// TVekBattle

namespace {

// The two rows for DeathHandling need the same default, since both set the one field.
const TFieldList<TVekBattle>& BattleFields() {
  static const auto fields = TFieldList<TVekBattle>()
                                 .Integer(2, &TVekBattle::AutoPlacement, 0)
                                 // Two ids for one field: both are read into it and both are written.
                                 .Integer(4, &TVekBattle::DeathHandling, 0)
                                 .Integer(15, &TVekBattle::DeathHandling, 0)
                                 .Integer(6, &TVekBattle::Int6, 0)
                                 .Integer(7, &TVekBattle::Layout, 0)
                                 .Byte(9, &TVekBattle::Byte9, 1)
                                 .Catalog(10, &TVekBattle::Commands, 1)
                                 .Integer(16, &TVekBattle::DeathCommonEvent, 1)
                                 .Integer(20, &TVekBattle::SmallWindows, 0)
                                 .Byte(24, &TVekBattle::TransparentWindows, 0)
                                 .Byte(25, &TVekBattle::DeathTeleport, 0)
                                 .Integer(26, &TVekBattle::DeathMapId, 1)
                                 .Integer(27, &TVekBattle::DeathX, 0)
                                 .Integer(28, &TVekBattle::DeathY, 0)
                                 .Integer(29, &TVekBattle::DeathFacing, 0);
  return fields;
}

}  // namespace

void TVekBattle::DescribeField(int32_t id, TCatalogVarData& d, bool reading) {
  BattleFields().Describe(*this, id, d, reading);
}

void TVekBattle::SetDefaults() {
  BattleFields().SetDefaults(*this);
}

const std::vector<int32_t>* TVekBattle::SavedIds() const {
  return SavedIdsOf(*this, BattleFields());
}

TBattleLine TVekBattle::GetLine(int32_t formation, int32_t terrainId) {
  if (terrainId <= 0) {
    return DefaultBattleLine(formation);
  }
  // Tested before the list is used; the lookup below relies on RaiseMessage not returning.
  if (VekGround == nullptr) {
    RaiseMessage(TMessageId::SMissingTerrain);
  }
  const TVekGroundItem& terrain = VekGround->GetById(terrainId);
  return TBattleLine{terrain.PlacementTop, terrain.PlacementSpread, terrain.PlacementDepth};
}

int32_t TVekBattle::GetPlayerX(int32_t condition, int32_t formation, int32_t terrainId, int32_t n, int32_t i,
                               int32_t rowShift) const {
  // The line is fetched anew on each call, so a changed terrain value shows in the next position
  // asked for.
  return PlayerXOnLine(condition, GetLine(formation, terrainId), n, i, rowShift);
}

int32_t TVekBattle::GetPlayerY(int32_t condition, int32_t formation, int32_t terrainId, int32_t n,
                               int32_t i) const {
  return PlayerYOnLine(condition, GetLine(formation, terrainId), n, i);
}

int32_t TVekBattle::GetMonsterX(int32_t condition, int32_t formation, int32_t terrainId, int32_t n, int32_t i,
                                int32_t halfWidth) const {
  return MonsterXOnLine(condition, GetLine(formation, terrainId), n, i, halfWidth);
}

int32_t TVekBattle::GetMonsterY(int32_t condition, int32_t formation, int32_t terrainId, int32_t n,
                                int32_t i) const {
  return MonsterYOnLine(condition, GetLine(formation, terrainId), n, i);
}

// In a back attack or a pincer this can differ from GetPlayerFacing, so heroes turn after the
// opening message; in a surround both agree.
int32_t TVekBattle::GetPlayerStartFacing(int32_t condition, int32_t i) {
  return condition == bcSurround ? Odd(i) : 0;
}

int32_t TVekBattle::GetPlayerFacing(int32_t condition, int32_t i) {
  switch (condition) {
    case bcBackAttack:
      return 1;
    case bcSurround:
    case bcPincer:
      return Odd(i);
    default:
      return 0;
  }
}

// An initiative starts the monsters at 1, and GetMonsterFacing then gives 0.
int32_t TVekBattle::GetMonsterStartFacing(int32_t condition, int32_t i) {
  switch (condition) {
    case bcInitiative:
    case bcBackAttack:
    case bcSurround:
      return 1;
    case bcPincer:
      return Odd(i) ^ 1;
    default:
      return 0;
  }
}

int32_t TVekBattle::GetMonsterFacing(int32_t condition, int32_t i) {
  switch (condition) {
    case bcBackAttack:
      return 1;
    case bcSurround:
    case bcPincer:
      // Inverted against the heroes' facing for the same index. In a pincer, the even indexes on
      // the right half get 1 and the odd ones on the left get 0.
      return Odd(i) ^ 1;
    default:
      return 0;
  }
}

}  // namespace qw
