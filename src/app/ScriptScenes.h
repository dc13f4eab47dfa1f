// The scenes' side of the interpreter's scene commands (world/ScriptHost.h), wired by start-up: screen
// transitions of the running scene, the scene changes, the return to the title, the abort key.
#pragma once

#include "app/GameScenes.h"
#include "platform/InputDevices.h"
#include "world/ScriptHost.h"

namespace qw {

class TGameScriptScenes final : public IScriptScenes {
 public:
  // Neither is owned; both outlive this object.
  TGameScriptScenes(TGameScenes& scenes, IInputDevices& keys) : FScenes(scenes), FKeys(keys) {}

  bool AbortKeyHeld() override;
  void InnRest() override;
  void CheckPartyDefeated() override;
  void RequestTeleport(int32_t mapId, int32_t x, int32_t y, int32_t facing) override;
  void PerformTeleport() override;
  void EraseScreen(int32_t kind) override;
  void ShowScreen(int32_t kind) override;
  void FadeOut(int32_t step) override;
  void EnterBattle(const TScriptBattleRequest& request) override;
  void OpenShop(const TScriptShopRequest& request) override;
  void OpenNameEntry(int32_t heroId, int32_t initialPage, bool showCurrentName) override;
  void OpenSaveScene() override;
  void OpenMenu() override;
  void GameOver() override;
  void ReturnToTitle() override;
  TScriptResultHandle BattleResult() override { return FBattleResult; }
  std::vector<int32_t>* ReadyQueue() override;
  void BattlePartyChanged() override;
  void StopBattleEvents() override;

 private:
  TVekScene* Current();

  TGameScenes& FScenes;
  IInputDevices& FKeys;
  TScriptResultHandle FBattleResult;
};

}  // namespace qw
