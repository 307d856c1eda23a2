// The drawing context of one target surface: draws other surfaces into it,
// plain or additive by its blend mode, and fills rectangles.
#pragma once

#include "engine/core/Color.h"

class Surface;
class SurfaceBase;

class GC {
public:
    GC();
    ~GC();
    GC(const GC&) = delete;
    GC& operator=(const GC&) = delete;

    int Create();   // nothing to allocate; 1
    int Release();  // no target; 1
    int SelectSurface(Surface* target);  // 1
    Surface* GetSurface() const { return m_target; }

    // Blend mode 1 draws through the target's BlitAdditive, any other through
    // its Blit. 1 (also when the blit refused the key colour magenta).
    int DrawSurface(const SurfaceBase* src, int srcX, int srcY, int w, int h, int x, int y, int useKey,
                    const Color& keyColour, int alphaEnable, float alpha);
    // right and bottom exclusive. 1.
    int FillRect(int left, int top, int right, int bottom, Color c);
    int Clear(Color c);                  // 1
    int SetPixel(int x, int y, Color c);  // 1

    // 0 plain (the default), 1 additive; any value is kept.
    void SetBlendMode(int mode) { m_blendMode = mode; }
    int GetBlendMode() const { return m_blendMode; }

private:
    Surface* m_target;
    int m_blendMode;
};
