#include "platform/headless/HeadlessClock.h"

#include "platform/common/ClockOverride.h"

namespace platform {
namespace headless {

namespace {

struct VirtualClocks {
    uint32_t tick = 0;
    LocalDateTime when{2000, 1, 1, 0, 0, 0};
    int64_t counter = 0;
    int64_t frequency = 1000000000;
    int64_t counterStep = 1000000;
    int64_t cycles = -1;
    int64_t cycleStep = 0;
    int64_t (*cycleSource)() = nullptr;
};

VirtualClocks g_clocks;

uint32_t Tick() { return g_clocks.tick; }
LocalDateTime When() { return g_clocks.when; }
int64_t Frequency() { return g_clocks.frequency; }

int64_t Counter() {
    int64_t v = g_clocks.counter;
    g_clocks.counter += g_clocks.counterStep;
    return v;
}

int64_t Cycles() {
    if (g_clocks.cycleSource) return g_clocks.cycleSource();
    int64_t v = g_clocks.cycles;
    g_clocks.cycles += g_clocks.cycleStep;
    return v;
}

void Install() {
    ClockOverride o;
    o.tickCount = Tick;
    o.localDateTime = When;
    o.performanceCounter = Counter;
    o.performanceFrequency = Frequency;
    o.cycleCounter = Cycles;
    SetClockOverride(o);
}

}  // namespace

void UseVirtualClocks() { Install(); }

void UseRealClocks() { SetClockOverride(ClockOverride()); }

void SetTickCount(uint32_t ms) {
    g_clocks.tick = ms;
    Install();
}

void AdvanceTickCount(uint32_t ms) {
    g_clocks.tick += ms;  // unsigned: wraps
    Install();
}

void PassVirtualTime(uint32_t ms) { g_clocks.tick += ms; }

void SetLocalDateTime(const LocalDateTime& when) {
    g_clocks.when = when;
    Install();
}

void SetPerformanceCounter(int64_t value, int64_t frequency, int64_t stepPerRead) {
    g_clocks.counter = value;
    g_clocks.frequency = frequency;
    g_clocks.counterStep = stepPerRead;
    Install();
}

void SetCycleCounter(int64_t value, int64_t stepPerRead) {
    g_clocks.cycles = value;
    g_clocks.cycleStep = stepPerRead;
    g_clocks.cycleSource = nullptr;
    Install();
}

void SetCycleCounterSource(int64_t (*read)()) {
    g_clocks.cycleSource = read;
    Install();
}

}  // namespace headless
}  // namespace platform
