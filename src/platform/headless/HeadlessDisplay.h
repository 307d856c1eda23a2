// What the headless display keeps for tests: the last presented frame and a
// count of presents. Presenting never waits and shows every frame, progress
// frames too (which are counted apart).
#pragma once

#include <cstdint>
#include <vector>

namespace platform {
namespace headless {

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<uint16_t> pixels;  // width * height, top row first
};

// The frame of the last DisplayPresent that succeeded (empty before any).
const Frame& GetLastFrame();
// Successful presents since the start or the last ResetDisplay.
int GetPresentCount();
// Of those, the ones made while progress presents were on.
int GetProgressPresentCount();
// Whether the last DisplayInit asked for the doubled window.
bool IsDisplayDoubled();

// false: the next DisplayInit fails, as on a machine without video (default
// true). Also drops the current display when false.
void SetDisplayAvailable(bool available);
// Forgets the frame and the counts; the display stays as it is.
void ResetDisplay();

}  // namespace headless
}  // namespace platform
