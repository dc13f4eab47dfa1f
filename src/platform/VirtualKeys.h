// The virtual-key codes the game reads, as numbers: the keyboard is named by them everywhere above the
// platform layer, and each back end maps its own key codes onto them.
#pragma once

#include <cstdint>

namespace qw {

inline constexpr int32_t vkLButton = 1;
inline constexpr int32_t vkRButton = 2;
inline constexpr int32_t vkBack = 8;
inline constexpr int32_t vkTab = 9;
inline constexpr int32_t vkReturn = 13;
inline constexpr int32_t vkShift = 16;
inline constexpr int32_t vkControl = 17;
inline constexpr int32_t vkMenu = 18;  // Alt
inline constexpr int32_t vkEscape = 27;
inline constexpr int32_t vkSpace = 32;
inline constexpr int32_t vkPrior = 33;
inline constexpr int32_t vkNext = 34;
inline constexpr int32_t vkEnd = 35;
inline constexpr int32_t vkHome = 36;
inline constexpr int32_t vkLeft = 37;
inline constexpr int32_t vkUp = 38;
inline constexpr int32_t vkRight = 39;
inline constexpr int32_t vkDown = 40;
inline constexpr int32_t vkInsert = 45;
inline constexpr int32_t vkDelete = 46;
inline constexpr int32_t vk0 = 48;        // row digits 48..57
inline constexpr int32_t vkA = 65;        // letters 65..90
inline constexpr int32_t vkNumpad0 = 96;  // numeric-pad digits 96..105
inline constexpr int32_t vkMultiply = 106;
inline constexpr int32_t vkAdd = 107;
inline constexpr int32_t vkSubtract = 109;
inline constexpr int32_t vkDecimal = 110;
inline constexpr int32_t vkDivide = 111;
inline constexpr int32_t vkF1 = 112;  // function keys 112..123
inline constexpr int32_t vkF4 = 115;
inline constexpr int32_t vkF5 = 116;
inline constexpr int32_t vkF9 = 120;
inline constexpr int32_t vkF10 = 121;
inline constexpr int32_t vkF12 = 123;

// Codes are below this bound; a key set is a bit set of this size.
inline constexpr int32_t vkCount = 256;

}  // namespace qw
