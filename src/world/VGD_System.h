// The run-time system block of a game in progress: the scene id and frame counter, switches and
// variables, message options, the face beside messages, the music now playing, the run-time overrides
// of the database's system graphic, musics, sounds and transitions, and the allowed flags.
//
// It is also the one place that plays music and sound: every scene, window, battle routine and script
// command goes through PlayMusic, FadeOutMusic, StopMusic and PlaySound here. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/Catalog.h"
#include "data/VD_System.h"
#include "media/GR_System.h"
#include "media/TavlenSheet.h"
#include "platform/Glyphs.h"

namespace qw {

enum TSceneId : uint8_t {
  scField = 0,
  scMenu = 1,
  scBattle = 2,
  scShop = 3,
  scName = 4,
  scSaveFile = 5,
  scTitle = 6,
  scGameOver = 7,
  scDebug = 8,
};

// A transition override of 255 means the database's transition.
inline constexpr uint8_t kNoTransitionOverride = 255;

class TVekgSystem : public TCatalogBaseItem {
 public:
  // Switch and variable ids above this are never held: writes are ignored and reads give off or 0, so
  // no id from a script or a save can make the arrays huge. The editor's own limit is far below.
  static constexpr int32_t kMaxSwitchId = 100000;
  static constexpr int32_t kMaxVariableId = 100000;
  static constexpr int32_t kFaceSize = 48;

  // The glyph source is the app's and outlives this object.
  explicit TVekgSystem(IGlyphSource& glyphs);
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  // Start state of a new game; reloads the system graphic, reserves the system sounds, loads the face.
  void SetDefaults() override;
  // Reads the chunks, then reloads the system graphic and the face (the reserved sounds stay).
  void LoadFromStream(TStream& stream) override;

  // --- Switches and variables; ids from 1.
  bool GetSwitch(int32_t id) const;
  void SetSwitch(int32_t id, bool value);
  void SetSwitchCount(int32_t count);
  int32_t GetVariable(int32_t id) const;
  void SetVariable(int32_t id, int32_t value);
  void SetVariableCount(int32_t count);

  // --- Music and sound.
  static void FindMusicFile(const std::string& name, std::string& path);
  static void FindSoundFile(const std::string& name, std::string& path);
  void PlayMusic(const TVekMusic& music, bool force);
  void FadeOutMusic(int32_t milliseconds);
  void StopMusic();
  void PlaySound(const TVekSound& sound);
  void ReserveSystemSounds();

  // --- Overrides: the getters give the effective setting, a setter given the database's value clears
  // the override.
  const TVekMusic& GetTitleMusic() const;
  const TVekMusic& GetBattleMusic() const;
  const TVekMusic& GetBattleEndMusic() const;
  const TVekMusic& GetInnMusic() const;
  const TVekMusic& GetBoatMusic() const;
  const TVekMusic& GetShipMusic() const;
  const TVekMusic& GetAirshipMusic() const;
  const TVekMusic& GetGameOverMusic() const;
  void SetBattleMusic(const TVekMusic& music);
  void SetBattleEndMusic(const TVekMusic& music);
  void SetInnMusic(const TVekMusic& music);
  void SetBoatMusic(const TVekMusic& music);
  void SetShipMusic(const TVekMusic& music);
  void SetAirshipMusic(const TVekMusic& music);
  void SetGameOverMusic(const TVekMusic& music);
  // By role (TSystemMusic); the title music has no setter, so SetMusic ignores bgmTitle.
  const TVekMusic& GetMusic(int32_t role) const;
  void SetMusic(int32_t role, const TVekMusic& music);

  const TVekSound& GetCursorSound() const;
  const TVekSound& GetDecisionSound() const;
  const TVekSound& GetCancelSound() const;
  const TVekSound& GetBuzzerSound() const;
  const TVekSound& GetBattleStartSound() const;
  const TVekSound& GetEscapeSound() const;
  const TVekSound& GetEnemyAttackSound() const;
  const TVekSound& GetEnemyDamagedSound() const;
  const TVekSound& GetAllyDamagedSound() const;
  const TVekSound& GetEvasionSound() const;
  const TVekSound& GetEnemyDeathSound() const;
  const TVekSound& GetItemSound() const;
  void SetCursorSound(const TVekSound& sound);
  void SetDecisionSound(const TVekSound& sound);
  void SetCancelSound(const TVekSound& sound);
  void SetBuzzerSound(const TVekSound& sound);
  void SetBattleStartSound(const TVekSound& sound);
  void SetEscapeSound(const TVekSound& sound);
  void SetEnemyAttackSound(const TVekSound& sound);
  void SetEnemyDamagedSound(const TVekSound& sound);
  void SetAllyDamagedSound(const TVekSound& sound);
  void SetEvasionSound(const TVekSound& sound);
  void SetEnemyDeathSound(const TVekSound& sound);
  void SetItemSound(const TVekSound& sound);
  // By role (TSystemSound).
  const TVekSound& GetSound(int32_t role) const;
  void SetSound(int32_t role, const TVekSound& sound);

