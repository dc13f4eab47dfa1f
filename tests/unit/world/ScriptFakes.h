// Fakes of the message window and the scenes for interpreter tests: they record what the interpreter asks
// and let a test answer as the player would.
#pragma once

#include <string>
#include <vector>

#include "world/ScriptHost.h"

namespace qw::test {

// Keeps the window's state in plain fields and lets no time pass by itself: a window that is open
// or closing stays so until the test calls Hide or Answer. The public fields and counters are what
// the tests read.
class TFakeMessageWindow : public IMessageWindow {
 public:
  bool Visible() const override { return FVisible; }
  int32_t CloseStep() const override { return FCloseStep; }
  bool AlreadyOpen() const override { return FAlreadyOpen; }
  // Clears what the previous message left, including the result handle, so choices, result, number
  // input and inn check must be set after opening. The counters are kept.
  void Open() override {
    ++Opens;
    FVisible = true;
    FCloseStep = 0;
    FAlreadyOpen = true;
    Lines.clear();
    Choices.clear();
    CancelChoice = 0;
    FResult.Reset();
    NumberDigits = 0;
    NumberVariable = 0;
    FInnCheck = false;
    FInnPrice = 0;
  }
  // Goes through Open, so a battle window counts in both Opens and BattleOpens.
  void OpenForBattle() override {
    Open();
    ++BattleOpens;
  }
  void AddLine(const std::string& text) override {
    // A fifth line is dropped without an error, so a test sees at most four lines even if more
    // were sent.
    if (Lines.size() < 4) {
      Lines.push_back(text);
    }
  }
  // Choices keeps the bare text, while the indented copy takes up a line. With four lines already
  // there, the choice is still recorded but not shown.
  void AddChoice(const std::string& text) override {
    Choices.push_back(text);
    AddLine("  " + text);
  }
  int32_t LineCount() const override { return static_cast<int32_t>(Lines.size()); }
  // Counts every call, even on a hidden window. A visible one only enters its first closing step
  // and still reports itself visible.
  void Close() override {
    ++Closes;
    if (FVisible) {
      FCloseStep = 1;
    }
  }
  // Choices, the result handle and the number settings survive until the next Open, so a test can
  // still check them after the window has gone.
  void Hide() override {
    FVisible = false;
    FCloseStep = 0;
    FAlreadyOpen = false;
    Lines.clear();
  }
  void SetCancelChoice(int32_t cancelChoice) override { CancelChoice = cancelChoice; }
  void SetResult(const TScriptResultHandle& result) override { FResult = result; }
  const TScriptResultHandle& Result() const override { return FResult; }
  void SetNumberInput(int32_t digits, int32_t variableId) override {
    NumberDigits = digits;
    NumberVariable = variableId;
  }
  void SetInnCheck(bool innCheck, int32_t price) override {
    FInnCheck = innCheck;
    FInnPrice = price;
  }
  bool InnCheck() const override { return FInnCheck; }
  int32_t InnPrice() const override { return FInnPrice; }

  // The player picks a choice (or the cancel answer) and the window goes away.
  void Answer(int32_t index) {
    // Written through the handle that SetResult stored, as one byte, so an index must lie within 0
    // to 255.
    FResult.Write(static_cast<uint8_t>(index));
    Hide();
  }
  // The window starts closing this frame (the next message may continue it).
  void StartClosing() { FCloseStep = 1; }

  std::vector<std::string> Lines;
  std::vector<std::string> Choices;
  int32_t CancelChoice = 0;
  int32_t NumberDigits = 0;
  int32_t NumberVariable = 0;
  int32_t Opens = 0;
  int32_t BattleOpens = 0;
  int32_t Closes = 0;

 private:
  bool FVisible = false;
  int32_t FCloseStep = 0;
  bool FAlreadyOpen = false;
  TScriptResultHandle FResult;
  bool FInnCheck = false;
  int32_t FInnPrice = 0;
};

// Counts the requests the tests check and ignores the others, so a script can call for a scene
// without one being there.
class TFakeScenes : public IScriptScenes {
 public:
  bool AbortKeyHeld() override { return AbortHeld; }
  void InnRest() override { ++InnRests; }
  void CheckPartyDefeated() override { ++DefeatChecks; }
  void RequestTeleport(int32_t, int32_t, int32_t, int32_t) override {}
  void PerformTeleport() override {}
  void EraseScreen(int32_t) override {}
  void ShowScreen(int32_t) override {}
  void FadeOut(int32_t) override {}
  // The request is kept as a copy, and BattleResult later hands out the result handle from it.
  void EnterBattle(const TScriptBattleRequest& request) override { Battle = request; }
  void OpenShop(const TScriptShopRequest&) override {}
  void OpenNameEntry(int32_t, int32_t, bool) override {}
  void OpenSaveScene() override {}
  void OpenMenu() override {}
  void GameOver() override {}
  void ReturnToTitle() override {}
  TScriptResultHandle BattleResult() override { return Battle.Result; }
  // Gives out the fake's own vector, so a change made by the interpreter shows directly in Queue.
  std::vector<int32_t>* ReadyQueue() override { return &Queue; }
  void BattlePartyChanged() override { ++PartyChanges; }
  void StopBattleEvents() override { ++BattleStops; }

  bool AbortHeld = false;
  int32_t InnRests = 0;
  int32_t DefeatChecks = 0;
  int32_t PartyChanges = 0;
  int32_t BattleStops = 0;
  TScriptBattleRequest Battle;
  // Five places, with -1 for an empty one.
  std::vector<int32_t> Queue = {-1, -1, -1, -1, -1};
};

// Wires the fakes (and a message pool) while it lives.
class TScriptHostGuard {
 public:
  // The globals point into this object, so it must outlive every script run that uses them. The
  // destructor sets them to null and does not restore earlier values, so only one guard may live
  // at a time.
  TScriptHostGuard() {
    ScriptMessageWindow = &Window;
    ScriptScenes = &Scenes;
    VekMessagePool = &Pool;
  }
  ~TScriptHostGuard() {
    ScriptMessageWindow = nullptr;
    ScriptScenes = nullptr;
    VekMessagePool = nullptr;
  }
  // A copy's destructor would clear the globals while the first guard is still in use.
  TScriptHostGuard(const TScriptHostGuard&) = delete;
  TScriptHostGuard& operator=(const TScriptHostGuard&) = delete;

  TFakeMessageWindow Window;
  TFakeScenes Scenes;
  TVekMessagePool Pool;
};

}  // namespace qw::test
