// SDL scancodes (the key's place on the keyboard) to the game's virtual-key codes.
#pragma once

#include <cstdint>

#include <SDL.h>

namespace qw {

// The virtual-key code of a scancode; 0 for a key the game has no code for.
int32_t VirtualKeyOfScancode(SDL_Scancode scancode);

}  // namespace qw
