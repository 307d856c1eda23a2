// The drawing device: the back buffer every scene and widget draws into, the
// frame's drawing state (an origin added to every position and four clip
// edges, with stacks to save and restore them) and the present that shows
// the frame on the display.
//
// Clip edges are in local coordinates, the same as the positions passed to
// the draw calls before the origin is added. Left and top are the first
// visible column and row; right and bottom the first ones cut away. An edge
// at or below kClipUnset is unset (no limit on that side).
#pragma once

#include "engine/core/Array.h"
#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/gfx/Surface.h"

namespace platform {
struct Window;
}

constexpr int kClipUnset = -65535;

// A local rectangle, right and bottom exclusive, that a draw can reach.
struct DrawArea {
    long long left, top, right, bottom;
    // True when nothing whose top-left pixel is (x, y) can lie inside,
    // whatever its size.
    bool MissesFrom(long long x, long long y) const { return x >= right || y >= bottom; }
    // True when no pixel of the w x h rectangle at (x, y) lies inside.
    bool Misses(long long x, long long y, long long w, long long h) const {
        const long long firstColumn = x > left ? x : left, endColumn = x + w < right ? x + w : right;
        const long long firstRow = y > top ? y : top, endRow = y + h < bottom ? y + h : bottom;
        return firstColumn >= endColumn || firstRow >= endRow;
    }
};

// The display part of the device: sets the display up on the game window and
// hands it the finished frames.
class DisplayDevice {
public:
    DisplayDevice();
    virtual ~DisplayDevice();
    DisplayDevice(const DisplayDevice&) = delete;
    DisplayDevice& operator=(const DisplayDevice&) = delete;

    // 640 x 480 on the window (doubled: shown 2 x 2). 1, or 0 with no display.
    int Init(platform::Window* window, int doubled);
    // Copies the frame to the display and waits until it is taken. Without a
    // display nothing is shown. True when the display took it.
    bool ShowFrame(const SurfaceBase& frame);
    int IsReady() const { return m_ready; }

protected:
    int m_width;
    int m_height;

private:
    int m_ready;
};

class Gf2D : public DisplayDevice {
public:
    Gf2D();
    ~Gf2D() override;

    // The back buffer on the window: its client size, halved when doubled.
    // 1 ready, 0 failed (logged). May be called again.
    int Create(platform::Window* window, int doubled);
    // Frees the stacks and the back buffer; origin and clip keep their values. 1.
    int Destroy();
    platform::Window* GetWindow() const { return m_window; }

    // Draws all of s (DrawSurfaceRect from (0, 0) at its size).
    int DrawSurface(const Surface* s, int x, int y, int useKey, const Color& keyColour, int alphaEnable,
                    float alpha);
    // Draws (srcX, srcY, w, h) of s at (x, y) after origin and clip; the
    // blitter cuts the rest (SurfaceBase::Blit). A null surface or a negative
    // visible size draws nothing and answers 1.
    int DrawSurfaceRect(const Surface* s, int srcX, int srcY, int w, int h, int x, int y, int useKey,
                        const Color& keyColour, int alphaEnable, float alpha);
    // Many pieces of one picture (a font's glyphs) drawn as DrawSurfaceRect
    // draws them with useKey 1 and the given key and alpha, with what that
    // works out for every piece (the reach, the path, the kernel's set-up)
    // worked out once. Only where that draw is a plain keyed copy (no alpha
    // plane, no fading, not the additive mode, not the magenta key, not the
    // back buffer as its own source) is it Usable; elsewhere the caller
    // draws through DrawSurfaceRect. It holds the device's origin and clip as
    // they were when it was made: it lives only while neither changes.
    class KeyedCopies {
    public:
        KeyedCopies(Gf2D& g, const Surface& s, const Color& key, int alphaEnable, float alpha);
        bool Usable() const { return m_usable; }
        // DrawSurfaceRect(s, srcX, srcY, w, h, x, y, 1, key, alphaEnable, alpha), pixel for pixel.
        void Draw(int srcX, int srcY, int w, int h, int x, int y) const;

