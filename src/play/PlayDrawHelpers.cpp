/*
 * Holds pure helpers for the play screen. Timing helpers turn the stage clock into a background
 * phase, timer text and egg poses. Layout helpers place centred labels, with coordinates clamped
 * to int or to kMaxTextOffset. PlayPanelTexts caches the score and timer strings and rebuilds each
 * only when its shown integer changes.
 */
#include "play/PlayDrawHelpers.h"

#include <climits>
#include <cstdint>

#include "engine/core/FormatThousands.h"
#include "engine/gfx/FloatToInt.h"

BackgroundPhase GetBackgroundPhase(float fTime, bool bAutoPlay) {
    if (fTime < 5.0f) return BackgroundPhase::kIntro;
    if (fTime > 305.0f && !bAutoPlay) return BackgroundPhase::kOutro;
    return BackgroundPhase::kStill;
}

float GaugePictureTime(float fGauge) {
    float v = 1.0f - fGauge;
    if (!(v > 0.0f)) v = 0.0f;  // also a NaN gauge
    if (v > 1.0f) v = 1.0f;
    return v;
}

// Shows Ready before 2.5 and Go before 5, then the seconds left of 300. At 100.7 it shows
// TruncToInt(204.3) = 204; exactly 5.0 shows 300 and 305.0 shows 0.
int StageTimerShown(float fTime) {
    if (fTime < 2.5f) return kTimerShowsReady;
    if (fTime < 5.0f) return kTimerShowsGo;
    if (fTime > 305.0f) return kTimerShowsOver;
    int n = TruncToInt(305.0f - fTime);  // a NaN time shows 0
    if (n < 0) n = 0;
    if (n > 300) n = 300;
    return n;
}

namespace {

String TimerTextOf(int nShown) {
    switch (nShown) {
    case kTimerShowsReady: return String("Ready");
    case kTimerShowsGo: return String("Go");
    case kTimerShowsOver: return String("-");
    default: return String::FromInt(nShown, 10);
    }
}

}  // namespace

String StageTimerText(float fTime) { return TimerTextOf(StageTimerShown(fTime)); }

String ScoreText(float fDisplayedScore) {
    // Displayed scores stay within the board's int score; out-of-range
    // values are held at the int range rather than converted undefined.
    return FormatThousands(TruncToInt(fDisplayedScore));
}

const String& PlayPanelTexts::Score(float fDisplayedScore) {
    const int n = TruncToInt(fDisplayedScore);
    // The string is rebuilt only on the first call or when the truncated score changes. The
    // returned reference belongs to this object and changes with the next rebuild.
    if (!m_bScore || n != m_nScore) {
        m_sScore = ScoreText(fDisplayedScore);
        m_nScore = n;
        m_bScore = true;
    }
    return m_sScore;
}

const String& PlayPanelTexts::Timer(float fTime) {
    const int n = StageTimerShown(fTime);
    // Keyed on StageTimerShown's value, so the text is rebuilt only when the shown second or label
    // changes.
    if (!m_bTimer || n != m_nTimer) {
        m_sTimer = TimerTextOf(n);
        m_nTimer = n;
        m_bTimer = true;
    }
    return m_sTimer;
}

EggPose GetEggPose(int nCol, int nRow, float fStageClock, bool bHighlighted, int nHighlightSize) {
    if (bHighlighted)
        return EggPose{nHighlightSize >= 2 ? 6 : 0, 0.4f * static_cast<float>(nCol + nRow) + fStageClock + 160.0f};
    const float tau = 35.25f * static_cast<float>(nRow) + 22.35f * static_cast<float>(nCol) + fStageClock + 160.0f;
    const int k = TruncToInt(tau);
    // Most eggs show pose 1. Only when the truncated value k is a multiple of 29 does the pose
    // become k % 6; for example, k = 203 gives 5.
    return EggPose{k % 29 == 0 ? k % 6 : 1, tau};
}

bool BoomStandsAlone(const float* pfAges, int nCount, int nIndex) {
    if (pfAges == nullptr || nIndex < 0 || nIndex >= nCount) return false;
    const float before = nIndex == 0 ? -1.0f : pfAges[nIndex - 1];
    // An age equal to a neighbour on either side counts as shared, and the first entry is compared
    // with -1 instead. With ages {0.5, 0.5, 0.2}, index 0 matches index 1, while index 2 stands
    // alone.
    if (pfAges[nIndex] == before) return false;
    return nIndex + 1 >= nCount || pfAges[nIndex] != pfAges[nIndex + 1];
}

