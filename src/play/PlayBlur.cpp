#include "play/PlayBlur.h"

#include <cstring>

int BlurPasses(bool bTutorialCurrent) {
    return bTutorialCurrent ? kBlurPassesBehindTutorial : kBlurPassesBehindDialog;
}

bool IsBlurComplete(int nProgress, int nPasses, int nPassPixels) {
    return static_cast<long long>(nProgress) >= static_cast<long long>(nPasses) * nPassPixels;
}

namespace {

// Where the step that starts nOffset pixels into a pass of nPass pixels
// ends: the next twelfth of the pass, rounded down, so every pass takes
// twelve steps (25,600 pixels each on 640 x 480).
int StepEnd(int nOffset, int nPass) {
    for (int k = 1; k < kBlurStepsPerPass; ++k) {
        const int b = static_cast<int>(static_cast<long long>(k) * nPass / kBlurStepsPerPass);
        if (b > nOffset) return b;
    }
    return nPass;
}

// The 8-bit channels of an RGB565 pixel as Color::FromRGB565 expands them
// (shifted up, low bits 0).
inline int Red8(uint16_t p) { return (p >> 11) << 3; }
inline int Green8(uint16_t p) { return ((p >> 5) & 63) << 2; }
inline int Blue8(uint16_t p) { return (p & 31) << 3; }

inline uint16_t Pack565(int r, int g, int b) {
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// The snapshot read and the work surface written by one step.
struct BlurPlanes {
    const uint16_t* src;
    int srcPitch;
    uint16_t* dst;
    int dstPitch;
    int w, h;

    const uint16_t* Row(int y) const {
        y = y < 0 ? 0 : (y >= h ? h - 1 : y);
        return src + static_cast<size_t>(y) * srcPitch;
    }
};

// The three channel sums of column x over rows a, b and c.
struct ColumnSum {
    int r, g, b;
};
inline ColumnSum SumColumn(const uint16_t* a, const uint16_t* b, const uint16_t* c, int x) {
    return ColumnSum{Red8(a[x]) + Red8(b[x]) + Red8(c[x]), Green8(a[x]) + Green8(b[x]) + Green8(c[x]),
                     Blue8(a[x]) + Blue8(b[x]) + Blue8(c[x])};
}

// Row y of the work surface from rows y - 1, y, y + 1 of the snapshot.
// Column sums slide along the row, three side by side: the same integer
// sums as adding the nine pixels one by one.
void BlurRow(const BlurPlanes& p, int y) {
    const uint16_t* a = p.Row(y - 1);
    const uint16_t* b = p.Row(y);
    const uint16_t* c = p.Row(y + 1);
    uint16_t* out = p.dst + static_cast<size_t>(y) * p.dstPitch;
    ColumnSum left = SumColumn(a, b, c, 0);
    ColumnSum mid = left;
    ColumnSum right = SumColumn(a, b, c, p.w > 1 ? 1 : 0);
    for (int x = 0; x < p.w; ++x) {
        out[x] = Pack565((left.r + mid.r + right.r) / 9, (left.g + mid.g + right.g) / 9,
                         (left.b + mid.b + right.b) / 9);
        left = mid;
        mid = right;
        right = SumColumn(a, b, c, x + 2 < p.w ? x + 2 : p.w - 1);
    }
}

// One pixel the same way, for a step that does not start on a row.
void BlurPixel(const BlurPlanes& p, int x, int y) {
    int red = 0, green = 0, blue = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        const uint16_t* row = p.Row(y + dy);
        for (int dx = -1; dx <= 1; ++dx) {
            int xx = x + dx;
            xx = xx < 0 ? 0 : (xx >= p.w ? p.w - 1 : xx);
            red += Red8(row[xx]);
            green += Green8(row[xx]);
            blue += Blue8(row[xx]);
        }
    }
    p.dst[static_cast<size_t>(y) * p.dstPitch + x] = Pack565(red / 9, green / 9, blue / 9);
}

bool SameSize(const SurfaceBase* a, const SurfaceBase* b) {
    return a != nullptr && b != nullptr && a->HasPixels() && b->HasPixels() && a->GetWidth() == b->GetWidth() &&
           a->GetHeight() == b->GetHeight();
}

} // namespace

int BlurOverlayStep(Surface* pSnapshot, Surface* pWork, int* pnProgress, int nPasses) {
    if (pnProgress == nullptr || *pnProgress < 0) return 1;
    if (!SameSize(pSnapshot, pWork) || pSnapshot == pWork) return 1;
    const int w = pSnapshot->GetWidth();
    const int h = pSnapshot->GetHeight();
    const int pass = w * h;
    if (IsBlurComplete(*pnProgress, nPasses, pass)) return 1;
    BlurPlanes planes{pSnapshot->GetPixels(), pSnapshot->GetPitch(), nullptr, 0, w, h};
    planes.dst = pWork->LockPixels(&planes.dstPitch);
    // A step starts on a row when a twelfth of the picture is whole rows (it
    // is 40 rows of 640 x 480) and blurs row by row; otherwise its ends are
    // blurred pixel by pixel. A pass always ends on a row.
    int n = *pnProgress;
    const int passStart = n - n % pass;
    const int end = passStart + StepEnd(n - passStart, pass);
    while (n < end) {
        const int x = n % w;
        const int y = (n / w) % h;
        if (x == 0 && end - n >= w) {
            BlurRow(planes, y);
            n += w;
        } else {
            BlurPixel(planes, x, y);
            ++n;
        }
        if (n % pass == 0) CopySurfacePixels(*pWork, pSnapshot);
    }
    pWork->UnlockPixels();
    *pnProgress = end;
    return 1;
}

int CopySurfacePixels(const SurfaceBase& from, SurfaceBase* pTo) {
    if (pTo == nullptr || !from.HasPixels() || !pTo->HasPixels()) return 0;
    if (pTo == &from) return 1;
    const int w = from.GetWidth() < pTo->GetWidth() ? from.GetWidth() : pTo->GetWidth();
    const int h = from.GetHeight() < pTo->GetHeight() ? from.GetHeight() : pTo->GetHeight();
    int toPitch = 0;
    uint16_t* dst = pTo->LockPixels(&toPitch);
    const uint16_t* src = from.GetPixels();
    const int fromPitch = from.GetPitch();
    for (int y = 0; y < h; ++y)
        std::memcpy(dst + static_cast<size_t>(y) * toPitch, src + static_cast<size_t>(y) * fromPitch,
                    static_cast<size_t>(w) * sizeof(uint16_t));
    pTo->UnlockPixels();
    return 1;
}
