// A slow blitter written line by line from the blit rules, used to check the
// fast one: cuts, path choice, key test, level rules and the blend table,
// one pixel at a time with no shortcuts.
#pragma once

#include <cstdint>
#include <vector>

struct RefImage {
    int w = 0;
    int h = 0;
    std::vector<uint16_t> px;      // w * h, empty for a pixel-less surface
    bool hasPlane = false;
    std::vector<uint8_t> plane;    // w * h when hasPlane
};

inline long long RefTrunc(float f) {
    if (f != f) return 0;
    if (f >= 2147483648.0f) return 2147483647LL;
    if (f < -2147483648.0f) return -2147483648LL;
    return static_cast<long long>(f);
}

inline int RefTable(int level, int v) { return (v * level + 32) / 64; }

inline uint16_t RefToRGB565(uint32_t colour) {
    uint32_t r = (colour >> 16) & 255, g = (colour >> 8) & 255, b = colour & 255;
    return static_cast<uint16_t>((r >> 3) * 2048 + (g >> 2) * 32 + (b >> 3));
}

// One pixel of the table loop: the new destination for source s over d at
// the given level (levels <= 0 or >= 64 leave d).
inline uint16_t RefPixel(uint16_t s, uint16_t d, long long level, bool additive) {
    if (level <= 0 || level >= 64) return d;
    int l = static_cast<int>(level);
    int sr = s >> 11, sg = (s >> 5) & 63, sb = s & 31;
    int dr = d >> 11, dg = (d >> 5) & 63, db = d & 31;
    int r, g, b;
    if (additive) {
        r = dr + RefTable(l, sr);
        g = dg + RefTable(l, sg);
        b = db + RefTable(l, sb);
    } else if (l == 63) {
        return s;
    } else {
        r = RefTable(l, sr) + RefTable(64 - l, dr);
        g = RefTable(l, sg) + RefTable(64 - l, dg);
        b = RefTable(l, sb) + RefTable(64 - l, db);
    }
    if (r > 31) r = 31;
    if (g > 63) g = 63;
    if (b > 31) b = 31;
    return static_cast<uint16_t>(r << 11 | g << 5 | b);
}

inline int ReferenceBlit(RefImage& T, const RefImage& S, int srcX_, int srcY_, int w_, int h_, int x_, int y_,
                         int useKey, uint32_t keyColour, int alphaEnable, float alpha, bool additive) {
    if (((keyColour & 0xFFFFFFu) << 8) == 0xFF00FF00u) return 0;
    if (T.px.empty() || S.px.empty()) return 1;
    float factor = 1.0f;
    if (S.hasPlane) {
        if (alphaEnable) factor = alpha;
        alphaEnable = 1;
    }
    long long x = x_, y = y_, srcX = srcX_, srcY = srcY_, w = w_, h = h_;
    long long dR = x + w, dB = y + h, sR = srcX + w, sB = srcY + h;
    if (x > T.w || y > T.h || x + w < 0 || y + h < 0) return 1;
    if (x + w > T.w) { dR = T.w; sR = srcX + T.w - x; }
    if (x < 0) { srcX -= x; x = 0; }
    if (y + h > T.h) { sB -= (y + h - T.h); dB = T.h; }
    if (y < 0) { srcY -= y; y = 0; }
    if (srcX < 0) { x += -srcX; srcX = 0; }
    if (srcY < 0) { y += -srcY; srcY = 0; }
    if (sR > S.w) sR = S.w;
    if (sB > S.h) sB = S.h;
    (void)dR;
    (void)dB;
    const uint16_t key = RefToRGB565(keyColour);
    bool opaque = false, opaqueKeyed = false;
    if (!alphaEnable) {
        opaque = true;
        opaqueKeyed = useKey == 1;
    } else if (alpha == 1.0f && !S.hasPlane) {
        opaque = true;
        opaqueKeyed = useKey != 0;
    }
    for (long long i = 0; i < sB - srcY; ++i) {
        for (long long j = 0; j < sR - srcX; ++j) {
            uint16_t s = S.px[(srcY + i) * S.w + srcX + j];
            uint16_t& d = T.px[(y + i) * T.w + x + j];
            if (opaque) {
                if (opaqueKeyed && s == key) continue;
                d = s;
                continue;
            }
            if (useKey != 0 && s == key) continue;
            long long level;
            if (S.hasPlane) {
                long long a = S.plane[(srcY + i) * S.w + srcX + j];
                level = factor == 1.0f ? a : (a * RefTrunc(factor * 256)) >> 8;
            } else {
                level = RefTrunc(alpha * 64);
            }
            d = RefPixel(s, d, level, additive);
        }
    }
    return 1;
}
