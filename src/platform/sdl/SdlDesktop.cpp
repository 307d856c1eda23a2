// Message boxes, the clipboard and web links through SDL.
#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "platform/Clipboard.h"
#include "platform/GameText.h"
#include "platform/Links.h"
#include "platform/MessageBox.h"
#include "platform/common/ClipboardMemory.h"
#include "platform/common/MessageLines.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/X11Desktop.h"

namespace platform {
namespace {

// The widest line of a box's text: with the margins the box puts around it,
// the box stays within 640 pixels and so fits any screen the game runs on.
constexpr int kBoxLineWidth = 560;
// Where the box's font cannot be measured: at least as wide as a character of
// the fixed fonts the box takes at its size (7 or 8 pixels).
constexpr int kGuessedCharWidth = 9;

// The text broken into lines that fit the box: SDL's X11 box keeps line
// breaks but never makes any, and grows as wide as its longest line.
std::string BoxText(const std::string& utf8) {
    sdl::MessageBoxFont font;
    if (font.Usable())
        return BreakIntoLines(utf8, kBoxLineWidth, [&font](const std::string& line) { return font.Width(line); });
    return BreakIntoLines(utf8, kBoxLineWidth, [](const std::string& line) {
        int chars = 0;
        for (unsigned char c : line)
            chars += (c & 0xC0) != 0x80;
        return chars * kGuessedCharWidth;
    });
}

// SDL turns SIGINT and SIGTERM into a quit event, which a box never reads:
// while one is up, both end the process as they do without SDL (a signal
// the process was started ignoring stays ignored).
class SignalsEndTheProcess {
public:
    SignalsEndTheProcess() {
        struct sigaction plain {};
        plain.sa_handler = SIG_DFL;
        sigemptyset(&plain.sa_mask);
        for (int i = 0; i < 2; ++i) {
            m_replaced[i] = sigaction(kSignals[i], nullptr, &m_saved[i]) == 0 && m_saved[i].sa_handler != SIG_IGN &&
                            sigaction(kSignals[i], &plain, nullptr) == 0;
        }
    }
    ~SignalsEndTheProcess() {
        for (int i = 0; i < 2; ++i)
            if (m_replaced[i])
                sigaction(kSignals[i], &m_saved[i], nullptr);
    }
    SignalsEndTheProcess(const SignalsEndTheProcess&) = delete;
    SignalsEndTheProcess& operator=(const SignalsEndTheProcess&) = delete;

private:
    static constexpr int kSignals[2] = {SIGINT, SIGTERM};
    struct sigaction m_saved[2] {};
    bool m_replaced[2] = {false, false};
};

// Shows the box and waits until it is closed; false when it could not be shown.
bool ShowBox(Uint32 flags, const std::string& caption, const std::string& text, SDL_Window* parent) {
    const std::string lines = BoxText(text);
    SignalsEndTheProcess signalsEnd;
    return SDL_ShowSimpleMessageBox(flags, caption.c_str(), lines.c_str(), parent) == 0;
}

}  // namespace

void ShowMessageBox(const Window* owner, const char* text, const char* caption, MessageBoxIcon icon) {
    Uint32 flags = 0;
    switch (icon) {
        case MessageBoxIcon::Error: flags = SDL_MESSAGEBOX_ERROR; break;
        case MessageBoxIcon::Warning: flags = SDL_MESSAGEBOX_WARNING; break;
        case MessageBoxIcon::Information: flags = SDL_MESSAGEBOX_INFORMATION; break;
        case MessageBoxIcon::None: break;
    }
    const std::string utf8Text = GameTextToUtf8(text ? text : "");
    const std::string utf8Caption = GameTextToUtf8(caption ? caption : "Error");
    SDL_Window* parent = owner ? owner->sdl : nullptr;
    // Without a display that shows windows nobody could close the box.
    if (!sdl::VideoShowsWindows()) {
        SDL_Log("%s: %s", utf8Caption.c_str(), utf8Text.c_str());
        return;
    }
    // The system cursor is hidden while the game runs; the box needs it.
    const int cursor = SDL_ShowCursor(SDL_QUERY);
    SDL_ShowCursor(SDL_ENABLE);
    if (!ShowBox(flags, utf8Caption, utf8Text, parent))
        SDL_Log("%s: %s", utf8Caption.c_str(), utf8Text.c_str());
    SDL_ShowCursor(cursor);
}

void ShowStartRefusal(const char* text, const char* caption) {
    std::fprintf(stderr, "plomver: %s\n", text ? text : "");
    // The terminal keeps the message on one line; the box breaks it to fit.
    if (sdl::VideoShowsWindows() && !ShowBox(SDL_MESSAGEBOX_ERROR, caption ? caption : "Error", text ? text : "", nullptr))
        std::fprintf(stderr, "plomver: the message could not be shown in a box: %s\n", SDL_GetError());
}

namespace {

ClipboardMemory& Memory() {
    static ClipboardMemory memory;
    return memory;
}

// The desktop's clipboard text; "" for none (SDL cannot tell an empty
// clipboard from none, and "" also stands for an error).
std::string DesktopText() {
    if (!SDL_HasClipboardText())
        return std::string();
    char* text = SDL_GetClipboardText();
    if (!text)
        return std::string();
    std::string utf8 = text;
    SDL_free(text);
    return utf8;
}

}  // namespace

bool GetClipboardText(std::string* out) {
    *out = Memory().Read(DesktopText().c_str());
    return !out->empty();
}

bool SetClipboardText(const std::string& gameText) {
    return Memory().Put(gameText, DesktopText(),
                        [](const std::string& utf8) { return SDL_SetClipboardText(utf8.c_str()) == 0; });
}

bool OpenLink(const char* url) {
    if (!IsOpenableLink(url))
        return false;
    return SDL_OpenURL(url) == 0;
}

}  // namespace platform
