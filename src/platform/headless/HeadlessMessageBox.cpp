#include "platform/headless/HeadlessMessageBox.h"

namespace platform {
namespace {

std::vector<headless::MessageBoxRecord>& Records() {
    static std::vector<headless::MessageBoxRecord> records;
    return records;
}

}  // namespace

void ShowMessageBox(const Window* owner, const char* text, const char* caption, MessageBoxIcon icon) {
    headless::MessageBoxRecord r;
    r.text = text ? text : "";
    r.caption = caption ? caption : "Error";
    r.icon = icon;
    r.hasOwner = owner != nullptr;
    Records().push_back(r);
}

namespace headless {

const std::vector<MessageBoxRecord>& GetMessageBoxes() { return Records(); }
void ClearMessageBoxes() { Records().clear(); }

}  // namespace headless
}  // namespace platform
