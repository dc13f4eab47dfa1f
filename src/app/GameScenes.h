// The nine scenes, one instance each, in one array indexed by scene id.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "scenes/VS_Base.h"
#include "scenes/VS_Battle.h"
#include "scenes/VS_Debug.h"
#include "scenes/VS_Field.h"
#include "scenes/VS_Menu.h"
#include "scenes/VS_Name.h"
#include "scenes/VS_SaveFile.h"
#include "scenes/VS_Shop.h"
#include "scenes/VS_Title.h"
#include "scenes/VS_World.h"

namespace qw {

class TGameScenes {
 public:
  // Creates the scenes in scene-id order and publishes their globals.
  TGameScenes();
  // Frees them in scene-id order; their globals become null.
  ~TGameScenes();
  TGameScenes(const TGameScenes&) = delete;
  TGameScenes& operator=(const TGameScenes&) = delete;

  // The Update of the scene of that id; nothing for an id without a scene.
  void UpdateScene(int32_t id);
  // The Draw of the scene of that id; nothing for an id without a scene.
  void DrawScene(int32_t id);
  // Every scene but the debug scene, in id order, back to its start state.
  void ResetForTitle();
  TVekScene* SceneById(int32_t id);

 private:
  struct TEntry {
    TVekScene* Scene = nullptr;
    std::function<void()> Update;
  };

  std::unique_ptr<TVekFieldScene> FField;
  std::unique_ptr<TVekMenuScene> FMenu;
  std::unique_ptr<TVekBattleScene> FBattle;
  std::unique_ptr<TVekShopScene> FShop;
  std::unique_ptr<TVekNameScene> FName;
  std::unique_ptr<TVekSaveFileScene> FSaveFile;
  std::unique_ptr<TVekTitleScene> FTitle;
  std::unique_ptr<TVekGameOverScene> FGameOver;
  std::unique_ptr<TVekDebugScene> FDebug;
  std::array<TEntry, kSceneCount> FById;
};

}  // namespace qw
