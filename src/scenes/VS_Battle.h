// The battle scene: the party against a troop, every battler filling a time gauge and acting when it is
// full. One class split over files: flow (start, frame step, gauges, queues), commands and targets,
// actions, the end of a battle, and drawing with the battle's own windows.
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "media/TavlenSheet.h"
#include "scenes/GameWindows.h"
#include "scenes/VS_Base.h"
#include "scenes/VS_StdWindows.h"
#include "world/BattleHost.h"
#include "world/ScriptBattle.h"
#include "world/ScriptHost.h"
#include "world/VGD_Panorama.h"

namespace qw {

class TVekgUnitItem;
class TVekgPlayerItem;
class TVekBattleScene;

enum TBattlePhase : uint8_t {
  bpPartyCommand = 0,
  bpRunning = 1,
  bpActorCommand = 2,
  bpEscaping = 4,
};

enum TBattleResult : uint8_t {
  brVictory = 0,
  brEscape = 1,
  brDefeat = 2,
  brAbort = 3,
};

// Leaves every nested battle loop at once; Update swallows it.
class EVekBattleEnd : public std::exception {
 public:
  const char* what() const noexcept override { return ""; }
};

// ---- Rules, as functions of their inputs ----

// 150 - Round(100 x monsters / party) (halves to even), kept within 0..100; an empty side gives 100.
int32_t BattleEscapeChance(int32_t monsterAgility, int32_t partyAgility);
// GaugeMax div ((sum x 100) div (agility + 1)); a divisor of 0 is taken as 1.
int32_t GaugeIncrement(int32_t agilitySum, int32_t agility);
// The miss chance of a normal attack (percent, real). rowPenalty: the target actor stands in the row
// the condition exposes.
double AttackMissChance(int32_t hitChance, int32_t hitRatio, int32_t attackerAgility, int32_t targetAgility,
                        bool ignoreEvasion, bool raiseEvasion, bool rowPenalty, bool targetCanAct);
// The back-row rule of the miss chance for an actor target.
bool ActorRowPenalty(int32_t condition, int32_t row);
// d with the variance draw (0 .. VarianceSpan(d)) applied.
int32_t PhysicalVarianceSpan(int32_t damage);
int32_t ApplyPhysicalVariance(int32_t damage, int32_t draw);
// Damage after critical (x3) or charge (x2).
int32_t CriticalOrCharged(int32_t damage, bool critical, bool charged);
// Halved for a defender, halved again with strong defence, capped at 9999.
int32_t DefendedDamage(int32_t amount, bool defending, bool strongDefense);

// Where a battle's end leads.
enum TBattleRoute : uint8_t {
  rtTestEnd = 0,   // the battle test ends (scene id game over, frame loop leaves)
  rtGameOver = 1,  // the game-over scene
  rtField = 2,     // back to the field
};
TBattleRoute RouteBattleEnd(int32_t result, bool battleTest, bool defeatHandled, bool startedByEvent,
                            bool defeatOption);
// Victory texts in the pool's formats: a lone trailing '%' of a format is dropped.
std::string FormatExperienceLine(int32_t exp, const std::string& word);
std::string FormatGoldLine(const std::string& before, int32_t gold, const std::string& currency,
                           const std::string& after);
std::string FormatDropLine(const std::string& itemName, const std::string& word);

// One battler of the draw order.
struct TOrder {
  int32_t Index = 0;  // troop position of a monster, hero id of an actor
  int32_t Key = 0;
  int32_t IsActor = 0;
};
// Key ascending; equal keys: higher index first, then monsters before actors (a fixed tie-break).
bool CompareOrder(const TOrder& a, const TOrder& b);

// The party rows with the time gauges; also runs the gauges and the ready queue.
class TVekBattleStatusWindow : public TVekWindow {
 public:
  void Update() override;
  void Draw() override;
  void DrawItem(int32_t x, int32_t y, int32_t index) override;
  void SetupLayout();
  int32_t FirstAutoReadyMember() const;
  void UpdateMonsterGauges(int32_t agilitySum);

  TVekBattleScene* Scene = nullptr;
  bool Gauges = true;  // the target window draws no gauges and runs none
  uint8_t CancelRequested = 0;
  int32_t LastFlashed = -1;
};

// The living monsters; the enemy target choice.
class TVekBattleMonsterWindow : public TVekWindow {
 public:
  void Setup();
  int32_t CurrentMonster() const;
  void DrawItem(int32_t x, int32_t y, int32_t index) override;
  void Hide() override;
  void ShowStatusNames();

