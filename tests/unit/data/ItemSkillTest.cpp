/*
 * Checks item and skill records and their lists: defaults, flag sets, derived answers such as
 * equip slots, and what survives storage. The storage tests change a record, write it with
 * SavedRecord and read the bytes into a second one with LoadRecord. Flag sets number their entries
 * from 1, and a lookup outside a set gives a fixed answer, which decides whether trailing entries
 * can be dropped on saving.
 */
#include <string>

#include <gtest/gtest.h>

#include "data/VD_Item.h"
#include "data/VD_Skill.h"
#include "fixtures/ActorsFixture.h"
#include "unit/data/ActorsTestSupport.h"

namespace qw {
namespace {

using test::LoadRecord;
using test::MessageOf;
using test::MissingText;
using test::SavedRecord;
using test::TBytes;

TEST(TVekItemItem, DefaultsSaveOnlyTheAlwaysWrittenChunks) {
  TVekItemItem item(1);
  // Kind, two-handed, scope, skill-message blocks; hero, condition and attribute sets; the one
  // battle-animation entry; the job set.
  const TBytes expected{3, 1, 0, 15, 1, 0, 31, 1, 0, 51, 1, 0, 62, 0, 64, 0, 66, 0, 70, 3, 1, 1, 0, 73, 0, 0};
  // Empty sets are still written, as an id with length 0. In 70, 3, 1, 1, 0 the three data bytes
  // are the entry count 1, the entry's id 1 and the 0 that closes it; the very last 0 closes the
  // item.
  EXPECT_EQ(SavedRecord(item), expected);
}

TEST(TVekItemItem, AbsentChunksLeaveTheDefaults) {
  TVekItemItem item(4);
  // Uses and HitChance are changed first so that the load has to put the defaults back.
  item.Uses = 9;
  item.HitChance = 3;
  LoadRecord(item, {0});
  EXPECT_EQ(item.Uses, 1);
  EXPECT_TRUE(item.IsConsumable());
  EXPECT_EQ(item.HitChance, 90);
  EXPECT_EQ(item.BattleAnimation, 1);
  EXPECT_EQ(item.SkillId, 1);
  EXPECT_EQ(item.SwitchId, 1);
  EXPECT_EQ(item.FieldUsable, 1);
  EXPECT_EQ(item.Int69, -1);
  ASSERT_EQ(item.BattleAnimations.Count(), 1);
  EXPECT_EQ(item.BattleAnimations.ItemByIndex(0)->Id, 1);
}

TEST(TVekItemItem, UsesZeroIsNeverConsumed) {
  TVekItemItem item(1);
  // Uses defaults to 1, so 0 has to be written out; if it were left out, the item would load as
  // consumable.
  item.Uses = 0;
  TVekItemItem loaded(1);
  LoadRecord(loaded, SavedRecord(item));
  EXPECT_EQ(loaded.Uses, 0);
  EXPECT_FALSE(loaded.IsConsumable());
}

TEST(TVekItemItem, FlagGettersUseTheirOutsideValues) {
  TVekItemItem item(1);
  // Set takes the entry number, its value and the fill for new entries before it. Heroes outside
  // the set read as 1, allowed, while conditions and attributes outside theirs read as 0.
  item.HeroSet.Set(3, 0, 1);
  item.StatusSet.Set(3, 1, 0);
  item.AttribSet.Set(2, 1, 0);
  EXPECT_EQ(item.HeroSet.Count, 3);
  EXPECT_EQ(item.AllowsHero(3), 0);
  EXPECT_EQ(item.AllowsHero(5), 1);
  EXPECT_EQ(item.GetStatusFlag(3), 1);
  EXPECT_EQ(item.GetStatusFlag(5), 0);
  EXPECT_EQ(item.GetAttribFlag(2), 1);
  EXPECT_EQ(item.GetAttribFlag(0), 0);
}

TEST(TVekItemItem, JobSetByteZeroStandsForHeroesWithoutAClass) {
  TVekItemItem item(1);
  item.JobSet.Set(1, 0, 1);  // no class
  item.JobSet.Set(3, 0, 1);  // class 2
  EXPECT_EQ(item.AllowsJob(1), 0);
  EXPECT_EQ(item.AllowsJob(2), 1);
  // AllowsUser looks up the class number plus one: class 0 reads entry 1 and class 2 reads entry
  // 3, both 0, while class 1 reads entry 2, filled with 1. False as the last argument skips the
  // class check.
  EXPECT_FALSE(item.AllowsUser(1, 0, true));
  EXPECT_TRUE(item.AllowsUser(1, 1, true));
  EXPECT_FALSE(item.AllowsUser(1, 2, true));
  EXPECT_TRUE(item.AllowsUser(1, 2, false));
  // A class outside the set is allowed. Adding one to INT32_MAX in 32 bits would overflow, so this
  // is the edge of the plus-one lookup.
  EXPECT_TRUE(item.AllowsUser(1, INT32_MAX, true));
}

struct TEquipSlotCase {
  uint8_t Kind;
  int32_t Slot;
  bool Weapon;
  bool Armor;
};

class TEquipSlotTest : public testing::TestWithParam<TEquipSlotCase> {};

TEST_P(TEquipSlotTest, KindGivesSlot) {
  TVekItemItem item(1);
  item.Kind = GetParam().Kind;
  EXPECT_EQ(item.GetEquipSlot(), GetParam().Slot);
  EXPECT_EQ(item.IsWeapon(), GetParam().Weapon);
  EXPECT_EQ(item.IsArmor(), GetParam().Armor);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TEquipSlotTest,
    testing::Values(TEquipSlotCase{ikPlain, -1, false, false}, TEquipSlotCase{ikWeapon, 0, true, false},
                    TEquipSlotCase{ikShield, 1, false, true}, TEquipSlotCase{ikBodyArmor, 2, false, true},
                    TEquipSlotCase{ikHelmet, 3, false, true}, TEquipSlotCase{ikAccessory, 4, false, true},
                    TEquipSlotCase{ikRecovery, -1, false, false}, TEquipSlotCase{ikSwitch, -1, false, false},
                    TEquipSlotCase{200, -1, false, false}),
    [](const testing::TestParamInfo<TEquipSlotCase>& info) {
      return "Kind" + std::to_string(info.param.Kind);
    });

TEST(TVekItemItem, OnlyWeaponsAreTwoHanded) {
  TVekItemItem item(1);
  item.TwoHanded = 1;
  item.Kind = ikWeapon;
  EXPECT_TRUE(item.IsTwoHanded());
  item.Kind = ikShield;
  EXPECT_FALSE(item.IsTwoHanded());
}

TEST(TVekItemItem, WriterShortensConditionAndAttributeSets) {
  TVekItemItem item(1);
  item.SetStatusCount(8);
  item.StatusSet.Bytes[1] = 1;
  item.SetAttribCount(4);
  item.HeroSet.SetCount(4, 0);  // hero and job sets are written as they are
  TVekItemItem loaded(1);
  LoadRecord(loaded, SavedRecord(item));
  // Trailing zeros go where an entry outside the set reads as 0 anyway: eight conditions with the
  // second set shrink to 2, four clear attributes to 0. A missing hero entry means allowed, so
  // dropping those four zeros would let refused heroes use the item.
  EXPECT_EQ(loaded.StatusSet.Count, 2);
  EXPECT_EQ(loaded.AttribSet.Count, 0);
  EXPECT_EQ(loaded.HeroSet.Count, 4);
}

TEST(TVekItemItem, WriterKeepsSetsWithinTheDatabaseLists) {
  // The limits allow one condition and no attributes, so condition 2 and attribute 1 are cut
  // although their flags are set. The guard has to outlive the save.
  const test::TSetLimitsGuard limits(1, 0);
  TVekItemItem item(1);
  item.StatusSet.Set(2, 1, 0);
  item.StatusSet.Set(1, 1, 0);
  item.AttribSet.Set(1, 1, 0);
  TVekItemItem loaded(1);
  LoadRecord(loaded, SavedRecord(item));
  EXPECT_EQ(loaded.StatusSet.Count, 1);
  EXPECT_EQ(loaded.AttribSet.Count, 0);
}

TEST(TVekItem, FilledListRoundTripsByteForByte) {
  TVekItem items;
  fixture::FillItems(items);
  TVekItem loaded;
  test::ExpectListRoundTrip(items, loaded);
  ASSERT_EQ(loaded.Count(), items.Count());
  const TVekItemItem& sword = loaded.GetById(2);
  EXPECT_EQ(sword.Name, "Bronze Sword");
  EXPECT_EQ(sword.AttackBonus, 12);
  EXPECT_EQ(sword.DefenseBonus, -1);
  EXPECT_TRUE(sword.IsTwoHanded());
  EXPECT_EQ(sword.Cursed, 1);
  EXPECT_EQ(sword.AllowsHero(3), 0);
  EXPECT_EQ(sword.GetStatusFlag(2), 1);
  EXPECT_EQ(sword.RangedTarget, 2);
  EXPECT_EQ(sword.BattleAnimations.GetById(2).AnimationId, 7);
  EXPECT_EQ(loaded.GetById(6).SwitchId, 4);
}

TEST(TVekItem, MissingIdRaisesItsMessage) {
  TVekItem items;
  items.Reset(2);
  // Both sides of the id range are tried: 3 is past the two records and 0 is below the first id.
  EXPECT_EQ(MessageOf([&] { items.GetById(3); }), MissingText(TMessageId::SMissingItem));
  EXPECT_EQ(MessageOf([&] { items.GetById(0); }), MissingText(TMessageId::SMissingItem));
}

TEST(TVekSkillItem, AbsentChunksLeaveTheDefaults) {
  TVekSkillItem skill(1);
  skill.MagicalRate = 0;
  LoadRecord(skill, {0});
  EXPECT_EQ(skill.PhysicalRate, 0);
  EXPECT_EQ(skill.MagicalRate, 3);
  EXPECT_EQ(skill.Variance, 4);
  EXPECT_EQ(skill.Power, 0);
  EXPECT_EQ(skill.SuccessRate, 100);
  EXPECT_EQ(skill.SwitchId, 1);
  EXPECT_EQ(skill.FieldUsable, 1);
  EXPECT_EQ(skill.Int49, -1);
  EXPECT_EQ(skill.Sound.Name, "(OFF)");
  EXPECT_EQ(skill.BattleAnimations.Count(), 1);
}

// Normal kinds are found by exclusion, so the bare value 9 counts as normal too.
TEST(TVekSkillItem, NormalKindsAreAllButTeleportEscapeAndSwitch) {
  TVekSkillItem skill(1);
  const std::pair<uint8_t, bool> kinds[] = {{skNormal, true},  {skTeleport, false}, {skEscape, false},
                                            {skSwitch, false}, {skSubset, true},    {9, true}};
  for (const auto& [kind, normal] : kinds) {
    skill.Kind = kind;
    EXPECT_EQ(skill.IsNormalKind(), normal) << int(kind);
  }
}

TEST(TVekSkillItem, WriterStoresConditionsUpToTheLastFlag) {
  TVekSkillItem skill(1);
  skill.SetStatusCount(8);
  skill.StatusSet.Bytes[2] = 1;
  TVekSkillItem loaded(1);
  LoadRecord(loaded, SavedRecord(skill));
  EXPECT_EQ(loaded.StatusSet.Count, 3);
  EXPECT_EQ(loaded.GetStatusFlag(3), 1);
  {
    // The skill is saved again under a limit of two conditions. Its third flag is cut and then
    // reads as 0, the answer for an entry outside the set.
    const test::TSetLimitsGuard limits(2, 5);
    LoadRecord(loaded, SavedRecord(skill));
    EXPECT_EQ(loaded.StatusSet.Count, 2);
    EXPECT_EQ(loaded.GetStatusFlag(3), 0);
  }
}

TEST(TVekSkill, FilledListRoundTripsByteForByte) {
  TVekSkill skills;
  fixture::FillSkills(skills);
  TVekSkill loaded;
  test::ExpectListRoundTrip(skills, loaded);
  const TVekSkillItem& fire = loaded.GetById(1);
  EXPECT_EQ(fire.Text3, "casts Fire");
  EXPECT_EQ(fire.MagicalRate, 5);
  EXPECT_EQ(fire.GetAttribFlag(3), 1);
  EXPECT_EQ(fire.BattleAnimations.GetById(2).Pose, 5);
  EXPECT_EQ(loaded.GetById(3).Sound.Name, "Whoosh");
  EXPECT_EQ(loaded.GetById(3).Sound.Volume, 80);
  // A kind one past skSubset is stored as it is, not clamped.
  EXPECT_EQ(loaded.GetById(2).Kind, skSubset + 1);
}

TEST(TVekSkill, MissingIdRaisesItsMessage) {
  TVekSkill skills;
  skills.Reset(1);
  EXPECT_EQ(MessageOf([&] { skills.GetById(2); }), MissingText(TMessageId::SMissingSkill));
}

}  // namespace
}  // namespace qw
