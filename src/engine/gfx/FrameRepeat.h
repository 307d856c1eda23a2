// What the drawing device knows about a frame that repeats the last one.
// Scenes draw every frame afresh, and on a still screen each frame makes the
// same draws from the same, unchanged pictures as the one before. A frame
// whose first draw covers the whole back buffer opaquely ends the same
// whatever the back buffer held, so when the next frame makes exactly its
// draws on a back buffer nobody touched since, the back buffer already holds
// the result: the draws are only recorded, not made. Where a few draws
// differ (a clock, an animated sprite; with as many draws as the last frame
// each is set against the one at its place, else the same draws at the start
// and at the end are matched and all between differ), a pixel that no
// differing draw reaches, old or new, is made by the same draws in the same
// order as before and keeps its value: only the tiles the differing draws
// reach are drawn again, every draw of the frame cut to them. When that is
// most of the screen, a draw reads the back buffer, the frame grows far
// longer, someone asks for the back buffer, or a surface a held-back draw
// reads (or the back buffer) is about to change, the held-back draws are
// made in full, in order. Every pixel ends as if each draw had been made
// when it came.
//
// Stale when a source's version changes (compared draw by draw), when the
// back buffer's version moved past the one its last frame left (someone
// wrote into it), or when the last frame did not begin with a covering draw;
// tests/gfx/FrameRepeatTest.cpp and tests/e2e/BackdropFramesE2ETest.cpp
// draw the same frames with the memory on and off and compare every pixel.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/gfx/BlitKernels.h"
#include "engine/gfx/Surface.h"

// One draw on the back buffer as it reaches the pixels: a planned blit (its
// cuts made) or a fill of a rectangle (right and bottom exclusive).
struct DeviceDraw {
    enum class Kind : uint8_t { kBlit, kFill, kClear };
    Kind kind = Kind::kBlit;
    uint16_t colour = 0;              // kFill, kClear: RGB565
    const SurfaceBase* src = nullptr; // kBlit: compared, and read only while its version holds
    uint64_t srcVersion = 0;
    blit::BlitJob job;                // kBlit; its level map is the draw's own (below)
    int left = 0, top = 0, right = 0, bottom = 0;  // kFill
};

class FrameRepeat : public SurfaceWriteListener {
public:
    FrameRepeat() = default;
    ~FrameRepeat();
    FrameRepeat(const FrameRepeat&) = delete;
    FrameRepeat& operator=(const FrameRepeat&) = delete;

    // Makes a draw for real on the back buffer: Gf2D's own drawing.
    class Painter {
    public:
        virtual void Paint(const DeviceDraw& d, const uint8_t* levelMap) = 0;
        // The same draw, only its pixels inside [left, right) x [top, bottom).
        virtual void PaintPart(const DeviceDraw& d, const uint8_t* levelMap, int left, int top, int right,
                               int bottom) = 0;

    protected:
        ~Painter() = default;
    };

    // Where held-back draws are made, and on which surface. Forgets all.
    void Attach(Painter* painter, const SurfaceBase* target);
    // Nothing known: the next frame is drawn for real.
    void Forget();
    void SetEnabled(bool on);
    bool IsEnabled() const { return m_enabled; }

    // Called with every draw before it is made; levelMap is the blit's level
    // map when its job uses one. True: the draw repeats the last frame's and
    // is held back (not to be made now). False: make it now (any draws held
    // back before it have just been made).
    bool HoldBack(const DeviceDraw& d, const uint8_t* levelMap);
    // Called after a draw was made for real, with the target's version just
    // before it.
    void Made(uint64_t before);
    // Makes every draw held back so far; the rest of the frame is drawn for
    // real.
    void CatchUp();
    // The frame ends (before it is shown): any draws held back whose frame
    // came out shorter than the last are made, and the frame's draws become
    // the last frame's.
    void EndFrame();

    // Frames so far whose every draw was held back, and those drawn again
    // only where their draws differed (for tests and benchmarks).
    long long GetRepeatedFrames() const { return m_repeatedFrames; }
    long long GetPartlyRepeatedFrames() const { return m_partlyRepeatedFrames; }

    void BeforeSurfaceWrite(const SurfaceBase& s) override;

private:
    struct Frame {
        std::vector<DeviceDraw> draws;
        std::vector<std::array<uint8_t, 256>> levelMaps;  // by the draws' job.levelMap order
        std::vector<int> levelMapOf;                      // -1, or the draw's index in levelMaps
        void Clear() {
            draws.clear();
            levelMaps.clear();
            levelMapOf.clear();
        }
        void Add(const DeviceDraw& d, const uint8_t* levelMap);
        const uint8_t* LevelMap(size_t i) const {
            return levelMapOf[i] < 0 ? nullptr : levelMaps[static_cast<size_t>(levelMapOf[i])].data();
        }
    };
    // Whether draw `now` of this frame repeats draw `last` of the last one.
    bool Repeats(size_t now, size_t last) const;
    // The draws of each frame that are not matched in the other.
    void FindDifferences();
    void StopHolding();
    // Draws the frame held back again where its differing draws reach; false
    // (nothing drawn) where that is most of the screen.
    bool PaintDifferences();

    Painter* m_painter = nullptr;
    const SurfaceBase* m_target = nullptr;
    bool m_enabled = true;
    Frame m_last, m_now;
    bool m_lastCovers = false;       // the last frame is a record of the whole picture
    uint64_t m_lastEndVersion = 0;   // the target's version when it ended
    bool m_frameBegun = false;
    bool m_holding = false;          // every draw of this frame so far held back
    size_t m_held = 0;               // how many of m_now's draws were held back
    std::vector<size_t> m_differingLast, m_differingNow;  // FindDifferences' draws
    bool m_nowCovers = false;        // this frame began with a covering draw, nobody else wrote since
    uint64_t m_runningVersion = 0;   // the target's version after this frame's last draw made
    bool m_madeAny = false;          // a draw of this frame was made
    long long m_repeatedFrames = 0;
    long long m_partlyRepeatedFrames = 0;
    std::vector<uint8_t> m_damage;   // PaintDifferences' tiles, kept for their memory
};
