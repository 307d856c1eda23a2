#include "platform/sdl/FrameScaler.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// The AVX2 kernels are built for AVX2 function by function (the rest stays
// baseline x86-64) and run only where the processor reports it.
#define PLOMVER_AVX2_KERNELS 1
#include <immintrin.h>
#endif

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace platform {
namespace sdl {

int WholeFactor(int width, int height, const ScreenRect& rect) {
    if (width <= 0 || height <= 0 || rect.w < width || rect.w % width != 0 || rect.h % height != 0)
        return 0;
    const int factor = rect.w / width;
    return rect.h / height == factor ? factor : 0;
}

namespace {

// RGB565 widened to 8-bit channels by repeating each channel's top bits: the
// one formula, for a pixel (T an unsigned integer) and for a register of
// sixteen-bit lanes (T a vector type, every lane a pixel). Inlined into each
// kernel, so it is built for that kernel's instruction set.
template <typename T>
__attribute__((always_inline)) inline void WidenChannels(const T& p, T* r, T* g, T* b) {
    *r = (p >> 8 & 0xF8) | p >> 13;
    *g = (p >> 3 & 0xFC) | (p >> 9 & 0x03);
    *b = (p << 3 & 0xF8) | (p >> 2 & 0x07);
}

// The 32-bit window pixel of an RGB565 pixel.
inline uint32_t WidenRgb565(uint32_t p) {
    uint32_t r, g, b;
    WidenChannels(p, &r, &g, &b);
    return 0xFF000000u | r << 16 | g << 8 | b;
}

#if defined(__SSE2__)
typedef uint16_t Lanes8 __attribute__((vector_size(16)));

// Eight RGB565 pixels as three registers of their 8-bit channels, one to a
// 16-bit lane.
inline void WidenChannels8(const uint16_t* s, __m128i* r, __m128i* g, __m128i* b) {
    Lanes8 p, lr, lg, lb;
    std::memcpy(&p, s, sizeof p);
    WidenChannels(p, &lr, &lg, &lb);
    *r = (__m128i)lr;
    *g = (__m128i)lg;
    *b = (__m128i)lb;
}

// Eight RGB565 pixels widened into two registers of four 32-bit pixels each.
inline void Widen8(const uint16_t* s, __m128i* lo, __m128i* hi) {
    __m128i r, g, b;
    WidenChannels8(s, &r, &g, &b);
    const __m128i gb = _mm_or_si128(b, _mm_slli_epi16(g, 8));
    const __m128i xr = _mm_or_si128(r, _mm_set1_epi16(static_cast<short>(0xFF00)));
    *lo = _mm_unpacklo_epi16(gb, xr);
    *hi = _mm_unpackhi_epi16(gb, xr);
}
#endif

void WidenRow1(const uint16_t* s, int width, uint32_t* d) {
    int x = 0;
#if defined(__SSE2__)
    for (; x + 8 <= width; x += 8) {
        __m128i lo, hi;
        Widen8(s + x, &lo, &hi);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), lo);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x + 4), hi);
    }
#endif
    for (; x < width; ++x)
        d[x] = WidenRgb565(s[x]);
}

#if defined(__SSE2__)
// Aligned rows are written with streaming stores: the window's pixels are
// read next by the display server, not by us, and a streaming store does not
// first read the memory it replaces.
template <bool kStream>
inline void Store(__m128i* p, __m128i v) {
    if (kStream)
        _mm_stream_si128(p, v);
    else
        _mm_storeu_si128(p, v);
}
#endif

// Both rows of the doubled row at once, from the registers.
template <bool kStream>
void WidenRow2(const uint16_t* s, int width, uint32_t* d, uint32_t* e) {
    int x = 0;
#if defined(__SSE2__)
    for (; x + 8 <= width; x += 8) {
        __m128i lo, hi;
        Widen8(s + x, &lo, &hi);
        const __m128i q0 = _mm_unpacklo_epi32(lo, lo), q1 = _mm_unpackhi_epi32(lo, lo);
        const __m128i q2 = _mm_unpacklo_epi32(hi, hi), q3 = _mm_unpackhi_epi32(hi, hi);
        __m128i* out = reinterpret_cast<__m128i*>(d + 2 * x);
        __m128i* next = reinterpret_cast<__m128i*>(e + 2 * x);
        Store<kStream>(out, q0);
        Store<kStream>(out + 1, q1);
        Store<kStream>(out + 2, q2);
        Store<kStream>(out + 3, q3);
        Store<kStream>(next, q0);
        Store<kStream>(next + 1, q1);
        Store<kStream>(next + 2, q2);
        Store<kStream>(next + 3, q3);
    }
#endif
    for (; x < width; ++x)
        d[2 * x] = d[2 * x + 1] = e[2 * x] = e[2 * x + 1] = WidenRgb565(s[x]);
}

