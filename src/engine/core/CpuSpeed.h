#pragma once

#include <cstdint>

// The processor's clock in MHz, measured once when the object is made (the
// play scene makes one per stage and draws fewer effects below 1400 MHz).
// Measuring busy-waits about 50 ms; a result injected by a test or by the
// headless runner is taken instead, so they never wait.
class CpuSpeed {
public:
    CpuSpeed() { Measure(); }

    // mhz = ((a - b) / 50) / 1000 with a the cycles of a 50 ms busy wait and
    // b the cycles of the same calls without the wait. 0 without a cycle
    // counter.
    void Measure();
    int GetMhz() const { return m_nMhz; }

    // Time-stamp-counter cycles the callback took; -1 without a counter.
    static int64_t CountCycles(void (*callback)(int), int n);
    // Busy-waits n milliseconds on the performance counter; returns at once
    // when there is none.
    static void WaitMilliseconds(int n);
    // WaitMilliseconds' set-up without the wait: its loop reads the counter
    // again only while exactly n milliseconds have passed.
    static void CounterOverheadLoop(int n);

    // Every later Measure gives mhz without measuring, until cleared.
    static void InjectResult(int mhz);
    static void ClearInjectedResult();

private:
    int m_nMhz = 0;
};
