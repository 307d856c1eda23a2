// Scripted input for the headless backend: tests and the headless runner
// queue events; PollEvent and WaitEvent hand them out in order and never
// wait (a WaitEvent that finds none moves the virtual tick count on by its
// timeout instead). An idle hook runs whenever the queue is found empty, so a test can
// feed the main loop turn by turn (push events, move the virtual clock, or
// push Quit to end it).
#pragma once

#include <functional>

#include "platform/Events.h"

namespace platform {
namespace headless {

void PushEvent(const Event& event);
void ClearEvents();
int GetQueuedEventCount();
// Called with the queue empty, before PollEvent / WaitEvent answer; events it
// pushes are handed out at once. Empty by default.
void SetIdleHook(std::function<void()> hook);
// Calls of PumpEventsDuringLoad so far (which filters the queue as the real
// backend filters its events).
int GetLoadPumpCount();

}  // namespace headless
}  // namespace platform
