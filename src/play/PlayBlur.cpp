#include "play/PlayBlur.h"

#include <cstring>

int BlurPasses(bool bTutorialCurrent) {
    return bTutorialCurrent ? kBlurPassesBehindTutorial : kBlurPassesBehindDialog;
}

bool IsBlurComplete(int nProgress, int nPasses) {
    return static_cast<long long>(nProgress) >= static_cast<long long>(nPasses) * kBlurPassPixels;
}

namespace {

// The 8-bit channels of an RGB565 pixel as Color::FromRGB565 expands them
// (shifted up, low bits 0).
inline int Red8(uint16_t p) { return (p >> 11) << 3; }
inline int Green8(uint16_t p) { return ((p >> 5) & 63) << 2; }
inline int Blue8(uint16_t p) { return (p & 31) << 3; }

inline uint16_t Pack565(int r, int g, int b) {
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// Row y of the work surface from rows y - 1, y, y + 1 of the snapshot.
// Column sums first, then three of them side by side: the same integer sums
// as adding the nine pixels one by one.
void BlurRow(const uint16_t* src, uint16_t* dst, int y) {
    const int up = y > 0 ? y - 1 : 0;
    const int down = y < kOverlayHeight - 1 ? y + 1 : kOverlayHeight - 1;
    const uint16_t* a = src + up * kOverlayWidth;
    const uint16_t* b = src + y * kOverlayWidth;
    const uint16_t* c = src + down * kOverlayWidth;
    int red[kOverlayWidth], green[kOverlayWidth], blue[kOverlayWidth];
    for (int x = 0; x < kOverlayWidth; ++x) {
        red[x] = Red8(a[x]) + Red8(b[x]) + Red8(c[x]);
        green[x] = Green8(a[x]) + Green8(b[x]) + Green8(c[x]);
        blue[x] = Blue8(a[x]) + Blue8(b[x]) + Blue8(c[x]);
    }
    uint16_t* out = dst + y * kOverlayWidth;
    for (int x = 0; x < kOverlayWidth; ++x) {
        const int l = x > 0 ? x - 1 : 0;
        const int r = x < kOverlayWidth - 1 ? x + 1 : kOverlayWidth - 1;
        out[x] = Pack565((red[l] + red[x] + red[r]) / 9, (green[l] + green[x] + green[r]) / 9,
                         (blue[l] + blue[x] + blue[r]) / 9);
    }
}

bool IsScreenSized(const SurfaceBase* s) {
    return s != nullptr && s->HasPixels() && s->GetWidth() == kOverlayWidth && s->GetHeight() == kOverlayHeight;
}

} // namespace

int BlurOverlayStep(Surface* pSnapshot, Surface* pWork, int* pnProgress, int nPasses) {
    if (pnProgress == nullptr || IsBlurComplete(*pnProgress, nPasses) || *pnProgress < 0) return 1;
    if (!IsScreenSized(pSnapshot) || !IsScreenSized(pWork) || pSnapshot == pWork) return 1;
    int pitch = 0;
    const uint16_t* src = pSnapshot->GetPixels();
    uint16_t* dst = pWork->LockPixels(&pitch);
    // Steps start on a row (25,600 is 40 rows) and a pass is 12 whole steps,
    // so one step is 40 whole rows of the same pass. A progress that is not
    // on a row boundary (never produced here) is handled pixel by pixel.
    int n = *pnProgress;
    const int end = n + kBlurStepPixels;
    while (n < end) {
        const int x = n % kOverlayWidth;
        const int y = (n / kOverlayWidth) % kOverlayHeight;
        if (x == 0 && end - n >= kOverlayWidth) {
            BlurRow(src, dst, y);
            n += kOverlayWidth;
        } else {
            int red = 0, green = 0, blue = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                int yy = y + dy;
                yy = yy < 0 ? 0 : (yy >= kOverlayHeight ? kOverlayHeight - 1 : yy);
                for (int dx = -1; dx <= 1; ++dx) {
                    int xx = x + dx;
                    xx = xx < 0 ? 0 : (xx >= kOverlayWidth ? kOverlayWidth - 1 : xx);
                    const uint16_t p = src[yy * kOverlayWidth + xx];
                    red += Red8(p);
                    green += Green8(p);
                    blue += Blue8(p);
                }
            }
            dst[y * kOverlayWidth + x] = Pack565(red / 9, green / 9, blue / 9);
            ++n;
        }
        if (n % kBlurPassPixels == 0) CopySurfacePixels(*pWork, pSnapshot);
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
