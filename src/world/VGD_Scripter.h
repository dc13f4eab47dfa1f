// The event interpreter: call frames, the call stack, the wait state, the step of one script line with its
// gates, and the three per-frame drivers (the map's foreground interpreter, the parallel interpreters of
// common and map events, the battle's troop-event interpreter).
//
// The command handlers are member functions kept in files by kind (VGD_Cmd*.cpp); one sorted table maps
// every event code to its handler and name.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "data/Catalog.h"
#include "data/EventCodes.h"
#include "data/EventScript.h"
#include "world/ScriptHost.h"

namespace qw {

class TVekgCharacter;
class TVekgPlayerItem;
class TVekgUnitItem;

// One call frame; Id is its depth (1 for the bottom frame). Save chunks: 1 PackedSize, 2 PackedScript,
// 11 LineIndex, 12 EventId, 13 StartedByDecision, 14 ReleasesEvent, 21 BranchCount, 22 BranchBytes.
class TVekgScriptData : public TCatalogItem {
 public:
  explicit TVekgScriptData(int32_t id);
  ~TVekgScriptData() override;

  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;
  // A damaged record keeps what it can: the branch count becomes what the block holds, and a script cut
  // short keeps the lines before the cut.
  void LoadFromStream(TStream& stream) override;
  void SaveToStream(TStream& stream) override;

  // Enlarges the branch bytes to count; new bytes read 255 (no case enters). Counts above
  // kMaxBranchBytes are refused (a damaged script's indent cannot allocate).
  void GrowBranchBytes(int32_t count);
  // GrowBranchBytes(indent + 1), without overflow: what a branching line at indent calls.
  void GrowForIndent(int32_t indent);
  // The byte at index, or 255 outside the bytes held.
  uint8_t GetBranchByte(int32_t index) const;
  // Ignored outside the bytes held.
  void SetBranchByte(int32_t index, uint8_t value);
  void PackScript();
  void UnpackScript();
  // The line at LineIndex, or nullptr when LineIndex is outside the script (which acts as its end).
  const TVekEventScriptLine* CurrentLine() const;
  const std::shared_ptr<TScriptFrameAnchor>& Anchor() const { return FAnchor; }

  int32_t PackedSize = 0;
  THeapBlock PackedScript;
  TVekEventScriptList Lines;
  int32_t LineIndex = 0;
  int32_t EventId = 0;
  uint8_t StartedByDecision = 0;
  // Pushed by a driver for a map event: popping it releases that event, whatever its depth.
  uint8_t ReleasesEvent = 0;
  int32_t BranchCount = 0;
  THeapBlock BranchBytes;

 private:
  std::shared_ptr<TScriptFrameAnchor> FAnchor;
};

// The call stack: frames 1..n in push order, the top frame last.
class TVekgScriptDataList : public TCatalogOf<TVekgScriptData> {
 public:
  // The frame at 0-based position index; raises SMissingEvent when there is none.
  TVekgScriptData& GetFrame(int32_t index) const;
  // A new top frame with the next depth.
  TVekgScriptData& Push();
  // Removes the top frame (nothing on an empty stack).
  void Pop();
  // Depths 1..n from the bottom, whatever ids a save gave.
  void Renumber();
};

// Branch bytes a frame holds at most: far deeper than any editor nests.
inline constexpr int32_t kMaxBranchBytes = 4096;
// A call may push while the stack holds at most this many frames.
inline constexpr int32_t kScriptStackLimit = 1000;
// Lines one interpreter runs per frame at most.
inline constexpr int32_t kScriptLineBudget = 10000;

class TVekgBaseScripter : public TCatalogBaseItem {
 public:
  using THandler = void (TVekgBaseScripter::*)(TVekgScriptData& frame, const TVekEventScriptLine& line);
  using THeroHandler = void (TVekgBaseScripter::*)(TVekgScriptData& frame, const TVekEventScriptLine& line,
                                                   TVekgPlayerItem& hero);
  // One code of the dispatch: a handler, a per-hero handler run through ForEachHero, or neither (a
  // declared no-op: lines that the command above them consumes, labels, loop heads).
  struct TCommandEntry {
    TEventCode Code;
    THandler Handler;
    THeroHandler HeroHandler;
    const char* Name;
  };
  using TCommandTable = std::array<TCommandEntry, EventCodes.size()>;

