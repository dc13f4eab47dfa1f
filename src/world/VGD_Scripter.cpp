#include "world/VGD_Scripter.h"

#include <cstring>

namespace qw {

void TVekgScriptData::DescribeField(int32_t, TCatalogVarData&, bool) {}

void TVekgScriptData::SetDefaults() {
  Lines.Clear();
  LineIndex = 0;
  EventId = 0;
}

void TVekgBaseScripter::DescribeField(int32_t, TCatalogVarData&, bool) {}

void TVekgBaseScripter::SetDefaults() {
  Frames->Clear();
}

void TVekgBaseScripter::EndScript() {}

void TVekgScripter::Update() {}

void TVekgRegularScripter::EndScript() {}

void TVekgRegularScripter::Start(int32_t eventId, const TVekEventScriptList& script) {
  SetDefaults();
  TVekgScriptData& frame = Frames->GetOrCreate(Frames->Count() + 1);
  frame.Lines.Assign(script);
  frame.EventId = eventId;
}

void TVekgRegularScripter::Update() {}

void TVekgBattleScripter::SetDefaults() {
  TVekgBaseScripter::SetDefaults();
  std::memset(PageRan, 0, sizeof PageRan);
}

void TVekgBattleScripter::EndScript() {}

void TVekgBattleScripter::Update() {}

}  // namespace qw
