/*
 * Runs the parallel scripts of common events and reports which auto-start ones are due. Each item
 * looks its definition up by id at every use, so an item without one simply stays idle. After a
 * load the list is topped up from the database, whether or not the saved items were read.
 */
#include "world/VGD_CmnEvent.h"

#include "data/VD_CmnEvent.h"
#include "world/SaveData.h"
#include "world/VGD_System.h"
#include "world/WorldGlobals.h"

namespace qw {

namespace {

// The common event's condition switch, when it has one, is on.
bool ConditionHolds(const TVekCommonEventItem& definition) {
  // A condition of 0 means that no switch is needed. Without a system state, an event that needs a
  // switch stays off.
  return definition.SwitchCondition == 0 ||
         (VekgSystem != nullptr && VekgSystem->GetSwitch(definition.SwitchId));
}

int32_t DataBaseCount() {
  return VekCommonEvent != nullptr ? VekCommonEvent->Count() : 0;
}

}  // namespace

TVekgCommonEventItem::TVekgCommonEventItem(int32_t id)
    : TCatalogItem(id), Scripter(std::make_unique<TVekgRegularScripter>()) {
  SetDefaults();
}

void TVekgCommonEventItem::DescribeField(int32_t id, TCatalogVarData& d, bool reading) {
  // An interpreter saved on another edition of the map starts idle.
  if (id == 1 && (!reading || IsMapStampCurrent())) {
    d.SetRecord(Scripter.get());
  }
}

void TVekgCommonEventItem::SetDefaults() {
  Scripter->SetDefaults();
}

TVekCommonEventItem* TVekgCommonEventItem::FindDefinition() const {
  return VekCommonEvent != nullptr ? VekCommonEvent->FindById(Id) : nullptr;
}

// When the condition fails the interpreter is neither updated nor reset, so a half-run script goes
// on from where it stopped once the condition holds again.
void TVekgCommonEventItem::UpdateParallel() {
  TVekCommonEventItem* definition = FindDefinition();
  if (definition == nullptr || !ConditionHolds(*definition) || definition->Trigger != ptParallel) {
    return;
  }
  if (!Scripter->IsRunning()) {
    // Passes 0 where a map event passes its own id.
    Scripter->Start(0, definition->Script);
  }
  Scripter->Update();
}

bool TVekgCommonEventItem::IsAutorunDue() const {
  const TVekCommonEventItem* definition = FindDefinition();
  if (definition == nullptr || !ConditionHolds(*definition)) {
    return false;
  }
  return definition->Trigger == ptAutoStart && definition->Script.Count() > 1;
}

void TVekgCommonEvent::Clear() {
  TCatalog::Reset(DataBaseCount());
}

void TVekgCommonEvent::LoadFromStream(TStream& stream) {
  if (IsDatabaseStampCurrent()) {
    TCatalog::LoadFromStream(stream);
  } else {
    TCatalog::Clear();
  }
  FillMissing();
}

void TVekgCommonEvent::FillMissing() {
  for (int32_t id = 1; id <= DataBaseCount(); ++id) {
    GetOrCreate(id);
  }
}

}  // namespace qw
