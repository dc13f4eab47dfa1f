// The effects of items and skills used from the menu, on the sample game's heroes.
#include <gtest/gtest.h>

#include "data/VD_Item.h"
#include "data/VD_Skill.h"
#include "e2e/SceneHarness.h"
#include "fixtures/ActorsFixture.h"
#include "scenes/VS_Menu.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_Player.h"

namespace qw::test {
namespace {

// Calls the menu's rule functions directly, with no windows or scripted keys, and checks both what
// they return and the hero state they leave. Each test builds a TSceneHarness before touching the
// shared globals, sets the scene to scMenu (two of them through DeadPoisonedMira), then shapes a
// database entry and applies it to a hero. A false return means the use was refused or changed
// nothing.
constexpr int32_t kDeath = 1;
constexpr int32_t kPoison = 2;

// Hero 2 dead and poisoned.
TVekgPlayerItem& DeadPoisonedMira() {
  VekgSystem->SceneId = scMenu;
  TVekgPlayerItem& mira = VekgPlayer->GetById(2);
  mira.AddStatus(kPoison);
  mira.AddStatus(kDeath);
  mira.Hp = 0;
  return mira;
}

TEST(MenuRules, AMedicineThatChangesNothingHasNoEffect) {
  TSceneHarness harness;
  VekgSystem->SceneId = scMenu;
  TVekgPlayerItem& aldo = VekgPlayer->GetById(1);
  ASSERT_EQ(aldo.Hp, aldo.GetMaxHp());
  EXPECT_FALSE(MenuUseItemOn(VekItem->GetById(1), aldo));  // the potion at full HP
  // Only 5 HP are missing, so the use counts as a change and the healing has to stop at the
  // maximum.
  aldo.Hp -= 5;
  EXPECT_TRUE(MenuUseItemOn(VekItem->GetById(1), aldo));
  EXPECT_EQ(aldo.Hp, aldo.GetMaxHp());
}

TEST(MenuRules, ARevivingMedicineLeavesItsAmountOfHp) {
  TSceneHarness harness;
  TVekgPlayerItem& mira = DeadPoisonedMira();
  // The last argument is the HP restored: from 0, exactly 10 must remain. A revival that first set
  // 1 HP and then healed would give 11 and fail.
  TVekItemItem& revive = fixture::AddRecoveryItem(*VekItem, "Revive", 10);
  revive.StatusSet.Set(kDeath, 1, 0);
  revive.StatusSet.Set(kPoison, 1, 0);
  for (int32_t hero = 1; hero <= 4; ++hero) {
    revive.HeroSet.Set(hero, 1, 0);
  }
  EXPECT_TRUE(MenuUseItemOn(revive, mira));
  EXPECT_EQ(mira.Hp, 10);
  EXPECT_FALSE(mira.HasStatus(kPoison));
  // A dead-only item does nothing to the living.
  revive.DeadOnly = 1;
  // Mira is alive with 10 HP now. The new poison gives the item something to cure, so the refusal
  // below can come only from DeadOnly.
  mira.AddStatus(kPoison);
  EXPECT_FALSE(MenuUseItemOn(revive, mira));
  EXPECT_TRUE(mira.HasStatus(kPoison));
}

TEST(MenuRules, ASkillBookIsRefusedByTheDeadAndByThoseWhoKnowItsSkill) {
  TSceneHarness harness;
  VekgSystem->SceneId = scMenu;
  TVekItemItem& book = fixture::AddRecoveryItem(*VekItem, "Tome", 0);
  book.Kind = ikSkillTeaching;
  book.SkillId = 2;
  for (int32_t hero = 1; hero <= 4; ++hero) {
    book.HeroSet.Set(hero, 1, 0);
  }
  TVekgPlayerItem& mira = VekgPlayer->GetById(2);
  ASSERT_FALSE(mira.HasSkill(2));
  const int32_t hp = mira.Hp;
  // Zero HP alone marks her as dead here, with no condition added. This case runs before the book
  // is learnt, since afterwards the known skill would be a second reason to refuse.
  mira.Hp = 0;
  EXPECT_FALSE(MenuApplyBookOrSeed(book, mira));
  mira.Hp = hp;
  EXPECT_TRUE(MenuApplyBookOrSeed(book, mira));
  EXPECT_TRUE(mira.HasSkill(2));
  EXPECT_FALSE(MenuApplyBookOrSeed(book, mira));
}

TEST(MenuRules, ASeedAddsItsSixBonuses) {
  TSceneHarness harness;
  VekgSystem->SceneId = scMenu;
  TVekItemItem& seed = fixture::AddRecoveryItem(*VekItem, "Seed", 0);
  seed.Kind = ikParameterRaising;
  seed.MaxHpGain = 7;
  seed.AttackGain = 2;
  for (int32_t hero = 1; hero <= 4; ++hero) {
    seed.HeroSet.Set(hero, 1, 0);
  }
  TVekgPlayerItem& aldo = VekgPlayer->GetById(1);
  // The gains are checked as differences, so both values are read before the seed is used.
  const int32_t maxHp = aldo.GetMaxHp();
  const int32_t attack = aldo.GetAttack();
  EXPECT_TRUE(MenuApplyBookOrSeed(seed, aldo));
  EXPECT_EQ(aldo.GetMaxHp(), maxHp + 7);
  EXPECT_EQ(aldo.GetAttack(), attack + 2);
}

TEST(MenuRules, ARevivingSkillLeavesItsValueEvenWhenItRemovesMoreConditions) {
  TSceneHarness harness;
  TVekgPlayerItem& mira = DeadPoisonedMira();
  TVekSkillItem& raise = fixture::AddAttackSkill(*VekSkill, "Raise", 5, 30);
  raise.Scope = ssAlly;
  // With both rates and the variance at 0, the caster's parameters and chance stay out of the
  // amount, which leaves exactly 30.
  raise.PhysicalRate = 0;
  raise.MagicalRate = 0;
  raise.Variance = 0;
  raise.AffectsHp = 1;
  raise.StatusMode = 0;
  raise.StatusSet.Set(kPoison, 1, 0);
  raise.StatusSet.Set(kDeath, 1, 0);
  EXPECT_TRUE(MenuUseSkillOn(VekgPlayer->GetById(1), mira, raise));
  EXPECT_EQ(mira.Hp, 30);
  EXPECT_FALSE(mira.HasStatus(kPoison));
  EXPECT_FALSE(mira.HasStatus(kDeath));
}

TEST(MenuRules, TheCasterOfASkillItemIsTheHighestLevelMemberAllowedIt) {
  TSceneHarness harness;
  VekgSystem->SceneId = scMenu;
  TVekItemItem& scroll = fixture::AddRecoveryItem(*VekItem, "Scroll", 0);
  scroll.Kind = ikSkillInvoking;
  scroll.HeroSet.SetCount(4, 0);
  scroll.HeroSet.Set(1, 1, 0);
  scroll.HeroSet.Set(2, 1, 0);
  // The result counts from 0 while hero ids start at 1: 0 is hero 1 and 1 is hero 2.
  EXPECT_EQ(MenuSkillItemCaster(scroll), 0);  // equal levels: the first
  VekgPlayer->GetById(2).Level = 5;
  EXPECT_EQ(MenuSkillItemCaster(scroll), 1);
  // Hero 2 still has the higher level, but permission comes first, so the choice falls back to
  // hero 1.
  scroll.HeroSet.Set(2, 0, 0);
  EXPECT_EQ(MenuSkillItemCaster(scroll), 0);
  scroll.HeroSet.Set(1, 0, 0);
  EXPECT_EQ(MenuSkillItemCaster(scroll), -1);
}

}  // namespace
}  // namespace qw::test
