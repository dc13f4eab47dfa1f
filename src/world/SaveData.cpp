/*
 * Owns the run-time world objects and turns them into save files and back. The constructor
 * registers each object with its section id, its global pointer and its reset method; resetting,
 * saving and loading then work through that one list. A file is a signature followed by sections
 * of id, length and body, which lets the loader step over what it does not want. HeaderOnly
 * switches loading between a whole game and the header of a slot list, so it has to be set before
 * LoadFromFile.
 */
#include "world/SaveData.h"

#include <cstdio>
#include <string_view>

#include "data/ErrorMessage.h"
#include "data/RuntimeData.h"
#include "data/StreamUtils.h"
#include "data/VD_Map.h"
#include "data/VD_MapTree.h"
#include "data/VD_System.h"
#include "platform/FileWrites.h"
#include "platform/Folders.h"
#include "platform/LocalTime.h"
#include "world/VGD_CmnEvent.h"
#include "world/VGD_Map.h"
#include "world/VGD_Monster.h"
#include "world/VGD_Panorama.h"
#include "world/VGD_Party.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_Picture.h"
#include "world/VGD_Player.h"
#include "world/VGD_Screen.h"
#include "world/VGD_Scripter.h"
#include "world/VGD_Ship.h"
#include "world/VGD_System.h"
#include "world/VGD_Teleport.h"
#include "world/WorldGlobals.h"

