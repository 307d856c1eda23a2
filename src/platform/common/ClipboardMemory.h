// What the game last put on the desktop's clipboard: its own bytes beside the
// UTF-8 text published for them. UTF-8 cannot carry every game byte (0x80..
// 0xA0, the unassigned Thai bytes and 0xFC..0xFF have no character), so a
// paste of the text the game put there gives back the game's exact bytes;
// any other text is converted. Used by both clipboard backends.
#pragma once

#include <string>

namespace platform {

class ClipboardMemory {
public:
    // The UTF-8 text to publish for the game bytes (up to their first zero).
    static std::string Utf8Of(const std::string& gameText);
    // The game bytes were published as `published` (the Utf8Of them).
    void Remember(const std::string& gameText, const std::string& published);
    // The game bytes for the clipboard's text: the remembered bytes while it
    // still holds what was published for them, else the text converted
    // (characters the game cannot show dropped).
    std::string Read(const char* utf8) const;

private:
    bool m_bRemembered = false;
    std::string m_sGameText;
    std::string m_sPublished;
};

}  // namespace platform
