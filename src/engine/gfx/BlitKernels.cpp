#include "engine/gfx/BlitKernels.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include "engine/gfx/BlendTable.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define PLOMVER_BLIT_SSE2 1
#else
#define PLOMVER_BLIT_SSE2 0
#endif

namespace blit {

uint16_t BlendPixel(uint16_t s, uint16_t d, int level) {
    const uint8_t* ts = kBlendTable.entry[level];
    const uint8_t* td = kBlendTable.entry[64 - level];
    int r = ts[s >> 11] + td[d >> 11];
    int g = ts[(s >> 5) & 63] + td[(d >> 5) & 63];
    int b = ts[s & 31] + td[d & 31];
    if (r > 31) r = 31;
    if (g > 63) g = 63;
    if (b > 31) b = 31;
    return static_cast<uint16_t>(r << 11 | g << 5 | b);
}

uint16_t AddPixel(uint16_t s, uint16_t d, int level) {
    const uint8_t* ts = kBlendTable.entry[level];
    int r = (d >> 11) + ts[s >> 11];
    int g = ((d >> 5) & 63) + ts[(s >> 5) & 63];
    int b = (d & 31) + ts[s & 31];
    if (r > 31) r = 31;
    if (g > 63) g = 63;
    if (b > 31) b = 31;
    return static_cast<uint16_t>(r << 11 | g << 5 | b);
}

namespace {

constexpr uint64_t kAllOpaque8 = 0x3F3F3F3F3F3F3F3FULL;

// One pixel of the table loop with the level already known (any value).
template <bool kAdd>
inline void ScalarPixel(uint16_t* d, uint16_t s, int level) {
    if (level <= 0 || level >= 64) return;
    if (kAdd)
        *d = AddPixel(s, *d, level);
    else
        *d = level == 63 ? s : BlendPixel(s, *d, level);
}

#if PLOMVER_BLIT_SSE2

inline __m128i Select(__m128i mask, __m128i a, __m128i b) {
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

// (v * l + 32) >> 6 per 16-bit lane: the blend table entry T[l][v] for
// v <= 63 and l <= 64 (the product never exceeds 16 bits).
inline __m128i Scale(__m128i v, __m128i l) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(v, l), _mm_set1_epi16(32)), 6);
}

// Plain blend of 8 pixels at levels l (meaningful for 1..62).
inline __m128i Blend8(__m128i s, __m128i d, __m128i l) {
    const __m128i m5 = _mm_set1_epi16(31);
    const __m128i m6 = _mm_set1_epi16(63);
    const __m128i il = _mm_sub_epi16(_mm_set1_epi16(64), l);
    __m128i r = _mm_add_epi16(Scale(_mm_srli_epi16(s, 11), l), Scale(_mm_srli_epi16(d, 11), il));
    __m128i g = _mm_add_epi16(Scale(_mm_and_si128(_mm_srli_epi16(s, 5), m6), l),
                              Scale(_mm_and_si128(_mm_srli_epi16(d, 5), m6), il));
    __m128i b = _mm_add_epi16(Scale(_mm_and_si128(s, m5), l), Scale(_mm_and_si128(d, m5), il));
    r = _mm_min_epi16(r, m5);
    g = _mm_min_epi16(g, m6);
    b = _mm_min_epi16(b, m5);
    return _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, 11), _mm_slli_epi16(g, 5)), b);
}

// Additive blend of 8 pixels at levels l (meaningful for 1..63).
inline __m128i Add8(__m128i s, __m128i d, __m128i l) {
    const __m128i m5 = _mm_set1_epi16(31);
    const __m128i m6 = _mm_set1_epi16(63);
    __m128i r = _mm_add_epi16(_mm_srli_epi16(d, 11), Scale(_mm_srli_epi16(s, 11), l));
    __m128i g = _mm_add_epi16(_mm_and_si128(_mm_srli_epi16(d, 5), m6),
                              Scale(_mm_and_si128(_mm_srli_epi16(s, 5), m6), l));
    __m128i b = _mm_add_epi16(_mm_and_si128(d, m5), Scale(_mm_and_si128(s, m5), l));
    r = _mm_min_epi16(r, m5);
    g = _mm_min_epi16(g, m6);
    b = _mm_min_epi16(b, m5);
    return _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, 11), _mm_slli_epi16(g, 5)), b);
}

