/*
 * Computes the rules a stage applies each frame as functions of their arguments alone. These cover
 * frame-step clamping, capped score sums, the board's grid size and screen corner with its slides,
 * and the panel slide. They also cover cue intervals, combo cues, the flight of a removed egg,
 * click bonus text, and the gauge's gain and drain. Sums and products that could pass the int
 * range are formed in 64 bits before capping or conversion. The cue table is the only shared data,
 * and it is constant.
 */
#include "play/StageRules.h"

#include <cmath>

#include "engine/core/MathConstants.h"
#include "engine/gfx/FloatToInt.h"

float ClampFrameStep(float fStep) {
    if (!(fStep > kMinFrameStep))
        return kMinFrameStep;
    if (fStep > kMaxFrameStep)
        return kMaxFrameStep;
    return fStep;
}

int CappedSum(int64_t a, int64_t b) {
    const int64_t sum = a + b;
    if (sum > kScoreCap)
        return kScoreCap;
    if (sum < 0)
        return 0;
    return static_cast<int>(sum);
}

int StageEndTotal(int nTotal, int nStage, int nScore) {
    // (stage + 5) * S can pass 2^31 long before the cap.
    const int64_t gain = (static_cast<int64_t>(nStage) + 5) * static_cast<int64_t>(nScore) / 5;
    return CappedSum(nTotal, gain);
}

void BoardGridForLevel(int nLevel, int* pnColumns, int* pnRows) {
    if (nLevel < 0)
        nLevel = 0;
    if (nLevel > 8) {
        *pnColumns = 9;
        *pnRows = 8;
        return;
    }
    *pnColumns = (nLevel + 1) / 2 + 6;
    *pnRows = nLevel / 2 + 6;
}

Point BoardOrigin(int nColumns, int nCellWidth, int nRows, int nCellHeight, float fTime, bool bAutoPlay,
                  Point* pUnslid) {
    const int w = nColumns * nCellWidth;
    const int h = nRows * nCellHeight;
    // Centres the board in a 490-pixel-wide area: 8 columns of 46 pixels give ox = (490 - 368) / 2
    // = 61.
    int ox = (490 - w) / 2;
    const int oy = (480 - h) / 2 - 10;
    if (pUnslid)
        pUnslid->Set(ox, oy);
    bool bSlide = false;
    float k = 0.0f;
    if (fTime < kStageIntroTime) {
        bSlide = true;
        // k stays 1 until 3 s, then falls linearly to 0 at 5 s; at 4 s, k = 0.5.
        k = fTime < 3.0f ? 1.0f : (5.0f - fTime) / 2.0f;
    } else if (!bAutoPlay && fTime > kStageIntroTime + kStagePlayTime) {
        bSlide = true;
        // k rises from 0 at 305 s to 1 at 307 s.
        k = fTime > 307.0f ? 1.0f : (fTime - 305.0f) / 2.0f;
    }
    if (bSlide) {
        // On the gameplay path (presses land on the sliding board): the
        // product is written out so every build rounds it the same way.
        const float k4 = k * k * k * k;
        // At k = 1 the result is -w - 263, so the board's right edge sits 263 pixels left of x =
        // 0; at k = 0.5, k4 is 0.0625, so the board has moved a sixteenth of the way.
        const float slid = static_cast<float>(ox) - static_cast<float>(ox + w + 263) * k4;
        ox = TruncToInt(slid);
    }
    return Point(ox, oy);
}

float PanelSlideX(float fTime, bool bAutoPlay) {
    if (fTime < 1.0f)
        return 300.0f * (1.0f - fTime);
    if (!bAutoPlay && fTime > 309.0f && fTime <= kStageEndTime)
        return 300.0f * (fTime - 309.0f);
    return 0.0f;
}

namespace {

const float kCueIntervals[kCueCount] = {
    0.33f, 0.44f, 0.46f, 0.48f, 0.63f, 0.16f, 0.96f, 0.78f, 1.12f, 1.0f, 0.8f,   // 0..10
    0.33f, 2.29f, 2.29f, 1.63f, 2.29f, 1.73f, 0.8f, 0.16f, 0.5f, 2.3f, 1.6f,     // 11..21
    1.74f, 2.3f, 2.3f, 1.74f, 1.74f, 1.19f, 1.74f, 1.74f, 2.3f, 2.3f, 0.63f,     // 22..32
};

}  // namespace

float CueMinInterval(int nCue) {
    // An unknown cue gets 0, meaning no minimum gap.
    if (nCue < 0 || nCue >= kCueCount)
        return 0.0f;
    return kCueIntervals[nCue];
}

int ComboMilestoneCue(int nCombo) {
    switch (nCombo) {
    case 50: return 21;
    case 100: return 26;
    case 200: return 24;
    case 300: return 28;
    case 500: return 26;
    case 700: return 31;
    case 900: return 29;
    default: return -1;
    }
}

int ComboEndCue(int nLast) {
    // The gaps (exactly 50, 100..300, exactly 500) play nothing.
    if (nLast > 20 && nLast < 50)
        return 20;
    if (nLast > 50 && nLast < 100)
        return 23;
    if (nLast > 300 && nLast < 500)
        return 30;
    if (nLast > 500)
        return 25;
    return -1;
}

Vec2 EggFlightPoint(const Vec2& vStart, float f, int nBoardOriginX) {
    const Vec2 target(static_cast<float>(508 - nBoardOriginX), 640.0f);
    const float k = 0.6f * vStart.y;
    const float dx = target.x - vStart.x;
    // h is the share of the effect spent on the hop: a start at x = 640 gives 0.5, and x = 0 gives
    // about 0.83.
    const float h = 0.5f + (640.0f - vStart.x) / 1920.0f;
    if (f <= h) {
        // The angle runs from -90 to -270 degrees. x goes from the start to the house as the sine
        // goes from -1 to 1, while y dips by (k + dx) / 2 at the midpoint and returns.
        const float a = (-180.0f * f / h - 90.0f) * kDegToRad;
        return Vec2(vStart.x + (1.0f + std::sin(a)) * dx / 2.0f, vStart.y + (k + dx) * std::cos(a) / 2.0f);
    }
    const float v = (f - h) / (1.0f - h);
    return Vec2(target.x * (1.0f - v) + target.x * v, vStart.y * (1.0f - v) + target.y * v);
}

const char* ClickMultiplierText(int nEggs, int nCells) {
    // This check comes before the zero guard, so 0 eggs on 0 cells also gives " x 7".
    if (nEggs == nCells)
        return " x 7";
    if (nCells <= 0)
        return "";
    const double q = static_cast<double>(nEggs) / static_cast<double>(nCells);
    // 9 of 10 cells is 0.9 and earns " x 3"; 8 of 10 earns " x 2".
    if (q >= 0.9)
        return " x 3";
    if (q >= 0.8)
        return " x 2";
    return "";
}

float GaugeGain(int nEggs, int nCells) {
    if (nCells <= 0)
        return 0.0f;
    const float r = static_cast<float>(nEggs) / static_cast<float>(nCells);
    // r = 0.5 gives 0.3 + 0.1 = 0.4, and a full board (r = 1) gives 1.
    return 0.6f * r + 0.4f * r * r;
}

float GaugeDrain(float fStep, int nStage) {
    // At stage 10 a step of 0.02 s drains 0.02 * 20 / 800 = 0.0005; the stage plus 10 is formed in
    // 64 bits before becoming a float.
    return fStep * static_cast<float>(static_cast<int64_t>(nStage) + 10) / 800.0f;
}
