#include "platform/Links.h"

#include <cstddef>
#include <strings.h>

namespace platform {

namespace {

// Longest link handed to a browser.
constexpr size_t kMaxLinkBytes = 2048;

// Length of the scheme prefix ("http://" or "https://", any letter case), 0
// for anything else.
size_t WebSchemeLength(const char* url) {
    if (strncasecmp(url, "http://", 7) == 0)
        return 7;
    if (strncasecmp(url, "https://", 8) == 0)
        return 8;
    return 0;
}

}  // namespace

bool IsOpenableLink(const char* url) {
    if (!url)
        return false;
    const size_t scheme = WebSchemeLength(url);
    if (scheme == 0)
        return false;
    // A host: something other than a path, query or fragment right after
    // the "//".
    const char first = url[scheme];
    if (first == '\0' || first == '/' || first == '?' || first == '#')
        return false;
    size_t length = 0;
    for (const char* p = url; *p; ++p, ++length) {
        const unsigned char c = static_cast<unsigned char>(*p);
        // Printable ASCII only: no blank, control byte or byte above 0x7E,
        // nothing that could split an argument or hide a character.
        if (c <= 0x20 || c >= 0x7F)
            return false;
        if (length >= kMaxLinkBytes)
            return false;
    }
    return true;
}

}  // namespace platform
