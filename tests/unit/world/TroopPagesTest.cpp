// Troop event pages: which page the battle interpreter starts for each trigger, in the Part's order of
// tests, with the page-ran flags.
#include <gtest/gtest.h>

#include "data/VD_MonGroup.h"
#include "data/VD_Monster.h"
#include "data/VD_Player.h"
#include "fixtures/SystemGraphicFixture.h"
#include "unit/world/BattlerTestSupport.h"
#include "world/SaveData.h"
#include "world/VGD_Monster.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_Player.h"
#include "world/VGD_Scripter.h"
#include "world/VGD_System.h"

namespace qw {
namespace {

// Gives each test a database with three heroes, one monster of 100 HP and a troop without pages. A
// test appends pages with AddPage, sets their triggers, and asks Start which page the interpreter
// picks for a trigger and an acting unit. The answer is the code of that page's first script line,
// so page codes must differ from 0, which stands for no page.
class TroopPages : public testing::Test {
 protected:
  TroopPages() : Save(Glyphs) {
    for (int i = 0; i < 3; ++i) {
      VekPlayer->Add().Name = "hero";
    }
    VekMonster->Add().MaxHp = 100;
    VekMonGroup->Clear();
    TVekMonGroupItem& troop = VekMonGroup->Add();
    troop.Monsters.Add().MonsterId = 1;
    troop.Pages.Clear();
    VekgPlayer->Reset();
    VekgPartyInfo->AddMember(1);
    // Hero 2 exists in the database but stays out of the party.
    VekgPartyInfo->AddMember(3);
    VekgMonster->SetupTroop(1);
    VekgSystem->SetSwitchCount(10);
    VekgSystem->SetVariableCount(10);
  }
  // A page whose script's first line carries code so that the test can tell the pages apart.
  TVekBattleEventTrigger& AddPage(int32_t code) {
    // The returned trigger belongs to the page stored in the database, so later writes to it
    // change what the interpreter tests.
    TVekBattleEventPageItem& page = VekMonGroup->GetById(1).Pages.Add();
    page.Script.Clear();
    auto line = std::make_unique<TVekEventScriptLine>();
    line->Code = code;
    page.Script.Add(std::move(line));
    page.Script.Add(std::make_unique<TVekEventScriptLine>());
    return page.Trigger;
  }
  // The code of the page started by one call, 0 for none; the started frame is popped again.
  int32_t Start(int32_t trigger, TVekgUnitItem* unit) {
    if (!VekgBattleScripter->StartTroopPage(1, trigger, unit)) {
      return 0;
    }
    // The code must be read before EndScript, which removes the frame that holds the line.
    const int32_t code = VekgBattleScripter->GetTopFrame().Lines.GetLine(0).Code;
    // Only the frame goes away here. The page-ran flag stays set, so the same page does not start
    // again until ClearPageFlags.
    VekgBattleScripter->EndScript();
    return code;
  }

