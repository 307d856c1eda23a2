#include "platform/headless/HeadlessEvents.h"

#include <deque>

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

bool WaitEvent(Event* out, int) { return Take(out); }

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
