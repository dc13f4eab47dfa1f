/*
 * Checks the battle pose and weapon sets and the entries that show them, first as single records
 * and then as whole lists. Records are loaded from literal bytes laid out as chunk id, length and
 * data, with a 0 closing the record. The list test saves and reloads a fixture list and then reads
 * single fields too, because equal bytes alone would not reveal a field that is never written.
 * Missing entries are compared by message text through MessageOf.
 */
#include <string>

#include <gtest/gtest.h>

#include "data/VD_Animation2.h"
#include "fixtures/ActorsFixture.h"
#include "unit/data/ActorsTestSupport.h"

namespace qw {
namespace {

using test::LoadRecord;
using test::MessageOf;
using test::MissingText;

TEST(TVekAnimation2Item, NewSetHasNamedPosesAndBlankWeapons) {
  const TVekAnimation2Item set(1);
  const char* names[] = {"Please wait.", "Right Hand", "Left Hand",    "Skill",         "Dead",    "Damage",
                         "Bad Status",   "Defend",     "Walking Left", "Walking Right", "Victory", "Item"};
  ASSERT_EQ(set.Poses.Count(), 32);
  ASSERT_EQ(set.Weapons.Count(), 32);
  for (int32_t index = 0; index < 32; ++index) {
    const TVekBattleMyCharacterItem& pose = set.Poses.GetByIndex(index);
    EXPECT_EQ(pose.Id, index + 1);
    EXPECT_EQ(pose.Name, index < 12 ? names[index] : "") << index;
    EXPECT_EQ(pose.Row, 0);
    EXPECT_EQ(set.Weapons.GetByIndex(index).Row, 0);
    EXPECT_EQ(set.Weapons.GetByIndex(index).Id, index + 1);
  }
}

TEST(TVekAnimation2Item, LoadingReplacesThePosesAndWeapons) {
  TVekAnimation2Item set(1);
  // Chunk 10 holds a list of one pose (id 1, row 2); chunk 11 an empty list.
  LoadRecord(set, {10, 6, 1, 1, 3, 1, 2, 0, 11, 1, 0, 0});
  // The 6 bytes of chunk 10 are count 1, id 1, then chunk 3 of length 1 with row 2, and the 0 that
  // ends the pose. The 32 default poses must be replaced, not merged with.
  ASSERT_EQ(set.Poses.Count(), 1);
  EXPECT_EQ(set.Poses.GetByIndex(0).Row, 2);
  // Pose rows are 48 high: 2 * 48 = 96.
  EXPECT_EQ(set.Poses.GetByIndex(0).CellTop(), 96);
  EXPECT_EQ(set.Weapons.Count(), 0);
  // A record without chunk 10 brings the default poses back; it does not mean an empty list.
  LoadRecord(set, {0});
  EXPECT_EQ(set.Poses.Count(), 32);
}

TEST(TVekBattleMyCharacterItem, AnimationPoseWithoutAnimationIdUsesOne) {
  TVekBattleMyCharacterItem pose(1);
  LoadRecord(pose, {4, 1, 1, 0});
  EXPECT_TRUE(pose.IsAnimation());
  EXPECT_EQ(pose.AnimationId, 1);
  // The value 7 counts as an animation too, so IsAnimation must not compare with 1 alone.
  LoadRecord(pose, {4, 1, 7, 0});
  EXPECT_TRUE(pose.IsAnimation());
}

TEST(TVekCBADataItem, DefaultsShowPoseThreeWithWeaponZero) {
  TVekCBADataItem entry(2);
  LoadRecord(entry, {0});
  EXPECT_EQ(entry.Pose, 3);
  EXPECT_EQ(entry.AnimationId, 1);
  EXPECT_EQ(entry.WeaponIndex, 0);
  EXPECT_TRUE(entry.DrawsWeapon());
  EXPECT_FALSE(entry.ShowsAnimation());
}

struct TEntryKindCase {
  int32_t EntryKind;
  int32_t WeaponIndex;
  bool DrawsWeapon;
  bool ShowsAnimation;
};

class TEntryKindTest : public testing::TestWithParam<TEntryKindCase> {};

TEST_P(TEntryKindTest, DecidesWeaponOrAnimation) {
  TVekCBADataItem entry(1);
  entry.EntryKind = GetParam().EntryKind;
  entry.WeaponIndex = GetParam().WeaponIndex;
  EXPECT_EQ(entry.DrawsWeapon(), GetParam().DrawsWeapon);
  EXPECT_EQ(entry.ShowsAnimation(), GetParam().ShowsAnimation);
}

// Kind 0 draws the weapon unless the index is -1, kind 1 shows the animation with either index,
// and kind 5 shows it for index 0 but not for -1.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TEntryKindTest,
    testing::Values(TEntryKindCase{0, 2, true, false}, TEntryKindCase{0, -1, false, false},
                    TEntryKindCase{1, 2, false, true}, TEntryKindCase{1, -1, false, true},
                    TEntryKindCase{5, 0, false, true}, TEntryKindCase{5, -1, false, false}),
    [](const testing::TestParamInfo<TEntryKindCase>& info) {
      // Test names may not hold a minus sign, so -1 becomes "NoWeapon", as in "Kind5NoWeapon".
      const int32_t weapon = info.param.WeaponIndex;
      return "Kind" + std::to_string(info.param.EntryKind) +
             (weapon < 0 ? std::string("NoWeapon") : "Weapon" + std::to_string(weapon));
    });

TEST(TVekAnimation2, FilledListRoundTripsByteForByte) {
  TVekAnimation2 sets;
  fixture::FillAnimation2(sets);
  TVekAnimation2 loaded;
  test::ExpectListRoundTrip(sets, loaded);
  const TVekAnimation2Item& hero = loaded.GetById(1);
  EXPECT_EQ(hero.Name, "Hero Poses");
  EXPECT_EQ(hero.Poses.GetByIndex(4).Name, "Dead");
  EXPECT_EQ(hero.Poses.GetByIndex(4).AnimationId, 5);
  EXPECT_EQ(hero.Poses.GetByIndex(9).Row, 1);
  EXPECT_EQ(hero.Weapons.GetByIndex(0).FileName, "Weapons");
  EXPECT_EQ(hero.Weapons.GetByIndex(0).CellTop(), 128);
}

TEST(TVekAnimation2, MissingEntriesRaiseTheirMessages) {
  TVekAnimation2 sets;
  sets.Reset(1);
  const TVekAnimation2Item& set = sets.GetByIndex(0);
  // Index 32 is the first one past the 32 default entries.
  EXPECT_EQ(MessageOf([&] { set.Poses.GetByIndex(32); }), MissingText(TMessageId::SMissingBattlePose));
  EXPECT_EQ(MessageOf([&] { set.Weapons.GetByIndex(32); }), MissingText(TMessageId::SMissingWeaponAnimation));
  EXPECT_EQ(MessageOf([&] { sets.GetById(2); }), MissingText(TMessageId::SMissingBattleAnimation));
  EXPECT_EQ(MessageOf([&] { sets.GetByIndex(1); }), MissingText(TMessageId::SMissingBattleAnimation));
  TVekCBAData data;
  data.Reset(1);
  EXPECT_EQ(MessageOf([&] { data.GetById(3); }), MissingText(TMessageId::SMissingCbaAnimation));
}

}  // namespace
}  // namespace qw