// Larger factors: the row widened once into `row`, then each pixel repeated.
void WidenRowBy(const uint16_t* s, int width, int factor, uint32_t* row, uint32_t* d) {
    WidenRow1(s, width, row);
    for (int x = 0; x < width; ++x)
        for (int i = 0; i < factor; ++i)
            d[static_cast<ptrdiff_t>(x) * factor + i] = row[x];
}

}  // namespace

void ScaleWhole(const uint16_t* src, int srcPitch, int width, int height, int factor, uint8_t* dst, int dstPitch) {
    if (factor <= 0)
        return;
    const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(factor) * 4;
    std::vector<uint32_t> row(factor > 2 ? static_cast<size_t>(width) : 0);
    const bool aligned = reinterpret_cast<uintptr_t>(dst) % 16 == 0 && dstPitch % 16 == 0;
    for (int y = 0; y < height; ++y) {
        uint8_t* first = dst + static_cast<ptrdiff_t>(y) * factor * dstPitch;
        const uint16_t* s = src + static_cast<ptrdiff_t>(y) * srcPitch;
        uint32_t* d = reinterpret_cast<uint32_t*>(first);
        if (factor == 1) {
            WidenRow1(s, width, d);
            continue;
        }
        if (factor == 2) {
            uint32_t* e = reinterpret_cast<uint32_t*>(first + dstPitch);
            if (aligned)
                WidenRow2<true>(s, width, d, e);
            else
                WidenRow2<false>(s, width, d, e);
            continue;
        }
        WidenRowBy(s, width, factor, row.data(), d);
        // The other rows of the block repeat the widened row.
        for (int i = 1; i < factor; ++i)
            std::memcpy(first + static_cast<ptrdiff_t>(i) * dstPitch, first, rowBytes);
    }
#if defined(__SSE2__)
    if (factor == 2 && aligned)
        _mm_sfence();  // the streamed pixels are in memory before anyone reads them
#endif
}

namespace {

// One axis of the filtered scale as pixman steps it: window pixel i (counted
// from the picture's edge) samples the frame at v(i) = start + i * step in
// 16.16 fixed point and mixes frame pixels floor(v) and floor(v) + 1, the
// second only where v has a fraction, both clamped to the frame (its edges
// extended). Each window pixel's v is the same whichever part of the picture
// is composited, so a part continues the whole picture exactly.
struct FilterAxis {
    int frame, window;
    int64_t step, start;
    FilterAxis(int frameSize, int windowSize)
        : frame(frameSize),
          window(windowSize),
          // The step is the ratio in 16.16 fixed point, cut toward zero.
          step(static_cast<int32_t>(static_cast<double>(frameSize) / windowSize * 65536.0)),
          // pixman maps the pixel's centre (i + 0.5) with rounding, then
          // steps back half a frame pixel to the left sample.
          start(((step * 0x8000 + 0x8000) >> 16) - 0x8000) {}
    int64_t At(int i) const { return start + step * i; }
    int Clamp(int64_t p) const { return static_cast<int>(std::min<int64_t>(std::max<int64_t>(p, 0), frame - 1)); }
    static int64_t Floor(int64_t v) { return v >= 0 ? v >> 16 : -((-v + 0xFFFF) >> 16); }
    int Low(int i) const { return Clamp(Floor(At(i))); }
    int High(int i) const {
        const int64_t v = At(i);
        return Clamp(Floor(v) + ((v & 0xFFFF) != 0 ? 1 : 0));
    }
    // The first window pixel in [0, window] for which `reaches` holds
    // (both samples only grow with i).
    template <typename F>
    int First(F reaches) const {
        int lo = 0, hi = window;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (reaches(mid))
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    }
    // The window pixels [*first, *end) whose samples reach frame pixels
    // [from, to): every window pixel a change there can alter, and no other.
    void Span(int from, int to, int* first, int* end) const {
        *first = First([&](int i) { return High(i) >= from; });
        *end = First([&](int i) { return Low(i) >= to; });
    }
};

// The bilinear filter's arithmetic: each window pixel mixes the 2 x 2 frame
// pixels around its sample point with 7-bit weights, the fraction's top seven
// bits, w and 128 - w in each direction, and drops the 14 bits below the
// channel (no rounding): the picture pixman's bilinear filter gives.
constexpr int kWeightBits = 7;
constexpr int kWeightOne = 1 << kWeightBits;

inline int WeightOf(int64_t v) { return static_cast<int>((v & 0xFFFF) >> (16 - kWeightBits)); }

// The row kernels below stay out of line: inlined into the loop over the
// rows they ran measurably slower.
#define PLOMVER_ROW_KERNEL __attribute__((noinline))

// Frame pixels widened to 8-bit channels, one to a 16-bit lane: blue, green,
// red, 0 (four lanes a pixel).
PLOMVER_ROW_KERNEL void WidenRowLanes(const uint16_t* s, int n, uint16_t* d) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; x + 8 <= n; x += 8) {
        __m128i r, g, b;
        WidenChannels8(s + x, &r, &g, &b);
        const __m128i bgLo = _mm_unpacklo_epi16(b, g), bgHi = _mm_unpackhi_epi16(b, g);
        const __m128i r0Lo = _mm_unpacklo_epi16(r, zero), r0Hi = _mm_unpackhi_epi16(r, zero);
        __m128i* out = reinterpret_cast<__m128i*>(d + 4 * x);
        _mm_storeu_si128(out, _mm_unpacklo_epi32(bgLo, r0Lo));
        _mm_storeu_si128(out + 1, _mm_unpackhi_epi32(bgLo, r0Lo));
        _mm_storeu_si128(out + 2, _mm_unpacklo_epi32(bgHi, r0Hi));
        _mm_storeu_si128(out + 3, _mm_unpackhi_epi32(bgHi, r0Hi));
    }
