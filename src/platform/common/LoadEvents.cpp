/*
 * Decides which events are thrown away during a load. Key presses, typed characters and mouse
 * moves and clicks are dropped, while key releases, window, focus and quit events are kept.
 */
#include "platform/Events.h"

namespace platform {

bool IsInputDroppedDuringLoad(EventType type) {
    switch (type) {
        case EventType::KeyDown:
        case EventType::Char:
        case EventType::MouseMove:
        case EventType::LeftDown:
        case EventType::LeftUp:
        case EventType::RightDown:
        case EventType::RightUp: return true;
        case EventType::None:
        case EventType::Quit:
        case EventType::Minimized:
        case EventType::Restored:
        case EventType::FocusGained:
        case EventType::FocusLost:
        case EventType::Exposed:
        case EventType::KeyUp: return false;
    }
    // Reached only for a value outside the listed ones.
    return false;
}

}  // namespace platform
