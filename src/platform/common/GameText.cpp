/*
 * Converts text between UTF-8 and a one-byte game encoding that holds printable ASCII and TIS-620
 * Thai. Utf8ToGameText decodes with DecodeUtf8, keeps carriage return, line feed and tab, and maps
 * every other code point through GameByteOfCodePoint, dropping those with no byte. GameTextToUtf8
 * goes the other way: it stops at the first zero byte and drops bytes of 0x80 or more that are not
 * Thai.
 */
#include "platform/GameText.h"

namespace platform {
namespace {

// The TIS-620 bytes of Thai characters: 0xA1..0xFB less 0xDB..0xDE, which
// the standard leaves unassigned (as Unicode leaves U+0E3B..U+0E3E).
bool IsThaiByte(unsigned b) { return b >= 0xA1 && b <= 0xFB && !(b >= 0xDB && b <= 0xDE); }

}  // namespace

int GameByteOfCodePoint(unsigned cp) {
    if (cp >= 0x20 && cp < 0x7F)
        return static_cast<int>(cp);
    // Thai maps by a fixed offset: U+0E01 becomes 0xA1 and U+0E5B becomes 0xFB, while U+0E3B maps
    // to 0xDB, which IsThaiByte refuses.
    if (cp >= 0x0E01 && cp <= 0x0E5B && IsThaiByte(cp - 0x0E00 + 0xA0))
        return static_cast<int>(cp - 0x0E00 + 0xA0);
    return -1;
}

void DecodeUtf8(const char* s, std::u32string* out) {
    out->clear();
    if (!s)
        return;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s);
    while (*p) {
        const unsigned c = *p;
        int extra;
        unsigned cp;
        if (c < 0x80) {
            extra = 0;
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            ++p;  // stray continuation or invalid lead byte
            continue;
        }
        int i = 1;
        // A byte that is no continuation, the terminating zero included, ends this early, so the
        // loop never reads past the string's end.
        for (; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                break;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        if (i <= extra) {  // truncated sequence: skip the lead byte only
            ++p;
            continue;
        }
        p += extra + 1;
        // An overlong form is dropped: C0 80 decodes to 0 with one extra byte, below its minimum
        // of 0x80.
        static const unsigned kMin[4] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            continue;  // overlong or not a character
        out->push_back(cp);
    }
}

std::string Utf8ToGameText(const char* utf8) {
    std::u32string cps;
    DecodeUtf8(utf8, &cps);
    std::string out;
    for (char32_t cp : cps) {
        // These are kept by hand because GameByteOfCodePoint maps only 0x20 to 0x7E.
        if (cp == '\r' || cp == '\n' || cp == '\t') {
            out.push_back(static_cast<char>(cp));
            continue;
        }
        const int b = GameByteOfCodePoint(cp);
        if (b >= 0)
            out.push_back(static_cast<char>(b));
    }
    return out;
}

std::string GameTextToUtf8(const std::string& text) {
    std::string out;
    for (unsigned char b : text) {
        if (b == 0)
            break;
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
        } else if (IsThaiByte(b)) {
            // For example, byte 0xA1 gives U+0E01, written as E0 B8 81.
            const unsigned cp = 0x0E00 + (b - 0xA0);  // three UTF-8 bytes
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

}  // namespace platform
