#include "data/DataBaseObj.h"

#include <string_view>
#include <type_traits>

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

// Owns an object and publishes it through its global while it lives.
template <class T, T*& Global>
class TDataBaseSingletonOf : public TDataBaseSingleton {
 public:
  explicit TDataBaseSingletonOf(uint32_t sectionId) : TDataBaseSingleton(sectionId) {
    Global = FObject.get();
  }
  // Another database object may have published its own since; that one stays published.
  ~TDataBaseSingletonOf() override {
    if (Global == FObject.get()) {
      Global = nullptr;
    }
  }
  void Reset() override {
    if constexpr (std::is_base_of_v<TCatalog, T>) {
      FObject->Reset(1);
    } else {
      FObject->SetDefaults();
    }
  }
  void LoadFromStream(TStream& stream) override { FObject->LoadFromStream(stream); }

 private:
  std::unique_ptr<T> FObject = std::make_unique<T>();
};

template <uint32_t SectionId, class T, T*& Global>
std::unique_ptr<TDataBaseSingleton> MakeSingleton() {
  return std::make_unique<TDataBaseSingletonOf<T, Global>>(SectionId);
}

template <class T, T*& Global>
TGlobalRestorer SaveGlobal() {
  T* const saved = Global;
  return [saved] { Global = saved; };
}

template <uint32_t SectionId, class T, T*& Global>
constexpr TDataBaseTableRow Row() {
  return {SectionId, &MakeSingleton<SectionId, T, Global>, &SaveGlobal<T, Global>};
}

constexpr std::array<TDataBaseTableRow, DataBaseSectionIds.size()> kTable{
    Row<dsPlayer, TVekPlayer, VekPlayer>(),
    Row<dsSkill, TVekSkill, VekSkill>(),
    Row<dsItem, TVekItem, VekItem>(),
    Row<dsMonster, TVekMonster, VekMonster>(),
    Row<dsMonGroup, TVekMonGroup, VekMonGroup>(),
    Row<dsGround, TVekGround, VekGround>(),
    Row<dsAttrib, TVekAttrib, VekAttrib>(),
    Row<dsStatus, TVekStatus, VekStatus>(),
    Row<dsAnimation, TVekAnimation, VekAnimation>(),
    Row<dsChipSet, TVekChipSet, VekChipSet>(),
    Row<dsVocabulary, TVekVocabulary, VekVocabulary>(),
    Row<dsSystem, TVekSystem, VekSystem>(),
    Row<dsSwitch, TVekSwitch, VekSwitch>(),
    Row<dsVariable, TVekVariable, VekVariable>(),
    Row<dsCommonEvent, TVekCommonEvent, VekCommonEvent>(),
    Row<dsBattle, TVekBattle, VekBattle>(),
    Row<dsJob, TVekJob, VekJob>(),
    Row<dsAnimation2, TVekAnimation2, VekAnimation2>(),
};

constexpr bool TableFollowsSectionIds() {
  for (size_t i = 0; i < kTable.size(); ++i) {
    if (kTable[i].SectionId != DataBaseSectionIds[i]) {
      return false;
    }
  }
  return true;
}
static_assert(TableFollowsSectionIds(), "the table holds the sections of DataBaseSectionIds, in order");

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

std::span<const TDataBaseTableRow> DataBaseTable() {
  return kTable;
}

TVekDataBase::TVekDataBase() {
  FSingletons.reserve(kTable.size());
  for (const TDataBaseTableRow& row : kTable) {
    FSingletons.push_back(row.Make());
  }
  Reset();
}

TVekDataBase::~TVekDataBase() {
  while (!FSingletons.empty()) {
    FSingletons.pop_back();
  }
}

TDataBaseSingleton* TVekDataBase::FindSection(uint32_t sectionId) const {
  for (const auto& singleton : FSingletons) {
    if (singleton->SectionId == sectionId) {
      return singleton.get();
    }
  }
  return nullptr;
}

void TVekDataBase::Reset() {
  for (const auto& singleton : FSingletons) {
    singleton->Reset();
  }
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
    // Sections this player has no use for (26, 27, 28, 31 and any newer ones) are stepped over.
    if (TDataBaseSingleton* section = FindSection(id)) {
      TStreamView body(stream, start, length);
      section->LoadFromStream(body);
    }
    stream.SetPosition(start + static_cast<int64_t>(length));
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