inline __m128i Load8(const uint16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store8(uint16_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
inline __m128i Load4(const uint16_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }
inline void Store4(uint16_t* p, __m128i v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v); }

// Keyed rows that two groups, the row's first and last pixels, cover: both
// are worked out from values read before either is stored.
inline void KeyedRow8To16(uint16_t* d, const uint16_t* s, int n, __m128i k) {
    const __m128i s0 = Load8(s), s1 = Load8(s + n - 8);
    const __m128i head = Select(_mm_cmpeq_epi16(s0, k), Load8(d), s0);
    const __m128i tail = Select(_mm_cmpeq_epi16(s1, k), Load8(d + n - 8), s1);
    Store8(d, head);
    Store8(d + n - 8, tail);
}

inline void KeyedRow4To7(uint16_t* d, const uint16_t* s, int n, __m128i k) {
    const __m128i s0 = Load4(s), s1 = Load4(s + n - 4);
    const __m128i head = Select(_mm_cmpeq_epi16(s0, k), Load4(d), s0);
    const __m128i tail = Select(_mm_cmpeq_epi16(s1, k), Load4(d + n - 4), s1);
    Store4(d, head);
    Store4(d + n - 4, tail);
}

#endif  // PLOMVER_BLIT_SSE2

// Inlined into its row loops: a call per row would cost a small glyph more
// than its pixels.
template <bool kKeyed>
__attribute__((always_inline)) inline void CopyRow(uint16_t* d, const uint16_t* s, int n, uint16_t key) {
    if (!kKeyed) {
        std::memcpy(d, s, static_cast<size_t>(n) * sizeof(uint16_t));
        return;
    }
    int i = 0;
#if PLOMVER_BLIT_SSE2
    // A pixel's result depends only on its source and its old target, so a
    // row's last pixels are worked out as one more group ending at the row's
    // end, from values read before any store, and stored last over the
    // same results: narrow rows (glyphs) take no per-pixel branches.
    const __m128i k = _mm_set1_epi16(static_cast<short>(key));
    if (n >= 8 && n <= 16) {
        KeyedRow8To16(d, s, n, k);
        return;
    }
    if (n >= 8) {
        const __m128i ts = Load8(s + n - 8);
        const __m128i tail = Select(_mm_cmpeq_epi16(ts, k), Load8(d + n - 8), ts);
        for (; i + 8 <= n; i += 8) {
            __m128i sv = Load8(s + i);
            Store8(d + i, Select(_mm_cmpeq_epi16(sv, k), Load8(d + i), sv));
        }
        Store8(d + n - 8, tail);
        return;
    }
    if (n >= 4) {
        KeyedRow4To7(d, s, n, k);
        return;
    }
#endif
    for (; i < n; ++i)
        if (s[i] != key) d[i] = s[i];
}

template <bool kAdd, bool kKeyed>
void ConstRow(uint16_t* d, const uint16_t* s, int n, int level, uint16_t key) {
    int i = 0;
#if PLOMVER_BLIT_SSE2
    const __m128i l = _mm_set1_epi16(static_cast<short>(level));
    const __m128i k = _mm_set1_epi16(static_cast<short>(key));
    for (; i + 8 <= n; i += 8) {
        __m128i sv = Load8(s + i);
        __m128i dv = Load8(d + i);
        __m128i out = kAdd ? Add8(sv, dv, l) : Blend8(sv, dv, l);
        if (kKeyed) out = Select(_mm_cmpeq_epi16(sv, k), dv, out);
        Store8(d + i, out);
    }
#endif
    for (; i < n; ++i) {
        if (kKeyed && s[i] == key) continue;
        d[i] = kAdd ? AddPixel(s[i], d[i], level) : BlendPixel(s[i], d[i], level);
    }
}

// kScaled: level = (byte * scale) >> 8 with scale in 1..256 (fits 16 bits).
template <bool kAdd, bool kKeyed, bool kScaled>
void PlaneRow(uint16_t* d, const uint16_t* s, const uint8_t* a, int n, uint16_t key, int scale) {
    int i = 0;
#if PLOMVER_BLIT_SSE2
    const __m128i zero = _mm_setzero_si128();
    const __m128i l64 = _mm_set1_epi16(64);
    const __m128i l63 = _mm_set1_epi16(63);
    const __m128i k = _mm_set1_epi16(static_cast<short>(key));
    const __m128i sc = _mm_set1_epi16(static_cast<short>(scale));
    for (; i + 8 <= n; i += 8) {
        uint64_t a8;
        std::memcpy(&a8, a + i, 8);
        if (a8 == 0) continue;  // fully transparent run
        if (!kScaled && !kAdd && !kKeyed && a8 == kAllOpaque8) {
            Store8(d + i, Load8(s + i));  // one move, not a library call in instrumented builds
            continue;
        }
        // The levels from the bytes already read, not read again.
        __m128i l = _mm_unpacklo_epi8(_mm_set_epi64x(0, static_cast<long long>(a8)), zero);
        if (kScaled) l = _mm_srli_epi16(_mm_mullo_epi16(l, sc), 8);
        __m128i sv = Load8(s + i);
        __m128i dv = Load8(d + i);
        __m128i draw = _mm_and_si128(_mm_cmpgt_epi16(l, zero), _mm_cmplt_epi16(l, l64));
        if (kKeyed) draw = _mm_andnot_si128(_mm_cmpeq_epi16(sv, k), draw);
        __m128i out;
        if (kAdd)
            out = Add8(sv, dv, l);
        else
            out = Select(_mm_cmpeq_epi16(l, l63), sv, Blend8(sv, dv, l));
        Store8(d + i, Select(draw, out, dv));
    }
#else
    for (; i + 8 <= n; i += 8) {
        uint64_t a8;
        std::memcpy(&a8, a + i, 8);
        if (a8 == 0) continue;
        if (!kScaled && !kAdd && !kKeyed && a8 == kAllOpaque8) {
            std::memcpy(d + i, s + i, 8 * sizeof(uint16_t));
            continue;
        }
        for (int j = i; j < i + 8; ++j) {
            if (kKeyed && s[j] == key) continue;
            ScalarPixel<kAdd>(d + j, s[j], kScaled ? (a[j] * scale) >> 8 : a[j]);
        }
    }
#endif
    for (; i < n; ++i) {
        if (kKeyed && s[i] == key) continue;
        ScalarPixel<kAdd>(d + i, s[i], kScaled ? (a[i] * scale) >> 8 : a[i]);
    }
}

// Plane rows whose levels come through a map: the row's levels are looked up
// in chunks, then drawn by the plain plane kernel.
template <bool kAdd, bool kKeyed>
void MappedPlaneRow(uint16_t* d, const uint16_t* s, const uint8_t* a, int n, const uint8_t* map,
                    uint16_t key) {
    uint8_t levels[256];
    for (int i = 0; i < n; i += 256) {
        int m = n - i < 256 ? n - i : 256;
        for (int j = 0; j < m; ++j) levels[j] = map[a[i + j]];
        PlaneRow<kAdd, kKeyed, false>(d + i, s + i, levels, m, key, 0);
    }
}

template <bool kKeyed>
void CopyRows(uint16_t* d, ptrdiff_t dstPitch, const uint16_t* s, ptrdiff_t srcPitch, int width, int height,
              uint16_t key) {
#if PLOMVER_BLIT_SSE2
    // The choice by width is made once for all rows (glyphs are mostly 4 to
    // 16 pixels wide), so their rows make none.
    if (kKeyed && width >= 4 && width <= 16) {
        const __m128i k = _mm_set1_epi16(static_cast<short>(key));
        if (width >= 8) {
            for (int y = 0; y < height; ++y, d += dstPitch, s += srcPitch) KeyedRow8To16(d, s, width, k);
        } else {
            for (int y = 0; y < height; ++y, d += dstPitch, s += srcPitch) KeyedRow4To7(d, s, width, k);
        }
        return;
    }
#endif
    for (int y = 0; y < height; ++y, d += dstPitch, s += srcPitch) CopyRow<kKeyed>(d, s, width, key);
}

template <bool kKeyed>
void RunCopy(const BlitJob& j) {
    CopyRows<kKeyed>(j.dst, j.dstPitch, j.src, j.srcPitch, j.width, j.height, j.key);
}
template <bool kAdd, bool kKeyed>
void RunConst(const BlitJob& j) {
    for (int y = 0; y < j.height; ++y)
        ConstRow<kAdd, kKeyed>(j.dst + static_cast<ptrdiff_t>(y) * j.dstPitch,
                               j.src + static_cast<ptrdiff_t>(y) * j.srcPitch, j.width, j.level, j.key);
}

template <bool kAdd, bool kKeyed>
void RunPlane(const BlitJob& j) {
    for (int y = 0; y < j.height; ++y) {
        uint16_t* d = j.dst + static_cast<ptrdiff_t>(y) * j.dstPitch;
        const uint16_t* s = j.src + static_cast<ptrdiff_t>(y) * j.srcPitch;
        const uint8_t* a = j.plane + static_cast<ptrdiff_t>(y) * j.planePitch;
        if (j.scale > 0)
            PlaneRow<kAdd, kKeyed, true>(d, s, a, j.width, j.key, j.scale);
        else if (j.levelMap)
            MappedPlaneRow<kAdd, kKeyed>(d, s, a, j.width, j.levelMap, j.key);
        else
            PlaneRow<kAdd, kKeyed, false>(d, s, a, j.width, j.key, 0);
    }
}

template <bool kAdd>
void RunBlend(const BlitJob& j) {
    if (j.kind == BlitKind::Const) {
        if (j.keyed)
            RunConst<kAdd, true>(j);
        else
            RunConst<kAdd, false>(j);
    } else {
        if (j.keyed)
            RunPlane<kAdd, true>(j);
        else
            RunPlane<kAdd, false>(j);
    }
}

// The literal loop, one pixel after the other, for a blend whose source and
// target rectangles share memory.
void RunInOrder(const BlitJob& j) {
    for (int y = 0; y < j.height; ++y) {
        uint16_t* d = j.dst + static_cast<ptrdiff_t>(y) * j.dstPitch;
        const uint16_t* s = j.src + static_cast<ptrdiff_t>(y) * j.srcPitch;
        const uint8_t* a = j.plane ? j.plane + static_cast<ptrdiff_t>(y) * j.planePitch : nullptr;
        for (int x = 0; x < j.width; ++x) {
            uint16_t sp = s[x];
            if (j.keyed && sp == j.key) continue;
            int level = j.kind == BlitKind::Const ? j.level
                        : j.scale > 0               ? (a[x] * j.scale) >> 8
                        : j.levelMap                ? j.levelMap[a[x]]
                                                    : a[x];
            if (j.additive)
                ScalarPixel<true>(d + x, sp, level);
            else
                ScalarPixel<false>(d + x, sp, level);
        }
    }
}

bool Overlaps(const BlitJob& j) {
    const uint16_t* srcEnd = j.src + static_cast<ptrdiff_t>(j.height - 1) * j.srcPitch + j.width;
    const uint16_t* dstEnd = j.dst + static_cast<ptrdiff_t>(j.height - 1) * j.dstPitch + j.width;
    return j.src < dstEnd && j.dst < srcEnd;
}

}  // namespace

