// The headless backend's game window: only a client size. Tests and the
// headless runner make one and hand it to Gf2D::Create.
#pragma once

namespace platform {

struct Window;

namespace headless {

// A window whose client area is width x height (640 x 480, or 1280 x 960 for
// the doubled mode). Owned by the caller; free it with DestroyHeadlessWindow.
Window* CreateHeadlessWindow(int width, int height);
void DestroyHeadlessWindow(Window* window);

}  // namespace headless
}  // namespace platform
