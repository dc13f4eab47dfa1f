/*
 * Describes, resets and saves a job-class record through one field table that joins its own fields
 * with the traits it inherits.
 */
#include "data/VD_Job.h"

#include "data/CatalogFields.h"

namespace qw {

TVekJob* VekJob = nullptr;

namespace {

const TFieldList<TVekJobItem>& JobFields() {
  static const auto fields = [] {
    TFieldList<TVekJobItem> list;
    list.String(1, &TVekJobItem::Name).String(2, &TVekJobItem::Text2);
    // Adding the inherited trait fields takes a separate call on a named list, hence the lambda
    // around the table.
    AddTraitFields(list, TVekBattleCommandBlock::kUsed);
    list.Catalog(63, &TVekJobItem::Skills);
    return list;
  }();
  return fields;
}

}  // namespace

void TVekJobItem::DescribeField(int32_t id, TCatalogVarData& d, bool reading) {
  JobFields().Describe(*this, id, d, reading);
}

void TVekJobItem::SetDefaults() {
  JobFields().SetDefaults(*this);
}

const std::vector<int32_t>* TVekJobItem::SavedIds() const {
  return SavedIdsOf(*this, JobFields());
}

void TVekJobItem::SaveToStream(TStream& stream) {
  // Must precede the base call, which writes the rank sets as they then stand.
  ShortenRanks();
  TCatalogItem::SaveToStream(stream);
}

}  // namespace qw
