// Window events as the game's window procedure consumes them. The backend
// turns its own events into these: keys as Windows virtual-key codes, typed
// text as the game's single-byte characters, mouse positions as client pixels
// clamped to the client area.
#pragma once

namespace platform {

enum class EventType {
    None,
    Quit,         // the window was closed, or the process was asked to end
    Minimized,    // minimised or hidden
    Restored,     // shown, restored, maximised or resized
    FocusGained,
    FocusLost,
    Exposed,      // the window needs a repaint
    KeyDown,      // key = virtual-key code; repeats arrive as further downs
    KeyUp,        // key = virtual-key code
    Char,         // key = one typed byte (ASCII, TIS-620 Thai, or a control code)
    MouseMove,    // x, y = client pixels
    LeftDown,
    LeftUp,
    RightDown,
    RightUp,
};

struct Event {
    EventType type = EventType::None;
    int key = 0;
    int x = 0;
    int y = 0;
};

// Takes the next event without waiting. False when there is none. Called by
// the main loop on every turn while the window is not minimised.
bool PollEvent(Event* out);

// Handles the window's events while a long load holds the main loop (the
// window stays movable and closable): a quit request and the window's own
// events are kept for the main loop's next PollEvent, and so are key
// releases (no key stays held); key presses, typed text and the mouse are
// dropped. Called by the image cache at each step of a load it reports.
void PumpEventsDuringLoad();
// The rule of that pump, shared by the backends: true for the input a load
// drops.
bool IsInputDroppedDuringLoad(EventType type);

// Waits up to timeoutMs (-1: without end) for the next event. False when none
// came. Called by the main loop while minimised or inactive.
bool WaitEvent(Event* out, int timeoutMs);

}  // namespace platform
