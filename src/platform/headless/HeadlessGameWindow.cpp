#include "platform/headless/HeadlessGameWindow.h"

#include "platform/GameWindow.h"
#include "platform/WindowLayout.h"
#include "platform/headless/HeadlessWindow.h"

namespace platform {
namespace {

struct WindowState {
    bool available = true;
    bool shown = false;
    bool cursorShown = true;
    int windows = 0;
    bool doubled = false;
    ScreenRect usable{0, 0, 1920, 1080};
    std::vector<uint8_t> icon;
    int iconWidth = 0;
    int iconHeight = 0;
};

WindowState& State() {
    static WindowState state;
    return state;
}

}  // namespace

bool OpenDisplay(std::string*) { return true; }

// Headless runs never lock: any number may run side by side.
InstanceClaim ClaimSingleInstance(const char*, std::string*) { return InstanceClaim::Held; }
void ReleaseSingleInstance() {}

Window* CreateGameWindow(const char*, const char*, bool doubled) {
    WindowState& s = State();
    if (!s.available)
        return nullptr;
    ++s.windows;
    s.shown = false;
    s.icon.clear();  // a new window has no icon of its own
    s.iconWidth = s.iconHeight = 0;
    int x = 0, y = 0;
    s.doubled = doubled && PlaceDoubledWindow(s.usable, 1280, 960, &x, &y);
    return s.doubled ? headless::CreateHeadlessWindow(1280, 960) : headless::CreateHeadlessWindow(640, 480);
}

bool IsGameWindowDoubled(const Window* window) { return window && State().doubled; }

void ShowGameWindow(Window* window) {
    if (window)
        State().shown = true;
}

void GetGameWindowState(const Window* window, bool* notMinimised, bool* active) {
    *notMinimised = window && State().shown;
    *active = window && State().shown;
}

void DestroyGameWindow(Window* window) {
    if (!window)
        return;
    WindowState& s = State();
    --s.windows;
    s.shown = false;
    headless::DestroyHeadlessWindow(window);
}

void ShowSystemCursor(bool show) { State().cursorShown = show; }

void SetGameWindowIcon(Window* window, const uint8_t* rgba, int width, int height) {
    if (!window || !rgba || width <= 0 || height <= 0)
        return;
    WindowState& s = State();
    s.icon.assign(rgba, rgba + size_t(width) * size_t(height) * 4);
    s.iconWidth = width;
    s.iconHeight = height;
}

namespace headless {

bool IsGameWindowShown() { return State().shown; }
bool IsSystemCursorShown() { return State().cursorShown; }
int GetGameWindowCount() { return State().windows; }
const std::vector<uint8_t>& GetGameWindowIcon(int* width, int* height) {
    *width = State().iconWidth;
    *height = State().iconHeight;
    return State().icon;
}
void SetGameWindowAvailable(bool available) { State().available = available; }
void SetDesktopUsableArea(const ScreenRect& usable) { State().usable = usable; }

}  // namespace headless
}  // namespace platform
