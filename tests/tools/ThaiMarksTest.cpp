// Thai marks in the fonts the generator writes, placed by the game's own
// rule: over every TIS-620 consonant, each upper vowel and tone mark (and the
// pairs the rule stacks: upper vowel and tone mark, tone mark and SARA AM,
// lower vowel and tone mark) stands clear of the consonant and of each other,
// so that no mark hides in a stem and no two texts look the same.
#include "engine/gfx/Surface.h"
#include "engine/sprite/BitmapFont.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Placed {
    int b, x, y;
};

// Draws through the game's DrawText and keeps where each glyph went.
class PlacingFont : public BitmapFont {
public:
    void DrawGlyphGf2D(Gf2D*, unsigned char b, int x, int y, const Color&, int, float) override {
        placed.push_back({b, x, y});
    }
    std::vector<Placed> placed;
};

using Pixels = std::set<std::pair<int, int>>;

// The pixels glyph g leaves on the screen: those of its rectangle in the
// glyph picture that are not the key.
Pixels InkOf(PlacingFont& font, const Placed& g) {
    Pixels out;
    const Surface* s = font.GetGlyphSurface();
    const unsigned char b = static_cast<unsigned char>(g.b);
    for (int y = 0; y < font.GetGlyphH(b); ++y)
        for (int x = 0; x < font.GetGlyphW(b); ++x) {
            const int sx = font.GetGlyphX(b) + x, sy = font.GetGlyphY(b) + y;
            if (sx < s->GetWidth() && sy < s->GetHeight() &&
                s->GetPixel(sx, sy).ToRGB565() != font.GetKeyColor().ToRGB565())
                out.insert({g.x + x, g.y + y});
        }
    return out;
}

// Every consonant alone, with every mark and with every pair of marks the
// rule stacks.
std::vector<std::vector<int>> MarkedConsonants() {
    const std::vector<int> upper = {209, 211, 212, 213, 214, 215};
    const std::vector<int> tones = {231, 232, 233, 234, 235, 236};
    std::vector<std::vector<int>> out;
    for (int c = 161; c <= 206; ++c) {
        out.push_back({c});
        for (int u : upper) out.push_back({c, u});
        for (int t : tones) {
            out.push_back({c, t});
            out.push_back({c, t, 211});
            for (int u : upper)
                if (u != 211) out.push_back({c, u, t});
            // A lower vowel meets the tail of the consonants that have one
            // (YO YING, DO CHADA, TO PATAK, THO THAN, RU, LU): the rule has
            // no place for that, so they are left out of that pair.
            if (c != 173 && c != 174 && c != 175 && c != 176 && c != 196 && c != 198)
                for (int l : {216, 217}) out.push_back({c, l, t});
        }
    }
    return out;
}

std::string Bytes(const std::vector<int>& text) {
    std::string s;
    for (int b : text) s += std::to_string(b) + " ";
    return s;
}

class ThaiMarks : public ::testing::TestWithParam<std::pair<const char*, const char*>> {
protected:
    void SetUp() override {
        m_previous = platform::GetBaseFolder();
        platform::SetBaseFolder(PLOMVER_GAME_DIR);
    }
    void TearDown() override { platform::SetBaseFolder(m_previous); }

private:
    std::string m_previous;
};

TEST_P(ThaiMarks, StandClearOfEveryConsonantAndNoTwoTextsLookAlike) {
    PlacingFont font;
    ASSERT_EQ(font.LoadFromFile(String(GetParam().first)), 1);
    ASSERT_EQ(font.LoadImage(String(GetParam().second)), 1);
    ASSERT_GT(font.GetGlyphW(161), 0) << "the font has no Thai";
    std::map<Pixels, std::vector<int>> seen;
    int clashes = 0;
    for (const std::vector<int>& text : MarkedConsonants()) {
        String s;
        for (int b : text) s.Append(static_cast<char>(b));
        font.placed.clear();
        font.DrawText(nullptr, 0, 0, s, Color(0, 0, 0), 0, 0.0f);
        // One glyph per byte, and SARA AA after SARA AM.
        const bool saraAm = text.size() > 1 && (text.back() == 211 || text[1] == 211);
        ASSERT_EQ(font.placed.size(), text.size() + (saraAm ? 1 : 0)) << Bytes(text);
        std::vector<Pixels> inks;
        Pixels all;
        for (const Placed& g : font.placed) {
            inks.push_back(InkOf(font, g));
            EXPECT_FALSE(inks.back().empty()) << "glyph " << g.b << " has no ink";
            all.insert(inks.back().begin(), inks.back().end());
        }
        for (size_t i = 0; i < inks.size(); ++i)
            for (size_t j = i + 1; j < inks.size(); ++j) {
                for (const auto& p : inks[j])
                    if (inks[i].count(p)) {
                        ADD_FAILURE() << "in " << Bytes(text) << "glyph " << font.placed[j].b << " lies on glyph "
                                      << font.placed[i].b << " at " << p.first << "," << p.second;
                        if (++clashes > 20) return;
                        break;
                    }
            }
        const auto [it, added] = seen.emplace(all, text);
        if (!added) {
            ADD_FAILURE() << Bytes(text) << "draws the same pixels as " << Bytes(it->second);
            if (++clashes > 20) return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    GameFonts, ThaiMarks,
    ::testing::Values(std::pair{"GWK\\Data\\NL.kvf", "GWK\\Data\\Font_NL_B.gif"},
                      std::pair{"GWK\\Data\\NL.kvf", "GWK\\Data\\Font_NL_W.gif"},
                      std::pair{"GWK\\Data\\NL.kvf", "GWK\\Data\\Font_NL_Br.gif"},
                      std::pair{"GWK\\Data\\NL.kvf", "GWK\\Data\\Font_NL_Blue.gif"},
                      std::pair{"data\\Font\\FontCombo.kvf", "data\\Font\\FontCombo.gif"}));

}  // namespace
