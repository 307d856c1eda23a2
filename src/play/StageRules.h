#pragma once
// The fixed rules of a stage that the play scene applies every frame: its
// timing, the board's size and place on the screen, the panel slide, the end
// of stage accounting, the cue intervals and combo cues, and the flight of a
// removed egg into the house. Plain functions over values, so each rule can
// be checked on its own.
#include <cstdint>

#include "engine/core/Geometry.h"

// The stage clock runs an intro, the play time proper and an outro.
constexpr float kStageIntroTime = 5.0f;
constexpr float kStagePlayTime = 300.0f;
constexpr float kStageOutroTime = 5.0f;
constexpr float kStageEndTime = kStageIntroTime + kStagePlayTime + kStageOutroTime;  // 310 s

constexpr int kStageCellSize = 46;

// Frame steps are kept inside this range, recorded or replayed.
constexpr float kMinFrameStep = 0.002f;
constexpr float kMaxFrameStep = 0.1f;
// 0.1 and above become 0.1; 0.002 and below (a NaN too) become 0.002.
float ClampFrameStep(float fStep);

// Money and total score never pass this.
constexpr int32_t kScoreCap = 2000000000;
// a + b formed in 64 bits, capped above at kScoreCap (and below at 0).
int CappedSum(int64_t a, int64_t b);
// The total score after a stage of score S at stage count nStage (before it
// is raised): capped (total + (stage + 5) * S / 5).
int StageEndTotal(int nTotal, int nStage, int nScore);

// Columns and rows for a board-size level: levels 0..8 grow the grid one
// column or row at a time from 6 x 6; a negative level counts as 0; any level
// above 8 gives 9 x 8.
void BoardGridForLevel(int nLevel, int* pnColumns, int* pnRows);

// The board's top-left corner on screen. pUnslid (may be null) receives the
// corner without the slide. The board waits off screen to the left until 3 s,
// slides in until 5 s, and (not in automatic play) slides out again between
// 305 s and 307 s.
Point BoardOrigin(int nColumns, int nCellWidth, int nRows, int nCellHeight, float fTime, bool bAutoPlay,
                  Point* pUnslid);

// The horizontal slide of the score and timer panel at stage time t: in from
// the right during the first second, out during the last second before the
// stage end (not in automatic play).
float PanelSlideX(float fTime, bool bAutoPlay);

// The minimum seconds between two throttled plays of each of the 33 cues.
constexpr int kCueCount = 33;
float CueMinInterval(int nCue);

// The cue for reaching a combo milestone (50, 100, 200, 300, 500, 700, 900),
// or -1.
int ComboMilestoneCue(int nCombo);
// The cue for a combo that falls back to 0 from nLastCombo, or -1.
int ComboEndCue(int nLastCombo);

// Where a removed egg flies at fraction f of its removal effect, in board
// pixels: a half-circle hop from its cell to the house's x (screen x 508,
// that is 508 - board origin x), then straight down out of the screen.
Vec2 EggFlightPoint(const Vec2& vStart, float f, int nBoardOriginX);

// The bonus text a click's share of the board earns: " x 7" for the whole
// board, " x 3" from 90 %, " x 2" from 80 %, else "".
const char* ClickMultiplierText(int nEggs, int nCells);
// The power-gauge gain of a click that takes r of the board (Classic).
float GaugeGain(int nEggs, int nCells);
// The gauge drain of one step of s seconds at stage count nStage (Classic).
float GaugeDrain(float fStep, int nStage);
