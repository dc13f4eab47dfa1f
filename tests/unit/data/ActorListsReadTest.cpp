// Reading the actor lists from damaged bytes: every cut raises EReadError and leaves the list empty.
#include <gtest/gtest.h>

#include "data/VD_Animation2.h"
#include "data/VD_Battle.h"
#include "data/VD_Item.h"
#include "data/VD_Job.h"
#include "data/VD_Monster.h"
#include "data/VD_Player.h"
#include "data/VD_Skill.h"
#include "fixtures/ActorsFixture.h"
#include "unit/data/ActorsTestSupport.h"

namespace qw {
namespace {

using test::TBytes;

template <class TList>
void ExpectEveryCutFails(void (*fill)(TList&)) {
  TList filled;
  fill(filled);
  const TBytes bytes = test::SavedList(filled);
  for (size_t size = 0; size < bytes.size(); ++size) {
    TList list;
    const TBytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_THROW(test::LoadList(list, cut), EReadError) << size;
    EXPECT_EQ(list.Count(), 0) << size;
  }
}

TEST(ActorLists, EveryCutRaisesReadErrorAndLeavesTheListEmpty) {
  ExpectEveryCutFails<TVekItem>(&fixture::FillItems);
  ExpectEveryCutFails<TVekSkill>(&fixture::FillSkills);
  ExpectEveryCutFails<TVekPlayer>(&fixture::FillHeroes);
  ExpectEveryCutFails<TVekJob>(&fixture::FillJobs);
  ExpectEveryCutFails<TVekAnimation2>(&fixture::FillAnimation2);
  ExpectEveryCutFails<TVekMonster>(&fixture::FillMonsters);
}

TEST(ActorLists, CutBattleSettingsRaiseReadError) {
  TVekBattle filled;
  fixture::FillBattle(filled);
  const TBytes bytes = test::SavedRecord(filled);
  for (size_t size = 0; size < bytes.size(); ++size) {
    TVekBattle battle;
    const TBytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_THROW(test::LoadRecord(battle, cut), EReadError) << size;
  }
}

// Lengths of 0xFFFFFFFF on a string, a set block and a nested list end in EReadError at once.
TEST(ActorLists, HugeChunkLengthsRaiseReadErrorWithoutAllocating) {
  const TBytes hugeName{1, 1, 1, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 'a'};
  const TBytes hugeHeroSet{1, 1, 1, 62, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 1, 0};
  const TBytes hugeActions{1, 1, 1, 42, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0x7F};
  const TBytes hugeCount{0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 1, 0};
  TVekItem items;
  EXPECT_THROW(test::LoadList(items, hugeName), EReadError);
  EXPECT_THROW(test::LoadList(items, hugeHeroSet), EReadError);
  EXPECT_THROW(test::LoadList(items, hugeCount), EReadError);
  TVekMonster monsters;
  EXPECT_THROW(test::LoadList(monsters, hugeActions), EReadError);
}

// A count chunk far beyond the block that follows it gives the block's entries and nothing more.
TEST(ActorLists, SetCountBeyondItsBlockIsBoundedByTheBlock) {
  // Monster 1: condition rank count 0x7FFFFFFF (chunk 31), a block of two ranks (chunk 32).
  const TBytes bytes{1, 1, 31, 5, 0x87, 0xFF, 0xFF, 0xFF, 0x7F, 32, 2, kRankE, kRankA, 0};
  TVekMonster monsters;
  test::LoadList(monsters, bytes);
  const TVekMonsterItem& monster = monsters.GetById(1);
  EXPECT_EQ(monster.StatusRanks.Count, INT32_MAX);
  EXPECT_EQ(monster.GetStatusRank(2), kRankA);
  EXPECT_EQ(monster.GetStatusRank(3), kRankB);
  TVekMonster written;
  test::LoadList(written, test::SavedList(monsters));
  EXPECT_EQ(written.GetById(1).StatusRanks.Count, 2);
  EXPECT_EQ(written.GetById(1).StatusRanks.Bytes, (THeapBlock{kRankE, kRankA}));
}

}  // namespace
}  // namespace qw
