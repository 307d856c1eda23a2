// Clocks. The headless backend replaces all of them with injected values
// (platform/headless/HeadlessClock.h) so tests never wait.
#pragma once

#include <cstdint>

namespace platform {

// Milliseconds since an arbitrary start, wrapping at 2^32. Differences are
// taken unsigned. Called by the main loop and the random seed.
uint32_t GetTickCount32();

struct LocalDateTime {
    int year, month, day;        // month 1..12, day 1..31
    int hour, minute, second;    // 24-hour local time
};
// Local date and time. Called by the log.
LocalDateTime GetLocalDateTime();

// Monotonic counter and its ticks per second. Called by the clock-speed
// measurement.
int64_t GetPerformanceCounter();
int64_t GetPerformanceFrequency();

// Processor time-stamp counter; -1 where there is none. Called by CpuSpeed.
int64_t ReadCycleCounter();

}  // namespace platform
