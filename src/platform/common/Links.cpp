#include "platform/Links.h"

#include <cstring>

namespace platform {

bool IsOpenableLink(const char* url) {
    if (!url)
        return false;
    const bool http = std::strncmp(url, "http://", 7) == 0 || std::strncmp(url, "https://", 8) == 0;
    if (!http)
        return false;
    for (const char* p = url; *p; ++p)
        if (static_cast<unsigned char>(*p) < 0x20 || *p == 0x7F)
            return false;  // no control bytes, which could split a command line
    return true;
}

}  // namespace platform
