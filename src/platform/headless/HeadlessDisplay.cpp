#include "platform/headless/HeadlessDisplay.h"

#include <cstddef>
#include <cstring>

#include "platform/Display.h"

namespace platform {
namespace {

struct DisplayState {
    bool available = true;
    bool ready = false;
    bool doubled = false;
    int width = 0;
    int height = 0;
    int presents = 0;
    int progressPresents = 0;
    bool progress = false;
    headless::Frame last;
};

DisplayState& State() {
    static DisplayState state;
    return state;
}

}  // namespace

bool DisplayInit(Window* window, int width, int height, bool doubled) {
    DisplayState& s = State();
    s.ready = false;
    if (!s.available || !window || width <= 0 || height <= 0) return false;
    s.ready = true;
    s.doubled = doubled;
    s.width = width;
    s.height = height;
    return true;
}

bool DisplayIsReady() { return State().ready; }

bool DisplayPresent(const uint16_t* pixels, int pitch, int width, int height) {
    DisplayState& s = State();
    if (!s.ready || !pixels || width <= 0 || height <= 0 || pitch < width) return false;
    headless::Frame& f = s.last;
    f.width = width;
    f.height = height;
    f.pixels.resize(static_cast<size_t>(width) * height);
    if (pitch == width) {
        // Rows that follow each other are copied in one go.
        std::memcpy(f.pixels.data(), pixels, f.pixels.size() * sizeof(uint16_t));
    } else {
        for (int y = 0; y < height; ++y)
            std::memcpy(&f.pixels[static_cast<size_t>(y) * width], pixels + static_cast<ptrdiff_t>(y) * pitch,
                        static_cast<size_t>(width) * sizeof(uint16_t));
    }
    ++s.presents;
    if (s.progress)
        ++s.progressPresents;
    return true;
}

void SetProgressPresents(bool on) { State().progress = on; }

void DisplayShutdown() { State().ready = false; }

namespace headless {

const Frame& GetLastFrame() { return State().last; }
int GetPresentCount() { return State().presents; }
int GetProgressPresentCount() { return State().progressPresents; }
bool IsDisplayDoubled() { return State().doubled; }

void SetDisplayAvailable(bool available) {
    State().available = available;
    if (!available) State().ready = false;
}

void ResetDisplay() {
    State().presents = 0;
    State().progressPresents = 0;
    State().last = Frame();
}

}  // namespace headless
}  // namespace platform
