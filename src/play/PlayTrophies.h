#pragma once
// The play scene's two award mechanisms as rules over what the running stage
// shows in one update: the progress of the 24 trophy counters and the
// situations that open the 12 tutorial pages, with the pages' texts. The
// scene gathers the view, the rules say what changes.
#include <cstdint>

class Board;
class TrophyCounters;
class TutorialFlags;

// What the trophy rules read in one update.
struct TrophyStageView {
    int nMode = 0;              // the shared game mode
    float fTime = 0.0f;         // the current frame's time
    int nCombo = 0;             // the board's combo
    int nClickEggs = 0;         // eggs the click of this frame took, 0 without one
    int nPerfects = 0;          // clicks in this stage that took the whole board
    bool bAllUpgrades = false;  // every upgrade owned at stage set-up
    bool bBoardStuck = false;   // IsBoardStuck
    bool bPerfectNow = false;   // the click of this frame took the whole board
    int nPerfectColour = -1;    // its colour
    int anEggLevel[4] = {0, 0, 0, 0};  // the progress record's egg levels
    int nStageScore = 0;        // S
    int nTotalScore = 0;        // the progress record's total, before this stage
    int nStage = 0;             // stages cleared, before this stage
};

// Raises or sets counter value v of trophy i from the view; a trophy whose
// mode does not match leaves v as it is. 1.
int GetTrophyProgress(int nTrophy, int& v, const TrophyStageView& view);
// For every trophy not yet earned: reads its counter, applies its rule and
// stores it. Bit i of the result: trophy i was earned by this update.
uint32_t AdvanceTrophies(TrophyCounters& counters, const TrophyStageView& view);

// A full board at rest with nothing to click: every cell holds an egg with no
// removal mark and a vertical speed not above 0, and every group is a single
// egg. False for a board without cells.
bool IsBoardStuck(Board& board);

// What the tutorial triggers read in one update.
struct TutorialStageView {
    int nMode = 0;
    float fTime = 0.0f;
    int nMoney = 0;           // the progress record's money before the stage is counted
    int nStageScore = 0;      // S
    bool bComboShot = false;  // the combo shot is owned
    int nAngelEggs = 0;       // angel eggs owned
    int nHighlightSize = 0;   // the highlighted group (Board::GetHighlight)
    int nCells = 0;           // columns x rows
    int nRestingKinds = 0;    // RestingKindsOnBoard
};

// Sets flag to 1 when page i's situation holds; pages limited to Classic
// and Relax do nothing in other modes. 1.
int GetTutorialTrigger(int nPage, int& flag, const TutorialStageView& view);
// For every page not yet shown: reads its value, applies its trigger and
// stores it. Bit i of the result: page i counts as shown from this update.
uint32_t AdvanceTutorial(TutorialFlags& flags, const TutorialStageView& view);

// Bit k set when an egg of kind k stands on the board: no removal mark and a
// vertical speed of exactly 0.
int RestingKindsOnBoard(Board& board);

constexpr int kTutorialPageCount = 12;
constexpr int kTutorialTextSlot = 1024;
// The text shown over tutorial page i's pop-up; "" outside 0..11. Each
// begins with the line breaks that put it below the page's picture.
const char* GetTutorialPageText(int nPage);
