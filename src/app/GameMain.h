// The shell of the player: the main form that reads the command line, creates and frees every
// long-lived object, runs one scene per frame, goes back to the title and sets up the battle test.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/BackEnds.h"
#include "app/CommandLine.h"
#include "app/GameScenes.h"
#include "app/ScriptScenes.h"
#include "data/DataBaseObj.h"
#include "data/VD_Map.h"
#include "data/VD_MapTree.h"
#include "media/GR_System.h"
#include "media/MultiInput.h"
#include "media/TavlenDraw.h"
#include "media/TavlenMovie.h"
#include "scenes/VS_Message.h"
#include "scenes/VS_MessageHost.h"
#include "world/SaveData.h"

namespace qw {

// Texts of the start-up failures, shown before any window exists.
inline constexpr const char* SStartCaption = "Questwright";
inline constexpr const char* SNoRuntimePackage =
    "The Questwright Runtime Package is not present or not registered.";
inline constexpr const char* SNoAudioLibrary = "Sonvara.dll not found.";
inline constexpr const char* SDefaultGameTitle = "Untitled";

// Written once by FormCreate.
extern bool ExeReadOnly;
extern std::string GameFolderName;

class TFormVekGameMain {
 public:
  TFormVekGameMain(TBackEnds& backEnds, TCommandLine line);
  ~TFormVekGameMain();
  TFormVekGameMain(const TFormVekGameMain&) = delete;
  TFormVekGameMain& operator=(const TFormVekGameMain&) = delete;

  void FormCreate();
  void FormShow();
  void FormCloseQuery(bool& canClose);
  void FormDestroy();
  // The frame loop, run from the draw component's idle hook; returns only in a battle test.
  void TavlenDrawMain();
  void ResetToTitle();
  void StartBattleTest();

  // FormCreate, FormShow and the message loop; the process's exit code.
  int Run();

  TTavlenDraw& Draw() { return *FDraw; }
  const std::string& Caption() const { return FCaption; }

 private:
  void WriteStateDump();

  TBackEnds& FBackEnds;
  TCommandLine FLine;
  std::string FCaption;
  std::unique_ptr<TTavlenDraw> FDraw;
  std::unique_ptr<TTavlenMovie> FMovie;
  std::unique_ptr<TMultiInput> FInput;
  std::unique_ptr<TVekMapTree> FMapTree;
  std::unique_ptr<TVekMap> FMap;
  std::unique_ptr<TVekDataBase> FDataBase;
  std::unique_ptr<TVekgSaveData> FSaveData;
  std::unique_ptr<TVekMessagePool> FMessagePool;
  std::unique_ptr<TVekMessageWindow> FMessageWindow;
  std::unique_ptr<TGameScenes> FScenes;
  std::unique_ptr<TVekMessageWindowHost> FMessageHost;
  std::unique_ptr<TGameScriptScenes> FScriptScenes;
  bool FShown = false;
  bool FDestroyed = false;
};

// The program body: the command line, the runtime package and audio library checks, the main form.
// Returns the exit code.
int RunPlayer(const std::vector<std::string>& arguments, const std::string& programFolder);

}  // namespace qw
