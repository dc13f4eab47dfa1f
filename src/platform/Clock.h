// Time for the frame schedule and the periodic input source.
#pragma once

#include <cstdint>
#include <functional>

namespace qw {

// A millisecond clock. Main thread, except where a back end says otherwise.
class IClock {
 public:
  virtual ~IClock() = default;
  // Milliseconds since an arbitrary start, never going back. 64-bit: it never wraps.
  // Headless: the virtual time, which only waits move forward.
  virtual int64_t NowMs() = 0;
  // Gives up the processor for about `ms` milliseconds. Headless: the virtual time moves by exactly `ms`
  // (driving the periodic source on the way).
  virtual void SleepMs(int32_t ms) = 0;
};

// Calls a function every period, in the background, from the start until the stop.
class IPeriodicSource {
 public:
  virtual ~IPeriodicSource() = default;
  // Starts calling `tick` every `periodMs`. False when no timer can be had (or one is already running).
  // SDL build: `tick` runs on the source's own thread. Headless: it runs synchronously on the main thread
  // whenever the virtual clock passes a multiple of the period.
  virtual bool Start(int32_t periodMs, std::function<void()> tick) = 0;
  // No tick runs once this returns (a running one is waited for). Safe to call when not started.
  virtual void Stop() = 0;
};

}  // namespace qw
