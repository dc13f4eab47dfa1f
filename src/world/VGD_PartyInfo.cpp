/*
 * Keeps the party's saved state: its members, inventory, gold, two countdown timers and its battle
 * and step counters. Members and items live in byte blocks, ids as 16-bit words, item counts and
 * uses as single bytes. The three inventory blocks run in parallel, so an insert or erase must
 * touch all of them and ItemCount together. After a load, Reconcile brings counts and blocks into
 * line before faces and the map graphic are rebuilt. Hero data is looked up in VekgPlayer by id
 * when needed, while face sheets belong to places in the party and must be reloaded when members
 * shift.
 */
#include "world/VGD_PartyInfo.h"

#include <algorithm>

#include "data/RuntimeData.h"
#include "data/VD_Item.h"
#include "data/VD_Player.h"
#include "data/VD_Skill.h"
#include "data/VD_System.h"
#include "media/TavlenDraw.h"
#include "world/VGD_Event.h"
#include "world/VGD_Map.h"
#include "world/VGD_Party.h"
#include "world/VGD_Player.h"
#include "world/VGD_System.h"
#include "world/VGD_Teleport.h"
#include "world/WorldGlobals.h"

namespace qw {

namespace {

constexpr int32_t kFramesPerSecond = 60;
// The default of an integer chunk that is written whatever its value.
constexpr int32_t kAlwaysWritten = INT32_MIN;

// Ids are stored low byte first: the bytes 44 and 1 read as 44 + 256 = 300. There is no bounds
// check, so the caller must pass an index whose two bytes lie inside the block.
int32_t WordAt(const THeapBlock& block, int32_t index) {
  const size_t at = static_cast<size_t>(index) * 2;
  return block[at] | (block[at + 1] << 8);
}

void SetWordAt(THeapBlock& block, int32_t index, int32_t value) {
  const size_t at = static_cast<size_t>(index) * 2;
  block[at] = static_cast<uint8_t>(value & 0xFF);
  block[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

// Bytes of a heap block of count elements of width bytes, for a count that may come from a damaged save.
int32_t BlockSize(int32_t count, int32_t width) {
  // The product is formed in 64 bits, so a huge count stops at INT32_MAX instead of wrapping, and
  // a negative count gives an empty block.
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{count} * width, 0, INT32_MAX));
}

// Sums of one member's values in 64 bits, so no party overflows.
template <class TValue>
int64_t SumOverMembers(const TVekgPartyInfo& party, TValue value) {
  int64_t sum = 0;
  for (int32_t i = 0; i < party.MemberCount; ++i) {
    // Members without a run-time state are skipped and add nothing to the sum.
    if (TVekgPlayerItem* member = party.GetMember(i)) {
      sum += value(*member);
    }
  }
  return sum;
}

// A hero id that a run-time hero state exists for (any id of 16 bits while there are no states).
bool IsHero(int32_t heroId) {
  if (heroId < 1 || heroId > TVekgPartyInfo::kMaxItemId) {
    return false;
  }
  // Before the hero states exist the id can't be checked, so only its range counts; this lets
  // SetDefaults fill the starting party that early.
  return VekgPlayer == nullptr || VekgPlayer->FindById(heroId) != nullptr;
}

int32_t ClampToInt32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

TVekgPartyInfo::TVekgPartyInfo() {
  // The sheets must exist before SetDefaults runs, because it clears each of them and may load
  // faces into them.
  for (auto& sheet : FaceSheets) {
    sheet = std::make_unique<TTavlenSheet>();
    sheet->SetSize(kFaceSize, kFaceSize);
    sheet->ColorKey = true;
  }
  SetDefaults();
}

// Ties each chunk id to its field. The block sizes are worked out from the count fields at the
// time of the call, so a count must be in place before its blocks are described; that is why the
// counts have the lower ids and are written even when 0.
void TVekgPartyInfo::DescribeField(int32_t id, TCatalogVarData& d, bool) {
  switch (id) {
    case 1:
      d.SetInteger(&MemberCount, kAlwaysWritten);
      break;
    case 2:
      d.SetHeapBlock(&Members, BlockSize(MemberCount, 2));
      break;
    case 11:
      d.SetInteger(&ItemCount, kAlwaysWritten);
      break;
    case 12:
      d.SetHeapBlock(&ItemIds, BlockSize(ItemCount, 2));
      break;
    case 13:
      d.SetHeapBlock(&ItemCounts, BlockSize(ItemCount, 1));
      break;
    case 14:
      d.SetHeapBlock(&ItemUses, BlockSize(ItemCount, 1));
      break;
    case 21:
      d.SetInteger(&Gold, 0);
      break;
    case 23:
      d.SetInteger(&Timer1Frames, 0);
      break;
    case 24:
      d.SetByte(&Timer1Active, 0);
      break;
    case 25:
      d.SetByte(&Timer1Visible, 0);
      break;
    case 26:
      d.SetByte(&Timer1InBattle, 0);
      break;
    case 27:
      d.SetInteger(&Timer2Frames, 0);
      break;
    case 28:
      d.SetByte(&Timer2Active, 0);
      break;
    case 29:
      d.SetByte(&Timer2Visible, 0);
      break;
    case 30:
      d.SetByte(&Timer2InBattle, 0);
      break;
    case 32:
      d.SetInteger(&Battles, 0);
      break;
    case 33:
      d.SetInteger(&Defeats, 0);
      break;
    case 34:
      d.SetInteger(&Escapes, 0);
      break;
    case 35:
      d.SetInteger(&Victories, 0);
      break;
    case 41:
      d.SetInteger(&BattleTurn, 0);
      break;
    case 42:
      d.SetInteger(&Steps, 0);
      break;
  }
}

// Empties everything first and only then adds the starting party, since AddMember appends to
// whatever is there. Without the system data the party stays empty.
void TVekgPartyInfo::SetDefaults() {
  MemberCount = 0;
  Members = THeapBlock();
  ItemCount = 0;
  ItemIds = THeapBlock();
  ItemCounts = THeapBlock();
  ItemUses = THeapBlock();
  Gold = 0;
  Timer1Frames = 0;
  Timer1Active = 0;
  Timer1Visible = 0;
  Timer1InBattle = 0;
  Battles = 0;
  Victories = 0;
  Defeats = 0;
  Escapes = 0;
  BattleTurn = 0;
  Steps = 0;
  Timer2Frames = 0;
  Timer2Active = 0;
  Timer2Visible = 0;
  Timer2InBattle = 0;
  for (auto& sheet : FaceSheets) {
    sheet->Clear();
  }
  if (VekSystem != nullptr) {
    const int32_t heroCount = VekPlayer != nullptr ? VekPlayer->Count() : 0;
    for (int32_t i = 0; i < VekSystem->PartySize; ++i) {
      const int32_t heroId = VekSystem->GetPartyMember(i);
      // Ids outside the hero table are dropped here; AddMember in turn ignores repeats and anyone
      // past the last free place.
      if (heroId >= 1 && heroId <= heroCount) {
        AddMember(heroId);
      }
    }
  }
}

void TVekgPartyInfo::LoadFromStream(TStream& stream) {
  TCatalogBaseItem::LoadFromStream(stream);
  // Must come before the faces: until then MemberCount and the blocks are whatever the save held
  // and may disagree.
  Reconcile();
  for (int32_t i = 0; i < kMaxMembers; ++i) {
    // LoadFace leaves the sheet alone for an empty place, so clearing first keeps a face from
    // before the load from staying there.
    FaceSheets[static_cast<size_t>(i)]->Clear();
    LoadFace(i);
  }
  if (VekgParty != nullptr) {
    VekgParty->RefreshGraphic();
  }
}

// The counts are what the blocks read really hold: never more entries than bytes, never past the
// party's four places, and the inventory's three lists as long as the shortest of them.
void TVekgPartyInfo::Reconcile() {
  // Two bytes make one member, so an odd trailing byte is dropped by the division and the resize.
  MemberCount = static_cast<int32_t>(std::min<size_t>(Members.size() / 2, kMaxMembers));
  Members.resize(static_cast<size_t>(MemberCount) * 2);
  // A member is a hero with a run-time state, once only: any other would fail every later look-up.
  for (int32_t i = MemberCount - 1; i >= 0; --i) {
    const int32_t heroId = GetMemberId(i);
    bool repeated = false;
    for (int32_t j = 0; j < i; ++j) {
      repeated = repeated || GetMemberId(j) == heroId;
    }
    if (repeated || !IsHero(heroId)) {
      Members.erase(Members.begin() + i * 2, Members.begin() + i * 2 + 2);
      --MemberCount;
    }
  }
  // With 7 bytes of ids, 5 counts and 4 uses, the shortest list is the ids with 7 / 2 = 3 entries,
  // and all three lists are cut to 3. The order of the entries is kept as read.
  const size_t items = std::min({ItemIds.size() / 2, ItemCounts.size(), ItemUses.size()});
  ItemCount = static_cast<int32_t>(items);
  ItemIds.resize(items * 2);
  ItemCounts.resize(items);
  ItemUses.resize(items);
}

// Members

int32_t TVekgPartyInfo::GetMemberId(int32_t index) const {
  // The second test covers a MemberCount larger than the block, as can happen between reading a
  // save and Reconcile. The result 0 means no member, since hero ids start at 1.
  if (index < 0 || index >= MemberCount || static_cast<size_t>(index) * 2 + 1 >= Members.size()) {
    return 0;
  }
  return WordAt(Members, index);
}

// Writes without a range check and leaves the face alone: the place must already exist in Members,
// and the caller loads the face afterwards, as AddMember does.
void TVekgPartyInfo::SetMemberId(int32_t index, int32_t heroId) {
  SetWordAt(Members, index, heroId);
}

// Gives null for an empty place or while no hero states exist, so callers must test the result.
TVekgPlayerItem* TVekgPartyInfo::GetMember(int32_t index) const {
  const int32_t heroId = GetMemberId(index);
  if (heroId == 0 || VekgPlayer == nullptr) {
    return nullptr;
  }
  return &VekgPlayer->GetById(heroId);
}

// Does nothing when the party is full, the hero is unknown or already a member. The last rule
// keeps ids unique, which lets RemoveMember stop at its first match.
void TVekgPartyInfo::AddMember(int32_t heroId) {
  if (MemberCount >= kMaxMembers || !IsHero(heroId) || IsMember(heroId)) {
    return;
  }
  ++MemberCount;
  Members.resize(static_cast<size_t>(MemberCount) * 2);
  SetMemberId(MemberCount - 1, heroId);
  LoadFace(MemberCount - 1);
}

void TVekgPartyInfo::RemoveMember(int32_t heroId) {
  for (int32_t i = 0; i < MemberCount; ++i) {
    if (GetMemberId(i) != heroId) {
      continue;
    }
    Members.erase(Members.begin() + i * 2, Members.begin() + i * 2 + 2);
    --MemberCount;
    // Everyone behind the removed member moves up one place, so the faces from there on are
    // reloaded. With three members and the second removed, sheet 1 gets the former third face,
    // while sheets 2 and 3 are only cleared because LoadFace returns for places past MemberCount.
    for (int32_t j = i; j < kMaxMembers; ++j) {
      FaceSheets[static_cast<size_t>(j)]->Clear();
      LoadFace(j);
    }
    return;
  }
}

bool TVekgPartyInfo::IsMember(int32_t heroId) const {
  for (int32_t i = 0; i < MemberCount; ++i) {
    if (GetMemberId(i) == heroId) {
      return true;
    }
  }
  return false;
}

// Faces

void TVekgPartyInfo::LoadFace(int32_t index) {
  TVekgPlayerItem* member = index >= 0 && index < MemberCount ? GetMember(index) : nullptr;
  if (member == nullptr) {
    return;
  }
  std::string name;
  member->GetFaceName(name);
  TTavlenSheet& sheet = *FaceSheets[static_cast<size_t>(index)];
  if (name.empty()) {
    sheet.Clear();
    return;
  }
  const int32_t face = member->GetFaceIndex();
  const std::unique_ptr<TStream> stream = OpenGameFile(FindAsset(name, "FaceSet", ImageExts));
  // A face index from bad data lies outside the picture and copies nothing.
  const int64_t x = int64_t{kFaceSize} * (face % 4);
  const int64_t y = int64_t{kFaceSize} * (face / 4);
  sheet.LoadFromStreamAt(*stream,
                         Point(static_cast<int32_t>(std::clamp<int64_t>(x, -kFaceSize, INT32_MAX / 2)),
                               static_cast<int32_t>(std::clamp<int64_t>(y, -kFaceSize, INT32_MAX / 2))),
                         true);
}

// The party keeps ownership of the sheet. An empty place still has one; only an index outside the
// party's places gives null.
TTavlenSheet* TVekgPartyInfo::GetFaceSheet(int32_t index) {
  return index >= 0 && index < kMaxMembers ? FaceSheets[static_cast<size_t>(index)].get() : nullptr;
}

void TVekgPartyInfo::DrawFace(int32_t index, int32_t x, int32_t y) {
  TTavlenSheet* sheet = GetFaceSheet(index);
  if (sheet == nullptr || MainDraw == nullptr || !MainDraw->HasBoard()) {
    return;
  }
  MainDraw->Board().Draw(x, y, *sheet, sheet->BoundsRect());
}

// Inventory

int32_t TVekgPartyInfo::FindItem(int32_t itemId) const {
  for (int32_t i = 0; i < ItemCount; ++i) {
    if (WordAt(ItemIds, i) == itemId) {
      return i;
    }
  }
  return -1;
}

int32_t TVekgPartyInfo::GetItemId(int32_t index) const {
  return index >= 0 && index < ItemCount ? WordAt(ItemIds, index) : 0;
}

int32_t TVekgPartyInfo::GetItemCountAt(int32_t index) const {
  return index >= 0 && index < ItemCount ? ItemCounts[static_cast<size_t>(index)] : 0;
}

int32_t TVekgPartyInfo::GetItemUsesAt(int32_t index) const {
  return index >= 0 && index < ItemCount ? ItemUses[static_cast<size_t>(index)] : 0;
}

int32_t TVekgPartyInfo::GetItemCount(int32_t itemId) const {
  const int32_t index = FindItem(itemId);
  return index < 0 ? 0 : ItemCounts[static_cast<size_t>(index)];
}

// Counts worn copies slot by slot, so a hero with the same item in two slots counts twice. These
// copies are not part of GetItemCount.
int32_t TVekgPartyInfo::GetEquippedCount(int32_t itemId) const {
  int32_t count = 0;
  for (int32_t i = 0; i < MemberCount; ++i) {
    TVekgPlayerItem* member = GetMember(i);
    if (member == nullptr) {
      continue;
    }
    for (int32_t slot = 0; slot < TVekgPlayerItem::kSlots; ++slot) {
      if (member->GetEquipment(slot) == itemId) {
        ++count;
      }
    }
  }
  return count;
}

bool TVekgPartyInfo::HasItem(int32_t itemId) const {
  return GetItemCount(itemId) > 0 || GetEquippedCount(itemId) > 0;
}

void TVekgPartyInfo::AddItem(int32_t itemId, int32_t count) {
  if (itemId < 1 || itemId > kMaxItemId || count <= 0) {
    return;
  }
  const int32_t index = FindItem(itemId);
  if (index >= 0) {
    uint8_t& held = ItemCounts[static_cast<size_t>(index)];
    // Adding in 64 bits keeps a very large count from overflowing before the limit is applied. The
    // use counter of the entry is left as it was.
    held = static_cast<uint8_t>(std::min<int64_t>(kMaxItemCount, int64_t{count} + held));
    return;
  }
  int32_t at = 0;
  // New items go in before the first larger id, which keeps ids added here ascending: adding 7 to
  // 2, 5, 9 stops at entry 2, byte 4 of ItemIds.
  while (at < ItemCount && WordAt(ItemIds, at) < itemId) {
    ++at;
  }
  ItemIds.insert(ItemIds.begin() + at * 2, 2, 0);
  SetWordAt(ItemIds, at, itemId);
  ItemCounts.insert(ItemCounts.begin() + at, static_cast<uint8_t>(std::min(kMaxItemCount, count)));
  ItemUses.insert(ItemUses.begin() + at, 0);
  ++ItemCount;
}

// Takes the entry out of all three lists at once so their indexes still match. The index must come
// from a successful FindItem, as it isn't checked.
void TVekgPartyInfo::EraseItemAt(int32_t index) {
  ItemIds.erase(ItemIds.begin() + index * 2, ItemIds.begin() + index * 2 + 2);
  ItemCounts.erase(ItemCounts.begin() + index);
  ItemUses.erase(ItemUses.begin() + index);
  --ItemCount;
}

// Takes from the carried copies only, never from equipment. Asking for more than is held removes
// the whole entry.
void TVekgPartyInfo::RemoveItem(int32_t itemId, int32_t count) {
  const int32_t index = FindItem(itemId);
  if (count <= 0 || index < 0) {
    return;
  }
  uint8_t& held = ItemCounts[static_cast<size_t>(index)];
  held = static_cast<uint8_t>(std::max<int64_t>(0, int64_t{held} - count));
  // The use counter belongs to the copy in use; with a copy gone, the next one starts unused.
  ItemUses[static_cast<size_t>(index)] = 0;
  if (held == 0) {
    // This erase ends the life of the reference held above, so nothing may read it afterwards.
    EraseItemAt(index);
  }
}

// Counts one use and gives up a copy when the item's uses are spent: with Uses 3, the third call
// removes one copy and RemoveItem sets the counter back to 0. Items with Uses 0 are not used up,
// and neither are those that invoke a skill through InvokesSkill.
void TVekgPartyInfo::UseItem(int32_t itemId) {
  const TVekItemItem& item = VekItem->GetById(itemId);
  if (item.Uses == 0 || item.InvokesSkill != 0) {
    return;
  }
  const int32_t index = FindItem(itemId);
  if (index < 0) {
    return;
  }
  uint8_t& uses = ItemUses[static_cast<size_t>(index)];
  // Stops at 255, since the byte would otherwise wrap to 0 and start the count again.
  if (uses < 255) {
    ++uses;
  }
  if (uses >= item.Uses) {
    RemoveItem(itemId, 1);
  }
}

// Decides by scene whether the item can be used at all. It doesn't check that the party holds it,
// and any scene but the menu and battle answers no.
bool TVekgPartyInfo::CanUseItem(int32_t itemId) const {
  if (itemId == 0 || VekgSystem == nullptr || VekItem == nullptr) {
    return false;
  }
  const TVekItemItem* item = VekItem->FindById(itemId);
  if (item == nullptr) {
    return false;
  }
  const TVekSkillItem* skill = VekSkill != nullptr ? VekSkill->FindById(item->SkillId) : nullptr;
  switch (VekgSystem->SceneId) {
    case scMenu: {
      // An item that invokes a skill on the user or allies passes whatever its kind, so this comes
      // before the switch that turns unlisted kinds away.
      if (item->InvokesSkill != 0 && skill != nullptr &&
          (skill->Scope == ssSelf || skill->Scope == ssAlly || skill->Scope == ssAllAllies)) {
        return true;
      }
      switch (item->Kind) {
        case ikRecovery:
        case ikSkillTeaching:
        case ikParameterRaising:
          return true;
        case ikSwitch:
          return item->FieldUsable != 0;
        // Only this kind leaves the switch; its answer depends on the skill, examined below.
        case ikSkillInvoking:
          break;
        default:
          return false;
      }
      if (skill == nullptr) {
        return false;
      }
      const bool airborne = VekgParty != nullptr && VekgParty->Airborne != 0;
      // Teleport, escape and switch skills are settled here without asking for a member able to
      // use them; the remaining kinds go on to the scope, user and effect checks.
      switch (skill->Kind) {
        case skTeleport:
          return VekgSystem->TeleportAllowed != 0 && VekgTeleport != nullptr && VekgTeleport->Count() > 1 &&
                 !airborne;
        case skEscape:
          return VekgSystem->EscapeAllowed != 0 && VekgTeleport != nullptr &&
                 VekgTeleport->GetEscapePoint().MapId > 0 && !airborne;
        case skSwitch:
          return skill->FieldUsable != 0;
        default:
          break;
      }
      if (skill->Scope == ssEnemy || skill->Scope == ssAllEnemies) {
        return false;
      }
      const bool byClass = VekSystem != nullptr && VekSystem->ClassEquipment != 0;
      bool someoneCan = false;
      // One member is enough, but the same member must both be allowed the item and be able to
      // act.
      for (int32_t i = 0; i < MemberCount && !someoneCan; ++i) {
        TVekgPlayerItem* member = GetMember(i);
        someoneCan = member != nullptr && item->AllowsUser(member->Id, member->GetClassId(), byClass) &&
                     member->CanAct();
      }
      if (!someoneCan) {
        return false;
      }
      bool marksCondition = false;
      // Condition ids start at 1. A skill that marks no condition and affects neither HP nor SP is
      // refused in the menu.
      for (int32_t id = 1; id <= skill->StatusSet.HeldCount() && !marksCondition; ++id) {
        marksCondition = skill->GetStatusFlag(id) != 0;
      }
      return marksCondition || skill->AffectsHp != 0 || skill->AffectsSp != 0;
    }
    case scBattle:
      // Unlike in the menu, the invoked skill's scope doesn't matter in battle, nor whether the
      // skill was found.
      if (item->InvokesSkill != 0) {
        return true;
      }
      switch (item->Kind) {
        case ikRecovery:
          return item->FieldOnly == 0;
        case ikSwitch:
          return item->BattleUsable != 0;
        case ikSkillInvoking:
          return skill != nullptr &&
                 (skill->IsNormalKind() || (skill->Kind == skSwitch && skill->BattleUsable != 0));
        default:
          return false;
      }
    default:
      return false;
  }
}

// Gold

void TVekgPartyInfo::AddGold(int32_t n) {
  // The sum is made in 64 bits and then limited to 0..kMaxGold; a negative n takes gold away.
  Gold = static_cast<int32_t>(std::clamp<int64_t>(int64_t{Gold} + n, 0, kMaxGold));
}

void TVekgPartyInfo::RemoveGold(int32_t n) {
  Gold = static_cast<int32_t>(std::clamp<int64_t>(int64_t{Gold} - n, 0, kMaxGold));
}

// Timers

void TVekgPartyInfo::SetTimer(int32_t timer, int32_t seconds) {
  const int32_t frames =
      static_cast<int32_t>(std::clamp<int64_t>(int64_t{seconds} * kFramesPerSecond + 59, 0, kMaxTimerFrames));
  if (timer == 0) {
    Timer1Frames = frames;
  } else if (timer == 1) {
    Timer2Frames = frames;
  }
}

// Sets only the flags; the time comes from SetTimer. A timer started with no frames left stays
// active but doesn't run.
void TVekgPartyInfo::StartTimer(int32_t timer, bool visible, bool inBattle) {
  if (timer == 0) {
    Timer1Active = 1;
    Timer1Visible = visible ? 1 : 0;
    Timer1InBattle = inBattle ? 1 : 0;
  } else if (timer == 1) {
    Timer2Active = 1;
    Timer2Visible = visible ? 1 : 0;
    Timer2InBattle = inBattle ? 1 : 0;
  }
}

// Leaves the remaining frames in place. After a normal run-out these are 59, so starting again
// without SetTimer ends the timer on the next update.
void TVekgPartyInfo::StopTimer(int32_t timer) {
  if (timer == 0) {
    Timer1Active = Timer1Visible = Timer1InBattle = 0;
  } else if (timer == 1) {
    Timer2Active = Timer2Visible = Timer2InBattle = 0;
  }
}

int32_t TVekgPartyInfo::GetTimer1Seconds() const {
  return Timer1Frames / kFramesPerSecond;
}

int32_t TVekgPartyInfo::GetTimer2Seconds() const {
  return Timer2Frames / kFramesPerSecond;
}

// Counts each active timer down by one frame per call, so it must be called once a frame for the
// seconds to be right.
void TVekgPartyInfo::UpdateTimers() {
  // The references let the loop's copies write straight to the party's own fields.
  struct TTimer {
    int32_t& Frames;
    uint8_t& Active;
    int32_t Index;
  };
  for (TTimer timer : {TTimer{Timer1Frames, Timer1Active, 0}, TTimer{Timer2Frames, Timer2Active, 1}}) {
    if (timer.Active == 0 || timer.Frames <= 0) {
      continue;
    }
    // A count from a save may lie past the limit; it runs down from there all the same.
    --timer.Frames;
    // A remainder of 59 means the shown second has just changed, as from 600 to 599, so the events
    // are refreshed once a second rather than every frame. This happens before the stop below, so
    // at 0 seconds the events are refreshed while the timer is still active.
    if (timer.Frames % kFramesPerSecond == 59 && VekgMap != nullptr && VekgMap->Events != nullptr) {
      VekgMap->Events->RefreshAll();
    }
    if (timer.Frames / kFramesPerSecond == 0) {
      StopTimer(timer.Index);
    }
  }
}

// Counters

void TVekgPartyInfo::IncBattles() {
  // Widening before the add lets the counter stay at INT32_MAX instead of overflowing; the other
  // counters here do the same.
  Battles = ClampToInt32(int64_t{Battles} + 1);
}
void TVekgPartyInfo::IncVictories() {
  Victories = ClampToInt32(int64_t{Victories} + 1);
}
void TVekgPartyInfo::IncDefeats() {
  Defeats = ClampToInt32(int64_t{Defeats} + 1);
}
void TVekgPartyInfo::IncEscapes() {
  Escapes = ClampToInt32(int64_t{Escapes} + 1);
}
void TVekgPartyInfo::ResetTurn() {
  BattleTurn = 0;
}
void TVekgPartyInfo::IncTurn() {
  BattleTurn = ClampToInt32(int64_t{BattleTurn} + 1);
}
void TVekgPartyInfo::IncSteps() {
  Steps = ClampToInt32(int64_t{Steps} + 1);
}

// True on turn first and then at every further interval: with every 3 and first 2, turns 2, 5 and
// 8 match, since each leaves remainder 2. An interval of 0 means that one turn only.
bool TVekgPartyInfo::IsTurn(int32_t every, int32_t first) const {
  if (every == 0) {
    return BattleTurn == first;
  }
  // In 64 bits: INT32_MIN mod -1 is undefined in 32.
  return BattleTurn >= first && int64_t{BattleTurn} % every == int64_t{first} % every;
}

// Averages

int32_t TVekgPartyInfo::GetAverageAgility() const {
  const int64_t sum = SumOverMembers(*this, [](TVekgPlayerItem& m) { return int64_t{m.GetAgility()}; });
  // The divisor is at least 1, so an empty party gives 0. The division drops the fraction: 10, 11
  // and 13 give 34 / 3 = 11.
  return ClampToInt32(sum / std::max(1, MemberCount));
}

int32_t TVekgPartyInfo::GetAverageLevel() const {
  const int64_t sum = SumOverMembers(*this, [](TVekgPlayerItem& m) { return int64_t{m.GetLevel()}; });
  return ClampToInt32(sum / std::max(1, MemberCount));
}

int32_t TVekgPartyInfo::GetDamagePercent() const {
  const int64_t hp = SumOverMembers(*this, [](TVekgPlayerItem& m) { return int64_t{m.Hp}; });
  const int64_t maxHp = SumOverMembers(*this, [](TVekgPlayerItem& m) { return int64_t{m.GetMaxHp()}; });
  const int64_t sp = SumOverMembers(*this, [](TVekgPlayerItem& m) { return int64_t{m.Sp}; });
  const int64_t maxSp = SumOverMembers(*this, [](TVekgPlayerItem& m) { return int64_t{m.GetMaxSp()}; });
  // HP weighs twice as much as SP, so the ratio runs up to 3 for a party at full strength. With 30
  // of 60 HP and 20 of 20 SP it is 1 + 1 = 2, then 200 / 3 is cut to 66 and the result is 34. The
  // lower bound of 1 avoids a division by zero; an empty party gives 100.
  const double ratio = static_cast<double>(hp) / static_cast<double>(std::max<int64_t>(1, maxHp)) * 2 +
                       static_cast<double>(sp) / static_cast<double>(std::max<int64_t>(1, maxSp));
  return ClampToInt32(100 - static_cast<int64_t>(ratio * 100 / 3));
}

}  // namespace qw
