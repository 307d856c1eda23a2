#include "platform/sdl/FrameChanges.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstddef>
#include <cstring>


namespace platform {
namespace sdl {
namespace {

// A rectangle in tiles, ends exclusive.
struct TileRect {
    int x0, y0, x1, y1;
    int Area() const { return (x1 - x0) * (y1 - y0); }
};

TileRect Union(const TileRect& a, const TileRect& b) {
    return TileRect{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Overlapping or side by side, corners included.
bool Touch(const TileRect& a, const TileRect& b) {
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

// Compares a row of the frame with the shown one tile by tile and copies
// the tiles that differ into it; tiles in `known` (already found changed in
// this band) are copied without a look. Gives the changed tiles as bits.
uint64_t TakeChangedTiles(uint16_t* shown, const uint16_t* now, int width, int tileW, uint64_t known) {
    uint64_t mask = known;
    int t = 0, x = 0;
#if defined(__SSE2__)
    if (tileW == 16)
        for (; x + 16 <= width; ++t, x += 16) {
            __m128i* was = reinterpret_cast<__m128i*>(shown + x);
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(now + x));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(now + x + 8));
            if (!(known >> t & 1)) {
                const __m128i same = _mm_and_si128(_mm_cmpeq_epi16(a, _mm_loadu_si128(was)),
                                                   _mm_cmpeq_epi16(b, _mm_loadu_si128(was + 1)));
                if (_mm_movemask_epi8(same) == 0xFFFF)
                    continue;
                mask |= uint64_t{1} << t;
            }
            _mm_storeu_si128(was, a);
            _mm_storeu_si128(was + 1, b);
        }
#endif
    for (; x < width; ++t, x += tileW) {
        const size_t bytes = static_cast<size_t>(std::min(tileW, width - x)) * 2;
        if (!(known >> t & 1)) {
            if (std::memcmp(shown + x, now + x, bytes) == 0)
                continue;
            mask |= uint64_t{1} << t;
        }
        std::memcpy(shown + x, now + x, bytes);
    }
    return mask;
}

// Joins every pair of rectangles that touch, until none does.
void JoinTouching(std::vector<TileRect>* rects) {
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < rects->size(); ++i)
            for (size_t j = i + 1; j < rects->size(); ++j)
                if (Touch((*rects)[i], (*rects)[j])) {
                    (*rects)[i] = Union((*rects)[i], (*rects)[j]);
                    rects->erase(rects->begin() + static_cast<ptrdiff_t>(j));
                    --j;
                    joined = true;  // the grown one may touch those already passed
                }
    }
}

}  // namespace

int FindChangedRects(const uint16_t* pixels, int pitch, int width, int height, std::vector<uint16_t>* shown,
                     ScreenRect* rects, std::vector<ScreenRect>* parts) {
    const size_t row = static_cast<size_t>(width);
    const size_t size = row * static_cast<size_t>(height);
    if (parts)
        parts->clear();
    if (width <= 0 || height <= 0)
        return 0;
    if (shown->size() != size) {
        shown->resize(size);
        for (int y = 0; y < height; ++y)
            std::memcpy(&(*shown)[row * y], pixels + static_cast<ptrdiff_t>(y) * pitch, row * 2);
        rects[0] = ScreenRect{0, 0, width, height};
        if (parts)
            parts->assign(1, rects[0]);
        return 1;
    }
    // At most 64 columns of tiles, so a row's changes fit in one mask.
    const int tileW = std::max(kTileSize, (width + 63) / 64);
    const int columns = (width + tileW - 1) / tileW;
    const int bands = (height + kTileSize - 1) / kTileSize;
    const uint64_t allTiles = columns == 64 ? ~uint64_t{0} : (uint64_t{1} << columns) - 1;
    // Rectangles still open to the band below; past a few dozen (a frame
    // changed in a scatter) one bounding box serves. Plain statics, emptied
    // at each call, so no frame allocates them again: the game presents on
    // its one thread.
    static std::vector<TileRect> found, runs;
    found.clear();
    runs.clear();
    const size_t kMaxOpen = 64;
    // The runs of changed tiles, kept while there are few enough that
    // drawing them one by one pays; runs[open..] reach the band above.
    const size_t kMaxRuns = 256;
    bool keepRuns = parts != nullptr;
    size_t open = 0;
    for (int band = 0; band < bands; ++band) {
        uint64_t mask = 0;
        const int yEnd = std::min(height, (band + 1) * kTileSize);
        for (int y = band * kTileSize; y < yEnd; ++y) {
            uint16_t* was = &(*shown)[row * y];
            const uint16_t* now = pixels + static_cast<ptrdiff_t>(y) * pitch;
            // Most rows of a still screen are equal: memcmp says so fastest;
            // once every tile of the band changed, the rest is only copied.
            if (mask == allTiles)
                std::memcpy(was, now, row * 2);
            else if (std::memcmp(was, now, row * 2) != 0)
                mask = TakeChangedTiles(was, now, width, tileW, mask);
        }
        // Each run of changed tiles joins the rectangles it touches above.
        const size_t openEnd = runs.size();
        for (int t = 0; t < columns;) {
            if (!(mask >> t & 1)) {
                ++t;
                continue;
            }
            int e = t;
            while (e < columns && (mask >> e & 1))
                ++e;
            TileRect run{t, band, e, band + 1};
            if (keepRuns) {
                // The same run in the band above grows down; any other is new.
                size_t same = open;
                while (same < openEnd && (runs[same].x0 != t || runs[same].x1 != e))
                    ++same;
                if (same < openEnd)
                    runs[same].y1 = band + 1;
                else
                    runs.push_back(run);
                keepRuns = runs.size() <= kMaxRuns;
            }
            size_t into = found.size();
            for (size_t i = 0; i < found.size(); ++i) {
                if (!Touch(found[i], run))
                    continue;
                if (into == found.size()) {
                    found[i] = Union(found[i], run);
                    into = i;
                } else {
                    found[into] = Union(found[into], found[i]);
                    found.erase(found.begin() + static_cast<ptrdiff_t>(i));
                    --i;
                }
            }
            if (into == found.size())
                found.push_back(run);
            if (found.size() > kMaxOpen) {
                TileRect box = found[0];
                for (const TileRect& r : found)
                    box = Union(box, r);
                found.assign(1, box);
            }
            t = e;
        }
        // The runs this band did not continue are closed.
        if (keepRuns)
            open = static_cast<size_t>(
                std::partition(runs.begin() + static_cast<ptrdiff_t>(open), runs.end(),
                               [band](const TileRect& r) { return r.y1 != band + 1; }) -
                runs.begin());
    }
    if (found.empty())
        return 0;
    JoinTouching(&found);
    // Too many: join the pair that adds the least area, until few enough.
    while (found.size() > static_cast<size_t>(kMaxChangedRects)) {
        size_t bi = 0, bj = 1;
        int best = -1;
        for (size_t i = 0; i < found.size(); ++i)
            for (size_t j = i + 1; j < found.size(); ++j) {
                const int extra = Union(found[i], found[j]).Area() - found[i].Area() - found[j].Area();
                if (best < 0 || extra < best) {
                    best = extra;
                    bi = i;
                    bj = j;
                }
            }
        found[bi] = Union(found[bi], found[bj]);
        found.erase(found.begin() + static_cast<ptrdiff_t>(bj));
        JoinTouching(&found);
    }
    // Most of the frame: the whole of it in one, as a full present.
    int area = 0;
    for (const TileRect& r : found)
        area += r.Area();
    auto pixelsOf = [&](const TileRect& r) {
        const int x0 = r.x0 * tileW, y0 = r.y0 * kTileSize;
        return ScreenRect{x0, y0, std::min(width, r.x1 * tileW) - x0, std::min(height, r.y1 * kTileSize) - y0};
    };
    if (area * 4 >= columns * bands * 3) {
        rects[0] = ScreenRect{0, 0, width, height};
        if (parts)
            parts->assign(1, rects[0]);
        return 1;
    }
    int n = 0;
    for (const TileRect& r : found)
        rects[n++] = pixelsOf(r);
    if (parts) {
        if (keepRuns)
            for (const TileRect& r : runs)
                parts->push_back(pixelsOf(r));
        else
            parts->assign(rects, rects + n);
    }
    return n;
}

}  // namespace sdl
}  // namespace platform
