// What the game last put on the clipboard: its own bytes beside the desktop
// text that stands for them. UTF-8 cannot carry every game byte (0x80..0xA0,
// the unassigned Thai bytes and 0xFC..0xFF have no character), so a paste
// while the desktop still holds that text gives back the game's exact bytes;
// any other text is converted. Used by both clipboard backends.
#pragma once

#include <functional>
#include <string>

namespace platform {

class ClipboardMemory {
public:
    // The UTF-8 text for the game bytes (up to their first zero).
    static std::string Utf8Of(const std::string& gameText);
    // Puts the game bytes (up to their first zero) on the clipboard. Their
    // UTF-8 text goes to the desktop through `publish`, which is false when
    // the desktop refused it (then nothing is placed). When none of the bytes
    // has a character, the desktop keeps `desktopNow`, its text of the
    // moment: publishing "" would empty it. False when nothing was placed.
    bool Put(const std::string& gameText, const std::string& desktopNow,
             const std::function<bool(const std::string& utf8)>& publish);
    // The game bytes for the desktop's text (null or "" for none): the
    // remembered bytes while it still holds what stood for them, else the
    // text converted (characters the game cannot show dropped).
    std::string Read(const char* utf8) const;

private:
    bool m_bRemembered = false;
    std::string m_sGameText;
    std::string m_sDesktopText;
};

}  // namespace platform
