#include "platform/Clock.h"

#include <gtest/gtest.h>

#include "platform/headless/HeadlessClock.h"

namespace {

namespace headless = platform::headless;

TEST(Clock, RealClocksAreSane) {
    headless::UseRealClocks();
    EXPECT_EQ(1000000000, platform::GetPerformanceFrequency());
    int64_t c1 = platform::GetPerformanceCounter();
    int64_t c2 = platform::GetPerformanceCounter();
    EXPECT_LE(c1, c2);
    uint32_t t1 = platform::GetTickCount32();
    uint32_t t2 = platform::GetTickCount32();
    EXPECT_LT(uint32_t(t2 - t1), 1000u);  // unsigned difference, wrap or not
    platform::LocalDateTime now = platform::GetLocalDateTime();
    EXPECT_GE(now.year, 2000);
    EXPECT_TRUE(now.month >= 1 && now.month <= 12);
    EXPECT_TRUE(now.day >= 1 && now.day <= 31);
    EXPECT_TRUE(now.hour >= 0 && now.hour <= 23);
    EXPECT_TRUE(now.minute >= 0 && now.minute <= 59);
    EXPECT_TRUE(now.second >= 0 && now.second <= 59);
#if defined(__x86_64__) || defined(__i386__)
    EXPECT_GE(platform::ReadCycleCounter(), 0);
#else
    EXPECT_EQ(-1, platform::ReadCycleCounter());
#endif
}

int64_t FakeCycles() { return 4242; }

TEST(Clock, HeadlessClocksAreInjected) {
    headless::UseVirtualClocks();
    headless::SetTickCount(0xFFFFFFF0u);
    EXPECT_EQ(0xFFFFFFF0u, platform::GetTickCount32());
    headless::AdvanceTickCount(0x20);
    EXPECT_EQ(0x10u, platform::GetTickCount32());  // wrapped

    headless::SetLocalDateTime({2006, 3, 3, 9, 5, 7});
    platform::LocalDateTime when = platform::GetLocalDateTime();
    EXPECT_EQ(2006, when.year);
    EXPECT_EQ(3, when.month);
    EXPECT_EQ(3, when.day);
    EXPECT_EQ(9, when.hour);
    EXPECT_EQ(5, when.minute);
    EXPECT_EQ(7, when.second);

    headless::SetPerformanceCounter(100, 1000, 7);
    EXPECT_EQ(1000, platform::GetPerformanceFrequency());
    EXPECT_EQ(100, platform::GetPerformanceCounter());
    EXPECT_EQ(107, platform::GetPerformanceCounter());

    headless::SetCycleCounter(-1, 0);
    EXPECT_EQ(-1, platform::ReadCycleCounter());
    headless::SetCycleCounter(10, 5);
    EXPECT_EQ(10, platform::ReadCycleCounter());
    EXPECT_EQ(15, platform::ReadCycleCounter());
    headless::SetCycleCounterSource(FakeCycles);
    EXPECT_EQ(4242, platform::ReadCycleCounter());
    headless::SetCycleCounterSource(nullptr);
    EXPECT_EQ(20, platform::ReadCycleCounter());

    headless::UseRealClocks();
    EXPECT_EQ(1000000000, platform::GetPerformanceFrequency());
}

}  // namespace
