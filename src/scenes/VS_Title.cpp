/*
 * Runs the title screen, with its logo and three commands, and the game over screen. Both prepare
 * late: the first Update after a Reset calls Setup, which loads the picture and fades in, and Draw
 * paints nothing until Prepared is set. Leave fades out and resets, so the next visit prepares
 * again. On the title, Fresh separates a first visit from a return, and commands are taken only
 * once their window is open.
 */
#include "scenes/VS_Title.h"

#include <algorithm>
#include <memory>

#include "data/RuntimeData.h"
#include "data/VD_System.h"
#include "data/VD_Vocabulary.h"
#include "media/MultiInput.h"
#include "media/TavlenDraw.h"
#include "scenes/VS_Field.h"
#include "scenes/VS_SaveFile.h"
#include "scenes/VS_World.h"
#include "world/VGD_System.h"
#include "world/WorldGlobals.h"

namespace qw {

TVekTitleScene* VekTitleScene = nullptr;
TVekGameOverScene* VekGameOverScene = nullptr;

namespace {

constexpr int32_t kSaveSlots = 15;
constexpr const char* kLogoResource = "LOGO1";

std::string Term(int32_t chunk) {
  return VekVocabulary != nullptr ? VekVocabulary->Term(chunk) : std::string();
}

bool DecisionPressed() {
  return Input != nullptr && Input->IsPressed(ibDecision);
}

void WaitFrames(int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    MainDraw->WaitFrame();
  }
}

}  // namespace

// An empty name clears the sheet instead of searching for a file. The stream is owned here and
// released on return.
void LoadScenePicture(TTavlenSheet& sheet, const std::string& name, const char* folder) {
  if (name.empty()) {
    sheet.Clear();
    return;
  }
  const std::unique_ptr<TStream> stream = OpenGameFile(FindAsset(name, folder, ImageExts));
  sheet.LoadFromStreamAt(*stream, Point(0, 0), true);
}

TVekTitleScene::TVekTitleScene() {
  Reset();
}

void TVekTitleScene::Reset() {
  TVekScene::Reset();
  Prepared = 0;
  Fresh = 1;
  Picture.FreePixels();
  CommandWindow.Hide();
}

void TVekTitleScene::PlayLogo() {
  FadeIn(10);
  MainDraw->ResetTiming();
  for (int32_t i = 0; i < 20; ++i) {
    RenderFrame();
  }
  // The first 20 frames always run; these 60 end early while the decision key is held.
  for (int32_t i = 0; i < 60; ++i) {
    Input->Update();
    if (Input->IsHeld(ibDecision)) {
      break;
    }
    RenderFrame();
  }
  // Drops the key press that skipped the logo, so it does not also choose a title command.
  Input->Flush();
  FadeOut(10);
}

void TVekTitleScene::Setup() {
  // Set ahead of the logo and the fades, because Draw returns at once while it is 0.
  Prepared = 1;
  Picture.SetSize(kScreenWidth, kScreenHeight);
  if (Fresh && ShowLogo) {
    for (int32_t i = 0; i < 10; ++i) {
      RenderFrame();
    }
    Picture.LoadFromXyzResource(kLogoResource, true);
    PlayLogo();
    // Later visits skip the logo, even fresh ones.
    ShowLogo = false;
  }
  AnySave = 0;
  for (int32_t slot = 1; slot <= kSaveSlots; ++slot) {
    if (SlotHasSave(slot)) {
      AnySave = 1;
      break;
    }
  }
  Picture.SetSize(kScreenWidth, kScreenHeight);
  LoadScenePicture(Picture, VekSystem != nullptr ? VekSystem->TitleName : std::string(), "Title");
  if (ShowTitle) {
    PlayTitleMusic();
  }
  const std::string words[3] = {Term(vtNewGame), Term(vtContinue), Term(vtShutDown)};
  size_t longest = 0;
  for (const std::string& word : words) {
    longest = std::max(longest, word.size());
  }
  // Six pixels per byte plus 8 on either side: a longest word of 8 bytes gives 64, and the window
  // starts at 160 - 32 = 128, centred on the screen.
  const auto w = static_cast<int32_t>(6 * longest + 16);
  if (ShowTitle && Fresh) {
    FadeIn(3);
  }
  if (ShowTitle) {
    CommandWindow.Setup(160 - w / 2, 148, w, 64, Fresh != 0);
  } else {
    CommandWindow.Setup(160 - w / 2, 88, w, 64, false);
  }
  CommandWindow.DrawText(8, 8, words[0], 0, true);
  CommandWindow.DrawText(8, 24, words[1], AnySave ? 0 : 3, true);
  CommandWindow.DrawText(8, 40, words[2], 0, true);
  CommandWindow.ActivateCursor(true);
  // On a return the cursor starts on the continue entry.
  if (!Fresh) {
    CommandWindow.SetIndex(1);
  }
  FadeIn(20);
}

