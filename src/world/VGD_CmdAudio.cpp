// Music, sound effects and movies.
#include <string>

#include "data/RuntimeData.h"
#include "data/VD_System.h"
#include "media/MultiInput.h"
#include "media/Sonvara.h"
#include "media/TavlenDraw.h"
#include "platform/Resolver.h"
#include "world/ScriptCommandArgs.h"
#include "world/VGD_Scripter.h"
#include "world/VGD_System.h"
#include "world/WorldGlobals.h"

namespace qw {

void TVekgBaseScripter::CmdPlayMusic(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  TVekMusic music;
  music.Name = line.Text;
  music.FadeIn = line.GetArg(0);
  music.Volume = line.GetArg(1);
  music.Tempo = line.GetArg(2);
  music.Balance = line.GetArg(3);
  VekgSystem->PlayMusic(music, false);
}

void TVekgBaseScripter::CmdFadeOutMusic(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  VekgSystem->FadeOutMusic(line.GetArg(0));
}

void TVekgBaseScripter::CmdMemorizeMusic(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {
  VekgSystem->MemorizedMusic.Assign(VekgSystem->CurrentMusic);
}

void TVekgBaseScripter::CmdPlayMemorizedMusic(TVekgScriptData& /*frame*/,
                                              const TVekEventScriptLine& /*line*/) {
  VekgSystem->MemorizedMusic.FadeIn = 0;
  // A copy: playing may make the memorized record the current one.
  TVekMusic music;
  music.Assign(VekgSystem->MemorizedMusic);
  VekgSystem->PlayMusic(music, false);
}

void TVekgBaseScripter::CmdPlaySound(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  TVekSound sound;
  sound.Name = line.Text;
  sound.Volume = line.GetArg(0);
  sound.Tempo = line.GetArg(1);
  sound.Balance = line.GetArg(2);
  if (sound.Name == kSoundOff) {
    SonvaraStopSound();
    return;
  }
  VekgSystem->PlaySound(sound);
}

void TVekgBaseScripter::CmdPlayMovie(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  TVekgSystem& system = *VekgSystem;
  // Wave music shares the wave output with the movie.
  std::string musicPath;
  TVekgSystem::FindMusicFile(system.CurrentMusic.Name, musicPath);
  if (!musicPath.empty() && IsRiffFile(musicPath)) {
    system.FadeOutMusic(0);
  }
  const TScriptPoint at = ScriptPointArgs(line, 0, 1, 2);
  const int32_t width = line.GetArg(3);
  const int32_t height = line.GetArg(4);
  SonvaraTermWave();
  const auto restoreAudio = [&system] {
    SonvaraInitWave();
    system.ReserveSystemSounds();
  };
  try {
    // A name that would leave the movie folder finds nothing and plays nothing.
    if (IsPlainGameName(line.Text) && MainDraw != nullptr) {
      MainDraw->PlayMovie(FindAsset(line.Text, "Movie", MovieExts), at.X, at.Y, width, height);
    }
    // Presses made during the movie become old.
    if (Input != nullptr) {
      Input->Update();
    }
  } catch (...) {
    restoreAudio();
    throw;
  }
  restoreAudio();
  system.CurrentMusic.FadeIn = 0;
  TVekMusic music;
  music.Assign(system.CurrentMusic);
  system.PlayMusic(music, false);
}

}  // namespace qw
