#include "platform/headless/HeadlessEvents.h"

#include <deque>

#include "platform/headless/HeadlessClock.h"

namespace platform {
namespace {

struct EventState {
    std::deque<Event> queue;
    std::function<void()> idleHook;
    int pumps = 0;
};

EventState& State() {
    static EventState state;
    return state;
}

bool Take(Event* out) {
    EventState& s = State();
    if (s.queue.empty() && s.idleHook)
        s.idleHook();
    if (s.queue.empty())
        return false;
    *out = s.queue.front();
    s.queue.pop_front();
    return true;
}

}  // namespace

bool PollEvent(Event* out) { return Take(out); }

// Nothing waits for real: a wait that finds no event lets its timeout pass
// on the virtual clock (a wait without end answers at once).
bool WaitEvent(Event* out, int timeoutMs) {
    if (Take(out))
        return true;
    if (timeoutMs > 0)
        headless::PassVirtualTime(static_cast<uint32_t>(timeoutMs));
    return false;
}

void PumpEventsDuringLoad() {
    std::deque<Event>& q = State().queue;
    for (auto it = q.begin(); it != q.end();)
        it = IsInputDroppedDuringLoad(it->type) ? q.erase(it) : it + 1;
    ++State().pumps;
}

namespace headless {

void PushEvent(const Event& event) { State().queue.push_back(event); }
void ClearEvents() { State().queue.clear(); }
int GetQueuedEventCount() { return static_cast<int>(State().queue.size()); }
void SetIdleHook(std::function<void()> hook) { State().idleHook = std::move(hook); }
int GetLoadPumpCount() { return State().pumps; }

}  // namespace headless
}  // namespace platform
