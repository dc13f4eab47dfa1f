// The real clock and the periodic source on its own thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/Clock.h"

namespace qw {

// The steady clock of the system. Any thread.
class TSystemClock : public IClock {
 public:
  TSystemClock();
  int64_t NowMs() override;
  void SleepMs(int32_t ms) override;

 private:
  int64_t FOriginMs;
};

// Ticks on a thread of its own, on a fixed grid of due times (a late tick does not shift the next ones;
// ticks missed by more than a period are dropped, not run in a burst).
class TThreadTimer : public IPeriodicSource {
 public:
  ~TThreadTimer() override;
  bool Start(int32_t periodMs, std::function<void()> tick) override;
  void Stop() override;

 private:
  void Loop(int32_t periodMs);

  std::function<void()> FTick;
  std::thread FThread;
  std::mutex FMutex;
  std::condition_variable FWake;
  bool FStopping = false;
};

}  // namespace qw