void RunBlit(const BlitJob& job) {
    if (job.width <= 0 || job.height <= 0 || !job.dst || !job.src) return;
    BlitJob j = job;
    if (j.kind == BlitKind::Const) {
        if (j.level <= 0 || j.level >= 64) return;  // every pixel is skipped
        if (!j.additive && j.level == 63 && !Overlaps(j)) j.kind = BlitKind::Copy;
    }
    if (j.kind == BlitKind::Plane && (!j.plane || j.scale < 0 || j.scale > 256)) return;

    if (j.kind == BlitKind::Copy) {
        std::vector<uint16_t> copy;
        if (Overlaps(j)) {
            copy.resize(static_cast<size_t>(j.width) * j.height);
            for (int y = 0; y < j.height; ++y)
                std::memcpy(&copy[static_cast<size_t>(y) * j.width], j.src + static_cast<ptrdiff_t>(y) * j.srcPitch,
                            static_cast<size_t>(j.width) * sizeof(uint16_t));
            j.src = copy.data();
            j.srcPitch = j.width;
        }
        if (j.keyed)
            RunCopy<true>(j);
        else
            RunCopy<false>(j);
        return;
    }
    if (Overlaps(j)) {
        RunInOrder(j);
        return;
    }
    if (j.additive)
        RunBlend<true>(j);
    else
        RunBlend<false>(j);
}

void CopyKeyedRows(uint16_t* dst, ptrdiff_t dstPitch, const uint16_t* src, ptrdiff_t srcPitch, int width, int height,
                   uint16_t key) {
    CopyRows<true>(dst, dstPitch, src, srcPitch, width, height, key);
}

}  // namespace blit
