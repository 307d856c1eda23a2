// Hook through which a backend replaces the real clocks of Clock.h. Each
// function left null falls back to the real clock. Installed by the headless
// backend (platform/headless/HeadlessClock.h); the game never sets it.
#pragma once

#include "platform/Clock.h"

namespace platform {

struct ClockOverride {
    uint32_t (*tickCount)() = nullptr;
    LocalDateTime (*localDateTime)() = nullptr;
    int64_t (*performanceCounter)() = nullptr;
    int64_t (*performanceFrequency)() = nullptr;
    int64_t (*cycleCounter)() = nullptr;
};

// Replaces the current override (a default-constructed one restores the real
// clocks).
void SetClockOverride(const ClockOverride& clocks);

}  // namespace platform
