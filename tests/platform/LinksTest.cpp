// Which links the game hands to a browser: http and https links with a host,
// printable ASCII, at most 2,048 bytes; nothing else.
#include "platform/Links.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Links, OnlyWebLinksWithAHostInPrintableAsciiPass) {
    const std::string longest = "https://host/" + std::string(2048 - 13, 'a');
    struct Case {
        std::string url;
        bool openable;
    } cases[] = {
        {"https://plomver.example/news", true},
        {"http://plomver.example", true},
        {"HTTPS://HOST/", true},
        {"hTtP://host/a?b=c#d", true},
        {longest, true},
        {longest + "a", false},
        {"https://host/" + std::string(3000, 'x'), false},
        {"Not Found", false},
        {"", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://host/", false},
        {"-x", false},
        {"--new-window http://host/", false},
        {"http://", false},
        {"https://", false},
        {"http:///path", false},
        {"https://?q", false},
        {"http:/host", false},
        {"https://host/a b", false},
        {"https://host/\nsecond", false},
        {"https://host/\t", false},
        {"https://host/\x7F", false},
        {"https://host/\xC3\xA9", false},
        {" https://host/", false},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::IsOpenableLink(c.url.c_str()), c.openable) << c.url;
    EXPECT_FALSE(platform::IsOpenableLink(nullptr));
}

}  // namespace
