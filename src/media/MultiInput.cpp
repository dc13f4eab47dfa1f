#include "media/MultiInput.h"

#include <bit>
#include <mutex>
#include <utility>

#include "platform/VirtualKeys.h"

namespace qw {

TMultiInput* Input = nullptr;

namespace {

constexpr int32_t kPollPeriodMs = 10;
constexpr int32_t kJoystickProbeReads = 60;
constexpr int64_t kSlowJoystickMs = 500;

void SetSlots(std::array<int32_t, kKeySlots>& row, std::initializer_list<int32_t> codes) {
  size_t slot = 0;
  for (int32_t code : codes) {
    row[slot++] = code;
  }
}

}  // namespace

TMultiInput::TMultiInput(IInputDevices& devices, IPeriodicSource& timer, IClock& clock)
    : FDevices(devices), FTimer(timer), FClock(clock) {
  SetDefaultKeys();
  InitJoystick();
  if (!FTimer.Start(kPollPeriodMs, [this] { Poll(); })) {
    throw EOutOfResources(STimerNotFound);
  }
}

TMultiInput::~TMultiInput() {
  FTimer.Stop();
}

void TMultiInput::SetDefaultKeys() {
  for (auto& row : KeyTable) {
    row.fill(0);
  }
  SetSlots(KeyTable[ibDown], {vkDown, vkNumpad0 + 2, vkA + ('J' - 'A')});
  SetSlots(KeyTable[ibLeft], {vkLeft, vkNumpad0 + 4, vkA + ('H' - 'A')});
  SetSlots(KeyTable[ibRight], {vkRight, vkNumpad0 + 6, vkA + ('L' - 'A')});
  SetSlots(KeyTable[ibUp], {vkUp, vkNumpad0 + 8, vkA + ('K' - 'A')});
  // Z sits in the fourth slot; the third stays empty.
  SetSlots(KeyTable[ibDecision], {vkSpace, vkReturn, 0, vkA + ('Z' - 'A')});
  SetSlots(KeyTable[ibCancel], {vkEscape, vkNumpad0, vkInsert, vkA + ('X' - 'A'), vkA + ('C' - 'A'),
                                vkA + ('V' - 'A'), vkA + ('B' - 'A'), vkA + ('N' - 'A')});
  for (int32_t digit = 0; digit <= 9; ++digit) {
    SetSlots(KeyTable[ibDigit0 + digit], {vkNumpad0 + digit, vk0 + digit});
  }
  SetSlots(KeyTable[ibAdd], {vkAdd});
  SetSlots(KeyTable[ibSubtract], {vkSubtract});
  SetSlots(KeyTable[ibMultiply], {vkMultiply});
  SetSlots(KeyTable[ibDivide], {vkDivide});
  SetSlots(KeyTable[ibDecimal], {vkDecimal});
}

void TMultiInput::InitJoystick() {
  TJoystickRange range;
  if (!FDevices.JoystickRange(JoystickId, range)) {
    range = TJoystickRange{};
  }
  // The central quarter of each half range counts as the centre.
  auto zone = [](int32_t min, int32_t max, int32_t& low, int32_t& high) {
    const int64_t centre = (static_cast<int64_t>(min) + max) / 2;
    const int64_t extent = (static_cast<int64_t>(max) - min) / 2 * 25 / 100;
    low = static_cast<int32_t>(centre - extent);
    high = static_cast<int32_t>(centre + extent);
  };
  zone(range.XMin, range.XMax, FDeadZone.XLow, FDeadZone.XHigh);
  zone(range.YMin, range.YMax, FDeadZone.YLow, FDeadZone.YHigh);
  FJoystickOff = false;
  // A driver this slow would stall every poll: leave the joystick out.
  const int64_t start = FClock.NowMs();
  TJoystickState state;
  for (int32_t i = 0; i < kJoystickProbeReads; ++i) {
    FDevices.ReadJoystick(JoystickId, state);
  }
  if (FClock.NowMs() - start > kSlowJoystickMs) {
    FJoystickOff = true;
  }
}

TInputSet TMultiInput::SampleJoystick() {
  TJoystickState state;
  if (FJoystickOff || !FDevices.ReadJoystick(JoystickId, state)) {
    return 0;
  }
  TInputSet s = 0;
  if (state.X < FDeadZone.XLow) {
    s |= ButtonBit(ibLeft);
  }
  if (state.X > FDeadZone.XHigh) {
    s |= ButtonBit(ibRight);
  }
  if (state.Y < FDeadZone.YLow) {
    s |= ButtonBit(ibUp);
  }
  if (state.Y > FDeadZone.YHigh) {
    s |= ButtonBit(ibDown);
  }
  if ((state.Buttons & 0b101u) != 0) {
    s |= ButtonBit(ibDecision);
  }
  if ((state.Buttons & 0b010u) != 0) {
    s |= ButtonBit(ibCancel);
  }
  return s;
}

template <class F>
TInputSet TMultiInput::KeyButtons(const TKeySample& sample, F isSet) const {
  TInputSet s = 0;
  // With Alt down the keys belong to the system's shortcuts.
  if (!sample.Down(vkMenu)) {
    for (int32_t button = 0; button < kInputButtonCount; ++button) {
      for (int32_t code : KeyTable[button]) {
        if (code != 0 && isSet(code)) {
          s |= ButtonBit(button);
          break;
        }
      }
    }
  }
  const std::pair<int32_t, TInputButton> direct[] = {
      {vkLButton, ibMouseLeft}, {vkRButton, ibMouseRight}, {vkShift, ibShift}, {vkControl, ibCtrl}};
  for (const auto& [code, button] : direct) {
    if (isSet(code)) {
      s |= ButtonBit(button);
    }
  }
  return s;
}

void TMultiInput::Poll() {
  if (!FDevices.Active()) {
    // Nothing counts as held or pressed while another window has the focus, nor when it comes back.
    FSampled.store(0);
    FLatched.store(0);
    FHeld.store(0);
    FPressed.store(0);
    FRepeated.store(0);
    return;
  }
  SampleDevices();
}

void TMultiInput::SampleDevices() {
  // The poll thread and Update both sample; one at a time, so each edge is seen against its own old set.
  const std::lock_guard<std::mutex> lock(FSampleLock);
  const TInputSet old = FSampled.load();
  const TKeySample sample = FDevices.Sample();
  const TInputSet s = SampleJoystick() | KeyButtons(sample, [&](int32_t code) { return sample.Down(code); });
  // Taps that came and went between two polls count as presses too.
  const TInputSet taps = KeyButtons(sample, [&](int32_t code) { return sample.WentDown(code); });
  FSampled.store(s);
  FLatched.fetch_or((s & ~old) | taps);
}

void TMultiInput::Update() {
  if (!FDevices.Active()) {
    // As the poll does: a frame that comes before the next poll sees no stale sets either.
    FLatched.exchange(0);
    FHeld = 0;
    FPressed = 0;
    FRepeated = 0;
  } else {
    // A busy machine may run no poll between two frames: sample here too, so that a press latched by the
    // devices since the last frame is never left waiting for the next one.
    SampleDevices();
    FHeld = FSampled.load();
    FPressed = FLatched.exchange(0);
  }
  UpdateRepeat();
  UpdateDirection();
}

void TMultiInput::UpdateRepeat() {
  const TInputSet pressed = FPressed.load();
  if (pressed != 0) {
    FRepeatCount = 1;
    FRepeatButton = static_cast<uint8_t>(31 - std::countl_zero(pressed));
  }
  FRepeated = 0;
  if (FRepeatCount > 0 && (FHeld.load() & ButtonBit(FRepeatButton)) != 0) {
    if (FRepeatCount == 1 ||
        (FRepeatCount >= 6 * RepeatStep && RepeatStep > 0 && FRepeatCount % RepeatStep == 0)) {
      FRepeated = ButtonBit(FRepeatButton);
    }
    ++FRepeatCount;
  }
}

void TMultiInput::UpdateDirection() {
  const TInputSet held = FHeld.load();
  int32_t dy = 0;
  int32_t dx = 0;
  if ((held & ButtonBit(ibDown)) != 0) {
    ++dy;
  }
  if ((held & ButtonBit(ibUp)) != 0) {
    --dy;
  }
  if ((held & ButtonBit(ibLeft)) != 0) {
    --dx;
  }
  if ((held & ButtonBit(ibRight)) != 0) {
    ++dx;
  }
  if (dx != 0 && dy != 0) {
    // The axis pressed later wins.
    if (FLastAxis == 0) {
      dy = 0;
    } else {
      dx = 0;
    }
  } else if (dx != 0) {
    FLastAxis = 1;
  } else if (dy != 0) {
    FLastAxis = 0;
  }
  if (dy > 0) {
    FDirection = 2;
  } else if (dx < 0) {
    FDirection = 4;
  } else if (dx > 0) {
    FDirection = 6;
  } else if (dy < 0) {
    FDirection = 8;
  } else {
    FDirection = 0;
  }
}

void TMultiInput::Flush() {
  Update();
  Update();
}

}  // namespace qw
