/*
 * Checks the play scene's trophy and tutorial rules against hand-built stage views.
 * AdvanceTrophies adds a view's progress to TrophyCounters and returns a mask of the trophies it
 * newly earned. AdvanceTutorial sets TutorialFlags and returns a mask of the pages it newly
 * opened. The board helpers report whether a board is stuck and which egg kinds are at rest. Each
 * view starts from defaults with only the fields under test set, so every expected counter or bit
 * comes from those fields alone, and the last test pins how the tutorial page texts are laid out.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "play/Board.h"
#include "play/BoardFixture.h"
#include "play/PlayTrophies.h"
#include "play/TrophyCounters.h"
#include "play/TutorialFlags.h"

namespace {

// A Classic-mode view (mode 0) at 100 s, well inside the stage, so the time gates do not hide any
// progress; the score cases below use mode 1 for Relax and mode 2 for ShortGame.
TrophyStageView Classic() {
    TrophyStageView v;
    v.nMode = 0;
    v.fTime = 100.0f;
    return v;
}

// The counter of every trophy after one update from fresh counters.
std::vector<int> CountersAfter(const TrophyStageView& view) {
    // Fresh counters on each call, so a case's counters come from its own view alone.
    TrophyCounters counters;
    AdvanceTrophies(counters, view);
    std::vector<int> out;
    for (int i = 0; i < kTrophyCount; ++i) out.push_back(counters.Get(i));
    return out;
}

} // namespace

TEST(PlayTrophiesTest, ProgressRulesByTrophyAndMode) {
    struct Case {
        const char* what;
        TrophyStageView view;
        std::vector<std::pair<int, int>> expected;  // trophy, counter; the rest stay 0
    };
    std::vector<Case> cases;
    {
        TrophyStageView v = Classic();
        // A combo of 120 feeds the four combo trophies 0 to 3 with the combo itself.
        v.nCombo = 120;
        cases.push_back({"combo", v, {{0, 120}, {1, 120}, {2, 120}, {3, 120}}});
    }
    {
        TrophyStageView v = Classic();
        v.nClickEggs = 40;
        cases.push_back({"a click of 40 eggs", v, {{4, 40}, {5, 40}, {6, 40}, {7, 40}}});
    }
    {
        TrophyStageView v = Classic();
        v.nPerfects = 2;
        v.bPerfectNow = true;
        v.nPerfectColour = 2;
        // Trophy 18 counts only when the perfect's colour has an upgraded egg level; in Classic,
        // trophies 8 to 12 take the perfect count, while Relax keeps only trophy 12.
        v.anEggLevel[2] = 1;
        cases.push_back({"a perfect on upgraded colour 2, Classic", v,
                         {{8, 2}, {9, 2}, {10, 2}, {11, 2}, {12, 2}, {18, 1}}});
        v.nMode = 1;
        cases.push_back({"the same perfect in Relax", v, {{12, 2}}});
        v.nMode = 0;
        v.anEggLevel[2] = 0;
        cases.push_back({"a perfect on a colour not upgraded", v, {{8, 2}, {9, 2}, {10, 2}, {11, 2}, {12, 2}}});
    }
    {
        TrophyStageView v = Classic();
        v.bAllUpgrades = true;
        cases.push_back({"all upgrades, Classic", v, {{13, 1}}});
        v.nMode = 1;
        cases.push_back({"all upgrades, Relax", v, {{14, 1}}});
        // At 5 s the same view earns nothing, so this rule needs more stage time than that.
        v.fTime = 5.0f;
        cases.push_back({"all upgrades at 5 s", v, {}});
    }
    {
        TrophyStageView v = Classic();
        v.nMode = 2;
        v.bBoardStuck = true;
        cases.push_back({"a stuck board in ShortGame", v, {{15, 1}}});
    }
    {
        TrophyStageView v = Classic();
        v.nStageScore = 1000;
        v.nStage = 3;
        v.nTotalScore = 500;
        // Counters 20 and 21 take the stage score, and 22 and 23 take the stage-end total 500 +
        // 1600 = 2100, where 1600 is what StageRulesTest shows a score of 1000 at stage 3 adds.
        cases.push_back({"score, Classic", v, {{20, 1000}, {21, 1000}, {22, 2100}, {23, 2100}}});
        v.nMode = 1;
        cases.push_back({"score, Relax", v, {{23, 2100}}});
        v.nMode = 2;
        cases.push_back({"score, ShortGame", v, {}});
        v.nMode = 0;
        // These values push the total past 2,000,000,000, and both total counters stop at that
        // figure.
        v.nStage = 1000;
        v.nStageScore = 100000000;
        v.nTotalScore = 1999999999;
        cases.push_back({"a total past the cap", v,
                         {{20, 100000000}, {21, 100000000}, {22, 2000000000}, {23, 2000000000}}});
    }
    for (const Case& c : cases) {
        // Every trophy a case does not name must stay at 0, so a rule that leaks into other
        // counters fails as well.
        std::vector<int> want(kTrophyCount, 0);
        for (auto& e : c.expected) want[e.first] = e.second;
        EXPECT_EQ(CountersAfter(c.view), want) << c.what;
    }
}

TEST(PlayTrophiesTest, EarnedTrophiesAreReportedOnceAndKeptForGood) {
    TrophyCounters counters;
    TrophyStageView v = Classic();
    v.nCombo = 99;
    // 99 is below the first combo trophy, so no bit is reported.
    EXPECT_EQ(AdvanceTrophies(counters, v), 0u);
    v.nCombo = 300;
    // The counter takes the combo 300, not 99 + 300, and bits 0 and 1 both come in the same call.
    EXPECT_EQ(AdvanceTrophies(counters, v), 0x3u);  // 100 and 300 combos
    v.nCombo = 10;
    // Earned trophies are not reported again, and a lower combo leaves counter 0 at 300.
    EXPECT_EQ(AdvanceTrophies(counters, v), 0u);
    EXPECT_EQ(counters.Get(0), 300);
    // Earned counters no longer advance; the others go on.
    v.nCombo = 0;
    v.nClickEggs = 999;
    // Click eggs add up: 999 here, then 1000 after the next call, which earns trophy 4 exactly.
    AdvanceTrophies(counters, v);
    v.nClickEggs = 1;
    EXPECT_EQ(AdvanceTrophies(counters, v), 1u << 4);
    EXPECT_EQ(AdvanceTrophies(counters, v), 0u);
    // Counter 4 froze at 1000 once trophy 4 was earned, while counter 5 went on to 999 + 1 + 1 =
    // 1001.
    EXPECT_EQ(counters.Get(4), 1000);
    EXPECT_EQ(counters.Get(5), 1001);
}

TEST(PlayTrophiesTest, StuckBoardAndRestingKinds) {
    Board board;
    // An empty board is not stuck.
    EXPECT_FALSE(IsBoardStuck(board));
    // No two like cells sit side by side in a checkerboard, so the board is stuck, and every cell
    // is a plain egg.
    FillBoard(board, {"abab", "baba", "abab"});
    EXPECT_TRUE(IsBoardStuck(board));
    EXPECT_EQ(RestingKindsOnBoard(board), 1 << kEggPlain);

    board.CellAt(1, 1)->eKind = kEggMediumTablet;
    board.CellAt(2, 2)->eKind = kEggSpecial;
    EXPECT_EQ(RestingKindsOnBoard(board), (1 << kEggPlain) | (1 << kEggMediumTablet) | (1 << kEggSpecial));
    // A cell that is still falling is not at rest: the board stops counting as stuck and that
    // cell's kind drops out of the mask.
    board.CellAt(2, 2)->fSpeed = 30.0f;  // still falling
    EXPECT_FALSE(IsBoardStuck(board));
    EXPECT_EQ(RestingKindsOnBoard(board), (1 << kEggPlain) | (1 << kEggMediumTablet));
    board.CellAt(2, 2)->fSpeed = 0.0f;
    // A cell marked for removal likewise counts neither as resting nor toward a stuck board.
    board.CellAt(1, 1)->bRemove = 1;
    EXPECT_FALSE(IsBoardStuck(board));
    EXPECT_EQ(RestingKindsOnBoard(board), (1 << kEggPlain) | (1 << kEggSpecial));

    Board pairs;
    FillBoard(pairs, {"aab", "bab"});
    // Two adjacent a's give a move, and an empty cell ('.') also keeps the board from being stuck.
    EXPECT_FALSE(IsBoardStuck(pairs));
    Board gap;
    FillBoard(gap, {"ab.", "bab"});
    EXPECT_FALSE(IsBoardStuck(gap));
}

TEST(PlayTrophiesTest, TutorialTriggers) {
    struct Case {
        const char* what;
        TutorialStageView view;
        uint32_t pages;
    };
    // Builds a view at a given mode and stage time, with every other field left at its default.
    auto at = [](int mode, float t) {
        TutorialStageView v;
        v.nMode = mode;
        v.fTime = t;
        return v;
    };
    // Page 0 opens only after 5 s, since 5.0 exactly is too early; page 1 opens after 5.5 s and
    // page 3 after 309 s, whatever the mode.
    std::vector<Case> cases = {
        {"intro", at(0, 5.0f), 0},
        {"just after 5 s", at(0, 5.01f), 1u << 0},
        {"after 5.5 s", at(2, 5.6f), (1u << 0) | (1u << 1)},
        {"after 309 s", at(1, 309.5f), (1u << 0) | (1u << 1) | (1u << 3)},
    };
    {
        TutorialStageView v = at(0, 307.5f);
        v.nMoney = 4000;
        v.nStageScore = 1001;
        // Page 2 needs money plus stage score above 5000: 4000 + 1001 opens it, 4000 + 1000 does
        // not, and ShortGame never does; page 3 stays shut at 307.5 s.
        cases.push_back({"money and score above 5000 after 307 s", v, 0x3u | (1u << 2)});
        v.nStageScore = 1000;
        cases.push_back({"exactly 5000", v, 0x3u});
        v.nStageScore = 2000;
        v.nMode = 2;
        cases.push_back({"money in ShortGame", v, 0x3u});
    }
    {
        TutorialStageView v = at(0, 1.0f);
        // Resting kinds open the tablet pages in any mode: small tablet gives page 4, medium 5,
        // large 6 and special 7.
        v.nRestingKinds = (1 << kEggSmallTablet) | (1 << kEggSpecial);
        cases.push_back({"tablets", v, (1u << 4) | (1u << 7)});
        v.nRestingKinds = (1 << kEggMediumTablet) | (1 << kEggLargeTablet);
        v.nMode = 2;
        cases.push_back({"tablets in every mode", v, (1u << 5) | (1u << 6)});
    }
    {
        TutorialStageView v = at(1, 8.5f);
        v.bComboShot = true;
        v.nAngelEggs = 1;
        // A combo shot opens page 8 and angel eggs open page 9, but neither does so in ShortGame.
        cases.push_back({"combo shot and angels", v, 0x3u | (1u << 8) | (1u << 9)});
        v.nMode = 2;
        cases.push_back({"combo shot and angels in ShortGame", v, 0x3u});
    }
    // 10 x 9 and 10 x 10 boards around 80 and 90 %.
    const struct { int n, cells; uint32_t pages; } shares[] = {
        {71, 90, 0}, {72, 90, 1u << 10}, {80, 90, 1u << 10}, {81, 90, 1u << 11}, {89, 90, 1u << 11},
        {90, 90, 0}, {79, 100, 0},       {80, 100, 1u << 10}, {89, 100, 1u << 10}, {90, 100, 1u << 11},
        {99, 100, 1u << 11}, {100, 100, 0},
    };
    // Page 10 opens once the highlight covers at least 80 % of the cells and page 11 at 90 %; 71
    // of 90 falls just short, and a full board opens neither page.
    for (const auto& s : shares) {
        TutorialStageView v = at(0, 1.0f);
        v.nHighlightSize = s.n;
        v.nCells = s.cells;
        cases.push_back({"share", v, s.pages});
    }
    for (const Case& c : cases) {
        TutorialFlags flags;
        EXPECT_EQ(AdvanceTutorial(flags, c.view), c.pages) << c.what << " " << c.view.nHighlightSize;
        // Each page's shown flag must match its bit in the returned mask.
        for (int i = 0; i < kTutorialPageCount; ++i) EXPECT_EQ(flags.IsShown(i), (c.pages >> i) & 1) << c.what;
        // A page opens once.
        EXPECT_EQ(AdvanceTutorial(flags, c.view), 0u) << c.what;
    }
}

TEST(PlayTrophiesTest, PageTextsBeginBelowThePicture) {
    // The number of CRLF line breaks each page text starts with, which keeps its words below the
    // page's picture.
    const int breaks[kTutorialPageCount] = {6, 2, 7, 8, 6, 6, 6, 6, 8, 5, 9, 9};
    const char* starts[kTutorialPageCount] = {"Find ", "Keep ", "When you clear each stage, you will",
                                              "When you clear each stage, you can", "You can get a little",
                                              "You can get some", "You can get much", "You can get higher",
                                              "You can use combo", "The Angel Ruzo", "If you can help the group",
                                              "If you can help the group"};
    for (int i = 0; i < kTutorialPageCount; ++i) {
        const std::string text = GetTutorialPageText(i);
        // Every text must be shorter than kTutorialTextSlot.
        EXPECT_LT(text.size(), static_cast<size_t>(kTutorialTextSlot));
        std::string lead;
        for (int k = 0; k < breaks[i]; ++k) lead += "\r\n";
        EXPECT_EQ(text.compare(0, lead.size(), lead), 0) << i;
        EXPECT_EQ(text.compare(lead.size(), std::strlen(starts[i]), starts[i]), 0) << i;
    }
    // Indexes outside 0 to 11 give an empty text.
    EXPECT_STREQ(GetTutorialPageText(12), "");
    EXPECT_STREQ(GetTutorialPageText(-1), "");
    auto endsWith = [](const std::string& s, const std::string& end) {
        return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
    };
    EXPECT_TRUE(endsWith(GetTutorialPageText(5), "have a tablet like in \r\nthis picture"));
    EXPECT_TRUE(endsWith(GetTutorialPageText(11), "money\r\nand 7 times for 100 percent ( Perfect )"));
}
