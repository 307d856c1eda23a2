#include "platform/headless/HeadlessMessageBox.h"

#include <cstdio>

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

void ShowStartRefusal(const char* text, const char* caption) {
    std::fprintf(stderr, "plomver: %s\n", text ? text : "");
    ShowMessageBox(nullptr, text, caption, MessageBoxIcon::Error);
}

namespace headless {

const std::vector<MessageBoxRecord>& GetMessageBoxes() { return Records(); }
void ClearMessageBoxes() { Records().clear(); }

}  // namespace headless
}  // namespace platform