#endif
    for (; x < n; ++x) {
        const uint32_t c = WidenRgb565(s[x]);
        d[4 * x] = static_cast<uint16_t>(c & 0xFF);
        d[4 * x + 1] = static_cast<uint16_t>(c >> 8 & 0xFF);
        d[4 * x + 2] = static_cast<uint16_t>(c >> 16 & 0xFF);
        d[4 * x + 3] = 0;
    }
}

// Where each window column of a part samples the row of pixel pairs: its
// pair (the left pixel and the one beside it) and the right one's weight.
struct FilterColumns {
    int n = 0;
    std::vector<ptrdiff_t> pair;  // in lanes of the row of pairs, eight a pair
    std::vector<int> weight;
#if defined(__SSE2__)
    std::vector<uint32_t> weights;  // w << 16 | 128 - w, for the multiply-add
#endif
    void Resize(int count) {
        n = count;
        pair.resize(static_cast<size_t>(count));
        weight.resize(static_cast<size_t>(count));
#if defined(__SSE2__)
        weights.resize(static_cast<size_t>(count) + 1);
#endif
    }
    void Set(int i, int left, int w) {
        pair[static_cast<size_t>(i)] = static_cast<ptrdiff_t>(left) * 8;
        weight[static_cast<size_t>(i)] = w;
#if defined(__SSE2__)
        weights[static_cast<size_t>(i)] = static_cast<uint32_t>(w) << 16 | (kWeightOne - w);
#endif
    }
};

// Each widened pixel beside its right neighbour, channel by channel:
// blue, blue, green, green, red, red, 0, 0 (eight lanes a pixel), so one
// multiply-add mixes a pair with both its weights. The last pixel has no
// pair; n pairs from n + 1 pixels.
void PairRow(const uint16_t* row, int n, uint16_t* pairs) {
    int k = 0;
#if defined(__SSE2__)
    for (; k + 2 <= n; k += 2) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 4 * k));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 4 * k + 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pairs + 8 * k), _mm_unpacklo_epi16(a, b));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pairs + 8 * k + 8), _mm_unpackhi_epi16(a, b));
    }
#endif
    for (; k < n; ++k)
        for (int c = 0; c < 4; ++c) {
            pairs[8 * k + 2 * c] = row[4 * k + c];
            pairs[8 * k + 2 * c + 1] = row[4 * k + 4 + c];
        }
}

