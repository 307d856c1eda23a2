// Off-screen pictures: RGB565 pixels in plain memory (rows top first, no
// padding), optionally with an alpha plane of one byte per pixel holding 64
// levels (0 transparent .. 63 opaque). Loaded pictures, the drawing device's
// back buffer, glyph sheets and work surfaces are all Surfaces. Their memory
// comes from the platform's pixel memory; nothing here touches the display,
// so surfaces outlive it and work headless.
#pragma once

#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/gfx/BlitKernels.h"

class GC;
class String;

// A blit with its rectangles cut and its path chosen (SurfaceBase::PlanBlit),
// ready to run on the surface that planned it. Not to be copied: the job may
// point at the level map.
struct BlitPlan {
    blit::BlitJob job;      // width or height 0: nothing to draw
    uint8_t levelMap[256];  // the plane's levels for a factor above 1
    BlitPlan() = default;
    BlitPlan(const BlitPlan&) = delete;
    BlitPlan& operator=(const BlitPlan&) = delete;
};

// Largest surface in pixels; bigger requests fail like a failed allocation.
constexpr long long kMaxSurfacePixels = 64LL * 1024 * 1024;

class SurfaceBase {
public:
    SurfaceBase();
    virtual ~SurfaceBase();
    SurfaceBase(const SurfaceBase&) = delete;
    SurfaceBase& operator=(const SurfaceBase&) = delete;

    // A w x h block of black pixels (any previous content is dropped). 1, or 0
    // with no pixels and size 0 x 0 (w or h <= 0, too big, out of memory).
    int Create(int w, int h);
    // The same block with its pixels left as the allocator gives them, for a
    // reader that writes every pixel before anything reads one.
    int CreateUncleared(int w, int h);

    // Draws the rectangle (srcX, srcY, w, h) of src with its top-left at
    // (x, y) of this surface: an opaque copy, a constant alpha (alphaEnable)
    // or src's alpha plane (always used when src has one, scaled by alpha
    // when alphaEnable). useKey skips source pixels of keyColour. Both
    // rectangles are cut to both surfaces. 0 (nothing drawn) for the key
    // colour magenta, else 1. Source and target may be the same surface.
    int Blit(const SurfaceBase* src, int srcX, int srcY, int w, int h, int x, int y, int useKey,
             const Color& keyColour, int alphaEnable, float alpha);
    // The same, but blended pixels add the source to the target (saturating);
    // opaque draws are plain copies.
    int BlitAdditive(const SurfaceBase* src, int srcX, int srcY, int w, int h, int x, int y, int useKey,
                     const Color& keyColour, int alphaEnable, float alpha);
    // Outside the surface: black, nothing written, 0.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    // The plane's value, 0 without a plane.
    uint8_t GetAlpha(int x, int y) const;

    // Fills left..right-1 x top..bottom-1 (right and bottom exclusive), cut to
    // the surface.
    void FillRect(const Rect& r, Color c);
    int Clear(Color c);  // the whole surface; 1

    // The source colour key, kept as RGB565 (the blits take theirs per call).
    void SetColorKey(const Color& key);
    uint16_t GetColorKey() const { return m_colorKey; }

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    bool HasPixels() const { return m_pixels != nullptr; }
    int HasAlpha() const { return m_hasAlpha; }

    // Direct pixel access for the picture readers and for scenes that filter
    // pixels themselves. pitch is in pixels. Null when there are no pixels.
    uint16_t* LockPixels(int* pitch);
    void UnlockPixels() {}  // plain memory: nothing to hand back
    const uint16_t* GetPixels() const { return m_pixels; }
    int GetPitch() const { return m_width; }

    // The plane, width x height bytes, rows top first; null without one.
    uint8_t* GetAlphaPlane() { return m_alpha; }
    const uint8_t* GetAlphaPlane() const { return m_alpha; }
    // Gives the surface a plane of zeros (replacing any); 0 without pixels or
    // memory.
    int CreateAlphaPlane();
    // The same plane uncleared, for a reader that writes every value.
    int CreateAlphaPlaneUncleared();
    void FreeAlphaPlane();

protected:
    void ReleasePixels();  // frees pixels and plane; size 0 x 0

private:
    int Allocate(int w, int h, bool clear);
    int AllocateAlphaPlane(bool clear);
    int BlitWith(bool additive, const SurfaceBase* src, int srcX, int srcY, int w, int h, int x, int y,
                 int useKey, const Color& keyColour, int alphaEnable, float alpha);
    // A blit's cuts and path into *plan (nothing drawn; the blit's result).
    int PlanBlit(bool additive, const SurfaceBase* src, int srcX, int srcY, int w, int h, int x, int y, int useKey,
                 const Color& keyColour, int alphaEnable, float alpha, BlitPlan* plan) const;

    uint16_t* m_pixels;
    uint8_t* m_alpha;
    int m_hasAlpha;
    int m_width;
    int m_height;
    uint16_t m_colorKey;
};

class Surface : public SurfaceBase {
public:
    Surface();
    ~Surface() override;

    // Release, then a w x h block of black pixels; the result of the creation.
    int Create(int w, int h);
    // Release, then an uncleared block (SurfaceBase::CreateUncleared).
    int CreateUncleared(int w, int h);
    // Loads a picture file (the picture readers); always 1, an unreadable file
    // leaves an empty surface.
    int Load(const String& path);
    // Release, then the size, pixels and alpha plane of src (an empty src
    // leaves an empty surface); the colour key stays. 1, or 0 and empty
    // without memory.
    int CopyPicture(const SurfaceBase& src);
    // Drops the context, the plane and the pixels; size 0 x 0. 1.
    int Release();

    // A fresh drawing context on this surface (replacing any). 1, or 0 logged.
    int CreateGC();
    int DestroyGC();  // 1
    GC* GetGC() const { return m_gc; }

private:
    GC* m_gc;
};
