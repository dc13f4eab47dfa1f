/*
 * Looks up virtual keys in an array indexed by scancode, which is filled on the first call and not
 * changed afterwards. Entries that no rule fills stay 0, the answer for a key without a code.
 */
#include "platform/sdl/SdlKeyMap.h"

#include <array>
#include <utility>

#include "platform/VirtualKeys.h"

namespace qw {

namespace {

std::array<int32_t, SDL_NUM_SCANCODES> BuildTable() {
  std::array<int32_t, SDL_NUM_SCANCODES> table{};
  // Relies on both numberings running from A to Z without gaps: i = 2 maps C to vkA + 2.
  for (int i = 0; i < 26; ++i) {
    table[SDL_SCANCODE_A + i] = vkA + i;
  }
  // SDL numbers the row digits 1..9 then 0; so does the numeric pad.
  for (int d = 1; d <= 9; ++d) {
    table[SDL_SCANCODE_1 + d - 1] = vk0 + d;
    table[SDL_SCANCODE_KP_1 + d - 1] = vkNumpad0 + d;
  }
  table[SDL_SCANCODE_0] = vk0;
  table[SDL_SCANCODE_KP_0] = vkNumpad0;
  for (int f = 0; f < 12; ++f) {
    table[SDL_SCANCODE_F1 + f] = vkF1 + f;
  }
  // Left and right modifiers share one code, as do the two Enter keys, so a caller tracking
  // releases must count how many of them are held.
  const std::pair<SDL_Scancode, int32_t> named[] = {
      {SDL_SCANCODE_RETURN, vkReturn},
      {SDL_SCANCODE_KP_ENTER, vkReturn},
      {SDL_SCANCODE_ESCAPE, vkEscape},
      {SDL_SCANCODE_SPACE, vkSpace},
      {SDL_SCANCODE_BACKSPACE, vkBack},
      {SDL_SCANCODE_TAB, vkTab},
      {SDL_SCANCODE_LEFT, vkLeft},
      {SDL_SCANCODE_UP, vkUp},
      {SDL_SCANCODE_RIGHT, vkRight},
      {SDL_SCANCODE_DOWN, vkDown},
      {SDL_SCANCODE_INSERT, vkInsert},
      {SDL_SCANCODE_DELETE, vkDelete},
      {SDL_SCANCODE_HOME, vkHome},
      {SDL_SCANCODE_END, vkEnd},
      {SDL_SCANCODE_PAGEUP, vkPrior},
      {SDL_SCANCODE_PAGEDOWN, vkNext},
      {SDL_SCANCODE_LSHIFT, vkShift},
      {SDL_SCANCODE_RSHIFT, vkShift},
      {SDL_SCANCODE_LCTRL, vkControl},
      {SDL_SCANCODE_RCTRL, vkControl},
      {SDL_SCANCODE_LALT, vkMenu},
      {SDL_SCANCODE_RALT, vkMenu},
      {SDL_SCANCODE_KP_MULTIPLY, vkMultiply},
      {SDL_SCANCODE_KP_PLUS, vkAdd},
      {SDL_SCANCODE_KP_MINUS, vkSubtract},
      {SDL_SCANCODE_KP_PERIOD, vkDecimal},
      {SDL_SCANCODE_KP_DIVIDE, vkDivide},
  };
  for (const auto& [scancode, vk] : named) {
    table[scancode] = vk;
  }
  return table;
}

}  // namespace

int32_t VirtualKeyOfScancode(SDL_Scancode scancode) {
  static const std::array<int32_t, SDL_NUM_SCANCODES> table = BuildTable();
  const auto index = static_cast<size_t>(scancode);
  // A negative scancode becomes a huge index in the unsigned cast, so this one comparison rejects
  // both ends of the range.
  return index < table.size() ? table[index] : 0;
}

}  // namespace qw
