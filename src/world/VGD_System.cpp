/*
 * Keeps the running game's system state: switches, variables, message and face settings, current
 * music, and the overrides laid over the database's music, sounds, transitions and system graphic.
 * A getter returns the override if one is set and the database's entry otherwise, while a setter
 * drops the override when the new value equals the database's. An empty name or
 * kNoTransitionOverride marks an entry without an override. After a reset or a load, the system
 * graphic and the face are built again from the fields, so the fields must be final before that.
 */
#include "world/VGD_System.h"

#include <algorithm>
#include <cstring>

#include "data/RuntimeData.h"
#include "media/Sonvara.h"
#include "media/TavlenDraw.h"

namespace qw {

namespace {

// The getters return references, so the fallback for a role out of range needs static storage to
// outlive the call.
const TVekMusic& DefaultMusic() {
  static const TVekMusic music;
  return music;
}

const TVekSound& DefaultSound() {
  static const TVekSound sound;
  return sound;
}

bool IsRole(int32_t role, int32_t count) {
  return role >= 0 && role < count;
}

// Bytes of a heap block of count elements of width bytes, for a count that may come from a damaged save.
int32_t BlockSize(int32_t count, int32_t width) {
  // The product is formed in 64 bits before it is limited: 600,000,000 elements of 4 bytes would
  // overflow 32 bits and give INT32_MAX here, and a negative count gives 0.
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{count} * width, 0, INT32_MAX));
}

// Chunk ids of the overrides: the eight system musics lie in two runs around the four musics of play.
int32_t MusicOverrideChunk(int32_t role) {
  // Role 0 maps to chunk 71 and bgmBoat to chunk 79, which leaves 75 to 78 for the musics of play.
  return role < bgmBoat ? 71 + role : 79 + (role - bgmBoat);
}

}  // namespace

// The graphic must exist before the body runs, because SetDefaults ends in ReloadSystemGraphic,
// which uses the pointer without a test.
TVekgSystem::TVekgSystem(IGlyphSource& glyphs) : SystemGraphic(std::make_unique<TVekSystemGraphic>(glyphs)) {
  FaceSheet.SetSize(kFaceSize, kFaceSize);
  FaceSheet.ColorKey = true;
  SetDefaults();
}

void TVekgSystem::DescribeField(int32_t id, TCatalogVarData& d, bool) {
  if (id >= 71 && id <= 82) {
    static constexpr int32_t kPlayMusicChunk = 75;
    TVekMusic* const played[] = {&CurrentMusic, &VehicleMapMusic, &BattleReturnMusic, &MemorizedMusic};
    if (id >= kPlayMusicChunk && id < kPlayMusicChunk + 4) {
      d.SetRecord(played[id - kPlayMusicChunk]);
      return;
    }
    // The role is found by running the role-to-chunk mapping forward for each role, so the mapping
    // is written down in one place only.
    for (int32_t role = 0; role < kSystemMusicCount; ++role) {
      if (MusicOverrideChunk(role) == id) {
        d.SetRecord(&MusicOverrides[role]);
        return;
      }
    }
    return;
  }
  if (id >= 91 && id < 91 + kSystemSoundCount) {
    d.SetRecord(&SoundOverrides[id - 91]);
    return;
  }
  if (id >= 111 && id < 111 + kSystemTransitionCount) {
    d.SetBlock(&TransitionOverrides[id - 111], 1);
    return;
  }
  switch (id) {
    case 1:
      d.SetBlock(&SceneId, 1);
      break;
    case 11:
      d.SetInteger(&FrameCount, 0);
      break;
    case 21:
      d.SetString(&SystemGraphicOverride, true);
      break;
    case 22:
      d.SetInteger(&WallpaperOverride, 0);
      break;
    case 23:
      d.SetInteger(&FontOverride, 0);
      break;
    case 31:
      d.SetInteger(&SwitchCount, 0);
      break;
    case 32:
      // The size is worked out from SwitchCount as it stands at this call, so the count has to be
      // in place before the block is described. The same holds for VariableCount, with 4 bytes for
      // each variable.
      d.SetHeapBlock(&Switches, BlockSize(SwitchCount, 1));
      break;
    case 33:
      d.SetInteger(&VariableCount, 0);
      break;
    case 34:
      d.SetHeapBlock(&Variables, BlockSize(VariableCount, 4));
      break;
    case 41:
      d.SetInteger(&MessageTransparent, 0);
      break;
    case 42:
      d.SetInteger(&MessagePosition, 2);
      break;
    case 43:
      d.SetByte(&MessageAvoidParty, 1);
      break;
    case 44:
      d.SetByte(&MessageEventsMove, 0);
      break;
    case 51:
      d.SetString(&FaceName, true);
      break;
    case 52:
      d.SetInteger(&FaceIndex, 0);
      break;
    case 53:
      d.SetInteger(&FaceRight, 0);
      break;
    case 54:
      d.SetByte(&FaceFlipped, 0);
      break;
    case 55:
      d.SetByte(&FaceInMessage, 0);
      break;
    case 61:
      d.SetByte(&MusicStopped, 0);
      break;
    case 121:
      d.SetByte(&TeleportAllowed, 1);
      break;
    case 122:
      d.SetByte(&EscapeAllowed, 1);
      break;
    case 123:
      d.SetByte(&SaveAllowed, 1);
      break;
    case 124:
      d.SetByte(&MenuAllowed, 1);
      break;
    case 125:
      d.SetString(&BattleBackName, true);
      break;
    case 131:
      d.SetInteger(&SaveCount, 0);
      break;
    case 132:
      d.SetInteger(&LastSaveSlot, 1);
      break;
    case 140:
      d.SetByte(&BattleWait, 0);
      break;
  }
}

