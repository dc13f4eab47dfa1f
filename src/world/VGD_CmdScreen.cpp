// The screen: erasing and showing it, tint, flash, shake, pan, weather, pictures and map animations. The
// handlers pass their arguments on to the screen state and the pictures; their only arithmetic is the
// conversion of tenths of a second into frames.
#include <algorithm>
#include <limits>

#include "data/VD_Animation.h"
#include "media/TavlenDraw.h"
#include "world/ScriptCommandArgs.h"
#include "world/ScriptHost.h"
#include "world/ScriptMapWorld.h"
#include "world/VGD_Character.h"
#include "world/VGD_Event.h"
#include "world/VGD_Map.h"
#include "world/VGD_Picture.h"
#include "world/VGD_Screen.h"
#include "world/VGD_Scripter.h"
#include "world/VGD_System.h"
#include "world/WorldGlobals.h"

namespace qw {

namespace {

// The transition of argument 0, or the teleport's own when it is negative.
int32_t TransitionArg(const TVekEventScriptLine& line, bool erase) {
  const int32_t kind = line.GetArg(0);
  if (kind >= 0) {
    return kind;
  }
  if (VekgSystem == nullptr) {
    return 0;
  }
  return erase ? VekgSystem->GetTeleportEraseTransition() : VekgSystem->GetTeleportShowTransition();
}

// The picture a script names; nullptr outside 1..40 (the command then does nothing).
TVekgPictureItem* ScriptPicture(const TVekEventScriptLine& line) {
  return VekgPicture != nullptr ? VekgPicture->GetPicture(line.GetArg(0)) : nullptr;
}

}  // namespace

void TVekgBaseScripter::CmdEraseScreen(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  MessageWindow().Hide();
  // An erased screen stays erased: no second transition.
  if (MainDraw != nullptr && MainDraw->Board().Brightness <= 0) {
    return;
  }
  Scenes().EraseScreen(TransitionArg(line, true));
}

void TVekgBaseScripter::CmdShowScreen(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  MessageWindow().Hide();
  Scenes().ShowScreen(TransitionArg(line, false));
}

void TVekgBaseScripter::CmdTintScreen(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  const int32_t frames = TenthsToFrames(line.GetArg(4));
  if (VekgScreen != nullptr) {
    VekgScreen->StartTint(line.GetArg(0), line.GetArg(1), line.GetArg(2), line.GetArg(3), frames);
  }
  if (FlagArg(line, 5)) {
    WaitFrames = WaitAtLeastOne(frames);
  }
}

void TVekgBaseScripter::CmdFlashScreen(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  const int32_t mode = line.ArgCount > 6 ? line.GetArg(6) : 0;
  const int32_t frames = TenthsToFrames(line.GetArg(4));
  if (VekgScreen == nullptr) {
    return;
  }
  switch (mode) {
    case 0:
      VekgScreen->StartFlash(line.GetArg(0), line.GetArg(1), line.GetArg(2), line.GetArg(3), frames, 0);
      if (FlagArg(line, 5)) {
        WaitFrames = WaitAtLeastOne(frames);
      }
      break;
    case 1:
      // Repeats until stopped or replaced; a wait would never end, so none is made.
      VekgScreen->StartFlash(line.GetArg(0), line.GetArg(1), line.GetArg(2), line.GetArg(3), frames, 1);
      break;
    case 2:
      VekgScreen->StopFlash();
      break;
    default:
      break;
  }
}

void TVekgBaseScripter::CmdShakeScreen(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  const int32_t mode = line.ArgCount > 4 ? line.GetArg(4) : 0;
  const int32_t frames = TenthsToFrames(line.GetArg(2));
  if (VekgScreen == nullptr) {
    return;
  }
  switch (mode) {
    case 0:
      VekgScreen->StartShake(line.GetArg(0), line.GetArg(1), frames, 0);
      if (FlagArg(line, 3)) {
        WaitFrames = WaitAtLeastOne(frames);
      }
      break;
    case 1:
      VekgScreen->StartShake(line.GetArg(0), line.GetArg(1), TVekgScreen::LongShakeFrames, 1);
      break;
    case 2:
      VekgScreen->StopShake();
      break;
    default:
      break;
  }
}

void TVekgBaseScripter::CmdPanScreen(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  const int32_t action = line.GetArg(0);
  switch (action) {
    case 0:
      WorldSetCameraFollows(false);
      break;
    case 1:
      WorldSetCameraFollows(true);
      break;
    case 2:
      WorldStartPan(line.GetArg(1), line.GetArg(2), line.GetArg(3));
      break;
    case 3:
      WorldResetPan(line.GetArg(3));
      break;
    default:
      break;
  }
  // No minimum: a pan already at its target does not wait.
  if (action > 1 && FlagArg(line, 4)) {
    WaitFrames = WorldPanFrames();
  }
}

void TVekgBaseScripter::CmdSetWeather(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  if (VekgScreen != nullptr) {
    VekgScreen->SetWeather(line.GetArg(0), line.GetArg(1));
  }
}

void TVekgBaseScripter::CmdShowPicture(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  TVekgPictureItem* picture = ScriptPicture(line);
  if (picture == nullptr) {
    return;
  }
  const TScriptPoint at = ScriptPointArgs(line, 1, 2, 3);
  const int32_t bottom = line.ArgCount > 15 ? line.GetArg(14) : line.GetArg(6);
  picture->Show(line.Text, at.X, at.Y, static_cast<uint8_t>(line.GetArg(4)), line.GetArg(5), line.GetArg(6),
                bottom, static_cast<uint8_t>(line.GetArg(7)), line.GetArg(8), line.GetArg(9), line.GetArg(10),
                line.GetArg(11), line.GetArg(12), line.GetArg(13));
}

void TVekgBaseScripter::CmdMovePicture(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  TVekgPictureItem* picture = ScriptPicture(line);
  if (picture == nullptr) {
    return;
  }
  const TScriptPoint at = ScriptPointArgs(line, 1, 2, 3);
  const int32_t frames = TenthsToFrames(line.GetArg(14));
  const int32_t bottom = line.ArgCount > 16 ? line.GetArg(16) : line.GetArg(6);
  picture->Move(at.X, at.Y, line.GetArg(5), line.GetArg(6), bottom, line.GetArg(8), line.GetArg(9),
                line.GetArg(10), line.GetArg(11), line.GetArg(12), line.GetArg(13), frames);
  if (FlagArg(line, 15)) {
    WaitFrames = WaitAtLeastOne(frames);
  }
}

void TVekgBaseScripter::CmdErasePicture(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  if (TVekgPictureItem* picture = ScriptPicture(line)) {
    picture->Erase();
  }
}

void TVekgBaseScripter::CmdShowAnimation(TVekgScriptData& frame, const TVekEventScriptLine& line) {
  int32_t target = line.GetArg(1);
  if (target == 10005) {
    target = WorldMapEvent(frame.EventId).Id;
  }
  if (VekgScreen != nullptr) {
    VekgScreen->ShowAnimation(line.GetArg(0), 0, target, FlagArg(line, 3));
  }
  if (FlagArg(line, 2)) {
    // Two screen frames per animation frame; an animation without frames does not wait.
    const int64_t count = VekAnimation != nullptr ? VekAnimation->GetById(line.GetArg(0)).PatternCount() : 0;
    WaitFrames = static_cast<int32_t>(std::min<int64_t>(count * 2, std::numeric_limits<int32_t>::max()));
  }
}

}  // namespace qw
