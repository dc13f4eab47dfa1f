#include "app/ScriptScenes.h"

#include "data/VD_Battle.h"
#include "media/TavlenDraw.h"
#include "platform/VirtualKeys.h"
#include "scenes/VS_Battle.h"
#include "scenes/VS_World.h"

namespace qw {

TVekScene* TGameScriptScenes::Current() {
  return FScenes.SceneById(CurrentSceneId());
}

bool TGameScriptScenes::AbortKeyHeld() {
  return TestPlay && FKeys.KeyDown(vkF10);
}

void TGameScriptScenes::EraseScreen(int32_t kind) {
  if (TVekScene* scene = Current()) {
    scene->EraseScreen(kind);
  }
}

void TGameScriptScenes::ShowScreen(int32_t kind) {
  if (TVekScene* scene = Current()) {
    scene->ShowScreen(kind);
  }
}

void TGameScriptScenes::FadeOut(int32_t step) {
  if (TVekScene* scene = Current()) {
    scene->FadeOut(step);
  }
}

void TGameScriptScenes::EnterBattle(const TScriptBattleRequest& request) {
  TVekBattleScene& battle = *VekBattleScene;
  battle.TroopId = request.TroopId;
  battle.BackdropName = request.BackdropName;
  battle.TerrainId = request.TerrainId;
  battle.Formation = request.SetsFormation ? request.Formation : 0;
  battle.Condition = request.Condition;
  battle.EscapeAllowed = request.EscapeAllowed;
  battle.DefeatHandled = request.DefeatHandled;
  battle.FirstStrike = request.FirstStrike != 0;
  battle.StartedByEvent = true;
  FBattleResult = request.Result;
  battle.ResultPtr = nullptr;
  battle.ResultHandle = request.Result;
  SetSceneId(scBattle);
}

std::vector<int32_t>* TGameScriptScenes::ReadyQueue() {
  return VekBattleScene != nullptr ? &VekBattleScene->ReadyQueue : nullptr;
}

void TGameScriptScenes::BattlePartyChanged() {
  TVekBattleScene* battle = VekBattleScene;
  if (battle == nullptr) {
    return;
  }
  battle->StatusWindow.Hide();
  battle->StatusWindow.SetupLayout();
  if (battle->Layout() == 0) {
    battle->SetPhase(bpRunning);
    battle->StatusWindow.ShowCursor(false);
    battle->ActorCommandWindow.Hide();
  } else {
    battle->StatusWindow.SetIndex(0);
  }
}

void TGameScriptScenes::StopBattleEvents() {
  if (VekBattleScene != nullptr) {
    VekBattleScene->RunEvents = 0;
  }
}

void TGameScriptScenes::OpenShop(const TScriptShopRequest&) {
  SetSceneId(scShop);
}

void TGameScriptScenes::OpenNameEntry(int32_t, int32_t, bool) {
  SetSceneId(scName);
}

void TGameScriptScenes::OpenSaveScene() {
  VekSaveFileScene->SaveMode = true;
  SetSceneId(scSaveFile);
}

void TGameScriptScenes::OpenMenu() {
  SetSceneId(scMenu);
}

void TGameScriptScenes::GameOver() {
  SetSceneId(scGameOver);
}

void TGameScriptScenes::ReturnToTitle() {
  MainDraw->RequestReset();
}

}  // namespace qw
