// Real clocks on POSIX, unless a backend installed an override.
#include "platform/Clock.h"

#include <ctime>

#include "platform/common/ClockOverride.h"

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#define PLOMVER_HAVE_TSC 1
#endif

namespace platform {

namespace {

ClockOverride g_override;

int64_t MonotonicNanoseconds() {
    struct timespec ts;
    if (clock_gettime(CLOCK_MONOTONIC, &ts) != 0) return 0;
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

}  // namespace

void SetClockOverride(const ClockOverride& clocks) { g_override = clocks; }

uint32_t GetTickCount32() {
    if (g_override.tickCount) return g_override.tickCount();
    // Truncation to 32 bits is the wrap.
    return static_cast<uint32_t>(static_cast<uint64_t>(MonotonicNanoseconds() / 1000000));
}

LocalDateTime GetLocalDateTime() {
    if (g_override.localDateTime) return g_override.localDateTime();
    LocalDateTime out{1970, 1, 1, 0, 0, 0};
    time_t now = time(nullptr);
    struct tm tm;
    if (localtime_r(&now, &tm) == nullptr) return out;
    out.year = tm.tm_year + 1900;
    out.month = tm.tm_mon + 1;
    out.day = tm.tm_mday;
    out.hour = tm.tm_hour;
    out.minute = tm.tm_min;
    out.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;  // a leap second shows as :59
    return out;
}

int64_t GetPerformanceCounter() {
    if (g_override.performanceCounter) return g_override.performanceCounter();
    return MonotonicNanoseconds();
}

int64_t GetPerformanceFrequency() {
    if (g_override.performanceFrequency) return g_override.performanceFrequency();
    return 1000000000;
}

int64_t ReadCycleCounter() {
    if (g_override.cycleCounter) return g_override.cycleCounter();
#ifdef PLOMVER_HAVE_TSC
    return static_cast<int64_t>(__rdtsc());
#else
    return -1;
#endif
}

}  // namespace platform
