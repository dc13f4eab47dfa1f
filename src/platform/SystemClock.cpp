/*
 * Gives elapsed milliseconds from the steady clock and runs a callback periodically on a worker
 * thread. Start launches the thread, which waits on a condition variable until the next due time;
 * Stop sets the flag under the mutex, wakes the thread and joins it.
 */
#include "platform/SystemClock.h"

#include <chrono>

namespace qw {

namespace {

int64_t SteadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

TSystemClock::TSystemClock() : FOriginMs(SteadyMs()) {}

int64_t TSystemClock::NowMs() {
  return SteadyMs() - FOriginMs;
}

void TSystemClock::SleepMs(int32_t ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

TThreadTimer::~TThreadTimer() {
  Stop();
}

bool TThreadTimer::Start(int32_t periodMs, std::function<void()> tick) {
  if (FThread.joinable() || periodMs <= 0 || !tick) {
    return false;
  }
  FTick = std::move(tick);
  FStopping = false;
  try {
    FThread = std::thread([this, periodMs] { Loop(periodMs); });
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

void TThreadTimer::Stop() {
  if (!FThread.joinable()) {
    return;
  }
  {
    std::lock_guard lock(FMutex);
    FStopping = true;
  }
  FWake.notify_all();
  FThread.join();
  FTick = nullptr;
}

void TThreadTimer::Loop(int32_t periodMs) {
  using clock = std::chrono::steady_clock;
  const auto period = std::chrono::milliseconds(periodMs);
  auto due = clock::now() + period;
  std::unique_lock lock(FMutex);
  for (;;) {
    if (FWake.wait_until(lock, due, [this] { return FStopping; })) {
      return;
    }
    // The mutex is released while the callback runs, so Stop can set the flag meanwhile.
    lock.unlock();
    FTick();
    lock.lock();
    due += period;
    const auto now = clock::now();
    // With a period of 10, a due time of 100 and now at 125, the next tick moves to 135.
    if (now > due + period) {
      due = now + period;
    }
  }
}

}  // namespace qw
