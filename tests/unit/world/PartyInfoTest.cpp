/*
 * Checks the party's run-time state: members, inventory, gold, timers, battle turn and the rule
 * for using an item. The fixture fills the hero and system data, starts a game from it and hands
 * out the global party object, so a test begins with heroes 1 and 2. Tests drive that state
 * through its own methods and read it back, while the table-driven suites repeat one body over
 * rows of inventory steps, turn conditions or scenes. Much of the input sits at a limit: caps,
 * unknown ids and numbers at the ends of the 32-bit range.
 */
#include <gtest/gtest.h>

#include "data/VD_Item.h"
#include "data/VD_Player.h"
#include "data/VD_Skill.h"
#include "data/VD_System.h"
#include "unit/world/WorldTest.h"
#include "world/VGD_Party.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_Player.h"
#include "world/VGD_System.h"
#include "world/VGD_Teleport.h"

namespace qw {
namespace {

// The parameterized suites derive from this fixture too, so a change to the starting party reaches
// the inventory, turn and item-use tables as well.
class TPartyInfo : public test::TWorldTest {
 protected:
  void SetUp() override {
    // Eight heroes exist, so id 9 in the initial party has no record. Both calls must come before
    // Start(), which takes the party from this data; the tests rely on 9 being dropped and 2
    // moving up to index 1.
    VekPlayer->Reset(8);
    VekSystem->SetParty({1, 9, 2});
    Start();
  }
  TVekgPartyInfo& Party() { return *VekgPartyInfo; }
  // Reads the inventory by index instead of looking ids up, so the returned list also shows the
  // order in which entries are kept.
  std::vector<int32_t> ItemIds() {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < Party().ItemCount; ++i) {
      ids.push_back(Party().GetItemId(i));
    }
    return ids;
  }
};

TEST_F(TPartyInfo, ANewGameTakesTheInitialPartyWithoutHeroesTheDatabaseLacks) {
  EXPECT_EQ(Party().MemberCount, 2);
  EXPECT_EQ(Party().GetMemberId(0), 1);
  EXPECT_EQ(Party().GetMemberId(1), 2);
  // GetMember must hand out the very object the hero list holds, not a copy. An index outside the
  // two members, whether 2 or -1, gives a null pointer.
  EXPECT_EQ(Party().GetMember(1), &VekgPlayer->GetById(2));
  EXPECT_EQ(Party().GetMember(2), nullptr);
  EXPECT_EQ(Party().GetMember(-1), nullptr);
}

TEST_F(TPartyInfo, MembersAreFourAtMostEachOnceAndMoveUpWhenOneLeaves) {
  // The party starts as 1, 2. Adding 1 again changes nothing, 5 and 7 fill it to four, and 8 finds
  // no place. Removing 2 then closes the gap to 1, 5, 7, and removing 3, who is not a member, has
  // no effect.
  Party().AddMember(1);
  Party().AddMember(5);
  Party().AddMember(7);
  Party().AddMember(8);
  EXPECT_EQ(Party().MemberCount, 4);
  EXPECT_FALSE(Party().IsMember(8));
  Party().RemoveMember(2);
  ASSERT_EQ(Party().MemberCount, 3);
  EXPECT_EQ(Party().GetMemberId(0), 1);
  EXPECT_EQ(Party().GetMemberId(1), 5);
  EXPECT_EQ(Party().GetMemberId(2), 7);
  Party().RemoveMember(3);
  EXPECT_EQ(Party().MemberCount, 3);
  // A hero without a run-time state never joins.
  Party().AddMember(9);
  // Three members leave a free place, so the refusal comes from the missing hero 9 and not from
  // the limit of four.
  EXPECT_EQ(Party().MemberCount, 3);
}

TEST_F(TPartyInfo, ASavedPartyKeepsOnlyHeroesThatExistOnce) {
  // Members 2, 40 (no such hero), 2 again and 3.
  test::LoadRecord(Party(), test::RecordOf({{1, test::VarBytes(4)}, {2, {2, 0, 40, 0, 2, 0, 3, 0}}}));
  // Ids are stored as 16-bit numbers, low byte first, and chunk 1 holds their count, 4. Loading
  // drops 40 and the second 2, so the count must follow the surviving ids down to 2, and saving
  // again writes just 2 and 3.
  ASSERT_EQ(Party().MemberCount, 2);
  EXPECT_EQ(Party().GetMemberId(0), 2);
  EXPECT_EQ(Party().GetMemberId(1), 3);
  EXPECT_EQ(test::Chunks(Party())[2], (std::vector<uint8_t>{2, 0, 3, 0}));
}

// Steps on the inventory and the list they leave: ids ascending, counts 1 to 99.
struct TInventoryStep {
  int32_t ItemId;
  int32_t Count;  // added when positive, removed (its magnitude) when negative
};
// One run from an empty inventory. Ids and Counts are parallel lists: the entry at an index of one
// belongs to the entry at the same index of the other.
struct TInventoryCase {
  const char* Name;
  std::vector<TInventoryStep> Steps;
  std::vector<int32_t> Ids;
  std::vector<int32_t> Counts;
};

class TInventory : public TPartyInfo, public ::testing::WithParamInterface<TInventoryCase> {};

TEST_P(TInventory, KeepsItsOrderAndCaps) {
  for (const TInventoryStep& step : GetParam().Steps) {
    // A count of zero takes the adding branch, where it must leave no entry behind.
    if (step.Count >= 0) {
      Party().AddItem(step.ItemId, step.Count);
    } else {
      // The magnitude is worked out in 64 bits first, because negating INT32_MIN overflows an
      // int32_t. That one value is clamped to INT32_MAX; INT32_MIN + 1 negates to exactly
      // INT32_MAX and passes unchanged.
      Party().RemoveItem(step.ItemId,
                         -static_cast<int64_t>(step.Count) > INT32_MAX ? INT32_MAX : -step.Count);
    }
  }
  EXPECT_EQ(ItemIds(), GetParam().Ids);
  std::vector<int32_t> counts;
  for (int32_t i = 0; i < Party().ItemCount; ++i) {
    counts.push_back(Party().GetItemCountAt(i));
  }
  EXPECT_EQ(counts, GetParam().Counts);
}

// The rows cover merging, capping, ordering and erasing. 50 plus INT32_MAX overflows 32 bits, so
// the sum has to be formed wider before it is cut to 99. Ids outside 1 to 65535 are ignored, as 0,
// 65536 and -2 show. Removing as many as are held, or more, erases the entry instead of leaving a
// count of zero, and removing an item that is not held leaves the others alone.
INSTANTIATE_TEST_SUITE_P(
    Steps, TInventory,
    ::testing::Values(TInventoryCase{"TwiceMakesOneEntry", {{5, 3}, {5, 3}}, {5}, {6}},
                      TInventoryCase{"CappedAt99", {{5, 200}}, {5}, {99}},
                      TInventoryCase{"CapAddsIn64Bits", {{5, 50}, {5, INT32_MAX}}, {5}, {99}},
                      TInventoryCase{"Ascending", {{7, 1}, {2, 1}, {5, 1}}, {2, 5, 7}, {1, 1, 1}},
                      TInventoryCase{"NothingForIdZeroOrNoCount", {{0, 3}, {4, 0}, {4, -0}}, {}, {}},
                      TInventoryCase{"IdsUpTo65535", {{65535, 1}, {65536, 1}, {-2, 1}}, {65535}, {1}},
                      TInventoryCase{"RemovingAllErases", {{2, 1}, {5, 4}, {7, 1}, {5, -4}}, {2, 7}, {1, 1}},
                      TInventoryCase{"RemovingMoreErases", {{5, 4}, {5, -100}}, {}, {}},
                      TInventoryCase{"RemovingMostErasesToo", {{5, 4}, {5, INT32_MIN + 1}}, {}, {}},
                      TInventoryCase{"RemovingWhatIsNotHeld", {{5, 4}, {6, -1}}, {5}, {4}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TPartyInfo, AnItemIsUsedUpAfterItsUsesAndTheCountStartsAgain) {
  VekItem->Reset(3);
  VekItem->GetById(3).Uses = 3;
  Party().AddItem(3, 2);
  // With three uses per item, the first two calls only raise the use counter to 2 and both items
  // stay. The third takes one item away and sets the counter back to 0 for the next one.
  Party().UseItem(3);
  Party().UseItem(3);
  EXPECT_EQ(Party().GetItemCount(3), 2);
  EXPECT_EQ(Party().GetItemUsesAt(0), 2);
  Party().UseItem(3);
  EXPECT_EQ(Party().GetItemCount(3), 1);
  EXPECT_EQ(Party().GetItemUsesAt(0), 0);
  // Never consumed, or invoking a skill: nothing changes.
  VekItem->GetById(2).Uses = 0;
  Party().AddItem(2, 1);
  Party().UseItem(2);
  EXPECT_EQ(Party().GetItemCount(2), 1);
  // The item data ends at id 3, so using item 40 raises an exception instead of being ignored as
  // an unknown id is when adding.
  EXPECT_THROW(Party().UseItem(40), Exception);
}

TEST_F(TPartyInfo, GoldStaysBetweenZeroAndTheCap) {
  // 999990 + 50 is 1000040, which is cut to 999999. Adding INT32_MAX on top would overflow 32 bits
  // if the sum were not formed wider.
  Party().AddGold(999990);
  Party().AddGold(50);
  EXPECT_EQ(Party().Gold, 999999);
  Party().AddGold(INT32_MAX);
  EXPECT_EQ(Party().Gold, 999999);
  Party().RemoveGold(INT32_MAX);
  EXPECT_EQ(Party().Gold, 0);
  // Removing a negative amount adds it. The magnitude of INT32_MIN does not fit an int32_t, so a
  // plain negation would overflow; the result must be the cap.
  Party().RemoveGold(INT32_MIN);
  EXPECT_EQ(Party().Gold, 999999);
}

TEST_F(TPartyInfo, ATimerCountsDownItsSecondsAndStopsAtZero) {
  Party().SetTimer(0, 10);
  // A timer is stored in frames, 60 to the second, plus 59 so that the first second shown lasts
  // its full length: 10 * 60 + 59 = 659. After 60 updates 599 are left, and 599 / 60 gives 9.
  EXPECT_EQ(Party().Timer1Frames, 659);
  Party().StartTimer(0, true, true);
  for (int32_t frame = 0; frame < 60; ++frame) {
    Party().UpdateTimers();
  }
  EXPECT_EQ(Party().GetTimer1Seconds(), 9);
  // These 539 updates bring the total to 599 and leave 60 frames, which still counts as one
  // second, so the timer is running.
  for (int32_t frame = 60; frame < 599; ++frame) {
    Party().UpdateTimers();
  }
  EXPECT_EQ(Party().Timer1Active, 1);
  // The next update leaves 59 frames, less than a second. That is where the timer stops, so it
  // ends at 59 frames and not at 0, and its visible and battle flags are cleared with it.
  Party().UpdateTimers();
  EXPECT_EQ(Party().Timer1Active, 0);
  EXPECT_EQ(Party().Timer1Visible, 0);
  EXPECT_EQ(Party().Timer1InBattle, 0);
  EXPECT_EQ(Party().Timer1Frames, 59);
  // Not started: the second timer stays.
  Party().SetTimer(1, 2);
  Party().UpdateTimers();
  EXPECT_EQ(Party().Timer2Frames, 179);
}

TEST_F(TPartyInfo, TimerValuesAreClamped) {
  // Seconds become seconds * 60 + 59, held between 0 and 359999. For -1 that is -1, raised to 0;
  // 5999 gives exactly 359999 and 6000 would give 360059. The two extreme inputs overflow if
  // multiplied in 32 bits.
  const std::pair<int32_t, int32_t> cases[] = {
      {0, 59}, {-1, 0}, {5999, 359999}, {6000, 359999}, {INT32_MAX, 359999}, {INT32_MIN, 0}};
  for (const auto& [seconds, frames] : cases) {
    Party().SetTimer(1, seconds);
    EXPECT_EQ(Party().Timer2Frames, frames) << seconds;
  }
}

struct TTurnCase {
  int32_t Every;
  int32_t First;
  std::vector<int32_t> Turns;  // of 0..10, those that match
};

class TIsTurn : public TPartyInfo, public ::testing::WithParamInterface<TTurnCase> {};

TEST_P(TIsTurn, MatchesTheTurnsOfItsCondition) {
  std::vector<int32_t> turns;
  for (int32_t turn = 0; turn <= 10; ++turn) {
    // The turn is set directly, so no battle has to run to reach it.
    Party().BattleTurn = turn;
    if (Party().IsTurn(GetParam().Every, GetParam().First)) {
      turns.push_back(turn);
    }
  }
  EXPECT_EQ(turns, GetParam().Turns);
}

// Every is the interval and First the first matching turn: 3 and 1 match 1, 4, 7, 10. An interval
// of 0 matches the first turn alone, -1 behaves like 1, and a first turn of 12 lies beyond the
// turns tried, so nothing matches.
INSTANTIATE_TEST_SUITE_P(Conditions, TIsTurn,
                         ::testing::Values(TTurnCase{3, 1, {1, 4, 7, 10}}, TTurnCase{0, 2, {2}},
                                           TTurnCase{1, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
                                           TTurnCase{2, 5, {5, 7, 9}}, TTurnCase{5, 12, {}},
                                           TTurnCase{-1, 9, {9, 10}}));

TEST_F(TPartyInfo, TheTurnTestSurvivesExtremeValues) {
  // Both the difference between the turn and the first turn and a remainder by -1 can overflow at
  // INT32_MIN. A turn one before the first must not match, an equal one must.
  Party().BattleTurn = INT32_MIN;
  EXPECT_FALSE(Party().IsTurn(-1, INT32_MIN + 1));
  EXPECT_TRUE(Party().IsTurn(-1, INT32_MIN));
  Party().BattleTurn = INT32_MAX;
  // Counting stops at INT32_MAX, since one more would overflow to a negative turn.
  Party().IncTurn();
  EXPECT_EQ(Party().BattleTurn, INT32_MAX);
}

TEST_F(TPartyInfo, AveragesOfAnEmptyPartyDivideByOne) {
  // Taking out both starting heroes leaves sums of zero and no members to divide by. The averages
  // come out as 0, and the damage percentage falls back to 100.
  Party().RemoveMember(1);
  Party().RemoveMember(2);
  EXPECT_EQ(Party().GetAverageLevel(), 0);
  EXPECT_EQ(Party().GetAverageAgility(), 0);
  EXPECT_EQ(Party().GetDamagePercent(), 100);
}

// Whether an item can be used, by scene.
struct TUseCase {
  // Adjust changes whatever the plain fields cannot express, including run-time state such as
  // teleport points. A row without a capture can use a lambda here because it converts to a
  // function pointer.
  const char* Name;
  uint8_t Scene;
  uint8_t Kind;
  uint8_t SkillKind;
  uint8_t SkillScope;
  bool Usable;
  void (*Adjust)(TVekItemItem& item, TVekSkillItem& skill);
};

class TCanUseItem : public TPartyInfo, public ::testing::WithParamInterface<TUseCase> {};

// Item 2 is never put into the inventory, so CanUseItem answers for the item's data and the scene,
// not for possession. Ids 0 and 3 lie outside the two items and must be refused in whichever scene
// the row sets.
TEST_P(TCanUseItem, FollowsTheSceneAndTheItem) {
  const TUseCase& c = GetParam();
  VekItem->Reset(2);
  VekSkill->Reset(2);
  TVekItemItem& item = VekItem->GetById(2);
  TVekSkillItem& skill = VekSkill->GetById(2);
  item.Kind = c.Kind;
  item.SkillId = 2;
  skill.Kind = c.SkillKind;
  skill.Scope = c.SkillScope;
  // A normal skill needs some effect to be usable from the menu; this gives it one, and the row
  // without effect takes it away again in Adjust, which therefore has to run afterwards.
  skill.AffectsHp = 1;
  if (c.Adjust != nullptr) {
    c.Adjust(item, skill);
  }
  VekgSystem->SceneId = c.Scene;
  EXPECT_EQ(Party().CanUseItem(2), c.Usable);
  EXPECT_FALSE(Party().CanUseItem(0));
  EXPECT_FALSE(Party().CanUseItem(3));
}

void NoAdjust(TVekItemItem&, TVekSkillItem&) {}

// In the menu a weapon counts only when it invokes a skill aimed at allies, while medicine stays
// usable even if its invoked skill targets enemies, as its own kind decides first. In battle a
// normal skill may target enemies, but teleport and switch skills are refused. The field and shop
// rows refuse medicine that the menu accepts.
INSTANTIATE_TEST_SUITE_P(
    Items, TCanUseItem,
    ::testing::Values(
        TUseCase{"MenuMedicine", scMenu, ikRecovery, skNormal, ssAlly, true, NoAdjust},
        TUseCase{"MenuSkillBook", scMenu, ikSkillTeaching, skNormal, ssAlly, true, NoAdjust},
        TUseCase{"MenuSeed", scMenu, ikParameterRaising, skNormal, ssAlly, true, NoAdjust},
        TUseCase{"MenuWeapon", scMenu, ikWeapon, skNormal, ssAlly, false, NoAdjust},
        TUseCase{"MenuSwitchItem", scMenu, ikSwitch, skNormal, ssAlly, true, NoAdjust},
        TUseCase{"MenuSwitchItemNotOnTheField", scMenu, ikSwitch, skNormal, ssAlly, false,
                 [](TVekItemItem& item, TVekSkillItem&) { item.FieldUsable = 0; }},
        TUseCase{"MenuInvokedSkillOnAnAlly", scMenu, ikWeapon, skNormal, ssAlly, true,
                 [](TVekItemItem& item, TVekSkillItem&) { item.InvokesSkill = 1; }},
        TUseCase{"MenuInvokedSkillOnEnemies", scMenu, ikWeapon, skNormal, ssAllEnemies, false,
                 [](TVekItemItem& item, TVekSkillItem&) { item.InvokesSkill = 1; }},
        TUseCase{"MenuMedicineInvokingASkillOnEnemies", scMenu, ikRecovery, skNormal, ssEnemy, true,
                 [](TVekItemItem& item, TVekSkillItem&) { item.InvokesSkill = 1; }},
        TUseCase{"MenuHealingSkillItem", scMenu, ikSkillInvoking, skNormal, ssAllAllies, true, NoAdjust},
        TUseCase{"MenuSkillItemWithoutEffect", scMenu, ikSkillInvoking, skNormal, ssAlly, false,
                 [](TVekItemItem&, TVekSkillItem& skill) { skill.AffectsHp = 0; }},
        TUseCase{"MenuSkillItemOnEnemies", scMenu, ikSkillInvoking, skNormal, ssEnemy, false, NoAdjust},
        TUseCase{"MenuSkillItemNobodyMayUse", scMenu, ikSkillInvoking, skNormal, ssAlly, false,
                 [](TVekItemItem& item, TVekSkillItem&) { item.HeroSet.SetCount(8, 0); }},
        TUseCase{"MenuTeleportWithoutDestinations", scMenu, ikSkillInvoking, skTeleport, ssAlly, false,
                 NoAdjust},
        TUseCase{"MenuTeleportWithADestination", scMenu, ikSkillInvoking, skTeleport, ssAlly, true,
                 [](TVekItemItem&, TVekSkillItem&) { VekgTeleport->AddPoint(4, 1, 1, false, 0); }},
        TUseCase{"MenuTeleportNotAllowed", scMenu, ikSkillInvoking, skTeleport, ssAlly, false,
                 [](TVekItemItem&, TVekSkillItem&) {
                   // The destination is added so that the missing permission is the only reason
                   // left for refusing.
                   VekgTeleport->AddPoint(4, 1, 1, false, 0);
                   VekgSystem->TeleportAllowed = 0;
                 }},
        TUseCase{"MenuTeleportAirborne", scMenu, ikSkillInvoking, skTeleport, ssAlly, false,
                 [](TVekItemItem&, TVekSkillItem&) {
                   // Here too a destination exists and teleporting is allowed, which leaves being
                   // airborne as the reason.
                   VekgTeleport->AddPoint(4, 1, 1, false, 0);
                   VekgParty->Airborne = 1;
                 }},
        TUseCase{"MenuEscapeWithoutAPoint", scMenu, ikSkillInvoking, skEscape, ssAlly, false, NoAdjust},
        TUseCase{"MenuEscapeWithAPoint", scMenu, ikSkillInvoking, skEscape, ssAlly, true,
                 [](TVekItemItem&, TVekSkillItem&) { VekgTeleport->GetEscapePoint().MapId = 3; }},
        TUseCase{"MenuSwitchSkill", scMenu, ikSkillInvoking, skSwitch, ssAlly, true, NoAdjust},
        TUseCase{"BattleMedicine", scBattle, ikRecovery, skNormal, ssAlly, true, NoAdjust},
        TUseCase{"BattleFieldOnlyMedicine", scBattle, ikRecovery, skNormal, ssAlly, false,
                 [](TVekItemItem& item, TVekSkillItem&) { item.FieldOnly = 1; }},
        TUseCase{"BattleSkillBook", scBattle, ikSkillTeaching, skNormal, ssAlly, false, NoAdjust},
        TUseCase{"BattleSwitchItem", scBattle, ikSwitch, skNormal, ssAlly, false, NoAdjust},
        TUseCase{"BattleSwitchItemInBattle", scBattle, ikSwitch, skNormal, ssAlly, true,
                 [](TVekItemItem& item, TVekSkillItem&) { item.BattleUsable = 1; }},
        TUseCase{"BattleNormalSkillItemOnEnemies", scBattle, ikSkillInvoking, skNormal, ssEnemy, true,
                 NoAdjust},
        TUseCase{"BattleTeleportSkillItem", scBattle, ikSkillInvoking, skTeleport, ssAlly, false, NoAdjust},
        TUseCase{"BattleSwitchSkillItem", scBattle, ikSkillInvoking, skSwitch, ssAlly, false, NoAdjust},
        TUseCase{"BattleInvokedSkill", scBattle, ikWeapon, skNormal, ssEnemy, true,
                 [](TVekItemItem& item, TVekSkillItem&) { item.InvokesSkill = 1; }},
        TUseCase{"FieldMedicine", scField, ikRecovery, skNormal, ssAlly, false, NoAdjust},
        TUseCase{"ShopMedicine", scShop, ikRecovery, skNormal, ssAlly, false, NoAdjust}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace qw
