// The game's text is single-byte: ASCII as is, Thai as TIS-620 (0xA1..0xFB
// for U+0E01..U+0E5B, less the unassigned 0xDB..0xDE). The desktop speaks
// UTF-8. These convert between the two for typed text and the clipboard.
// Pure functions, no state.
#pragma once

#include <string>

namespace platform {

// The game byte of one code point, or -1 when the game cannot show it
// (control characters below 0x20 and DEL count as not typable).
int GameByteOfCodePoint(unsigned codePoint);

// Decodes UTF-8 into code points; malformed bytes are skipped.
void DecodeUtf8(const char* utf8, std::u32string* out);

// UTF-8 text -> game bytes: characters the game cannot show are dropped;
// line breaks (CR, LF, TAB) are kept as their ASCII bytes.
std::string Utf8ToGameText(const char* utf8);

// Game bytes -> UTF-8: bytes that are neither ASCII nor TIS-620 Thai
// (0x80..0xA0, the unassigned ones, 0xFC..0xFF) are dropped; ASCII control
// bytes are kept. The output ends at the input's first zero byte.
std::string GameTextToUtf8(const std::string& gameText);

}  // namespace platform
