#include "platform/headless/HeadlessWindow.h"

#include "platform/Display.h"

namespace platform {

struct Window {
    int width = 0;
    int height = 0;
};

bool GetWindowClientSize(const Window* window, int* width, int* height) {
    if (!window) return false;
    *width = window->width;
    *height = window->height;
    return true;
}

namespace headless {

Window* CreateHeadlessWindow(int width, int height) {
    Window* w = new Window;
    w->width = width;
    w->height = height;
    return w;
}

void DestroyHeadlessWindow(Window* window) { delete window; }

}  // namespace headless
}  // namespace platform