  TVekgBaseScripter();
  TVekgBaseScripter(const TVekgBaseScripter&) = delete;
  TVekgBaseScripter& operator=(const TVekgBaseScripter&) = delete;

  // Chunks: 1 Frames, 4 WaitMessage, 11 EndIfEscaped, 13 WaitAllMoves, 21 KeyWait, 22 KeyVariable (its
  // low byte), 23-27 the key groups, 31 WaitFrames, 32 KeyTimeVariable, 41 KeyTimed, 42 DecisionWait,
  // 51 KeyVariable in full (ids above 255 survive a save).
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;
  // Reads the record only while the party's MapStamp matches the loaded map file; otherwise the
  // interpreter stays idle.
  void LoadFromStream(TStream& stream) override;

  bool IsRunning() const { return Frames->Count() > 0; }
  bool IsWaiting() const { return WaitFrames > 0; }
  TVekgScriptData& GetTopFrame() const;
  // 10001 the party, 10002-10004 the vehicles, 10005 the frame's own event, else the map event with that
  // id (SMissingEvent when missing).
  TVekgCharacter& GetCharacter(int32_t targetId, const TVekgScriptData& frame) const;
  // The code ecKeyInput stores: the highest code of the enabled key groups, 0 for none.
  int32_t GetKeyCode(bool newlyPressed) const;
  // Runs at most one line of the top frame; false: stop running this interpreter for this frame.
  bool ExecuteCommand();
  // Moves LineIndex to the next line of line's indent (or the script's end).
  void SkipToNextBranch(TVekgScriptData& frame, const TVekEventScriptLine& line) const;
  // Runs a per-hero command for the heroes the line selects.
  void ForEachHero(TVekgScriptData& frame, const TVekEventScriptLine& line, THeroHandler handler);
  // Pushes a frame with a copy of the common event's script (stack limit applies).
  void PushCommonEvent(int32_t commonEventId);
  // A frame for a copy of script, after the stack limit check when checked.
  TVekgScriptData& PushFrame(const TVekEventScriptList& script, int32_t eventId, bool checked);
  // Ends the running script level.
  virtual void EndScript();

  // The dispatch, ascending by code.
  static const TCommandTable& CommandTable();
  // The entry of a code, or nullptr for a code outside the table.
  static const TCommandEntry* FindCommand(int32_t code);
  // After a teleport to another map: no frame of any interpreter refers to an event of the old map.
  static void ForgetMapEvents();

  std::unique_ptr<TVekgScriptDataList> Frames;
  uint8_t WaitMessage = 0;
  uint8_t EndIfEscaped = 0;
  uint8_t WaitAllMoves = 0;
  uint8_t KeyWait = 0;
  int32_t KeyVariable = 0;
  uint8_t KeyDirections = 0;
  uint8_t KeyDecision = 0;
  uint8_t KeyCancel = 0;
  int32_t WaitFrames = 0;
  uint8_t DecisionWait = 0;
  uint8_t KeyTimed = 0;
  int32_t KeyTimeVariable = 0;
  int32_t KeyElapsed = 0;  // not saved
  uint8_t KeyNumbers = 0;
  uint8_t KeyOperators = 0;