// A row of pixel pairs mixed across for each window column: left * (128 -
// w) + right * w in each channel (at most 255 * 128, so 16 bits hold it
// exactly), four lanes a window pixel: blue, green, red, 0.
PLOMVER_ROW_KERNEL void FilterAcross(const uint16_t* pairs, const FilterColumns& cols, uint16_t* out) {
    const int n = cols.n;
    const ptrdiff_t* pair = cols.pair.data();
    int i = 0;
#if defined(__SSE2__)
    const uint32_t* weights = cols.weights.data();
    auto pairAt = [&](int k) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(pairs + pair[k])); };
    for (; i + 2 <= n; i += 2) {
        // Both columns' weights in one load, each spread over its register.
        const __m128i w = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(weights + i));
        const __m128i a = _mm_madd_epi16(pairAt(i), _mm_shuffle_epi32(w, 0x00));
        const __m128i b = _mm_madd_epi16(pairAt(i + 1), _mm_shuffle_epi32(w, 0x55));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i), _mm_packs_epi32(a, b));
    }
#endif
    for (; i < n; ++i) {
        const uint16_t* p = pairs + pair[i];
        const int w = cols.weight[static_cast<size_t>(i)];
        for (int k = 0; k < 4; ++k)
            out[4 * i + k] = static_cast<uint16_t>(p[2 * k] * (kWeightOne - w) + p[2 * k + 1] * w);
    }
}

// Two rows mixed across, mixed down with weight w into n window pixels:
// (top * (128 - w) + bottom * w) >> 14 in each channel, the top byte set.
PLOMVER_ROW_KERNEL void FilterDown(const uint16_t* top, const uint16_t* bottom, int n, int w, uint32_t* out) {
    int i = 0;
#if defined(__SSE2__)
    // With d = bottom - top: top * 128 + d * w, over 128, is top plus
    // floor(d * w / 128) (all of it fits 16 bits), and that over 128 again
    // is the pixel. A 16-bit high multiply by w << 9 gives floor(d * w /
    // 128) where w << 9 fits its signed lanes (w < 64); beyond, w << 9 wraps
    // to w * 512 - 65536 and the multiply gives floor(d * w / 128) - d,
    // so bottom stands in for top.
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i weight = _mm_set1_epi16(static_cast<short>(w << 9));
    auto two = [&](int k, bool fromTop) {
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + 4 * k));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + 4 * k));
        return _mm_srli_epi16(_mm_add_epi16(fromTop ? t : b, _mm_mulhi_epi16(_mm_sub_epi16(b, t), weight)),
                              kWeightBits);
    };
    if (w < 64)
        for (; i + 4 <= n; i += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                             _mm_or_si128(_mm_packus_epi16(two(i, true), two(i + 2, true)), opaque));
    else
        for (; i + 4 <= n; i += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                             _mm_or_si128(_mm_packus_epi16(two(i, false), two(i + 2, false)), opaque));
#endif
    for (; i < n; ++i) {
        uint32_t c[3];
        for (int k = 0; k < 3; ++k)
            c[k] = (static_cast<uint32_t>(top[4 * i + k]) * static_cast<uint32_t>(kWeightOne - w) +
                    static_cast<uint32_t>(bottom[4 * i + k]) * static_cast<uint32_t>(w)) >>
                   (2 * kWeightBits);
        out[i] = 0xFF000000u | c[2] << 16 | c[1] << 8 | c[0];
    }
}

#if PLOMVER_AVX2_KERNELS
#define PLOMVER_AVX2_KERNEL __attribute__((target("avx2"), noinline))
#define PLOMVER_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline

// The AVX2 kernels mix across straight from 8-bit channels: each channel is
// kept as c ^ 0x80, that is c - 128 as a signed byte, so one byte
// multiply-add by the unsigned weights 128 - w and w gives left * (128 - w) +
// right * w - 128 * 128 exactly (-16384 to 16256: no saturation). The mix
// down carries that bias through and takes it off with the last ^ 0x80.

typedef uint16_t Lanes16 __attribute__((vector_size(32)));

// Frame pixels widened to bytes blue, green, red, 0, each channel ^ 0x80.
PLOMVER_AVX2_KERNEL void WidenRowBiasedAvx2(const uint16_t* s, int n, uint32_t* d) {
    int x = 0;
    const __m256i bias = _mm256_set1_epi32(0x00808080);
    for (; x + 16 <= n; x += 16) {
        Lanes16 p, lr, lg, lb;
        std::memcpy(&p, s + x, sizeof p);
        WidenChannels(p, &lr, &lg, &lb);
        const __m256i r = (__m256i)lr, g = (__m256i)lg, b = (__m256i)lb;
        const __m256i gb = _mm256_or_si256(b, _mm256_slli_epi16(g, 8));
        // In each 128-bit lane: pixels 0-3 and 4-7 of that lane's eight.
        const __m256i lo = _mm256_xor_si256(_mm256_unpacklo_epi16(gb, r), bias);
        const __m256i hi = _mm256_xor_si256(_mm256_unpackhi_epi16(gb, r), bias);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), _mm256_permute2x128_si256(lo, hi, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x + 8), _mm256_permute2x128_si256(lo, hi, 0x31));
    }
    for (; x < n; ++x)
        d[x] = (WidenRgb565(s[x]) & 0x00FFFFFFu) ^ 0x00808080u;
}

