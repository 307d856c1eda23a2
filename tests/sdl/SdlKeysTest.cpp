/*
 * Checks the SDL keyboard translation: VirtualKeyOf maps a scancode, keycode and modifier set to a
 * virtual key code, and KeyTranslator turns SDL key and text events into key down, key up and
 * character events. Each script runs through one fresh translator, and Describe flattens the
 * output into short strings compared whole, so an extra, missing or reordered event fails the
 * case. The cases pin layout handling, num lock on the keypad, Ctrl characters, Alt and F10 as
 * system keys, AltGr, text conversion and the release of held keys on focus loss.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/sdl/SdlKeys.h"

namespace {

using platform::Event;
using platform::EventType;
using platform::sdl::KeyTranslator;

// The event is zeroed first, so every field not set here, such as timestamp and window id, is
// zero. mod defaults to no modifiers and repeat to a first press.
SDL_Event Key(bool down, SDL_Scancode sc, SDL_Keycode sym, Uint16 mod = 0, bool repeat = false) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

// Copies at most size minus one bytes into the zeroed buffer, so the text always ends in a NUL
// even when longer input is cut.
SDL_Event Text(const char* utf8) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return e;
}

// "D41" key down 0x41, "U41" key up, "C61" char 0x61.
std::string Describe(const std::vector<Event>& events) {
    // Any event that is neither KeyDown nor KeyUp is written as C, so character events print their
    // code in the same key field. Events are joined by single spaces, and an empty list gives an
    // empty string.
    std::string s;
    char buf[16];
    for (const Event& e : events) {
        const char kind = e.type == EventType::KeyDown ? 'D' : e.type == EventType::KeyUp ? 'U' : 'C';
        std::snprintf(buf, sizeof buf, "%s%c%02X", s.empty() ? "" : " ", kind, e.key);
        s += buf;
    }
    return s;
}

// A new translator for each script keeps held keys and modifier state from leaking between cases.
std::string Translate(const std::vector<SDL_Event>& in) {
    KeyTranslator t;
    std::vector<Event> out;
    for (const SDL_Event& e : in)
        t.Translate(e, &out);
    return Describe(out);
}

// vk is the expected code; 0 marks a key with no code, as volume up shows. Keypad 7 gives 0x67
// with KMOD_NUM and 0x24 without it, so the modifier changes the result.
TEST(SdlKeys, VirtualKeys) {
    const struct {
        SDL_Scancode sc;
        SDL_Keycode sym;
        Uint16 mod;
        int vk;
    } cases[] = {
        {SDL_SCANCODE_A, SDLK_a, 0, 0x41},
        {SDL_SCANCODE_Q, SDLK_a, 0, 0x41},  // French layout: the symbol decides
        {SDL_SCANCODE_1, SDLK_1, 0, 0x31},
        {SDL_SCANCODE_SEMICOLON, SDLK_m, 0, 0x4D},
        {SDL_SCANCODE_MINUS, SDLK_MINUS, 0, 0xBD},
        {SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE, 0, 0xDE},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, 0, 0x0D},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 0, 0x0D},
        {SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, 0, 0x10},
        {SDL_SCANCODE_RCTRL, SDLK_RCTRL, 0, 0x11},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, 0x1B},
        {SDL_SCANCODE_F1, SDLK_F1, 0, 0x70},
        {SDL_SCANCODE_F24, SDLK_F24, 0, 0x87},
        {SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NUM, 0x67},
        {SDL_SCANCODE_KP_7, SDLK_KP_7, 0, 0x24},
        {SDL_SCANCODE_KP_5, SDLK_KP_5, 0, 0x0C},
        {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, 0, 0x2E},
        {SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, KMOD_NUM, 0x6A},
        {SDL_SCANCODE_LGUI, SDLK_LGUI, 0, 0x5B},
        {SDL_SCANCODE_VOLUMEUP, SDLK_VOLUMEUP, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::sdl::VirtualKeyOf(c.sc, c.sym, c.mod), c.vk) << SDL_GetScancodeName(c.sc);
}

// Each output string is the whole expected sequence. For "alt X dropped, its release delivered",
// the Alt and X presses and the text "x" give nothing, and only the releases U58 and U12 appear.
// For "ctrl V and ctrl [", characters 0x16 and 0x1B are produced with no text event at all. An
// empty string, as for both Alts held, means every event was dropped.
TEST(SdlKeys, TranslationScripts) {
    const Uint16 kShift = KMOD_LSHIFT, kCtrl = KMOD_LCTRL, kAlt = KMOD_LALT;
    const struct {
        const char* name;
        std::vector<SDL_Event> in;
        const char* out;
    } cases[] = {
        {"shift A then b",
         {Key(true, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, kShift), Key(true, SDL_SCANCODE_A, SDLK_a, kShift), Text("A"),
          Key(false, SDL_SCANCODE_A, SDLK_a, kShift), Key(false, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT),
          Key(true, SDL_SCANCODE_B, SDLK_b), Text("b")},
         "D10 D41 C41 U41 U10 D42 C62"},
        {"keypad 7 without num lock is Home",
         {Key(true, SDL_SCANCODE_KP_7, SDLK_KP_7), Key(false, SDL_SCANCODE_KP_7, SDLK_KP_7)}, "D24 U24"},
        {"keypad 5 with num lock types",
         {Key(true, SDL_SCANCODE_KP_5, SDLK_KP_5, KMOD_NUM), Text("5")}, "D65 C35"},
        {"keypad star text dropped",
         {Key(true, SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, KMOD_NUM), Text("*")}, "D6A"},
        {"ctrl C gives 3",
         {Key(true, SDL_SCANCODE_LCTRL, SDLK_LCTRL, kCtrl), Key(true, SDL_SCANCODE_C, SDLK_c, kCtrl), Text("c")},
         "D11 D43 C03"},
        {"ctrl V and ctrl [",
         {Key(true, SDL_SCANCODE_V, SDLK_v, KMOD_RCTRL), Key(true, SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, kCtrl)},
         "D56 C16 DDB C1B"},
        {"alt X dropped, its release delivered",
         {Key(true, SDL_SCANCODE_LALT, SDLK_LALT, kAlt), Key(true, SDL_SCANCODE_X, SDLK_x, kAlt), Text("x"),
          Key(false, SDL_SCANCODE_X, SDLK_x, kAlt), Key(false, SDL_SCANCODE_LALT, SDLK_LALT)},
         "U58 U12"},
        {"key released while alt is held",
         {Key(true, SDL_SCANCODE_RETURN, SDLK_RETURN), Key(true, SDL_SCANCODE_LALT, SDLK_LALT, kAlt),
          Key(false, SDL_SCANCODE_RETURN, SDLK_RETURN, kAlt)},
         "D0D U0D"},
        {"F10 is a system key", {Key(true, SDL_SCANCODE_F10, SDLK_F10), Key(false, SDL_SCANCODE_F10, SDLK_F10)}, "U79"},
        {"ctrl alt is not a system key",
         {Key(true, SDL_SCANCODE_Q, SDLK_q, kCtrl | kAlt)}, "D51 C11"},
        {"AltGr Q types its character",
         {Key(true, SDL_SCANCODE_RALT, SDLK_MODE, KMOD_MODE), Key(true, SDL_SCANCODE_Q, SDLK_q, KMOD_MODE), Text("@")},
         "D51 C40"},
        {"AltGr reported as the right Alt types its character",
         {Key(true, SDL_SCANCODE_RALT, SDLK_RALT, KMOD_RALT), Key(true, SDL_SCANCODE_Q, SDLK_q, KMOD_RALT), Text("@"),
          Key(false, SDL_SCANCODE_Q, SDLK_q, KMOD_RALT), Key(false, SDL_SCANCODE_RALT, SDLK_RALT)},
         "D51 C40 U51 U12"},
        {"left and right Alt together are a system key",
         {Key(true, SDL_SCANCODE_Q, SDLK_q, KMOD_RALT | kAlt), Text("q")}, ""},
        {"repeats are delivered",
         {Key(true, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE), Key(true, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, true)},
         "D08 D08"},
        {"Thai text becomes TIS-620",
         {Key(true, SDL_SCANCODE_D, 0x0E01), Text("\xE0\xB8\x81")}, "D44 CA1"},
        {"two characters or unknown ones type nothing",
         {Key(true, SDL_SCANCODE_E, SDLK_e), Text("ab"), Text("\xC3\xA9")}, "D45"},
        {"text after a named key is dropped",
         {Key(true, SDL_SCANCODE_TAB, SDLK_TAB), Text("\t"), Key(true, SDL_SCANCODE_SPACE, SDLK_SPACE), Text(" ")},
         "D09 D20 C20"},
        {"release uses the code of the press",
         {Key(true, SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM), Key(false, SDL_SCANCODE_KP_8, SDLK_KP_8, 0)},
         "D68 U68"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Translate(c.in), c.out) << c.name;
}

// End (0x23) is still held when Escape is pressed and released, so the first ReleaseAll gives only
// U23. The second gives nothing, which shows that releasing empties the held set.
TEST(SdlKeys, FocusLossReleasesHeldKeys) {
    KeyTranslator t;
    std::vector<Event> out;
    t.Translate(Key(true, SDL_SCANCODE_END, SDLK_END), &out);
    t.Translate(Key(true, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), &out);
    t.Translate(Key(false, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), &out);
    // Drops the events of the presses so that Describe sees only what ReleaseAll adds.
    out.clear();
    t.ReleaseAll(&out);
    EXPECT_EQ(Describe(out), "U23");
    out.clear();
    t.ReleaseAll(&out);
    EXPECT_TRUE(out.empty());
}

}  // namespace
