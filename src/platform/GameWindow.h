// The game window and the one-copy rule. The display on the window is set up
// by Display.h; events come from Events.h.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Display.h"

namespace platform {

// Connects to the desktop's display: where SDL_VIDEODRIVER names a driver,
// that one; else only a driver that shows a window (never SDL's offscreen or
// dummy ones, so a game started without a display never runs unseen). False
// with *why where there is none. Called by the game's entry before the
// single-instance claim, and by CreateGameWindow where it was not. The
// headless backend always has one.
bool OpenDisplay(std::string* why);

// One game per data folder. Held: this copy holds the data folder (the base
// folder, Files.h) for its run, taken before anything there is read; where
// another copy cannot bring it forward, *message says so. Raised: another
// copy holds it and was asked to come forward. Refused: another copy holds
// it and cannot be reached, or the folder cannot be locked; *message says
// which. Apart from Held nothing is held and no file is left. The headless
// backend always answers Held (tests and the headless runner run side by
// side). Called by the game's entry once every other check of the start has
// passed, and again first at start-up (a claim held is kept).
enum class InstanceClaim { Held, Raised, Refused };
InstanceClaim ClaimSingleInstance(const char* className, std::string* message);
// Gives the claim up. Called last at shutdown.
void ReleaseSingleInstance();

// The game window, hidden: full screen on the desktop with a 640 x 480
// picture, or when doubled a 1280 x 960 window placed by PlaceDoubledWindow
// (WindowLayout.h) on the desktop's usable area; where it does not fit, full
// screen without doubling. Null when no window can be made. Called once at
// start-up.
Window* CreateGameWindow(const char* className, const char* title, bool doubled);
// Whether the window is the doubled one (asked for and fitting the desktop).
bool IsGameWindowDoubled(const Window* window);
// Shows the window and gives it the focus. Called once after the first update.
void ShowGameWindow(Window* window);
// The window's state right now (some window managers never report a focus
// gain, so the loop starts from this): not minimised, and active (shown and
// not known to have lost the focus).
void GetGameWindowState(const Window* window, bool* notMinimised, bool* active);
void DestroyGameWindow(Window* window);

// The icon the desktop shows for the window (its task bar entry, its
// switcher): width x height pixels of 4 bytes, R, G, B and straight alpha,
// rows from the top. Called once at start-up, before the window is shown;
// the pixels are copied. The headless backend keeps them for the tests.
void SetGameWindowIcon(Window* window, const uint8_t* rgba, int width, int height);

// The desktop's own mouse cursor over the window. Hidden while the game runs.
void ShowSystemCursor(bool show);

}  // namespace platform