    private:
        bool m_usable = false;
        DrawArea m_area{0, 0, 0, 0};
        long long m_originX = 0, m_originY = 0;
        uint16_t* m_dst = nullptr;
        int m_dstPitch = 0;
        const uint16_t* m_src = nullptr;
        int m_srcPitch = 0, m_srcWidth = 0, m_srcHeight = 0;
        uint16_t m_key = 0;
    };
    // The local rectangle drawing can reach (the back buffer under the origin,
    // narrowed by the clip edges that are set). Kept between draws and worked
    // out again after the origin, the clip or the back buffer changed.
    const DrawArea& GetDrawArea() const {
        const KeptArea& kept = m_keptArea;
        return kept.stale ? WorkOutDrawArea() : kept.area;
    }
    // True when drawing w x h pixels at local (x, y) changes nothing.
    bool MissesTarget(long long x, long long y, long long w, long long h) const {
        return GetDrawArea().Misses(x, y, w, h);
    }
    // w x h pixels at (x, y) after origin and clip. 1.
    int FillRect(int x, int y, int w, int h, Color colour);
    // The whole back buffer, ignoring origin and clip. 1.
    int Clear(Color colour);
    // Shows the frame. 0 (and a message box, nothing shown) when a stack is
    // not empty; else 1, also when there is no display.
    int Present();
    // 0 plain, 1 additive, kept by the back buffer's context until changed.
    // 1 for 0 and 1, else 0 (the value is kept either way).
    int SetBlendMode(int mode);

    int AreStacksEmpty() const;
    int PushOrigin();  // 1
    int PopOrigin();   // 0 and no change when empty
    int PushClip();    // 1
    int PopClip();     // 0 and no change when empty
    int PushState();   // origin, then clip
    int PopState();    // origin, then clip only when the origin popped

    // origin += v; with moveClip every edge that is not exactly kClipUnset
    // becomes trunc(edge - v) first, so the clip stays put on the screen.
    const Vec2& Translate(const Vec2& v, int moveClip);
    // As Translate by v - origin, then origin = v.
    const Vec2& SetOrigin(const Vec2& v, int moveClip);
    const Vec2& GetOrigin() const { return m_origin; }

    void SetClip(int left, int top, int right, int bottom);
    void ResetClip();
    void SetClipLeft(int v) { SetClip(v, m_clip.top, m_clip.right, m_clip.bottom); }
    void SetClipTop(int v) { SetClip(m_clip.left, v, m_clip.right, m_clip.bottom); }
    void SetClipRight(int v) { SetClip(m_clip.left, m_clip.top, v, m_clip.bottom); }
    void SetClipBottom(int v) { SetClip(m_clip.left, m_clip.top, m_clip.right, v); }
    // Left/top: when v is set and above the edge (an unset edge is below
    // every v). Right/bottom: when v is set and the edge is unset or above v.
    void IntersectClipLeft(int v);
    void IntersectClipTop(int v);
    void IntersectClipRight(int v);
    void IntersectClipBottom(int v);
    int GetClipLeft() const { return m_clip.left; }
    int GetClipTop() const { return m_clip.top; }
    int GetClipRight() const { return m_clip.right; }
    int GetClipBottom() const { return m_clip.bottom; }

    // The back buffer, for scenes that copy the screen; every draw is made
    // on it when it comes. Its size is the device's: set by Create and
    // Destroy alone.
    Surface* GetBackBuffer() { return &m_backBuffer; }
    const Surface* GetBackBuffer() const { return &m_backBuffer; }
    int GetWidth() const { return m_backBuffer.GetWidth(); }
    int GetHeight() const { return m_backBuffer.GetHeight(); }

private:
    // The four cuts of a local rectangle against the clip; false when the
    // visible size is negative.
    struct Cut {
        long long left, top, visibleWidth, visibleHeight;
    };
    bool CutToClip(long long x, long long y, long long w, long long h, Cut* cut) const;
    const DrawArea& WorkOutDrawArea() const;
    void AreaChanged() { m_keptArea.stale = true; }

    // The four clip edges are kept, pushed and popped together (and read in
    // one go where every draw looks at them).
    struct ClipEdges {
        int left, top, right, bottom;
    };

    platform::Window* m_window;
    Surface m_backBuffer;
    Array<Vec2> m_originStack;
    Array<ClipEdges> m_clipStack;
    Vec2 m_origin;
    ClipEdges m_clip;
    // Read on every draw, so kept in one plain block.
    struct KeptArea {
        DrawArea area;
        bool stale;
    };
    mutable KeptArea m_keptArea;
};