void TVekgSystem::SetDefaults() {
  SceneId = scField;
  FrameCount = 0;
  SystemGraphicOverride.clear();
  WallpaperOverride = 0;
  FontOverride = 0;
  SwitchCount = 0;
  Switches = THeapBlock();
  VariableCount = 0;
  Variables = THeapBlock();
  MessageTransparent = 0;
  MessagePosition = 2;
  MessageAvoidParty = 1;
  MessageEventsMove = 0;
  FaceName.clear();
  FaceIndex = 0;
  FaceRight = 0;
  FaceFlipped = 0;
  FaceInMessage = 0;
  MusicStopped = 0;
  CurrentMusic.SetDefaults();
  VehicleMapMusic.SetDefaults();
  BattleReturnMusic.SetDefaults();
  MemorizedMusic.SetDefaults();
  for (TVekMusic& music : MusicOverrides) {
    music.SetDefaults();
    // The name is emptied after the record's own reset, whatever that reset leaves in it, because
    // any other name would count as an override.
    music.Name.clear();
  }
  for (TVekSound& sound : SoundOverrides) {
    sound.SetDefaults();
    sound.Name.clear();
  }
  // A transition is a plain byte without a name that could be empty, so a reserved value stands
  // for no override.
  std::fill(std::begin(TransitionOverrides), std::end(TransitionOverrides), kNoTransitionOverride);
  TeleportAllowed = 1;
  EscapeAllowed = 1;
  SaveAllowed = 1;
  MenuAllowed = 1;
  BattleBackName.clear();
  SaveCount = 0;
  LastSaveSlot = 1;
  BattleWait = 0;
  // These three calls read the fields reset above, so they come last. Run earlier, they would load
  // the graphic, sounds and face of the state being dropped.
  ReloadSystemGraphic();
  ReserveSystemSounds();
  LoadFace();
}

