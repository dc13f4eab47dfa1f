// The wiring points of the interpreter's scene interfaces, and the stand-ins used while nothing is wired.
#include "world/ScriptHost.h"

namespace qw {

IMessageWindow* ScriptMessageWindow = nullptr;
IScriptScenes* ScriptScenes = nullptr;
TVekMessagePool* VekMessagePool = nullptr;

namespace {

// Never visible: the interpreter never waits for it.
class TNoMessageWindow : public IMessageWindow {
 public:
  bool Visible() const override { return false; }
  int32_t CloseStep() const override { return 0; }
  bool AlreadyOpen() const override { return false; }
  void Open() override {}
  void OpenForBattle() override {}
  void AddLine(const std::string&) override {}
  void AddChoice(const std::string&) override {}
  int32_t LineCount() const override { return 0; }
  void Close() override {}
  void Hide() override {}
  void SetCancelChoice(int32_t) override {}
  void SetResult(const TScriptResultHandle&) override {}
  const TScriptResultHandle& Result() const override { return FResult; }
  void SetNumberInput(int32_t, int32_t) override {}
  void SetInnCheck(bool, int32_t) override {}
  bool InnCheck() const override { return false; }
  int32_t InnPrice() const override { return 0; }

 private:
  TScriptResultHandle FResult;
};

// Queries give neutral answers: no key held, an empty result handle and a null ready queue, which
// callers must test before use. ReturnToTitle comes back to its caller here, so the code after
// such a call does run.
class TNoScenes : public IScriptScenes {
 public:
  bool AbortKeyHeld() override { return false; }
  void InnRest() override {}
  void CheckPartyDefeated() override {}
  void RequestTeleport(int32_t, int32_t, int32_t, int32_t) override {}
  void PerformTeleport() override {}
  void EraseScreen(int32_t) override {}
  void ShowScreen(int32_t) override {}
  void FadeOut(int32_t) override {}
  void EnterBattle(const TScriptBattleRequest&) override {}
  void OpenShop(const TScriptShopRequest&) override {}
  void OpenNameEntry(int32_t, int32_t, bool) override {}
  void OpenSaveScene() override {}
  void OpenMenu() override {}
  void GameOver() override {}
  void ReturnToTitle() override {}
  TScriptResultHandle BattleResult() override { return {}; }
  std::vector<int32_t>* ReadyQueue() override { return nullptr; }
  void BattlePartyChanged() override {}
  void StopBattleEvents() override {}
};

}  // namespace

IMessageWindow& MessageWindow() {
  static TNoMessageWindow none;
  return ScriptMessageWindow != nullptr ? *ScriptMessageWindow : none;
}

IScriptScenes& Scenes() {
  static TNoScenes none;
  return ScriptScenes != nullptr ? *ScriptScenes : none;
}

// Texts holding "a" and "b" gives "a" and keeps "b". The empty test comes first because front() is
// undefined on an empty vector. A stored empty text looks the same as an empty pool, so loop on
// Count(), not on the result.
std::string TVekMessagePool::TakeFirst() {
  if (Texts.empty()) {
    return {};
  }
  std::string text = std::move(Texts.front());
  Texts.erase(Texts.begin());
  return text;
}

}  // namespace qw
