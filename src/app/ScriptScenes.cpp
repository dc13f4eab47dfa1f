/*
 * Carries out the interpreter's scene commands on the scene objects. Commands that open a scene
 * first store their parameters in the target scene's fields and then set the scene id, so the
 * scene finds them when it runs. Erase, show and fade go to whichever scene the current id
 * selects, while resting, defeat checks and teleports are passed straight to the field scene.
 */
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

// The key counts only in test play; otherwise the key state isn't even asked for.
bool TGameScriptScenes::AbortKeyHeld() {
  return TestPlay && FKeys.KeyDown(vkF10);
}

void TGameScriptScenes::EraseScreen(int32_t kind) {
  // Without a scene for the current id the command is dropped silently.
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
  // Written on every call, so a formation from an earlier battle can't carry over when the request
  // sets none.
  battle.Formation = request.SetsFormation ? request.Formation : 0;
  battle.Condition = request.Condition;
  battle.EscapeAllowed = request.EscapeAllowed;
  battle.DefeatHandled = request.DefeatHandled;
  battle.FirstStrike = request.FirstStrike != 0;
  battle.StartedByEvent = true;
  // Kept here as well as in the battle scene, because BattleResult hands it back to the
  // interpreter.
  FBattleResult = request.Result;
  battle.ResultPtr = nullptr;
  battle.ResultHandle = request.Result;
  // From the field the change goes through the field scene's own EnterBattle; from any other scene
  // the id is set directly.
  if (CurrentSceneId() == scField) {
    VekFieldScene->EnterBattle();
  } else {
    SetSceneId(scBattle);
  }
}

// Points at the scene's own queue, so changes through it act on the battle itself; callers must
// handle null.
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
  // Layout 0 sets the phase to bpRunning with no cursor or command window; other layouts keep
  // their phase and select the first entry.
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

void TGameScriptScenes::InnRest() {
  VekFieldScene->InnRest();
}

void TGameScriptScenes::CheckPartyDefeated() {
  VekFieldScene->CheckPartyDefeated();
}

void TGameScriptScenes::RequestTeleport(int32_t mapId, int32_t x, int32_t y, int32_t facing) {
  VekFieldScene->RequestTeleport(mapId, x, y, facing);
}

void TGameScriptScenes::PerformTeleport() {
  VekFieldScene->PerformTeleport();
}

void TGameScriptScenes::OpenShop(const TScriptShopRequest& request) {
  TVekShopScene& shop = *VekShopScene;
  shop.ShopKind = request.ShopKind;
  shop.MessageSet = request.MessageSet;
  shop.Goods = request.Goods;
  shop.TradedPtr = request.Traded;
  SetSceneId(scShop);
}

void TGameScriptScenes::OpenNameEntry(int32_t heroId, int32_t initialPage, bool showCurrentName) {
  TVekNameScene& name = *VekNameScene;
  name.ActorId = heroId;
  name.InitialPage = initialPage;
  name.ShowCurrentName = showCurrentName ? 1 : 0;
  SetSceneId(scName);
}

void TGameScriptScenes::OpenSaveScene() {
  // Reset comes first so that it can't undo the two settings that follow.
  VekSaveFileScene->Reset();
  VekSaveFileScene->SaveMode = 1;
  VekSaveFileScene->FromMenu = 0;
  SetSceneId(scSaveFile);
}

void TGameScriptScenes::OpenMenu() {
  SetSceneId(scMenu);
}

void TGameScriptScenes::GameOver() {
  SetSceneId(scGameOver);
}

// Sets no scene id itself, unlike GameOver; it only asks MainDraw for a reset.
void TGameScriptScenes::ReturnToTitle() {
  MainDraw->RequestReset();
}

}  // namespace qw
