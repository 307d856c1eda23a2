// SDL keyboard and text events -> the Windows virtual-key codes and typed
// bytes the game's key mapping expects.
//   - letters and digits by key symbol (so the layout decides, as with VKs);
//     punctuation and named keys by scancode (US positions);
//   - the keypad by Num Lock: digits with it on, the cursor keys with it off;
//   - both Shifts are 0x10, both Ctrls 0x11; AltGr is not Ctrl;
//   - a key pressed with Alt (and no Ctrl), Alt itself and F10 are not
//     delivered, as Windows turns them into system keys;
//   - every release is delivered, also one whose press was not, and at a
//     focus loss every key still held is released, so no key stays held;
//   - typed text: one character per text event, only after a delivered press
//     of a key that may type, never while Ctrl is held; Ctrl+letter gives the
//     control codes 1..26 (Ctrl+[ \ ] give 27..29).
#pragma once

#include <SDL.h>

#include <map>
#include <vector>

#include "platform/Events.h"

namespace platform {
namespace sdl {

// The virtual-key code of a key event's key, or 0 for a key Windows has no
// code for. Num Lock comes from mod.
int VirtualKeyOf(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod);

// Whether Windows would type a character for this key: keys without a named
// index, Space, and the keypad digits.
bool VirtualKeyMayType(int vk);

class KeyTranslator {
public:
    // Appends the game events for one SDL key or text event; other events
    // append nothing.
    void Translate(const SDL_Event& event, std::vector<Event>* out);
    // Releases every key still held (the window lost the focus).
    void ReleaseAll(std::vector<Event>* out);

private:
    std::map<int, int> m_heldVk;  // scancode -> virtual key delivered at the press
    bool m_lastDownMayType = false;
    bool m_ctrlHeld = false;
};

}  // namespace sdl
}  // namespace platform
