/*
 * Holds the rule tables behind the trophy counters and the tutorial pages, each judged against a
 * view struct the scene fills once per update. The two Advance functions walk the trophies or
 * pages in index order and skip any already complete. For the rest they let the matching Get
 * function raise a local copy of the stored value, write it back only when it changed, and report
 * newly completed entries as result bits. IsBoardStuck and RestingKindsOnBoard scan the board to
 * fill two view fields. The page texts sit in fixed slots and are looked up by index.
 */
#include "play/PlayTrophies.h"

#include "play/Board.h"
#include "play/StageRules.h"
#include "play/TrophyCounters.h"
#include "play/TutorialFlags.h"

namespace {

// Mode numbers as compared against the view's nMode.
constexpr int kModeClassic = 0;
constexpr int kModeRelax = 1;

// Gates the tutorial pages that apply only to these two modes.
bool IsClassicOrRelax(int nMode) { return nMode == kModeClassic || nMode == kModeRelax; }

int Max(int a, int b) { return a > b ? a : b; }

// Fixed zero-terminated slots, as the texts are stored.
const char kTutorialPageTexts[kTutorialPageCount][kTutorialTextSlot] = {
    // page 0
    "\r\n\r\n\r\n\r\n\r\n\r\n"
    "Find Plomver Ruzo with the same color that attach \r\ntogether at least 2 units and click them to help \r\nthem return home. The bigger group of Plomver eggs \r\ngains higher scores than the smaller one.",
    // page 1
    "\r\n\r\n"
    "Keep an eye on power gage. If the power gage is empty,\r\nthis game will be over. To fill up the power gage,\r\nyou must hit the group of the Plomver Ruzo with the \r\nsame color. The bigger groups of Plomver Ruzo collected \r\ngain more power then the smaller ones. In one stage,\r\nyou must survive in 300 seconds.",
    // page 2
    "\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
    "When you clear each stage, you will receive money \r\nand get upgraded in table options if you have sufficient\r\nmoney. To earn more money, you should help Plomver Ruzo\r\nreturn home as many as you can.",
    // page 3
    "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
    "When you clear each stage, you can save your Game Replay\r\nand view your previous play. You can either access Replay\r\nfrom Main menu, or view your last Game Replay from upgrade menu.",
    // page 4
    "\r\n\r\n\r\n\r\n\r\n\r\n"
    "You can get a little more score if some Plomver Ruzo\r\nin the group that you help have a tablet like in \r\nthis picture.",
    // page 5
    "\r\n\r\n\r\n\r\n\r\n\r\n"
    "You can get some more score if some Plomver Ruzo\r\nin the group that you help have a tablet like in \r\nthis picture",
    // page 6
    "\r\n\r\n\r\n\r\n\r\n\r\n"
    "You can get much more score if some Plomver Ruzo\r\nin the group that you help have a tablet like \r\nthis picture.",
    // page 7
    "\r\n\r\n\r\n\r\n\r\n\r\n"
    "You can get higher score by helping a special\r\nPlomver Egg. By doing this, the entire Plomver Ruzo\r\nwith the same color on the table will be helped.",
    // page 8
    "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
    "You can use combo shot to get higher score. \r\nYou can produce a big combo shot by helping groups\r\nof Plomver Ruzo as fast as you can and do not stop it!",
    // page 9
    "\r\n\r\n\r\n\r\n\r\n"
    "The Angel Ruzo can help you to help some Plomver Ruzo\r\nthat do not have any group with the same color. \r\nYou must wake them up to help you by clicking on \r\ntheir windows.",
    // page 10
    "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
    "If you can help the group of Plomver Ruzo that is larger \r\nthan 80 percent of the entire number of Plomver Ruzo on the\r\ntable. Your will receive twice the score as well as the money.",
    // page 11
    "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
    "If you can help the group of Plomver Ruzo that is larger than 90 percent\r\nof the table. Your will receive triple the score as well as the money\r\nand 7 times for 100 percent ( Perfect )",

};

} // namespace

int GetTrophyProgress(int nTrophy, int& v, const TrophyStageView& view) {
    const bool classic = view.nMode == kModeClassic;
    if (nTrophy >= 0 && nTrophy <= 3) {
        v = Max(v, view.nCombo);
    } else if (nTrophy >= 4 && nTrophy <= 7) {
        if (view.nClickEggs > 0) v += view.nClickEggs;
    } else if (nTrophy >= 8 && nTrophy <= 11) {
        if (classic) v = Max(v, view.nPerfects);
    } else if (nTrophy == 12) {
        v = Max(v, view.nPerfects);
    } else if (nTrophy == 13 || nTrophy == 14) {
        // 13 checks Classic and 14 checks Relax. Both also need every upgrade and more than 5
        // seconds of stage time.
        const int mode = nTrophy == 13 ? kModeClassic : kModeRelax;
        if (view.nMode == mode && view.bAllUpgrades && view.fTime > 5.0f) v = 1;
    } else if (nTrophy == 15) {
        if (view.bBoardStuck) v = 1;
    } else if (nTrophy >= 16 && nTrophy <= 19) {
        // Trophies 16..19 map to colours 0..3. For example, trophy 18 needs a perfect click of
        // colour 2 in Classic with egg level 2 at 1 or more.
        const int colour = nTrophy - 16;
        if (classic && view.anEggLevel[colour] >= 1 && view.bPerfectNow && view.nPerfectColour == colour) v = 1;
    } else if (nTrophy == 20 || nTrophy == 21) {
        if (classic) v = Max(v, view.nStageScore);
    } else if (nTrophy == 22 || nTrophy == 23) {
        // Trophy 22 counts only in Classic, while 23 also counts in Relax. The value is the total
        // the stage would end with, as AccountStage computes it, so progress shows before the
        // stage is booked.
        if (classic || (nTrophy == 23 && view.nMode == kModeRelax))
            v = Max(v, StageEndTotal(view.nTotalScore, view.nStage, view.nStageScore));
    }
    return 1;
}