  std::vector<int32_t> Troop;
  TVekWindow StatusNameWindow;
};

// Four text lines at the top.
class TVekBattleMessageWindow : public TVekWindow {
 public:
  void Open();
  void SetLine(int32_t line, const std::string& text);
  void Refresh() override;

  std::array<std::string, 4> Lines;
};

// The commands of one actor, then the row change.
class TVekCommandWindow2 : public TVekWindow {
 public:
  void DrawItem(int32_t x, int32_t y, int32_t index) override;
  void Update() override;
  // Battle command id of a row; 0 for the row-change row.
  int32_t CommandAt(int32_t row) const;

  TVekBattleScene* Scene = nullptr;
  int32_t ActorId = 0;
  std::vector<int32_t> Commands;
};

// What the battlers and the battle-only script commands see of the battle scene.
class TVekBattleHost : public IBattleHost, public IScriptBattle {
 public:
  explicit TVekBattleHost(TVekBattleScene& scene) : FScene(scene) {}
  int32_t Condition() const override;
  void SetCondition(int32_t condition) override;
  int32_t Formation() const override;
  int32_t TerrainId() const override;
  bool FirstStrike() const override;
  bool EscapeAllowed() const override;
  bool PartyAuto() const override;
  int32_t EndState() const override;
  void AttackTarget(TVekgUnitItem& user, TVekgUnitItem& target) override;
  void ApplySkill(TVekgUnitItem& user) override;
  void RunTroopEvents(TVekgUnitItem* unit, int32_t trigger) override;
  void SetEscapeChance(int32_t percent) override;
  void Flee(TVekgUnitItem& unit) override;
  void ChangeBackdrop(const std::string& name) override;
  TScriptLastTarget LastTarget() const override;
  void Abort() override;

 private:
  TVekBattleScene& FScene;
};

class TVekBattleScene : public TVekScene {
 public:
  TVekBattleScene();
  ~TVekBattleScene() override;

  void Reset() override;
  void Draw() override;
  void Update();

  // ---- Flow ----
  void StartBattle();
  void Step();
  void Wait(int32_t minFrames, int32_t maxFrames);
  void LoadBackdrop();
  void QueueActorAction(int32_t partyIndex);
  void QueueMonsterAction(int32_t index);
  void RunNextAction();
  void RunTroopEvents(TVekgUnitItem* unit, int32_t trigger);
  int32_t GetReadyQueue(int32_t slot) const;
  void SetReadyQueue(int32_t slot, int32_t partyIndex);
  void SetPhase(uint8_t phase);
  void RemoveReadySlot(int32_t slot);
  int32_t Layout() const;
  bool SmallWindows() const;
  // One frame of a nested loop: input, Step, then the picture.
  void NestedFrame();

  // ---- Commands ----
  void OpenPartyCommand();
  void ClosePartyCommand();
  void WritePartyCommandRows();
  void PartyCommandInput();
  void BackToPartyCommand();
  void SetupActorCommands(int32_t actorId, int32_t x, int32_t y);
  void OpenActorCommand(int32_t partyIndex);
  void OpenActorCommandsAtCursor();
  bool SelectEnemyTarget();
  bool SelectAllyTarget();
  bool RunChoiceLoop(const std::function<bool()>& tryChoose);
  bool SelectSkill(int32_t commandId);
  bool SelectSkillTarget(int32_t skillId);
  bool SelectItem();
  bool SelectItemTarget(int32_t itemId);
  bool CanEscapeAtOnce() const;
  bool CanEscape() const;
  void ChooseFight();
  void ChooseAuto();
  void BeginEscape();
  bool TryEscape();
  void SlideWindowsOut();
  void SlideWindowsIn();
  // The actor command window's handling of one frame (its Update after the base).
  void ActorCommandInput();

