/*
 * Runs the player from its arguments to its exit code. RunPlayer prepares the folder, the back
 * ends and the audio library, then gives control to the form's Run, which goes through FormCreate,
 * FormShow, the draw component's loop, the state dump and FormDestroy. The draw component calls
 * back into TavlenDrawMain, which updates and draws the current scene frame by frame. The form
 * owns the long-lived objects and publishes them through global pointers, so creation order
 * matters, and teardown clears the globals as the objects go.
 */
#include "app/GameMain.h"

#include <filesystem>
#include <iostream>
#include <random>

#include "app/StateDump.h"
#include "data/ErrorMessage.h"
#include "data/RandomUtils.h"
#include "data/RuntimeData.h"
#include "data/VD_Battle.h"
#include "data/VD_Ground.h"
#include "data/VD_Item.h"
#include "data/VD_System.h"
#include "media/GR_CharSet.h"
#include "media/GR_ChipSet.h"
#include "media/Sonvara.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "platform/VirtualKeys.h"
#include "platform/headless/AudioSilentSink.h"
#include "scenes/VS_World.h"
#include "world/VGD_Party.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_Player.h"
#include "world/VGD_System.h"
#include "world/WorldGlobals.h"

namespace qw {

bool ExeReadOnly = false;
std::string GameFolderName;

namespace {

constexpr int32_t kFrameRate = 60;
constexpr int32_t kMaxLag = 20;
// At 60 frames a second, 20 frames hold the dark screen for about a third of a second.
constexpr int32_t kFramesAfterReset = 20;

// The last component of a folder written with a trailing delimiter.
std::string LastFolderName(const std::string& folder) {
  // "/games/Quest/" loses its last slash and gives "Quest"; a path made of delimiters alone gives
  // an empty name.
  std::string path = folder;
  while (!path.empty() && (path.back() == '/' || path.back() == '\\')) {
    path.pop_back();
  }
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string GameTitleFromIni() {
  const std::string path = ResolveGameFile(GameFolder + GameIniFileName);
  if (path.empty()) {
    return SDefaultGameTitle;
  }
  return TIniFile(path).ReadString("QWGAME", "GameTitle", SDefaultGameTitle);
}

// Clears the global before the object dies, and only if it still points to this object, so another
// owner's pointer is left alone. With both null it does nothing, which lets FormDestroy run after
// a start that stopped halfway.
template <class T>
void Release(std::unique_ptr<T>& owner, T*& global) {
  if (global == owner.get()) {
    global = nullptr;
  }
  owner.reset();
}

}  // namespace

TFormVekGameMain::TFormVekGameMain(TBackEnds& backEnds, TCommandLine line)
    : FBackEnds(backEnds), FLine(std::move(line)) {}

TFormVekGameMain::~TFormVekGameMain() {
  // FormDestroy does nothing the second time, so this covers the paths on which Run left early.
  // FDraw is still alive here and goes with the members, after MainDraw has been cleared.
  FormDestroy();
  if (MainDraw == FDraw.get()) {
    MainDraw = nullptr;
  }
}

void TFormVekGameMain::FormCreate() {
  FDraw = std::make_unique<TTavlenDraw>(*FBackEnds.Display, FBackEnds.Platform->Clock());
  MainDraw = FDraw.get();
  FDraw->OnMain = [this] { TavlenDrawMain(); };
  FDraw->OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
  FDraw->SetFrameRate(kFrameRate);
  FDraw->SetMaxLag(kMaxLag);
  FDraw->SetScreenZoom(true);
  FDraw->SetUseMovie(true);
  FMovie = std::make_unique<TTavlenMovie>(*FDraw, *FBackEnds.Display, FBackEnds.Platform->Clock(),
                                          SonvaraDevice());
  FDraw->SetMoviePlayer(FMovie.get());

  // Exact, case-sensitive words at fixed places: options of this player never shift them.
  BattleTest = FLine.Param(1) == "BattleTest";
  // A battle test is also a test play. The places are fixed, so a window without test play needs
  // the first two filled, as in "Normal HideTitle Window", where "Normal" matches neither word.
  TestPlay = BattleTest || FLine.Param(1) == "TestPlay";
  ShowLogo = !TestPlay;
  ShowTitle = FLine.Param(2) != "HideTitle";
  FDraw->SetScreenMode(FLine.Param(3) == "Window" ? smWindow : smFullScreen);

  ExeReadOnly = !FolderIsWritable(GameFolder);
  FDraw->Setup();
  GameFolderName = LastFolderName(GameFolder);
  FCaption = GameTitleFromIni();
  FBackEnds.Display->SetCaption(FCaption);
  FDraw->Title = FCaption;
}

// Builds the game's objects in order of need and sets each global as soon as its object exists,
// since later steps go through those globals. Needs FormCreate to have made FDraw.
void TFormVekGameMain::FormShow() {
  FDraw->Present();
  SonvaraCreate();
  SonvaraInitMidi();
  SonvaraInitWave();
  if (FLine.Seed) {
    Randomize(*FLine.Seed);
  } else if (FLine.Headless) {
    // The virtual clock: every headless run without a seed draws the same numbers.
    Randomize(static_cast<uint32_t>(FBackEnds.Platform->Clock().NowMs()));
  } else {
    Randomize(std::random_device{}());
  }
  FInput = std::make_unique<TMultiInput>(FBackEnds.Platform->InputDevices(), FBackEnds.Platform->InputTimer(),
                                         FBackEnds.Platform->Clock());
  Input = FInput.get();
  FMapTree = std::make_unique<TVekMapTree>();
  VekMapTree = FMapTree.get();
  FMap = std::make_unique<TVekMap>(0);
  // The field draws with the real tile set graphic and sprite cache.
  FMap->SetChipSetGraphic(std::make_unique<TVekChipSetGraphic>());
  FMap->SetCharSetGraphic(std::make_unique<TVekCharSetGraphic>());
  VekMap = FMap.get();
  VekMapTree->Load();
  FDataBase = std::make_unique<TVekDataBase>();
  VekDataBase = FDataBase.get();
  VekDataBase->Load();
  FSaveData = std::make_unique<TVekgSaveData>(*FBackEnds.Glyphs);
  VekgSaveData = FSaveData.get();
  VekgSaveData->ResetAll();
  FMessagePool = std::make_unique<TVekMessagePool>();
  VekMessagePool = FMessagePool.get();
  FMessageWindow = std::make_unique<TVekMessageWindow>();
  VekMessageWindow = FMessageWindow.get();
  // This constructor publishes the scene globals, so the uses of VekFieldScene below must come
  // after it.
  FScenes = std::make_unique<TGameScenes>();
  IInputDevices& keys = FBackEnds.Platform->InputDevices();
  // The lambda keeps a reference to the platform's input devices, so the back ends must outlive
  // the scenes.
  VekFieldScene->DebugKeyHeld = [&keys] { return keys.KeyDown(vkF9); };
  SetMapHost(VekFieldScene);
  // The interpreter reaches the message window and the scenes through its own interfaces.
  FMessageHost = std::make_unique<TVekMessageWindowHost>(*FMessageWindow);
  ScriptMessageWindow = FMessageHost.get();
  FScriptScenes = std::make_unique<TGameScriptScenes>(*FScenes, FBackEnds.Platform->InputDevices());
  ScriptScenes = FScriptScenes.get();
  // Set last: if a step above throws, it stays false and WriteStateDump writes nothing from a
  // half-built world.
  FShown = true;
}

void TFormVekGameMain::FormCloseQuery(bool& canClose) {
  // Closing is never refused. The screen is blanked and the sound released here, and FormDestroy
  // calls SonvaraRelease once more.
  canClose = true;
  for (int i = 0; i < 2; ++i) {
    FDraw->Board().Clear();
    FDraw->Present();
  }
  SonvaraRelease();
}

void TFormVekGameMain::FormDestroy() {
  // Run calls this and the destructor calls it again, so the flag lets the teardown happen once.
  if (FDestroyed) {
    return;
  }
  FDestroyed = true;
  SonvaraRelease();
  if (Input == FInput.get()) {
    Input = nullptr;
  }
  FInput.reset();
  Release(FMap, VekMap);
  Release(FMapTree, VekMapTree);
  // The two script adapters hold references to the scenes and the message window, so they go
  // before those objects.
  if (ScriptScenes == FScriptScenes.get()) {
    ScriptScenes = nullptr;
  }
  FScriptScenes.reset();
  if (ScriptMessageWindow == FMessageHost.get()) {
    ScriptMessageWindow = nullptr;
  }
  FMessageHost.reset();
  // The map host is the field scene, so it is unhooked before the scenes are freed.
  SetMapHost(nullptr);
  FScenes.reset();
  Release(FMessageWindow, VekMessageWindow);
  Release(FMessagePool, VekMessagePool);
  Release(FSaveData, VekgSaveData);
  Release(FDataBase, VekDataBase);
}

// Each entry begins with a full reset, then loops: update, draw if there is time, wait for the
// next frame.
void TFormVekGameMain::TavlenDrawMain() {
  ResetToTitle();
  for (;;) {
    // A battle test has no title to go back to: once the scene is no longer the battle, the
    // program closes.
    if (BattleTest && CurrentSceneId() != scBattle) {
      FDraw->Close();
      return;
    }
    const int32_t scene = CurrentSceneId();
    // Counts passes of this loop, not frames shown: a scene change takes a second pass, and a
    // second count, without a wait between them.
    ++VekgSystem->FrameCount;
    Input->Update();
    FScenes->UpdateScene(CurrentSceneId());
    // Drawing now would show a scene that has not had its first update.
    if (CurrentSceneId() != scene) {
      continue;  // the next scene starts in this same frame
    }
    const bool forced = CurrentSceneId() == scField && VekFieldScene != nullptr && VekFieldScene->ForceDraw;
    // With a maximum lag of 20, frames are drawn while the lag is below 10; from 10 on, drawing is
    // skipped and updates go on so that the game can catch up. The field scene's ForceDraw
    // overrides this.
    if (FDraw->GetLag() < FDraw->MaxLag() / 2 || forced) {
      FScenes->DrawScene(CurrentSceneId());
      FDraw->Present();
    }
    FDraw->WaitFrame();
  }
}

void TFormVekGameMain::ResetToTitle() {
  SonvaraStopMusic();
  SonvaraStopSound();
  TTavlenBoard& board = FDraw->Board();
  board.Clear();
  // Presented at brightness 0, so the screen is dark while the state below is thrown away.
  board.Brightness = 0;
  FDraw->Present();
  VekgSaveData->ResetAll();
  VekMessagePool->Clear();
  VekMessageWindow->Hide();
  FScenes->ResetForTitle();
  // Waits until F12 is released, so the next scene does not start with the key still held.
  while (FBackEnds.Platform->InputDevices().KeyDown(vkF12)) {
    FDraw->WaitFrame();
  }
  for (int32_t i = 0; i < kFramesAfterReset; ++i) {
    FDraw->WaitFrame();
  }
  if (BattleTest) {
    StartBattleTest();
  } else {
    SetSceneId(scTitle);
  }
}

// Expects the fresh state left by ResetToTitle, then builds the test party on top of it.
void TFormVekGameMain::StartBattleTest() {
  SetSceneId(scBattle);
  TVekBattleScene& battle = *VekBattleScene;
  battle.EscapeAllowed = true;
  try {
    int64_t values[4] = {};
    for (size_t i = 0; i < 4; ++i) {
      // Whole decimal numbers in range only: anything else names no troop.
      if (!ParseStrictInteger(FLine.Param(4 + i), INT32_MIN, INT32_MAX, values[i])) {
        throw Exception("bad battle test argument");
      }
    }
    battle.TroopId = static_cast<int32_t>(values[0]);
    battle.Formation = static_cast<int32_t>(values[1]);
    battle.Condition = static_cast<int32_t>(values[2]);
    battle.TerrainId = static_cast<int32_t>(values[3]);
    // The terrain's own backdrop needs all three conditions. In the example above, terrain 3
    // supplies it if AutoPlacement is 1; otherwise the test backdrop from the system data is used.
    if (battle.Formation == 0 && VekBattle->AutoPlacement == 1 && battle.TerrainId > 0) {
      battle.BackdropName = VekGround->GetById(battle.TerrainId).BackdropName;
    } else {
      battle.BackdropName = VekSystem->TestBackdropName;
    }
  } catch (const std::exception&) {
    // A bad argument and a failed lookup in this block end in the same message.
    throw Exception(LoadResString(SMissingMonGroup));
  }
  while (VekgPartyInfo->MemberCount > 0) {
    // Takes the first member out each time, so the loop relies on the count shrinking with every
    // call.
    VekgPartyInfo->RemoveMember(VekgPartyInfo->GetMemberId(0));
  }
  for (int32_t k = 0; k < VekSystem->TestParty.Count(); ++k) {
    const TVekTestPlayerItem& entry = *VekSystem->TestParty.ItemByIndex(k);
    VekgPartyInfo->AddMember(entry.HeroId);
    TVekgPlayerItem& hero = VekgPlayer->GetById(entry.HeroId);
    hero.LowerLevel(100);
    // Counts on the line above having brought the hero down to level 1: an entry of level 25 is
    // then raised by 24.
    hero.RaiseLevel(entry.Level - 1, false);
    hero.RecoverAll();
    // The slots are emptied without touching the inventory, then filled with what the hero may wear.
    for (int32_t slot = 0; slot < TVekTestPlayerItem::kSlotCount; ++slot) {
      hero.SetEquipment(slot, 0);
    }
    for (int32_t slot = 0; slot < TVekTestPlayerItem::kSlotCount; ++slot) {
      const int32_t itemId = entry.Equipment[slot];
      // An item the hero may not wear is passed over, and its slot stays at 0.
      if (hero.CanEquip(slot, itemId)) {
        hero.Equip(slot, itemId);
      }
    }
  }
  // Item ids start at 1, so Count itself is a valid id. The question is put to the party, so its
  // members must already be in place.
  for (int32_t itemId = 1; itemId <= VekItem->Count(); ++itemId) {
    if (VekgPartyInfo->CanUseItem(itemId)) {
      VekgPartyInfo->AddItem(itemId, 99);
    }
  }
  VekgSystem->PlayMusic(VekgSystem->GetBattleMusic(), false);
  VekgSystem->PlaySound(VekgSystem->GetBattleStartSound());
}

void TFormVekGameMain::WriteStateDump() {
  // Must run before FormDestroy, which frees the objects read below.
  if (FLine.StateDump.empty() || !FShown || VekgSystem == nullptr) {
    return;
  }
  TStateDumpSource source;
  source.SceneId = CurrentSceneId();
  source.FrameCount = VekgSystem->FrameCount;
  if (VekgParty != nullptr) {
    source.MapId = VekgParty->MapId;
    source.X = VekgParty->X;
    source.Y = VekgParty->Y;
  }
  source.Gold = VekgPartyInfo->Gold;
  for (int32_t i = 0; i < VekgPartyInfo->MemberCount; ++i) {
    source.Party.push_back(VekgPartyInfo->GetMemberId(i));
  }
  for (int32_t i = 0; i < VekgPartyInfo->ItemCount; ++i) {
    source.Items.emplace_back(VekgPartyInfo->GetItemId(i), VekgPartyInfo->GetItemCountAt(i));
  }
  // Switches that are off and variables at 0 are left out, so an id absent from the dump means its
  // default. Ids count from 1, while the party and item lists above count from 0.
  for (int32_t id = 1; id <= VekgSystem->SwitchCount; ++id) {
    if (VekgSystem->GetSwitch(id)) {
      source.SwitchesOn.push_back(id);
    }
  }
  for (int32_t id = 1; id <= VekgSystem->VariableCount; ++id) {
    if (VekgSystem->GetVariable(id) != 0) {
      source.Variables.emplace_back(id, VekgSystem->GetVariable(id));
    }
  }
  for (int32_t i = 0; i < VekgPlayer->Count(); ++i) {
    TVekgPlayerItem& hero = *VekgPlayer->ItemByIndex(i);
    TStateDumpHero& entry = source.Heroes.emplace_back();
    entry = {hero.Id, hero.GetLevel(), hero.Hp, hero.Sp, hero.GetExp(), {}};
    for (int32_t slot = 0; slot < TVekgPlayerItem::kSlots; ++slot) {
      // The entry was stored with empty equipment; the reference stays valid because no hero is
      // added to the list during this loop.
      entry.Equipment[static_cast<size_t>(slot)] = hero.GetEquipment(slot);
    }
  }
  WriteStateDumpFile(FLine.StateDump, source);
}

int TFormVekGameMain::Run() {
  try {
    FormCreate();
  } catch (...) {
    // Without a draw component there is nothing to report through, so the exception goes on to
    // RunPlayer and its error box.
    if (!FDraw) {
      throw;
    }
    FDraw->AppException(std::current_exception());
    return 1;
  }
  try {
    FormShow();
  } catch (...) {
    // Unlike a failure in FormCreate, this one does not return: the loop below is still entered,
    // and its result becomes the exit code.
    FDraw->AppException(std::current_exception());
  }
  const int code = FDraw->Run();
  try {
    WriteStateDump();
  } catch (const std::exception& error) {
    // A failed dump is reported on the error stream and leaves the exit code as it was.
    std::cerr << "qwgame: " << error.what() << "\n";
  }
  FormDestroy();
  return code;
}

// Exit code 2 stands for a bad command line and 1 for a failed start; help gives 0, and otherwise
// the form's own code is returned.
int RunPlayer(const std::vector<std::string>& arguments, const std::string& programFolder) {
  TCommandLine line;
  try {
    line = ParseCommandLine(arguments);
  } catch (const ECommandLineError& error) {
    std::cerr << "qwgame: " << error.Message() << "\n" << kUsage;
    return 2;
  }
  if (line.Help) {
    std::cout << kUsage;
    return 0;
  }
  std::string folder = line.GameFolder.empty() ? programFolder : line.GameFolder;
  // File names are appended directly to GameFolder, so "games/quest" becomes "games/quest/". An
  // empty folder stays empty.
  if (!folder.empty() && folder.back() != '/') {
    folder += '/';
  }
  GameFolder = folder;

  TBackEnds backEnds;
  try {
    backEnds = CreateBackEnds(line);
  } catch (const std::exception& error) {
    std::cerr << "qwgame: " << error.what() << "\n";
    return 1;
  }
  if (!IsFullPackage() && GetRuntimePackagePath().empty()) {
    backEnds.Display->ErrorBox(SStartCaption, SNoRuntimePackage);
    return 1;
  }
  LoadSonvara(GetRuntimePackagePath());
  if (SonvaraHandle == 0) {
    backEnds.Display->ErrorBox(SStartCaption, SNoAudioLibrary);
    return 1;
  }
  int code = 1;
  try {
    SetupAudio(line, backEnds);
    // Lives inside the try block, so the form is destroyed before the audio library is freed
    // below, even when Run throws.
    TFormVekGameMain form(backEnds, line);
    code = form.Run();
  } catch (const std::exception& error) {
    backEnds.Display->ErrorBox(SStartCaption, error.what());
    code = 1;
  }
  // The sink was handed over to Sonvara, so the display must drop its pointer before the library
  // goes.
  backEnds.Display->AudioClock = nullptr;
  FreeSonvara();
  return code;
}

}  // namespace qw
