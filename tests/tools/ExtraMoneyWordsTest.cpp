// The extra-money pages say only what the game does: every number on a page
// is recomputed here with the board's scoring and the upgrade prices, and a
// number no check covers fails the test.
#include "content/ExtraMoneyWords.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FormatThousands.h"
#include "play/Board.h"
#include "play/GameProgress.h"
#include "play/StageRules.h"
#include "scenes/UpgradeShop.h"

namespace {

// A board of resting eggs, colour and kind per cell.
struct Layout {
    int columns = 10, rows = 9;  // the size of a new board
    std::function<int(int index)> colour;
    std::function<EggKind(int index)> kind = [](int) { return kEggPlain; };
    int upgradedColours = 0;  // colours 0 .. this - 1 are upgraded
    int combo = 0;            // with the combo shot owned
};

std::unique_ptr<Board> ClickAtTopLeft(const Layout& layout, int* shown = nullptr) {
    auto board = std::make_unique<Board>();
    board->SetGridSize(layout.columns, layout.rows);
    for (int c = 0; c < layout.columns; ++c)
        for (int r = 0; r < layout.rows; ++r) {
            const int index = c * layout.rows + r;  // column by column
            BoardCell* cell = new BoardCell;
            cell->nColour = layout.colour(index);
            cell->eKind = layout.kind(index);
            cell->vPos = Vec2(static_cast<float>(c * board->GetCellWidth()), static_cast<float>(r * board->GetCellHeight()));
            board->CellAt(c, r) = cell;
        }
    for (int i = 0; i < layout.upgradedColours; ++i) board->m_anEggLevel[i] = 1;
    if (layout.combo > 0) {
        board->m_bComboShot = 1;
        board->m_nCombo = layout.combo;
        board->m_bAtRest = 1;  // so the click itself adds nothing to it
    }
    const int points = board->Click(0, 0);
    if (shown != nullptr) *shown = points;
    return board;
}

// The first n cells (column by column, one connected group) colour 0, the
// rest colour 1.
Layout Group(int n) {
    Layout l;
    l.colour = [n](int i) { return i < n ? 0 : 1; };
    return l;
}

int ScoreOf(const Layout& layout) { return ClickAtTopLeft(layout)->GetScore(); }
int PlainGroup(int n) { return ScoreOf(Group(n)); }
// The same group on a board of another size.
int PlainGroupOn(int n, int columns, int rows) {
    Layout l = Group(n);
    l.columns = columns;
    l.rows = rows;
    return ScoreOf(l);
}

// What an egg of that kind adds to the size of its group: a group of two
// holding it scores (2 + bonus) squared.
int TabletBonusOf(EggKind kind) {
    Layout l = Group(2);
    l.kind = [kind](int i) { return i == 0 ? kind : kEggPlain; };
    return static_cast<int>(std::lround(std::sqrt(ScoreOf(l)))) - 2;
}

std::string N(int value) { return FormatThousands(value).GetData(); }

struct Claim {
    int page;  // 1..8
    std::string words;
};

std::string PageText(int page) {
    const content::ExtraMoneyPageWords& words = content::ExtraMoneyPages()[static_cast<size_t>(page - 1)];
    std::string text = words.title;
    for (const std::string& line : words.lines) text += " " + line;
    return text;
}

std::vector<Claim> Claims() {
    std::vector<Claim> claims;
    // Page 1: the money is the stage's score, the panel's count; the
    // result's stage score, the total's gain, adds a fifth of it for each
    // stage cleared before.
    claims.push_back({1, "Every point on a stage's panel is paid to you as money"});
    claims.push_back({1, "Stage Score adds a fifth more for each stage cleared before it"});
    for (int cleared = 0; cleared <= 40; ++cleared)
        EXPECT_EQ(StageEndTotal(0, cleared, 500), 500 + cleared * 100) << cleared << " stages cleared";

    // Page 2: groups score their size squared, until their colour is upgraded.
    claims.push_back({2, "10 eggs pay " + N(PlainGroup(10))});
    claims.push_back({2, "20 pay " + N(PlainGroup(20))});
    {
        Layout upgradedTen = Group(10);
        upgradedTen.upgradedColours = 1;
        EXPECT_NE(ScoreOf(upgradedTen), PlainGroup(10)) << "until its colour is upgraded";
    }
    EXPECT_GT(PlainGroup(20), 2 * PlainGroup(10));
    claims.push_back({2, "One click on 20 beats two clicks on 10 (" + N(2 * PlainGroup(10)) + ")"});

    // Page 3: the tablets' bonus counts before the square.
    claims.push_back({3, "small +" + N(TabletBonusOf(kEggSmallTablet)) + ", medium +" +
                             N(TabletBonusOf(kEggMediumTablet)) + ", large +" + N(TabletBonusOf(kEggLargeTablet))});
    Layout large = Group(10);
    large.kind = [](int i) { return i == 3 ? kEggLargeTablet : kEggPlain; };
    claims.push_back({3, "10 eggs with a large tablet pay " + N(ScoreOf(large))});

    // Page 4: the special egg takes its whole colour; big clicks queue tablets.
    Layout special;
    special.colour = [](int i) { return i < 2 || i % 7 == 4 ? 0 : 1; };  // a pair and lone eggs of colour 0
    special.kind = [](int i) { return i == 1 ? kEggSpecial : kEggPlain; };
    {
        std::unique_ptr<Board> board = ClickAtTopLeft(special);
        int taken = board->NumRemovalEffects(), colourZero = 0;
        for (int c = 0; c < board->GetColumns(); ++c)
            for (int r = 0; r < board->GetRows(); ++r) {
                const BoardCell* cell = board->CellAt(c, r);
                taken += cell && cell->bRemove;
                colourZero += cell && cell->nColour == 0;
            }
        EXPECT_EQ(taken, colourZero + 1) << "every egg of the colour is taken";
        EXPECT_GT(taken, 2);
        const int bonus = static_cast<int>(std::lround(std::sqrt(board->GetScore()))) - taken;
        claims.push_back({4, "takes every egg of its colour and adds " + N(bonus)});
    }
    {
        std::unique_ptr<Board> board = ClickAtTopLeft(Group(20));
        claims.push_back({4, "click on 20 eggs sends " + N(board->m_nPendingLarge) + " large, " +
                                 N(board->m_nPendingMedium) + " medium and " + N(board->m_nPendingSmall) +
                                 " small tablets into eggs to come"});
        EXPECT_EQ(board->m_nPendingSpecial, 0);
    }

    // Page 5: the share of the board taken in one click multiplies.
    const int cells = 90;
    auto multiplier = [](int n) { return PlainGroupOn(n, 10, 9) / (n * n); };
    int doubleFrom = 0, tripleFrom = 0;
    for (int n = cells; n >= 1; --n) {
        if (multiplier(n) >= 2) doubleFrom = n;
        if (multiplier(n) >= 3) tripleFrom = n;
    }
    claims.push_back({5, "Take " + N(100 * doubleFrom / cells) + " % of the board in one click: x" +
                             N(multiplier(doubleFrom))});
    claims.push_back({5, N(100 * tripleFrom / cells) + " %: x" + N(multiplier(tripleFrom)) +
                             ". The whole board at once: x" + N(multiplier(cells))});
    EXPECT_EQ(multiplier(cells - 1), multiplier(tripleFrom));
    claims.push_back({5, N(doubleFrom) + " of " + N(cells) + " eggs pay " + N(PlainGroupOn(doubleFrom, 10, 9)) +
                             " instead of " + N(PlainGroupOn(doubleFrom, 12, 10))});

    // Page 6: the combo shot.
    Layout combo = Group(10);
    combo.combo = 3;
    claims.push_back({6, "combo shot (" + N(kComboShotPrice) + ")"});
    {
        // The points the click shows beside the board, then what the score gains.
        int shown = 0;
        const int added = ClickAtTopLeft(combo, &shown)->GetScore();
        claims.push_back({6, "10 eggs at combo 3 show " + N(shown) + " and add " + N(added) + ", not " +
                                 N(PlainGroup(10))});
    }

    // Page 7: the angel eggs.
    claims.push_back({7, "you cannot click, " + N(PlainGroup(1)) + " point each, more in a combo"});
    {
        // An angel clears one egg with the player's own click: in a combo it
        // pays what any click in that combo pays.
        Layout single = Group(1);
        single.combo = 3;
        EXPECT_GT(ScoreOf(single), PlainGroup(1)) << "an angel's egg scores no more in a combo";
    }
    claims.push_back({7, "They cost " + N(upgrade_shop::AngelEggPrice(0)) + ", " + N(upgrade_shop::AngelEggPrice(1)) +
                             " and " + N(upgrade_shop::AngelEggPrice(2))});
    int autoPlayFrom = 0;
    for (int angels = kMaxAngelEggs; angels >= 0; --angels) {
        GameProgress progress;
        progress.SetAngelRuzo(angels);
        if (upgrade_shop::Captions(progress).bAutoPlayEnabled) autoPlayFrom = angels;
    }
    claims.push_back({7, "Own " + N(autoPlayFrom) + ": they play"});

    // Page 8: what the upgrades cost and what a colour's upgrade gives.
    claims.push_back({8, "A bigger board costs from " + N(upgrade_shop::BoardUpgradePrice(0))});
    claims.push_back({8, "a colour from " + N(upgrade_shop::EggUpgradePrice(0, 0))});
    Layout upgraded = Group(20);
    upgraded.upgradedColours = 1;
    Layout twoUpgraded = upgraded;
    twoUpgraded.upgradedColours = 2;
    EXPECT_GT(ScoreOf(twoUpgraded), ScoreOf(upgraded)) << "more as the other colours follow";
    claims.push_back({8, "its groups of 20 pay " + N(ScoreOf(upgraded)) + ", not " + N(PlainGroup(20))});
    return claims;
}

TEST(ExtraMoneyWords, EveryNumberOnThePagesIsWhatTheGameGives) {
    ASSERT_EQ(content::ExtraMoneyPages().size(), 8u);
    const std::vector<Claim> claims = Claims();
    for (int page = 1; page <= 8; ++page) {
        const std::string text = PageText(page);
        std::vector<bool> checked(text.size(), false);
        for (const Claim& claim : claims) {
            if (claim.page != page) continue;
            const size_t at = text.find(claim.words);
            EXPECT_NE(at, std::string::npos) << "page " << page << " should say: " << claim.words << "\n" << text;
            if (at == std::string::npos) continue;
            for (size_t i = at; i < at + claim.words.size(); ++i) checked[i] = true;
        }
        for (size_t i = 0; i < text.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(text[i])) || checked[i]) continue;
            ADD_FAILURE() << "page " << page << ": an unchecked number at \"" << text.substr(i) << "\"";
            while (i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]))) ++i;
        }
    }
}

TEST(ExtraMoneyWords, PagesPromiseNothingTheGameLacks) {
    for (int page = 1; page <= 8; ++page) {
        std::string text = PageText(page);
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const char* word : {"club", "member", "e-mail", "sign", "free", "bonus coins", "http", "www"})
            EXPECT_EQ(text.find(word), std::string::npos) << "page " << page << ": " << word;
    }
}

}  // namespace
