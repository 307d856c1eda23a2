// Message boxes, the clipboard and web links through SDL.
#include <SDL.h>

#include <cstdio>
#include <string>

#include "platform/Clipboard.h"
#include "platform/GameText.h"
#include "platform/Links.h"
#include "platform/MessageBox.h"
#include "platform/common/ClipboardMemory.h"
#include "platform/sdl/SdlWindow.h"

namespace platform {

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
    if (SDL_ShowSimpleMessageBox(flags, utf8Caption.c_str(), utf8Text.c_str(), parent) != 0)
        SDL_Log("%s: %s", utf8Caption.c_str(), utf8Text.c_str());
    SDL_ShowCursor(cursor);
}

void ShowStartRefusal(const char* text, const char* caption) {
    std::fprintf(stderr, "plomver: %s\n", text ? text : "");
    if (sdl::VideoShowsWindows() &&
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption ? caption : "Error", text ? text : "", nullptr) != 0)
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
