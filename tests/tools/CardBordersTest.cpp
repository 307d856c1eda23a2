// The cards that words are written on, as the game reads them: nothing is
// drawn over the loading and hall-of-fame cards' borders (the border's
// straight runs keep the border's own colour), the hall's trophies and back
// button, placed by its layout, lie inside its card, and every trophy's name,
// which the play scene centres on the screen, is centred on its pop-up's
// plate and inside it, and so are the tip pages' words on their band.
#include "content/CardPlaces.h"
#include "engine/core/String.h"
#include "engine/gfx/ImageCache.h"
#include "engine/gfx/Surface.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteAnim.h"
#include "engine/sprite/SpriteCollection.h"
#include "engine/sprite/SpriteLayer.h"
#include "engine/sprite/SpritePicture.h"
#include "engine/sprite/BitmapFont.h"
#include "platform/Files.h"
#include "play/PlayTrophies.h"
#include "play/TrophyCounters.h"
#include "play/TutorialFlags.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// The card an opening pop-up holds at its end: the picture of its layer
// "CARD" (the last such), null where it has none.
const Surface* OpeningCard(const Sprite* popup) {
    const Surface* card = nullptr;
    const SpriteAnim* opening = popup->GetAnim(0);
    for (int k = 0; opening != nullptr && k < opening->GetLayerCount(); ++k)
        if (opening->GetLayer(k)->GetName() == "CARD" && opening->GetLayer(k)->GetPictureCount() > 0)
            card = opening->GetLayer(k)->GetPicture(0)->GetSurface();
    return card;
}

class CardBorders : public ::testing::Test {
protected:
    void SetUp() override {
        m_previous = platform::GetBaseFolder();
        platform::SetBaseFolder(PLOMVER_GAME_DIR);
    }
    void TearDown() override { platform::SetBaseFolder(m_previous); }

private:
    std::string m_previous;
};

// How many pixels of the border's straight runs (the two full pixels of its
// 3-pixel stroke on each side, the rounded corners left out) are not the
// border's colour: something drawn over the border.
int CoveredBorderPixels(const Surface& s, const content::CardPlace& card, std::string* first) {
    const int r = (card.border >> 16) & 255, g = (card.border >> 8) & 255, b = card.border & 255;
    int covered = 0;
    auto check = [&](int x, int y) {
        const uint32_t v = s.GetPixel(x, y).GetValue();
        // RGB565 keeps 5 or 6 bits; the loading card lets 6 % of the sky through.
        const int tolerance = 24;
        if (std::abs(int((v >> 16) & 255) - r) > tolerance || std::abs(int((v >> 8) & 255) - g) > tolerance ||
            std::abs(int(v & 255) - b) > tolerance) {
            if (covered++ == 0) *first = std::to_string(x) + ", " + std::to_string(y);
        }
    };
    const int right = card.x + card.w, bottom = card.y + card.h;
    for (int y = card.y + card.radius; y <= bottom - card.radius; ++y)
        for (int x : {card.x - 1, card.x, right - 1, right}) check(x, y);
    for (int x = card.x + card.radius; x <= right - card.radius; ++x)
        for (int y : {card.y - 1, card.y, bottom - 1, bottom}) check(x, y);
    return covered;
}

TEST_F(CardBorders, NothingIsDrawnOverTheLoadingAndHallOfFameCardsBorders) {
    const struct {
        const char* picture;
        content::CardPlace card;
    } cards[] = {{"data\\Frontend\\Loading.tga", content::kLoadingCard},
                 {"data\\HallOfFame\\Hall.tga", content::kHallCard}};
    for (const auto& c : cards) {
        Surface s;
        ASSERT_EQ(s.Load(c.picture), 1) << c.picture;
        ASSERT_GE(s.GetWidth(), 640);
        ASSERT_GE(s.GetHeight(), 480);
        std::string first;
        EXPECT_EQ(CoveredBorderPixels(s, c.card, &first), 0) << c.picture << ", first at " << first;
    }
}

TEST_F(CardBorders, TheHallOfFamesTrophiesAndBackButtonLieInsideItsCard) {
    ImageCache cache;
    SpriteCollection hof;
    hof.SetImageCache(&cache);
    ASSERT_EQ(hof.LoadFromFile("data\\hof.kan"), 1);
    const Sprite* pos = hof.Find("HOF_POSITION");
    ASSERT_NE(pos, nullptr);
    const SpriteAnim* places = pos->FindAnim("ANIMATION_1");
    ASSERT_NE(places, nullptr);
    ASSERT_EQ(places->GetLayerCount(), 26);  // the back button, 24 trophies, the panel's place
    Rect panel;
    ASSERT_TRUE(places->GetLayer(25)->GetBounds(&panel, 0.0f));
    const content::CardPlace& card = content::kHallCard;
    for (int i = 0; i < 25; ++i) {
        Rect r;
        ASSERT_TRUE(places->GetLayer(i)->GetBounds(&r, 0.0f));
        // Layout places are in the panel's coordinates.
        const int left = panel.left + r.left, top = panel.top + r.top;
        const int right = panel.left + r.right, bottom = panel.top + r.bottom;
        EXPECT_GE(left, card.x + content::kCardInset) << "place " << i;
        EXPECT_GE(top, card.y + content::kCardInset) << "place " << i;
        EXPECT_LE(right, card.x + card.w - content::kCardInset) << "place " << i;
        EXPECT_LE(bottom, card.y + card.h - content::kCardInset) << "place " << i;
    }
}

