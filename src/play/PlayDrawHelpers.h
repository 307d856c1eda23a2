#pragma once
// The small rules of the play screen's drawing: which background picture a
// stage time shows, the timer and score texts and where they stand, how the
// eggs idle and wave, when a BOOM plays, the group-size label and the fading
// texts of the last click. Plain functions over values, so each can be
// checked without a screen.
#include "engine/core/Geometry.h"
#include "engine/core/String.h"

// Which background animation a frame shows.
enum class BackgroundPhase {
    kIntro,  // anim 0 at t, while t < 5
    kOutro,  // anim 2 at t - 305, once t > 305 (not in automatic play)
    kStill,  // anim 1, drawn once and then copied from the cache
};
BackgroundPhase GetBackgroundPhase(float fTime, bool bAutoPlay);

// The time the gauge picture is shown at: 1 - gauge, kept within 0..1.
float GaugePictureTime(float fGauge);

// The stage timer: the seconds left of the play time (0..300), "Ready" before
// 2.5 s, "Go" until 5 s, "-" after 305 s.
String StageTimerText(float fTime);
// What that text shows as one number: the seconds, or one of these.
enum : int { kTimerShowsReady = -1, kTimerShowsGo = -2, kTimerShowsOver = -3 };
int StageTimerShown(float fTime);
constexpr int kTimerCentreX = 570;
constexpr int kTimerY = 110;
// Left edge of a timer text of width w: its middle stands at x 570.
inline int TimerTextX(int nWidth) { return kTimerCentreX - nWidth / 2; }

// The score as shown: the displayed score truncated, with thousands commas.
String ScoreText(float fDisplayedScore);

// The score and timer texts kept from frame to frame: each is built again
// only when the number it shows changes, not every frame. A new number makes
// a text stale; PlayDrawHelpersTest.PanelTextsFollowWhatTheyShow checks them
// frame by frame against the text each frame's number gives.
class PlayPanelTexts {
public:
    const String& Score(float fDisplayedScore);
    const String& Timer(float fTime);

private:
    String m_sScore;
    String m_sTimer;
    int m_nScore = 0;
    int m_nTimer = 0;
    bool m_bScore = false;
    bool m_bTimer = false;
};
constexpr int kScoreRightX = 620;
constexpr int kScoreY = 40;
// Left edge of a score text of width w: its right edge stands at x 620.
inline int ScoreTextX(int nWidth) { return kScoreRightX - nWidth; }

// The plaques the side panel's picture holds, screen pixels with the panel at
// rest, right and bottom exclusive; the content paints them from these. The
// score and the timer each stand inside their own.
struct PanelBoxEdges {
    int left, top, right, bottom;
};
constexpr PanelBoxEdges kScoreBox = {501, 26, 635, 66};
constexpr PanelBoxEdges kTimerBox = {518, 92, 622, 136};
// Whether a score text of width w, right-aligned at x 620, starts inside its
// plaque; a wider one is drawn in the smaller score digits.
inline bool ScoreFitsPlaque(int nWidth) { return ScoreTextX(nWidth) >= kScoreBox.left; }
// The top of a score line of height h drawn in place of one of height
// hLarge: both share a middle.
inline int ScoreTextY(int nHeight, int nLargeHeight) { return kScoreY + (nLargeHeight - nHeight) / 2; }

// The animation and time of a resting egg in cell (nCol, nRow). A
// highlighted egg waves diagonally (anim 6 in a group of two or more, else
// anim 0); every other egg idles on anim 1 and, for one second in 29 at its
// own phase, plays one of anims 0..5.
struct EggPose {
    int nAnim;
    float fTime;
};
EggPose GetEggPose(int nCol, int nRow, float fStageClock, bool bHighlighted, int nHighlightSize);

// The removal-effect list: entry i stands alone when its age differs from
// the entry before it (-1 for the first) and from the entry after it (the
// last has none), i.e. an egg that left the board on its own.
bool BoomStandsAlone(const float* pfAges, int nCount, int nIndex);
// Which BOOM anims (bit k for anim k) an entry plays: anim 0 on every entry
// on a processor of 1400 MHz or more, else only on lone entries; lone
// entries add anim 1 and/or 2 by the combo.
constexpr int kFastProcessorMhz = 1400;
int BoomAnims(int nProcessorMhz, bool bStandsAlone, int nCombo);

// The second line of the group-size label: the multiplier a click on a group
// of n of the board's cells earns, or "".
const char* GroupLabelSuffix(int nSize, int nCells);
// Top-left of the label of a w x h text over cell (nCol, nRow), board pixels;
// held to the int range whatever it is given.
Point GroupLabelPosition(int nCol, int nRow, int nCellWidth, int nCellHeight, int nWidth, int nHeight);

// The texts of the last click show for 1 s after it, fully until 0.75 s, then
// fading out; they rise a cell height per second.
constexpr float kClickTextShowTime = 1.0f;
bool IsClickTextShown(float fTimeSinceRemoval);
float ClickTextAlpha(float fTimeSinceRemoval);
// Text positions are held this far from the origin, either way, before they
// become ints: far off any screen, with room for every offset the drawing adds.
constexpr float kMaxTextOffset = 1048576.0f;
// Top-left of the gain text (w x h) and of the combo text (width w2) over the
// clicked cell whose corner is vPoint, board pixels, truncated; each
// coordinate is held to kMaxTextOffset, so any point or time gives one.
Point GainTextPosition(const Vec2& vPoint, int nCellWidth, int nCellHeight, int nWidth, int nHeight,
                       float fTimeSinceRemoval);
Point ComboTextPosition(const Vec2& vPoint, int nCellWidth, int nCellHeight, int nWidth,
                        float fTimeSinceRemoval);
// a + b held to the int range: a text and its shadow one pixel off.
int AddHeld(int a, int b);
// The combo text: the combo in decimal and " Combo\r\n".
String ComboText(int nCombo);

// Below this screen row a flying egg is cut away once it is more than a
// quarter through its flight: it sinks into the house.
constexpr int kHouseDoorBottomY = 344;
constexpr float kFlightClipFraction = 0.25f;
