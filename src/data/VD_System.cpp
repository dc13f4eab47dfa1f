#include "data/VD_System.h"

#include <limits>

namespace qw {

TVekSystem* VekSystem = nullptr;

namespace {

// Bytes the writer gives a block of count 16-bit entries; a count from bad data is kept in range.
int32_t WordBlockSize(int32_t count) {
  constexpr int32_t kMaxCount = std::numeric_limits<int32_t>::max() / 2;
  return count <= 0 ? 0 : count > kMaxCount ? kMaxCount * 2 : count * 2;
}

// Entry index of a block of count unsigned 16-bit little-endian entries; 0 outside the count and
// outside the bytes the block really holds.
int32_t WordAt(const THeapBlock& block, int32_t count, int32_t index) {
  if (index < 0 || index >= count || static_cast<size_t>(index) >= block.size() / 2) {
    return 0;
  }
  const size_t at = static_cast<size_t>(index) * 2;
  return block[at] | (block[at + 1] << 8);
}

THeapBlock WordBlock(const std::vector<uint16_t>& words) {
  THeapBlock block;
  block.reserve(words.size() * 2);
  for (const uint16_t word : words) {
    block.push_back(static_cast<uint8_t>(word & 0xFF));
    block.push_back(static_cast<uint8_t>(word >> 8));
  }
  return block;
}

// Music and sound settings share name, volume, tempo and balance under chunk ids 1, 3, 4 and 5; music
// adds its fade-in as chunk 2.
template <class TSetting>
void DescribeSoundField(TSetting& setting, int32_t id, TCatalogVarData& d) {
  switch (id) {
    case 1:
      d.SetString(&setting.Name, false);
      break;
    case 3:
      d.SetInteger(&setting.Volume, 100);
      break;
    case 4:
      d.SetInteger(&setting.Tempo, 100);
      break;
    case 5:
      d.SetInteger(&setting.Balance, 50);
      break;
  }
}

template <class TSetting>
void SetSoundDefaults(TSetting& setting) {
  setting.Name = kSoundOff;
  setting.Volume = 100;
  setting.Tempo = 100;
  setting.Balance = 50;
}

template <class TSetting>
void CopySound(TSetting& target, const TSetting& source) {
  target.Name = source.Name;
  target.Volume = source.Volume;
  target.Tempo = source.Tempo;
  target.Balance = source.Balance;
}

template <class TSetting>
bool SameSound(const TSetting& a, const TSetting& b) {
  return a.Name == b.Name && a.Volume == b.Volume && a.Tempo == b.Tempo && a.Balance == b.Balance;
}

}  // namespace

// TVekMusic

void TVekMusic::DescribeField(int32_t id, TCatalogVarData& d, bool) {
  if (id == 2) {
    d.SetInteger(&FadeIn, 0);
    return;
  }
  DescribeSoundField(*this, id, d);
}

void TVekMusic::SetDefaults() {
  SetSoundDefaults(*this);
  FadeIn = 0;
}

void TVekMusic::Assign(const TCatalogBaseItem& source) {
  if (const auto* music = dynamic_cast<const TVekMusic*>(&source)) {
    CopySound(*this, *music);
    FadeIn = music->FadeIn;
  }
}

bool TVekMusic::Equals(const TVekMusic& other) const {
  return SameSound(*this, other) && FadeIn == other.FadeIn;
}

// TVekSound

void TVekSound::DescribeField(int32_t id, TCatalogVarData& d, bool) {
  DescribeSoundField(*this, id, d);
}

void TVekSound::SetDefaults() {
  SetSoundDefaults(*this);
}

void TVekSound::Assign(const TCatalogBaseItem& source) {
  if (const auto* sound = dynamic_cast<const TVekSound*>(&source)) {
    CopySound(*this, *sound);
  }
}

bool TVekSound::Equals(const TVekSound& other) const {
  return SameSound(*this, other);
}

// TVekTestPlayerItem

void TVekTestPlayerItem::DescribeField(int32_t id, TCatalogVarData& d, bool) {
  if (id >= 11 && id < 11 + kSlotCount) {
    d.SetInteger(&Equipment[id - 11], 0);
    return;
  }
  switch (id) {
    case 1:
      d.SetInteger(&HeroId, 1);
      break;
    case 2:
      d.SetInteger(&Level, 1);
      break;
  }
}

void TVekTestPlayerItem::SetDefaults() {
  HeroId = 1;
  Level = 1;
  for (uint16_t& item : Equipment) {
    item = 0;
  }
}

int32_t TVekTestPlayerItem::GetEquipment(int32_t slot) const {
  return slot >= 0 && slot < kSlotCount ? Equipment[slot] : 0;
}

// TVekSystem

void TVekSystem::DescribeField(int32_t id, TCatalogVarData& d, bool) {
  if (id >= 31 && id < 31 + kSystemMusicCount) {
    d.SetRecord(&Music[id - 31]);
    return;
  }
  if (id >= 41 && id < 41 + kSystemSoundCount) {
    d.SetRecord(&Sounds[id - 41]);
    return;
  }
  if (id >= 61 && id < 61 + kSystemTransitionCount) {
    d.SetBlock(&Transitions[id - 61], 1);
    return;
  }
  switch (id) {
    case 10:
      d.SetInteger(&Setting10, 2000);
      break;
    case 11:
      d.SetString(&BoatSprite, true);
      break;
    case 12:
      d.SetString(&ShipSprite, true);
      break;
    case 13:
      d.SetString(&AirshipSprite, true);
      break;
    case 14:
      d.SetInteger(&BoatSpriteIndex, 0);
      break;
    case 15:
      d.SetInteger(&ShipSpriteIndex, 0);
      break;
    case 16:
      d.SetInteger(&AirshipSpriteIndex, 0);
      break;
    case 17:
      d.SetString(&TitleName, true);
      break;
    case 18:
      d.SetString(&GameOverName, true);
      break;
    case 19:
      d.SetString(&SystemName, true);
      break;
    case 20:
      d.SetString(&System2Name, true);
      break;
    case 21:
      d.SetInteger(&PartySize, 1);
      break;
    case 22:
      d.SetHeapBlock(&Party, WordBlockSize(PartySize));
      break;
    case 26:
      d.SetInteger(&MenuCommandCount, 1);
      break;
    case 27:
      d.SetHeapBlock(&MenuCommands, WordBlockSize(MenuCommandCount));
      break;
    case 71:
      d.SetInteger(&WallpaperMode, 0);
      break;
    case 72:
      d.SetInteger(&FontIndex, 0);
      break;
    case 81:
      d.SetInteger(&Setting81, 1);
      break;
    case 82:
      d.SetBlock(&Setting82, 1);
      break;
    case 84:
      d.SetString(&TestBackdropName, true);
      break;
    case 85:
      d.SetCatalog(&TestParty);
      break;
    case 91:
      d.SetInteger(&SaveCount, 0);
      break;
    case 94:
      d.SetInteger(&Setting94, 1);
      break;
    case 95:
      d.SetInteger(&Setting95, 0);
      break;
    case 96:
      d.SetInteger(&Setting96, 0);
      break;
    case 97:
      d.SetInteger(&ClassEquipment, 0);
      break;
    case 98:
      d.SetInteger(&Setting98, 0);
      break;
    case 99:
      d.SetInteger(&ShowFrame, 0);
      break;
    case 100:
      d.SetString(&FrameName, true);
      break;
    case 101:
      d.SetByte(&AnimationMirror, 0);
      break;
  }
}

void TVekSystem::SetDefaults() {
  Setting10 = 2000;
  BoatSprite.clear();
  ShipSprite.clear();
  AirshipSprite.clear();
  BoatSpriteIndex = 0;
  ShipSpriteIndex = 0;
  AirshipSpriteIndex = 0;
  TitleName.clear();
  GameOverName.clear();
  SystemName.clear();
  System2Name.clear();
  SetParty({1});
  // A record without its menu list has one entry that shows no command.
  SetMenuCommands({0});
  for (TVekMusic& music : Music) {
    music.SetDefaults();
  }
  for (TVekSound& sound : Sounds) {
    sound.SetDefaults();
  }
  for (uint8_t& transition : Transitions) {
    transition = 0;
  }
  WallpaperMode = 0;
  FontIndex = 0;
  Setting81 = 1;
  Setting82 = 1;
  TestBackdropName.clear();
  TestParty.Clear();
  SaveCount = 0;
  Setting94 = 1;
  Setting95 = 0;
  Setting96 = 0;
  ClassEquipment = 0;
  Setting98 = 0;
  ShowFrame = 0;
  FrameName.clear();
  AnimationMirror = 0;
}

void TVekSystem::Assign(const TCatalogBaseItem& source) {
  const auto* system = dynamic_cast<const TVekSystem*>(&source);
  if (system == nullptr) {
    TCatalogBaseItem::Assign(source);
    return;
  }
  if (system == this) {
    return;
  }
  // The plain record save, not ours: copying must not stamp a new edition on the source.
  TMemoryStream scratch;
  // Saving only reads the source's members; the descriptor interface is shared with loading.
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast)
  const_cast<TVekSystem*>(system)->TCatalogBaseItem::SaveToStream(scratch);
  scratch.SetPosition(0);
  LoadFromStream(scratch);
}

void TVekSystem::SaveToStream(TStream& stream) {
  // Wraps as a 32-bit counter does.
  SaveCount = static_cast<int32_t>(static_cast<uint32_t>(SaveCount) + 1u);
  TCatalogBaseItem::SaveToStream(stream);
}

int32_t TVekSystem::GetPartyMember(int32_t index) const {
  return WordAt(Party, PartySize, index);
}

int32_t TVekSystem::GetMenuCommand(int32_t index) const {
  return WordAt(MenuCommands, MenuCommandCount, index);
}

void TVekSystem::SetParty(const std::vector<uint16_t>& heroIds) {
  PartySize = static_cast<int32_t>(heroIds.size());
  Party = WordBlock(heroIds);
}

void TVekSystem::SetMenuCommands(const std::vector<uint16_t>& commands) {
  MenuCommandCount = static_cast<int32_t>(commands.size());
  MenuCommands = WordBlock(commands);
}

}  // namespace qw
