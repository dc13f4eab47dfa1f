#include "data/DataBaseObj.h"

#include <string_view>

#include "data/ErrorMessage.h"
#include "data/RuntimeData.h"
#include "data/StreamUtils.h"
#include "data/VD_Animation.h"
#include "data/VD_Animation2.h"
#include "data/VD_Attrib.h"
#include "data/VD_Battle.h"
#include "data/VD_ChipSet.h"
#include "data/VD_CmnEvent.h"
#include "data/VD_Ground.h"
#include "data/VD_Item.h"
#include "data/VD_Job.h"
#include "data/VD_MonGroup.h"
#include "data/VD_Monster.h"
#include "data/VD_Player.h"
#include "data/VD_Skill.h"
#include "data/VD_Status.h"
#include "data/VD_Switch.h"
#include "data/VD_System.h"
#include "data/VD_Variable.h"
#include "data/VD_Vocabulary.h"

namespace qw {

TVekDataBase* VekDataBase = nullptr;

namespace {

template <class T>
void Publish(std::unique_ptr<T>& owned, T*& global) {
  owned = std::make_unique<T>();
  global = owned.get();
}

// Another database object may have published its own lists since; those stay published.
template <class T>
void Release(std::unique_ptr<T>& owned, T*& global) {
  if (global == owned.get()) {
    global = nullptr;
  }
  owned.reset();
}

[[noreturn]] void RaiseCannotOpen(const std::string& path) {
  throw EFOpenError("Cannot open file \"" + path + "\".");
}

// The signature is a length-prefixed string; any other length is refused before anything is allocated.
void ReadSignature(TStream& stream) {
  constexpr std::string_view expected(DataBaseSignature);
  std::array<char, expected.size()> bytes{};
  if (ReadVarUInt(stream) != expected.size()) {
    RaiseBadSignature();
  }
  stream.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  if (std::string_view(bytes.data(), bytes.size()) != expected) {
    RaiseBadSignature();
  }
}

}  // namespace

TVekDataBase::TVekDataBase() {
  Publish(FPlayer, VekPlayer);
  Publish(FSkill, VekSkill);
  Publish(FItem, VekItem);
  Publish(FMonster, VekMonster);
  Publish(FMonGroup, VekMonGroup);
  Publish(FGround, VekGround);
  Publish(FAttrib, VekAttrib);
  Publish(FStatus, VekStatus);
  Publish(FAnimation, VekAnimation);
  Publish(FChipSet, VekChipSet);
  Publish(FVocabulary, VekVocabulary);
  Publish(FSystem, VekSystem);
  Publish(FSwitch, VekSwitch);
  Publish(FVariable, VekVariable);
  Publish(FCommonEvent, VekCommonEvent);
  Publish(FJob, VekJob);
  Publish(FAnimation2, VekAnimation2);
  Publish(FBattle, VekBattle);
  Reset();
}

TVekDataBase::~TVekDataBase() {
  Release(FPlayer, VekPlayer);
  Release(FSkill, VekSkill);
  Release(FItem, VekItem);
  Release(FMonster, VekMonster);
  Release(FMonGroup, VekMonGroup);
  Release(FGround, VekGround);
  Release(FAttrib, VekAttrib);
  Release(FStatus, VekStatus);
  Release(FAnimation, VekAnimation);
  Release(FChipSet, VekChipSet);
  Release(FVocabulary, VekVocabulary);
  Release(FSystem, VekSystem);
  Release(FSwitch, VekSwitch);
  Release(FVariable, VekVariable);
  Release(FCommonEvent, VekCommonEvent);
  Release(FJob, VekJob);
  Release(FAnimation2, VekAnimation2);
  Release(FBattle, VekBattle);
}

void TVekDataBase::Reset() {
  FPlayer->Reset(1);
  FJob->Reset(1);
  FSkill->Reset(1);
  FItem->Reset(1);
  FMonster->Reset(1);
  FMonGroup->Reset(1);
  FGround->Reset(1);
  FAttrib->Reset(1);
  FStatus->Reset(1);
  FAnimation->Reset(1);
  FChipSet->Reset(1);
  FVocabulary->SetDefaults();
  FSystem->SetDefaults();
  FSwitch->Reset(1);
  FVariable->Reset(1);
  FCommonEvent->Reset(1);
  FAnimation2->Reset(1);
  FBattle->SetDefaults();
  CachedFileSize = 0;
  CachedFileAge = 0;
}

void TVekDataBase::LoadFromStream(TStream& stream) {
  ReadSignature(stream);
  // No end marker: the sections run to the end of the data.
  while (stream.Position() < stream.Size()) {
    const uint32_t id = ReadVarUInt(stream);
    const uint32_t length = ReadVarUInt(stream);
    const int64_t start = stream.Position();
    // A body reader stays inside its section, and whatever it consumed the next section starts at
    // start + length; the sum is 64-bit, so the position only moves forward, and a length past the end
    // ends the loop.
    TStreamView body(stream, start, length);
    LoadSection(id, body);
    stream.SetPosition(start + static_cast<int64_t>(length));
  }
}

void TVekDataBase::LoadSection(uint32_t id, TStream& body) {
  switch (id) {
    case dsPlayer:
      FPlayer->LoadFromStream(body);
      break;
    case dsSkill:
      FSkill->LoadFromStream(body);
      break;
    case dsItem:
      FItem->LoadFromStream(body);
      break;
    case dsMonster:
      FMonster->LoadFromStream(body);
      break;
    case dsMonGroup:
      FMonGroup->LoadFromStream(body);
      break;
    case dsGround:
      FGround->LoadFromStream(body);
      break;
    case dsAttrib:
      FAttrib->LoadFromStream(body);
      break;
    case dsStatus:
      FStatus->LoadFromStream(body);
      break;
    case dsAnimation:
      FAnimation->LoadFromStream(body);
      break;
    case dsChipSet:
      FChipSet->LoadFromStream(body);
      break;
    case dsVocabulary:
      FVocabulary->LoadFromStream(body);
      break;
    case dsSystem:
      FSystem->LoadFromStream(body);
      break;
    case dsSwitch:
      FSwitch->LoadFromStream(body);
      break;
    case dsVariable:
      FVariable->LoadFromStream(body);
      break;
    case dsCommonEvent:
      FCommonEvent->LoadFromStream(body);
      break;
    case dsBattle:
      FBattle->LoadFromStream(body);
      break;
    case dsJob:
      FJob->LoadFromStream(body);
      break;
    case dsAnimation2:
      FAnimation2->LoadFromStream(body);
      break;
    default:
      // Sections this player has no use for (26, 27, 28, 31 and any newer ones) are stepped over.
      break;
  }
}

void TVekDataBase::LoadFromFile(const std::string& path) {
  const std::string file = FileExists(path) ? path : ResolveGameFile(path);
  if (file.empty()) {
    RaiseCannotOpen(path);
  }
  // The file stream holds the whole file in memory, so the many small reads below never reach the disk.
  TFileStream stream(file, GameFileCeiling(gfDataBase));
  const int64_t age = FileAge(file);
  // Only the battle animations keep parsed records between loads; an unchanged file keeps them.
  if (stream.Size() != CachedFileSize || age != CachedFileAge) {
    Reset();
    CachedFileSize = stream.Size();
    CachedFileAge = age;
  }
  LoadFromStream(stream);
}

void TVekDataBase::Load() {
  // Only through the resolver: without a game folder nothing is found, not even in the working folder.
  const std::string path = GameFolder + DataBaseFileName;
  const std::string file = ResolveGameFile(path);
  if (file.empty()) {
    RaiseCannotOpen(path);
  }
  LoadFromFile(file);
}

}  // namespace qw
