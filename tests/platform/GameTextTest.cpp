// The game's single-byte text against the desktop's UTF-8: decoding, the
// conversions both ways, and the clipboard's memory of the game's last copy.
#include "platform/GameText.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/common/ClipboardMemory.h"

namespace {

using platform::ClipboardMemory;
using platform::DecodeUtf8;
using platform::GameTextToUtf8;
using platform::Utf8ToGameText;

TEST(GameText, DecodesUtf8AndSkipsWhatIsMalformed) {
    struct Case {
        const char* what;
        const char* utf8;
        std::u32string codePoints;
    };
    const Case cases[] = {
        {"ascii", "Ab 1~", U"Ab 1~"},
        {"thai consonant and marks", "\xE0\xB8\x81\xE0\xB8\xB1\xE0\xB9\x88", {0x0E01, 0x0E31, 0x0E48}},
        {"two and four bytes", "\xC3\xA9\xF0\x9F\x98\x80", {0xE9, 0x1F600}},
        {"the highest code point", "\xF4\x8F\xBF\xBF", {0x10FFFF}},
        {"above it", "a\xF4\x90\x80\x80" "b", U"ab"},
        {"overlong slash", "a\xC0\xAF" "b", U"ab"},
        {"overlong three bytes", "\xE0\x80\xAF" "c", U"c"},
        {"surrogate", "\xED\xA0\x80" "d", U"d"},
        {"lone continuation", "\x80" "e\xBF", U"e"},
        {"invalid lead bytes", "\xFF\xF8\xFE" "f", U"f"},
        {"cut short before a character", "\xE0\xB8" "g", U"g"},
        {"cut short at the end", "h\xF0\x9F\x98", U"h"},
        {"empty", "", U""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::u32string out = U"stale";
        DecodeUtf8(c.utf8, &out);
        EXPECT_EQ(c.codePoints, out);
    }
    std::u32string out = U"stale";
    DecodeUtf8(nullptr, &out);
    EXPECT_TRUE(out.empty());
}

TEST(GameText, Utf8ToGameBytes) {
    struct Case {
        const char* what;
        const char* utf8;
        std::string game;
    };
    const Case cases[] = {
        {"ascii", "Name_01", "Name_01"},
        {"line breaks and tab kept", "a\r\nb\tc", "a\r\nb\tc"},
        {"other control bytes and DEL dropped", "a\x01\x1B\x7F" "b", "ab"},
        {"first and last thai", "\xE0\xB8\x81\xE0\xB9\x9B", "\xA1\xFB"},
        {"sara am and a tone mark", "\xE0\xB8\xB3\xE0\xB9\x88", "\xD3\xE8"},
        {"thai block edges unassigned", "\xE0\xB8\x80\xE0\xB9\x9C\xE0\xB9\xBF", ""},
        {"unassigned inside the block", "\xE0\xB8\xBA\xE0\xB8\xBB\xE0\xB8\xBE\xE0\xB8\xBF", "\xDA\xDF"},
        {"latin-1 and emoji dropped", "\xC3\xA9x\xF0\x9F\x98\x80", "x"},
        {"malformed bytes dropped", "\xC0\xAF" "a\x80", "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.game, Utf8ToGameText(c.utf8));
    }
}

TEST(GameText, GameBytesToUtf8) {
    struct Case {
        const char* what;
        std::string game;
        std::string utf8;
    };
    const Case cases[] = {
        {"ascii and line breaks", "a\r\nb", "a\r\nb"},
        {"thai", "\xA1\xD3\xE8\xFB", "\xE0\xB8\x81\xE0\xB8\xB3\xE0\xB9\x88\xE0\xB9\x9B"},
        {"bytes with no character", "\x80\x9F\xA0" "a\xDB\xDE\xFC\xFF", "a"},
        {"ends at a zero byte", std::string("ab\0cd", 5), "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.utf8, GameTextToUtf8(c.game));
    }
    // Every byte that has a character comes back from its UTF-8.
    for (int b = 1; b < 256; ++b) {
        SCOPED_TRACE(b);
        const std::string one(1, static_cast<char>(b));
        const std::string utf8 = GameTextToUtf8(one);
        const bool shown = (b >= 0x20 && b < 0x7F) || b == '\t' || b == '\n' || b == '\r' ||
                           (b >= 0xA1 && b <= 0xFB && (b < 0xDB || b > 0xDE));
        if (shown)
            EXPECT_EQ(one, Utf8ToGameText(utf8.c_str()));
        else
            EXPECT_EQ("", Utf8ToGameText(utf8.c_str()));
    }
}

// A desktop clipboard for the memory: its text and every text published.
struct FakeDesktop {
    std::string text;
    std::vector<std::string> published;
    bool refuse = false;
    std::function<bool(const std::string&)> Publish() {
        return [this](const std::string& utf8) {
            if (refuse)
                return false;
            published.push_back(utf8);
            text = utf8;
            return true;
        };
    }
};

TEST(ClipboardMemory, GivesBackTheGamesOwnBytesWhileTheClipboardHoldsThem) {
    ClipboardMemory memory;
    FakeDesktop desktop;
    // Thai with bytes UTF-8 cannot carry.
    const std::string copied = "\xA1\x80\xA2\xFC\xDB" "a\xFF";
    const std::string published = ClipboardMemory::Utf8Of(copied);
    EXPECT_EQ("\xE0\xB8\x81\xE0\xB8\x82" "a", published);
    EXPECT_EQ("\xA1\xA2" "a", memory.Read(published.c_str()));  // nothing remembered yet: converted
    EXPECT_TRUE(memory.Put(copied, desktop.text, desktop.Publish()));
    EXPECT_EQ(published, desktop.text);
    EXPECT_EQ(copied, memory.Read(published.c_str()));

    // Another program's text is converted.
    EXPECT_EQ("\xA1\xA2", memory.Read("\xE0\xB8\x81\xE0\xB8\x82"));
    EXPECT_EQ("", memory.Read(""));
    EXPECT_EQ("", memory.Read(nullptr));

    // Only the bytes up to the first zero were put there.
    const std::string zero("x\0y", 3);
    EXPECT_TRUE(memory.Put(zero, desktop.text, desktop.Publish()));
    EXPECT_EQ("x", ClipboardMemory::Utf8Of(zero));
    EXPECT_EQ("x", desktop.text);
    EXPECT_EQ("x", memory.Read("x"));
}

TEST(ClipboardMemory, BytesWithoutACharacterLeaveTheDesktopAsItIs) {
    struct Case {
        const char* what;
        std::string desktopBefore;  // "" for none
    } cases[] = {{"another program's text", "\xE0\xB8\x81hello"}, {"an empty clipboard", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClipboardMemory memory;
        FakeDesktop desktop;
        desktop.text = c.desktopBefore;
        // Every byte UTF-8 has no character for, some of each range.
        const std::string bytes = "\x80\xA0\xDB\xDE\xFC\xFF";
        EXPECT_TRUE(memory.Put(bytes, desktop.text, desktop.Publish()));
        EXPECT_TRUE(desktop.published.empty());
        EXPECT_EQ(c.desktopBefore, desktop.text);
        // The game pastes its own bytes back while the desktop keeps its text.
        EXPECT_EQ(bytes, memory.Read(desktop.text.c_str()));
        // Once another program copies, its text is what a paste gives.
        EXPECT_EQ("\xA2", memory.Read("\xE0\xB8\x82"));
    }
}

TEST(ClipboardMemory, ARefusedPublishPlacesNothing) {
    ClipboardMemory memory;
    FakeDesktop desktop;
    ASSERT_TRUE(memory.Put("\x80", desktop.text, desktop.Publish()));
    desktop.refuse = true;
    EXPECT_FALSE(memory.Put("ab", desktop.text, desktop.Publish()));
    EXPECT_EQ("", desktop.text);
    EXPECT_EQ("\x80", memory.Read(""));  // the earlier copy still stands
}

}  // namespace
