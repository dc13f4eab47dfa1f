/*
 * Keeps the red, green and blue that a flash starts with in the screen's fields, while the other
 * methods here leave the state as it is.
 */
#include "world/VGD_Screen.h"

namespace qw {

void TVekgScreen::DescribeField(int32_t, TCatalogVarData&, bool) {}

void TVekgScreen::SetDefaults() {}

void TVekgScreen::RelinkAnimation() {}

void TVekgScreen::StartFlash(int32_t red, int32_t green, int32_t blue, int32_t, int32_t, int32_t) {
  FlashRed = red;
  FlashGreen = green;
  FlashBlue = blue;
}

void TVekgScreen::ScrollDown(int32_t) {}

void TVekgScreen::ScrollUp(int32_t) {}

void TVekgScreen::ScrollLeft(int32_t) {}

void TVekgScreen::ScrollRight(int32_t) {}

}  // namespace qw
