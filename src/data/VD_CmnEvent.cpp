/*
 * Ties a common event's numbered fields to its members through one table that serves reading,
 * writing and defaults. The trigger and its switch belong to this class, while the script's size
 * and data are inherited.
 */
#include "data/VD_CmnEvent.h"

#include "data/CatalogFields.h"

namespace qw {

TVekCommonEvent* VekCommonEvent = nullptr;

namespace {

const TFieldList<TVekCommonEventItem>& CommonEventFields() {
  // The base defaults are called by qualified name because a plain r.SetDefaults() would dispatch
  // back to this class and recurse without end.
  static const auto fields =
      TFieldList<TVekCommonEventItem>()
          .String(1, &TVekCommonEventItem::Name)
          .Block(11, &TVekCommonEventItem::Trigger, uint8_t{ptNone})
          .Byte(12, &TVekCommonEventItem::SwitchCondition, 0)
          .Integer(13, &TVekCommonEventItem::SwitchId, 1)
          .Integer(21, &TVekCommonEventItem::ScriptSize, 0)
          .Custom(22, [](TVekCommonEventItem& r, TCatalogVarData& d,
                         bool) { d.SetHeapBlock(&r.ScriptData, r.ScriptSize); })
          .Default([](TVekCommonEventItem& r) { r.TVekBaseEventPageItem::SetDefaults(); });
  return fields;
}

}  // namespace

void TVekCommonEventItem::DescribeField(int32_t id, TCatalogVarData& d, bool reading) {
  CommonEventFields().Describe(*this, id, d, reading);
}

void TVekCommonEventItem::SetDefaults() {
  CommonEventFields().SetDefaults(*this);
}

const std::vector<int32_t>* TVekCommonEventItem::SavedIds() const {
  return SavedIdsOf(*this, CommonEventFields());
}

}  // namespace qw
