/*
 * Stores, resets, copies and compares the game-wide system record, its battle-test members and the
 * music and sound settings nested in it. Each class has one field list, built on first use, that
 * drives its loading, saving and defaults. The party and the menu commands are kept as raw byte
 * blocks beside a separate count, so the setters replace both together and the getters check an
 * index against both. A system record is copied by saving it to memory and loading it back, which
 * bypasses the save counter.
 */
#include "data/VD_System.h"

#include <limits>

#include "data/CatalogFields.h"

namespace qw {

TVekSystem* VekSystem = nullptr;

namespace {

// Bytes the writer gives a block of count 16-bit entries; a count from bad data is kept in range.
int32_t WordBlockSize(int32_t count) {
  // Half the largest int32_t, 1073741823, so that doubling it gives 2147483646 and cannot
  // overflow.
  constexpr int32_t kMaxCount = std::numeric_limits<int32_t>::max() / 2;
  // A count of 3 gives 6 bytes; zero and negative counts give 0.
  return count <= 0 ? 0 : count > kMaxCount ? kMaxCount * 2 : count * 2;
}

// Entry index of a block of count unsigned 16-bit little-endian entries; 0 outside the count and
// outside the bytes the block really holds.
int32_t WordAt(const THeapBlock& block, int32_t count, int32_t index) {
  // The sign test comes first because a negative index cast to size_t would become huge. Halving
  // the size ignores an odd last byte: 5 bytes hold two entries, so index 2 yields 0 even if the
  // count is 3.
  if (index < 0 || index >= count || static_cast<size_t>(index) >= block.size() / 2) {
    return 0;
  }
  const size_t at = static_cast<size_t>(index) * 2;
  // The low byte comes first: bytes 44 and 1 give 44 + 256 = 300.
  return block[at] | (block[at + 1] << 8);
}

// The inverse of WordAt. Splitting each word by hand keeps the byte order the same on any host:
// 300 becomes 44, then 1.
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
TFieldList<TSetting> SoundFields() {
  TFieldList<TSetting> fields;
  // The name defaults to the silence marker, so a setting that was never filled in plays nothing
  // instead of naming an empty file.
  fields.String(1, &TSetting::Name, false, kSoundOff)
      .Integer(3, &TSetting::Volume, 100)
      .Integer(4, &TSetting::Tempo, 100)
      .Integer(5, &TSetting::Balance, 50);
  return fields;
}

const TFieldList<TVekMusic>& MusicFields() {
  // Plain auto stores the finished list by value, so it outlives the temporary that SoundFields
  // returns.
  static const auto fields = SoundFields<TVekMusic>().Integer(2, &TVekMusic::FadeIn, 0);
  return fields;
}

const TFieldList<TVekSound>& SoundOnlyFields() {
  static const auto fields = SoundFields<TVekSound>();
  return fields;
}

const TFieldList<TVekTestPlayerItem>& TestPlayerFields() {
  static const auto fields = [] {
    TFieldList<TVekTestPlayerItem> list;
    list.Integer(1, &TVekTestPlayerItem::HeroId, 1).Integer(2, &TVekTestPlayerItem::Level, 1);
    // Slots 0 to 4 become chunks 11 to 15. The slot is captured by value, since the lambdas are
    // called long after the loop ends.
    for (int32_t slot = 0; slot < TVekTestPlayerItem::kSlotCount; ++slot) {
      list.Custom(
          11 + slot,
          [slot](TVekTestPlayerItem& r, TCatalogVarData& d, bool) { d.SetInteger(&r.Equipment[slot], 0); },
          [slot](TVekTestPlayerItem& r) { r.Equipment[slot] = 0; });
    }
    return list;
  }();
  return fields;
}

const TFieldList<TVekSystem>& SystemFields() {
  static const auto fields = [] {
    TFieldList<TVekSystem> list;
    list.Integer(10, &TVekSystem::Setting10, 2000)
        .String(11, &TVekSystem::BoatSprite)
        .String(12, &TVekSystem::ShipSprite)
        .String(13, &TVekSystem::AirshipSprite)
        .Integer(14, &TVekSystem::BoatSpriteIndex, 0)
        .Integer(15, &TVekSystem::ShipSpriteIndex, 0)
        .Integer(16, &TVekSystem::AirshipSpriteIndex, 0)
        .String(17, &TVekSystem::TitleName)
        .String(18, &TVekSystem::GameOverName)
        .String(19, &TVekSystem::SystemName)
        .String(20, &TVekSystem::System2Name)
        .Integer(21, &TVekSystem::PartySize, 1)
        .Custom(
            22,
            [](TVekSystem& r, TCatalogVarData& d, bool) {
              // The size is worked out at each call from the current PartySize, so four heroes
              // give 8 bytes. Changing the count without the block would make the two disagree;
              // SetParty keeps them in step.
              d.SetHeapBlock(&r.Party, WordBlockSize(r.PartySize));
            },
            [](TVekSystem& r) { r.SetParty({1}); })
        .Integer(26, &TVekSystem::MenuCommandCount, 1)
        // A record without its menu list has one entry that shows no command.
        .Custom(
            27,
            [](TVekSystem& r, TCatalogVarData& d, bool) {
              d.SetHeapBlock(&r.MenuCommands, WordBlockSize(r.MenuCommandCount));
            },
            [](TVekSystem& r) { r.SetMenuCommands({0}); });
    // The enum order is part of the file format here: role i is stored as chunk 31 + i, so the
    // eight musics take 31 to 38. Inserting a role in the middle would shift the later ones onto
    // other chunks, and more than ten would run into the sounds at 41.
    for (int32_t i = 0; i < kSystemMusicCount; ++i) {
      list.Custom(
          31 + i, [i](TVekSystem& r, TCatalogVarData& d, bool) { d.SetRecord(&r.Music[i]); },
          [i](TVekSystem& r) { r.Music[i].SetDefaults(); });
    }
    // The twelve sounds take chunks 41 to 52, under the same rule of order.
    for (int32_t i = 0; i < kSystemSoundCount; ++i) {
      list.Custom(
          41 + i, [i](TVekSystem& r, TCatalogVarData& d, bool) { d.SetRecord(&r.Sounds[i]); },
          [i](TVekSystem& r) { r.Sounds[i].SetDefaults(); });
    }
    // The six transitions take chunks 61 to 66, one byte each.
    for (int32_t i = 0; i < kSystemTransitionCount; ++i) {
      list.Custom(
          61 + i, [i](TVekSystem& r, TCatalogVarData& d, bool) { d.SetBlock(&r.Transitions[i], 1); },
          [i](TVekSystem& r) { r.Transitions[i] = 0; });
    }
    list.Integer(71, &TVekSystem::WallpaperMode, 0)
        .Integer(72, &TVekSystem::FontIndex, 0)
        .Integer(81, &TVekSystem::Setting81, 1)
        .Block(82, &TVekSystem::Setting82, uint8_t{1})
        .String(84, &TVekSystem::TestBackdropName)
        .Catalog(85, &TVekSystem::TestParty)
        .Integer(91, &TVekSystem::SaveCount, 0)
        .Integer(94, &TVekSystem::Setting94, 1)
        .Integer(95, &TVekSystem::Setting95, 0)
        .Integer(96, &TVekSystem::Setting96, 0)
        .Integer(97, &TVekSystem::ClassEquipment, 0)
        .Integer(98, &TVekSystem::Setting98, 0)
        .Integer(99, &TVekSystem::ShowFrame, 0)
        .String(100, &TVekSystem::FrameName)
        .Byte(101, &TVekSystem::AnimationMirror, 0);
    return list;
  }();
  return fields;
}

// Covers just the four members that both setting classes have; TVekMusic copies its FadeIn itself.
template <class TSetting>
void CopySound(TSetting& target, const TSetting& source) {
  target.Name = source.Name;
  target.Volume = source.Volume;
  target.Tempo = source.Tempo;
  target.Balance = source.Balance;
}

// Leaves FadeIn out as well, so TVekMusic::Equals has to compare it separately.
template <class TSetting>
bool SameSound(const TSetting& a, const TSetting& b) {
  return a.Name == b.Name && a.Volume == b.Volume && a.Tempo == b.Tempo && a.Balance == b.Balance;
}

}  // namespace

// TVekMusic

void TVekMusic::DescribeField(int32_t id, TCatalogVarData& d, bool reading) {
  MusicFields().Describe(*this, id, d, reading);
}

void TVekMusic::SetDefaults() {
  MusicFields().SetDefaults(*this);
}

const std::vector<int32_t>* TVekMusic::SavedIds() const {
  return SavedIdsOf(*this, MusicFields());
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

void TVekSound::DescribeField(int32_t id, TCatalogVarData& d, bool reading) {
  SoundOnlyFields().Describe(*this, id, d, reading);
}

void TVekSound::SetDefaults() {
  SoundOnlyFields().SetDefaults(*this);
}

const std::vector<int32_t>* TVekSound::SavedIds() const {
  return SavedIdsOf(*this, SoundOnlyFields());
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

void TVekTestPlayerItem::DescribeField(int32_t id, TCatalogVarData& d, bool reading) {
  TestPlayerFields().Describe(*this, id, d, reading);
}

void TVekTestPlayerItem::SetDefaults() {
  TestPlayerFields().SetDefaults(*this);
}

const std::vector<int32_t>* TVekTestPlayerItem::SavedIds() const {
  return SavedIdsOf(*this, TestPlayerFields());
}

int32_t TVekTestPlayerItem::GetEquipment(int32_t slot) const {
  return slot >= 0 && slot < kSlotCount ? Equipment[slot] : 0;
}

// TVekSystem

void TVekSystem::DescribeField(int32_t id, TCatalogVarData& d, bool reading) {
  SystemFields().Describe(*this, id, d, reading);
}

// Most numeric members have no initialiser in the class, so construction relies on the field list
// naming them.
void TVekSystem::SetDefaults() {
  SystemFields().SetDefaults(*this);
}

const std::vector<int32_t>* TVekSystem::SavedIds() const {
  return SavedIdsOf(*this, SystemFields());
}

// The copy goes through the field list, so a new member is copied only once it has a chunk there.
void TVekSystem::Assign(const TCatalogBaseItem& source) {
  const auto* system = dynamic_cast<const TVekSystem*>(&source);
  if (system == nullptr) {
    // A source of another class is left to the base class, unlike in the music and sound settings,
    // which ignore it.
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
  // Writing leaves the position at the end, where the load would find nothing to read.
  scratch.SetPosition(0);
  LoadFromStream(scratch);
}

void TVekSystem::SaveToStream(TStream& stream) {
  // Wraps as a 32-bit counter does.
  SaveCount = static_cast<int32_t>(static_cast<uint32_t>(SaveCount) + 1u);
  // The counter must rise before this call for the new value to be written. It stays raised if
  // writing throws.
  TCatalogBaseItem::SaveToStream(stream);
}

// With PartySize 4 but only 6 bytes loaded, index 2 is still read and index 3 gives 0.
int32_t TVekSystem::GetPartyMember(int32_t index) const {
  return WordAt(Party, PartySize, index);
}

int32_t TVekSystem::GetMenuCommand(int32_t index) const {
  return WordAt(MenuCommands, MenuCommandCount, index);
}

// Heroes 1 and 2 give PartySize 2 and the bytes 1, 0, 2, 0; an empty list gives 0 and an empty
// block.
void TVekSystem::SetParty(const std::vector<uint16_t>& heroIds) {
  PartySize = static_cast<int32_t>(heroIds.size());
  Party = WordBlock(heroIds);
}

void TVekSystem::SetMenuCommands(const std::vector<uint16_t>& commands) {
  MenuCommandCount = static_cast<int32_t>(commands.size());
  MenuCommands = WordBlock(commands);
}

}  // namespace qw