  test::TBattlerDataBase Db;
  fixture::TTestGlyphSource Glyphs;
  TVekgSaveData Save;
};

TEST_F(TroopPages, APageWithoutConditionsNeverStarts) {
  AddPage(101);
  EXPECT_EQ(Start(2, nullptr), 0);
  EXPECT_EQ(Start(3, nullptr), 0);
}

TEST_F(TroopPages, ASwitchPageRunsOnceUntilTheFlagsAreCleared) {
  TVekBattleEventTrigger& t = AddPage(101);
  t.Flags = btSwitchA;
  t.SwitchAId = 2;
  EXPECT_EQ(Start(3, nullptr), 0);
  VekgSystem->SetSwitch(2, true);
  EXPECT_EQ(Start(3, nullptr), 101);
  // The switch is still on, so only the flag left by the previous start can hold the page back.
  EXPECT_EQ(Start(3, nullptr), 0);
  VekgBattleScripter->ClearPageFlags();
  EXPECT_EQ(Start(2, VekgMonster->Member(0)), 101);
}

TEST_F(TroopPages, MonsterHpIsTestedOnlyAfterActions) {
  TVekBattleEventTrigger& t = AddPage(101);
  t.Flags = btMonsterHp;
  t.MonsterIndex = 0;
  t.MonsterHpMin = 0;
  t.MonsterHpMax = 50;
  // 40 of 100 HP lies within 0 to 50, so only the trigger differs between the two calls. The
  // refused first call sets no flag, which lets the second one start the page.
  VekgMonster->Member(0)->Hp = 40;
  EXPECT_EQ(Start(3, nullptr), 0);
  EXPECT_EQ(Start(2, VekgMonster->Member(0)), 101);
}

TEST_F(TroopPages, TheCommandConditionAloneDecidesBeforeTheAction) {
  TVekBattleEventTrigger& t = AddPage(101);
  t.Flags = btCommand | btSwitchA;
  t.SwitchAId = 5;  // off
  t.CommandHeroId = 3;
  t.CommandId = 2;
  TVekgPlayerItem& hero = VekgPlayer->GetById(3);
  hero.LastCommand = 1;
  EXPECT_EQ(Start(1, &hero), 0);
  hero.LastCommand = 2;
  EXPECT_EQ(Start(1, &VekgPlayer->GetById(1)), 0) << "another hero";
  EXPECT_EQ(Start(1, &hero), 101) << "the switch is not consulted";
  // Without this, the 0 expected next could come from the page-ran flag instead of the trigger.
  VekgBattleScripter->ClearPageFlags();
  VekgSystem->SetSwitch(5, true);
  EXPECT_EQ(Start(2, &hero), 0) << "after an action a command page is skipped";
  EXPECT_EQ(Start(3, nullptr), 0) << "the party command names no unit";
}

TEST_F(TroopPages, TheLowerPageStartsFirstAndTheOtherNext) {
  AddPage(101).Flags = btTurn;
  AddPage(102).Flags = btTurn;
  EXPECT_EQ(Start(3, nullptr), 101);
  EXPECT_EQ(Start(3, nullptr), 102);
  // Both pages have run by now, so nothing is left to start.
  EXPECT_EQ(Start(3, nullptr), 0);
}

TEST_F(TroopPages, TurnConditionsOfTheBattlers) {
  TVekBattleEventTrigger& hero = AddPage(101);
  hero.Flags = btHeroTurn;
  hero.HeroTurnId = 3;
  hero.HeroTurnEvery = 2;
  hero.HeroTurnFirst = 1;
  TVekBattleEventTrigger& monster = AddPage(102);
  monster.Flags = btMonsterTurn;
  monster.MonsterTurnIndex = 0;
  // First 3 with the repeat interval left at its default holds on turn 3, while the hero's first 1
  // and every 2 hold on turns 1 and 3 but not on 2.
  monster.MonsterTurnFirst = 3;
  TVekgPlayerItem& h = VekgPlayer->GetById(3);
  TVekgMonsterItem& m = *VekgMonster->Member(0);
  struct TRow {
    int32_t HeroTurns;
    int32_t MonsterTurns;
    TVekgUnitItem* Unit;
    int32_t Expected;
  };
  // In the two rows with counts 3 and 3 both conditions hold by number, so the acting unit alone
  // selects page 101 or 102.
  for (const TRow& row : {TRow{1, 0, &h, 101}, TRow{2, 0, &h, 0}, TRow{3, 3, &h, 101}, TRow{3, 3, &m, 102},
                          TRow{2, 2, &m, 0}}) {
    VekgBattleScripter->ClearPageFlags();
    h.TurnCount = row.HeroTurns;
    m.TurnCount = row.MonsterTurns;
    EXPECT_EQ(Start(2, row.Unit), row.Expected) << row.HeroTurns << " " << row.MonsterTurns;
  }
}

TEST_F(TroopPages, ConditionsOnMissingBattlersRaise) {
  TVekBattleEventTrigger& t = AddPage(101);
  t.Flags = btMonsterHp;
  // The troop has a single monster at index 0, so index 5 names nobody and the test raises instead
  // of counting as false.
  t.MonsterIndex = 5;
  EXPECT_THROW(Start(2, VekgMonster->Member(0)), Exception);
}

TEST_F(TroopPages, FlagsCoverMoreThanAHundredPages) {
  for (int32_t i = 0; i < 120; ++i) {
    // The first 119 pages wait for a switch that is off, so the search has to reach the last one.
    AddPage(i < 119 ? 1 : 7).Flags = i < 119 ? btSwitchA : btTurn;
  }
  EXPECT_EQ(Start(3, nullptr), 7);
  // The flags cover all 120 pages, including those that were passed over.
  EXPECT_EQ(VekgBattleScripter->PageRan.size(), 120u);
}

}  // namespace
}  // namespace qw
