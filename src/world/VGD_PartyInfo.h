// What belongs to the party as a whole: the members in order, the inventory, the gold, the two timers,
// the battle counters and the members' faces. Heroes are referred to by hero id; their states are
// VekgPlayer's. Main thread.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "data/Catalog.h"
#include "media/TavlenBoard.h"
#include "media/TavlenSheet.h"

namespace qw {

class TVekgPlayerItem;

class TVekgPartyInfo : public TCatalogBaseItem {
 public:
  static constexpr int32_t kMaxMembers = 4;
  static constexpr int32_t kMaxGold = 999999;
  static constexpr int32_t kMaxItemCount = 99;
  static constexpr int32_t kMaxItemId = 65535;
  static constexpr int32_t kMaxTimerFrames = 359999;  // 99:59 and 59 frames
  static constexpr int32_t kFaceSize = 48;

  TVekgPartyInfo();
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  // No members but the database's initial party, no items, no gold, timers and counters 0.
  void SetDefaults() override;
  // Reads the chunks, reconciles each count with the block it describes, reloads the faces and the
  // party's sprite.
  void LoadFromStream(TStream& stream) override;

  // --- Members.
  int32_t GetMemberId(int32_t index) const;  // hero id at 0-based index, 0 outside
  TVekgPlayerItem* GetMember(int32_t index) const;
  void AddMember(int32_t heroId);
  void RemoveMember(int32_t heroId);
  bool IsMember(int32_t heroId) const;

  // --- Faces.
  void LoadFace(int32_t index);
  TTavlenSheet* GetFaceSheet(int32_t index);
  void DrawFace(int32_t index, int32_t x, int32_t y);

  // --- Inventory.
  int32_t GetItemId(int32_t index) const;
  int32_t GetItemCountAt(int32_t index) const;
  int32_t GetItemUsesAt(int32_t index) const;
  int32_t GetItemCount(int32_t itemId) const;
  int32_t GetEquippedCount(int32_t itemId) const;
  bool HasItem(int32_t itemId) const;
  void AddItem(int32_t itemId, int32_t count);
  void RemoveItem(int32_t itemId, int32_t count);
  void UseItem(int32_t itemId);
  bool CanUseItem(int32_t itemId) const;

  // --- Gold.
  void AddGold(int32_t n);
  void RemoveGold(int32_t n);

  // --- Timers: timer 0 is timer 1, 1 is timer 2.
  void SetTimer(int32_t timer, int32_t seconds);
  void StartTimer(int32_t timer, bool visible, bool inBattle);
  void StopTimer(int32_t timer);
  int32_t GetTimer1Seconds() const;
  int32_t GetTimer2Seconds() const;
  void UpdateTimers();

  // --- Counters.
  void IncBattles();
  void IncVictories();
  void IncDefeats();
  void IncEscapes();
  void ResetTurn();
  void IncTurn();
  void IncSteps();
  bool IsTurn(int32_t every, int32_t first) const;

  // --- Averages.
  int32_t GetAverageAgility() const;
  int32_t GetAverageLevel() const;
  int32_t GetDamagePercent() const;

  int32_t MemberCount = 0;
  THeapBlock Members;  // MemberCount little-endian uint16 hero ids
  int32_t ItemCount = 0;
  THeapBlock ItemIds;     // ItemCount little-endian uint16 item ids, strictly ascending
  THeapBlock ItemCounts;  // ItemCount bytes, 1..99
  THeapBlock ItemUses;    // ItemCount bytes
  int32_t Gold = 0;
  std::array<std::unique_ptr<TTavlenSheet>, kMaxMembers> FaceSheets;
  int32_t Timer1Frames = 0;
  uint8_t Timer1Active = 0;
  uint8_t Timer1Visible = 0;
  uint8_t Timer1InBattle = 0;
  int32_t Battles = 0;
  int32_t Victories = 0;
  int32_t Defeats = 0;
  int32_t Escapes = 0;
  int32_t BattleTurn = 0;
  int32_t Steps = 0;
  int32_t Timer2Frames = 0;
  uint8_t Timer2Active = 0;
  uint8_t Timer2Visible = 0;
  uint8_t Timer2InBattle = 0;

 private:
  // Position of the entry of itemId, or -1.
  int32_t FindItem(int32_t itemId) const;
  void SetMemberId(int32_t index, int32_t heroId);
  void EraseItemAt(int32_t index);
  void Reconcile();
};

}  // namespace qw
