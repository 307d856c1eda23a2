// What the drawing device knows about its back buffer between draws: that it
// holds one full-screen picture (an opaque copy of a source surface that
// covered every pixel) except in the tiles drawn over since. Scenes begin
// most frames with such a picture (a menu's backdrop, the play scene's
// frozen background, the picture behind a dialog); when the next frame
// begins with the same copy of the same, unchanged source, only the tiles
// drawn over need copying again, and the back buffer ends up with exactly
// the pixels of the full copy.
//
// Stale when the source changed (its version), when the back buffer was
// written by anyone but the device (its version), or when the back buffer
// was made again; tests/gfx/BackdropMemoryTest.cpp draws frames through the
// device and compares them with the same draws made afresh, pixel by pixel.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/gfx/BlitKernels.h"

class SurfaceBase;

class BackdropMemory {
public:
    static constexpr int kTile = 16;  // pixels a side

    // Nothing known.
    void Forget();
    // The copy `job` of src (its whole target, unkeyed) has just been made
    // on target: target now holds that picture everywhere.
    void Remember(const SurfaceBase* src, const blit::BlitJob& job, const SurfaceBase& target);
    // True when target still holds the picture that the copy `job` of src
    // would make, but for the tiles drawn over.
    bool Holds(const SurfaceBase* src, const blit::BlitJob& job, const SurfaceBase& target) const;
    // The device drew the rectangle (right and bottom exclusive, any values)
    // on target, whose version was `before` until then.
    void Drew(long long left, long long top, long long right, long long bottom, uint64_t before,
              const SurfaceBase& target);
    // Copies the tiles drawn over from the remembered picture (the rest
    // already holds it), through target's RunCopyJob; `job` is the copy that
    // Holds answered true for.
    void CopyDrawnTiles(const blit::BlitJob& job, SurfaceBase* target) const;
    // Pixels CopyDrawnTiles copies (for the benchmarks and tests).
    long long DrawnPixels() const;

private:
    bool m_known = false;
    const SurfaceBase* m_src = nullptr;  // compared, never followed
    uint64_t m_srcVersion = 0;
    const uint16_t* m_srcPixels = nullptr;
    int m_srcPitch = 0;
    uint64_t m_targetVersion = 0;
    int m_width = 0, m_height = 0;
    int m_columns = 0, m_rows = 0;  // tiles
    std::vector<uint8_t> m_drawn;   // a byte a tile, rows of tiles top first
    int m_drawnCount = 0;
};
