// Shared pieces of the battler tests: a database of our own, a plain battler with settable base
// values, and a battle host fake that records what the battlers call.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/DataBaseObj.h"
#include "data/VD_Attrib.h"
#include "data/VD_Item.h"
#include "data/VD_Job.h"
#include "data/VD_Monster.h"
#include "data/VD_Player.h"
#include "data/VD_Skill.h"
#include "data/VD_Status.h"
#include "world/BattleHost.h"
#include "world/VGD_Unit.h"

namespace qw::test {

// The database with empty condition, attribute and skill lists.
class TBattlerDataBase {
 public:
  // Members are built before a constructor body runs, so DataBase already exists here even though
  // it is declared below. The lists are emptied through their globals, so the records a test adds
  // are the only ones in them.
  TBattlerDataBase() {
    VekStatus->Clear();
    VekAttrib->Clear();
    VekSkill->Clear();
    VekPlayer->Clear();
    VekJob->Clear();
    VekItem->Clear();
    VekMonster->Clear();
  }
  TVekStatusItem& AddStatus(int32_t priority, uint8_t restriction = 0) {
    TVekStatusItem& s = VekStatus->Add();
    s.Priority = priority;
    s.Restriction = restriction;
    return s;
  }
  // One rate goes into all five rate fields, so a test gets the same rate whichever rank its
  // target reports.
  TVekAttribItem& AddAttribute(uint8_t kind, int32_t rateC) {
    TVekAttribItem& a = VekAttrib->Add();
    a.Kind = kind;
    a.RateA = a.RateB = a.RateC = a.RateD = a.RateE = rateC;
    return a;
  }
  TVekSkillItem& AddSkill() { return VekSkill->Add(); }

  TVekDataBase DataBase;
};

// A battler of neither side whose base values the test sets.
class TTestUnit : public TVekgUnitItem {
 public:
  explicit TTestUnit(int32_t id = 1) : TVekgUnitItem(id) { SetDefaults(); }
  void GetName(std::string& name) const override { name = "unit"; }
  int32_t GetMaxHp() const override { return MaxHp; }
  int32_t GetMaxSp() const override { return MaxSp; }
  int32_t GetBaseAttack() const override { return Base[0]; }
  int32_t GetBaseDefense() const override { return Base[1]; }
  int32_t GetBaseSpirit() const override { return Base[2]; }
  int32_t GetBaseAgility() const override { return Base[3]; }
  int32_t GetAttributeRank(int32_t) const override { return 2; }
  int32_t GetStatusRank(int32_t) const override { return 2; }
  double GetCriticalChance() const override { return 0; }
  int32_t GetHitChance() const override { return 90; }
  // Looks the id up in the Weapon list, which starts empty, so a unit has no weapon attribute
  // until the test adds one.
  bool WeaponHasAttribute(int32_t id) const override {
    return std::find(Weapon.begin(), Weapon.end(), id) != Weapon.end();
  }
  bool HasHalfSpCost() const override { return HalfCost; }
  // False for any pair, even a unit compared with itself.
  bool IsSameSide(const TVekgUnitItem&) const override { return false; }
  bool IsActor() const override { return Actor; }
  // The exact opposite of IsActor, so flipping the one Actor flag changes sides and a unit is
  // never both or neither.
  bool IsEnemy() const override { return !Actor; }
  // Only counts the request and sets no action, so a test can check how often a choice was asked
  // for.
  void ChooseAction() override { ++Chosen; }

  int32_t MaxHp = 100;
  int32_t MaxSp = 50;
  // In the order attack, defense, spirit, agility, as the four getters above read them.
  int32_t Base[4] = {100, 100, 100, 100};
  std::vector<int32_t> Weapon;
  bool HalfCost = false;
  bool Actor = true;
  int32_t Chosen = 0;
};

// Records the hit moments; the battle values are fields.
class TFakeBattleHost : public IBattleHost {
 public:
  // Publishes the fake as the global host for its lifetime. The destructor sets the global to null
  // rather than to an earlier host, so keep one fake alive at a time.
  TFakeBattleHost() { VekBattleHost = this; }
  ~TFakeBattleHost() override { VekBattleHost = nullptr; }
  int32_t Condition() const override { return FCondition; }
  void SetCondition(int32_t condition) override { FCondition = condition; }
  int32_t Formation() const override { return FFormation; }
  int32_t TerrainId() const override { return FTerrain; }
  bool FirstStrike() const override { return FFirstStrike; }
  bool EscapeAllowed() const override { return FEscape; }
  bool PartyAuto() const override { return FPartyAuto; }
  int32_t EndState() const override { return FEndState; }
  // Nothing is resolved here: the target takes no damage, and only the ids and the current Frame
  // are noted.
  void AttackTarget(TVekgUnitItem& user, TVekgUnitItem& target) override {
    Calls.push_back({"attack", user.Id, target.Id, Frame});
  }
  void ApplySkill(TVekgUnitItem& user) override { Calls.push_back({"skill", user.Id, 0, Frame}); }
  // A null unit is recorded as user 0, and the trigger number goes into the Target field.
  void RunTroopEvents(TVekgUnitItem* unit, int32_t trigger) override {
    Calls.push_back({"troop", unit ? unit->Id : 0, trigger, Frame});
  }

  // Target depends on What: the target's id for "attack", 0 for "skill" and the trigger for
  // "troop".
  struct TCall {
    std::string What;
    int32_t User;
    int32_t Target;
    int32_t Frame;
  };
  std::vector<TCall> Calls;
  // Stamped on each recorded call. Nothing in this class advances it, so the test must do so
  // itself to tell the moments apart.
  int32_t Frame = 0;
  int32_t FCondition = 0;
  int32_t FFormation = 0;
  int32_t FTerrain = 0;
  bool FFirstStrike = false;
  bool FEscape = false;
  bool FPartyAuto = false;
  int32_t FEndState = 0;
};

}  // namespace qw::test
