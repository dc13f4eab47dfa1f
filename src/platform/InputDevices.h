// The keyboard, the mouse buttons and one joystick, as the input poll sees them.
#pragma once

#include <bitset>
#include <cstdint>

#include "platform/VirtualKeys.h"

namespace qw {

// What one poll sees, by virtual key (mouse buttons as vkLButton, vkRButton; modifiers as vkShift,
// vkControl, vkMenu for either side): the keys down now, and the keys that went down since the previous
// sample (also those already released again: a tap shorter than a poll).
struct TKeySample {
  std::bitset<vkCount> Keys;
  std::bitset<vkCount> PressedKeys;
  bool Down(int32_t virtualKey) const { return InRange(virtualKey) && Keys[virtualKey]; }
  bool WentDown(int32_t virtualKey) const { return InRange(virtualKey) && PressedKeys[virtualKey]; }
  static bool InRange(int32_t virtualKey) { return virtualKey > 0 && virtualKey < vkCount; }
};

// Axis ranges of a joystick; all zero when there is none.
struct TJoystickRange {
  int32_t XMin = 0, XMax = 0, YMin = 0, YMax = 0;
};

struct TJoystickState {
  int32_t X = 0, Y = 0;
  uint32_t Buttons = 0;  // bit 0 is button 1
};

// Thread rules: the device state is written by the main thread's event pump and read from the poll
// thread, through atomics only; every method may be called from any thread.
class IInputDevices {
 public:
  virtual ~IInputDevices() = default;
  // Takes the poll's view and empties the latch of presses, so that a tap shorter than a poll still
  // shows once. Called by the input poll and by the frame's update, one at a time. Headless: the key
  // script's state.
  virtual TKeySample Sample() = 0;
  // Is the key down at this moment (no latch)? For the keys read directly, such as F9, F10, F12.
  virtual bool KeyDown(int32_t virtualKey) = 0;
  // Does the game's window have the focus? Headless: always true.
  virtual bool Active() = 0;
  // Axis ranges of joystick `id`; false (and zeros) when there is no such joystick. Headless: false.
  virtual bool JoystickRange(int32_t id, TJoystickRange& range) = 0;
  // Position and buttons of joystick `id`; false when it cannot be read. Headless: false.
  virtual bool ReadJoystick(int32_t id, TJoystickState& state) = 0;
};

}  // namespace qw
