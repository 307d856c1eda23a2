#include "platform/sdl/SdlKeys.h"

#include <string>

#include "platform/GameText.h"

namespace platform {
namespace sdl {

int VirtualKeyOf(SDL_Scancode sc, SDL_Keycode sym, Uint16 mod) {
    if (sym >= SDLK_a && sym <= SDLK_z)
        return 0x41 + (sym - SDLK_a);
    if (sym >= SDLK_0 && sym <= SDLK_9)
        return 0x30 + (sym - SDLK_0);

    const bool numLock = (mod & KMOD_NUM) != 0;
    switch (sc) {
        // Keypad: digits with Num Lock, the cursor block without.
        case SDL_SCANCODE_KP_0: return numLock ? 0x60 : 0x2D;
        case SDL_SCANCODE_KP_1: return numLock ? 0x61 : 0x23;
        case SDL_SCANCODE_KP_2: return numLock ? 0x62 : 0x28;
        case SDL_SCANCODE_KP_3: return numLock ? 0x63 : 0x22;
        case SDL_SCANCODE_KP_4: return numLock ? 0x64 : 0x25;
        case SDL_SCANCODE_KP_5: return numLock ? 0x65 : 0x0C;
        case SDL_SCANCODE_KP_6: return numLock ? 0x66 : 0x27;
        case SDL_SCANCODE_KP_7: return numLock ? 0x67 : 0x24;
        case SDL_SCANCODE_KP_8: return numLock ? 0x68 : 0x26;
        case SDL_SCANCODE_KP_9: return numLock ? 0x69 : 0x21;
        case SDL_SCANCODE_KP_PERIOD: return numLock ? 0x6E : 0x2E;
        case SDL_SCANCODE_KP_MULTIPLY: return 0x6A;
        case SDL_SCANCODE_KP_PLUS: return 0x6B;
        case SDL_SCANCODE_KP_MINUS: return 0x6D;
        case SDL_SCANCODE_KP_DIVIDE: return 0x6F;
        case SDL_SCANCODE_KP_ENTER: return 0x0D;

        case SDL_SCANCODE_BACKSPACE: return 0x08;
        case SDL_SCANCODE_TAB: return 0x09;
        case SDL_SCANCODE_CLEAR: return 0x0C;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_RETURN2: return 0x0D;
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT: return 0x10;
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL: return 0x11;
        case SDL_SCANCODE_LALT:
        case SDL_SCANCODE_RALT: return 0x12;
        case SDL_SCANCODE_PAUSE: return 0x13;
        case SDL_SCANCODE_CAPSLOCK: return 0x14;
        case SDL_SCANCODE_ESCAPE: return 0x1B;
        case SDL_SCANCODE_SPACE: return 0x20;
        case SDL_SCANCODE_PAGEUP: return 0x21;
        case SDL_SCANCODE_PAGEDOWN: return 0x22;
        case SDL_SCANCODE_END: return 0x23;
        case SDL_SCANCODE_HOME: return 0x24;
        case SDL_SCANCODE_LEFT: return 0x25;
        case SDL_SCANCODE_UP: return 0x26;
        case SDL_SCANCODE_RIGHT: return 0x27;
        case SDL_SCANCODE_DOWN: return 0x28;
        case SDL_SCANCODE_SELECT: return 0x29;
        case SDL_SCANCODE_EXECUTE: return 0x2B;
        case SDL_SCANCODE_PRINTSCREEN: return 0x2C;
        case SDL_SCANCODE_INSERT: return 0x2D;
        case SDL_SCANCODE_DELETE: return 0x2E;
        case SDL_SCANCODE_HELP: return 0x2F;
        case SDL_SCANCODE_LGUI: return 0x5B;
        case SDL_SCANCODE_RGUI: return 0x5C;
        case SDL_SCANCODE_APPLICATION: return 0x5D;
        case SDL_SCANCODE_NUMLOCKCLEAR: return 0x90;
        case SDL_SCANCODE_SCROLLLOCK: return 0x91;

        case SDL_SCANCODE_SEMICOLON: return 0xBA;
        case SDL_SCANCODE_EQUALS: return 0xBB;
        case SDL_SCANCODE_COMMA: return 0xBC;
        case SDL_SCANCODE_MINUS: return 0xBD;
        case SDL_SCANCODE_PERIOD: return 0xBE;
        case SDL_SCANCODE_SLASH: return 0xBF;
        case SDL_SCANCODE_GRAVE: return 0xC0;
        case SDL_SCANCODE_LEFTBRACKET: return 0xDB;
        case SDL_SCANCODE_BACKSLASH: return 0xDC;
        case SDL_SCANCODE_RIGHTBRACKET: return 0xDD;
        case SDL_SCANCODE_APOSTROPHE: return 0xDE;
        case SDL_SCANCODE_NONUSBACKSLASH: return 0xE2;
        default: break;
    }
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return 0x70 + (sc - SDL_SCANCODE_F1);
    if (sc >= SDL_SCANCODE_F13 && sc <= SDL_SCANCODE_F24)
        return 0x7C + (sc - SDL_SCANCODE_F13);
    // Letters and digits on layouts whose symbol is not Latin: by position.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return 0x41 + (sc - SDL_SCANCODE_A);
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return 0x31 + (sc - SDL_SCANCODE_1);
    if (sc == SDL_SCANCODE_0)
        return 0x30;
    return 0;
}

bool VirtualKeyMayType(int vk) {
    // The keys of the named ranges type nothing, except Space and the keypad
    // digits.
    if (vk == 0x20 || (vk >= 0x60 && vk <= 0x69))
        return true;
    static const int kNamed[][2] = {{0x01, 0x04}, {0x08, 0x09}, {0x0C, 0x0D}, {0x10, 0x14}, {0x1B, 0x2F},
                                    {0x5B, 0x5D}, {0x60, 0x87}, {0x90, 0x91}, {0xA0, 0xA5}};
    for (const auto& r : kNamed)
        if (vk >= r[0] && vk <= r[1])
            return false;
    return true;
}

namespace {

Event KeyEvent(EventType type, int vk) {
    Event e;
    e.type = type;
    e.key = vk;
    return e;
}

}  // namespace

void KeyTranslator::Translate(const SDL_Event& event, std::vector<Event>* out) {
    if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
        const SDL_Keysym& ks = event.key.keysym;
        const Uint16 mod = ks.mod;
        const int sc = ks.scancode;
        // SDL updates the modifier state before it sends the key's event.
        m_ctrlHeld = (mod & KMOD_CTRL) != 0;

        if (event.type == SDL_KEYUP) {
            int vk;
            auto it = m_heldVk.find(sc);
            if (it != m_heldVk.end()) {
                vk = it->second;
                m_heldVk.erase(it);
            } else {
                vk = VirtualKeyOf(ks.scancode, ks.sym, mod);
            }
            if (vk)
                out->push_back(KeyEvent(EventType::KeyUp, vk));
            return;
        }

        const int vk = VirtualKeyOf(ks.scancode, ks.sym, mod);
        // Windows sends AltGr as Ctrl+Alt, which is no system key. SDL reports
        // it as KMOD_MODE, or on many X11 and Wayland layouts as the right
        // Alt alone: only the left Alt without Ctrl makes a system key.
        const bool altHeld = (mod & KMOD_LALT) != 0 && (mod & KMOD_CTRL) == 0;
        if (vk == 0x12 || vk == 0x79 || altHeld) {
            m_lastDownMayType = false;  // a system key on Windows: no press, no text
            return;
        }
        if (!vk) {
            m_lastDownMayType = true;  // no code of its own, but it may type
            return;
        }
        m_heldVk[sc] = vk;
        out->push_back(KeyEvent(EventType::KeyDown, vk));
        m_lastDownMayType = VirtualKeyMayType(vk);
        if (m_ctrlHeld) {
            int code = 0;
            if (vk >= 0x41 && vk <= 0x5A)
                code = vk - 0x40;
            else if (vk == 0xDB)
                code = 27;
            else if (vk == 0xDC)
                code = 28;
            else if (vk == 0xDD)
                code = 29;
            if (code)
                out->push_back(KeyEvent(EventType::Char, code));
        }
        return;
    }
    if (event.type == SDL_TEXTINPUT) {
        if (!m_lastDownMayType || m_ctrlHeld)
            return;
        std::u32string cps;
        DecodeUtf8(event.text.text, &cps);
        if (cps.size() != 1)
            return;  // as Windows: a key that gives two characters types none
        const int b = GameByteOfCodePoint(cps[0]);
        if (b >= 0)
            out->push_back(KeyEvent(EventType::Char, b));
    }
}

void KeyTranslator::ReleaseAll(std::vector<Event>* out) {
    for (const auto& held : m_heldVk)
        out->push_back(KeyEvent(EventType::KeyUp, held.second));
    m_heldVk.clear();
    m_ctrlHeld = false;
    m_lastDownMayType = false;
}

}  // namespace sdl
}  // namespace platform