void TVekgSystem::LoadFromStream(TStream& stream) {
  TCatalogBaseItem::LoadFromStream(stream);
  // The counts are kept only as far as the blocks read really reach, and never past the id ceilings.
  SwitchCount = static_cast<int32_t>(std::min<size_t>(Switches.size(), kMaxSwitchId));
  Switches.resize(static_cast<size_t>(SwitchCount));
  // Whole variables only are kept: a block of 10 bytes gives a count of 2, and the resize below
  // cuts it to 8 bytes. Afterwards count and block agree again, which the access by id depends on.
  VariableCount = static_cast<int32_t>(std::min<size_t>(Variables.size() / 4, kMaxVariableId));
  Variables.resize(static_cast<size_t>(VariableCount) * 4);
  // The override names and the face fields may have changed with the load, so both pictures are
  // built again from them.
  ReloadSystemGraphic();
  LoadFace();
}

// Switches and variables

bool TVekgSystem::GetSwitch(int32_t id) const {
  // Ids start at 1, so switch 1 lies at index 0. An id outside the stored range reads as off and
  // does not enlarge the block.
  return id >= 1 && id <= SwitchCount && Switches[static_cast<size_t>(id - 1)] != 0;
}

void TVekgSystem::SetSwitch(int32_t id, bool value) {
  if (id < 1 || id > kMaxSwitchId) {
    return;
  }
  // Writing past the end enlarges the block first: with 3 switches, setting number 10 raises the
  // count to 10 and leaves 4 to 9 off. This happens even when the value written is off.
  if (id > SwitchCount) {
    SetSwitchCount(id);
  }
  Switches[static_cast<size_t>(id - 1)] = value ? 1 : 0;
}

// Changes count and block together, so that every id from 1 to SwitchCount has its byte. A smaller
// count drops the switches above it, and they come back as off if the block grows again.
void TVekgSystem::SetSwitchCount(int32_t count) {
  SwitchCount = std::clamp(count, 0, kMaxSwitchId);
  Switches.resize(static_cast<size_t>(SwitchCount), 0);
}

int32_t TVekgSystem::GetVariable(int32_t id) const {
  if (id < 1 || id > VariableCount) {
    return 0;
  }
  int32_t value;
  // The block holds bytes, so the value is copied out instead of being read through an int32_t
  // pointer, which could break alignment and aliasing rules. Variable 3 takes bytes 8 to 11.
  std::memcpy(&value, &Variables[static_cast<size_t>(id - 1) * 4], 4);
  return value;
}

// Ids below 1 or above kMaxVariableId are ignored. Any other id past the end enlarges the block
// first, and the variables in between start at 0.
void TVekgSystem::SetVariable(int32_t id, int32_t value) {
  if (id < 1 || id > kMaxVariableId) {
    return;
  }
  if (id > VariableCount) {
    SetVariableCount(id);
  }
  std::memcpy(&Variables[static_cast<size_t>(id - 1) * 4], &value, 4);
}

void TVekgSystem::SetVariableCount(int32_t count) {
  VariableCount = std::clamp(count, 0, kMaxVariableId);
  // The block always gets 4 bytes for each counted variable. New bytes are zero, so new variables
  // read as 0.
  Variables.resize(static_cast<size_t>(VariableCount) * 4, 0);
}

// Music and sound

void TVekgSystem::FindMusicFile(const std::string& name, std::string& path) {
  FindAsset(name, "Music", MusicExts, path);
}

void TVekgSystem::FindSoundFile(const std::string& name, std::string& path) {
  FindAsset(name, "Sound", SoundExts, path);
}

void TVekgSystem::PlayMusic(const TVekMusic& music, bool force) {
  // The piece starts afresh if forced, if the music was stopped or faded out, or if the name
  // differs. Otherwise it is not restarted, and its fade-in is not applied. The comparison needs
  // the former CurrentMusic, so that record is replaced only further down.
  if (force || MusicStopped != 0 || music.Name != CurrentMusic.Name) {
    if (music.Name == kSoundOff) {
      SonvaraStopMusic();
    } else {
      std::string path;
      FindMusicFile(music.Name, path);
      SonvaraPlayMusic(path.c_str());
      SonvaraFadeInMusic(music.FadeIn);
    }
  }
  // The same piece keeps playing with the new settings.
  SonvaraSetMusicVolume(music.Volume);
  SonvaraSetMusicSpeed(music.Tempo);
  SonvaraSetMusicPanpot(music.Balance);
  CurrentMusic.Assign(music);
  // The flag is cleared even when the name was kSoundOff. A second request for silence then
  // matches CurrentMusic and does not stop the music again.
  MusicStopped = 0;
  // The time the audio library took is not lag of the frame schedule.
  if (MainDraw != nullptr) {
    MainDraw->ResetTiming();
  }
}

