#include "platform/headless/HeadlessDesktop.h"

#include "platform/Clipboard.h"
#include "platform/Links.h"

namespace platform {
namespace {

std::string& Clip() {
    static std::string text;
    return text;
}
bool& HasClip() {
    static bool has = false;
    return has;
}
std::vector<std::string>& Links() {
    static std::vector<std::string> links;
    return links;
}

}  // namespace

bool GetClipboardText(std::string* out) {
    *out = HasClip() ? Clip() : std::string();
    return HasClip();
}

bool SetClipboardText(const std::string& gameText) {
    Clip() = gameText;
    HasClip() = true;
    return true;
}

bool OpenLink(const char* url) {
    if (!IsOpenableLink(url))
        return false;
    Links().push_back(url);
    return true;
}

namespace headless {

const std::vector<std::string>& GetOpenedLinks() { return Links(); }
void ClearOpenedLinks() { Links().clear(); }

void ClearClipboard() {
    Clip().clear();
    HasClip() = false;
}

}  // namespace headless
}  // namespace platform