namespace qw {

namespace {

// A variable-length integer of up to 63 bits: section positions and lengths are 64-bit, and a value
// that would not fit raises the read error rather than wrapping.
int64_t ReadVarUInt64(TStream& stream) {
  // Seven bits per byte, highest group first, with the top bit set on all but the last byte: 0x81
  // 0x00 reads as 128.
  uint64_t result = 0;
  uint8_t byte;
  do {
    byte = stream.ReadByte();
    // Tested before the shift: a result of at most 2^56 - 1 still fits in 63 bits once seven more
    // are added.
    if (result > (uint64_t{INT64_MAX} >> 7)) {
      throw EReadError();
    }
    result = (result << 7) | (byte & 0x7F);
  } while (byte & 0x80);
  return static_cast<int64_t>(result);
}

// The signature is a length-prefixed string; any other length is refused before anything is read.
void ReadSignature(TStream& stream) {
  constexpr std::string_view expected(SaveSignature);
  if (ReadVarUInt(stream) != expected.size()) {
    RaiseBadSignature();
  }
  std::string bytes(expected.size(), '\0');
  stream.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  if (bytes != expected) {
    RaiseBadSignature();
  }
}

std::string WithTrailingDelimiter(std::string path) {
  if (!path.empty() && path.back() != '/') {
    path += '/';
  }
  return path;
}

// The last component of a folder path, without delimiters.
std::string FolderName(const std::string& folder) {
  // For "/games/quest/" the end moves back over the last slash, the search finds the one before
  // "quest", and "quest" is returned. A path of slashes only, or an empty one, gives an empty
  // name.
  size_t end = folder.size();
  while (end > 0 && folder[end - 1] == '/') {
    --end;
  }
  const size_t slash = folder.rfind('/', end == 0 ? 0 : end - 1);
  const size_t begin = slash == std::string::npos ? 0 : slash + 1;
  return begin < end ? folder.substr(begin, end - begin) : std::string();
}

}  // namespace

// TVekgSaveHeader

void TVekgSaveHeader::DescribeField(int32_t id, TCatalogVarData& d, bool) {
  // From 21 on, ids alternate between face name and face index for each member: 23 is the name of
  // member 1 and 24 its index.
  if (id >= 21 && id < 21 + 2 * kMemberCount) {
    const size_t member = static_cast<size_t>((id - 21) / 2);
    if ((id - 21) % 2 == 0) {
      d.SetString(&FaceNames[member], true);
    } else {
      d.SetInteger(&FaceIndexes[member], 0);
    }
    return;
  }
  switch (id) {
    case 1:
      d.SetDouble(&SaveTime, 0);
      break;
    case 11:
      d.SetString(&LeaderName, true);
      break;
    case 12:
      d.SetInteger(&LeaderLevel, 0);
      break;
    case 13:
      d.SetInteger(&LeaderHp, 0);
      break;
  }
}

// Clock is left alone on purpose, so a clock that was set survives resets, loads and saves.
void TVekgSaveHeader::SetDefaults() {
  SaveTime = 0;
  LeaderName.clear();
  LeaderLevel = 0;
  LeaderHp = 0;
  for (std::string& name : FaceNames) {
    name.clear();
  }
  FaceIndexes.fill(0);
}

void TVekgSaveHeader::SaveToStream(TStream& stream) {
  // Clears what the last save or slot check left, so an empty party place is written with no face
  // and index 0.
  SetDefaults();
  SaveTime = Clock ? Clock() : LocalTimeAsOleDate();
  if (VekgPartyInfo != nullptr) {
    if (TVekgPlayerItem* leader = VekgPartyInfo->GetMember(0)) {
      leader->GetName(LeaderName);
      LeaderLevel = leader->GetLevel();
      LeaderHp = leader->Hp;
    }
    for (int32_t i = 0; i < kMemberCount; ++i) {
      if (TVekgPlayerItem* member = VekgPartyInfo->GetMember(i)) {
        member->GetFaceName(FaceNames[static_cast<size_t>(i)]);
        FaceIndexes[static_cast<size_t>(i)] = member->GetFaceIndex();
      }
    }
  }
  TCatalogBaseItem::SaveToStream(stream);
}

void TVekgSaveHeader::GetFaceName(int32_t member, std::string& name) const {
  // A member outside the range gets an empty name instead of an access past the array.
  name = member >= 0 && member < kMemberCount ? FaceNames[static_cast<size_t>(member)] : std::string();
}

int32_t TVekgSaveHeader::GetFaceIndex(int32_t member) const {
  return member >= 0 && member < kMemberCount ? FaceIndexes[static_cast<size_t>(member)] : 0;
}

// TVekgSaveData

template <class T, class TResetMember>
void TVekgSaveData::Add(uint32_t sectionId, T*& global, std::unique_ptr<T> object, TResetMember reset) {
  FSingletons.push_back(std::make_unique<TSaveSingletonOf<T>>(sectionId, global, std::move(object), reset));
}

TVekgSaveData::TVekgSaveData(IGlyphSource& glyphs) {
  // The order of these calls is the order of the sections in the file and of the resets. The
  // header comes first, so a slot list can stop reading after one section.
  Add(ssHeader, VekgSaveHeader, std::make_unique<TVekgSaveHeader>(), &TVekgSaveHeader::SetDefaults);
  Add(ssSystem, VekgSystem, std::make_unique<TVekgSystem>(glyphs), &TVekgSystem::SetDefaults);
  Add(ssScreen, VekgScreen, std::make_unique<TVekgScreen>(), &TVekgScreen::SetDefaults);
  Add(ssPicture, VekgPicture, std::make_unique<TVekgPicture>(), &TVekgPicture::Reset);
  Add(ssParty, VekgParty, std::make_unique<TVekgParty>(), &TVekgParty::SetDefaults);
  Add(ssBoat, VekgShip1, std::make_unique<TVekgShip>(1), &TVekgShip::SetDefaults);
  Add(ssShip, VekgShip2, std::make_unique<TVekgShip>(2), &TVekgShip::SetDefaults);
  Add(ssAirship, VekgShip3, std::make_unique<TVekgShip>(3), &TVekgShip::SetDefaults);
  Add(ssPlayer, VekgPlayer, std::make_unique<TVekgPlayer>(), &TVekgPlayer::Reset);
  Add(ssPartyInfo, VekgPartyInfo, std::make_unique<TVekgPartyInfo>(), &TVekgPartyInfo::SetDefaults);
  Add(ssTeleport, VekgTeleport, std::make_unique<TVekgTeleport>(), &TVekgTeleport::Clear);
  Add(ssMap, VekgMap, std::make_unique<TVekgMap>(), &TVekgMap::SetDefaults);
  Add(ssPanorama, VekgPanorama, std::make_unique<TVekgPanorama>(), &TVekgPanorama::SetDefaults);
  Add(ssScripter, VekgScripter, std::make_unique<TVekgScripter>(), &TVekgScripter::SetDefaults);
  Add(ssCommonEvent, VekgCommonEvent, std::make_unique<TVekgCommonEvent>(), &TVekgCommonEvent::Clear);
  // Reset with the others but not written: the monsters and the battle interpreter share the id
  // ssNotSaved.
  Add(ssNotSaved, VekgMonster, std::make_unique<TVekgMonster>(), &TVekgMonster::Reset);
  Add(ssNotSaved, VekgBattleScripter, std::make_unique<TVekgBattleScripter>(),
      &TVekgBattleScripter::SetDefaults);
  // The interpreters' constructors make the stack only.
  VekgScripter->SetDefaults();
  VekgBattleScripter->SetDefaults();
}

TVekgSaveData::~TVekgSaveData() {
  // Destroys the objects in reverse order of creation, so each goes before those made ahead of it.
  // A std::vector does not promise this order by itself.
  while (!FSingletons.empty()) {
    FSingletons.pop_back();
  }
}

TSaveSingleton* TVekgSaveData::FindSection(uint32_t sectionId) const {
  // More than one object has this id, so it identifies none, and a file that carries it cannot
  // reach them.
  if (sectionId == ssNotSaved) {
    return nullptr;
  }
  for (const auto& singleton : FSingletons) {
    if (singleton->SectionId == sectionId) {
      return singleton.get();
    }
  }
  return nullptr;
}

void TVekgSaveData::ResetAll() {
  for (const auto& singleton : FSingletons) {
    singleton->Reset();
  }
}

void TVekgSaveData::SetClock(TSaveClock clock) {
  VekgSaveHeader->Clock = std::move(clock);
}

std::string TVekgSaveData::SaveFolderFor(const std::string& gameFolder, bool gameFolderWritable,
                                         const TUserFolders& user) {
  // An unwritable "/games/quest/" with the documents folder "/docs" gives "/docs/quest/". The
  // desktop serves when there is no documents folder; without either, or without a folder name,
  // the game folder is used after all.
  if (gameFolderWritable) {
    return gameFolder;
  }
  const std::string& base = !user.Documents.empty() ? user.Documents : user.Desktop;
  const std::string name = FolderName(gameFolder);
  if (base.empty() || name.empty()) {
    return gameFolder;
  }
  return WithTrailingDelimiter(base) + name + "/";
}

std::string TVekgSaveData::GetSaveFolder() {
  const std::string folder =
      SaveFolderFor(GameFolder, GameFolder.empty() || FolderIsWritable(GameFolder), UserFolders());
  if (!folder.empty()) {
    ForceDirectories(folder);
  }
  return folder;
}

void TVekgSaveData::GetSaveFileName(int32_t slot, std::string& fileName) {
  char name[32];
  std::snprintf(name, sizeof name, SaveFileNameFormat, slot);
  fileName = GetSaveFolder() + name;
}

void TVekgSaveData::SaveSlot(int32_t slot) {
  std::string fileName;
  GetSaveFileName(slot, fileName);
  SaveToFile(fileName);
}

bool TVekgSaveData::LoadSlot(int32_t slot) {
  // An earlier LoadSlotHeader leaves the flag at 1, which would make this load skip the reset and
  // read the header alone.
  HeaderOnly = 0;
  std::string fileName;
  GetSaveFileName(slot, fileName);
  // Checked before LoadFromFile, so a missing slot returns false with the running game untouched.
  if (!FileExists(fileName)) {
    return false;
  }
  LoadFromFile(fileName);
  return true;
}

bool TVekgSaveData::LoadSlotHeader(int32_t slot) {
  VekgSaveHeader->SetDefaults();
  // Keeps LoadFromFile from resetting the world, since slots are listed while a game may be
  // running. The flag stays at 1 after the return.
  HeaderOnly = 1;
  std::string fileName;
  try {
    GetSaveFileName(slot, fileName);
    if (!FileExists(fileName)) {
      return false;
    }
    LoadFromFile(fileName);
    return true;
  } catch (const std::exception&) {
    // A damaged header shows as an empty slot.
    VekgSaveHeader->SetDefaults();
    return false;
  }
}

void TVekgSaveData::SaveToFile(const std::string& fileName, const TSaveWriteFilter& filter) {
  // The whole save is made before the file is touched, so a failing section leaves it as it was.
  TMemoryStream bytes;
  SaveToStream(bytes);
  WriteFileReplacing(fileName, [&](TStream& file) {
    // The filter may return null, in which case the bytes go straight to the file. A filter stream
    // is destroyed when this function ends, before WriteFileReplacing goes on.
    std::unique_ptr<TStream> filtered = filter ? filter(file) : nullptr;
    TStream& target = filtered != nullptr ? *filtered : file;
    target.WriteBuffer(bytes.Memory(), bytes.Size());
  });
}

void TVekgSaveData::LoadFromFile(const std::string& fileName) {
  // The reset comes before any reading, so an error further on reaches the caller with the old
  // world already gone.
  if (HeaderOnly == 0) {
    ResetAll();
  }
  // Refuses an oversized file before it is read into memory.
  if (FileSizeOf(fileName) > MaxSaveFileSize) {
    throw EReadError();
  }
  TMemoryStream bytes;
  bytes.LoadFromFile(fileName);
  LoadFromStream(bytes);
}

void TVekgSaveData::SaveToStream(TStream& stream) {
  WriteVarString(stream, SaveSignature);
  TMemoryStream body;
  for (const auto& singleton : FSingletons) {
    if (singleton->SectionId == ssNotSaved) {
      continue;
    }
    // One buffer serves all sections and is emptied for each. The body has to be complete first,
    // because its length is written ahead of it.
    body.Clear();
    singleton->SaveToStream(body);
    WriteVarUInt(stream, singleton->SectionId);
    WriteVarUInt(stream, static_cast<uint32_t>(body.Size()));
    stream.WriteBuffer(body.Memory(), body.Size());
  }
}

void TVekgSaveData::LoadFromStream(TStream& stream) {
  ReadSignature(stream);
  // Sections may come in any order. In a full load through LoadFromFile, an object whose section
  // is absent keeps its reset values.
  while (stream.Position() < stream.Size()) {
    const int64_t id = ReadVarUInt64(stream);
    const int64_t length = ReadVarUInt64(stream);
    const int64_t start = stream.Position();
    // Compared with what remains, because start + length could overflow for a length near the
    // 63-bit limit.
    if (length > stream.Size() - start) {
      throw EReadError();
    }
    // Only the header is read for a slot list: no other section reaches a live object.
    const bool wanted = id <= UINT32_MAX && (HeaderOnly == 0 || id == ssHeader);
    // An unknown id, or one above 32 bits, finds no section and its body is passed over without an
    // error.
    if (TSaveSingleton* section = wanted ? FindSection(static_cast<uint32_t>(id)) : nullptr) {
      // The view is limited to this section, so its reader works on its own bytes and not on those
      // of the next.
      TStreamView body(stream, start, length);
      section->LoadFromStream(body);
    }
    // Whatever the body's reader consumed, the next section starts after this one.
    stream.SetPosition(start + length);
    if (HeaderOnly != 0 && id == ssHeader) {
      return;
    }
  }
  // Done after the loop, once the sections in the file have been read, and left out for a header,
  // which changes nothing on the screen.
  if (HeaderOnly == 0 && VekgScreen != nullptr) {
    VekgScreen->RelinkAnimation();
  }
}

void TVekgSaveData::NewGame() {
  ResetAll();
  const TVekMapStartPosition* start = VekMapTree != nullptr ? VekMapTree->StartPosition.get() : nullptr;
  // Map id 0 counts as no start position. The world has already been reset when this message is
  // raised.
  if (start == nullptr || start->PartyMapId == 0) {
    RaiseMessage(SNoStartPosition);
  }
  VekgMap->RequestTeleport(start->PartyMapId, start->PartyX, start->PartyY, 0);
  VekgMap->PerformTeleport();
}

bool IsMapStampCurrent() {
  // With no map file loaded, the counter reads 0, as it did when such a game was saved.
  const int32_t loaded = VekMap != nullptr ? VekMap->SaveCount : 0;
  // Tests for equality, so a count that went up or down since the save both read as not current.
  // Without a party the answer is false.
  return VekgParty != nullptr && VekgParty->MapStamp == loaded;
}

bool IsDatabaseStampCurrent() {
  // The same rule for the database: its save count, or 0 when none is loaded, against the stamp
  // the party carries.
  const int32_t loaded = VekSystem != nullptr ? VekSystem->SaveCount : 0;
  return VekgParty != nullptr && VekgParty->DatabaseStamp == loaded;
}

}  // namespace qw
