#include <cstddef>
#include <deque>
#include <vector>

#include "platform/Events.h"
#include "platform/WindowLayout.h"
#include "platform/sdl/SdlKeys.h"
#include "platform/sdl/SdlWindow.h"

namespace platform {
namespace {

sdl::KeyTranslator g_keys;
std::deque<Event> g_pending;

Event Simple(EventType type) {
    Event e;
    e.type = type;
    return e;
}

// Client pixels of the picture under the pointer, clamped to the client area
// (captured drags can leave it).
void PushMouse(EventType type, int x, int y) {
    Window* w = sdl::CurrentWindow();
    Event e;
    e.type = type;
    if (w)
        MapMouseToClient(x, y, w->windowW, w->windowH, w->outputW, w->outputH, w->picture, w->clientWidth,
                         w->clientHeight, &e.x, &e.y);
    g_pending.push_back(e);
}

void Translate(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_QUIT: g_pending.push_back(Simple(EventType::Quit)); break;
        case SDL_WINDOWEVENT: {
            Window* w = sdl::CurrentWindow();
            switch (ev.window.event) {
                case SDL_WINDOWEVENT_CLOSE: g_pending.push_back(Simple(EventType::Quit)); break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: g_pending.push_back(Simple(EventType::Minimized)); break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    sdl::KeepFrameOnDesktop(w);
                    sdl::UpdateLayout(w);
                    g_pending.push_back(Simple(EventType::Restored));
                    break;
                case SDL_WINDOWEVENT_MOVED: sdl::KeepFrameOnDesktop(w); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    if (w)
                        w->focusLost = false;
                    g_pending.push_back(Simple(EventType::FocusGained));
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST: {
                    if (w)
                        w->focusLost = true;
                    std::vector<Event> ups;
                    g_keys.ReleaseAll(&ups);  // no key stays held
                    g_pending.insert(g_pending.end(), ups.begin(), ups.end());
                    SDL_CaptureMouse(SDL_FALSE);
                    g_pending.push_back(Simple(EventType::FocusLost));
                    break;
                }
                case SDL_WINDOWEVENT_EXPOSED:
                    sdl::ShowWholeAtNextPresent(w);  // what was shown may be gone
                    g_pending.push_back(Simple(EventType::Exposed));
                    break;
                default: break;
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT: {
            std::vector<Event> out;
            g_keys.Translate(ev, &out);
            g_pending.insert(g_pending.end(), out.begin(), out.end());
            break;
        }
        case SDL_MOUSEMOTION:
            if (ev.motion.which != SDL_TOUCH_MOUSEID)
                PushMouse(EventType::MouseMove, ev.motion.x, ev.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool down = ev.type == SDL_MOUSEBUTTONDOWN;
            // Captured while a button is held, so the release always arrives.
            if (down)
                SDL_CaptureMouse(SDL_TRUE);
            else if ((SDL_GetMouseState(nullptr, nullptr) & (SDL_BUTTON_LMASK | SDL_BUTTON_RMASK)) == 0)
                SDL_CaptureMouse(SDL_FALSE);
            if (ev.button.button == SDL_BUTTON_LEFT)
                PushMouse(down ? EventType::LeftDown : EventType::LeftUp, ev.button.x, ev.button.y);
            else if (ev.button.button == SDL_BUTTON_RIGHT)
                PushMouse(down ? EventType::RightDown : EventType::RightUp, ev.button.x, ev.button.y);
            break;
        }
        default: break;
    }
}

bool TakePending(Event* out) {
    if (g_pending.empty())
        return false;
    *out = g_pending.front();
    g_pending.pop_front();
    return true;
}

void CheckRaise() {
    if (sdl::TakeRaiseRequest())
        sdl::RaiseWindow(sdl::CurrentWindow());
}

}  // namespace

bool PollEvent(Event* out) {
    if (TakePending(out))
        return true;
    CheckRaise();
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        Translate(ev);
        if (TakePending(out))
            return true;
    }
    return false;
}

void PumpEventsDuringLoad() {
    CheckRaise();
    SDL_Event ev;
    const size_t kept = g_pending.size();
    while (SDL_PollEvent(&ev))
        Translate(ev);
    for (size_t i = g_pending.size(); i > kept; --i)
        if (IsInputDroppedDuringLoad(g_pending[i - 1].type))
            g_pending.erase(g_pending.begin() + static_cast<std::ptrdiff_t>(i - 1));
}

bool WaitEvent(Event* out, int timeoutMs) {
    if (TakePending(out))
        return true;
    CheckRaise();
    SDL_Event ev;
    // In slices, so raise requests are heard while the game waits.
    const int slice = 100;
    int left = timeoutMs;
    for (;;) {
        const int wait = (timeoutMs < 0 || left > slice) ? slice : left;
        if (SDL_WaitEventTimeout(&ev, wait)) {
            Translate(ev);
            return TakePending(out);
        }
        CheckRaise();
        if (timeoutMs >= 0) {
            left -= wait;
            if (left <= 0)
                return false;
        }
    }
}

}  // namespace platform
