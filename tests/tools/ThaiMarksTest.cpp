// Thai marks in the fonts the generator writes, placed by the game's own
// rule: over every TIS-620 consonant, each upper vowel and tone mark (and the
// pairs the rule stacks: upper vowel and tone mark, tone mark and SARA AM,
// lower vowel and tone mark) stands clear of the consonant and of each other,
// so that no mark hides in a stem and no two texts look the same.
#include "engine/gfx/Surface.h"
#include "engine/sprite/BitmapFont.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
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

// Syllables of every consonant class under every mark that sits above:
// low consonants, the tall ones (PO PLA, FO FA, FO FAN, LO CHULA, whose
// stroke rises where the marks sit), those with a tail below (YO YING, DO
// CHADA, TO PATAK, THO THAN); the upper vowels, MAI TAI KHU, the four tone
// marks, and each tone mark stacked over each upper vowel.
std::vector<std::vector<int>> SyllablesOfEveryClass() {
    const std::vector<int> consonants = {161, 162, 167, 170, 180, 193, 199, 187, 189, 191, 204, 173, 174, 175, 176};
    const std::vector<int> above = {209, 212, 213, 214, 215, 231, 232, 233, 234, 235};
    std::vector<std::vector<int>> out;
    for (int c : consonants) {
        for (int m : above) out.push_back({c, m});
        for (int u : {209, 212, 213, 214, 215})
            for (int t : {232, 233, 234, 235}) out.push_back({c, u, t});
    }
    return out;
}

bool IsTall(int b) { return b == 187 || b == 189 || b == 191 || b == 204; }

// Whether two inks come within a pixel of each other, sideways, up, down or
// corner to corner: no free row or column between them.
bool Touch(const Pixels& a, const Pixels& b) {
    for (const auto& p : a)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (b.count({p.first + dx, p.second + dy})) return true;
    return false;
}

TEST_P(ThaiMarks, LeaveAFreeRowOverTheirLettersAndSitLeftOfATallStroke) {
    PlacingFont font;
    ASSERT_EQ(font.LoadFromFile(String(GetParam().first)), 1);
    ASSERT_EQ(font.LoadImage(String(GetParam().second)), 1);
    // The top of the low consonants' ink: a tall consonant's stroke is its
    // ink above it.
    font.placed.clear();
    font.DrawText(nullptr, 0, 0, String("\xA1"), Color(0, 0, 0), 0, 0.0f);
    ASSERT_EQ(font.placed.size(), 1u);
    int top = font.GetGlyphH(161);
    for (const auto& p : InkOf(font, font.placed[0])) top = std::min(top, p.second);
    int faults = 0;
    for (const std::vector<int>& text : SyllablesOfEveryClass()) {
        String s;
        for (int b : text) s.Append(static_cast<char>(b));
        font.placed.clear();
        font.DrawText(nullptr, 0, 0, s, Color(0, 0, 0), 0, 0.0f);
        ASSERT_EQ(font.placed.size(), text.size()) << Bytes(text);
        const Pixels letter = InkOf(font, font.placed[0]);
        int strokeLeft = INT_MAX;
        for (const auto& p : letter)
            if (p.second < top) strokeLeft = std::min(strokeLeft, p.first);
        for (size_t i = 1; i < font.placed.size(); ++i) {
            const Pixels mark = InkOf(font, font.placed[i]);
            // Each mark clears the letter and the mark under it by a free row.
            for (size_t j = 0; j < i; ++j)
                if (Touch(mark, InkOf(font, font.placed[j]))) {
                    ADD_FAILURE() << "in " << Bytes(text) << "mark " << text[i] << " touches " << text[j];
                    ++faults;
                }
            if (IsTall(text[0])) {
                int right = INT_MIN;
                for (const auto& p : mark) right = std::max(right, p.first);
                if (right >= strokeLeft - 1) {
                    ADD_FAILURE() << "in " << Bytes(text) << "mark " << text[i] << " reaches column " << right
                                  << ", the stroke starts at " << strokeLeft;
                    ++faults;
                }
            }
            if (faults > 20) return;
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
