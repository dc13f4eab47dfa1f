// Keyboard, mouse buttons and one joystick from SDL's events. The main thread's event pump writes the
// state through atomics; the poll thread reads it.
#pragma once

#include <array>
#include <atomic>
#include <bitset>

#include <SDL.h>

#include "platform/InputDevices.h"

namespace qw {

class TSdlInput : public IInputDevices {
 public:
  TSdlInput();
  ~TSdlInput() override;

  TKeySample Sample() override;
  bool KeyDown(int32_t virtualKey) override;
  bool Active() override { return FActive.load(); }
  bool JoystickRange(int32_t id, TJoystickRange& range) override;
  bool ReadJoystick(int32_t id, TJoystickState& state) override;

  // Main thread, from the event pump: one SDL event that concerns the devices.
  void HandleEvent(const SDL_Event& event);
  void SetActive(bool active);

 private:
  void SetKey(int32_t virtualKey, bool down);
  void ScancodeChanged(SDL_Scancode scancode, bool down);
  void OpenJoystick();
  void CloseJoystick();

  static constexpr size_t kWords = vkCount / 64;
  std::array<std::atomic<uint64_t>, kWords> FDown{};
  std::array<std::atomic<uint64_t>, kWords> FLatched{};
  std::atomic<bool> FActive{false};
  // Main thread only: which scancodes are down, and how many hold each virtual key (both Shift keys).
  std::bitset<SDL_NUM_SCANCODES> FScancodesDown;
  std::array<uint8_t, vkCount> FHolders{};

  SDL_Joystick* FJoystick = nullptr;
  SDL_JoystickID FJoystickId = -1;
  std::atomic<bool> FJoystickPresent{false};
  std::atomic<int32_t> FJoyX{0}, FJoyY{0};
  std::atomic<uint32_t> FJoyButtons{0};
};

}  // namespace qw