void TVekgSystem::FadeOutMusic(int32_t milliseconds) {
  if (MusicStopped != 0) {
    return;
  }
  SonvaraFadeOutMusic(milliseconds);
  // The flag is set as soon as the fade begins, not when it ends. A second fade is then ignored,
  // and PlayMusic with the same name starts the piece again instead of only changing its settings.
  MusicStopped = 1;
}

// Unlike the fade, this does not look at the flag first, so the stop also goes through while a
// fade-out is still running.
void TVekgSystem::StopMusic() {
  SonvaraStopMusic();
  MusicStopped = 1;
}

void TVekgSystem::PlaySound(const TVekSound& sound) {
  if (sound.Name == kSoundOff) {
    return;
  }
  std::string path;
  FindSoundFile(sound.Name, path);
  SonvaraPlaySoundEx(path.c_str(), sound.Volume, sound.Tempo, sound.Balance);
}

void TVekgSystem::ReserveSystemSounds() {
  // Only these four roles are reserved ahead of use. The file is the one GetSound gives at this
  // moment, so a later change has to cancel it and reserve the new one, as SetReservedSound does.
  for (const int32_t role : {seCursor, seDecision, seCancel, seBuzzer}) {
    std::string path;
    FindSoundFile(GetSound(role).Name, path);
    SonvaraReserveSound(path.c_str());
  }
}

// Overrides

const TVekMusic& TVekgSystem::GetMusic(int32_t role) const {
  if (!IsRole(role, kSystemMusicCount)) {
    return DefaultMusic();
  }
  if (!MusicOverrides[role].Name.empty() || VekSystem == nullptr) {
    return MusicOverrides[role];
  }
  return VekSystem->Music[role];
}

void TVekgSystem::SetMusic(int32_t role, const TVekMusic& music) {
  // The title role can be read through GetMusic but is not changed here.
  if (!IsRole(role, kSystemMusicCount) || role == bgmTitle) {
    return;
  }
  if (VekSystem != nullptr && music.Equals(VekSystem->Music[role])) {
    // Clearing the name is enough to end the override, since GetMusic looks at nothing else. The
    // other fields keep their old values without effect.
    MusicOverrides[role].Name.clear();
  } else {
    MusicOverrides[role].Assign(music);
  }
}

const TVekMusic& TVekgSystem::GetTitleMusic() const {
  return GetMusic(bgmTitle);
}
const TVekMusic& TVekgSystem::GetBattleMusic() const {
  return GetMusic(bgmBattle);
}
const TVekMusic& TVekgSystem::GetBattleEndMusic() const {
  return GetMusic(bgmBattleEnd);
}
const TVekMusic& TVekgSystem::GetInnMusic() const {
  return GetMusic(bgmInn);
}
const TVekMusic& TVekgSystem::GetBoatMusic() const {
  return GetMusic(bgmBoat);
}
const TVekMusic& TVekgSystem::GetShipMusic() const {
  return GetMusic(bgmShip);
}
const TVekMusic& TVekgSystem::GetAirshipMusic() const {
  return GetMusic(bgmAirship);
}
const TVekMusic& TVekgSystem::GetGameOverMusic() const {
  return GetMusic(bgmGameOver);
}
// This setter and those after it inherit the rule of SetMusic: passing the database's own record
// ends the override.
void TVekgSystem::SetBattleMusic(const TVekMusic& music) {
  SetMusic(bgmBattle, music);
}
void TVekgSystem::SetBattleEndMusic(const TVekMusic& music) {
  SetMusic(bgmBattleEnd, music);
}
void TVekgSystem::SetInnMusic(const TVekMusic& music) {
  SetMusic(bgmInn, music);
}
void TVekgSystem::SetBoatMusic(const TVekMusic& music) {
  SetMusic(bgmBoat, music);
}
void TVekgSystem::SetShipMusic(const TVekMusic& music) {
  SetMusic(bgmShip, music);
}
void TVekgSystem::SetAirshipMusic(const TVekMusic& music) {
  SetMusic(bgmAirship, music);
}
void TVekgSystem::SetGameOverMusic(const TVekMusic& music) {
  SetMusic(bgmGameOver, music);
}

