/*
 * Derives a hero's names, looks, parameters and battle traits from the database entry of its id,
 * overlaid with the overrides and bonuses kept in the item. Curves, ranks and experience come from
 * the class once ClassOverride names a known one; names, looks and the maximum level stay the
 * hero's. Levels follow experience: GainExp and LoseExp change Exp first, walk Level after it,
 * then cut HP and SP to the new maxima. Equip trades items with the party's inventory and updates
 * the statuses armor grants, whereas SetEquipment only writes the slots. ChangeClass combines all
 * of these and depends on their order.
 */
#include "world/VGD_Player.h"

#include <algorithm>
#include <cstdio>

#include "data/HelperUtils.h"
#include "data/VD_Battle.h"
#include "data/VD_Item.h"
#include "data/VD_Job.h"
#include "data/VD_Player.h"
#include "data/VD_Skill.h"
#include "data/VD_Status.h"
#include "data/VD_System.h"
#include "data/VD_Vocabulary.h"
#include "world/UnitContext.h"

namespace qw {

// ---- Rules ----

int32_t ExpForLevel(int32_t base, int32_t inflation, int32_t correction, int32_t level) {
  // Level 1 and anything below it costs nothing, which LowerLevel relies on when it aims below the
  // first level.
  if (level < 2) {
    return 0;
  }
  // v_k = d * B + d * C + I * k * (k + 1) / 2 is monotonic in k, so the first v_k past the cap is
  // found among v_1 and v_d; exact in 128 bits for every 32-bit input.
  const __int128 d = level - 1;
  // With base 30, inflation 30, correction 0 and level 3, d is 2, fixed is 60 and last is 60 + 30
  // * 3 = 150.
  const __int128 fixed = d * base + d * correction;
  const __int128 first = fixed + __int128{inflation};
  const __int128 last = fixed + __int128{inflation} * d * (d + 1) / 2;
  // With a negative inflation the sum can pass the cap at the first step and be under it again at
  // the last; the result is the cap all the same.
  if (first > kMaxExp || last > kMaxExp) {
    return kMaxExp;
  }
  // The lower bound keeps the narrowing cast exact for strongly negative curves. A negative result
  // is possible.
  if (last < INT32_MIN) {
    return INT32_MIN;
  }
  return static_cast<int32_t>(last);
}

// Works on the first six entries and leaves the seventh alone. When adding, the first entry below
// 1 is the free place: adding 5 to {1, 2, 0, -1, -1, -1} gives {1, 2, 5, 0, -1, -1}. A command
// already in front of that place, or a full list, changes nothing.
void EditCommandList(std::array<int32_t, 7>& commands, int32_t commandId, bool add) {
  if (add) {
    for (int32_t i = 0; i < 6; ++i) {
      if (commands[i] == commandId) {
        return;
      }
      if (commands[i] < 1) {
        commands[i] = commandId;
        if (i + 1 < 6) {
          commands[i + 1] = 0;
        }
        return;
      }
    }
    return;
  }
  // Removing command 0 means removing all of them: a 0 in front, then -1 in the other five.
  if (commandId == 0) {
    for (int32_t i = 0; i < 6; ++i) {
      commands[i] = -1;
    }
    commands[0] = 0;
    return;
  }
  for (int32_t i = 0; i < 6; ++i) {
    if (commands[i] == commandId) {
      // The later entries move up by one and the sixth becomes -1, so {1, 2, 5, 0, -1, -1} without
      // 2 is {1, 5, 0, -1, -1, -1}.
      for (int32_t j = i; j < 6; ++j) {
        commands[j] = j + 1 < 6 ? commands[j + 1] : -1;
      }
      return;
    }
  }
}

// For a skill only the factor counts. An attack multiplies the weapon's repeats plus one, the
// doubling and the factor: repeat 1 with a dual attack and factor 3 gives 2 * 2 * 3 = 12. A
// negative repeat counts as 0 and a factor below 1 as 1.
int32_t HitTotalOf(bool skill, int32_t weaponRepeat, bool dualAttack, int32_t factor) {
  factor = std::max(1, factor);
  if (skill) {
    return std::max(1, factor);
  }
  // The largest product is 2^31 * 2 * (2^31 - 1), which still fits 64 bits, so saturating
  // afterwards is enough.
  const int64_t hits = (int64_t{std::max(0, weaponRepeat)} + 1) * (dualAttack ? 2 : 1) * factor;
  return SaturateToInt32(hits);
}

// ---- Helpers ----

namespace {

// One shared hero with id 0, built on first use, lets Hero return a reference even without a
// database entry.
const TVekPlayerItem& DefaultHero() {
  static const TVekPlayerItem hero(0);
  return hero;
}

// The complement of a number never equals it: 5 gives -6 and 0 gives -1. No value can therefore
// pass for the default.
void AlwaysInteger(TCatalogVarData& d, int32_t* field) {
  // A default that differs from the value makes the writer keep the chunk.
  d.SetInteger(field, ~*field);
}

// Low byte first: the bytes 0x2C, 0x01 read as 300. The index is not checked, so callers must keep
// it below the number of pairs.
int32_t Uint16At(const THeapBlock& block, int32_t index) {
  const size_t at = static_cast<size_t>(index) * 2;
  return block[at] | (block[at + 1] << 8);
}

// Null stands for an empty slot, a missing database and an unknown id alike, so callers test one
// thing.
const TVekItemItem* FindItem(int32_t itemId) {
  return itemId > 0 && VekItem ? VekItem->FindById(itemId) : nullptr;
}

// Relies on the armor kinds lying in one unbroken run from ikShield to ikAccessory; a kind added
// between them would count as armor.
bool IsArmorKind(uint8_t kind) {
  return kind >= ikShield && kind <= ikAccessory;
}

}  // namespace

// ---- Item ----

TVekgPlayerItem::TVekgPlayerItem(int32_t id) : TVekgUnitItem(id) {
  for (int32_t i = 0; i < kPoseCount * 2; ++i) {
    PoseSheets.push_back(std::make_unique<TTavlenSheet>());
    PoseSheets.back()->ColorKey = true;
  }
  for (int32_t i = 0; i < kWeaponSheets; ++i) {
    WeaponSheets.push_back(std::make_unique<TTavlenSheet>());
    WeaponSheets.back()->ColorKey = true;
  }
  PoseGraphic = std::make_unique<TVekAnimationGraphic>();
  // This comes last because the defaults depend on the Id set by the base constructor. Called from
  // a constructor, it runs this class's version even if a class derives from it.
  SetDefaults();
}

TVekgPlayerItem::~TVekgPlayerItem() = default;

// Looked up anew at each call and never null, so callers may read fields without a test.
const TVekPlayerItem& TVekgPlayerItem::Hero() const {
  const TVekPlayerItem* hero = VekPlayer ? VekPlayer->FindById(Id) : nullptr;
  return hero ? *hero : DefaultHero();
}

// The class's traits count only while ClassOverride is above 0 and names an entry in the class
// database; otherwise the hero's own apply. Experience curves, parameters and ranks all pass
// through here.
const TVekHeroTraits& TVekgPlayerItem::Traits() const {
  if (ClassOverride > 0 && VekJob) {
    if (const TVekJobItem* job = VekJob->FindById(ClassOverride)) {
      return *job;
    }
  }
  return Hero();
}

// One table serves both directions. The ids are the chunk ids of the saved data, so renumbering a
// case breaks existing saves.
void TVekgPlayerItem::DescribeField(int32_t id, TCatalogVarData& d, bool reading) {
  switch (id) {
    case 1:
      d.SetString(&NameOverride, false);
      break;
    case 2:
      d.SetString(&TitleOverride, false);
      break;
    case 11:
      d.SetString(&SpriteName, true);
      break;
    case 12:
      d.SetInteger(&SpriteIndex, 0);
      break;
    case 13:
      d.SetInteger(&SpriteTransparency, 0);
      break;
    case 21:
      d.SetString(&FaceName, true);
      break;
    case 22:
      d.SetInteger(&FaceIndex, 0);
      break;
    case 31:
      AlwaysInteger(d, &Level);
      break;
    case 32:
      AlwaysInteger(d, &Exp);
      break;
    case 33:
      AlwaysInteger(d, &MaxHpBonus);
      break;
    case 34:
      AlwaysInteger(d, &MaxSpBonus);
      break;
    case 41:
      d.SetInteger(&AttackBonus, 0);
      break;
    case 42:
      d.SetInteger(&DefenseBonus, 0);
      break;
    case 43:
      d.SetInteger(&SpiritBonus, 0);
      break;
    case 44:
      d.SetInteger(&AgilityBonus, 0);
      break;
    case 51:
      AlwaysInteger(d, &SkillCountField);
      break;
    case 52:
      // Two bytes go out for each skill. SkillCount rather than the raw field is used, so the
      // writer never asks for more bytes than the block holds.
      d.SetHeapBlock(&SkillBytes, reading ? 0 : SkillCount() * 2);
      break;
    case 61:
      d.SetBlock(Equipment, sizeof Equipment);
      break;
    case 71:
      AlwaysInteger(d, &Hp);
      break;
    case 72:
      AlwaysInteger(d, &Sp);
      break;
    case 80:
      BattleCommands.Describe(d);
      break;
    case 81:
      d.SetInteger(&StatusTurnCount, 0);
      break;
    case 82:
      d.SetHeapBlock(&StatusTurnBytes, reading ? 0 : StatusCount() * 2);
      break;
    case 83:
      d.SetByte(&CommandsChanged, 0);
      break;
    case 90:
      d.SetInteger(&ClassOverride, -1);
      break;
    case 91:
      d.SetInteger(&Row, 0);
      break;
    case 92:
      // The default is the hero's own flag, the same source SetDefaults uses, so a chunk left out
      // for being equal agrees with a fresh item. The three flags below follow the same rule.
      d.SetByte(&TwoWeapons, Hero().TwoWeapons);
      break;
    case 93:
      d.SetByte(&LockEquipment, Hero().LockEquipment);
      break;
    case 94:
      d.SetByte(&AutoBattle, Hero().AutoBattle);
      break;
    case 95:
      d.SetByte(&StrongDefense, Hero().StrongDefense);
      break;
    case 96:
      d.SetInteger(&BattlerAnimation, 0);
      break;
    default:
      break;
  }
}

// SkillCount already takes the smaller of field and block, so the field is corrected first and the
// block cut to match: a count of 10 with 7 bytes becomes 3 skills in 6 bytes.
void TVekgPlayerItem::LoadFromStream(TStream& stream) {
  TVekgUnitItem::LoadFromStream(stream);
  // A damaged save may give counts its blocks do not hold, or a level outside the curves.
  SkillCountField = SkillCount();
  SkillBytes.resize(static_cast<size_t>(SkillCountField) * 2);
  StatusTurnCount = StatusCount();
  StatusTurnBytes.resize(static_cast<size_t>(StatusTurnCount) * 2);
  // Level and Exp are limited separately; neither is recomputed from the other here.
  Level = Clamp(Level, 1, kMaxCurveLevel);
  Exp = Clamp(Exp, 0, kMaxExp);
}

// The order matters: Level precedes the experience, HP and SP read from it, TwoWeapons precedes
// the check of the initial equipment, and the skill block is emptied before the starting skills go
// in.
void TVekgPlayerItem::SetDefaults() {
  TVekgUnitItem::SetDefaults();
  const TVekPlayerItem& hero = Hero();
  NameOverride = kDatabaseNameMark;
  TitleOverride = kDatabaseNameMark;
  SpriteName.clear();
  SpriteIndex = 0;
  SpriteTransparency = 0;
  FaceName.clear();
  FaceIndex = 0;
  Level = Clamp(hero.InitialLevel, 1, kMaxCurveLevel);
  Exp = GetExpForLevel(Level);
  Hp = hero.GetParameter(pkMaxHp, Level);
  Sp = hero.GetParameter(pkMaxSp, Level);
  TwoWeapons = hero.TwoWeapons;
  LockEquipment = hero.LockEquipment;
  AutoBattle = hero.AutoBattle;
  StrongDefense = hero.StrongDefense;
  MaxHpBonus = MaxSpBonus = AttackBonus = DefenseBonus = SpiritBonus = AgilityBonus = 0;
  SkillCountField = 0;
  SkillBytes.clear();
  BattlerAnimation = 0;
  CommandsChanged = 0;
  // While CommandsChanged is 0, GetBattleCommand reads the hero's list, so these entries are only
  // placeholders.
  for (int32_t& command : BattleCommands.Ids) {
    command = -1;
  }
  std::fill(std::begin(Equipment), std::end(Equipment), 0);
  Gauge = 0;
  SkillSnapshot.clear();
  ClassChanged = false;
  BattleItems.clear();
  BattleAuto = false;
  Prepared = false;
  ResetBattleState();
  for (const auto& entry : hero.Skills.Items()) {
    const auto& learning = static_cast<const TVekLearningItem&>(*entry);
    // Everything up to the starting level is learned at once; a hero starting at level 5 gets the
    // entries for levels 1 to 5.
    if (learning.Level <= Level) {
      LearnSkill(learning.SkillId);
    }
  }
  for (int32_t slot = 0; slot < kSlots; ++slot) {
    const int32_t itemId = hero.GetInitialEquipment(slot);
    if (itemId != 0 && CanEquip(slot, itemId)) {
      // The slot is written directly, not through Equip, because initial equipment must not be
      // taken from the party's inventory.
      Equipment[slot] = static_cast<uint16_t>(itemId);
      if (const TVekItemItem* item = FindItem(itemId)) {
        if (item->IsArmor() && item->StatusReversed == 1) {
          // Outside battle only the persistent statuses are granted; ApplyEquipmentStatuses grants
          // the others.
          GrantArmorStatuses(*item, !InBattleScene());
        }
      }
    }
  }
}

// Clears the pose, projectile and strike fields only. HP, SP, the gauge, the battle items and
// Prepared keep their values, so those need their own reset.
void TVekgPlayerItem::ResetBattleState() {
  PoseAnimationId = -1;
  PoseFrame = 0;
  PoseMotion = 0xFF;
  PoseCell = 0;
  MovementType = 0;
  Afterimages = 0;
  Trail = {};
  WeaponRepeat = 0;
  Ranged = false;
  ProjectilePath = 0;
  RangedTarget = 0;
  ProjectileSpeed = 0;
  FlightTime = 20;
  ProjectileX = {};
  ProjectileY = {};
  CurrentHand = 0;
  HitCount = 0;
  HitTotal = 0;
  LastCommand = 0;
  RepeatCommand = 0;
  RepeatFactor = 1;
}

// ---- Names and looks ----

void TVekgPlayerItem::GetName(std::string& name) const {
  // The mark stands for the database name, which is read at each call rather than copied into the
  // item.
  name = NameOverride == kDatabaseNameMark ? Hero().Name : NameOverride;
}

void TVekgPlayerItem::SetName(const std::string& name) {
  // Setting the database name stores the mark, not a copy, and so undoes an earlier change.
  NameOverride = name == Hero().Name ? kDatabaseNameMark : name;
}

void TVekgPlayerItem::GetTitle(std::string& title) const {
  // Titles use the same mark and the same rule as names.
  title = TitleOverride == kDatabaseNameMark ? Hero().Title : TitleOverride;
}

void TVekgPlayerItem::SetTitle(const std::string& title) {
  TitleOverride = title == Hero().Title ? kDatabaseNameMark : title;
}

void TVekgPlayerItem::GetSpriteName(std::string& name) const {
  // An empty SpriteName means that name, index and transparency all come from the hero. The three
  // getters must test the same field, or they would mix two sprites.
  name = SpriteName.empty() ? Hero().SpriteName : SpriteName;
}

int32_t TVekgPlayerItem::GetSpriteIndex() const {
  return SpriteName.empty() ? Hero().SpriteIndex : SpriteIndex;
}

int32_t TVekgPlayerItem::GetSpriteTransparency() const {
  // The database holds a flag and the item a number, so the flag is turned into the 3 or 0 that
  // SetSprite stores.
  if (SpriteName.empty()) {
    return Hero().SpriteTransparent ? 3 : 0;
  }
  return SpriteTransparency;
}

void TVekgPlayerItem::SetSprite(const std::string& name, int32_t index, bool transparent) {
  const TVekPlayerItem& hero = Hero();
  // A sprite equal to the hero's in all three parts is stored as no override. If just the index
  // differs, the name is still stored, since the getters go by the name.
  if (name == hero.SpriteName && index == hero.SpriteIndex && transparent == (hero.SpriteTransparent != 0)) {
    SpriteName.clear();
    SpriteIndex = 0;
    SpriteTransparency = 0;
    return;
  }
  SpriteName = name;
  SpriteIndex = index;
  SpriteTransparency = transparent ? 3 : 0;
}

void TVekgPlayerItem::GetFaceName(std::string& name) const {
  // FaceName decides for the index too, as SpriteName does for the sprite.
  name = FaceName.empty() ? Hero().FaceName : FaceName;
}

int32_t TVekgPlayerItem::GetFaceIndex() const {
  return FaceName.empty() ? Hero().FaceIndex : FaceIndex;
}

void TVekgPlayerItem::SetFace(const std::string& name, int32_t index) {
  const TVekPlayerItem& hero = Hero();
  // Going back to the hero's own face drops the override.
  if (name == hero.FaceName && index == hero.FaceIndex) {
    FaceName.clear();
    FaceIndex = 0;
    return;
  }
  FaceName = name;
  FaceIndex = index;
}

int32_t TVekgPlayerItem::GetBattlerAnimation() const {
  // 0 means no animation of its own, so a class whose animation is 0 also ends up with the hero's.
  return BattlerAnimation != 0 ? BattlerAnimation : Hero().BattlerAnimation;
}

// ---- Parameters ----

int32_t TVekgPlayerItem::Curve(int32_t kind, int32_t level) const {
  return Traits().GetParameter(kind, level);
}

int32_t TVekgPlayerItem::GetMaxHp() const {
  // The sum is made in 64 bits and then limited: a curve value of 9500 with a bonus of 800 gives
  // 9999. HP has a floor of 1, while the maximum SP may be 0.
  return Clamp(SaturateToInt32(int64_t{Curve(pkMaxHp, Level)} + MaxHpBonus), 1, 9999);
}

int32_t TVekgPlayerItem::GetMaxSp() const {
  return Clamp(SaturateToInt32(int64_t{Curve(pkMaxSp, Level)} + MaxSpBonus), 0, 999);
}

// Kind must be 2 to 5, attack to agility: the gains of an item are indexed by kind - 2, so 0 or 1
// would read outside the array. A curve value of 50, a bonus of -10 and a sword's 15 give 55.
int32_t TVekgPlayerItem::BaseParameter(int32_t kind) const {
  const int32_t bonuses[6] = {MaxHpBonus, MaxSpBonus, AttackBonus, DefenseBonus, SpiritBonus, AgilityBonus};
  int64_t sum = int64_t{Curve(kind, Level)} + bonuses[kind];
  for (int32_t slot = 0; slot < kSlots; ++slot) {
    if (const TVekItemItem* item = SlotItem(slot)) {
      const int32_t gains[4] = {item->AttackBonus, item->DefenseBonus, item->SpiritBonus, item->AgilityBonus};
      sum += gains[kind - 2];
    }
  }
  return Clamp(SaturateToInt32(sum), 1, 999);
}

// Any kind outside 0 to 4 gives the agility bonus, so callers check the range themselves.
int32_t& TVekgPlayerItem::BonusOf(int32_t kind) {
  switch (kind) {
    case 0:
      return MaxHpBonus;
    case 1:
      return MaxSpBonus;
    case 2:
      return AttackBonus;
    case 3:
      return DefenseBonus;
    case 4:
      return SpiritBonus;
    default:
      return AgilityBonus;
  }
}

// The bonus is limited on its own, before the curve is added: 9500 plus 700 for the maximum HP
// stays at 9999, and the excess is lost. A later reduction starts from the limited value.
void TVekgPlayerItem::AddParameterBonus(int32_t kind, int32_t amount) {
  if (kind >= 0 && kind <= 5) {
    const int32_t limit = kind == 0 ? 9999 : 999;
    int32_t& bonus = BonusOf(kind);
    bonus = Clamp(SaturateToInt32(int64_t{bonus} + amount), -limit, limit);
  }
  // A lower maximum must pull the current value down with it, so HP and SP are cut after each
  // change.
  CutHpSp();
}

void TVekgPlayerItem::SubParameterBonus(int32_t kind, int32_t amount) {
  // Negated in 64 bits, because the smallest 32-bit number has no positive counterpart.
  AddParameterBonus(kind, SaturateToInt32(-int64_t{amount}));
}

int32_t TVekgPlayerItem::GetParameterTotal() const {
  return GetAttack() + GetDefense() + GetSpirit() + GetAgility();
}

// Only ever lowers the values: a higher maximum does not heal.
void TVekgPlayerItem::CutHpSp() {
  Hp = std::min(Hp, GetMaxHp());
  Sp = std::min(Sp, GetMaxSp());
}

int32_t TVekgPlayerItem::GetAttributeRank(int32_t attributeId) const {
  int32_t rank = Traits().GetAttribRank(attributeId);
  for (int32_t slot = 0; slot < kSlots; ++slot) {
    const TVekItemItem* item = SlotItem(slot);
    if (item && item->Kind != ikWeapon && item->GetAttribFlag(attributeId)) {
      ++rank;
      // One piece is enough: however many carry the attribute, the rank rises by one at most. A
      // base rank of 2 with two such pieces gives 3.
      break;
    }
  }
  return Clamp(rank, 0, 4);
}

int32_t TVekgPlayerItem::StatusRankCount() const {
  return Traits().StatusRanks.Count;
}

int32_t TVekgPlayerItem::GetStatusRank(int32_t statusId) const {
  // Statuses beyond the stored rank table take rank 2.
  if (statusId < 1 || statusId > StatusRankCount()) {
    return 2;
  }
  return Traits().GetStatusRank(statusId);
}

// ---- Levels ----

int32_t TVekgPlayerItem::GetExpForLevel(int32_t level) const {
  // The curve is the class's when one is set, so the same level can need a different total after a
  // class change.
  const TVekHeroTraits& traits = Traits();
  return ExpForLevel(traits.ExpBase, traits.ExpInflation, traits.ExpCorrection, level);
}

int32_t TVekgPlayerItem::GetMaxLevel() const {
  // Taken from the hero even when a class is set, and held within the range of the curves.
  return Clamp(Hero().MaxLevel, 1, kMaxCurveLevel);
}

// Both ends of the range are included, and a range whose start is past its end is empty. With
// levelOneToo the entries for level 1 are learned as well, wherever the range starts.
void TVekgPlayerItem::LearnFromList(int32_t fromLevel, int32_t toLevel, bool levelOneToo, bool showMessages) {
  const TCatalog* entries = &Hero().Skills;
  if (ClassOverride > 0 && VekJob) {
    if (const TVekJobItem* job = VekJob->FindById(ClassOverride)) {
      entries = &job->Skills;
    }
  }
  for (const auto& entry : entries->Items()) {
    const auto& learning = static_cast<const TVekLearningItem&>(*entry);
    const bool inRange = learning.Level >= fromLevel && learning.Level <= toLevel;
    if (!inRange && !(levelOneToo && learning.Level == 1)) {
      continue;
    }
    LearnSkill(learning.SkillId);
    // The message is posted for each matching entry, also for a skill the hero already had.
    if (showMessages) {
      const TVekSkillItem* skill = VekSkill ? VekSkill->FindById(learning.SkillId) : nullptr;
      const std::string name = skill ? skill->Name : std::string();
      AddPoolMessage(name + (VekVocabulary ? VekVocabulary->Term(vtSkillLearnt) : std::string()));
    }
  }
}

// The experience is limited first and Level then follows it upward. A negative amount lowers Exp
// but not Level; LoseExp is the method that walks down.
void TVekgPlayerItem::GainExp(int32_t amount, bool showMessages) {
  Exp = Clamp(SaturateToInt32(int64_t{Exp} + amount), 0, kMaxExp);
  const int32_t old = Level;
  // Several levels can be gained in one call. At the maximum level the loop stops, though Exp may
  // go on growing.
  while (GetExpForLevel(Level + 1) <= Exp && Level < GetMaxLevel()) {
    ++Level;
  }
  // During a class change this also runs when no level was gained, so a hero who stays at level 1
  // still learns the class's first skills.
  if (Level > old || ClassChanged) {
    if (showMessages) {
      std::string name;
      GetName(name);
      char level[16];
      std::snprintf(level, sizeof level, "%d", Level);
      const std::string levelWord = VekVocabulary ? VekVocabulary->Term(vtLevel) : std::string();
      const std::string upWord = VekVocabulary ? VekVocabulary->Term(vtLevelUp) : std::string();
      AddPoolMessage(name + "  " + levelWord + "\001" + level + "\001" + upWord);
    }
    // The range below starts at old + 1 and would miss the entries for level 1, which a new class
    // has to teach as well.
    const bool classEntries = ClassChanged && ClassOverride > 0;
    LearnFromList(old + 1, Level, classEntries, showMessages);
    if (showMessages) {
      // An empty message closes the group for this hero.
      AddPoolMessage(std::string());
    }
  }
  CutHpSp();
}

// Skills learned at the lost levels stay, and Level never goes under 1. As the loop only goes
// down, a negative amount would raise Exp without raising Level.
void TVekgPlayerItem::LoseExp(int32_t amount) {
  Exp = Clamp(SaturateToInt32(int64_t{Exp} - amount), 0, kMaxExp);
  while (Level > 1 && Exp < GetExpForLevel(Level)) {
    --Level;
  }
  CutHpSp();
}

// Sets the experience to exactly what the target level needs, so progress beyond the current
// level's threshold is not carried over. From level 5, 2 levels up means the total for level 7;
// GainExp then stops at the maximum level.
void TVekgPlayerItem::RaiseLevel(int32_t levels, bool showMessages) {
  const int64_t target = GetExpForLevel(SaturateToInt32(int64_t{Level} + levels));
  GainExp(SaturateToInt32(target - Exp), showMessages);
}

// From level 5, 3 levels down means the total for level 2. A target below 2 needs 0 experience.
void TVekgPlayerItem::LowerLevel(int32_t levels) {
  const int64_t target = GetExpForLevel(SaturateToInt32(int64_t{Level} - levels));
  LoseExp(SaturateToInt32(Exp - target));
}

// ---- Skills ----

int32_t TVekgPlayerItem::SkillCount() const {
  // The count and the block can disagree in loaded data, so the smaller wins and a negative count
  // is 0: a field of 5 with 6 bytes gives 3.
  return std::max(0, std::min<int32_t>(SkillCountField, static_cast<int32_t>(SkillBytes.size() / 2)));
}

int32_t TVekgPlayerItem::GetSkill(int32_t index) const {
  if (index < 0 || index >= SkillCount()) {
    return 0;
  }
  return Uint16At(SkillBytes, index);
}

std::vector<int32_t> TVekgPlayerItem::GetSkills() const {
  std::vector<int32_t> skills;
  for (int32_t i = 0; i < SkillCount(); ++i) {
    skills.push_back(GetSkill(i));
  }
  return skills;
}

// Replaces the block and the count together, keeping the given order. It neither sorts nor drops
// duplicates, and stores the low 16 bits of each id.
void TVekgPlayerItem::SetSkills(const std::vector<int32_t>& skills) {
  SkillBytes.clear();
  for (int32_t id : skills) {
    SkillBytes.push_back(static_cast<uint8_t>(id & 0xFF));
    SkillBytes.push_back(static_cast<uint8_t>((id >> 8) & 0xFF));
  }
  SkillCountField = static_cast<int32_t>(skills.size());
}

void TVekgPlayerItem::LearnSkill(int32_t skillId) {
  std::vector<int32_t> skills = GetSkills();
  // The list is kept ascending: learning 5 with {3, 7} inserts before 7 and gives {3, 5, 7}. A
  // known skill is found at the same position and nothing changes.
  const auto at = std::find_if(skills.begin(), skills.end(), [&](int32_t id) { return id >= skillId; });
  if (at != skills.end() && *at == skillId) {
    return;
  }
  skills.insert(at, skillId & 0xFFFF);
  SetSkills(skills);
}

void TVekgPlayerItem::ForgetSkill(int32_t skillId) {
  std::vector<int32_t> skills = GetSkills();
  // Removes each occurrence, so a duplicate from loaded data goes too; the block is rewritten only
  // if something was found.
  const auto end = std::remove(skills.begin(), skills.end(), skillId);
  if (end != skills.end()) {
    skills.erase(end, skills.end());
    SetSkills(skills);
  }
}

bool TVekgPlayerItem::HasSkill(int32_t skillId) const {
  for (int32_t i = 0; i < SkillCount(); ++i) {
    if (GetSkill(i) == skillId) {
      return true;
    }
  }
  return false;
}

// ---- Equipment ----

int32_t TVekgPlayerItem::GetEquipment(int32_t slot) const {
  // A slot outside the range reads as empty, so SlotItem returns null for it.
  return slot >= 0 && slot < kSlots ? Equipment[slot] : 0;
}

const TVekItemItem* TVekgPlayerItem::SlotItem(int32_t slot) const {
  return FindItem(GetEquipment(slot));
}

// Slot 1 counts only when it holds a weapon, so a shield there is left out. Holds two entries at
// most, the first hand's in front.
std::vector<const TVekItemItem*> TVekgPlayerItem::Weapons() const {
  std::vector<const TVekItemItem*> weapons;
  for (int32_t slot = 0; slot < 2; ++slot) {
    const TVekItemItem* item = SlotItem(slot);
    if (item && item->Kind == ikWeapon) {
      weapons.push_back(item);
    }
  }
  return weapons;
}

std::vector<const TVekItemItem*> TVekgPlayerItem::Armor() const {
  std::vector<const TVekItemItem*> armor;
  for (int32_t slot = 0; slot < kSlots; ++slot) {
    const TVekItemItem* item = SlotItem(slot);
    // Sorted out by kind and not by slot, so a second weapon in slot 1 is not armor.
    if (item && IsArmorKind(item->Kind)) {
      armor.push_back(item);
    }
  }
  return armor;
}

bool TVekgPlayerItem::AllowsItem(const TVekItemItem& item) const {
  const bool byClass = VekSystem && VekSystem->ClassEquipment != 0;
  if (byClass) {
    // The class table is asked one position higher than the class id: without a class, id 0, entry
    // 1 counts, and for class 3 entry 4.
    return item.AllowsJob(GetClassId() + 1) != 0;
  }
  return item.AllowsHero(Id) != 0;
}

// Slot 1 depends on TwoWeapons, so that flag must be set before equipment is checked. A slot
// outside 0 to 4 accepts every kind.
bool TVekgPlayerItem::SlotKindMatches(int32_t slot, uint8_t kind) const {
  switch (slot) {
    case 0:
      return kind == ikWeapon;
    case 1:
      return kind == (TwoWeapons ? ikWeapon : ikShield);
    case 2:
      return kind == ikBodyArmor;
    case 3:
      return kind == ikHelmet;
    case 4:
      return kind == ikAccessory;
    default:
      return true;
  }
}

// Id 0 empties a slot and is allowed for each of them. LockEquipment is not looked at here, so
// callers that honor it must test it themselves.
bool TVekgPlayerItem::CanEquip(int32_t slot, int32_t itemId) const {
  if (itemId == 0) {
    return true;
  }
  if (!VekItem || itemId > VekItem->Count()) {
    return false;
  }
  const TVekItemItem* item = FindItem(itemId);
  if (!item || !AllowsItem(*item)) {
    return false;
  }
  return SlotKindMatches(slot, item->Kind);
}

bool TVekgPlayerItem::IsEquipped(int32_t itemId) const {
  // Empty slots hold 0, so asking for 0 returns true as soon as one slot is empty.
  return std::find(std::begin(Equipment), std::end(Equipment), itemId) != std::end(Equipment);
}

namespace {

bool EitherTwoHanded(const TVekItemItem* first, const TVekItemItem* second) {
  return (first && first->IsTwoHanded()) || (second && second->IsTwoHanded());
}

}  // namespace

// A plain write without a check of the item, without the inventory and without statuses. When
// either hand holds a two-handed item, the hand just written wins and the other is emptied.
void TVekgPlayerItem::SetEquipment(int32_t slot, int32_t itemId) {
  if (slot < 0 || slot >= kSlots) {
    return;
  }
  Equipment[slot] = static_cast<uint16_t>(itemId);
  if (Equipment[0] != 0 && Equipment[1] != 0 && EitherTwoHanded(SlotItem(0), SlotItem(1))) {
    if (slot == 0) {
      Equipment[1] = 0;
    } else if (slot == 1) {
      Equipment[0] = 0;
    }
  }
}

// Walks the status database and adds each status the armor is flagged with. With persistentOnly
// those whose Persistence is not 1 are passed over.
void TVekgPlayerItem::GrantArmorStatuses(const TVekItemItem& item, bool persistentOnly) {
  if (!VekStatus) {
    return;
  }
  for (const auto& entry : VekStatus->Items()) {
    const auto& status = static_cast<const TVekStatusItem&>(*entry);
    if (item.GetStatusFlag(status.Id) && (!persistentOnly || status.Persistence == 1)) {
      AddStatus(status.Id);
    }
  }
}

void TVekgPlayerItem::Equip(int32_t slot, int32_t itemId) {
  if (slot < 0 || slot >= kSlots || !CanEquip(slot, itemId) || Equipment[slot] == itemId) {
    return;
  }
  // A cursed two-handed item in the other hand would be pushed out by the two-handed rule below,
  // so the change is refused while nothing has moved yet.
  if (slot == 0 || slot == 1) {
    const TVekItemItem* other = SlotItem(1 - slot);
    if (other && other->IsTwoHanded() && other->Cursed) {
      return;
    }
  }
  const int32_t oldId = Equipment[slot];
  if (oldId != 0) {
    // The old piece goes back to the inventory before its slot is overwritten; the new one is
    // taken out after it is in place.
    PartyAddItem(oldId, 1);
  }
  Equipment[slot] = static_cast<uint16_t>(itemId);
  if (itemId != 0) {
    PartyRemoveItem(itemId, 1);
  }
  const TVekItemItem* oldItem = FindItem(oldId);
  // The old armor's statuses go before the new armor's are granted, so a status both give is
  // present at the end. The slot already holds the new item, so KeepsGrantedStatus no longer
  // counts the old one.
  if (oldItem && oldItem->IsArmor() && oldItem->StatusReversed == 1 && VekStatus) {
    for (const auto& entry : VekStatus->Items()) {
      if (oldItem->GetStatusFlag(entry->Id)) {
        RemoveStatus(entry->Id);
      }
    }
  }
  const TVekItemItem* newItem = FindItem(itemId);
  if (newItem && newItem->IsArmor() && newItem->StatusReversed == 1) {
    GrantArmorStatuses(*newItem, !InBattleScene());
  }
  // A two-handed item needs both hands: putting one in slot 0 while slot 1 holds a shield sends
  // the shield back to the inventory. Its id is read before the slot is cleared.
  if ((slot == 0 || slot == 1) && Equipment[0] != 0 && Equipment[1] != 0 &&
      EitherTwoHanded(SlotItem(0), SlotItem(1))) {
    const int32_t other = 1 - slot;
    PartyAddItem(Equipment[other], 1);
    Equipment[other] = 0;
  }
}

int32_t TVekgPlayerItem::CountEquippable(int32_t slot) const {
  // Starts at 1 for the empty choice. With 3 fitting items the count is 4: GetEquippable gives the
  // items for 0 to 2 and id 0, which empties the slot, for 3.
  int32_t count = 1;
  for (const auto& [itemId, itemCount] : PartyInventory()) {
    (void)itemCount;
    const TVekItemItem* item = FindItem(itemId);
    if (item && AllowsItem(*item) && SlotKindMatches(slot, item->Kind)) {
      ++count;
    }
  }
  return count;
}

// The filter must stay the same as in CountEquippable, or positions and count drift apart.
int32_t TVekgPlayerItem::GetEquippable(int32_t slot, int32_t n) const {
  int32_t seen = 0;
  for (const auto& [itemId, itemCount] : PartyInventory()) {
    (void)itemCount;
    const TVekItemItem* item = FindItem(itemId);
    if (item && AllowsItem(*item) && SlotKindMatches(slot, item->Kind)) {
      if (seen == n) {
        return itemId;
      }
      ++seen;
    }
  }
  return 0;
}

void TVekgPlayerItem::ApplyEquipmentStatuses() {
  for (int32_t slot = 1; slot < kSlots; ++slot) {
    const TVekItemItem* item = SlotItem(slot);
    if (item && item->IsArmor() && item->StatusReversed == 1) {
      // Grants the statuses that do not persist as well, unlike Equip outside battle.
      GrantArmorStatuses(*item, false);
    }
  }
  UpdateStatusPose();
}

// Tells whether worn armor still imposes the status. Outside battle this holds only for persistent
// statuses, matching what GrantArmorStatuses adds there.
bool TVekgPlayerItem::KeepsGrantedStatus(int32_t statusId) const {
  const TVekStatusItem* status = VekStatus ? VekStatus->FindById(statusId) : nullptr;
  if (!status || !(status->Persistence == 1 || InBattleScene())) {
    return false;
  }
  for (int32_t slot = 1; slot < kSlots; ++slot) {
    const TVekItemItem* item = SlotItem(slot);
    if (item && item->IsArmor() && item->StatusReversed == 1 && item->GetStatusFlag(statusId)) {
      return true;
    }
  }
  return false;
}

// Recovery takes away statuses that armor imposes, so they are granted again afterwards.
void TVekgPlayerItem::AfterRecoverAll() {
  for (int32_t slot = 1; slot < kSlots; ++slot) {
    const TVekItemItem* item = SlotItem(slot);
    if (item && item->IsArmor() && item->StatusReversed == 1) {
      GrantArmorStatuses(*item, !InBattleScene());
    }
  }
  if (InBattleScene()) {
    UpdateStatusPose();
  }
}

void TVekgPlayerItem::UpdateStatusPose() {
  // Only the top status decides the pose, and death has a pose of its own.
  const int32_t top = GetTopStatus();
  if (top == 0) {
    Motion = bmIdle;
  } else {
    Motion = top == kDeathConditionId ? bmDead : bmStatus;
  }
}

// ---- Battle commands and items ----

int32_t TVekgPlayerItem::GetBattleCommand(int32_t index) const {
  if (index < 0 || index > 5) {
    return -1;
  }
  // The item's own list counts only once CommandsChanged is set; until then the hero's database
  // list is read.
  return CommandsChanged ? BattleCommands.Get(index) : Hero().GetBattleCommand(index);
}

void TVekgPlayerItem::SetBattleCommand(int32_t index, int32_t commandId) {
  if (index >= 0 && index < 6) {
    BattleCommands.Set(index, commandId);
  }
}

void TVekgPlayerItem::EditBattleCommands(int32_t commandId, bool add) {
  const int32_t available = VekBattle ? VekBattle->Commands.Count() : 0;
  if (commandId > available) {
    return;
  }
  // The first edit copies the hero's list before changing it. Without the copy, setting the flag
  // would turn the placeholder entries into the hero's commands.
  if (!CommandsChanged) {
    for (int32_t i = 0; i < TVekBattleCommandBlock::kEntries; ++i) {
      BattleCommands.Ids[i] = Hero().BattleCommands.Ids[i];
    }
    CommandsChanged = 1;
  }
  std::array<int32_t, 7> commands{};
  std::copy(std::begin(BattleCommands.Ids), std::end(BattleCommands.Ids), commands.begin());
  EditCommandList(commands, commandId, add);
  // Only the six entries EditCommandList works on are copied back, so a seventh stays as it was.
  for (int32_t i = 0; i < 6; ++i) {
    BattleCommands.Ids[i] = commands[i];
  }
}

// Keeps the list ascending by item id with one entry per item, at most 99 of each: 60 plus 50
// becomes 99.
void TVekgPlayerItem::AddBattleItem(int32_t itemId, int32_t count) {
  if (itemId == 0 || count <= 0) {
    return;
  }
  for (auto& entry : BattleItems) {
    if (entry.ItemId == itemId) {
      entry.Count = std::min<int32_t>(99, SaturateToInt32(int64_t{entry.Count} + count));
      return;
    }
  }
  const auto at = std::find_if(BattleItems.begin(), BattleItems.end(),
                               [&](const TBattleItem& entry) { return entry.ItemId > itemId; });
  BattleItems.insert(at, TBattleItem{itemId, std::min(count, 99)});
}

void TVekgPlayerItem::BuildBattleItems() {
  BattleItems.clear();
  for (const auto& [itemId, count] : PartyInventory()) {
    AddBattleItem(itemId, count);
  }
  for (int32_t slot = 0; slot < kSlots; ++slot) {
    const TVekItemItem* item = SlotItem(slot);
    // Worn equipment that invokes a skill can be used in battle too, so it counts on top of the
    // inventory: 3 in the bag and 1 worn give 4.
    if (item && item->InvokesSkill) {
      AddBattleItem(item->Id, 1);
    }
  }
}

int32_t TVekgPlayerItem::GetBattleItemId(int32_t index) const {
  return index >= 0 && index < BattleItemCount() ? BattleItems[index].ItemId : 0;
}

int32_t TVekgPlayerItem::GetBattleItemCount(int32_t index) const {
  return index >= 0 && index < BattleItemCount() ? BattleItems[index].Count : 0;
}

bool TVekgPlayerItem::CanUseItem(int32_t itemId) {
  if (itemId == 0) {
    return false;
  }
  const TVekItemItem& item = VekItem->GetById(itemId);
  // Recovery items skip the test of who may use them; other kinds must be allowed for this hero or
  // class. The party then has the last word.
  if (item.Kind != ikRecovery && !AllowsItem(item)) {
    return false;
  }
  return PartyCanUseItem(itemId);
}

int32_t TVekgPlayerItem::GetWeaponAnimation() const {
  if (const TVekItemItem* item = SlotItem(0)) {
    return item->BattleAnimation;
  }
  // Without TwoWeapons slot 1 is the shield's, so it is consulted only for a hero with two
  // weapons. With neither hand filled the unarmed animation plays.
  if (TwoWeapons) {
    if (const TVekItemItem* item = SlotItem(1)) {
      return item->BattleAnimation;
    }
  }
  return Hero().UnarmedAnimation;
}

int32_t TVekgPlayerItem::GetSecondWeaponAnimation() const {
  // Both hands must be filled: a lone weapon in slot 1 is already given by GetWeaponAnimation and
  // would otherwise strike twice.
  if (TwoWeapons && Equipment[0] != 0 && Equipment[1] != 0) {
    if (const TVekItemItem* item = SlotItem(1)) {
      return item->BattleAnimation;
    }
  }
  return 0;
}

// ---- Battler interface ----

bool TVekgPlayerItem::WeaponHasAttribute(int32_t attributeId) const {
  for (const TVekItemItem* weapon : Weapons()) {
    if (weapon->GetAttribFlag(attributeId)) {
      return true;
    }
  }
  return false;
}

int32_t TVekgPlayerItem::GetWeaponStatusChance(int32_t statusId) const {
  int32_t chance = 0;
  for (const TVekItemItem* weapon : Weapons()) {
    if (weapon->GetStatusFlag(statusId)) {
      // The best weapon decides and chances do not add up: 30 and 50 give 50.
      chance = std::max(chance, weapon->StatusChance);
    }
  }
  return chance;
}

int32_t TVekgPlayerItem::GetStatusProtection(int32_t statusId) const {
  int32_t chance = 0;
  for (const TVekItemItem* armor : Armor()) {
    // Armor with StatusReversed set imposes the status rather than guarding against it, so it
    // gives no protection. Of the rest the highest chance counts.
    if (armor->GetStatusFlag(statusId) && armor->StatusReversed == 0) {
      chance = std::max(chance, armor->StatusChance);
    }
  }
  return chance;
}

double TVekgPlayerItem::GetCriticalChance() const {
  const TVekPlayerItem& hero = Hero();
  double chance = CriticalChanceOf(hero.CanCritical != 0, hero.CriticalRate);
  int32_t bonus = 0;
  for (const TVekItemItem* weapon : Weapons()) {
    // The hero's own chance is the base and the better weapon's bonus is added once; two weapons
    // do not add up.
    bonus = std::max(bonus, weapon->CriticalChance);
  }
  return chance + bonus;
}

int32_t TVekgPlayerItem::GetHitChance() const {
  const auto weapons = Weapons();
  if (weapons.empty()) {
    // Bare hands hit with 90. With two weapons the more accurate one counts for both.
    return 90;
  }
  int32_t chance = weapons.front()->HitChance;
  for (const TVekItemItem* weapon : weapons) {
    chance = std::max(chance, weapon->HitChance);
  }
  return chance;
}

namespace {

template <class TGet>
bool AnyOf(const std::vector<const TVekItemItem*>& items, TGet get) {
  // One matching piece is enough, and an empty list gives false.
  return std::any_of(items.begin(), items.end(), [&](const TVekItemItem* item) { return get(*item) != 0; });
}

}  // namespace

bool TVekgPlayerItem::HasPreemptive() const {
  return AnyOf(Weapons(), [](const TVekItemItem& i) { return i.Preemptive; });
}
bool TVekgPlayerItem::HasDualAttack() const {
  return AnyOf(Weapons(), [](const TVekItemItem& i) { return i.DualAttack; });
}
bool TVekgPlayerItem::HasAttackAll() const {
  return AnyOf(Weapons(), [](const TVekItemItem& i) { return i.AttackAll; });
}
bool TVekgPlayerItem::HasIgnoreEvasion() const {
  return AnyOf(Weapons(), [](const TVekItemItem& i) { return i.IgnoreEvasion; });
}
// From here on the flags are read from armor, so the same flag on a weapon has no effect.
bool TVekgPlayerItem::HasPreventCritical() const {
  return AnyOf(Armor(), [](const TVekItemItem& i) { return i.PreventCritical; });
}
bool TVekgPlayerItem::HasRaiseEvasion() const {
  return AnyOf(Armor(), [](const TVekItemItem& i) { return i.RaiseEvasion; });
}
bool TVekgPlayerItem::HasHalfSpCost() const {
  return AnyOf(Armor(), [](const TVekItemItem& i) { return i.HalfSpCost; });
}
bool TVekgPlayerItem::HasNoTerrainDamage() const {
  return AnyOf(Armor(), [](const TVekItemItem& i) { return i.NoTerrainDamage; });
}

int32_t TVekgPlayerItem::GetWeaponSpCost() const {
  int64_t cost = 0;
  for (const TVekItemItem* weapon : Weapons()) {
    // Unlike the chances, costs add up: attacking with two weapons pays for both.
    cost += weapon->SpCost;
  }
  return SaturateToInt32(cost);
}

bool TVekgPlayerItem::IsSameSide(const TVekgUnitItem& unit) const {
  // The type decides: each unit of this class is on the heroes' side.
  return dynamic_cast<const TVekgPlayerItem*>(&unit) != nullptr;
}

// ---- Class change ----

void TVekgPlayerItem::ChangeClass(int32_t classId, int32_t resetLevel, int32_t skillMode,
                                  int32_t parameterMode, bool showMessages) {
  // The old values are read before ClassOverride changes, since the maxima and parameters follow
  // the class from then on.
  const int32_t oldClass = GetClassId();
  const int32_t oldLevel = Level;
  const int32_t oldHp = Hp;
  const int32_t oldSp = Sp;
  // The snapshot is needed because the skill list is emptied below and then kept, dropped or
  // merged by skillMode.
  SkillSnapshot = GetSkills();
  const int32_t oldValues[6] = {GetMaxHp(), GetMaxSp(), GetAttack(), GetDefense(), GetSpirit(), GetAgility()};

  ClassOverride = classId;
  ClassChanged = classId != oldClass;

  // Class 0, or an id the database lacks, makes the hero's own entry the source again.
  const TVekJobItem* job = classId > 0 && VekJob ? VekJob->FindById(classId) : nullptr;
  const TVekHeroTraits& source = job ? static_cast<const TVekHeroTraits&>(*job) : Hero();
  TwoWeapons = source.TwoWeapons;
  LockEquipment = source.LockEquipment;
  AutoBattle = source.AutoBattle;
  StrongDefense = source.StrongDefense;
  BattlerAnimation = source.BattlerAnimation;
  for (int32_t i = 0; i < TVekBattleCommandBlock::kEntries; ++i) {
    BattleCommands.Ids[i] = source.BattleCommands.Ids[i];
  }
  // The copied commands take effect only with this flag, also when the hero returns to having no
  // class.
  CommandsChanged = 1;

  // Choosing the same class again keeps the equipment and the skills.
  if (ClassChanged) {
    for (int32_t slot = 0; slot < kSlots; ++slot) {
      Unequip(slot);
    }
    SetSkills({});
  }
  // From any level up to 99 this asks for the total of level 1 or below, which is experience 0, so
  // the climb starts from the bottom of the new curve.
  LowerLevel(98);
  if (resetLevel == 0) {
    // From level 1, oldLevel - 1 steps lead back: a hero of level 10 climbs 9. ClassChanged is
    // still set, so GainExp also teaches the class's entries for level 1.
    RaiseLevel(oldLevel - 1, showMessages && skillMode > 0 && ClassChanged);
  } else if (skillMode > 0 && ClassChanged) {
    // The level stays at the bottom here and GainExp is not called, so the entries for level 1 are
    // learned directly.
    LearnFromList(1, 1, false, showMessages);
  }
  // Mode 0 puts the old list back over whatever the climb taught, mode 2 merges it in without
  // duplicates, and any other mode keeps just the new list.
  if (skillMode == 0) {
    SetSkills(SkillSnapshot);
  } else if (skillMode == 2) {
    for (int32_t id : SkillSnapshot) {
      LearnSkill(id);
    }
  }

  // The values as they now are, before the bonuses change.
  const int32_t newValues[6] = {GetMaxHp(), GetMaxSp(), GetAttack(), GetDefense(), GetSpirit(), GetAgility()};
  switch (parameterMode) {
    case 0:
      for (int32_t kind = 0; kind < 6; ++kind) {
        // Keeps the old totals: an attack of 80 before and 65 now adds 15 to the bonus.
        AddParameterBonus(kind, oldValues[kind] - newValues[kind]);
      }
      break;
    case 1:
      for (int32_t kind = 0; kind < 6; ++kind) {
        // Half of the old total, rounded down: 81 becomes 40, and with 65 now the bonus changes by
        // -25.
        AddParameterBonus(kind, oldValues[kind] / 2 - newValues[kind]);
      }
      break;
    case 2:
      for (int32_t kind = 0; kind < 6; ++kind) {
        // Old bonuses are cleared first, as the difference added next must stand alone.
        BonusOf(kind) = 0;
      }
      // Without a class the hero's own curves give the level-1 values.
      for (int32_t kind = 0; kind < 6; ++kind) {
        // If attack is 12 at level 1 and 50 at the current level, the bonus is -38.
        AddParameterBonus(kind, source.GetParameter(kind, 1) - source.GetParameter(kind, Level));
      }
      break;
    case 3:
      for (int32_t kind = 0; kind < 6; ++kind) {
        BonusOf(kind) = 0;
      }
      break;
    default:
      break;
  }
  // A dead hero stays dead: its HP is not raised to 1.
  Hp = oldHp == 0 ? 0 : Clamp(oldHp, 1, GetMaxHp());
  // Restored from the saved value, because the drop to the lowest level may have cut SP to a
  // smaller maximum on the way.
  Sp = Clamp(oldSp, 0, GetMaxSp());
  // Left set, the flag would make the next GainExp teach and announce the level 1 entries again.
  ClassChanged = false;
}

// ---- Field ----

void TVekgPlayerItem::ApplyStepStatusEffects() {
  if (!VekStatus) {
    return;
  }
  const int32_t steps = PartyStepCount();
  for (const auto& entry : VekStatus->Items()) {
    const auto& status = static_cast<const TVekStatusItem&>(*entry);
    // Asked anew for each status, so one that an earlier effect removed in the same step no longer
    // acts.
    if (!HasStatus(status.Id)) {
      continue;
    }
    // Acts on multiples of the interval: with 3 at steps 3, 6 and 9. The test for more than 0 also
    // guards the division.
    if (status.MapHpSteps > 0 && steps % status.MapHpSteps == 0) {
      // 0 takes HP and 1 gives it; another value does nothing. Only a loss flashes the screen.
      if (status.HpEffect == 0) {
        DamageHp(status.MapHpAmount, false);
        ScreenStartFlash(31, 10, 10, 20, 6, 0);
      } else if (status.HpEffect == 1) {
        GainHp(status.MapHpAmount);
      }
    }
    // SP has an interval of its own, so both effects may fall on the same step.
    if (status.MapSpSteps > 0 && steps % status.MapSpSteps == 0) {
      if (status.SpEffect == 0) {
        LoseSp(status.MapSpAmount);
        ScreenStartFlash(31, 10, 10, 20, 6, 0);
      } else if (status.SpEffect == 1) {
        GainSp(status.MapSpAmount);
      }
    }
  }
}

// ---- List ----

TVekgPlayer::TVekgPlayer() {
  Reset();
}

void TVekgPlayer::Reset() {
  // Heroes are destroyed and built anew, so pointers to them do not survive a reset.
  Clear();
  const int32_t count = VekPlayer ? VekPlayer->Count() : 0;
  for (int32_t id = 1; id <= count; ++id) {
    GetOrCreate(id);
  }
  Animation.Stop();
}

void TVekgPlayer::LoadFromStream(TStream& stream) {
  TCatalog::LoadFromStream(stream);
  const int32_t count = VekPlayer ? VekPlayer->Count() : 0;
  // Heroes in the database that the stream did not contain are added with their defaults, so each
  // id from 1 to the count has an item.
  for (int32_t id = 1; id <= count; ++id) {
    GetOrCreate(id);
  }
}

}  // namespace qw
