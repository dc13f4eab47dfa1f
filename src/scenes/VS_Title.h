// The title scene (start-up logo once, title picture, music, new game / continue / shut down) and the
// game-over scene (its picture until a key sends the game back to the title).
#pragma once

#include <cstdint>

#include "media/TavlenSheet.h"
#include "scenes/GameWindows.h"
#include "scenes/VS_Base.h"

namespace qw {

class TVekTitleScene : public TVekScene {
 public:
  TVekTitleScene();
  void Update();
  void Reset() override;
  void Draw() override;

  uint8_t Prepared = 0;
  // Set by Reset, cleared by Leave: only the load scene comes back here without a reset.
  uint8_t Fresh = 1;
  uint8_t AnySave = 0;
  TTavlenSheet Picture;
  TVekWindow CommandWindow;

 private:
  void Setup();
  void PlayLogo();
  void Leave();
};

class TVekGameOverScene : public TVekScene {
 public:
  TVekGameOverScene();
  void Update();
  void Reset() override;
  void Draw() override;

  uint8_t Prepared = 0;
  TTavlenSheet Picture;

 private:
  void Setup();
  void Leave();
};

extern TVekTitleScene* VekTitleScene;
extern TVekGameOverScene* VekGameOverScene;

// Loads a picture of the game's asset folder into sheet (its size kept); an empty name leaves it
// cleared, a name without a file raises the file error.
void LoadScenePicture(TTavlenSheet& sheet, const std::string& name, const char* folder);

}  // namespace qw
