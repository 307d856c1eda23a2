#include "engine/core/CpuSpeed.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/headless/HeadlessClock.h"

namespace {

namespace headless = platform::headless;

// A cycle counter that returns a scripted sequence of values.
const int64_t* g_script = nullptr;
int g_reads = 0;
int64_t ScriptedCycles() { return g_script[g_reads++]; }

class CpuSpeedTest : public ::testing::Test {
protected:
    void SetUp() override {
        CpuSpeed::ClearInjectedResult();
        // 1 ms per read: the 50 ms wait ends after 50 reads, in no time.
        headless::SetPerformanceCounter(0, 1000000000, 1000000);
        g_reads = 0;
    }
    void TearDown() override {
        CpuSpeed::ClearInjectedResult();
        headless::UseRealClocks();
    }
};

TEST_F(CpuSpeedTest, MhzFromTheTwoMeasurements) {
    // a = cycles of the wait, b = cycles of the overhead loop.
    struct Case {
        int64_t a, b;
        int mhz;
    } cases[] = {
        {100000000, 1000000, 1980},
        {70000000, 0, 1400},
        {69999999, 0, 1399},  // truncating
        {49999, 0, 0},
        {0, 75000000, -1500},  // toward zero
        {0, 49999, 0},
    };
    for (const Case& c : cases) {
        int64_t script[] = {10, 10 + c.a, 20, 20 + c.b};
        g_script = script;
        g_reads = 0;
        headless::SetCycleCounterSource(ScriptedCycles);
        CpuSpeed speed;
        EXPECT_EQ(c.mhz, speed.GetMhz()) << c.a << " " << c.b;
        EXPECT_EQ(4, g_reads);
    }
}

TEST_F(CpuSpeedTest, NoCycleCounterGivesZero) {
    headless::SetCycleCounter(-1, 0);
    EXPECT_EQ(-1, CpuSpeed::CountCycles(CpuSpeed::WaitMilliseconds, 50));
    CpuSpeed speed;
    EXPECT_EQ(0, speed.GetMhz());
}

TEST_F(CpuSpeedTest, WaitsOnThePerformanceCounter) {
    CpuSpeed::WaitMilliseconds(50);
    // start at 0, then reads until 50 ms have passed: the next read gives 51 ms.
    EXPECT_EQ(51000000, platform::GetPerformanceCounter());

    headless::SetPerformanceCounter(0, 1000000000, 1000000);
    CpuSpeed::CounterOverheadLoop(50);  // start, one more read
    EXPECT_EQ(2000000, platform::GetPerformanceCounter());

    headless::SetPerformanceCounter(0, 1000000000, 50000000);
    CpuSpeed::CounterOverheadLoop(50);  // reads again while exactly 50 ms passed
    EXPECT_EQ(150000000, platform::GetPerformanceCounter());

    headless::SetPerformanceCounter(7, 0, 1);  // no performance counter
    CpuSpeed::WaitMilliseconds(50);
    CpuSpeed::CounterOverheadLoop(50);
    EXPECT_EQ(7, platform::GetPerformanceCounter());
}

int g_calledWith = 0;
void Callback(int n) { g_calledWith = n; }

TEST_F(CpuSpeedTest, CountCyclesIsTheDifferenceAroundTheCall) {
    headless::SetCycleCounter(1000, 333);
    EXPECT_EQ(333, CpuSpeed::CountCycles(Callback, 42));
    EXPECT_EQ(42, g_calledWith);
}

TEST_F(CpuSpeedTest, AnInjectedResultSkipsTheMeasurement) {
    headless::SetPerformanceCounter(0, 1000000000, 0);  // would never end a wait
    headless::SetCycleCounterSource(ScriptedCycles);
    g_script = nullptr;  // and must not be read
    CpuSpeed::InjectResult(2000);
    CpuSpeed speed;
    EXPECT_EQ(2000, speed.GetMhz());
    EXPECT_EQ(0, g_reads);
}

}  // namespace
