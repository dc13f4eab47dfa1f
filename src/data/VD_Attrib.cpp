/*
 * Describes an attribute through one table of fields, shared by its description, defaults and
 * saved ids, and looks up its damage rate by rank.
 */
#include "data/VD_Attrib.h"

#include "data/CatalogFields.h"

namespace qw {

TVekAttrib* VekAttrib = nullptr;

namespace {

// The defaults make a new attribute triple the damage against rank A and cancel it against rank E.
const TFieldList<TVekAttribItem>& AttribFields() {
  static const auto fields = TFieldList<TVekAttribItem>()
                                 .String(1, &TVekAttribItem::Name)
                                 .Block(2, &TVekAttribItem::Kind, uint8_t{0})
                                 .Integer(11, &TVekAttribItem::RateA, 300)
                                 .Integer(12, &TVekAttribItem::RateB, 200)
                                 .Integer(13, &TVekAttribItem::RateC, 100)
                                 .Integer(14, &TVekAttribItem::RateD, 50)
                                 .Integer(15, &TVekAttribItem::RateE, 0);
  return fields;
}

}  // namespace

void TVekAttribItem::DescribeField(int32_t id, TCatalogVarData& d, bool reading) {
  AttribFields().Describe(*this, id, d, reading);
}

void TVekAttribItem::SetDefaults() {
  AttribFields().SetDefaults(*this);
}

const std::vector<int32_t>* TVekAttribItem::SavedIds() const {
  return SavedIdsOf(*this, AttribFields());
}

int32_t TVekAttribItem::GetRate(int32_t rank) const {
  switch (rank) {
    case 0:
      return RateA;
    case 1:
      return RateB;
    case 2:
      return RateC;
    case 3:
      return RateD;
    case 4:
      return RateE;
    // Rank 5 or -1 ends here; the result cannot be told from a stored rate of 0, which is also
    // RateE's default.
    default:
      return 0;
  }
}

}  // namespace qw
