// Keyboard, one joystick and the two mouse buttons as 25 logical buttons. A 10 ms poll samples the devices
// in the background and latches every press; Update samples them once more (a busy machine may have run
// no poll since the last frame) and publishes Held, Pressed, Repeated and Direction once a frame.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

#include "platform/Clock.h"
#include "platform/Exceptions.h"
#include "platform/InputDevices.h"

namespace qw {

enum TInputButton : uint8_t {
  ibDown = 0,
  ibLeft = 1,
  ibRight = 2,
  ibUp = 3,
  ibDecision = 4,
  ibCancel = 5,
  ibMouseLeft = 6,
  ibMouseRight = 7,
  ibShift = 8,
  ibCtrl = 9,
  ibDigit0 = 10,
  ibDigit9 = 19,
  ibAdd = 20,
  ibSubtract = 21,
  ibMultiply = 22,
  ibDivide = 23,
  ibDecimal = 24,
};

inline constexpr int32_t kInputButtonCount = 25;
inline constexpr int32_t kKeySlots = 8;

// A set of buttons: bit n is TInputButton n.
using TInputSet = uint32_t;

inline constexpr TInputSet ButtonBit(int32_t button) {
  return TInputSet{1} << button;
}

// The system could not give a resource, such as a timer.
class EOutOfResources : public Exception {
 public:
  explicit EOutOfResources(std::string message) : Exception(std::move(message)) {}
};

inline constexpr const char* STimerNotFound = "Timer could not be found.";

class TMultiInput {
 public:
  // None is owned; all outlive the object. Starts the 10 ms poll on `timer`; EOutOfResources when no timer
  // can be had.
  TMultiInput(IInputDevices& devices, IPeriodicSource& timer, IClock& clock);
  // Stops the poll first, so no poll runs on a freed object.
  ~TMultiInput();
  TMultiInput(const TMultiInput&) = delete;
  TMultiInput& operator=(const TMultiInput&) = delete;

  void SetDefaultKeys();
  void InitJoystick();
  // One sample of the devices: the poll thread's work (every 10 ms).
  void Poll();
  // Once a frame, on the main thread.
  void Update();
  // Forgets earlier presses: Update twice.
  void Flush();

  TInputSet Held() const { return FHeld.load(); }
  TInputSet Pressed() const { return FPressed.load(); }
  TInputSet Repeated() const { return FRepeated.load(); }
  // 2 down, 4 left, 6 right, 8 up, 0 none.
  int32_t Direction() const { return FDirection; }
  bool IsHeld(TInputButton button) const { return (Held() & ButtonBit(button)) != 0; }
  bool IsPressed(TInputButton button) const { return (Pressed() & ButtonBit(button)) != 0; }
  bool IsRepeated(TInputButton button) const { return (Repeated() & ButtonBit(button)) != 0; }

  int32_t JoystickId = 0;
  int32_t RepeatStep = 4;
  // Virtual-key codes per button, 0 = empty slot. Changed only while no poll can run (before the poll
  // starts reading it is filled by the constructor).
  std::array<std::array<int32_t, kKeySlots>, kInputButtonCount> KeyTable{};

 private:
  struct TDeadZone {
    int32_t XLow = 0, XHigh = 0, YLow = 0, YHigh = 0;
  };

  // Reads the devices and latches new presses (the poll's work; also run by Update).
  void SampleDevices();
  TInputSet SampleJoystick();
  // The buttons of the keys and mouse buttons for which `isSet` holds.
  template <class F>
  TInputSet KeyButtons(const TKeySample& sample, F isSet) const;
  void UpdateRepeat();
  void UpdateDirection();

  IInputDevices& FDevices;
  IPeriodicSource& FTimer;
  IClock& FClock;
  std::mutex FSampleLock;
  // Written by Sample under FSampleLock; read and exchanged by Update.
  std::atomic<TInputSet> FSampled{0};
  std::atomic<TInputSet> FLatched{0};
  // Written by Update; the poll empties them while the application is inactive.
  std::atomic<TInputSet> FHeld{0};
  std::atomic<TInputSet> FPressed{0};
  std::atomic<TInputSet> FRepeated{0};
  TDeadZone FDeadZone;
  uint8_t FRepeatButton = 0;
  int32_t FRepeatCount = 0;
  uint8_t FLastAxis = 0;
  int32_t FDirection = 0;
  std::atomic<bool> FJoystickOff{false};
};

// The game's one input object: owned by the start-up code, which sets this while it lives (null
// otherwise).
extern TMultiInput* Input;

}  // namespace qw
