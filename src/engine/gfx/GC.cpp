/*
 * Passes each drawing call on to the selected target surface, choosing BlitAdditive or Blit by the
 * stored blend mode. Every int-returning method answers 1, and with no target selected nothing is
 * drawn.
 */
#include "engine/gfx/GC.h"

#include "engine/gfx/Surface.h"

GC::GC() : m_target(nullptr), m_blendMode(0) {}

GC::~GC() { Release(); }

int GC::Create() {
    Release();
    return 1;
}

int GC::Release() {
    m_target = nullptr;
    return 1;
}

// Only the pointer is kept; Release only clears it and deletes nothing.
int GC::SelectSurface(Surface* target) {
    m_target = target;
    return 1;
}

int GC::DrawSurface(const SurfaceBase* src, int srcX, int srcY, int w, int h, int x, int y, int useKey,
                    const Color& keyColour, int alphaEnable, float alpha) {
    if (!m_target) return 1;
    // Only mode 1 is additive; 0 and every other stored value take the plain Blit.
    if (m_blendMode == 1)
        m_target->BlitAdditive(src, srcX, srcY, w, h, x, y, useKey, keyColour, alphaEnable, alpha);
    else
        m_target->Blit(src, srcX, srcY, w, h, x, y, useKey, keyColour, alphaEnable, alpha);
    return 1;
}

int GC::FillRect(int left, int top, int right, int bottom, Color c) {
    if (!m_target) return 1;
    Rect r;
    r.left = left;
    r.top = top;
    r.right = right;
    r.bottom = bottom;
    m_target->FillRect(r, c);
    return 1;
}

int GC::Clear(Color c) {
    if (m_target) m_target->Clear(c);
    return 1;
}

int GC::SetPixel(int x, int y, Color c) {
    if (m_target) m_target->SetPixel(x, y, c);
    return 1;
}
