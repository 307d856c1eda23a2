#include "platform/sdl/FrameScaler.h"

#include <pixman.h>

#if defined(__SSE2__)
#include <emmintrin.h>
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

#if defined(__SSE2__)
// Eight RGB565 pixels widened into two registers of four 32-bit pixels each.
inline void Widen8(const uint16_t* s, __m128i* lo, __m128i* hi) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    const __m128i r = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(p, 8), _mm_set1_epi16(0xF8)), _mm_srli_epi16(p, 13));
    const __m128i g = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(p, 3), _mm_set1_epi16(0xFC)),
                                   _mm_and_si128(_mm_srli_epi16(p, 9), _mm_set1_epi16(0x03)));
    const __m128i b = _mm_or_si128(_mm_and_si128(_mm_slli_epi16(p, 3), _mm_set1_epi16(0xF8)),
                                   _mm_and_si128(_mm_srli_epi16(p, 2), _mm_set1_epi16(0x07)));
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

// Window rows bandFirst..bandEnd - 1 of the filtered picture (counted from
// its top). The frame rows those rows sample are widened first by our own
// kernel: pixman's bilinear filter has fast paths from 32-bit pixels only
// (from RGB565 it takes tens of times longer).
bool ScaleFilteredBand(const uint16_t* src, int srcPitch, int width, int height, uint8_t* dst, int dstPitch, int dstW,
                       int dstH, const ScreenRect& rect, int bandFirst, int bandEnd) {
    if (width <= 0 || height <= 0 || rect.w <= 0 || rect.h <= 0 || rect.x < 0 || rect.y < 0 ||
        rect.x + rect.w > dstW || rect.y + rect.h > dstH || dstPitch % 4 != 0 || bandFirst < 0 ||
        bandEnd > rect.h || bandFirst >= bandEnd)
        return false;
    // Window row j samples frame rows around (j + 0.5) * height / rect.h -
    // 0.5: those of the band, with a row to spare each side.
    const long long h = rect.h;
    const int rowFirst = std::max(0, static_cast<int>(bandFirst * static_cast<long long>(height) / h) - 2);
    const int rowLast = std::min(height - 1, static_cast<int>(bandEnd * static_cast<long long>(height) / h) + 2);
    // Rows outside the band are never sampled.
    thread_local std::vector<uint32_t> wide;
    wide.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = rowFirst; y <= rowLast; ++y)
        WidenRow1(src + static_cast<ptrdiff_t>(y) * srcPitch, width, &wide[static_cast<size_t>(y) * width]);
    pixman_image_t* from = pixman_image_create_bits(PIXMAN_x8r8g8b8, width, height, wide.data(), width * 4);
    pixman_image_t* to =
        pixman_image_create_bits(PIXMAN_x8r8g8b8, dstW, dstH, reinterpret_cast<uint32_t*>(dst), dstPitch);
    bool done = false;
    if (from && to) {
        // The transform takes window pixels back to frame pixels.
        pixman_transform_t t;
        pixman_transform_init_scale(&t, pixman_double_to_fixed(static_cast<double>(width) / rect.w),
                                    pixman_double_to_fixed(static_cast<double>(height) / rect.h));
        pixman_image_set_transform(from, &t);
        pixman_image_set_filter(from, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        pixman_image_set_repeat(from, PIXMAN_REPEAT_PAD);
        // The source offset is in window pixels, before the transform: a
        // band continues the whole picture exactly.
        pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, to, 0, bandFirst, 0, 0, rect.x, rect.y + bandFirst,
                                 rect.w, bandEnd - bandFirst);
        done = true;
    }
    if (from)
        pixman_image_unref(from);
    if (to)
        pixman_image_unref(to);
    return done;
}

}  // namespace

bool ScaleFiltered(const uint16_t* src, int srcPitch, int width, int height, uint8_t* dst, int dstPitch, int dstW,
                   int dstH, const ScreenRect& rect) {
    return ScaleFilteredBand(src, srcPitch, width, height, dst, dstPitch, dstW, dstH, rect, 0, rect.h);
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

bool ScaleFrameRows(const uint16_t* src, int srcPitch, int width, int height, int firstRow, int lastRow,
                    uint8_t* dst, int dstPitch, int dstW, int dstH, const ScreenRect& rect, ScreenRect* written) {
    if (firstRow < 0 || lastRow >= height || firstRow > lastRow)
        return false;
    const int factor = WholeFactor(width, height, rect);
    if (factor != 0) {
        if (rect.x < 0 || rect.y < 0 || rect.x + rect.w > dstW || rect.y + rect.h > dstH)
            return false;
        ScaleWhole(src + static_cast<ptrdiff_t>(firstRow) * srcPitch, srcPitch, width, lastRow - firstRow + 1, factor,
                   dst + static_cast<ptrdiff_t>(rect.y + firstRow * factor) * dstPitch +
                       static_cast<ptrdiff_t>(rect.x) * 4,
                   dstPitch);
        *written = ScreenRect{rect.x, rect.y + firstRow * factor, rect.w, (lastRow - firstRow + 1) * factor};
        return true;
    }
    // Window row j samples the frame around row (j + 0.5) * height / rect.h
    // - 0.5, from the row below that to the row above: the band of window
    // rows that sample a changed row, with a row to spare each side.
    const long long h = rect.h;
    int first = static_cast<int>((firstRow - 1) * h / height) - 1;
    int end = static_cast<int>(((lastRow + 2) * h + height - 1) / height) + 1;
    first = first < 0 ? 0 : first;
    end = end > rect.h ? rect.h : end;
    if (!ScaleFilteredBand(src, srcPitch, width, height, dst, dstPitch, dstW, dstH, rect, first, end))
        return false;
    *written = ScreenRect{rect.x, rect.y + first, rect.w, end - first};
    return true;
}

}  // namespace sdl
}  // namespace platform
