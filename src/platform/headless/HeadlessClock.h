// Virtual clocks of the headless backend: tests and the headless runner set
// them, so nothing waits and every run sees the same times. Each setter
// installs the virtual clocks in place of the real ones (platform/Clock.h);
// UseRealClocks gives the real ones back.
#pragma once

#include <cstdint>

#include "platform/Clock.h"

namespace platform {
namespace headless {

// Installs the virtual clocks with their current values. Defaults: tick count
// 0; 2000-01-01 00:00:00; a performance counter at 0 with frequency 1e9 that
// moves 1 ms on every read (so busy-waits end); no cycle counter (-1).
// Called by the headless runner at start-up.
void UseVirtualClocks();
// Back to the operating system's clocks. Called by tests that need them.
void UseRealClocks();

// Millisecond tick count; advancing wraps at 2^32 like the real one.
// Called by the headless main loop once a frame.
void SetTickCount(uint32_t ms);
void AdvanceTickCount(uint32_t ms);
// Moves the virtual tick count on without installing the virtual clocks (a
// run on the real clocks does not notice). Called by the headless WaitEvent
// for a wait that times out.
void PassVirtualTime(uint32_t ms);

void SetLocalDateTime(const LocalDateTime& when);

// Performance counter: `value` is returned by the next read; every read moves
// it on by stepPerRead. frequency 0 means "no performance counter".
void SetPerformanceCounter(int64_t value, int64_t frequency, int64_t stepPerRead);

// Cycle counter: `value` is returned by the next read, then it moves on by
// stepPerRead. A value of -1 with step 0 means "no counter".
void SetCycleCounter(int64_t value, int64_t stepPerRead);
// Or a function of the test's own (null returns to the value form above).
void SetCycleCounterSource(int64_t (*read)());

}  // namespace headless
}  // namespace platform
