// The event interpreter: call frames, the call stack and the three kinds of interpreter.
#pragma once

#include <cstdint>
#include <memory>

#include "data/Catalog.h"
#include "data/EventScript.h"

namespace qw {

// One call frame; its Id is its depth (1 for the bottom frame).
class TVekgScriptData : public TCatalogItem {
 public:
  explicit TVekgScriptData(int32_t id) : TCatalogItem(id) { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;

  TVekEventScriptList Lines;
  int32_t LineIndex = 0;
  int32_t EventId = 0;
};

// The call stack: frames 1..n in push order, the top frame last.
class TVekgScriptDataList : public TCatalogOf<TVekgScriptData> {};

class TVekgBaseScripter : public TCatalogBaseItem {
 public:
  // Creates the stack only; owners call SetDefaults.
  TVekgBaseScripter() : Frames(std::make_unique<TVekgScriptDataList>()) {}
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;

  // The stack holds at least one frame.
  bool IsRunning() const { return Frames->Count() > 0; }
  // Ends the running script level.
  virtual void EndScript();

  std::unique_ptr<TVekgScriptDataList> Frames;
};

// The map's foreground interpreter.
class TVekgScripter : public TVekgBaseScripter {
 public:
  void Update();
};

// The interpreter of one parallel common event or map event.
class TVekgRegularScripter : public TVekgBaseScripter {
 public:
  void EndScript() override;
  // SetDefaults, then one frame with a copy of script and the event id (0 for a common event).
  void Start(int32_t eventId, const TVekEventScriptList& script);
  void Update();
};

// The troop-event interpreter of a battle.
class TVekgBattleScripter : public TVekgBaseScripter {
 public:
  void SetDefaults() override;
  void EndScript() override;
  void Update();

  uint8_t PageRan[100] = {};
};

}  // namespace qw
