// The keys of a headless run, by frame.
//
// Text format, one frame a line:
//   <frame> <event> [<event> ...]     # a comment runs to the end of the line
// where <frame> is a frame number (0 is the first pass of the game loop, N the pass after N frame waits)
// and each <event> is +KEY (press), -KEY (release) or KEY alone (a tap: pressed and released in that
// frame). Events of one frame happen in the order written; lines may come in any order of frames.
// KEY names, case-insensitive: A..Z, 0..9, F1..F12, UP DOWN LEFT RIGHT, SPACE, ENTER, ESCAPE (ESC), INSERT,
// DELETE, HOME, END, PAGEUP, PAGEDOWN, TAB, BACKSPACE, SHIFT, CTRL, ALT, NUM0..NUM9, ADD, SUBTRACT,
// MULTIPLY, DIVIDE, DECIMAL, MOUSELEFT, MOUSERIGHT, or VK<n> for any virtual-key code n from 1 to 255.
// Example:
//   120 ENTER          # tap Enter on frame 120
//   300 +DOWN          # hold Down ...
//   330 -DOWN          # ... for 30 frames
//   400 +ALT ENTER -ALT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Exceptions.h"
#include "platform/KeyEvent.h"
#include "platform/VirtualKeys.h"

namespace qw {

// A key script that cannot be read; the message names the line.
class EKeyScriptError : public Exception {
 public:
  using Exception::Exception;
};

// The virtual-key code of a key name, if it is one.
std::optional<int32_t> VirtualKeyByName(const std::string& name);

// The events in order of frames (the written order kept within a frame).
std::vector<TKeyEvent> ParseKeyScript(const std::string& text);

// Reads and parses a key script file; EFOpenError when it cannot be read.
std::vector<TKeyEvent> LoadKeyScript(const std::string& path);

// Frame numbers written "F1,F2,..." (as for the capture frames); EKeyScriptError names a bad item.
std::vector<int64_t> ParseFrameList(const std::string& text);

}  // namespace qw
