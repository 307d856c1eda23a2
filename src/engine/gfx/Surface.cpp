#include "engine/gfx/Surface.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/gfx/GC.h"
#include "platform/PixelMemory.h"

SurfaceBase::SurfaceBase()
    : m_pixels(nullptr), m_alpha(nullptr), m_hasAlpha(0), m_width(0), m_height(0), m_colorKey(0) {}

SurfaceBase::~SurfaceBase() { ReleasePixels(); }

int SurfaceBase::Create(int w, int h) { return Allocate(w, h, true); }

int SurfaceBase::CreateUncleared(int w, int h) { return Allocate(w, h, false); }

int SurfaceBase::Allocate(int w, int h, bool clear) {
    ReleasePixels();
    if (w <= 0 || h <= 0 || static_cast<long long>(w) * h > kMaxSurfacePixels) return 0;
    const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
    m_pixels = static_cast<uint16_t*>(platform::AllocatePixelMemory(count * sizeof(uint16_t)));
    if (!m_pixels) return 0;
    if (clear) std::memset(m_pixels, 0, count * sizeof(uint16_t));
    m_width = w;
    m_height = h;
    return 1;
}

void SurfaceBase::ReleasePixels() {
    FreeAlphaPlane();
    platform::FreePixelMemory(m_pixels);
    m_pixels = nullptr;
    m_width = 0;
    m_height = 0;
}

int SurfaceBase::CreateAlphaPlane() { return AllocateAlphaPlane(true); }

int SurfaceBase::CreateAlphaPlaneUncleared() { return AllocateAlphaPlane(false); }

int SurfaceBase::AllocateAlphaPlane(bool clear) {
    FreeAlphaPlane();
    if (!m_pixels) return 0;
    const size_t count = static_cast<size_t>(m_width) * static_cast<size_t>(m_height);
    m_alpha = static_cast<uint8_t*>(platform::AllocatePixelMemory(count));
    if (!m_alpha) return 0;
    if (clear) std::memset(m_alpha, 0, count);
    m_hasAlpha = 1;
    return 1;
}

void SurfaceBase::FreeAlphaPlane() {
    platform::FreePixelMemory(m_alpha);
    m_alpha = nullptr;
    m_hasAlpha = 0;
}

Color SurfaceBase::GetPixel(int x, int y) const {
    if (!m_pixels || x < 0 || y < 0 || x >= m_width || y >= m_height) return Color();
    return Color::FromRGB565(m_pixels[static_cast<size_t>(y) * m_width + x]);
}

void SurfaceBase::SetPixel(int x, int y, Color c) {
    if (!m_pixels || x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    m_pixels[static_cast<size_t>(y) * m_width + x] = c.ToRGB565();
}

uint8_t SurfaceBase::GetAlpha(int x, int y) const {
    if (!m_hasAlpha || !m_alpha || x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
    return m_alpha[static_cast<size_t>(y) * m_width + x];
}

void SurfaceBase::FillRect(const Rect& r, Color c) {
    if (!m_pixels) return;
    const int left = r.left < 0 ? 0 : r.left;
    const int top = r.top < 0 ? 0 : r.top;
    const int right = r.right > m_width ? m_width : r.right;
    const int bottom = r.bottom > m_height ? m_height : r.bottom;
    if (left >= right || top >= bottom) return;
    // The first row pixel by pixel, the others copied from it (a whole-screen
    // clear is the loading screen's every redraw).
    const uint16_t p = c.ToRGB565();
    uint16_t* first = m_pixels + static_cast<size_t>(top) * m_width + left;
    const size_t count = static_cast<size_t>(right - left);
    std::fill_n(first, count, p);
    for (int y = top + 1; y < bottom; ++y)
        std::memcpy(m_pixels + static_cast<size_t>(y) * m_width + left, first, count * sizeof(uint16_t));
}

int SurfaceBase::Clear(Color c) {
    Rect r;
    r.right = m_width;
    r.bottom = m_height;
    FillRect(r, c);
    return 1;
}

void SurfaceBase::SetColorKey(const Color& key) { m_colorKey = key.ToRGB565(); }

uint16_t* SurfaceBase::LockPixels(int* pitch) {
    if (pitch) *pitch = m_width;
    return m_pixels;
}

Surface::Surface() : m_gc(nullptr) {}

Surface::~Surface() { Release(); }

int Surface::Create(int w, int h) {
    Release();
    return SurfaceBase::Create(w, h);
}

int Surface::CreateUncleared(int w, int h) {
    Release();
    return SurfaceBase::CreateUncleared(w, h);
}

int Surface::CopyPicture(const SurfaceBase& src) {
    Release();
    if (!src.HasPixels())
        return 1;
    if (!CreateUncleared(src.GetWidth(), src.GetHeight()))
        return 0;
    const size_t count = static_cast<size_t>(src.GetWidth()) * static_cast<size_t>(src.GetHeight());
    int pitch = 0;
    std::memcpy(LockPixels(&pitch), src.GetPixels(), count * sizeof(uint16_t));
    if (src.HasAlpha() && src.GetAlphaPlane()) {
        if (!CreateAlphaPlaneUncleared()) {
            Release();
            return 0;
        }
        std::memcpy(GetAlphaPlane(), src.GetAlphaPlane(), count);
    }
    return 1;
}

int Surface::Release() {
    DestroyGC();
    ReleasePixels();
    return 1;
}

int Surface::CreateGC() {
    DestroyGC();
    m_gc = new GC;
    if (!m_gc->Create()) {
        WriteLog("Error : Create GC failed in Surface::CreateGC");
        DestroyGC();
        return 0;
    }
    if (!m_gc->SelectSurface(this)) {
        WriteLog("Error : SelectSurface failed in Surface::CreateGC");
        DestroyGC();
        return 0;
    }
    return 1;
}

int Surface::DestroyGC() {
    delete m_gc;
    m_gc = nullptr;
    return 1;
}
