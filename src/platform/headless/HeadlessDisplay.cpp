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
    int unchangedHints = 0;
    int wrongHints = 0;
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

// True when every pixel outside the hinted tiles is the kept frame's. Each
// run of tiles outside the hint in a row is compared in one go: this check
// runs on every present of every test.
bool HintHolds(const headless::Frame& f, const uint16_t* pixels, int pitch, int width, int height,
               const uint64_t* maybeChanged) {
    if (f.width == 0) return true;  // no frame kept: this one is shown whole
    if (f.width != width || f.height != height) return false;
    for (int y = 0; y < height; ++y) {
        const uint64_t band = maybeChanged[y / kFrameHintTile];
        const uint16_t* kept = f.pixels.data() + static_cast<size_t>(y) * width;
        const uint16_t* shown = pixels + static_cast<ptrdiff_t>(y) * pitch;
        int x = 0;
        while (x < width) {
            if (band >> (x / kFrameHintTile) & 1) {
                x += kFrameHintTile;
                continue;
            }
            const int from = x;
            while (x < width && !(band >> (x / kFrameHintTile) & 1)) x += kFrameHintTile;
            const int to = x < width ? x : width;
            if (std::memcmp(kept + from, shown + from, static_cast<size_t>(to - from) * sizeof(uint16_t)) != 0)
                return false;
        }
    }
    return true;
}

bool DisplayPresent(const uint16_t* pixels, int pitch, int width, int height, const uint64_t* maybeChanged) {
    DisplayState& s = State();
    if (!s.ready || !pixels || width <= 0 || height <= 0 || pitch < width) return false;
    headless::Frame& f = s.last;
    if (maybeChanged && (width + kFrameHintTile - 1) / kFrameHintTile <= 64) {
        bool none = true;
        for (int b = 0; b < (height + kFrameHintTile - 1) / kFrameHintTile; ++b) none = none && maybeChanged[b] == 0;
        s.unchangedHints += none;
        if (!HintHolds(f, pixels, pitch, width, height, maybeChanged)) ++s.wrongHints;
    }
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
int GetUnchangedHintCount() { return State().unchangedHints; }
int GetWrongHintCount() { return State().wrongHints; }
bool IsDisplayDoubled() { return State().doubled; }

void SetDisplayAvailable(bool available) {
    State().available = available;
    if (!available) State().ready = false;
}

void ResetDisplay() {
    State().presents = 0;
    State().progressPresents = 0;
    State().unchangedHints = 0;
    State().wrongHints = 0;
    State().last = Frame();
}

}  // namespace headless
}  // namespace platform
