#include "engine/core/CpuSpeed.h"

#include "platform/Clock.h"

namespace {

bool g_injected = false;
int g_injectedMhz = 0;

constexpr int kMeasureMilliseconds = 50;

// The performance-counter ticks of n milliseconds; 0 frequency means there
// is no counter.
bool TicksFor(int n, int64_t* ticks) {
    int64_t f = platform::GetPerformanceFrequency();
    if (f <= 0) return false;
    *ticks = (f / 1000) * n;
    return true;
}

}  // namespace

void CpuSpeed::Measure() {
    if (g_injected) {
        m_nMhz = g_injectedMhz;
        return;
    }
    int64_t a = CountCycles(WaitMilliseconds, kMeasureMilliseconds);
    int64_t b = CountCycles(CounterOverheadLoop, kMeasureMilliseconds);
    m_nMhz = static_cast<int>(((a - b) / kMeasureMilliseconds) / 1000);
}

int64_t CpuSpeed::CountCycles(void (*callback)(int), int n) {
    int64_t start = platform::ReadCycleCounter();
    if (start < 0) return -1;
    callback(n);
    int64_t end = platform::ReadCycleCounter();
    if (end < 0) return -1;
    return end - start;
}

void CpuSpeed::WaitMilliseconds(int n) {
    int64_t ticks;
    if (!TicksFor(n, &ticks)) return;
    int64_t start = platform::GetPerformanceCounter();
    while (platform::GetPerformanceCounter() - start < ticks) {
    }
}

void CpuSpeed::CounterOverheadLoop(int n) {
    int64_t ticks;
    if (!TicksFor(n, &ticks)) return;
    int64_t start = platform::GetPerformanceCounter();
    while (platform::GetPerformanceCounter() - start == ticks) {
    }
}

void CpuSpeed::InjectResult(int mhz) {
    g_injected = true;
    g_injectedMhz = mhz;
}

void CpuSpeed::ClearInjectedResult() { g_injected = false; }
