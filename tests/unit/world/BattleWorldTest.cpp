// Battlers inside a game in progress: conditions in battle, equipment with the inventory, monster
// troops and their choices, the hero's automatic choice, the party's set-up and frame-by-frame motions
// against the battle fake.
#include <gtest/gtest.h>

#include "data/VD_Battle.h"
#include "data/VD_Item.h"
#include "data/VD_MonGroup.h"
#include "data/VD_Monster.h"
#include "data/VD_Player.h"
#include "fixtures/SystemGraphicFixture.h"
#include "unit/world/BattlerTestSupport.h"
#include "world/BattleRandom.h"
#include "world/SaveData.h"
#include "world/ScriptHost.h"
#include "world/VGD_Monster.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_Player.h"
#include "world/VGD_Screen.h"
#include "world/VGD_System.h"

namespace qw {
namespace {

// The database, the run-time state and a battle fake; heroes and monsters are added by the tests.
class TBattleWorld : public testing::Test {
 protected:
  TBattleWorld() : Save(Glyphs) {}

  // Gives every level from 1 to 99 the same parameters, 100 for kind 0, 40 for kind 1 and 50 for
  // the others, so expected values do not depend on the hero's level.
  TVekPlayerItem& AddHero(const std::string& name) {
    TVekPlayerItem& hero = VekPlayer->Add();
    hero.Name = name;
    for (int32_t level = 1; level <= 99; ++level) {
      hero.SetParameter(0, level, 100);
      hero.SetParameter(1, level, 40);
      for (int32_t kind = 2; kind < 6; ++kind) {
        hero.SetParameter(kind, level, 50);
      }
    }
    hero.BattleX = 220;
    hero.BattleY = 100 + 30 * hero.Id;
    hero.UnarmedAnimation = 0;
    return hero;
  }
  // Makes the run-time states of the database heroes and puts the ids in the party.
  void StartParty(const std::vector<int32_t>& ids) {
    // Run-time heroes are made from the database records, so AddHero must come before this call,
    // and references from GetById are taken after it.
    VekgPlayer->Reset();
    for (int32_t id : ids) {
      VekgPartyInfo->AddMember(id);
    }
  }
  TVekItemItem& AddItem(uint8_t kind) {
    TVekItemItem& item = VekItem->Add();
    item.Kind = kind;
    item.Name = "item" + std::to_string(item.Id);
    return item;
  }
  TVekMonsterItem& AddMonster(int32_t hp) {
    TVekMonsterItem& monster = VekMonster->Add();
    monster.MaxHp = hp;
    // Starts without action patterns, so the ones a test adds are the monster's only choices.
    monster.Actions.Clear();
    return monster;
  }
  TVekMonGroupItem& AddTroop(const std::vector<int32_t>& monsterIds) {
    // Clearing makes the new troop number 1, the id the tests pass to SetupTroop. It also means
    // that a second call replaces the first troop.
    VekMonGroup->Clear();
    TVekMonGroupItem& troop = VekMonGroup->Add();
    for (int32_t id : monsterIds) {
      auto& member = troop.Monsters.Add();
      member.MonsterId = id;
      member.X = 60 + 40 * member.Id;
      member.Y = 120;
    }
    return troop;
  }
  // Switches just the scene id. Tests of field behaviour leave it out, and those that need battle
  // behaviour call it once the party exists.
  void InBattle() { VekgSystem->SceneId = scBattle; }