void TVekTitleScene::Leave() {
  FadeOut(20);
  // The board is blacked and presented before Reset frees the picture.
  MainDraw->Board().FillRect(MainDraw->Board().BoundsRect(), 0);
  MainDraw->Present();
  Reset();
  // Must follow Reset, which sets Fresh back to 1.
  Fresh = 0;
}

void TVekTitleScene::Update() {
  if (!Prepared) {
    Setup();
  }
  CommandWindow.Update();
  if (!CommandWindow.IsOpen() || !DecisionPressed()) {
    return;
  }
  switch (CommandWindow.Index) {
    case 0:
      PlaySystemSound(seDecision);
      VekgSystem->FadeOutMusic(800);
      Leave();
      // The music has these frames to fade before it is stopped outright.
      WaitFrames(48);
      VekgSystem->StopMusic();
      WaitFrames(16);
      SetSceneId(scField);
      StartNewGame();
      if (VekFieldScene != nullptr) {
        VekFieldScene->FadeIn(3);
      }
      break;
    case 1:
      if (AnySave) {
        PlaySystemSound(seDecision);
        Leave();
        SetSceneId(scSaveFile);
        if (VekSaveFileScene != nullptr) {
          VekSaveFileScene->SaveMode = false;
        }
      } else {
        PlaySystemSound(seBuzzer);
      }
      break;
    case 2:
      PlaySystemSound(seDecision);
      VekgSystem->FadeOutMusic(400);
      FadeOut(4);
      MainDraw->Close();
      break;
    default:
      break;
  }
}

void TVekTitleScene::Draw() {
  if (!Prepared) {
    return;
  }
  TTavlenBoard& board = MainDraw->Board();
  // The background colour remains visible when no picture is loaded or the title is switched off.
  board.FillRect(board.BoundsRect(), SceneSystemGraphic().GetBackgroundColor());
  if ((ShowLogo || ShowTitle) && Picture.Width() > 0) {
    board.Draw(0, 0, Picture, Picture.BoundsRect());
  }
  CommandWindow.Draw();
}

TVekGameOverScene::TVekGameOverScene() {
  Reset();
}

void TVekGameOverScene::Reset() {
  TVekScene::Reset();
  Prepared = 0;
  Picture.FreePixels();
}

void TVekGameOverScene::Setup() {
  Picture.SetSize(kScreenWidth, kScreenHeight);
  LoadScenePicture(Picture, VekSystem != nullptr ? VekSystem->GameOverName : std::string(), "GameOver");
  // Comes before the fade, so that Draw already paints the picture during it.
  Prepared = 1;
  FadeIn(1);
}

void TVekGameOverScene::Leave() {
  FadeOut(1);
  Reset();
  MainDraw->RequestReset();
}

void TVekGameOverScene::Update() {
  if (!Prepared) {
    Setup();
  }
  // Tested in the same Update that ran Setup, after its fade has finished.
  if (Input != nullptr && (Input->IsPressed(ibDecision) || Input->IsPressed(ibCancel))) {
    Leave();
  }
}

void TVekGameOverScene::Draw() {
  if (!Prepared) {
    return;
  }
  TTavlenBoard& board = MainDraw->Board();
  board.FillRect(board.BoundsRect(), 0);
  board.Draw(0, 0, Picture, Picture.BoundsRect());
}

}  // namespace qw