// Where the AVX2 across-mix reads, eight window columns a step in two
// registers. Each 128-bit lane mixes two neighbouring columns from the four
// widened pixels that start at the first one's left pixel: one load, one byte
// shuffle into pairs (blue, blue, green, green, red, red, 0, 0 a column), one
// multiply-add. The first register holds columns 0 1 4 5 of the eight, the
// second 2 3 6 7, so that the in-lane pack of the mix down gives them in
// order. Columns past the last repeat it.
struct FilterLanes {
    int registers = 0;
    // Where eight columns step a whole number of frame pixels (a step of
    // 5/8, as at 1024 x 768), the first `repeats` eights have the same
    // shuffles and weights, each `shift` bytes on in the widened row.
    int repeats = 0;
    int32_t shift = 0;
    std::vector<int32_t> offset;   // two a register: bytes into the widened row
    std::vector<uint8_t> control;  // 32 a register: the shuffle into pairs
    std::vector<uint8_t> weights;  // 32 a register: 128 - w, w for each channel
    // False where some lane's columns reach beyond four pixels (a frame
    // shrunk to half or less); the baseline kernels take those.
    bool Plan(const FilterColumns& cols) {
        const int n = cols.n, groups = (n + 7) / 8;
        registers = 2 * groups;
        offset.resize(static_cast<size_t>(registers) * 2);
        control.resize(static_cast<size_t>(registers) * 32);
        weights.resize(static_cast<size_t>(registers) * 32);
        auto leftOf = [&](int c) { return static_cast<int>(cols.pair[static_cast<size_t>(std::min(c, n - 1))] / 8); };
        for (int k = 0; k < registers; ++k)
            for (int lane = 0; lane < 2; ++lane) {
                const int first = 8 * (k / 2) + 2 * (k % 2) + 4 * lane;
                const int from = leftOf(first);
                if (leftOf(first + 1) + 1 - from > 3)
                    return false;
                offset[static_cast<size_t>(2 * k + lane)] = from * 4;
                for (int j = 0; j < 2; ++j) {
                    const int c = std::min(first + j, n - 1), at = 4 * (leftOf(c) - from);
                    const int w = cols.weight[static_cast<size_t>(c)];
                    uint8_t* ctl = &control[static_cast<size_t>(32 * k + 16 * lane + 8 * j)];
                    uint8_t* wts = &weights[static_cast<size_t>(32 * k + 16 * lane + 8 * j)];
                    for (int ch = 0; ch < 3; ++ch) {
                        ctl[2 * ch] = static_cast<uint8_t>(at + ch);
                        ctl[2 * ch + 1] = static_cast<uint8_t>(at + 4 + ch);
                        wts[2 * ch] = static_cast<uint8_t>(kWeightOne - w);
                        wts[2 * ch + 1] = static_cast<uint8_t>(w);
                    }
                    ctl[6] = ctl[7] = 0x80;  // a zero lane
                    wts[6] = wts[7] = 0;
                }
            }
        shift = groups > 1 ? offset[4] - offset[0] : 0;
        for (repeats = 1; repeats < groups; ++repeats) {
            const size_t g = static_cast<size_t>(repeats);
            bool same = std::memcmp(&control[64 * g], control.data(), 64) == 0 &&
                        std::memcmp(&weights[64 * g], weights.data(), 64) == 0;
            for (size_t lane = 0; lane < 4; ++lane)
                same = same && offset[4 * g + lane] == offset[lane] + repeats * shift;
            if (!same)
                break;
        }
        return true;
    }
};

// A widened row mixed across for each window column, less 128 * 128 (four
// 16-bit lanes a column: blue, green, red, 0), in the order of FilterLanes.
PLOMVER_AVX2_INLINE __m256i AcrossAvx2(const uint8_t* lo, const uint8_t* hi, __m256i control, __m256i weights) {
    const __m256i pixels = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lo))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(hi)), 1);
    return _mm256_maddubs_epi16(weights, _mm256_shuffle_epi8(pixels, control));
}