  uint8_t GetTeleportEraseTransition() const;
  uint8_t GetTeleportShowTransition() const;
  uint8_t GetBattleStartEraseTransition() const;
  uint8_t GetBattleStartShowTransition() const;
  uint8_t GetBattleEndEraseTransition() const;
  uint8_t GetBattleEndShowTransition() const;
  void SetTeleportEraseTransition(uint8_t value);
  void SetTeleportShowTransition(uint8_t value);
  void SetBattleStartEraseTransition(uint8_t value);
  void SetBattleStartShowTransition(uint8_t value);
  void SetBattleEndEraseTransition(uint8_t value);
  void SetBattleEndShowTransition(uint8_t value);
  // By role (TSystemTransition).
  uint8_t GetTransition(int32_t role) const;
  void SetTransition(int32_t role, uint8_t value);

  void GetSystemGraphicName(std::string& name) const;
  void GetSystem2Name(std::string& name) const;
  int32_t GetWallpaperMode() const;
  int32_t GetFontIndex() const;
  // Stores the three as the override unless all equal the database's, then reloads the graphic.
  void SetSystemGraphic(const std::string& name, int32_t wallpaperMode, int32_t fontIndex);

  // --- Face.
  // Loads the face cell into FaceSheet (raises when the file cannot be read), or clears it.
  void LoadFace();
  bool IsFaceActive() const;

  uint8_t SceneId = scField;
  int32_t FrameCount = 0;
  std::string SystemGraphicOverride;
  int32_t WallpaperOverride = 0;
  int32_t FontOverride = 0;
  std::unique_ptr<TVekSystemGraphic> SystemGraphic;
  int32_t SwitchCount = 0;
  THeapBlock Switches;  // byte id - 1 of switch id; 0 off
  int32_t VariableCount = 0;
  THeapBlock Variables;  // little-endian int32 of variable id at (id - 1) * 4
  int32_t MessageTransparent = 0;
  int32_t MessagePosition = 2;
  uint8_t MessageAvoidParty = 1;
  uint8_t MessageEventsMove = 0;
  std::string FaceName;
  int32_t FaceIndex = 0;
  int32_t FaceRight = 0;
  uint8_t FaceFlipped = 0;
  TTavlenSheet FaceSheet;
  uint8_t FaceInMessage = 0;
  uint8_t MusicStopped = 0;
  TVekMusic CurrentMusic;
  TVekMusic VehicleMapMusic;
  TVekMusic BattleReturnMusic;
  TVekMusic MemorizedMusic;
  TVekMusic MusicOverrides[kSystemMusicCount];               // by TSystemMusic; empty Name = none
  TVekSound SoundOverrides[kSystemSoundCount];               // by TSystemSound; empty Name = none
  uint8_t TransitionOverrides[kSystemTransitionCount] = {};  // by TSystemTransition; 255 = none
  uint8_t TeleportAllowed = 1;
  uint8_t EscapeAllowed = 1;
  uint8_t SaveAllowed = 1;
  uint8_t MenuAllowed = 1;
  std::string BattleBackName;
  int32_t SaveCount = 0;
  int32_t LastSaveSlot = 1;
  uint8_t BattleWait = 0;

  // The named overrides of the music and sound tables.
  TVekMusic& TitleMusic = MusicOverrides[bgmTitle];
  TVekMusic& BattleMusic = MusicOverrides[bgmBattle];
  TVekMusic& BattleEndMusic = MusicOverrides[bgmBattleEnd];
  TVekMusic& InnMusic = MusicOverrides[bgmInn];
  TVekMusic& BoatMusic = MusicOverrides[bgmBoat];
  TVekMusic& ShipMusic = MusicOverrides[bgmShip];
  TVekMusic& AirshipMusic = MusicOverrides[bgmAirship];
  TVekMusic& GameOverMusic = MusicOverrides[bgmGameOver];
  TVekSound& CursorSound = SoundOverrides[seCursor];
  TVekSound& DecisionSound = SoundOverrides[seDecision];
  TVekSound& CancelSound = SoundOverrides[seCancel];
  TVekSound& BuzzerSound = SoundOverrides[seBuzzer];
  TVekSound& BattleStartSound = SoundOverrides[seBattleStart];
  TVekSound& EscapeSound = SoundOverrides[seEscape];
  TVekSound& EnemyAttackSound = SoundOverrides[seMonsterAttack];
  TVekSound& EnemyDamagedSound = SoundOverrides[seMonsterDamaged];
  TVekSound& AllyDamagedSound = SoundOverrides[seHeroDamaged];
  TVekSound& EvasionSound = SoundOverrides[seEvasion];
  TVekSound& EnemyDeathSound = SoundOverrides[seMonsterDeath];
  TVekSound& ItemSound = SoundOverrides[seItemUse];

 private:
  // Loads the effective system graphic names, wallpaper mode and font.
  void ReloadSystemGraphic();
  // Stores or clears a reserved sound's override, moving the reservation to the new effective file.
  void SetReservedSound(int32_t role, const TVekSound& sound);
};

}  // namespace qw