int BoomAnims(int nProcessorMhz, bool bStandsAlone, int nCombo) {
    int anims = 0;
    if (nProcessorMhz >= kFastProcessorMhz || bStandsAlone) anims |= 1;
    // Combo bits go only to a standalone boom: 30 gives 2, 250 gives 4 and 500 gives both. A
    // standalone boom with combo 300 gives 1 | 4 = 5.
    if (bStandsAlone) {
        if (nCombo >= 500) anims |= 2 | 4;
        else if (nCombo >= 250) anims |= 4;
        else if (nCombo >= 30) anims |= 2;
    }
    return anims;
}

const char* GroupLabelSuffix(int nSize, int nCells) {
    if (nCells <= 0) return "";
    if (nSize == nCells) return "\r\n( Perfect x7 )";
    const double q = static_cast<double>(nSize) / static_cast<double>(nCells);
    // Example: 45 of 50 cells is 0.9, a triple; 40 of 50 is 0.8, a double.
    if (q >= 0.9) return "\r\n( Triple x3 )";
    if (q >= 0.8) return "\r\n( Double x2 )";
    return "";
}

namespace {

int HeldToInt(int64_t v) {
    return v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : static_cast<int>(v));
}

// A text coordinate held to kMaxTextOffset (a NaN gives 0), as an int.
int TextCoordinate(float f) {
    // f != f is true only for NaN. The first test catches NaN as well as values below the bound,
    // and this picks which of the two it was.
    if (!(f > -kMaxTextOffset)) f = f != f ? 0.0f : -kMaxTextOffset;
    if (f > kMaxTextOffset) f = kMaxTextOffset;
    return static_cast<int>(f);
}

}  // namespace

// The sum is taken in 64 bits and then clamped, so INT_MAX + 1 gives INT_MAX.
int AddHeld(int a, int b) { return HeldToInt(static_cast<int64_t>(a) + b); }

Point GroupLabelPosition(int nCol, int nRow, int nCellWidth, int nCellHeight, int nWidth, int nHeight) {
    // Centres the label in its cell plus 2 pixels, computed in 64 bits before clamping. Column 3
    // of 40-pixel cells with a 30-pixel label gives 120 + 5 + 2 = 127.
    const int64_t x = static_cast<int64_t>(nCol) * nCellWidth + (static_cast<int64_t>(nCellWidth) - nWidth) / 2 + 2;
    const int64_t y = static_cast<int64_t>(nRow) * nCellHeight + (static_cast<int64_t>(nCellHeight) - nHeight) / 2 + 2;
    return Point(HeldToInt(x), HeldToInt(y));
}

bool IsClickTextShown(float fTimeSinceRemoval) { return fTimeSinceRemoval <= kClickTextShowTime; }

float ClickTextAlpha(float fTimeSinceRemoval) {
    // Alpha stays full until 0.75, then falls linearly to 0 at 1; at 0.875 it is 0.5.
    return fTimeSinceRemoval < 0.75f ? 1.0f : (1.0f - fTimeSinceRemoval) * 4.0f;
}

Point GainTextPosition(const Vec2& vPoint, int nCellWidth, int nCellHeight, int nWidth, int nHeight,
                       float fTimeSinceRemoval) {
    const float x = vPoint.x + static_cast<float>((static_cast<int64_t>(nCellWidth) - nWidth) / 2 + 2);
    const float y = vPoint.y + static_cast<float>((static_cast<int64_t>(nCellHeight) - nHeight) / 2 + 2) -
                    static_cast<float>(nCellHeight) * fTimeSinceRemoval;
    return Point(TextCoordinate(x), TextCoordinate(y));
}

Point ComboTextPosition(const Vec2& vPoint, int nCellWidth, int nCellHeight, int nWidth,
                        float fTimeSinceRemoval) {
    const float x = vPoint.x + static_cast<float>((static_cast<int64_t>(nCellWidth) - nWidth) / 2 + 2);
    // Starts a cell height plus 2 below vPoint.y and rises at the same rate as the gain text.
    const float y = vPoint.y + static_cast<float>(static_cast<int64_t>(nCellHeight) + 2) -
                    static_cast<float>(nCellHeight) * fTimeSinceRemoval;
    return Point(TextCoordinate(x), TextCoordinate(y));
}

String ComboText(int nCombo) { return String::FromInt(nCombo, 10) + " Combo\r\n"; }
