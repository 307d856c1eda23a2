// The headless display's check of the drawing device's hints: a present
// whose frame differs from the kept one in a tile it was told had not changed
// is counted wrong, wherever in the frame that pixel lies (the drawing tests
// lean on this count to prove the hints).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/Display.h"
#include "platform/headless/HeadlessDisplay.h"
#include "platform/headless/HeadlessWindow.h"

namespace {

// 40 x 20 pixels: three tile columns and two bands, the last of each partial;
// rows 48 pixels apart in memory.
constexpr int kWidth = 40;
constexpr int kHeight = 20;
constexpr int kPitch = 48;

struct HintCase {
    const char* what;
    int x, y;                     // the one pixel changed (-1: none)
    std::vector<uint64_t> hint;   // a word a band
    bool wrong;
};

TEST(HeadlessDisplay, CountsAChangeOutsideTheHintedTilesWhereverItLies) {
    const HintCase cases[] = {
        {"nothing changed, nothing hinted", -1, -1, {0, 0}, false},
        {"the first pixel, in its hinted tile", 0, 0, {1, 0}, false},
        {"the first pixel, nothing hinted", 0, 0, {0, 0}, true},
        {"the last pixel of the partial corner tile, hinted", 39, 19, {0, 4}, false},
        {"the last pixel of the partial corner tile, its neighbour hinted", 39, 19, {0, 2}, true},
        {"a middle tile's first column between two hinted tiles", 16, 5, {5, 0}, true},
        {"a middle tile's last column, hinted", 31, 17, {0, 2}, false},
        {"the end of a row of unhinted tiles", 39, 3, {1, 0}, true},
        {"the last row, its band unhinted and the band above hinted whole", 20, 19, {7, 0}, true},
    };
    platform::Window* window = platform::headless::CreateHeadlessWindow(kWidth, kHeight);
    ASSERT_TRUE(platform::DisplayInit(window, kWidth, kHeight, false));
    std::vector<uint16_t> pixels(static_cast<size_t>(kPitch) * kHeight);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint16_t>(i * 7919u);
    for (const HintCase& c : cases) {
        SCOPED_TRACE(c.what);
        platform::headless::ResetDisplay();
        std::vector<uint16_t> frame = pixels;
        ASSERT_TRUE(platform::DisplayPresent(frame.data(), kPitch, kWidth, kHeight));
        // Beyond the width: never shown, never compared.
        frame[kWidth] ^= 0xFFFF;
        if (c.x >= 0) frame[static_cast<size_t>(c.y) * kPitch + c.x] ^= 0x0421;
        ASSERT_TRUE(platform::DisplayPresent(frame.data(), kPitch, kWidth, kHeight, c.hint.data()));
        EXPECT_EQ(platform::headless::GetWrongHintCount(), c.wrong ? 1 : 0);
    }
    platform::DisplayShutdown();
    platform::headless::ResetDisplay();
    platform::headless::DestroyHeadlessWindow(window);
}

}  // namespace