// Follows the same order as GetMusic: override, then database, with a silent search for neither; a
// role out of range gets the shared default record.
const TVekSound& TVekgSystem::GetSound(int32_t role) const {
  if (!IsRole(role, kSystemSoundCount)) {
    return DefaultSound();
  }
  if (!SoundOverrides[role].Name.empty() || VekSystem == nullptr) {
    return SoundOverrides[role];
  }
  return VekSystem->Sounds[role];
}

void TVekgSystem::SetSound(int32_t role, const TVekSound& sound) {
  if (!IsRole(role, kSystemSoundCount)) {
    return;
  }
  // Roles up to seBuzzer take the path that also renews the reservation in the audio library. For
  // the others, storing the record is enough.
  if (role <= seBuzzer) {
    SetReservedSound(role, sound);
    return;
  }
  if (VekSystem != nullptr && sound.Equals(VekSystem->Sounds[role])) {
    SoundOverrides[role].Name.clear();
  } else {
    SoundOverrides[role].Assign(sound);
  }
}

void TVekgSystem::SetReservedSound(int32_t role, const TVekSound& sound) {
  // The argument may be the override itself, which the store below changes.
  TVekSound wanted;
  wanted.Assign(sound);
  std::string path;
  // The old file must be looked up and cancelled before the override changes, because afterwards
  // GetSound gives the new sound and the old path could no longer be found.
  FindSoundFile(GetSound(role).Name, path);
  SonvaraCancelSound(path.c_str());
  if (VekSystem != nullptr && wanted.Equals(VekSystem->Sounds[role])) {
    SoundOverrides[role].Name.clear();
  } else {
    SoundOverrides[role].Assign(wanted);
  }
  // GetSound is asked again instead of using the wanted name, so the file reserved is the one that
  // later lookups of this role will give.
  FindSoundFile(GetSound(role).Name, path);
  SonvaraReserveSound(path.c_str());
}

const TVekSound& TVekgSystem::GetCursorSound() const {
  return GetSound(seCursor);
}
const TVekSound& TVekgSystem::GetDecisionSound() const {
  return GetSound(seDecision);
}
const TVekSound& TVekgSystem::GetCancelSound() const {
  return GetSound(seCancel);
}
const TVekSound& TVekgSystem::GetBuzzerSound() const {
  return GetSound(seBuzzer);
}
const TVekSound& TVekgSystem::GetBattleStartSound() const {
  return GetSound(seBattleStart);
}
const TVekSound& TVekgSystem::GetEscapeSound() const {
  return GetSound(seEscape);
}
const TVekSound& TVekgSystem::GetEnemyAttackSound() const {
  return GetSound(seMonsterAttack);
}
const TVekSound& TVekgSystem::GetEnemyDamagedSound() const {
  return GetSound(seMonsterDamaged);
}
const TVekSound& TVekgSystem::GetAllyDamagedSound() const {
  return GetSound(seHeroDamaged);
}
const TVekSound& TVekgSystem::GetEvasionSound() const {
  return GetSound(seEvasion);
}
const TVekSound& TVekgSystem::GetEnemyDeathSound() const {
  return GetSound(seMonsterDeath);
}
const TVekSound& TVekgSystem::GetItemSound() const {
  return GetSound(seItemUse);
}
void TVekgSystem::SetCursorSound(const TVekSound& sound) {
  SetSound(seCursor, sound);
}
void TVekgSystem::SetDecisionSound(const TVekSound& sound) {
  SetSound(seDecision, sound);
}
void TVekgSystem::SetCancelSound(const TVekSound& sound) {
  SetSound(seCancel, sound);
}
void TVekgSystem::SetBuzzerSound(const TVekSound& sound) {
  SetSound(seBuzzer, sound);
}
void TVekgSystem::SetBattleStartSound(const TVekSound& sound) {
  SetSound(seBattleStart, sound);
}
void TVekgSystem::SetEscapeSound(const TVekSound& sound) {
  SetSound(seEscape, sound);
}
void TVekgSystem::SetEnemyAttackSound(const TVekSound& sound) {
  SetSound(seMonsterAttack, sound);
}
void TVekgSystem::SetEnemyDamagedSound(const TVekSound& sound) {
  SetSound(seMonsterDamaged, sound);
}
void TVekgSystem::SetAllyDamagedSound(const TVekSound& sound) {
  SetSound(seHeroDamaged, sound);
}
void TVekgSystem::SetEvasionSound(const TVekSound& sound) {
  SetSound(seEvasion, sound);
}
void TVekgSystem::SetEnemyDeathSound(const TVekSound& sound) {
  SetSound(seMonsterDeath, sound);
}
void TVekgSystem::SetItemSound(const TVekSound& sound) {
  SetSound(seItemUse, sound);
}