PLOMVER_AVX2_INLINE __m256i Load256(const uint8_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// A widened row mixed across for each window column, less 128 * 128 (four
// 16-bit lanes a column: blue, green, red, 0), in the order of FilterLanes.
PLOMVER_AVX2_KERNEL void FilterAcrossAvx2(const uint32_t* row, const FilterLanes& lanes, int16_t* out) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(row);
    const int32_t* offset = lanes.offset.data();
    const uint8_t* control = lanes.control.data();
    const uint8_t* weights = lanes.weights.data();
    __m256i* to = reinterpret_cast<__m256i*>(out);
    // The repeating eights with their shuffles and weights held in registers.
    const __m256i control0 = Load256(control), control1 = Load256(control + 32);
    const __m256i weights0 = Load256(weights), weights1 = Load256(weights + 32);
    const int repeats = lanes.repeats, registers = lanes.registers;
    const ptrdiff_t shift = lanes.shift, at0 = offset[0], at1 = offset[1], at2 = offset[2], at3 = offset[3];
    for (int g = 0; g < repeats; ++g, bytes += shift, to += 2) {
        _mm256_storeu_si256(to, AcrossAvx2(bytes + at0, bytes + at1, control0, weights0));
        _mm256_storeu_si256(to + 1, AcrossAvx2(bytes + at2, bytes + at3, control1, weights1));
    }
    bytes = reinterpret_cast<const uint8_t*>(row);
    for (int k = 2 * repeats; k < registers; ++k, ++to)
        _mm256_storeu_si256(to, AcrossAvx2(bytes + offset[2 * k], bytes + offset[2 * k + 1], Load256(control + 32 * k),
                                           Load256(weights + 32 * k)));
}

// Two rows from FilterAcrossAvx2 mixed down with weight w into n window
// pixels, as FilterDown: with the bias, top + floor(d * w / 128) (the same
// high multiply) shifted down by 7 is the channel less 128, which the signed
// pack keeps exactly and ^ 0x80 puts right; the zero lane becomes 0xFF.
template <bool kFromTop>
PLOMVER_AVX2_INLINE __m256i MixedDownAvx2(const int16_t* top, const int16_t* bottom, __m256i weight) {
    const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(top));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bottom));
    return _mm256_srai_epi16(_mm256_add_epi16(kFromTop ? t : b, _mm256_mulhi_epi16(_mm256_sub_epi16(b, t), weight)),
                             kWeightBits);
}

// Window pixels i to i + 7.
template <bool kFromTop>
PLOMVER_AVX2_INLINE __m256i EightDownAvx2(const int16_t* top, const int16_t* bottom, int i, __m256i weight) {
    const __m256i unbias = _mm256_set1_epi32(static_cast<int>(0xFF808080u));
    return _mm256_xor_si256(_mm256_packs_epi16(MixedDownAvx2<kFromTop>(top + 4 * i, bottom + 4 * i, weight),
                                               MixedDownAvx2<kFromTop>(top + 4 * i + 16, bottom + 4 * i + 16, weight)),
                            unbias);
}

template <bool kFromTop>
PLOMVER_AVX2_INLINE void FilterDownRowAvx2(const int16_t* top, const int16_t* bottom, int n, int w, uint32_t* out) {
    const __m256i weight = _mm256_set1_epi16(static_cast<short>(w << 9));
    int i = 0;
    for (; i + 8 <= n; i += 8)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), EightDownAvx2<kFromTop>(top, bottom, i, weight));
    if (i < n) {
        // The last columns were mixed across as a whole eight.
        uint32_t last[8];
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(last), EightDownAvx2<kFromTop>(top, bottom, i, weight));
        std::memcpy(out + i, last, static_cast<size_t>(n - i) * 4);
    }
}

PLOMVER_AVX2_KERNEL void FilterDownAvx2(const int16_t* top, const int16_t* bottom, int n, int w, uint32_t* out) {
    if (w < 64)
        FilterDownRowAvx2<true>(top, bottom, n, w, out);
    else
        FilterDownRowAvx2<false>(top, bottom, n, w, out);
}

#undef PLOMVER_AVX2_INLINE
#undef PLOMVER_AVX2_KERNEL
#endif  // PLOMVER_AVX2_KERNELS

bool ProcessorHasAvx2() {
#if PLOMVER_AVX2_KERNELS
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
#else
    return false;
#endif
}

// The game presents on its one thread.
FilterKernels g_filterKernels = ProcessorHasAvx2() ? FilterKernels::kAvx2 : FilterKernels::kBaseline;

