#include "platform/common/ClipboardMemory.h"

#include <cstring>

#include "platform/GameText.h"

namespace platform {
namespace {

std::string UpToFirstZero(const std::string& s) { return std::string(s.c_str()); }

}  // namespace

std::string ClipboardMemory::Utf8Of(const std::string& gameText) { return GameTextToUtf8(gameText); }

void ClipboardMemory::Remember(const std::string& gameText, const std::string& published) {
    m_bRemembered = true;
    m_sGameText = UpToFirstZero(gameText);
    m_sPublished = UpToFirstZero(published);
}

std::string ClipboardMemory::Read(const char* utf8) const {
    if (utf8 == nullptr)
        return std::string();
    if (m_bRemembered && std::strcmp(utf8, m_sPublished.c_str()) == 0)
        return m_sGameText;
    return Utf8ToGameText(utf8);
}

}  // namespace platform