uint8_t TVekgSystem::GetTransition(int32_t role) const {
  if (!IsRole(role, kSystemTransitionCount)) {
    return 0;
  }
  // Without a database the override is returned as it is, so the result can be
  // kNoTransitionOverride itself. A role out of range gives 0 instead.
  if (TransitionOverrides[role] != kNoTransitionOverride || VekSystem == nullptr) {
    return TransitionOverrides[role];
  }
  return VekSystem->Transitions[role];
}

void TVekgSystem::SetTransition(int32_t role, uint8_t value) {
  if (!IsRole(role, kSystemTransitionCount)) {
    return;
  }
  const bool isDataBaseValue = VekSystem != nullptr && value == VekSystem->Transitions[role];
  // With a database value of 3, setting 5 stores 5, and setting 3 afterwards puts the marker back,
  // so the role follows the database again.
  TransitionOverrides[role] = isDataBaseValue ? kNoTransitionOverride : value;
}

uint8_t TVekgSystem::GetTeleportEraseTransition() const {
  return GetTransition(tsTeleportErase);
}
uint8_t TVekgSystem::GetTeleportShowTransition() const {
  return GetTransition(tsTeleportShow);
}
uint8_t TVekgSystem::GetBattleStartEraseTransition() const {
  return GetTransition(tsBattleStartErase);
}
uint8_t TVekgSystem::GetBattleStartShowTransition() const {
  return GetTransition(tsBattleStartShow);
}
uint8_t TVekgSystem::GetBattleEndEraseTransition() const {
  return GetTransition(tsBattleEndErase);
}
uint8_t TVekgSystem::GetBattleEndShowTransition() const {
  return GetTransition(tsBattleEndShow);
}
void TVekgSystem::SetTeleportEraseTransition(uint8_t value) {
  SetTransition(tsTeleportErase, value);
}
void TVekgSystem::SetTeleportShowTransition(uint8_t value) {
  SetTransition(tsTeleportShow, value);
}
void TVekgSystem::SetBattleStartEraseTransition(uint8_t value) {
  SetTransition(tsBattleStartErase, value);
}
void TVekgSystem::SetBattleStartShowTransition(uint8_t value) {
  SetTransition(tsBattleStartShow, value);
}
void TVekgSystem::SetBattleEndEraseTransition(uint8_t value) {
  SetTransition(tsBattleEndErase, value);
}
void TVekgSystem::SetBattleEndShowTransition(uint8_t value) {
  SetTransition(tsBattleEndShow, value);
}

void TVekgSystem::GetSystemGraphicName(std::string& name) const {
  if (!SystemGraphicOverride.empty() || VekSystem == nullptr) {
    name = SystemGraphicOverride;
  } else {
    name = VekSystem->SystemName;
  }
}