// Window part `part` (counted from the picture's corner) of the filtered
// picture, from the frame pixels it samples only (with the one to each side
// the filter reads, the frame's edge repeated beyond it). Each frame row is
// mixed across once, for all the window rows that sample it.
bool ScaleFilteredPart(const uint16_t* src, int srcPitch, int width, int height, uint8_t* dst, int dstPitch, int dstW,
                       int dstH, const ScreenRect& rect, const ScreenRect& part) {
    if (width <= 0 || height <= 0 || rect.w <= 0 || rect.h <= 0 || rect.x < 0 || rect.y < 0 ||
        rect.x + rect.w > dstW || rect.y + rect.h > dstH || dstPitch % 4 != 0 || part.x < 0 || part.y < 0 ||
        part.w <= 0 || part.h <= 0 || part.x + part.w > rect.w || part.y + part.h > rect.h)
        return false;
    const FilterAxis ax(width, rect.w), ay(height, rect.h);
    // The widened row holds frame columns base .. base + count - 1, each
    // clamped to the frame: the left pixel of every window pixel's pair, and
    // the right one beside it.
    const int base = ax.Low(part.x) - 1;
    const int count = ax.High(part.x + part.w - 1) - base + 2;
    // The rows and plans below are plain statics, made again for each part
    // and kept only so that no part allocates them anew: the game presents
    // on its one thread.
    static FilterColumns cols;
    cols.Resize(part.w);
    for (int i = 0; i < part.w; ++i) {
        const int64_t v = ax.At(part.x + i);
        const int left = static_cast<int>(std::min<int64_t>(std::max<int64_t>(FilterAxis::Floor(v), -1), width - 1));
        cols.Set(i, left - base, WeightOf(v));
    }
#if PLOMVER_AVX2_KERNELS
    static FilterLanes lanes;
    const bool avx2 = g_filterKernels == FilterKernels::kAvx2 && lanes.Plan(cols);
    // The lanes read the four pixels from each one's first: two past the row.
    static std::vector<uint32_t> widenedBytes;
    if (avx2)
        widenedBytes.resize(static_cast<size_t>(count) + 2);
#endif
    static std::vector<uint16_t> widened, pairs, across[2];
    widened.resize(static_cast<size_t>(count) * 4);
    pairs.resize(static_cast<size_t>(count) * 8);
    for (std::vector<uint16_t>& r : across)
        r.resize(static_cast<size_t>(part.w + 7) / 8 * 32);  // the AVX2 kernels fill whole eights
    const int realFirst = std::max(base, 0), realLast = std::min(base + count - 1, width - 1);
    // The two frame rows mixed across last, kept while the window rows step
    // down; made afresh for each part.
    int rowOf[2] = {-1, -1};
    auto mixedAcross = [&](int y, int keep) -> const uint16_t* {
        for (int k = 0; k < 2; ++k)
            if (rowOf[k] == y)
                return across[k].data();
        const int k = rowOf[0] == keep ? 1 : 0;
        rowOf[k] = y;
#if PLOMVER_AVX2_KERNELS
        if (avx2) {
            uint32_t* d = widenedBytes.data();
            WidenRowBiasedAvx2(src + static_cast<ptrdiff_t>(y) * srcPitch + realFirst, realLast - realFirst + 1,
                               d + (realFirst - base));
            std::fill(d, d + (realFirst - base), d[realFirst - base]);
            std::fill(d + (realLast - base + 1), d + count, d[realLast - base]);
            FilterAcrossAvx2(d, lanes, reinterpret_cast<int16_t*>(across[k].data()));
            return across[k].data();
        }
#endif
        uint16_t* d = widened.data();
        WidenRowLanes(src + static_cast<ptrdiff_t>(y) * srcPitch + realFirst, realLast - realFirst + 1,
                      d + 4 * (realFirst - base));
        for (int j = 0; j < realFirst - base; ++j)
            std::memcpy(d + 4 * j, d + 4 * (realFirst - base), 8);
        for (int j = realLast - base + 1; j < count; ++j)
            std::memcpy(d + 4 * j, d + 4 * (realLast - base), 8);
        PairRow(d, count - 1, pairs.data());
        FilterAcross(pairs.data(), cols, across[k].data());
        return across[k].data();
    };
    for (int j = 0; j < part.h; ++j) {
        const int w = WeightOf(ay.At(part.y + j));
        const int top = ay.Low(part.y + j), bottom = w != 0 ? ay.High(part.y + j) : top;
        const uint16_t* t = mixedAcross(top, bottom);
        const uint16_t* b = mixedAcross(bottom, top);
        uint32_t* out =
            reinterpret_cast<uint32_t*>(dst + static_cast<ptrdiff_t>(rect.y + part.y + j) * dstPitch) + rect.x + part.x;
#if PLOMVER_AVX2_KERNELS
        if (avx2) {
            FilterDownAvx2(reinterpret_cast<const int16_t*>(t), reinterpret_cast<const int16_t*>(b), part.w, w, out);
            continue;
        }
#endif
        FilterDown(t, b, part.w, w, out);
    }
    return true;
}

