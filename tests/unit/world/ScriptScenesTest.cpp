// The commands that open scenes, with their result cases, and the battle-only commands, run by the map
// interpreter against fakes of the scenes and of the battle that record what they are asked.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/VD_Battle.h"
#include "data/VD_Ground.h"
#include "data/VD_Vocabulary.h"
#include "unit/world/ScriptTestSupport.h"
#include "world/ScriptBattle.h"
#include "world/VGD_Monster.h"
#include "world/VGD_PartyInfo.h"

namespace qw::test {
namespace {

// Checks what the interpreter asks of other scenes and of a battle, and which case lines it runs
// once a result comes back. The fixture puts a recording scene fake and a battle fake into the
// global pointers the interpreter uses. Start pushes a script on the map interpreter and
// World.Frames runs it up to the command that opens a scene. The test then writes the answer
// through the handle in the recorded request, calls BackToField and runs another frame.
// Battle-only commands go through Run, which feeds a separate troop interpreter and updates it
// directly, without World.Frames.
class TSceneLog : public TFakeScenes {
 public:
  // The base fake keeps the request, which tests read as Scenes.Battle. This call also sets the
  // scene id, while the other overrides leave it alone, so the scene ids checked after those
  // commands come from the interpreter.
  void EnterBattle(const TScriptBattleRequest& request) override {
    TFakeScenes::EnterBattle(request);
    VekgSystem->SceneId = scBattle;
    Calls.push_back("EnterBattle");
  }
  // The request is kept whole because the test later reports the trade through its Traded handle.
  void OpenShop(const TScriptShopRequest& request) override {
    Shop = request;
    Calls.push_back("OpenShop");
  }
  void OpenNameEntry(int32_t hero, int32_t page, bool current) override {
    Calls.push_back("OpenNameEntry " + std::to_string(hero) + " " + std::to_string(page) + " " +
                    std::to_string(current));
  }
  void OpenSaveScene() override { Calls.push_back("OpenSaveScene"); }
  void OpenMenu() override { Calls.push_back("OpenMenu"); }
  // Recorded with its step and in order, so a test can see that the fade comes before the game
  // over.
  void FadeOut(int32_t step) override { Calls.push_back("FadeOut " + std::to_string(step)); }
  void GameOver() override { Calls.push_back("GameOver"); }
  void ReturnToTitle() override { Calls.push_back("ReturnToTitle"); }

  std::vector<std::string> Calls;
  TScriptShopRequest Shop;
};

// Stands in for the running battle. Escape, BattleCondition and Last are answers a test sets
// beforehand; the other fields record what the commands asked for.
class TFakeBattle : public IScriptBattle {
 public:
  bool EscapeAllowed() const override { return Escape; }
  int32_t Condition() const override { return BattleCondition; }
  void SetEscapeChance(int32_t percent) override { EscapeChance = percent; }
  // Keeps the address, not a copy, so a test can check that the very monster of the troop was sent
  // away.
  void Flee(TVekgUnitItem& unit) override { Fled.push_back(&unit); }
  void ChangeBackdrop(const std::string& name) override { Backdrop = name; }
  TScriptLastTarget LastTarget() const override { return Last; }
  void Abort() override { ++Aborts; }

  bool Escape = true;
  int32_t BattleCondition = 0;
  int32_t EscapeChance = 0;
  std::vector<TVekgUnitItem*> Fled;
  std::string Backdrop;
  TScriptLastTarget Last;
  int32_t Aborts = 0;
};

class ScriptScenes : public ::testing::Test {
 protected:
  ScriptScenes() {
    // The qualifier is needed because inside this class the plain name ScriptScenes means the
    // fixture itself. This replaces the fake that belongs to World.Host.
    qw::ScriptScenes = &Scenes;
    ScriptBattle = &Battle;
  }
  ~ScriptScenes() override {
    qw::ScriptScenes = &World.Host.Scenes;
    ScriptBattle = nullptr;
  }
  // Adds the end line itself, so callers pass only the commands they test. Nothing runs until
  // World.Frames is called.
  void Start(std::vector<TLineSpec> lines) {
    lines.push_back(End());
    TVekEventScriptList script;
    fixture::SetLines(script, lines);
    VekgScripter->PushFrame(script, 0, false);
  }
  // The battle (or another scene) ends and the field runs again.
  void BackToField() { VekgSystem->SceneId = scField; }