  // Members are built in this order and destroyed in reverse. Glyphs has to stay above Save, whose
  // constructor receives it.
  test::TBattlerDataBase Db;
  fixture::TTestGlyphSource Glyphs;
  TVekgSaveData Save;
  test::TFakeBattleHost Host;
};

// ---- Conditions in battle ----

TEST_F(TBattleWorld, DeathInBattleStopsTheBattler) {
  // The first status is the one a battler gets at 0 HP, so it is added before any other.
  Db.AddStatus(100, 1);
  AddHero("Aldo");
  StartParty({1});
  InBattle();
  TVekgPlayerItem& hero = VekgPlayer->GetById(1);
  hero.Hp = 10;
  hero.Gauge = 1000;
  hero.ParameterMods[0] = 5;
  hero.Action->Kind = TActionKind::akBasic;
  // The result is the HP really lost, 10, and not the 999 asked for.
  EXPECT_EQ(hero.DamageHp(999, true), 10);
  EXPECT_EQ(hero.Hp, 0);
  EXPECT_EQ(hero.Motion, bmDead);
  EXPECT_EQ(hero.Gauge, 0);
  EXPECT_EQ(hero.ParameterMods[0], 0);
  EXPECT_EQ(hero.Action->Kind, TActionKind::akNone);
  // Lifting the first status also brings the hero back with 1 HP, so a living battler is never
  // left at 0.
  hero.RemoveStatus(1);
  EXPECT_EQ(hero.Hp, 1);
}

TEST_F(TBattleWorld, AMonsterTurningBerserkChoosesAtOnce) {
  Db.AddStatus(100, 1);
  Db.AddStatus(50, 2);  // berserk
  AddHero("Aldo");
  StartParty({1});
  AddMonster(30);
  AddTroop({1});
  InBattle();
  VekgMonster->SetupTroop(1);
  TVekgMonsterItem& monster = *VekgMonster->Member(0);
  // Defending and charged beforehand, so the checks below can pass only if the new status discards
  // both and makes a fresh choice.
  monster.Action->Kind = TActionKind::akBasic;
  monster.Action->BasicKind = TBasicAction::baDefend;
  monster.Charged = true;
  monster.AddStatus(2);
  EXPECT_FALSE(monster.Charged);
  EXPECT_EQ(monster.Action->BasicKind, TBasicAction::baAttack);
  EXPECT_EQ(monster.Action->TargetKind, tkPlayer);
  // The party has one member, so index 0 is the only possible target and no draw needs scripting.
  EXPECT_EQ(monster.Action->TargetIndex, 0);
  EXPECT_EQ(monster.Motion, bmStatus);
}

TEST_F(TBattleWorld, PoisonOnTheFieldHurtsAndFlashesTheScreen) {
  Db.AddStatus(100, 1);
  TVekStatusItem& poison = Db.AddStatus(50);
  // An effect of 0 takes points away and 1 gives them, as the results show: HP falls by 7 and SP
  // rises by 3.
  poison.HpEffect = 0;
  poison.MapHpSteps = 2;
  poison.MapHpAmount = 7;
  TVekStatusItem& regen = Db.AddStatus(50);
  regen.SpEffect = 1;
  regen.MapSpSteps = 1;
  regen.MapSpAmount = 3;
  AddHero("Aldo");
  StartParty({1});
  TVekgPlayerItem& hero = VekgPlayer->GetById(1);
  hero.Hp = 8;
  hero.Sp = 10;
  hero.SetStatusTurns(2, 1);
  hero.SetStatusTurns(3, 1);
  // The effects depend on the step counter being a multiple of the status's own step count. At 3
  // just the one with a count of 1 acts, taking SP from 10 to 13.
  VekgPartyInfo->Steps = 3;
  hero.ApplyStepStatusEffects();
  EXPECT_EQ(hero.Hp, 8) << "3 is not a multiple of 2";
  EXPECT_EQ(hero.Sp, 13);
  VekgPartyInfo->Steps = 4;
  hero.ApplyStepStatusEffects();
  EXPECT_EQ(hero.Hp, 1);
  EXPECT_EQ(VekgScreen->FlashRed, 31);
  EXPECT_EQ(VekgScreen->FlashGreen, 10);
  EXPECT_EQ(VekgScreen->FlashFrames, 6);
  // The counter is still 4, so the poison acts again; 1 - 7 would fall below zero, but HP stops at
  // 1.
  hero.ApplyStepStatusEffects();
  EXPECT_EQ(hero.Hp, 1) << "the field never kills";
}

TEST_F(TBattleWorld, LevelUpTextsGoToTheMessagePool) {
  AddHero("Aldo");
  StartParty({1});
  TVekMessagePool pool;
  VekMessagePool = &pool;
  VekgPlayer->GetById(1).GainExp(600, true);
  // The pool is a local object, so the global is cleared before the ASSERT, which could otherwise
  // leave the test with the pointer still set.
  VekMessagePool = nullptr;
  // One line that opens with the hero's name and two spaces, then an empty one.
  ASSERT_EQ(pool.Count(), 2);
  EXPECT_EQ(pool.Texts[0].substr(0, 6), "Aldo  ");
  EXPECT_EQ(pool.Texts[1], "");
}

// ---- Equipment ----

TEST_F(TBattleWorld, ATwoHandedSwordSendsTheShieldBackToTheInventory) {
  AddHero("Aldo");
  TVekItemItem& sword = AddItem(ikWeapon);
  sword.TwoHanded = 1;
  TVekItemItem& shield = AddItem(ikShield);
  StartParty({1});
  TVekgPlayerItem& hero = VekgPlayer->GetById(1);
  VekgPartyInfo->AddItem(sword.Id, 1);
  VekgPartyInfo->AddItem(shield.Id, 1);
  // Equipping moves the piece out of the inventory, so the count of 1 drops to 0.
  hero.Equip(1, shield.Id);
  EXPECT_EQ(hero.GetEquipment(1), shield.Id);
  EXPECT_EQ(VekgPartyInfo->GetItemCount(shield.Id), 0);
  // The sword needs both hands: slot 1 is emptied and the shield's count returns to 1, so no item
  // is lost or doubled.
  hero.Equip(0, sword.Id);
  EXPECT_EQ(hero.GetEquipment(0), sword.Id);
  EXPECT_EQ(hero.GetEquipment(1), 0);
  EXPECT_EQ(VekgPartyInfo->GetItemCount(shield.Id), 1);
  EXPECT_EQ(VekgPartyInfo->GetItemCount(sword.Id), 0);
}

TEST_F(TBattleWorld, ACursedTwoHandedWeaponRefusesTheOtherHand) {
  AddHero("Aldo").TwoWeapons = 1;
  TVekItemItem& cursed = AddItem(ikWeapon);
  cursed.TwoHanded = 1;
  cursed.Cursed = 1;
  TVekItemItem& dagger = AddItem(ikWeapon);
  StartParty({1});
  TVekgPlayerItem& hero = VekgPlayer->GetById(1);
  // SetEquipment places the weapon directly, without the inventory exchange that Equip makes.
  hero.SetEquipment(1, cursed.Id);
  VekgPartyInfo->AddItem(dagger.Id, 1);
  // Taking slot 0 would push out the cursed two-handed weapon, so the whole change is refused:
  // both slots stay as they were and the dagger remains in the inventory.
  hero.Equip(0, dagger.Id);
  EXPECT_EQ(hero.GetEquipment(0), 0);
  EXPECT_EQ(hero.GetEquipment(1), cursed.Id);
  EXPECT_EQ(VekgPartyInfo->GetItemCount(dagger.Id), 1);
}

TEST_F(TBattleWorld, ASecondWeaponNeedsTwoWeapons) {
  AddHero("Aldo");
  TVekItemItem& first = AddItem(ikWeapon);
  first.BattleAnimation = 7;
  TVekItemItem& second = AddItem(ikWeapon);
  second.BattleAnimation = 9;
  StartParty({1});
  TVekgPlayerItem& hero = VekgPlayer->GetById(1);
  EXPECT_FALSE(hero.CanEquip(1, second.Id));
  // An id just past the last item record must be refused, not looked up.
  EXPECT_FALSE(hero.CanEquip(0, VekItem->Count() + 1));
  // Set on the run-time hero and not on the database record, which shows that CanEquip reads the
  // run-time value.
  hero.TwoWeapons = 1;
  EXPECT_TRUE(hero.CanEquip(1, second.Id));
  hero.SetEquipment(0, first.Id);
  hero.SetEquipment(1, second.Id);
  EXPECT_EQ(hero.GetWeaponAnimation(), 7);
  EXPECT_EQ(hero.GetSecondWeaponAnimation(), 9);
  VekgPartyInfo->AddItem(second.Id, 2);
  VekgPartyInfo->AddItem(AddItem(ikShield).Id, 1);
  // The list ends with an entry of 0 for wearing nothing, so one suitable item gives a count of 2.
  // Owning two copies of the weapon adds no second entry, and the shield is left out because this
  // hero's slot 1 takes weapons.
  EXPECT_EQ(hero.CountEquippable(1), 2);
  EXPECT_EQ(hero.GetEquippable(1, 0), second.Id);
  EXPECT_EQ(hero.GetEquippable(1, 1), 0);
}

TEST_F(TBattleWorld, GrantingArmourKeepsItsCondition) {
  Db.AddStatus(100, 1);
  TVekStatusItem& shielded = Db.AddStatus(50);
  shielded.Persistence = 1;
  AddHero("Aldo");
  TVekItemItem& ring = AddItem(ikAccessory);
  // With this flag the ring's status set grants status 2 while the ring is worn.
  ring.StatusReversed = 1;
  ring.StatusSet.Set(2, 1, 0);
  StartParty({1});
  TVekgPlayerItem& hero = VekgPlayer->GetById(1);
  hero.Hp = 50;
  VekgPartyInfo->AddItem(ring.Id, 1);
  hero.Equip(4, ring.Id);
  EXPECT_TRUE(hero.HasStatus(2));
  hero.RemoveStatus(2);
  EXPECT_TRUE(hero.HasStatus(2)) << "the ring keeps it";
  // The status goes with the ring: taking it off removes what RemoveStatus could not.
  hero.Unequip(4);
  EXPECT_FALSE(hero.HasStatus(2));
}

// ---- Monsters ----

TEST_F(TBattleWorld, PatternWeightsDecideTheMonsterAction) {
  AddHero("Aldo");
  StartParty({1});
  TVekMonsterItem& record = AddMonster(30);
  // The ratings 50, 45 and 30 become the weights 10, 5 and 0, so the third pattern can never be
  // drawn.
  for (auto [basic, rating] : {std::pair{2, 50}, std::pair{4, 45}, std::pair{7, 30}}) {
    auto& pattern = record.Actions.Add();
    pattern.Kind = 0;
    pattern.BasicAction = static_cast<uint8_t>(basic);
    pattern.Rating = rating;
  }
  AddTroop({1});
  VekgMonster->SetupTroop(1);
  TVekgMonsterItem& monster = *VekgMonster->Member(0);
  struct TRow {
    int32_t Draw;
    TBasicAction Expected;
  };
  for (const TRow& row : {TRow{0, TBasicAction::baDefend}, TRow{9, TBasicAction::baDefend},
                          TRow{10, TBasicAction::baCharge}, TRow{14, TBasicAction::baCharge}}) {
    // Declared inside the loop so that each choice gets its own script and its own record of the
    // limits asked for. One entry of 15 shows that defending and charging need no further draw for
    // a target.
    TScriptedRandom draws({row.Draw});
    monster.ChooseAction();
    EXPECT_EQ(monster.Action->Kind, TActionKind::akBasic) << row.Draw;
    EXPECT_EQ(monster.Action->BasicKind, row.Expected) << row.Draw;
    EXPECT_EQ(draws.Asked, (std::vector<int32_t>{15})) << "weights 10 + 5 + 0";
  }
}

TEST_F(TBattleWorld, AMonsterAttacksALivingMemberAndDoesNothingWhenNoneLives) {
  Db.AddStatus(100, 1);
  AddHero("Aldo");
  AddHero("Bea");
  StartParty({1, 2});
  TVekMonsterItem& record = AddMonster(30);
  record.Actions.Add();  // attack, rating 50
  AddTroop({1});
  VekgMonster->SetupTroop(1);
  TVekgMonsterItem& monster = *VekgMonster->Member(0);
  VekgPlayer->GetById(1).Hp = 0;
  {
    // The first draw picks the pattern and the second the target. Zero means the first living
    // member, which is party index 1 because Aldo is down.
    TScriptedRandom draws({0, 0});
    monster.ChooseAction();
    EXPECT_EQ(monster.Action->TargetKind, tkPlayer);
    EXPECT_EQ(monster.Action->TargetIndex, 1) << "drawn among the living";
  }
  VekgPlayer->GetById(2).Hp = 0;
  // With nobody alive there is no target to draw, so no script is needed and the action is
  // cleared.
  monster.ChooseAction();
  EXPECT_EQ(monster.Action->Kind, TActionKind::akNone);
}

TEST_F(TBattleWorld, SetupTroopPlacesAndGaugesThePresentMonsters) {
  AddHero("Aldo");
  StartParty({1});
  AddMonster(30);
  TVekMonGroupItem& troop = AddTroop({1, 1, 1});
  troop.RandomAppearance = 1;
  // A hidden member keeps its place in the list, so the count stays 3 and the indices still match
  // the troop record.
  troop.Monsters.ItemByIndex(0)->Hidden = 1;
  troop.Monsters.ItemByIndex(0)->X = 50;
  Host.FCondition = bcBackAttack;
  TScriptedRandom draws({0, 0, 0, 0, 10});  // MotionFrame draws, then the appearance draws
  VekgMonster->SetupTroop(1);
  ASSERT_EQ(VekgMonster->Count(), 3);
  EXPECT_FALSE(VekgMonster->Member(0)->Present);
  EXPECT_TRUE(VekgMonster->Member(1)->Present) << "the first present one always takes part";
  // A back attack mirrors the position on a width of 320, which puts 50 at 270. This holds for
  // hidden members too, but their gauge stays at 0 while the present ones start full.
  EXPECT_EQ(VekgMonster->Member(0)->X, 320 - 50);
  EXPECT_EQ(VekgMonster->Member(0)->Gauge, 0);
  EXPECT_EQ(VekgMonster->Member(1)->Gauge, GaugeMax);
  EXPECT_EQ(VekgMonster->Member(1)->Y, 120);
}

TEST_F(TBattleWorld, SurroundWithOneHeroBecomesInitiative) {
  AddHero("Aldo");
  StartParty({1});
  AddMonster(30);
  AddTroop({1, 1});
  VekBattle->AutoPlacement = 1;
  Host.FCondition = bcSurround;
  VekgMonster->SetupTroop(1);
  // SetupTroop writes the corrected condition back to the host, so whatever is set up later sees
  // the same one. The monsters' gauge already follows it and starts empty.
  EXPECT_EQ(Host.FCondition, bcInitiative);
  EXPECT_EQ(VekgMonster->Member(0)->Gauge, 0);
}

TEST_F(TBattleWorld, ATroopFightsWithItsFirstEightMembers) {
  AddHero("Aldo");
  StartParty({1});
  AddMonster(30);
  AddTroop(std::vector<int32_t>(11, 1));
  VekgMonster->SetupTroop(1);
  // The record has 11 members, and the three beyond the limit are dropped without an error.
  EXPECT_EQ(VekgMonster->Count(), 8);
}

TEST_F(TBattleWorld, TransformCapsHpAndSpAtTheNewMaxima) {
  AddHero("Aldo");
  StartParty({1});
  TVekMonsterItem& strong = AddMonster(200);
  strong.MaxSp = 50;
  TVekMonsterItem& weak = AddMonster(20);
  weak.MaxSp = 5;
  AddTroop({strong.Id});
  VekgMonster->SetupTroop(1);
  TVekgMonsterItem& monster = *VekgMonster->Member(0);
  monster.Hp = 150;
  // An odd value that is easy to recognise, to show that the change of form leaves the gauge
  // alone.
  monster.Gauge = 1234;
  monster.Transform(weak.Id);
  EXPECT_EQ(monster.Hp, 20);
  EXPECT_EQ(monster.Sp, 5);
  EXPECT_EQ(monster.Gauge, 1234);
  EXPECT_EQ(monster.FlashFrames, 20);
  // Values are only ever lowered to the new maximum: going back to 200 does not refill the 20 HP.
  monster.Transform(strong.Id);
  EXPECT_EQ(monster.Hp, 20) << "a stronger form keeps them";
}

TEST_F(TBattleWorld, PatternConditionsOnPercentsAndTurns) {
  AddHero("Aldo");
  StartParty({1});
  TVekMonsterItem& record = AddMonster(100);
  record.MaxSp = 0;
  AddTroop({record.Id});
  VekgMonster->SetupTroop(1);
  TVekgMonsterItem& monster = *VekgMonster->Member(0);
  TVekMonsterActItem pattern(1);
  pattern.Condition = acHpPercent;
  pattern.ConditionParam1 = 0;
  pattern.ConditionParam2 = 50;
  // The range is 0 to 50 percent with its upper end included, so of a maximum of 100, 51 HP fails
  // and 50 holds.
  monster.Hp = 51;
  EXPECT_FALSE(monster.PatternHolds(pattern));
  monster.Hp = 50;
  EXPECT_TRUE(monster.PatternHolds(pattern));
  // MaxSp is 0, so the percentage cannot be found by dividing; it counts as 0 and falls within the
  // same range.
  pattern.Condition = acSpPercent;
  EXPECT_TRUE(monster.PatternHolds(pattern)) << "a maximum of 0 counts as 0 %";
  pattern.Condition = acTurn;
  pattern.ConditionParam1 = 0;
  pattern.ConditionParam2 = 2;
  // With the parameters 0 and 2, turn 1 fails and turn 2 holds, so the pair is not read as a range
  // in the way the percentages are.
  VekgPartyInfo->BattleTurn = 1;
  EXPECT_FALSE(monster.PatternHolds(pattern));
  VekgPartyInfo->BattleTurn = 2;
  EXPECT_TRUE(monster.PatternHolds(pattern));
  pattern.Condition = 12;
  EXPECT_TRUE(monster.PatternHolds(pattern)) << "types above 7 always hold";
}

// ---- The hero's automatic choice ----

TEST_F(TBattleWorld, AnAutomaticHeroAttacksTheMonsterItWouldKill) {
  AddHero("Aldo");
  StartParty({1});
  AddMonster(500);
  AddMonster(5);
  AddTroop({1, 2});
  VekgMonster->SetupTroop(1);
  // Leaves the monster with 5 HP as the only living one, so it gets the bonus for the first living
  // target as well as the one for a kill.
  VekgMonster->Member(0)->Hp = 0;  // the second is now the first living one
  TVekgPlayerItem& hero = VekgPlayer->GetById(1);
  TScriptedRandom draws({0, 0});
  // The damage share is capped at 1 and becomes 1.5 for the kill, 1.5 * 1.5 + 0.5 = 2.75 for the
  // first target and 2.75 * 1.5 = 4.125 at the end. The scripted draw of 0 adds nothing, which
  // keeps the value exact.
  EXPECT_DOUBLE_EQ(hero.RateAttackOn(*VekgMonster->Member(1)), 4.125);
  hero.ChooseAction();
  EXPECT_EQ(hero.Action->Kind, TActionKind::akBasic);
  EXPECT_EQ(hero.Action->TargetKind, tkMonster);
  EXPECT_EQ(hero.Action->TargetIndex, 1);
}

TEST_F(TBattleWorld, AReviveSkillScoresOnADeadMember) {
  Db.AddStatus(100, 1);
  AddHero("Aldo");
  AddHero("Bea");
  StartParty({1, 2});
  InBattle();
  TVekSkillItem& revive = Db.AddSkill();
  revive.Scope = ssAlly;
  revive.Power = 500;
  revive.SpCost = 0;
  // Status 1 is the one held at 0 HP, so a skill that treats it can revive.
  revive.StatusSet.Set(1, 1, 0);
  TVekgPlayerItem& hero = VekgPlayer->GetById(1);
  hero.LearnSkill(revive.Id);
  VekgPlayer->GetById(2).Hp = 0;
  {
    TScriptedRandom draws({0});
    // The score of a revival is the power divided by 1000, plus 1: 500 / 1000 + 1 = 1.5.
    EXPECT_DOUBLE_EQ(hero.RateSkill(revive.Id), 1.5);
  }
  // The first script ends with its block, so the two never overlap. No troop is set up in this
  // test, which leaves no monster for an attack to compete with the skill.
  TScriptedRandom draws({40});
  hero.ChooseAction();
  EXPECT_EQ(hero.Action->Kind, TActionKind::akSkill);
  EXPECT_EQ(hero.Action->TargetKind, tkPlayer);
  EXPECT_EQ(hero.Action->TargetIndex, 1);
}

// ---- Party set-up ----

TEST_F(TBattleWorld, APartyWhoseOnlyFrontMemberIsDeadMovesToTheFront) {
  Db.AddStatus(100, 1);
  AddHero("Aldo").BattleX = 30;
  AddHero("Bea");
  StartParty({1, 2});
  TVekgPlayerItem& front = VekgPlayer->GetById(1);
  TVekgPlayerItem& back = VekgPlayer->GetById(2);
  front.Hp = 0;
  front.SetStatusTurns(1, 1);
  back.Row = 1;
  // Both gauges start at 7, a value the set-up would not give, so it is plain which of them was
  // rewritten.
  back.Gauge = 7;
  front.Gauge = 7;
  VekgPlayer->SetupBattle();
  EXPECT_EQ(back.Row, 0);
  // 30 - 24 = 6 is below the minimum, so it becomes 24.
  EXPECT_EQ(front.HomeX, 24);
  // 220 - 24 = 196 shows that the row changes before the places are worked out; in the old back
  // row it would be 220.
  EXPECT_EQ(back.HomeX, 196);
  EXPECT_EQ(back.X, 196);
  EXPECT_EQ(back.Gauge, GaugeMax / 2);
  EXPECT_EQ(front.Gauge, 7) << "an incapacitated member keeps its gauge";
  EXPECT_TRUE(back.Prepared);
}

// ---- Frame-by-frame motions ----

class TMotionRun : public TBattleWorld {
 protected:
  void SetUp() override {
    AddHero("Aldo");
    StartParty({1});
    AddMonster(500);
    AddTroop({1});
    VekgMonster->SetupTroop(1);
    InBattle();
    // Points into VekgPlayer, so it is taken after StartParty, and a second StartParty in a test
    // would leave it out of date.
    Hero = &VekgPlayer->GetById(1);
    Hero->HomeX = Hero->X = 220;
    Hero->HomeY = Hero->Y = 130;
    Hero->Action->Kind = TActionKind::akBasic;
    Hero->Action->TargetKind = tkMonster;
    Hero->Action->TargetIndex = 0;
  }
  // Starts the step of an action as the battle scene does.
  void Act(int32_t movementType) {
    Hero->Motion = bmStepForward;
    Hero->MotionFrame = 0;
    Hero->MovementType = movementType;
    // The point the hero steps to; HomeX and HomeY from SetUp are where the hero returns.
    Hero->StepX = 100;
    Hero->StepY = 120;
    Hero->ActionCategory = 0;
  }
  // Frames until the hero is idle again.
  int32_t RunUntilIdle(int32_t limit, int32_t first = 1) {
    for (int32_t frame = first; frame <= limit; ++frame) {
      // Set before the update, so the calls the fake records carry the frame in which they happen.
      Host.Frame = frame;
      VekgPlayer->UpdateBattle();
      if (Hero->Motion == bmIdle || Hero->Motion == bmNormal) {
        return frame;
      }
    }
    // The limit was reached without coming to rest. No real frame is negative, so a comparison
    // with an expected frame fails.
    return -1;
  }
  std::vector<int32_t> AttackFrames() const {
    std::vector<int32_t> frames;
    for (const auto& call : Host.Calls) {
      if (call.What == "attack") {
        frames.push_back(call.Frame);
      }
    }
    return frames;
  }

