#include "platform/common/ClipboardMemory.h"

#include "platform/GameText.h"

namespace platform {
namespace {

std::string UpToFirstZero(const std::string& s) { return std::string(s.c_str()); }

}  // namespace

std::string ClipboardMemory::Utf8Of(const std::string& gameText) { return GameTextToUtf8(UpToFirstZero(gameText)); }

bool ClipboardMemory::Put(const std::string& gameText, const std::string& desktopNow,
                          const std::function<bool(const std::string& utf8)>& publish) {
    const std::string bytes = UpToFirstZero(gameText);
    const std::string utf8 = Utf8Of(bytes);
    std::string desktop;
    if (utf8.empty() && !bytes.empty()) {
        desktop = UpToFirstZero(desktopNow);
    } else {
        if (!publish(utf8))
            return false;
        desktop = utf8;
    }
    m_bRemembered = true;
    m_sGameText = bytes;
    m_sDesktopText = desktop;
    return true;
}

std::string ClipboardMemory::Read(const char* utf8) const {
    const char* desktop = utf8 != nullptr ? utf8 : "";
    if (m_bRemembered && m_sDesktopText == desktop)
        return m_sGameText;
    return Utf8ToGameText(desktop);
}

}  // namespace platform
