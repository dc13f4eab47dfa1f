/*
 * Turns SDL events into key, mouse and joystick state that can be read at any moment without
 * waiting for the pump. Keys and mouse buttons end in SetKey, which keeps one bit set of what is
 * down now and another that holds each press until Sample collects it, so a tap shorter than the
 * polling interval still counts. Keyboard events pass through ScancodeChanged first, because
 * several physical keys can share one virtual key. The joystick is opened and closed as devices
 * come and go, and a presence flag tells readers whether its values count.
 */
#include "platform/sdl/SdlInput.h"

#include "platform/sdl/SdlKeyMap.h"

namespace qw {

namespace {

constexpr int32_t kJoystickButtons = 3;

}  // namespace

TSdlInput::TSdlInput() {
  OpenJoystick();
}

TSdlInput::~TSdlInput() {
  CloseJoystick();
}

TKeySample TSdlInput::Sample() {
  TKeySample sample;
  for (size_t word = 0; word < kWords; ++word) {
    // The exchange reads and empties the latch in one step, so a press is reported by one sample,
    // and one that lands just afterwards waits for the next.
    const uint64_t pressed = FLatched[word].exchange(0);
    const uint64_t down = FDown[word].load();
    for (size_t bit = 0; bit < 64; ++bit) {
      sample.Keys[word * 64 + bit] = (down >> bit) & 1u;
      sample.PressedKeys[word * 64 + bit] = (pressed >> bit) & 1u;
    }
  }
  return sample;
}

bool TSdlInput::KeyDown(int32_t virtualKey) {
  if (virtualKey <= 0 || virtualKey >= vkCount) {
    return false;
  }
  return (FDown[virtualKey / 64].load() >> (virtualKey % 64)) & 1u;
}

void TSdlInput::SetKey(int32_t virtualKey, bool down) {
  if (virtualKey <= 0 || virtualKey >= vkCount) {
    return;
  }
  const uint64_t bit = uint64_t{1} << (virtualKey % 64);
  if (down) {
    // The latch first: a poll that runs in between still sees the press.
    FLatched[virtualKey / 64].fetch_or(bit);
    FDown[virtualKey / 64].fetch_or(bit);
  } else {
    FDown[virtualKey / 64].fetch_and(~bit);
  }
}

void TSdlInput::ScancodeChanged(SDL_Scancode scancode, bool down) {
  const auto index = static_cast<size_t>(scancode);
  // SDL repeats key-down events while a key is held. Dropping the unchanged ones keeps the holder
  // count at one per physical key and stops a stray release from taking it below zero.
  if (index >= FScancodesDown.size() || FScancodesDown[index] == down) {
    return;
  }
  FScancodesDown[index] = down;
  const int32_t vk = VirtualKeyOfScancode(scancode);
  if (vk == 0) {
    return;
  }
  uint8_t& holders = FHolders[vk];
  holders = down ? static_cast<uint8_t>(holders + 1) : static_cast<uint8_t>(holders - 1);
  // With both Shift keys down the count is 2; releasing one leaves 1 and vkShift stays down until
  // the second release.
  SetKey(vk, holders > 0);
}

void TSdlInput::SetActive(bool active) {
  FActive = active;
  if (!active) {
    // Keys released while another window has the focus never reach us.
    FScancodesDown.reset();
    FHolders.fill(0);
    for (auto& word : FDown) {
      word.store(0);
    }
    for (auto& word : FLatched) {
      word.store(0);
    }
  }
}

void TSdlInput::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      ScancodeChanged(event.key.keysym.scancode, event.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT) {
        SetKey(vkLButton, event.type == SDL_MOUSEBUTTONDOWN);
      } else if (event.button.button == SDL_BUTTON_RIGHT) {
        SetKey(vkRButton, event.type == SDL_MOUSEBUTTONDOWN);
      }
      break;
    case SDL_JOYAXISMOTION:
      if (event.jaxis.which == FJoystickId) {
        if (event.jaxis.axis == 0) {
          FJoyX = event.jaxis.value;
        } else if (event.jaxis.axis == 1) {
          FJoyY = event.jaxis.value;
        }
      }
      break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
      // Buttons 0 to 2 map to bits 0 to 2, so button 2 alone gives the value 4.
      if (event.jbutton.which == FJoystickId && event.jbutton.button < kJoystickButtons) {
        const uint32_t bit = 1u << event.jbutton.button;
        if (event.type == SDL_JOYBUTTONDOWN) {
          FJoyButtons.fetch_or(bit);
        } else {
          FJoyButtons.fetch_and(~bit);
        }
      }
      break;
    case SDL_JOYDEVICEADDED:
      if (FJoystick == nullptr) {
        OpenJoystick();
      }
      break;
    case SDL_JOYDEVICEREMOVED:
      // On removal SDL passes the instance id, whereas for an added device it passes a device
      // index.
      if (event.jdevice.which == FJoystickId) {
        CloseJoystick();
      }
      break;
    default:
      break;
  }
}

void TSdlInput::OpenJoystick() {
  if (SDL_WasInit(SDL_INIT_JOYSTICK) == 0 || SDL_NumJoysticks() < 1) {
    return;
  }
  FJoystick = SDL_JoystickOpen(0);
  if (FJoystick == nullptr || SDL_JoystickNumAxes(FJoystick) < 2) {
    CloseJoystick();
    return;
  }
  FJoystickId = SDL_JoystickInstanceID(FJoystick);
  FJoyX = SDL_JoystickGetAxis(FJoystick, 0);
  FJoyY = SDL_JoystickGetAxis(FJoystick, 1);
  FJoyButtons = 0;
  // Set last, so a poll that sees the flag finds the starting axis values already in place.
  FJoystickPresent = true;
}

void TSdlInput::CloseJoystick() {
  FJoystickPresent = false;
  FJoyButtons = 0;
  if (FJoystick != nullptr) {
    SDL_JoystickClose(FJoystick);
    FJoystick = nullptr;
  }
  FJoystickId = -1;
}

bool TSdlInput::JoystickRange(int32_t id, TJoystickRange& range) {
  range = TJoystickRange{};
  if (id != 0 || !FJoystickPresent) {
    return false;
  }
  range = {-32768, 32767, -32768, 32767};
  return true;
}

bool TSdlInput::ReadJoystick(int32_t id, TJoystickState& state) {
  if (id != 0 || !FJoystickPresent) {
    return false;
  }
  state.X = FJoyX.load();
  state.Y = FJoyY.load();
  state.Buttons = FJoyButtons.load();
  return true;
}

}  // namespace qw