  TVekgPlayerItem* Hero = nullptr;
};

TEST_F(TMotionRun, OneAttackStepsForwardHitsOnceAndReturns) {
  Act(1);
  Host.Frame = 1;
  VekgPlayer->UpdateBattle();
  // Each frame covers 2/25 of the way. In whole numbers 2 * -120 / 25 is -9, so the first frame
  // ends at 211, and 13 frames are needed to cover all 25 parts.
  EXPECT_EQ(Hero->X, 220 + 2 * (100 - 220) / 25);
  // Frame 1 has already run above, so counting goes on from 2 and the result is still the total
  // since the start.
  const int32_t idle = RunUntilIdle(200, 2);
  // 13 frames of stepping, 30 of the swing, 13 back.
  EXPECT_EQ(AttackFrames(), (std::vector<int32_t>{13}));
  EXPECT_EQ(idle, 13 + 30 + 13);
  EXPECT_EQ(Hero->X, 220);
  EXPECT_EQ(Hero->Y, 130);
  // Must hold before Calls[1] is read, so it stops the test instead of just reporting.
  ASSERT_EQ(Host.Calls.size(), 2u);
  EXPECT_EQ(Host.Calls[1].What, "troop");
  EXPECT_EQ(Host.Calls[1].Target, 2);
}

TEST_F(TMotionRun, ADualAttackWithRepeatOneHitsFourTimes) {
  TVekItemItem& weapon = AddItem(ikWeapon);
  weapon.DualAttack = 1;
  weapon.BattleAnimation = 0;
  TVekCBADataItem& entry = weapon.BattleAnimations.GetOrCreate(1);
  // Repeat counts the extra swings, so 1 means two rounds; with the dual attack's two hits in
  // each, that makes four.
  entry.Repeat = 1;
  Hero->SetEquipment(0, weapon.Id);
  Act(0);
  const int32_t idle = RunUntilIdle(300);
  // Without a step the first hit falls on frame 1, and each swing takes 30 frames: 1, 31, 61 and
  // 91, then rest at 121.
  EXPECT_EQ(AttackFrames(), (std::vector<int32_t>{1, 31, 61, 91}));
  EXPECT_EQ(idle, 121);
  EXPECT_EQ(Hero->HitTotal, 4);
}

TEST_F(TMotionRun, RowChangeMovesByTheFacing) {
  struct TRow {
    int32_t Condition;
    int32_t Facing;
    int32_t Delta;
  };
  // Moving to the front is +24 with facing 1 in condition 0. Either condition 2 or facing 0 turns
  // the direction round.
  for (const TRow& row : {TRow{0, 1, 24}, TRow{2, 1, -24}, TRow{0, 0, -24}}) {
    Host.FCondition = row.Condition;
    // The update changes row, position and home, so each pass sets them all again.
    Hero->Row = 1;
    Hero->NextRow = 0;
    Hero->Facing = row.Facing;
    Hero->X = Hero->HomeX = 200;
    Hero->Motion = bmRowChange;
    Hero->MovementType = 0;
    VekgPlayer->UpdateBattle();
    EXPECT_EQ(Hero->X, 200 + row.Delta) << row.Condition << " " << row.Facing;
    // The home moves along with the hero; otherwise the next return from an attack would undo the
    // change of row.
    EXPECT_EQ(Hero->HomeX, Hero->X);
    EXPECT_EQ(Hero->Row, 0);
  }
}

}  // namespace
}  // namespace qw
