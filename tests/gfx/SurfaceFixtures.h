// Small helpers for building surfaces with chosen pixels in gfx tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "BlitReference.h"
#include "engine/gfx/Surface.h"

inline uint16_t Pack565(int r, int g, int b) { return static_cast<uint16_t>(r << 11 | g << 5 | b); }

// Fills s (created w x h) with the pixels, row after row; a plane when given.
inline void FillSurface(SurfaceBase& s, const std::vector<uint16_t>& px, const std::vector<uint8_t>* plane = nullptr) {
    int pitch = 0;
    uint16_t* p = s.LockPixels(&pitch);
    for (int y = 0; y < s.GetHeight(); ++y)
        std::memcpy(p + y * pitch, &px[static_cast<size_t>(y) * s.GetWidth()], s.GetWidth() * sizeof(uint16_t));
    s.UnlockPixels();
    if (plane) {
        s.CreateAlphaPlane();
        std::memcpy(s.GetAlphaPlane(), plane->data(), plane->size());
    }
}

inline void MakeSurface(Surface& s, const RefImage& img) {
    s.Create(img.w, img.h);
    FillSurface(s, img.px, img.hasPlane ? &img.plane : nullptr);
}

inline std::vector<uint16_t> PixelsOf(const SurfaceBase& s) {
    std::vector<uint16_t> out;
    for (int y = 0; y < s.GetHeight(); ++y)
        out.insert(out.end(), s.GetPixels() + y * s.GetPitch(), s.GetPixels() + y * s.GetPitch() + s.GetWidth());
    return out;
}

inline RefImage SolidImage(int w, int h, uint16_t p) {
    RefImage img;
    img.w = w;
    img.h = h;
    img.px.assign(static_cast<size_t>(w) * h, p);
    return img;
}
