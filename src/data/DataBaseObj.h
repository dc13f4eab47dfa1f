// The game database: every game-wide definition (heroes, skills, items, monsters, troops, terrains,
// attributes, conditions, battle animations, tile sets, vocabulary, system settings, switch and variable
// names, common events, job classes, hero battle-animation sets, battle settings), read from the game
// folder's "QWGAME.vkd".
//
// The file is the signature string "VekDataBase", then sections up to the end of the file: a section id,
// a body length and the body, all integers variable-length. Each known section is read into the list or
// record it names; unknown sections are stepped over by their length.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/Streams.h"

namespace qw {

class TVekPlayer;
class TVekSkill;
class TVekItem;
class TVekMonster;
class TVekMonGroup;
class TVekGround;
class TVekAttrib;
class TVekStatus;
class TVekAnimation;
class TVekChipSet;
class TVekVocabulary;
class TVekSystem;
class TVekSwitch;
class TVekVariable;
class TVekCommonEvent;
class TVekJob;
class TVekAnimation2;
class TVekBattle;

inline constexpr const char* DataBaseFileName = "QWGAME.vkd";
inline constexpr const char* DataBaseSignature = "VekDataBase";

// Section ids of the database file.
enum TDataBaseSectionId : uint32_t {
  dsPlayer = 11,
  dsSkill = 12,
  dsItem = 13,
  dsMonster = 14,
  dsMonGroup = 15,
  dsGround = 16,
  dsAttrib = 17,
  dsStatus = 18,
  dsAnimation = 19,
  dsChipSet = 20,
  dsVocabulary = 21,
  dsSystem = 22,
  dsSwitch = 23,
  dsVariable = 24,
  dsCommonEvent = 25,
  dsBattle = 29,
  dsJob = 30,
  dsAnimation2 = 32,
};

// The sections the database reads, in ascending id order.
inline constexpr std::array<uint32_t, 18> DataBaseSectionIds{
    dsPlayer, dsSkill,    dsItem,        dsMonster, dsMonGroup,   dsGround,
    dsAttrib, dsStatus,   dsAnimation,   dsChipSet, dsVocabulary, dsSystem,
    dsSwitch, dsVariable, dsCommonEvent, dsBattle,  dsJob,        dsAnimation2};

// One list or record the database owns: its section id, its reset and its reader. The object is
// published through its global while it lives; freeing it clears the global only when the global still
// names it (another database object may have published its own since).
class TDataBaseSingleton {
 public:
  explicit TDataBaseSingleton(uint32_t sectionId) : SectionId(sectionId) {}
  virtual ~TDataBaseSingleton() = default;
  TDataBaseSingleton(const TDataBaseSingleton&) = delete;
  TDataBaseSingleton& operator=(const TDataBaseSingleton&) = delete;

  // A list holds one default entry with id 1, a record its defaults.
  virtual void Reset() = 0;
  virtual void LoadFromStream(TStream& stream) = 0;

  const uint32_t SectionId;
};

// Puts a global back at the value it had when the restorer was made.
using TGlobalRestorer = std::function<void()>;

// A row of the database's table: a section id, what makes its owner (creating and publishing the object)
// and what saves its global (so that guards can put back the globals they found).
struct TDataBaseTableRow {
  uint32_t SectionId;
  std::unique_ptr<TDataBaseSingleton> (*Make)();
  TGlobalRestorer (*SaveGlobal)();
};

// The eighteen rows, in ascending section id order (the order of DataBaseSectionIds): the order of
// creation and reset; freeing runs backwards.
std::span<const TDataBaseTableRow> DataBaseTable();

// Owns the eighteen database lists and records and publishes each through its global (VekPlayer,
// VekSkill, ... in the record units); other code reaches them only through those globals. Main thread.
class TVekDataBase {
 public:
  // Creates every list and record in table order, publishes them, then resets them.
  TVekDataBase();
  // Frees them in reverse table order; a global still pointing at one of ours becomes nullptr.
  ~TVekDataBase();
  TVekDataBase(const TVekDataBase&) = delete;
  TVekDataBase& operator=(const TVekDataBase&) = delete;

  // Every list holds one default record with id 1, every record its defaults; the cached file size and
  // age become 0.
  void Reset();
  // Reads the file format from the stream's position. Raises EReadError with the bad-signature message
  // before reading any section when the signature is not "VekDataBase" byte for byte, and EReadError when
  // the data ends inside a section header or a record; the list being read is then left empty.
  void LoadFromStream(TStream& stream);
  // Loads the file, first resetting everything unless the file has the size and last-write time of the
  // last load that reset. path is a real path, or a game path (resolved as ResolveGameFile does) when
  // no file has that real path. Raises EFOpenError when no file is found.
  void LoadFromFile(const std::string& path);
  // Loads GameFolder + "QWGAME.vkd", found through the game file resolver.
  void Load();

  // The owned singletons in table order.
  const std::vector<std::unique_ptr<TDataBaseSingleton>>& Singletons() const { return FSingletons; }
  // The singleton read from this section; nullptr for sections this player steps over.
  TDataBaseSingleton* FindSection(uint32_t sectionId) const;

  // Size and last-write time (FileAge, nanoseconds) of the file at the last load that reset; 0 after
  // Reset.
  int64_t CachedFileSize = 0;
  int64_t CachedFileAge = 0;

 private:
  std::vector<std::unique_ptr<TDataBaseSingleton>> FSingletons;
};

// The program's database; created, loaded and freed by start-up.
extern TVekDataBase* VekDataBase;

}  // namespace qw
