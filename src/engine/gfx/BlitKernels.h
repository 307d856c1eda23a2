// Row kernels of the blitters. SurfaceBase::Blit and BlitAdditive cut the
// rectangles and choose the path once per blit; RunBlit then runs one
// specialised loop over the rows. Every kernel gives exactly the pixels of
// the per-pixel blend-table loop (see BlendTable.h):
//   plain,    level 63:    d = s
//   plain,    level 1..62: c = min(max, T[l][s.c] + T[64 - l][d.c])
//   additive, level 1..63: c = min(max, d.c + T[l][s.c])
// per channel c (red 5 bits at 11, green 6 bits at 5, blue 5 bits at 0);
// a pixel equal to the key (when keyed) and levels <= 0 or >= 64 are skipped.
#pragma once

#include <cstddef>
#include <cstdint>

namespace blit {

enum class BlitKind {
    Copy,    // opaque copy (keyed: key-coloured source pixels are skipped)
    Const,   // one level for every pixel
    Plane,   // the level of each pixel comes from its plane byte
};

struct BlitJob {
    BlitKind kind = BlitKind::Copy;
    bool additive = false;
    bool keyed = false;
    uint16_t key = 0;
    int level = 0;                      // Const: the level
    int scale = 0;                      // Plane: 1..256 gives level (byte * scale) >> 8
    const uint8_t* levelMap = nullptr;  // Plane, when scale is 0: 256 levels by byte; null = the byte

    uint16_t* dst = nullptr;
    int dstPitch = 0;                   // in pixels
    const uint16_t* src = nullptr;
    int srcPitch = 0;                   // in pixels
    const uint8_t* plane = nullptr;     // Plane: the bytes under src
    int planePitch = 0;
    int width = 0;
    int height = 0;
};

// Draws the job. Source and target may be the same block: copies then behave
// as if the source rectangle was read first, blends run pixel by pixel in
// row order, reading what earlier pixels wrote.
void RunBlit(const BlitJob& job);

// The rows of a keyed copy whose source and target do not overlap, drawn as
// RunBlit draws a keyed Copy job, without its checks. Pitches in pixels.
void CopyKeyedRows(uint16_t* dst, ptrdiff_t dstPitch, const uint16_t* src, ptrdiff_t srcPitch, int width, int height,
                   uint16_t key);

// One pixel of the table loop at a level in 1..63 (used for row tails and by
// the in-order path).
uint16_t BlendPixel(uint16_t s, uint16_t d, int level);
uint16_t AddPixel(uint16_t s, uint16_t d, int level);

}  // namespace blit
