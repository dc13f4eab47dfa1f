// The run-time state of the current map's events: each a character linked to its event in the map file,
// with the page whose conditions hold now, the flags that hand it to the map interpreter, its place in
// the page's own route and an interpreter of its own for a parallel page.
#pragma once

#include <cstdint>
#include <memory>

#include "data/Catalog.h"
#include "data/ErrorMessage.h"
#include "world/VGD_Character.h"
#include "world/WorldGlobals.h"

namespace qw {

class TVekEventItem;
class TVekEventPageItem;
class TVekgRegularScripter;

class TVekgEventItem : public TVekgCharacter {
 public:
  explicit TVekgEventItem(int32_t id);
  ~TVekgEventItem() override;

  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  // The character's reset, the map event linked and placed, the page chosen. A map event of this id
  // that the loaded map lacks raises the missing-event message.
  void SetDefaults() override;
  void LoadFromStream(TStream& stream) override;

  void Move(int32_t direction) override;
  void UpdateMovement() override;
  void UpdateFacing() override;
  void Update() override;
  void Draw(TTavlenBoard& board) override;
  using TVekgCharacter::Draw;

  void RefreshPage();
  int32_t GetPageId() const;
  // The active page's trigger; ptNone without a page.
  int32_t GetTrigger() const;
  void Start();
  bool CheckTouchHere();
  bool CheckTouchAhead();
  // True when the comparison op (0 equal, 1 at least, 2 at most, 3 above, 4 below, 5 not equal) of value
  // with operand does not hold; false for any other op.
  static bool VariableConditionFails(int32_t op, int32_t value, int32_t operand);
  // Whether every condition of a page holds now.
  static bool PageConditionsHold(const TVekEventPageItem& page);

  TVekEventItem* MapEvent = nullptr;  // not owned: the loaded map file's event
  TVekEventPageItem* Page = nullptr;  // not owned: the active page, or none
  uint8_t Started = 0;
  int32_t RouteIndex = 0;
  uint8_t StartedByDecision = 0;
  std::unique_ptr<TVekgRegularScripter> Scripter;

 private:
  void LinkMapEvent();
  // The highest page whose conditions hold now, or none.
  TVekEventPageItem* ChoosePage() const;
  // The wait before the next move of a random, back-and-forth or chasing event.
  void ChooseMoveWait();

  bool FReadingSave = false;
};

class TVekgEvent : public TCheckedCatalog<TVekgEventItem, TMessageId::SMissingEvent> {
 public:
  void RefreshAll();
  // The saved list, read only while the save was made on the map file now loaded; otherwise the
  // stream is left unread and the events built on arrival stay.
  void LoadFromStream(TStream& stream) override;
};

}  // namespace qw