TEST_F(CardBorders, EveryTrophysNameIsCentredOnItsPopupsPlate) {
    ImageCache cache;
    SpriteCollection hof;
    hof.SetImageCache(&cache);
    ASSERT_EQ(hof.LoadFromFile("data\\hof.kan"), 1);
    const SpriteAnim* places = hof.Find("HOF_POSITION")->FindAnim("ANIMATION_1");
    ASSERT_NE(places, nullptr);
    Rect place;
    ASSERT_TRUE(places->GetLayer(places->GetLayerCount() - 1)->GetBounds(&place, 0.0f));
    BitmapFont font;
    ASSERT_EQ(font.LoadFromFile("GWK\\Data\\NL.kvf"), 1);
    for (int i = 0; i < kTrophyCount; ++i) {
        SCOPED_TRACE("trophy " + std::to_string(i));
        // The card, as the opening pop-up holds it at its end.
        const Sprite* popup = hof.Find(("NEW_ANIMATEIN_" + std::to_string(i)).c_str());
        ASSERT_NE(popup, nullptr);
        const Surface* card = OpeningCard(popup);
        ASSERT_NE(card, nullptr);
        // The name where the play scene writes it: centred on the screen at
        // y 380, its shadow a pixel lower and to the right.
        const String name = GetTrophyText(i);
        const int w = font.GetTextWidth(name), h = font.GetTextHeight(name);
        const int left = (640 - w) / 2, right = left + w, top = 380, bottom = 380 + h;
        // The plate: the dark run across the card through the name's middle.
        const int y = (top + bottom) / 2 - place.top;
        auto dark = [&](int x) { return ((card->GetPixel(x, y).GetValue() >> 8) & 255) < 150; };
        const int middle = 320 - place.left;
        ASSERT_TRUE(dark(middle)) << "no plate under the name";
        int plateLeft = middle, plateRight = middle;
        while (plateLeft > 0 && dark(plateLeft - 1)) --plateLeft;
        while (plateRight + 1 < card->GetWidth() && dark(plateRight + 1)) ++plateRight;
        plateLeft += place.left;
        plateRight += place.left;
        EXPECT_GE(left - plateLeft, 6) << name.GetData();
        EXPECT_GE(plateRight - right, 6) << name.GetData();
        EXPECT_LE(std::abs((left - plateLeft) - (plateRight - right)), 2)
            << name.GetData() << ": " << left - plateLeft << " pixels to the plate's left edge, "
            << plateRight - right << " to its right";
        // The plate's rows round the name's.
        auto plateAt = [&](int row) { return ((card->GetPixel(middle, row - place.top).GetValue() >> 8) & 255) < 150; };
        EXPECT_TRUE(plateAt(top - 2));
        EXPECT_TRUE(plateAt(bottom + 2));
    }
}

// The tip pages' dark text band, like the trophy plate, is centred under the
// page's words, which the play scene centres on the screen from y 100.
TEST_F(CardBorders, EveryTipPagesWordsAreCentredOnItsTextBand) {
    ImageCache cache;
    SpriteCollection tips;
    tips.SetImageCache(&cache);
    ASSERT_EQ(tips.LoadFromFile("data\\TTR.kan"), 1);
    const Sprite* position = tips.Find("TTR_POSITION");
    ASSERT_NE(position, nullptr);
    const SpriteAnim* places = position->GetAnim(0);
    ASSERT_TRUE(places != nullptr && places->GetLayerCount() > 0);
    Rect place;
    ASSERT_TRUE(places->GetLayer(places->GetLayerCount() - 1)->GetBounds(&place, 0.0f));
    BitmapFont font;
    ASSERT_EQ(font.LoadFromFile("GWK\\Data\\NL.kvf"), 1);
    for (int i = 0; i < TutorialFlags::kCount; ++i) {
        SCOPED_TRACE("tip page " + std::to_string(i));
        const Sprite* popup = tips.Find(("TTR_ANIMATEIN_" + std::to_string(i)).c_str());
        ASSERT_NE(popup, nullptr);
        const Surface* card = OpeningCard(popup);
        ASSERT_NE(card, nullptr);
        const String words = GetTutorialPageText(i);
        const int w = font.GetTextWidth(words), bottom = 100 + font.GetTextHeight(words);
        const int left = (640 - w) / 2, right = left + w;
        // A row of the band below the words and above its rounded foot,
        // where the card holds nothing else.
        const int y = card->GetHeight() - 30;
        ASSERT_LT(bottom - place.top, y) << "the words run into the band's foot";
        auto dark = [&](int x) { return ((card->GetPixel(x, y).GetValue() >> 8) & 255) < 150; };
        const int middle = 320 - place.left;
        ASSERT_TRUE(dark(middle)) << "no band under the words";
        int bandLeft = middle, bandRight = middle;
        while (bandLeft > 0 && dark(bandLeft - 1)) --bandLeft;
        while (bandRight + 1 < card->GetWidth() && dark(bandRight + 1)) ++bandRight;
        bandLeft += place.left;
        bandRight += place.left;
        EXPECT_GE(left - bandLeft, 6);
        EXPECT_GE(bandRight - right, 6);
        EXPECT_LE(std::abs((left - bandLeft) - (bandRight - right)), 2)
            << left - bandLeft << " pixels to the band's left edge, " << bandRight - right << " to its right";
    }
}

}  // namespace
