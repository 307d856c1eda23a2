// The SDL backend's game window, shared by its window, display and event
// files.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace platform {

struct Window {
    SDL_Window* sdl = nullptr;
    bool doubled = false;
    int clientWidth = 640;   // what the game is told: 640 x 480 or 1280 x 960
    int clientHeight = 480;
    bool shown = false;
    bool focusLost = false;
    // Display.
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int frameWidth = 0;
    int frameHeight = 0;
    double refreshSeconds = 1.0 / 60.0;
    uint64_t lastPresentEnd = 0;  // performance counter
};

namespace sdl {

// The one game window, or null.
Window* CurrentWindow();
// Rebuilds the texture after the renderer lost it.
void RecreateTexture(Window* w);
// Restores and raises the window (a second copy asked for it).
void RaiseWindow(Window* w);
// Polls the one-copy socket; true when a later copy asked for the window.
bool TakeRaiseRequest();

}  // namespace sdl
}  // namespace platform