 protected:
  // Pops the top frame, releasing its map event when it is the frame's to release, and clears the waits.
  void PopFrame();
  // The case line's enter-or-skip on the branch byte at its indent.
  void EnterCase(TVekgScriptData& frame, const TVekEventScriptLine& line, int32_t value);
  // The condition of an ecConditionalBranch line.
  bool BranchCondition(const TVekgScriptData& frame, const TVekEventScriptLine& line) const;
  // The operand of an ecControlVariables line, computed for one target.
  int32_t VariableOperand(const TVekgScriptData& frame, const TVekEventScriptLine& line) const;
  // The choices of an ecShowChoices line in the window (as a message takes them along).
  int32_t CountChoices(const TVekgScriptData& frame, int32_t choicesIndex) const;

 private:
  uint8_t FKeyVariableLow = 0;   // chunk 22 while saving and loading
  int32_t FKeyVariableFull = 0;  // chunk 51

 public:
  // The handlers, one per code, by file.
  // VGD_CmdFlow.cpp: flow control, waits, calls and ends.
  void CmdEndOfScript(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdWait(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdConditionalBranch(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdElse(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdJumpToLabel(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdEndLoop(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdBreakLoop(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdEndEventProcessing(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdEraseEvent(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdCallEvent(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdCallCommonEvent(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdComment(TVekgScriptData& frame, const TVekEventScriptLine& line);
  // VGD_CmdMessage.cpp: messages, faces, choices and number input.
  void CmdShowMessage(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdMessageOptions(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdSetFace(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdShowChoices(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdChoiceCase(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdInputNumber(TVekgScriptData& frame, const TVekEventScriptLine& line);
  // VGD_CmdState.cpp: switches, variables, timers, gold, items and the system overrides.
  void CmdControlSwitches(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdControlVariables(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdControlTimer(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdChangeGold(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdChangeItems(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdChangeVehicleSprite(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdChangeSystemMusic(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdChangeSystemSound(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdChangeSystemGraphic(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdChangeTransition(TVekgScriptData& frame, const TVekEventScriptLine& line);
  // VGD_CmdParty.cpp: party members and heroes.
  void CmdChangePartyMembers(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void HeroChangeExp(TVekgScriptData& frame, const TVekEventScriptLine& line, TVekgPlayerItem& hero);
  void HeroChangeLevel(TVekgScriptData& frame, const TVekEventScriptLine& line, TVekgPlayerItem& hero);
  void HeroChangeParameters(TVekgScriptData& frame, const TVekEventScriptLine& line, TVekgPlayerItem& hero);
  void HeroChangeSkills(TVekgScriptData& frame, const TVekEventScriptLine& line, TVekgPlayerItem& hero);
  void HeroChangeEquipment(TVekgScriptData& frame, const TVekEventScriptLine& line, TVekgPlayerItem& hero);
  void HeroChangeHp(TVekgScriptData& frame, const TVekEventScriptLine& line, TVekgPlayerItem& hero);
  void HeroChangeSp(TVekgScriptData& frame, const TVekEventScriptLine& line, TVekgPlayerItem& hero);
  void HeroChangeCondition(TVekgScriptData& frame, const TVekEventScriptLine& line, TVekgPlayerItem& hero);
  void HeroFullRecovery(TVekgScriptData& frame, const TVekEventScriptLine& line, TVekgPlayerItem& hero);
  void HeroInflictDamage(TVekgScriptData& frame, const TVekEventScriptLine& line, TVekgPlayerItem& hero);
  void HeroChangeHeroClass(TVekgScriptData& frame, const TVekEventScriptLine& line, TVekgPlayerItem& hero);
  void HeroChangeHeroBattleCommands(TVekgScriptData& frame, const TVekEventScriptLine& line,
                                    TVekgPlayerItem& hero);
  void CmdSetHeroCommandRepeat(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdChangeHeroName(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdChangeHeroTitle(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdChangeHeroSprite(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdChangeHeroFace(TVekgScriptData& frame, const TVekEventScriptLine& line);
  // VGD_CmdMap.cpp: the map, its characters, key input and the allowed flags.
  void CmdTeleport(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdMemorizePlace(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdRecallToPlace(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdRideVehicle(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdSetVehiclePlace(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdSetEventPlace(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdSwapEventPlaces(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdGetTerrainId(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdGetEventId(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdSetHeroVisibility(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdFlashSprite(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdSetMoveRoute(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdWaitForAllMoves(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdHaltAllMoves(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdKeyInput(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdChangeTileset(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdChangePanorama(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdChangeEncounterRate(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdSubstituteTile(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdChangeTeleportTargets(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdEnableTeleport(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdSetEscapeTarget(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdEnableEscape(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdEnableSave(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdEnableMenu(TVekgScriptData& frame, const TVekEventScriptLine& line);
  // VGD_CmdScreen.cpp: the screen, pictures and animations.
  void CmdEraseScreen(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdShowScreen(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdTintScreen(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdFlashScreen(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdShakeScreen(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdPanScreen(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdSetWeather(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdShowPicture(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdMovePicture(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdErasePicture(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdShowAnimation(TVekgScriptData& frame, const TVekEventScriptLine& line);
  // VGD_CmdAudio.cpp: music, sounds and movies.
  void CmdPlayMusic(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdFadeOutMusic(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdMemorizeMusic(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdPlayMemorizedMusic(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdPlaySound(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdPlayMovie(TVekgScriptData& frame, const TVekEventScriptLine& line);
  // VGD_CmdScenes.cpp: commands that open scenes, with their result cases.
  void CmdStartBattle(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdVictoryCase(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdEscapeCase(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdDefeatCase(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdOpenShop(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdShopTradedCase(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdShopNoTradeCase(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdShowInn(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdInnStayCase(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdInnNoStayCase(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdEnterHeroName(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdCallSaveScene(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdCallMenuScene(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdGameOver(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdReturnToTitle(TVekgScriptData& frame, const TVekEventScriptLine& line);
  // VGD_CmdBattle.cpp: battle-only commands.
  void CmdForceEscape(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdChangeMonsterHp(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdChangeMonsterSp(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdChangeMonsterCondition(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdShowMonster(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdChangeBattleBackground(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdShowBattleAnimation(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdBattleConditionalBranch(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdBattleElse(TVekgScriptData& frame, const TVekEventScriptLine& line);
  void CmdEndBattle(TVekgScriptData& frame, const TVekEventScriptLine& line);
};

// The map's foreground interpreter: map events started by the party or by themselves, and auto-start
// common events.
class TVekgScripter : public TVekgBaseScripter {
 public:
  TVekgScripter() { SetDefaults(); }
  void Update();

 private:
  void RunFrame();
};

// The parallel interpreter of one common event or map event: runs its owner's script, looping.
class TVekgRegularScripter : public TVekgBaseScripter {
 public:
  TVekgRegularScripter() { SetDefaults(); }
  // With one frame the script starts over instead of ending.
  void EndScript() override;
  // SetDefaults, then one frame with a copy of script.
  void Start(int32_t eventId, const TVekEventScriptList& script);
  void Update();

 private:
  void RunFrame();
};

// The troop-event interpreter of a battle; never saved.
class TVekgBattleScripter : public TVekgBaseScripter {
 public:
  TVekgBattleScripter() { SetDefaults(); }
  void SetDefaults() override;
  // Then forgets the keys pressed during the troop event.
  void EndScript() override;
  void Update();

  // Troop event pages (VGD_TroopPages.cpp). Every page-ran flag := 0.
  void ClearPageFlags();
  // Pushes the script of the troop's first eligible page for trigger (1 before an action, 2 after it,
  // 3 the party command) and marks it; unit is the battler concerned, or nullptr. True when one started.
  bool StartTroopPage(int32_t troopId, int32_t trigger, TVekgUnitItem* unit);

  // One flag per troop page, sized to the troop's page count on demand.
  std::vector<uint8_t> PageRan;

 private:
  void RunFrame();
};

// Owned by the save data.
extern TVekgScripter* VekgScripter;
extern TVekgBattleScripter* VekgBattleScripter;

}  // namespace qw
