/*
 * Owns the game's scenes and picks one by its id. The constructor publishes each scene through its
 * global pointer and enters it in FById, which UpdateScene, DrawScene and ResetForTitle then use.
 * The destructor takes the same links down before the scenes they point to.
 */
#include "app/GameScenes.h"

namespace qw {

namespace {

template <class TScene>
std::unique_ptr<TScene> Publish(TScene*& global) {
  // The returned pointer owns the scene and the global merely borrows it. The global is set after
  // construction, so a scene's constructor cannot find itself there.
  auto scene = std::make_unique<TScene>();
  global = scene.get();
  return scene;
}

}  // namespace

TGameScenes::TGameScenes() {
  FField = Publish(VekFieldScene);
  FMenu = Publish(VekMenuScene);
  FBattle = Publish(VekBattleScene);
  // Both pointers lead to a member of the battle scene, so they are valid just as long as that
  // scene.
  VekBattleHost = &FBattle->Host;
  ScriptBattle = &FBattle->Host;
  FShop = Publish(VekShopScene);
  FName = Publish(VekNameScene);
  FSaveFile = Publish(VekSaveFileScene);
  FTitle = Publish(VekTitleScene);
  FGameOver = Publish(VekGameOverScene);
  FDebug = Publish(VekDebugScene);
  // The lambdas capture this, so the object must stay at one address once built.
  FById[scField] = {FField.get(), [this] { FField->Update(); }};
  FById[scMenu] = {FMenu.get(), [this] { FMenu->Update(); }};
  FById[scBattle] = {FBattle.get(), [this] { FBattle->Update(); }};
  FById[scShop] = {FShop.get(), [this] { FShop->Update(); }};
  FById[scName] = {FName.get(), [this] { FName->Update(); }};
  FById[scSaveFile] = {FSaveFile.get(), [this] { FSaveFile->Update(); }};
  FById[scTitle] = {FTitle.get(), [this] { FTitle->Update(); }};
  FById[scGameOver] = {FGameOver.get(), [this] { FGameOver->Update(); }};
  FById[scDebug] = {FDebug.get(), [this] { FDebug->Update(); }};
}

TGameScenes::~TGameScenes() {
  // The table goes first, as its entries point into the scenes. Below, each global is cleared
  // before its scene is destroyed, so nothing reached during that destruction can find the dying
  // scene through it.
  FById = {};
  VekFieldScene = nullptr;
  FField.reset();
  VekMenuScene = nullptr;
  FMenu.reset();
  VekBattleHost = nullptr;
  ScriptBattle = nullptr;
  VekBattleScene = nullptr;
  FBattle.reset();
  VekShopScene = nullptr;
  FShop.reset();
  VekNameScene = nullptr;
  FName.reset();
  VekSaveFileScene = nullptr;
  FSaveFile.reset();
  VekTitleScene = nullptr;
  FTitle.reset();
  VekGameOverScene = nullptr;
  FGameOver.reset();
  VekDebugScene = nullptr;
  FDebug.reset();
}

TVekScene* TGameScenes::SceneById(int32_t id) {
  // An id outside the table gives null, which DrawScene takes as nothing to draw.
  return id >= 0 && id < kSceneCount ? FById[static_cast<size_t>(id)].Scene : nullptr;
}

void TGameScenes::UpdateScene(int32_t id) {
  if (id >= 0 && id < kSceneCount) {
    FById[static_cast<size_t>(id)].Update();
  }
}

void TGameScenes::DrawScene(int32_t id) {
  if (TVekScene* scene = SceneById(id)) {
    scene->Draw();
  }
}

void TGameScenes::ResetForTitle() {
  // Relies on the ids from scField to scGameOver being consecutive and having a scene each, since
  // the pointer is used without a check.
  for (int32_t id = scField; id <= scGameOver; ++id) {
    FById[static_cast<size_t>(id)].Scene->Reset();
  }
}

}  // namespace qw