uint32_t AdvanceTrophies(TrophyCounters& counters, const TrophyStageView& view) {
    // One read of each counter: Get already mends a damaged pair, so what it
    // answers is what the stored pair holds, and only a changed value needs
    // storing.
    uint32_t earned = 0;
    for (int i = 0; i < kTrophyCount; ++i) {
        const int threshold = GetTrophyThreshold(i);
        const int before = counters.Get(i);
        if (before >= threshold) continue;
        int v = before;
        GetTrophyProgress(i, v, view);
        if (v == before) continue;
        counters.Set(v, i);
        if (v >= threshold) earned |= 1u << i;
    }
    return earned;
}

// Any missing, removal-marked or falling cell, or any group larger than one, ends the scan with
// false. So true needs a full, settled board whose every egg stands alone.
bool IsBoardStuck(Board& board) {
    const int columns = board.GetColumns();
    const int rows = board.GetRows();
    if (columns <= 0 || rows <= 0) return false;
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r) {
            const BoardCell* cell = board.CellAt(c, r);
            if (cell == nullptr || cell->bRemove != 0 || cell->fSpeed > 0.0f) return false;
            if (board.GroupSizeAt(c, r) != 1) return false;
        }
    return true;
}

// Time thresholds compare the view's frame time. For example, page 2 with money 4000 and stage
// score 1200 gives 5200, which passes once t exceeds 307. The int64 sum keeps two large ints from
// overflowing.
int GetTutorialTrigger(int nPage, int& flag, const TutorialStageView& view) {
    const bool classicOrRelax = IsClassicOrRelax(view.nMode);
    const float t = view.fTime;
    switch (nPage) {
    case 0: if (t > 5.0f) flag = 1; break;
    case 1: if (t > 5.5f) flag = 1; break;
    case 2:
        if (classicOrRelax && static_cast<int64_t>(view.nMoney) + view.nStageScore > 5000 && t > 307.0f) flag = 1;
        break;
    case 3: if (t > 309.0f) flag = 1; break;
    case 4: case 5: case 6: case 7:
        // Page 4 tests kind bit 1, page 5 tests bit 2, and so on up to page 7, which tests bit 4,
        // as RestingKindsOnBoard sets them.
        if (view.nRestingKinds & (1 << (nPage - 3))) flag = 1;
        break;
    case 8: if (classicOrRelax && view.bComboShot && t > 7.0f) flag = 1; break;
    case 9: if (classicOrRelax && view.nAngelEggs >= 1 && t > 8.0f) flag = 1; break;
    case 10: case 11:
        if (classicOrRelax && view.nCells > 0) {
            // For example, 80 highlighted of 100 cells gives 0.8, which opens page 10. A group of
            // all 100 gives 1.0, which opens neither page. nCells > 0 guards the division.
            const double r = static_cast<double>(view.nHighlightSize) / static_cast<double>(view.nCells);
            if (nPage == 10 ? (r >= 0.8 && r < 0.9) : (r >= 0.9 && r < 1.0)) flag = 1;
        }
        break;
    default: break;
    }
    return 1;
}

// A value above 0 means shown, so a page once opened is never checked again.
uint32_t AdvanceTutorial(TutorialFlags& flags, const TutorialStageView& view) {
    // As for the trophies: one read of each page's value, stored only when
    // its trigger changed it.
    uint32_t shown = 0;
    for (int i = 0; i < kTutorialPageCount; ++i) {
        const int before = flags.GetValue(i);
        if (before > 0) continue;
        int v = before;
        GetTutorialTrigger(i, v, view);
        if (v == before) continue;
        flags.SetValue(v, i);
        if (v > 0) shown |= 1u << i;
    }
    return shown;
}

// Reads the board as one flat array of columns*rows pointers. Unlike IsBoardStuck, it needs a
// speed of exactly 0. Kinds outside 0..kEggKindCount-1 are skipped, which keeps the shift in
// range.
int RestingKindsOnBoard(Board& board) {
    const BoardCell* const* cells = board.GetCells();
    const int columns = board.GetColumns();
    const int rows = board.GetRows();
    if (cells == nullptr || columns <= 0 || rows <= 0) return 0;
    int kinds = 0;
    for (int i = 0; i < columns * rows; ++i) {
        const BoardCell* cell = cells[i];
        if (cell != nullptr && cell->bRemove == 0 && cell->fSpeed == 0.0f && cell->eKind >= 0 &&
            cell->eKind < kEggKindCount)
            kinds |= 1 << cell->eKind;
    }
    return kinds;
}

const char* GetTutorialPageText(int nPage) {
    // Out-of-range pages get the empty literal, never a slot index.
    return nPage >= 0 && nPage < kTutorialPageCount ? kTutorialPageTexts[nPage] : "";
}
