/*
 * Every method here has an empty body, so updating, drawing, erasing and scrolling pictures, and
 * describing their fields, change nothing.
 */
#include "world/VGD_Picture.h"

namespace qw {

void TVekgPictureItem::DescribeField(int32_t, TCatalogVarData&, bool) {}

void TVekgPictureItem::SetDefaults() {}

void TVekgPicture::Update() {}

void TVekgPicture::Draw() {}

void TVekgPicture::EraseAll() {}

void TVekgPicture::ScrollDown(int32_t) {}

void TVekgPicture::ScrollUp(int32_t) {}

void TVekgPicture::ScrollLeft(int32_t) {}

void TVekgPicture::ScrollRight(int32_t) {}

}  // namespace qw
