// The game's frame machinery in one process, for scenes and windows driven frame by frame: the headless
// platform with a key script and captures, the draw component, the input object and a system graphic
// from the sample game, as start-up wires them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "SampleGame.h"
#include "data/DataBaseObj.h"
#include "data/RandomUtils.h"
#include "media/GR_System.h"
#include "media/MultiInput.h"
#include "media/TavlenDraw.h"
#include "platform/GlyphFreeType.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/KeyScript.h"
#include "scenes/VS_World.h"
#include "support/GameFolderGuard.h"
#include "support/TempFolder.h"
#include "world/SaveData.h"
#include "world/VGD_System.h"
#include "world/WorldGlobals.h"

namespace qw::test {

class TSceneHarness {
 public:
  // keys: a key script; captures: frames whose presented picture is written to CaptureFolder().
  explicit TSceneHarness(const std::string& keys = "", std::vector<int64_t> captures = {}, uint32_t seed = 7)
      : FGame((sample::WriteSampleGame(FTemp.Path() + "/game"), FTemp.Path() + "/game")) {
    THeadlessOptions options;
    options.Keys = ParseKeyScript(keys);
    options.CaptureFolder = FTemp.Path();
    options.CaptureFrames = std::move(captures);
    FPlatform = std::make_unique<THeadlessPlatform>(options);
    FDraw = std::make_unique<TTavlenDraw>(FPlatform->Display(), FPlatform->Clock());
    FDraw->SetFrameRate(60);
    FDraw->SetMaxLag(20);
    FDraw->SetUseMovie(false);
    FDraw->SetScreenMode(smWindow);
    FDraw->Setup();
    MainDraw = FDraw.get();
    FInput =
        std::make_unique<TMultiInput>(FPlatform->InputDevices(), FPlatform->InputTimer(), FPlatform->Clock());
    Input = FInput.get();
    FGlyphs = CreateGlyphSource();
    FDataBase = std::make_unique<TVekDataBase>();
    VekDataBase = FDataBase.get();
    VekDataBase->Load();
    FSaveData = std::make_unique<TVekgSaveData>(*FGlyphs);
    VekgSaveData = FSaveData.get();
    VekgSaveData->ResetAll();
    // Not the field: transitions centre on the screen.
    VekgSystem->SceneId = scTitle;
    Randomize(seed);
  }
  ~TSceneHarness() {
    VekgSaveData = nullptr;
    FSaveData.reset();
    VekDataBase = nullptr;
    FDataBase.reset();
    Input = nullptr;
    MainDraw = nullptr;
  }
  TSceneHarness(const TSceneHarness&) = delete;
  TSceneHarness& operator=(const TSceneHarness&) = delete;

  TTavlenDraw& Draw() { return *FDraw; }
  TTavlenBoard& Board() { return FDraw->Board(); }
  THeadlessDisplay& Screen() { return FPlatform->Screen(); }
  TVekSystemGraphic& Graphic() { return *VekgSystem->SystemGraphic; }
  const std::string& CaptureFolder() const { return FTemp.Path(); }
  std::string CapturePath(int64_t frame) const {
    char name[32];
    std::snprintf(name, sizeof name, "/frame_%06lld.png", static_cast<long long>(frame));
    return FTemp.Path() + name;
  }
  // Frames the schedule has completed.
  int64_t Frame() { return FPlatform->Screen().Frame(); }
  // One frame of a scene's own loop: input, then the caller's step, then the wait.
  template <class TStep>
  void RunFrames(int32_t count, TStep step) {
    for (int32_t i = 0; i < count; ++i) {
      Input->Update();
      step();
      FDraw->Present();
      FDraw->WaitFrame();
    }
  }

 private:
  TTempFolder FTemp;
  TGameFolderGuard FGame;
  std::unique_ptr<THeadlessPlatform> FPlatform;
  std::unique_ptr<TTavlenDraw> FDraw;
  std::unique_ptr<TMultiInput> FInput;
  std::unique_ptr<IGlyphSource> FGlyphs;
  std::unique_ptr<TVekDataBase> FDataBase;
  std::unique_ptr<TVekgSaveData> FSaveData;
};

}  // namespace qw::test
