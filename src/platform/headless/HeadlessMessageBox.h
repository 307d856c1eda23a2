// The headless backend records message boxes instead of showing them.
#pragma once

#include <string>
#include <vector>

#include "platform/MessageBox.h"

namespace platform {
namespace headless {

struct MessageBoxRecord {
    std::string text;
    std::string caption;  // "Error" when the caller passed none
    MessageBoxIcon icon = MessageBoxIcon::None;
    bool hasOwner = false;
};

// Every message box shown since the start or the last ClearMessageBoxes.
const std::vector<MessageBoxRecord>& GetMessageBoxes();
void ClearMessageBoxes();

}  // namespace headless
}  // namespace platform