// The second system graphic has no override. It comes from the database even while
// SystemGraphicOverride replaces the first one.
void TVekgSystem::GetSystem2Name(std::string& name) const {
  if (VekSystem != nullptr) {
    name = VekSystem->System2Name;
  } else {
    name.clear();
  }
}

int32_t TVekgSystem::GetWallpaperMode() const {
  // The override name decides for the wallpaper mode and the font as well. While it is empty,
  // WallpaperOverride and FontOverride are ignored if there is a database.
  if (!SystemGraphicOverride.empty() || VekSystem == nullptr) {
    return WallpaperOverride;
  }
  return VekSystem->WallpaperMode;
}

int32_t TVekgSystem::GetFontIndex() const {
  if (!SystemGraphicOverride.empty() || VekSystem == nullptr) {
    return FontOverride;
  }
  return VekSystem->FontIndex;
}

void TVekgSystem::SetSystemGraphic(const std::string& name, int32_t wallpaperMode, int32_t fontIndex) {
  // All three values must match to count as the database's. If only the font differs, the name is
  // stored too, because the getters would not look at FontOverride without it.
  const bool isDataBase = VekSystem != nullptr && name == VekSystem->SystemName &&
                          wallpaperMode == VekSystem->WallpaperMode && fontIndex == VekSystem->FontIndex;
  if (isDataBase) {
    SystemGraphicOverride.clear();
    WallpaperOverride = 0;
    FontOverride = 0;
  } else {
    SystemGraphicOverride = name;
    WallpaperOverride = wallpaperMode;
    FontOverride = fontIndex;
  }
  ReloadSystemGraphic();
}

// Passes the resolved names and settings to the graphic. It has to run after any change to the
// override fields, since the graphic is loaded with the values found at this call.
void TVekgSystem::ReloadSystemGraphic() {
  std::string systemName;
  std::string system2Name;
  GetSystemGraphicName(systemName);
  GetSystem2Name(system2Name);
  SystemGraphic->Load(systemName, system2Name, VekSystem != nullptr ? VekSystem->FrameName : std::string());
  // The cast keeps only the low 8 bits of the mode, so 256 would become 0.
  SystemGraphic->TileBackground = static_cast<uint8_t>(GetWallpaperMode());
  SystemGraphic->SetFont(GetFontIndex());
}

// Face

void TVekgSystem::LoadFace() {
  if (FaceName.empty()) {
    FaceSheet.Clear();
    return;
  }
  const std::unique_ptr<TStream> stream = OpenGameFile(FindAsset(FaceName, "FaceSet", ImageExts));
  // A face index from a damaged save lies outside the picture and copies nothing.
  const int64_t x = int64_t{kFaceSize} * (FaceIndex % 4);
  // Faces are counted in rows of four: index 6 is column 2 of row 1, so it starts at 2 * kFaceSize
  // across and 1 * kFaceSize down. The products are 64-bit, so a huge index cannot overflow them.
  const int64_t y = int64_t{kFaceSize} * (FaceIndex / 4);
  // Limiting to INT32_MAX / 2 leaves room to add the face size to the corner without overflow. On
  // the low side, index -1 gives x = -kFaceSize, a corner one whole face left of the picture.
  FaceSheet.LoadFromStreamAt(*stream,
                             Point(static_cast<int32_t>(std::clamp<int64_t>(x, -kFaceSize, INT32_MAX / 2)),
                                   static_cast<int32_t>(std::clamp<int64_t>(y, -kFaceSize, INT32_MAX / 2))),
                             true);
  // The flip works on the sheet just loaded, so it must follow the load. Each call starts from the
  // file's picture again, and flips do not add up.
  if (FaceFlipped != 0) {
    FaceSheet.FlipHorizontal();
  }
}

// A face name alone is not enough, since a face can be chosen while FaceInMessage is off.
bool TVekgSystem::IsFaceActive() const {
  return !FaceName.empty() && FaceInMessage != 0;
}

}  // namespace qw
