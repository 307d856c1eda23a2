#include "platform/headless/HeadlessDesktop.h"

#include "platform/Clipboard.h"
#include "platform/Links.h"
#include "platform/common/ClipboardMemory.h"

namespace platform {
namespace {

// The desktop's clipboard as SDL shows it: UTF-8 text, "" for none.
struct DesktopClipboard {
    std::string utf8;
    bool failPuts = false;
    ClipboardMemory memory;
};

DesktopClipboard& Clip() {
    static DesktopClipboard clip;
    return clip;
}
std::vector<std::string>& Links() {
    static std::vector<std::string> links;
    return links;
}

}  // namespace

bool GetClipboardText(std::string* out) {
    *out = Clip().memory.Read(Clip().utf8.c_str());
    return !out->empty();
}

bool SetClipboardText(const std::string& gameText) {
    DesktopClipboard& clip = Clip();
    return clip.memory.Put(gameText, clip.utf8, [&clip](const std::string& utf8) {
        if (clip.failPuts)
            return false;
        clip.utf8 = utf8;
        return true;
    });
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

void ClearClipboard() { Clip().utf8.clear(); }

void SetDesktopClipboard(const std::string& utf8) { Clip().utf8 = utf8.c_str(); }

const std::string& GetDesktopClipboard() { return Clip().utf8; }

void FailClipboardPuts(bool fail) { Clip().failPuts = fail; }

}  // namespace headless
}  // namespace platform
