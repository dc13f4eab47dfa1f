#include "world/VGD_Screen.h"

namespace qw {

void TVekgScreen::DescribeField(int32_t, TCatalogVarData&, bool) {}

void TVekgScreen::SetDefaults() {}

void TVekgScreen::RelinkAnimation() {}

}  // namespace qw
