// The system record of the database (graphics, musics, sounds, transitions, the initial party, the main
// menu's commands and the battle-test party) and the music and sound settings that many records nest.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/Catalog.h"

namespace qw {

// A music setting: a file of folder "Music" without its extension, or "(OFF)" for silence.
class TVekMusic : public TCatalogBaseItem {
 public:
  TVekMusic() { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;
  // Copies the fields of another music setting; a source of another class changes nothing.
  void Assign(const TCatalogBaseItem& source) override;
  bool Equals(const TVekMusic& other) const;

  std::string Name;
  int32_t FadeIn = 0;  // milliseconds
  int32_t Volume = 100;
  int32_t Tempo = 100;
  int32_t Balance = 50;  // 0 to 100, 50 is the centre

 protected:
  const std::vector<int32_t>* SavedIds() const override;
};

// A sound setting: a file of folder "Sound" without its extension, or "(OFF)".
class TVekSound : public TCatalogBaseItem {
 public:
  TVekSound() { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;
  // Copies the fields of another sound setting; a source of another class changes nothing.
  void Assign(const TCatalogBaseItem& source) override;
  bool Equals(const TVekSound& other) const;

  std::string Name;
  int32_t Volume = 100;
  int32_t Tempo = 100;
  int32_t Balance = 50;

 protected:
  const std::vector<int32_t>* SavedIds() const override;
};

// The name that stands for silence.
inline constexpr const char* kSoundOff = "(OFF)";

// One member of the battle-test party. Its Name is not stored.
class TVekTestPlayerItem : public TCatalogItem {
 public:
  static constexpr int32_t kSlotCount = 5;  // weapon, shield, armour, helmet, accessory

  explicit TVekTestPlayerItem(int32_t id) : TCatalogItem(id) { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;
  // The item id in slot 0 to 4 (0 = empty); 0 for any other slot.
  int32_t GetEquipment(int32_t slot) const;

  int32_t HeroId;
  int32_t Level;
  // Stored 16 bits wide, as the file's values are truncated to.
  uint16_t Equipment[kSlotCount];

 protected:
  const std::vector<int32_t>* SavedIds() const override;
};

class TVekTestPlayer : public TCatalogOf<TVekTestPlayerItem> {};

// Roles of TVekSystem::Music.
enum TSystemMusic : int32_t {
  bgmTitle,
  bgmBattle,
  bgmBattleEnd,
  bgmInn,
  bgmBoat,
  bgmShip,
  bgmAirship,
  bgmGameOver,
  kSystemMusicCount
};

// Roles of TVekSystem::Sounds.
enum TSystemSound : int32_t {
  seCursor,
  seDecision,
  seCancel,
  seBuzzer,
  seBattleStart,
  seEscape,
  seMonsterAttack,
  seMonsterDamaged,
  seHeroDamaged,
  seEvasion,
  seMonsterDeath,
  seItemUse,
  kSystemSoundCount
};

// Roles of TVekSystem::Transitions.
enum TSystemTransition : int32_t {
  tsTeleportErase,
  tsTeleportShow,
  tsBattleStartErase,
  tsBattleStartShow,
  tsBattleEndErase,
  tsBattleEndShow,
  kSystemTransitionCount
};

// The game-wide settings: a single record of the database.
class TVekSystem : public TCatalogBaseItem {
 public:
  TVekSystem() { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;
  // A copy that leaves the source's save counter as it is.
  void Assign(const TCatalogBaseItem& source) override;
  // Every save stamps a new edition: SaveCount rises by one first.
  void SaveToStream(TStream& stream) override;

  // Hero id of 0-based entry index of the initial party; 0 outside the count or the bytes loaded.
  int32_t GetPartyMember(int32_t index) const;
  // Entry index of the main menu's commands; 0 outside the count or the bytes loaded.
  int32_t GetMenuCommand(int32_t index) const;
  // Replace the initial party or the menu commands, count and block together.
  void SetParty(const std::vector<uint16_t>& heroIds);
  void SetMenuCommands(const std::vector<uint16_t>& commands);

  int32_t Setting10;
  std::string BoatSprite;
  std::string ShipSprite;
  std::string AirshipSprite;
  int32_t BoatSpriteIndex;
  int32_t ShipSpriteIndex;
  int32_t AirshipSpriteIndex;
  std::string TitleName;
  std::string GameOverName;
  std::string SystemName;
  std::string System2Name;
  int32_t PartySize;
  THeapBlock Party;  // PartySize unsigned 16-bit hero ids, little-endian
  int32_t MenuCommandCount;
  THeapBlock MenuCommands;  // MenuCommandCount unsigned 16-bit commands, little-endian
  TVekMusic Music[kSystemMusicCount];
  TVekSound Sounds[kSystemSoundCount];
  uint8_t Transitions[kSystemTransitionCount];
  int32_t WallpaperMode;
  int32_t FontIndex;
  int32_t Setting81;
  uint8_t Setting82;
  std::string TestBackdropName;
  TVekTestPlayer TestParty;
  int32_t SaveCount;
  int32_t Setting94;
  int32_t Setting95;
  int32_t Setting96;
  int32_t ClassEquipment;
  int32_t Setting98;
  int32_t ShowFrame;
  std::string FrameName;
  uint8_t AnimationMirror;

 protected:
  const std::vector<int32_t>* SavedIds() const override;
};

// The database's system record; owned by the database object.
extern TVekSystem* VekSystem;

}  // namespace qw
