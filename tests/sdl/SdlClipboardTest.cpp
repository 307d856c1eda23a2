// The SDL clipboard backend on SDL's dummy video driver (which keeps the
// clipboard inside SDL): the game's own copy comes back byte for byte, other
// text is converted, and an empty clipboard holds no text.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "platform/Clipboard.h"

namespace {

class SdlClipboard : public ::testing::Test {
protected:
    void SetUp() override {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            GTEST_SKIP() << "no SDL video: " << SDL_GetError();
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

    static std::string Paste() {
        std::string text;
        return platform::GetClipboardText(&text) ? text : "<none>";
    }
};

TEST_F(SdlClipboard, GameBytesRoundTripAndOtherTextIsConverted) {
    // Thai, a byte UTF-8 has no character for, a line break.
    const std::string own = "\xA1\xD3\x80" "a\r\n\xFF";
    ASSERT_TRUE(platform::SetClipboardText(own));
    char* published = SDL_GetClipboardText();
    EXPECT_STREQ("\xE0\xB8\x81\xE0\xB8\xB3" "a\r\n", published);
    SDL_free(published);
    EXPECT_EQ(own, Paste());

    // Another program copies: its UTF-8 is converted.
    ASSERT_EQ(0, SDL_SetClipboardText("\xE0\xB8\x82x\xC3\xA9"));
    EXPECT_EQ("\xA2x", Paste());
    // The same text as the game's copy gives the game's bytes again.
    ASSERT_EQ(0, SDL_SetClipboardText("\xE0\xB8\x81\xE0\xB8\xB3" "a\r\n"));
    EXPECT_EQ(own, Paste());

    // Empty is no text.
    ASSERT_EQ(0, SDL_SetClipboardText(""));
    EXPECT_EQ("<none>", Paste());
}

TEST_F(SdlClipboard, BytesWithoutACharacterLeaveTheDesktopsText) {
    ASSERT_EQ(0, SDL_SetClipboardText("\xE0\xB8\x82x"));
    const std::string bytes = "\x80\xDB\xFF";
    ASSERT_TRUE(platform::SetClipboardText(bytes));
    char* kept = SDL_GetClipboardText();
    EXPECT_STREQ("\xE0\xB8\x82x", kept);
    SDL_free(kept);
    EXPECT_EQ(bytes, Paste());
    // Another program's copy takes over.
    ASSERT_EQ(0, SDL_SetClipboardText("y"));
    EXPECT_EQ("y", Paste());
}

}  // namespace