  // World is declared first, so it is built before the constructor body replaces the pointers and
  // destroyed last, after the destructor body has put them back.
  TScriptWorld World;
  TSceneLog Scenes;
  TFakeBattle Battle;
};

// Always asks for troop 4, given as a plain number, with first strike 1. The optional extra
// arguments are, in order, condition, formation and terrain.
TLineSpec StartBattle(int32_t background, int32_t escape, int32_t defeat, std::vector<int32_t> more = {}) {
  TLineSpec line{ecStartBattle, 0, "Forest", {0, 4, background, escape, defeat, 1}};
  line.Args.insert(line.Args.end(), more.begin(), more.end());
  return line;
}

// Variable 1 tells which case ran: 1 victory, 2 escape, 3 defeat. Variable 2 is set after the
// cases end, so it shows whether the script went on at all.
std::vector<TLineSpec> ResultCases() {
  return {{ecVictoryCase, 0}, SetVar(1, 1, 1), {ecEscapeCase, 0},     SetVar(1, 2, 1),
          {ecDefeatCase, 0},  SetVar(1, 3, 1), {ecBattleCasesEnd, 0}, SetVar(2, 1)};
}

TEST_F(ScriptScenes, BattleRequestsFollowTheirArguments) {
  VekGround->GetOrCreate(1).BackdropName = "Plain";
  VekGround->GetOrCreate(5).BackdropName = "Snow";
  struct TCase {
    TLineSpec Line;
    std::string Backdrop;
    int32_t Terrain;
    bool SetsBackdrop, SetsFormation;
    int32_t Formation, Condition;
  };
  // The background argument picks the source: 1 takes the name on the line, 2 the backdrop of a
  // terrain, and 7 sets nothing. In row 2 the extras {2, 0, 9} give condition 2 and formation 0,
  // and terrain 9 goes unused. In row 4 terrain 5 gives "Snow". Without extras, row 1 falls back
  // to formation 1 and row 3 to terrain 1, "Plain".
  const TCase cases[] = {
      {StartBattle(1, 0, 0), "Forest", 0, true, true, 1, 0},
      {StartBattle(1, 0, 0, {2, 0, 9}), "Forest", 0, true, true, 0, 2},
      {StartBattle(2, 0, 0), "Plain", 1, true, false, 0, 0},
      {StartBattle(2, 0, 0, {3, 1, 5}), "Snow", 5, true, false, 0, 3},
      {StartBattle(7, 0, 0), "", 0, false, false, 0, 0},
  };
  for (const TCase& c : cases) {
    // The script of the row before is still waiting for its battle, so it is dropped and the scene
    // set back before the next one starts.
    VekgScripter->SetDefaults();
    BackToField();
    Start({c.Line});
    World.Frames(1);
    const TScriptBattleRequest& request = Scenes.Battle;
    EXPECT_EQ(request.TroopId, 4);
    EXPECT_EQ(request.BackdropName, c.Backdrop);
    EXPECT_EQ(request.TerrainId, c.Terrain);
    EXPECT_EQ(request.SetsBackdrop, c.SetsBackdrop);
    EXPECT_EQ(request.SetsFormation, c.SetsFormation);
    EXPECT_EQ(request.Formation, c.Formation);
    EXPECT_EQ(request.Condition, c.Condition);
    EXPECT_EQ(request.FirstStrike, 1);
    // The handle must still refer to a frame on the stack, or the battle could not report its
    // result.
    EXPECT_TRUE(request.Result.IsLive());
  }
}

TEST_F(ScriptScenes, BattleOnTheMapsOwnBackgroundTakesTheTreesBackdropFirst) {
  VekgSystem->BattleBackName = "Cave";
  Start({StartBattle(0, 0, 0)});
  World.Frames(1);
  EXPECT_EQ(Scenes.Battle.BackdropName, "Cave");
  EXPECT_EQ(Scenes.Battle.TerrainId, 0);
}

TEST_F(ScriptScenes, TheResultCaseOfTheBattleRuns) {
  // Result 3 matches no case: variable 1 stays 0, but the script still goes on after the cases.
  for (const int32_t result : {0, 1, 2, 3}) {
    VekgScripter->SetDefaults();
    VekgSystem->SetVariable(1, 0);
    VekgSystem->SetVariable(2, 0);
    BackToField();
    // Escape mode 2 gives the escape a case of its own, unlike mode 1 in the next test.
    std::vector<TLineSpec> lines{StartBattle(1, 2, 1)};
    for (const TLineSpec& line : ResultCases()) {
      lines.push_back(line);
    }
    Start(lines);
    World.Frames(1);
    EXPECT_EQ(World.Var(2), 0) << "the script waits for the battle";
    Scenes.Battle.Result.Write(static_cast<uint8_t>(result));
    BackToField();
    World.Frames(1);
    EXPECT_EQ(World.Var(1), result == 3 ? 0 : result + 1) << result;
    EXPECT_EQ(World.Var(2), 1) << result;
  }
}

TEST_F(ScriptScenes, AnEscapeFromABattleThatEndsTheLevelRunsNoCase) {
  std::vector<TLineSpec> lines{StartBattle(1, 1, 1)};
  for (const TLineSpec& line : ResultCases()) {
    lines.push_back(line);
  }
  Start(lines);
  World.Frames(1);
  EXPECT_EQ(VekgScripter->EndIfEscaped, 1);
  // Result 1 is the escape. Even the line after the cases is not reached, since the whole level
  // ends.
  Scenes.Battle.Result.Write(1);
  BackToField();
  World.Frames(1);
  EXPECT_EQ(World.Var(1), 0);
  EXPECT_EQ(World.Var(2), 0);
  EXPECT_FALSE(VekgScripter->IsRunning());
}

TEST_F(ScriptScenes, ShopOffersItsGoodsAndTheCaseOfItsTrade) {
  Start({{ecOpenShop, 0, "", {1, 2, 0, 0, 11, 12, 13}},
         {ecShopTradedCase, 0},
         SetVar(1, 1, 1),
         {ecShopNoTradeCase, 0},
         SetVar(1, 2, 1),
         {ecBranchEnd, 0}});
  World.Frames(1);
  EXPECT_EQ(VekgSystem->SceneId, scShop);
  EXPECT_EQ(VekgSystem->FaceInMessage, 1);
  EXPECT_EQ(Scenes.Shop.ShopKind, 1);
  EXPECT_EQ(Scenes.Shop.MessageSet, 2);
  // The goods begin at the fifth argument; the first two are the shop kind and the message set.
  EXPECT_EQ(Scenes.Shop.Goods, (std::vector<int32_t>{11, 12, 13}));
  Scenes.Shop.Traded.Write(1);  // the shop opened and nothing was bought or sold
  BackToField();
  World.Frames(1);
  EXPECT_EQ(World.Var(1), 2);
}

// The first argument selects the inn's wording in the vocabulary, the second is the price.
// Variable 1 becomes 1 for a stay and 2 for none.
std::vector<TLineSpec> Inn(int32_t price) {
  return {{ecShowInn, 0, "", {0, price}}, {ecInnStayCase, 0}, SetVar(1, 1, 1),
          {ecInnNoStayCase, 0},           SetVar(1, 2, 1),    {ecBranchEnd, 0}};
}

TEST_F(ScriptScenes, AnInnOfNoPriceRestsAtOnce) {
  for (const int32_t price : {0, -5}) {
    VekgSystem->SetVariable(1, 0);
    World.Host.Scenes.InnRests = 0;
    Scenes.InnRests = 0;
    // A price of 0 or less needs no question: the rest and the stay case both happen in this one
    // frame and no window opens.
    Start(Inn(price));
    World.Frames(1);
    EXPECT_EQ(Scenes.InnRests, 1) << price;
    EXPECT_EQ(World.Var(1), 1) << price;
    EXPECT_EQ(World.Host.Window.Opens, 0);
  }
}

TEST_F(ScriptScenes, AnInnTooDearOffersTheStayGreyed) {
  VekVocabulary->GetInn(0)->Greeting = "Rest for";
  VekVocabulary->GetInn(0)->StayChoice = "Stay";
  VekVocabulary->GetInn(0)->CancelChoice = "Leave";
  VekVocabulary->SetTerm(vtCurrency, "G");
  VekgPartyInfo->Gold = 10;
  Start(Inn(30));
  World.Frames(1);
  // An octal escape takes at most three digits, so \001 is one character and "30G" after it is the
  // price with the currency term.
  EXPECT_EQ(World.Host.Window.Lines.front(), std::string("\\$Rest for\00130G"));
  EXPECT_EQ(World.Host.Window.Choices, (std::vector<std::string>{"\\C[3]Stay", "\\C[0]Leave"}));
  EXPECT_EQ(World.Host.Window.CancelChoice, 2);
  EXPECT_TRUE(World.Host.Window.InnCheck());
  EXPECT_EQ(World.Host.Window.InnPrice(), 30);
  // Answers count from 0, so 1 is "Leave", the same choice that the cancel setting 2 names. The
  // price check was on, yet no gold is taken because the answer was not a stay.
  World.Host.Window.Answer(1);
  World.Frames(1);
  EXPECT_EQ(World.Var(1), 2);
  EXPECT_EQ(VekgPartyInfo->Gold, 10);
}

TEST_F(ScriptScenes, AnInnWaitsForAMessageShownByAnotherScript) {
  // The test opens the window itself, so the message is not one this script has shown. Even a free
  // inn, which needs no window, has to wait for it to go.
  World.Host.Window.Open();
  Start(Inn(0));
  World.Frames(3);
  EXPECT_EQ(Scenes.InnRests, 0);
  World.Host.Window.Hide();
  World.Frames(2);
  EXPECT_EQ(Scenes.InnRests, 1);
}

TEST_F(ScriptScenes, SceneCommandsSwitchTheScene) {
  struct TCase {
    TLineSpec Line;
    uint8_t Scene;
    std::vector<std::string> Calls;
  };
  const TCase cases[] = {
      {{ecEnterHeroName, 0, "", {3, 1, 1}}, scName, {"OpenNameEntry 3 1 1"}},
      {{ecCallSaveScene, 0}, scSaveFile, {"OpenSaveScene"}},
      {{ecCallMenuScene, 0}, scMenu, {"OpenMenu"}},
      {{ecGameOver, 0}, scGameOver, {"FadeOut 3", "GameOver"}},
  };
  for (const TCase& c : cases) {
    VekgScripter->SetDefaults();
    BackToField();
    // The log is shared by all rows, so it is emptied to let each row compare its own calls
    // exactly.
    Scenes.Calls.clear();
    Start({c.Line, SetVar(1, 1)});
    World.Frames(1);
    EXPECT_EQ(VekgSystem->SceneId, c.Scene);
    EXPECT_EQ(Scenes.Calls, c.Calls);
  }
}

TEST_F(ScriptScenes, EndBattleOutsideABattleDoesNothing) {
  Start({{ecEndBattle, 0}, SetVar(1, 1)});
  World.Frames(1);
  EXPECT_EQ(Battle.Aborts, 0);
  EXPECT_EQ(World.Var(1), 1);
  // Now both the scene and the interpreter are those of a battle, and the same command reaches
  // Abort.
  VekgSystem->SceneId = scBattle;
  TVekgBattleScripter troop;
  TVekEventScriptList script;
  fixture::SetLines(script, {{ecEndBattle, 0}, End()});
  troop.PushFrame(script, 0, false);
  troop.Update();
  EXPECT_EQ(Battle.Aborts, 1);
}

class ScriptBattleCommands : public ScriptScenes {
 protected:
  // The base constructor has already installed the fakes. Three monsters with 7 HP each make up
  // the troop that the commands below refer to by position.
  ScriptBattleCommands() {
    VekgSystem->SceneId = scBattle;
    for (int32_t id = 1; id <= 3; ++id) {
      TVekgMonsterItem& monster = VekgMonster->GetOrCreate(id);
      monster.Present = true;
      monster.Hp = 7;
    }
  }
  // Runs lines on the troop interpreter, as a troop page would.
  void Run(std::vector<TLineSpec> lines) {
    lines.push_back(End());
    TVekEventScriptList script;
    fixture::SetLines(script, lines);
    FTroop.PushFrame(script, 0, false);
    FTroop.Update();
  }
  // Positions count from 0 while the ids above count from 1, so Monster(1) is the monster with id
  // 2.
  TVekgMonsterItem& Monster(int32_t position) { return *VekgMonster->Member(position); }

