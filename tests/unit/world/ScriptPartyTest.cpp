// Commands on the party and the heroes: the per-hero selection, damage, members with the battle's ready
// queue, command repeat.
#include <gtest/gtest.h>

#include "data/VD_Item.h"
#include "data/VD_Player.h"
#include "unit/world/ScriptTestSupport.h"
#include "world/ScriptState.h"
#include "world/VGD_Player.h"

namespace qw::test {
namespace {

// A world with heroes 1..count in the database and their run-time states.
class TPartyWorld : public TScriptWorld {
 public:
  // The heroes are put into the database before Reset, so the run-time states are made with them
  // present.
  explicit TPartyWorld(int32_t count) {
    for (int32_t id = 1; id <= count; ++id) {
      VekPlayer->GetOrCreate(id).Name = "Hero" + std::to_string(id);
    }
    VekgPlayer->Reset();
    // A new game starts with the database's party; these tests choose their own.
    while (VekgPartyInfo->MemberCount > 0) {
      // Taking the first member each time avoids an index that would shift as the party shrinks.
      VekgPartyInfo->RemoveMember(VekgPartyInfo->GetMemberId(0));
    }
    for (int32_t id = 1; id <= count; ++id) {
      VekgPlayer->GetById(id).AddParameterBonus(0, 1000);
    }
  }
  // Runs the commands as auto-start common event 1, for one frame. Switch 1 starts it and is
  // turned off by the last command, so the script runs once; a script with a wait would not be
  // finished when this returns.
  void Run(const std::vector<TLineSpec>& lines) {
    std::vector<TLineSpec> script = lines;
    script.push_back(SwitchOff(1));
    AddCommon(1, ptAutoStart, script, 1);
    VekgSystem->SetSwitch(1, true);
    Frames(1);
  }
};

TEST(TScriptParty, APerHeroCommandOnTheWholeOfAnEmptyPartyDoesNothingAtAll) {
  TPartyWorld world(2);
  // The first argument, 0, selects the whole party, and the last two ask for the damage to be
  // stored in variable 5. With nobody to hit, nothing is stored and no defeat check is made.
  world.Run({{ecInflictDamage, 0, "", {0, 0, 100, 0, 0, 0, 1, 5}}});
  EXPECT_EQ(world.Var(5), 0);
  EXPECT_EQ(world.Host.Scenes.DefeatChecks, 0);
}

TEST(TScriptParty, ASingleHeroSelectionWorksOnAHeroOutsideTheParty) {
  TPartyWorld world(2);
  TVekgPlayerItem& hero = VekgPlayer->GetById(2);
  hero.Hp = 250;
  // Selection 1 takes the hero id straight from the next argument, so hero 2 is hit without being
  // a member: 250 - 100 leaves 150. The defeat check is made all the same.
  world.Run({{ecInflictDamage, 0, "", {1, 2, 100, 0, 0, 0, 1, 5}}});
  EXPECT_EQ(world.Var(5), 100) << "stored before the HP change";
  EXPECT_EQ(hero.Hp, 150);
  EXPECT_EQ(world.Host.Scenes.DefeatChecks, 1);
}

TEST(TScriptParty, AHeroFromAVariableAndTheWholePartyInTurn) {
  TPartyWorld world(3);
  VekgPartyInfo->AddMember(1);
  VekgPartyInfo->AddMember(3);
  for (int32_t id = 1; id <= 3; ++id) {
    VekgPlayer->GetById(id).Hp = 500;
  }
  VekgSystem->SetVariable(7, 2);
  // The first command takes 10 from the members, heroes 1 and 3. The second uses selection 2,
  // which reads the id from variable 7, and so takes 100 from hero 2, who is not in the party.
  world.Run({{ecInflictDamage, 0, "", {0, 0, 10}}, {ecInflictDamage, 0, "", {2, 7, 100}}});
  EXPECT_EQ(VekgPlayer->GetById(1).Hp, 490);
  EXPECT_EQ(VekgPlayer->GetById(2).Hp, 400);
  EXPECT_EQ(VekgPlayer->GetById(3).Hp, 490);
}

TEST(TScriptParty, AMissingHeroRaisesItsMessage) {
  TPartyWorld world(1);
  // Hero 9 does not exist, and the exception passes through the frame and Run up to the test.
  EXPECT_THROW(world.Run({{ecFullRecovery, 0, "", {1, 9}}}), Exception);
}

// One row of the damage table. The rows are filled by position, so the order of the fields
// matters.
struct TDamageCase {
  const char* Name;
  int32_t Base, DefenseFactor, SpiritFactor, Variance, Defense, Spirit;
  int64_t Draw;  // what the random draw gives
  int32_t Expected;
};

class TScriptDamage : public ::testing::TestWithParam<TDamageCase> {};

TEST_P(TScriptDamage, FollowsTheFormula) {
  const TDamageCase& c = GetParam();
  // Stands in for the random source, which is asked for a number below n. The limit of n - 1 lets
  // a row write 0 for the lowest draw and 1000 for the highest without knowing n.
  const auto random = [&c](int64_t n) { return std::min(c.Draw, n - 1); };
  EXPECT_EQ(ScriptDamage(c.Base, c.DefenseFactor, c.SpiritFactor, c.Variance, c.Defense, c.Spirit, random),
            c.Expected);
}

// Defense counts as defense * factor / 400 and spirit as spirit * factor / 800, so 30 * 400 / 400
// takes 30 from 100. Each share is truncated alone: 399 / 400 and 799 / 800 both give 0, where
// their sum would have cost 1. Each variance step is 5 percent either way, so 5 gives 75 to 125,
// and 50 is cut to 10, whose lowest result is 50. In the last row the negative factor adds damage,
// and the result stops at the largest 32-bit value.
INSTANTIATE_TEST_SUITE_P(
    Table, TScriptDamage,
    ::testing::Values(TDamageCase{"Plain", 100, 0, 0, 0, 50, 50, 0, 100},
                      TDamageCase{"DefenseShare", 100, 400, 0, 0, 30, 0, 0, 70},
                      TDamageCase{"SpiritShare", 100, 0, 800, 0, 0, 30, 0, 70},
                      TDamageCase{"SharesTruncateSeparately", 100, 1, 1, 0, 399, 799, 0, 100},
                      TDamageCase{"NeverBelowZero", 10, 400, 800, 0, 999, 999, 0, 0},
                      TDamageCase{"VarianceLowest", 100, 0, 0, 5, 0, 0, 0, 75},
                      TDamageCase{"VarianceHighest", 100, 0, 0, 5, 0, 0, 1000, 125},
                      TDamageCase{"VarianceClampedToTen", 100, 0, 0, 50, 0, 0, 0, 50},
                      TDamageCase{"NegativeVarianceIsNone", 100, 0, 0, -3, 0, 0, 1000, 100},
                      TDamageCase{"HugeFactorsIn64Bits", 2147483647, -2147483647 - 1, 0, 0, 999, 0, 0,
                                  2147483647}),
    [](const auto& info) { return std::string(info.param.Name); });

// Queue and Expected hold party slots, while Before and After hold the hero ids in those slots
// before and after the change.
struct TQueueCase {
  const char* Name;
  std::vector<int32_t> Queue, Before, After, Expected;
};

class TReadyQueue : public ::testing::TestWithParam<TQueueCase> {};

// Slots shift when a member leaves, so each queue entry is followed through its hero. In
// RemoveTheLeader the queue 2, 0, 1 means heroes 3, 1 and 2; in the new party 2, 3 they are slot
// 1, gone and slot 0, which gives 1, 0.
TEST_P(TReadyQueue, IsRebuiltByHeroIdentity) {
  const TQueueCase& c = GetParam();
  const std::vector<int32_t> repaired = RepairReadyQueue(c.Queue, c.Before, c.After);
  EXPECT_EQ(repaired, c.Expected);
  for (const int32_t slot : repaired) {
    // Holds for the -1 of an empty place too; what it rules out is a slot past the end of the new
    // party.
    EXPECT_LT(slot, static_cast<int32_t>(c.After.size()));
  }
}

// The result keeps its five places, with the free ones at the end set to -1. A hero who joins is
// not queued, and in BadSlotsDrop the entries 7, -3 and 3 lie outside a party of three, so only 0
// and 1 stay, in their order.
INSTANTIATE_TEST_SUITE_P(
    Table, TReadyQueue,
    ::testing::Values(TQueueCase{"RemoveTheLast", {0, 1, 2, -1, -1}, {1, 2, 3}, {1, 2}, {0, 1, -1, -1, -1}},
                      TQueueCase{"RemoveTheLeader", {2, 0, 1, -1, -1}, {1, 2, 3}, {2, 3}, {1, 0, -1, -1, -1}},
                      TQueueCase{
                          "AddKeepsEveryone", {1, 0, -1, -1, -1}, {5, 6}, {5, 6, 7}, {1, 0, -1, -1, -1}},
                      TQueueCase{"BadSlotsDrop", {7, -3, 0, 3, 1}, {1, 2, 3}, {1, 2, 3}, {0, 1, -1, -1, -1}},
                      TQueueCase{"EmptyParty", {0, 1, -1, -1, -1}, {1, 2}, {}, {-1, -1, -1, -1, -1}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(TScriptParty, AMemberLeavingInBattleRepairsTheReadyQueue) {
  TPartyWorld world(3);
  for (int32_t id = 1; id <= 3; ++id) {
    VekgPartyInfo->AddMember(id);
  }
  // The queue means heroes 1, 3 and 2. When hero 1 leaves, the party is 2, 3, so hero 3 is now in
  // slot 1 and hero 2 in slot 0.
  world.Host.Scenes.Queue = {0, 2, 1, -1, -1};
  TVekEventScriptList script;
  fixture::SetLines(script, {{ecChangePartyMembers, 0, "", {1, 0, 1}}, End()});
  VekgScripter->PushFrame(script, 0, false);
  VekgSystem->SceneId = scBattle;
  // The one command is run directly on the pushed frame, so the battle scene set just before is
  // the only thing that tells it to repair the queue.
  VekgScripter->ExecuteCommand();
  EXPECT_EQ(VekgPartyInfo->MemberCount, 2);
  EXPECT_EQ(world.Host.Scenes.Queue, (std::vector<int32_t>{1, 0, -1, -1, -1}));
  EXPECT_EQ(world.Host.Scenes.PartyChanges, 1);
  EXPECT_EQ(world.Host.Scenes.DefeatChecks, 0) << "the defeat check is the field's";
}

TEST(TScriptParty, AMemberLeavingOnTheFieldChecksForDefeat) {
  TPartyWorld world(2);
  VekgPartyInfo->AddMember(2);
  VekgSystem->SetVariable(3, 2);
  // The second argument, 1, makes the third a variable id: variable 3 holds 2, so hero 2 leaves
  // and the party is empty.
  world.Run({{ecChangePartyMembers, 0, "", {1, 1, 3}}});
  EXPECT_EQ(VekgPartyInfo->MemberCount, 0);
  EXPECT_EQ(world.Host.Scenes.DefeatChecks, 1);
  EXPECT_EQ(world.Host.Scenes.PartyChanges, 0);
}

TEST(TScriptParty, CommandRepeatIsIgnoredPastTheHeroesAndItsFactorIsClamped) {
  TPartyWorld world(2);
  // The arguments are hero, command and factor, and the factor 1000 is cut to 99. Heroes 3 and 0
  // do not exist, but this command passes over them without the exception that a missing hero
  // raises in a recovery.
  world.Run({{ecSetHeroCommandRepeat, 0, "", {2, 4, 1000}},
             {ecSetHeroCommandRepeat, 0, "", {3, 4, 5}},
             {ecSetHeroCommandRepeat, 0, "", {0, 4, 5}}});
  EXPECT_EQ(VekgPlayer->GetById(2).RepeatCommand, 4);
  EXPECT_EQ(VekgPlayer->GetById(2).RepeatFactor, 99);
  EXPECT_EQ(VekgPlayer->GetById(1).RepeatCommand, 0);
}

TEST(TScriptParty, NamesAndTitlesAndTheHeroNameCondition) {
  TPartyWorld world(1);
  // The renaming comes first, so both branches compare against the new name. The second differs
  // only in the case of its first letter, which is enough to leave switch 5 off.
  world.Run({{ecChangeHeroName, 0, "Aria", {1}},
             {ecChangeHeroTitle, 0, "Knight", {1}},
             {ecConditionalBranch, 0, "Aria", {5, 1, 1}},
             SwitchOn(4, 1),
             {ecBranchEnd, 0},
             {ecConditionalBranch, 0, "aria", {5, 1, 1}},
             SwitchOn(5, 1),
             {ecBranchEnd, 0}});
  std::string name;
  std::string title;
  VekgPlayer->GetById(1).GetName(name);
  VekgPlayer->GetById(1).GetTitle(title);
  EXPECT_EQ(name, "Aria");
  EXPECT_EQ(title, "Knight");
  EXPECT_TRUE(world.Switch(4));
  EXPECT_FALSE(world.Switch(5)) << "compared case-sensitively";
}

TEST(TScriptParty, ASecondOneHandedWeaponGoesIntoTheSecondHandOfATwoWeaponHero) {
  TPartyWorld world(2);
  for (int32_t id = 1; id <= 3; ++id) {
    VekItem->GetOrCreate(id).Kind = ikWeapon;
    // Two of each weapon, so that both heroes can be given the same ones.
    VekgPartyInfo->AddItem(id, 2);
  }
  VekItem->GetOrCreate(3).TwoHanded = 1;
  VekgPlayer->GetById(1).TwoWeapons = 1;
  // Both heroes get weapon 1 and then weapon 2. For hero 1, who may hold two, the second goes into
  // slot 1 beside the first; for hero 2 it takes the place of the first in slot 0.
  world.Run({{ecChangeEquipment, 0, "", {1, 1, 0, 0, 1}},
             {ecChangeEquipment, 0, "", {1, 1, 0, 0, 2}},
             {ecChangeEquipment, 0, "", {1, 2, 0, 0, 1}},
             {ecChangeEquipment, 0, "", {1, 2, 0, 0, 2}}});
  EXPECT_EQ(VekgPlayer->GetById(1).GetEquipment(0), 1);
  EXPECT_EQ(VekgPlayer->GetById(1).GetEquipment(1), 2);
  EXPECT_EQ(VekgPlayer->GetById(2).GetEquipment(0), 2) << "one hand only: the weapon is replaced";
  EXPECT_EQ(VekgPlayer->GetById(2).GetEquipment(1), 0);
}

TEST(TScriptParty, RemovingSlotFiveEmptiesEverySlotAndUnknownItemsAreIgnored) {
  TPartyWorld world(1);
  VekItem->GetOrCreate(1).Kind = ikWeapon;
  VekItem->GetOrCreate(2).Kind = ikHelmet;
  VekgPartyInfo->AddItem(1, 1);
  VekgPartyInfo->AddItem(2, 1);
  // The kind of the item decides the slot: the weapon goes to slot 0 and the helmet to slot 3.
  // Item 99 is not in the database and must leave both as they are.
  world.Run({{ecChangeEquipment, 0, "", {1, 1, 0, 0, 1}},
             {ecChangeEquipment, 0, "", {1, 1, 0, 0, 2}},
             {ecChangeEquipment, 0, "", {1, 1, 0, 0, 99}}});
  TVekgPlayerItem& hero = VekgPlayer->GetById(1);
  EXPECT_EQ(hero.GetEquipment(0), 1);
  EXPECT_EQ(hero.GetEquipment(3), 2);
  // The third argument, 1, asks for removal. The slots are numbered 0 to 4, so 5 names no single
  // slot and stands for all of them.
  world.Run({{ecChangeEquipment, 0, "", {1, 1, 1, 5}}});
  for (int32_t slot = 0; slot < 5; ++slot) {
    EXPECT_EQ(hero.GetEquipment(slot), 0) << slot;
  }
}

}  // namespace
}  // namespace qw::test
