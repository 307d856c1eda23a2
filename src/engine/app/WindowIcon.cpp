#include "engine/app/WindowIcon.h"

#include <cstdint>
#include <vector>

#include "engine/gfx/Image.h"
#include "platform/GameWindow.h"

void SetWindowIconFromContent(platform::Window* window) {
    if (!window)
        return;
    Image image;
    if (!image.LoadTga(kWindowIconFile) || image.m_nBitsPerPixel != 32 || image.m_nWidth <= 0 ||
        image.m_nHeight <= 0)
        return;
    // Stored bottom row first, B, G, R, A; the desktop wants the top row
    // first, R, G, B, A.
    const int w = image.m_nWidth, h = image.m_nHeight;
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = image.m_pPixels + size_t(h - 1 - y) * size_t(w) * 4;
        uint8_t* dst = rgba.data() + size_t(y) * size_t(w) * 4;
        for (int x = 0; x < w; ++x, src += 4, dst += 4) {
            dst[0] = src[2];
            dst[1] = src[1];
            dst[2] = src[0];
            dst[3] = src[3];
        }
    }
    platform::SetGameWindowIcon(window, rgba.data(), w, h);
}