#undef PLOMVER_ROW_KERNEL

}  // namespace

bool CanRunFilterKernels(FilterKernels kernels) {
    return kernels == FilterKernels::kBaseline || (kernels == FilterKernels::kAvx2 && ProcessorHasAvx2());
}

FilterKernels FilterKernelsInUse() { return g_filterKernels; }

bool UseFilterKernels(FilterKernels kernels) {
    if (!CanRunFilterKernels(kernels))
        return false;
    g_filterKernels = kernels;
    return true;
}

bool ScaleFiltered(const uint16_t* src, int srcPitch, int width, int height, uint8_t* dst, int dstPitch, int dstW,
                   int dstH, const ScreenRect& rect) {
    return ScaleFilteredPart(src, srcPitch, width, height, dst, dstPitch, dstW, dstH, rect,
                             ScreenRect{0, 0, rect.w, rect.h});
}

bool ScaleFrame(const uint16_t* src, int srcPitch, int width, int height, uint8_t* dst, int dstPitch, int dstW,
                int dstH, const ScreenRect& rect) {
    const int factor = WholeFactor(width, height, rect);
    if (factor == 0)
        return ScaleFiltered(src, srcPitch, width, height, dst, dstPitch, dstW, dstH, rect);
    if (rect.x < 0 || rect.y < 0 || rect.x + rect.w > dstW || rect.y + rect.h > dstH)
        return false;
    ScaleWhole(src, srcPitch, width, height, factor,
               dst + static_cast<ptrdiff_t>(rect.y) * dstPitch + static_cast<ptrdiff_t>(rect.x) * 4, dstPitch);
    return true;
}

bool WindowPartOf(int width, int height, const ScreenRect& changed, const ScreenRect& rect, ScreenRect* part) {
    if (changed.x < 0 || changed.y < 0 || changed.w <= 0 || changed.h <= 0 || changed.x + changed.w > width ||
        changed.y + changed.h > height || rect.w <= 0 || rect.h <= 0)
        return false;
    const int factor = WholeFactor(width, height, rect);
    if (factor != 0) {
        *part = ScreenRect{changed.x * factor, changed.y * factor, changed.w * factor, changed.h * factor};
        return true;
    }
    int x0, x1, y0, y1;
    FilterAxis(width, rect.w).Span(changed.x, changed.x + changed.w, &x0, &x1);
    FilterAxis(height, rect.h).Span(changed.y, changed.y + changed.h, &y0, &y1);
    *part = ScreenRect{x0, y0, x1 - x0, y1 - y0};
    return part->w > 0 && part->h > 0;
}

bool ScaleFramePart(const uint16_t* src, int srcPitch, int width, int height, const ScreenRect& changed, uint8_t* dst,
                    int dstPitch, int dstW, int dstH, const ScreenRect& rect, ScreenRect* written) {
    ScreenRect part;
    if (!WindowPartOf(width, height, changed, rect, &part))
        return false;
    const int factor = WholeFactor(width, height, rect);
    if (factor != 0) {
        if (rect.x < 0 || rect.y < 0 || rect.x + rect.w > dstW || rect.y + rect.h > dstH)
            return false;
        ScaleWhole(src + static_cast<ptrdiff_t>(changed.y) * srcPitch + changed.x, srcPitch, changed.w, changed.h,
                   factor,
                   dst + static_cast<ptrdiff_t>(rect.y + part.y) * dstPitch + static_cast<ptrdiff_t>(rect.x + part.x) * 4,
                   dstPitch);
    } else if (!ScaleFilteredPart(src, srcPitch, width, height, dst, dstPitch, dstW, dstH, rect, part)) {
        return false;
    }
    *written = ScreenRect{rect.x + part.x, rect.y + part.y, part.w, part.h};
    return true;
}

}  // namespace sdl
}  // namespace platform
