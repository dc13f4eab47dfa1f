// A small world for interpreter tests: a database with the common events a test gives, the run-time
// singletons at a new game's state, and the fakes of the message window and the scenes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/EventCodes.h"
#include "fixtures/EventFixture.h"
#include "fixtures/SystemGraphicFixture.h"
#include "support/DataBaseGuard.h"
#include "unit/world/ScriptFakes.h"
#include "world/SaveData.h"
#include "world/VGD_CmnEvent.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_Scripter.h"
#include "world/VGD_System.h"
#include "world/WorldGlobals.h"

namespace qw::test {

using fixture::TLineSpec;

// Operands and targets of ecControlVariables lines, spelled out.
inline TLineSpec SetVar(int32_t id, int32_t value, int32_t indent = 0) {
  return {ecControlVariables, indent, "", {0, id, id, 0, 0, value}};
}
inline TLineSpec AddVar(int32_t id, int32_t value, int32_t indent = 0) {
  return {ecControlVariables, indent, "", {0, id, id, 1, 0, value}};
}
inline TLineSpec SwitchOn(int32_t id, int32_t indent = 0) {
  return {ecControlSwitches, indent, "", {0, id, id, 0}};
}
inline TLineSpec SwitchOff(int32_t id, int32_t indent = 0) {
  return {ecControlSwitches, indent, "", {0, id, id, 1}};
}
inline TLineSpec Wait(int32_t tenths, int32_t indent = 0) {
  return {ecWait, indent, "", {tenths}};
}
inline TLineSpec CallCommon(int32_t id, int32_t indent = 0) {
  return {ecCallCommonEvent, indent, "", {id}};
}
inline TLineSpec End() {
  return {ecEndOfScript, 0};
}

class TScriptWorld {
 public:
  TScriptWorld() : FSaveData(std::make_unique<TVekgSaveData>(FGlyphs)) { FSaveData->ResetAll(); }

  // A database common event; with switchId it starts by itself only while that switch is on. The
  // run-time common events are made again to match.
  TVekCommonEventItem& AddCommon(int32_t id, uint8_t trigger, const std::vector<TLineSpec>& lines,
                                 int32_t switchId = 0) {
    TVekCommonEventItem& event = fixture::AddCommonEvent(*VekCommonEvent, id, "Event", trigger, lines);
    if (switchId != 0) {
      event.SwitchCondition = 1;
      event.SwitchId = switchId;
    }
    VekgCommonEvent->Clear();
    return event;
  }

  void Frames(int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
      VekgScripter->Update();
    }
  }

  int32_t Var(int32_t id) const { return VekgSystem->GetVariable(id); }
  bool Switch(int32_t id) const { return VekgSystem->GetSwitch(id); }

  TVekgSaveData& SaveData() { return *FSaveData; }

  TDataBaseGuard DataBase;
  TScriptHostGuard Host;

 private:
  fixture::TTestGlyphSource FGlyphs;
  std::unique_ptr<TVekgSaveData> FSaveData;
};

}  // namespace qw::test
