// The words painted into the profile screen's refusals and the trophy cards
// tell the player the truth: every name the game refuses is refused for a
// reason its picture states, and a trophy card says how it closes, as the
// tip pages do.
#include "content/CardWords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app/ShareData.h"
#include "engine/gfx/ImageCache.h"
#include "engine/gfx/Surface.h"
#include "engine/sprite/BitmapFont.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteAnim.h"
#include "engine/sprite/SpriteCollection.h"
#include "engine/sprite/SpriteLayer.h"
#include "engine/sprite/SpritePicture.h"
#include "gwk/EditBox.h"
#include "platform/Files.h"
#include "play/TrophyCounters.h"
#include "scenes/PlayerFolders.h"
#include "support/TempFolder.h"

#include <sys/stat.h>

namespace {

const content::CardWords& Message(const std::string& sprite) {
    for (const content::CardWords& m : content::ProfileMessages())
        if (m.sprite == sprite) return m;
    ADD_FAILURE() << "no message picture " << sprite;
    static const content::CardWords none;
    return none;
}

std::string AllWords(const content::CardWords& m) {
    std::string all = m.title;
    for (const std::string& l : m.lines) all += " " + l;
    return all;
}

}  // namespace

// Each kind of name that is not one the game may use, with the words of the
// refusal that name its reason.
TEST(CardWords, TheBadNameRefusalStatesEveryRuleThatRefuses) {
    const std::string words = AllWords(Message("DIALOG_SMALL_PL_ENTER_NAME"));
    const struct {
        const char* what;
        std::string name;
        std::vector<std::string> said;
    } cases[] = {
        {"empty", "", {"Type a name"}},
        {"a leading dot", ".Bob", {"dot"}},
        {"the parent folder", "..", {"dot"}},
        {"a backslash", "a\\b", {"\\"}},
        {"a slash", "a/b", {"/"}},
        {"a colon", "a:b", {":"}},
        {"a tab", "a\tb", {"control"}},
        {"a DEL byte", "a\x7F", {"control"}},
        {"the last player's file", player_folders::kPlayerNameFileName, {"One name is the game's own"}},
        {"that file in capitals", "NPLAY.DAT", {"One name is the game's own"}},
    };
    // In a player's words: no file of the game is spelt out.
    for (const char* file : {player_folders::kPlayerNameFileName, ".dat", ".DAT"})
        EXPECT_EQ(words.find(file), std::string::npos) << "\"" << words << "\" names " << file;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(player_folders::IsAllowedNewName(String(c.name.c_str()))) << "the game takes it after all";
        for (const std::string& s : c.said) EXPECT_NE(words.find(s), std::string::npos) << "\"" << words << "\" lacks " << s;
    }
    // A name too long to be a player's is refused too, but the name box
    // never holds one, so the refusal need not speak of length.
    static_assert(kMaxEditTextLength <= kMaxPlayerNameLength, "the name box holds a name too long");
    EXPECT_FALSE(player_folders::IsAllowedNewName(String(std::string(kMaxPlayerNameLength + 1, 'a').c_str())));
    EXPECT_TRUE(player_folders::IsAllowedNewName(String(std::string(kMaxEditTextLength, 'a').c_str())));
}

