/*
 * Maps a map event, and the records nested in it, to numbered fields. The event's table holds the
 * page list, and a page's table holds its condition and move route as records. Each class has its
 * own table, so the same number means different things at different depths: 2 is X in an event but
 * the condition in a page. A table is built on first use and then shared by the items of its
 * class.
 */
#include "data/VD_Event.h"

#include "data/CatalogFields.h"

namespace qw {

// TVekEventCondition

namespace {

const TFieldList<TVekEventCondition>& EventConditionFields() {
  // The ids start at 1 but Flags starts at 0, so a default condition names a switch, a variable,
  // an item and a hero without asking for any of them.
  static const auto fields = TFieldList<TVekEventCondition>()
                                 .Block(1, &TVekEventCondition::Flags, uint8_t{0})
                                 .Integer(2, &TVekEventCondition::SwitchAId, 1)
                                 .Integer(3, &TVekEventCondition::SwitchBId, 1)
                                 .Integer(4, &TVekEventCondition::VariableId, 1)
                                 .Integer(5, &TVekEventCondition::VariableValue, 0)
                                 .Integer(6, &TVekEventCondition::ItemId, 1)
                                 .Integer(7, &TVekEventCondition::HeroId, 1, 0)
                                 .Integer(8, &TVekEventCondition::Timer1Seconds, 0)
                                 .Integer(9, &TVekEventCondition::Timer2Seconds, 0)
                                 .Integer(10, &TVekEventCondition::VariableCompare, 1);
  return fields;
}

}  // namespace

void TVekEventCondition::DescribeField(int32_t id, TCatalogVarData& d, bool reading) {
  EventConditionFields().Describe(*this, id, d, reading);
}

void TVekEventCondition::SetDefaults() {
  EventConditionFields().SetDefaults(*this);
}

const std::vector<int32_t>* TVekEventCondition::SavedIds() const {
  return SavedIdsOf(*this, EventConditionFields());
}

// TVekEventPageItem

namespace {

const TFieldList<TVekEventPageItem>& EventPageFields() {
  // Field 52 passes ScriptSize along with the data pointer, so the size held in field 51 must
  // agree with the script data. The last entry names the base class explicitly, since a virtual
  // call there would come back to this table and never end.
  static const auto fields =
      TFieldList<TVekEventPageItem>()
          .Record(2, &TVekEventPageItem::Condition)
          .String(21, &TVekEventPageItem::SpriteName)
          .Integer(22, &TVekEventPageItem::SpriteIndex, 0)
          .Block(23, &TVekEventPageItem::Direction, uint8_t{2})
          .Integer(24, &TVekEventPageItem::Frame, 1)
          .Block(25, &TVekEventPageItem::Transparent, uint8_t{0})
          .Block(31, &TVekEventPageItem::MoveType, uint8_t{0})
          .Integer(32, &TVekEventPageItem::MoveFrequency, 3)
          .Block(33, &TVekEventPageItem::Trigger, uint8_t{ptDecisionKey})
          .Block(34, &TVekEventPageItem::Layer, uint8_t{0})
          .Block(35, &TVekEventPageItem::NoOverlap, uint8_t{0})
          .Block(36, &TVekEventPageItem::AnimType, uint8_t{0})
          .Integer(37, &TVekEventPageItem::MoveSpeed, 3)
          .Record(41, &TVekEventPageItem::MoveRoute)
          .Integer(51, &TVekEventPageItem::ScriptSize, 0)
          .Custom(52, [](TVekEventPageItem& r, TCatalogVarData& d,
                         bool) { d.SetHeapBlock(&r.ScriptData, r.ScriptSize); })
          .Default([](TVekEventPageItem& r) { r.TVekBaseEventPageItem::SetDefaults(); });
  return fields;
}

}  // namespace

void TVekEventPageItem::DescribeField(int32_t id, TCatalogVarData& d, bool reading) {
  EventPageFields().Describe(*this, id, d, reading);
}

// The constructor also runs this, after the member initialisers in the class, so where the two
// give different values the table's one stays. Change a default in both places.
void TVekEventPageItem::SetDefaults() {
  EventPageFields().SetDefaults(*this);
}

const std::vector<int32_t>* TVekEventPageItem::SavedIds() const {
  return SavedIdsOf(*this, EventPageFields());
}

// TVekEventItem

namespace {

const TFieldList<TVekEventItem>& EventFields() {
  // The 1 in the Pages entry gives a default event its single page, which takes its own defaults
  // from the page table when it is constructed.
  static const auto fields = TFieldList<TVekEventItem>()
                                 .String(1, &TVekEventItem::Name)
                                 .Integer(2, &TVekEventItem::X, 0)
                                 .Integer(3, &TVekEventItem::Y, 0)
                                 .Catalog(5, &TVekEventItem::Pages, 1);
  return fields;
}

}  // namespace

void TVekEventItem::DescribeField(int32_t id, TCatalogVarData& d, bool reading) {
  EventFields().Describe(*this, id, d, reading);
}

void TVekEventItem::SetDefaults() {
  EventFields().SetDefaults(*this);
}

// Works from the table that DescribeField uses, so there is no second list of field ids here to
// keep in step.
const std::vector<int32_t>* TVekEventItem::SavedIds() const {
  return SavedIdsOf(*this, EventFields());
}

}  // namespace qw
