#include "play/PlayBlur.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#define PLOMVER_BLUR_SSE2 1
#else
#define PLOMVER_BLUR_SSE2 0
#endif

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

// Every 3 x 3 average works on the raw 5-6-5 fields of the pixels: the
// 8-bit channels are the fields shifted up with zero low bits, and packing
// the average of nine of them shifts it back down, so floor(8s / 9) >> 3 and
// floor(4s / 9) >> 2 are both floor(s / 9) of the sum s of the nine fields.
// A sum is at most 9 x 63 = 567, and up to there s * 7282 >> 16 is exactly
// s / 9 (checked for every sum), which also fits the 16-bit lanes of SSE2.
constexpr uint32_t kNinthMultiplier = 7282;
inline uint16_t Ninth(uint32_t s) { return static_cast<uint16_t>((s * kNinthMultiplier) >> 16); }

inline uint16_t RedField(uint16_t p) { return static_cast<uint16_t>(p >> 11); }
inline uint16_t GreenField(uint16_t p) { return static_cast<uint16_t>((p >> 5) & 63); }
inline uint16_t BlueField(uint16_t p) { return static_cast<uint16_t>(p & 31); }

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

// Columns blurred at a time: their column sums live on the stack.
constexpr int kSpanColumns = 256;

// The three field sums of each column over three rows, for one span of
// columns and the column either side of it.
struct ColumnSums {
    uint16_t r[kSpanColumns + 2];
    uint16_t g[kSpanColumns + 2];
    uint16_t b[kSpanColumns + 2];
};

// The sums of columns lo..hi-1 over rows a, b and c, into sum index at on.
void SumColumns(const uint16_t* a, const uint16_t* b, const uint16_t* c, int lo, int hi, ColumnSums* s, int at) {
    int x = lo;
#if PLOMVER_BLUR_SSE2
    const __m128i green = _mm_set1_epi16(63);
    const __m128i blue = _mm_set1_epi16(31);
    for (; x + 8 <= hi; x += 8, at += 8) {
        const __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x));
        const __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x));
        const __m128i pc = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + x));
        const __m128i r = _mm_add_epi16(_mm_add_epi16(_mm_srli_epi16(pa, 11), _mm_srli_epi16(pb, 11)), _mm_srli_epi16(pc, 11));
        const __m128i g = _mm_add_epi16(_mm_add_epi16(_mm_and_si128(_mm_srli_epi16(pa, 5), green),
                                                      _mm_and_si128(_mm_srli_epi16(pb, 5), green)),
                                        _mm_and_si128(_mm_srli_epi16(pc, 5), green));
        const __m128i bl = _mm_add_epi16(_mm_add_epi16(_mm_and_si128(pa, blue), _mm_and_si128(pb, blue)), _mm_and_si128(pc, blue));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(s->r + at), r);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(s->g + at), g);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(s->b + at), bl);
    }
#endif
    for (; x < hi; ++x, ++at) {
        s->r[at] = static_cast<uint16_t>(RedField(a[x]) + RedField(b[x]) + RedField(c[x]));
        s->g[at] = static_cast<uint16_t>(GreenField(a[x]) + GreenField(b[x]) + GreenField(c[x]));
        s->b[at] = static_cast<uint16_t>(BlueField(a[x]) + BlueField(b[x]) + BlueField(c[x]));
    }
}

// Pixels i = 0..n-1 from the column sums i, i + 1 and i + 2.
void AverageColumns(const ColumnSums& s, int n, uint16_t* out) {
    int i = 0;
#if PLOMVER_BLUR_SSE2
    const __m128i ninth = _mm_set1_epi16(static_cast<short>(kNinthMultiplier));
    auto sum3 = [](const uint16_t* v) {
        return _mm_add_epi16(_mm_add_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(v)),
                                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + 1))),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + 2)));
    };
    for (; i + 8 <= n; i += 8) {
        const __m128i r = _mm_mulhi_epu16(sum3(s.r + i), ninth);
        const __m128i g = _mm_mulhi_epu16(sum3(s.g + i), ninth);
        const __m128i b = _mm_mulhi_epu16(sum3(s.b + i), ninth);
        const __m128i p = _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, 11), _mm_slli_epi16(g, 5)), b);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), p);
    }
#endif
    for (; i < n; ++i)
        out[i] = static_cast<uint16_t>(Ninth(s.r[i] + s.r[i + 1] + s.r[i + 2]) << 11 |
                                       Ninth(s.g[i] + s.g[i + 1] + s.g[i + 2]) << 5 | Ninth(s.b[i] + s.b[i + 1] + s.b[i + 2]));
}

// Pixels x0..x1-1 of row y of the work surface from rows y - 1, y, y + 1 of
// the snapshot, edges clamped: the sums of each column are made once and
// shared by the three pixels that read them.
void BlurSpan(const BlurPlanes& p, int y, int x0, int x1) {
    const uint16_t* a = p.Row(y - 1);
    const uint16_t* b = p.Row(y);
    const uint16_t* c = p.Row(y + 1);
    uint16_t* out = p.dst + static_cast<size_t>(y) * p.dstPitch;
    ColumnSums sums;
    for (int cx = x0; cx < x1; cx += kSpanColumns) {
        const int n = x1 - cx < kSpanColumns ? x1 - cx : kSpanColumns;
        // Sum index i holds column cx - 1 + i; the columns outside the
        // picture repeat its edge columns.
        const int lo = cx > 0 ? cx - 1 : 0;
        const int hi = cx + n < p.w ? cx + n + 1 : p.w;
        SumColumns(a, b, c, lo, hi, &sums, lo - (cx - 1));
        if (cx == 0) {
            sums.r[0] = sums.r[1];
            sums.g[0] = sums.g[1];
            sums.b[0] = sums.b[1];
        }
        if (cx + n == p.w) {
            sums.r[n + 1] = sums.r[n];
            sums.g[n + 1] = sums.g[n];
            sums.b[n + 1] = sums.b[n];
        }
        AverageColumns(sums, n, out + cx);
    }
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
    // A step is blurred a row, or the part of a row it covers, at a time: it
    // starts and ends on rows when a twelfth of the picture is whole rows
    // (40 rows of 640 x 480), inside rows otherwise. A pass always ends on a
    // row.
    int n = *pnProgress;
    const int passStart = n - n % pass;
    const int end = passStart + StepEnd(n - passStart, pass);
    while (n < end) {
        const int x = n % w;
        const int y = (n / w) % h;
        const int stop = end - n < w - x ? end : n + (w - x);
        BlurSpan(planes, y, x, x + (stop - n));
        n = stop;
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
