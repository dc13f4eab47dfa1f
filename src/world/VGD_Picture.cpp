#include "world/VGD_Picture.h"

namespace qw {

void TVekgPictureItem::DescribeField(int32_t, TCatalogVarData&, bool) {}

void TVekgPictureItem::SetDefaults() {}

void TVekgPicture::Update() {}

void TVekgPicture::Draw() {}

void TVekgPicture::EraseAll() {}

}  // namespace qw