  TVekgBattleScripter FTroop;
};

TEST_F(ScriptBattleCommands, MonsterHpByPercentTakesAtLeastOne) {
  Run({{ecChangeMonsterHp, 0, "", {0, 1, 2, 50, 1}}});
  EXPECT_EQ(Monster(0).Hp, 4);  // 50 percent of 7 is 3
  Monster(1).Hp = 10;
  Run({{ecChangeMonsterHp, 0, "", {1, 1, 2, 1, 1}}});
  EXPECT_EQ(Monster(1).Hp, 9);  // 1 percent of 10 rounds down to 0: at least 1
}

TEST_F(ScriptBattleCommands, AMonsterKilledByAScriptFadesOut) {
  // Here the third argument is 0, a plain amount instead of a percentage. Taking 100 from 7 stops
  // at 0 and does not go negative.
  Run({{ecChangeMonsterHp, 0, "", {2, 1, 0, 100, 1}}});
  EXPECT_EQ(Monster(2).Hp, 0);
  EXPECT_GT(Monster(2).FadeOutTimer, 0);
}

TEST_F(ScriptBattleCommands, ForcedEscapeOfOneMonsterNeverHappensInASurround) {
  // The same command runs twice and only the battle condition differs, so the surround alone holds
  // the monster back the first time.
  Battle.BattleCondition = bcSurround;
  Run({{ecForceEscape, 0, "", {2, 1, 0}}});
  EXPECT_TRUE(Battle.Fled.empty());
  Battle.BattleCondition = bcNone;
  Run({{ecForceEscape, 0, "", {2, 1, 0}}});
  ASSERT_EQ(Battle.Fled.size(), 1u);
  EXPECT_EQ(Battle.Fled[0], &Monster(1));
  EXPECT_EQ(Battle.EscapeChance, 100);
  // The earlier escape is cleared so that the empty list below can only come from this run. This
  // form names no single monster, and it does nothing when the battle forbids escape.
  Battle.Fled.clear();
  Battle.Escape = false;
  Run({{ecForceEscape, 0, "", {1}}});
  EXPECT_TRUE(Battle.Fled.empty());
}

TEST_F(ScriptBattleCommands, BattleBranchComparesVariables) {
  // The value equals the 5 it is compared with, which separates "at most" from "greater than": the
  // first branch takes its then part, the second its else part.
  VekgSystem->SetVariable(3, 5);
  Run({{ecBattleConditionalBranch, 0, "", {1, 3, 0, 5, 2}},  // at most 5
       SetVar(1, 1, 1),
       {ecBattleElse, 0},
       SetVar(1, 2, 1),
       {ecBattleBranchEnd, 0},
       {ecBattleConditionalBranch, 0, "", {1, 3, 0, 5, 3}},  // greater than 5
       SetVar(2, 1, 1),
       {ecBattleElse, 0},
       SetVar(2, 2, 1),
       {ecBattleBranchEnd, 0}});
  EXPECT_EQ(World.Var(1), 1);
  EXPECT_EQ(World.Var(2), 2);
}

TEST_F(ScriptBattleCommands, BattleAnimationOnATargetOutsideTheTroopDoesNothing) {
  // Position 7 lies outside the three monsters. The script goes on in the same update and is left
  // with no wait for an animation.
  Run({{ecShowBattleAnimation, 0, "", {1, 7, 1}}, SetVar(1, 1)});
  EXPECT_EQ(World.Var(1), 1);
  EXPECT_EQ(FTroop.WaitFrames, 0);
}

TEST_F(ScriptBattleCommands, ShowMonsterAndBackdrop) {
  // Hidden first, as the fixture makes every monster present and the command would otherwise
  // change nothing.
  Monster(1).Present = false;
  Run({{ecShowMonster, 0, "", {1}}, {ecChangeBattleBackground, 0, "Dunes"}});
  EXPECT_TRUE(Monster(1).Present);
  EXPECT_EQ(Battle.Backdrop, "Dunes");
}

}  // namespace
}  // namespace qw::test