// A name is taken by a listed player and by any other entry of the players'
// folder, whatever the letter case.
TEST(CardWords, TheNameTakenRefusalNamesPlayersFilesAndFoldersInAnyCase) {
    const std::string words = AllWords(Message("DIALOG_SMALL_DUPLICATE_PLAY"));
    testsupport::TempFolder dir;
    dir.MakeDir(player_folders::kProfileRoot);
    dir.Write(std::string(player_folders::kProfileRoot) + "/Notes", "a plain file");
    dir.MakeDir(std::string(player_folders::kProfileRoot) + "/Tools");
    chmod(dir.Host(std::string(player_folders::kProfileRoot) + "/Tools").c_str(), 0500);  // not listed as a player
    const struct {
        const char* typed;
        const char* said;
    } cases[] = {{"notes", "file"}, {"TOOLS", "folder"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_TRUE(player_folders::EntryExists(String(c.typed)));
        EXPECT_NE(words.find(c.said), std::string::npos) << words;
    }
    for (const char* s : {"player", "capitals"}) EXPECT_NE(words.find(s), std::string::npos) << words;
}

// Every refusal picture the generator words is in the profile collection,
// under the names the scene asks for.
TEST(CardWords, EveryMessagePictureIsWritten) {
    const std::string previous = platform::GetBaseFolder();
    platform::SetBaseFolder(PLOMVER_GAME_DIR);
    ImageCache cache;
    SpriteCollection c;
    c.SetImageCache(&cache);
    ASSERT_EQ(c.LoadFromFile(String("data\\SelectProfile.kan")), 1);
    for (const content::CardWords& m : content::ProfileMessages()) {
        EXPECT_NE(c.Find(String(m.sprite.c_str())), nullptr) << m.sprite;
    }
    platform::SetBaseFolder(previous);
}

// The game writes a trophy's name (one or two lines) over its open card from
// y 380 of the screen; under it, on the card's dark name plate, every card
// carries a line of light words: how to close it.
TEST(CardWords, EveryTrophyCardSaysHowItClosesUnderTheName) {
    const std::string previous = platform::GetBaseFolder();
    platform::SetBaseFolder(PLOMVER_GAME_DIR);
    ImageCache cache;
    SpriteCollection c;
    c.SetImageCache(&cache);
    ASSERT_EQ(c.LoadFromFile(String("data\\hof.kan")), 1);
    BitmapFont name;
    ASSERT_EQ(name.LoadFromFile(String("GWK\\Data\\NL.kvf")), 1);
    // The pop-ups stand at the last layer of the place sprite.
    const Sprite* place = c.Find(String("HOF_POSITION"));
    const SpriteAnim* places = place ? place->FindAnim(String("ANIMATION_1")) : nullptr;
    Rect at;
    ASSERT_TRUE(places && places->GetLayerCount() > 0 &&
                places->GetLayer(places->GetLayerCount() - 1)->GetBounds(&at, 0.0f));
    for (int i = 0; i < kTrophyCount; ++i) {
        SCOPED_TRACE(i);
        // One or two lines of the trophy's name.
        const int nameBottom = 380 - at.top + name.GetTextHeight(String(GetTrophyText(i)));
        const Sprite* card = c.Find(String(("NEW_ANIMATEOUT_" + std::to_string(i)).c_str()));
        ASSERT_TRUE(card && card->GetAnimCount() > 0 && card->GetAnim(0)->GetLayer(0));
        const Surface* s = card->GetAnim(0)->GetLayer(0)->GetPicture(0)->GetSurface();
        ASSERT_TRUE(s && s->HasPixels());
        // Light pixels between the name's line and the card's foot, left and
        // right of them the plate's dark colour.
        int left = s->GetWidth(), right = -1, light = 0, dark = 0;
        for (int y = nameBottom; y < s->GetHeight() - 14; ++y)
            for (int x = 30; x < s->GetWidth() - 30; ++x) {
                const uint32_t v = s->GetPixel(x, y).GetValue();
                const int lum = (int((v >> 16) & 255) * 3 + int((v >> 8) & 255) * 6 + int(v & 255)) / 10;
                if (lum > 180) {
                    ++light;
                    left = std::min(left, x);
                    right = std::max(right, x);
                } else if (lum < 110) {
                    ++dark;
                }
            }
        EXPECT_GT(dark, light) << "the words lie on the plate";
        EXPECT_GE(right - left, 60) << "a line of words, not a mark";
        EXPECT_LE(std::abs((left + right) / 2 - s->GetWidth() / 2), 12) << "centred under the name";
    }
    platform::SetBaseFolder(previous);
}