  // ---- Actions ----
  bool ExecuteAction(TVekgUnitItem& unit);
  void AdvanceStatuses(TVekgUnitItem& unit);
  bool CheckTarget(TVekgUnitItem& unit);
  void ExecuteBasicAction(TVekgUnitItem& unit);
  void BeginActorAnimation(TVekgUnitItem& unit);
  void Attack(TVekgUnitItem& unit);
  void AttackTarget(TVekgUnitItem& attacker, TVekgUnitItem& target);
  void PhysicalHit(TVekgUnitItem& attacker, TVekgUnitItem& target);
  void SelfDestruct(TVekgUnitItem& unit);
  void Flee(TVekgUnitItem& unit);
  void Transform(TVekgUnitItem& unit);
  void UseSkill(TVekgUnitItem& unit);
  void ApplySkill(TVekgUnitItem& unit);
  void ApplySkillEffect(TVekgUnitItem& caster, TVekgUnitItem& target);
  void UseItem(TVekgUnitItem& unit);
  void ApplyItemEffect(TVekgUnitItem& user, TVekgUnitItem& target);
  bool DealDamage(TVekgUnitItem& target, int32_t amount, int32_t chance, int32_t releaseTenths);
  bool Heal(TVekgUnitItem& target, int32_t amount, int32_t chance);
  bool LowerStat(TVekgUnitItem& target, int32_t kind, int32_t amount, int32_t chance);
  bool RaiseStat(TVekgUnitItem& target, int32_t kind, int32_t amount, int32_t chance);
  bool AbsorbHp(TVekgUnitItem& caster, TVekgUnitItem& target, int32_t amount, int32_t chance);
  bool AbsorbSp(TVekgUnitItem& caster, TVekgUnitItem& target, int32_t amount, int32_t chance);
  bool AddStatus(TVekgUnitItem& target, int32_t statusId, int32_t chance);
  bool RemoveStatus(TVekgUnitItem& target, int32_t statusId, int32_t chance);
  bool LowerAttribute(TVekgUnitItem& target, int32_t attributeId, int32_t chance);
  bool RaiseAttribute(TVekgUnitItem& target, int32_t attributeId, int32_t chance);
  void RecoverStatuses(TVekgUnitItem& target);
  void KillUnit(TVekgUnitItem& target);
  void ShowMiss();
  void ClearMessageLines();
  void ShowActionName(const std::string& name);

  // ---- End ----
  void CheckBattleEnd();
  void Victory();
  void Defeat();
  void FinishEscape();
  [[noreturn]] void EndBattle(int32_t result);
  void ShowPooledMessages();
  // Frames while the message window shows a page.
  void RunMessageWindow();

  [[noreturn]] void Abort();
  void ChangeBackdrop(const std::string& name);

  // ---- Fields set by the callers ----
  int32_t TroopId = 0;
  std::string BackdropName;
  bool EscapeAllowed = false;
  bool DefeatHandled = false;
  bool FirstStrike = false;
  uint8_t* ResultPtr = nullptr;
  // A script's battle receives its result here too.
  TScriptResultHandle ResultHandle;
  bool DarkAtEntry = false;
  bool StartedByEvent = false;
  int32_t Formation = 0;
  int32_t Condition = 0;
  int32_t TerrainId = 0;

  // ---- State ----
  TTavlenSheet BackdropSheet;
  uint8_t Phase = bpPartyCommand;
  uint8_t Started = 0;
  TVekBattleStatusWindow StatusWindow;
  TVekWindow PartyCommandWindow;
  TVekCommandWindow2 ActorCommandWindow;
  TVekSkillWindow SkillWindow;
  TVekItemWindow ItemWindow;
  TVekBattleStatusWindow TargetStatusWindow;
  TVekBattleMonsterWindow MonsterWindow;
  TVekBattleMessageWindow BattleMessageWindow;
  int32_t MessageLine = 0;
  int32_t CurrentActorIndex = 0;
  TVekgUnitItem* CurrentActor = nullptr;
  int32_t ItemTopRow = 0;
  int32_t ItemIndex = 0;
  int32_t EscapeChance = 0;
  std::vector<TVekgUnitItem*> ActionQueue;
  std::vector<int32_t> ReadyQueue = std::vector<int32_t>(5, -1);
  uint8_t TargetCursorShown = 0;
  int32_t EndState = 0;
  int32_t EndCountdown = 0;
  uint8_t DefeatPending = 0;
  uint8_t VictoryPending = 0;
  int32_t TargetCursorX = 0;
  int32_t TargetCursorY = 0;
  TVekgPanorama BackdropLayer1;
  TVekgPanorama BackdropLayer2;
  TVekgUnitItem* ReflectCaster = nullptr;
  uint8_t ReflectSide = 0;
  uint8_t FirstPass = 0;
  uint8_t AutoChosen = 0;
  TScriptLastTarget LastTarget{0, -1, 0};
  uint8_t RunEvents = 0;
  // Frames Update has run since the battle started (read by the state dump and tests).
  int64_t Frames = 0;
  TVekBattleHost Host{*this};

 private:
  bool TerrainBackground() const;
  void DrawBattlers(std::vector<TOrder>& order);
  void DrawAnimations(const std::vector<TOrder>& order);
  void RefreshActorPreview();
  // Runs one chosen command of the actor (the cursor row's command c); true when chosen.
  bool RunActorCommand(int32_t c, bool& refused);
};

extern TVekBattleScene* VekBattleScene;

}  // namespace qw
