// TGA reader on arbitrary bytes: the stored block of DecodeTga, and the
// straight-to-RGB565 decode that surfaces load 24- and 32-bit pictures with,
// which must give the same pixels and refuse the same files.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/gfx/Image.h"
#include "engine/gfx/PictureReaders.h"

// Small enough that every run stays quick; the real cap is checked the same way.
constexpr int64_t kFuzzPixelCap = int64_t(1) << 20;

namespace {

// The straight decode against the stored block (rows bottom-up, B,G,R[,A]).
void CheckStraightDecode(const uint8_t* data, size_t size, const Image* stored) {
    TgaLayout layout;
    if (!ParseTga(data, size, &layout, kFuzzPixelCap)) {
        if (stored) __builtin_trap();  // one header check for both
        return;
    }
    if (layout.bitsPerPixel != 24 && layout.bitsPerPixel != 32) return;
    const size_t w = size_t(layout.width), h = size_t(layout.height);
    const bool plane = layout.bitsPerPixel == 32 && layout.alphaBits == 8;
    std::vector<uint16_t> pixels(w * h + 1);
    std::vector<uint8_t> alpha(plane ? w * h + 1 : 0);
    const bool ok = DecodeTgaToRgb565(data, size, layout, pixels.data(), layout.width, plane ? alpha.data() : nullptr);
    if (ok != (stored != nullptr)) __builtin_trap();
    if (!ok) return;
    const size_t n = size_t(stored->m_nBitsPerPixel / 8);
    if (size_t(stored->m_nWidth) != w || size_t(stored->m_nHeight) != h) __builtin_trap();
    for (size_t y = 0; y < h; ++y) {
        for (size_t x = 0; x < w; ++x) {
            const uint8_t* px = stored->m_pPixels + ((h - 1 - y) * w + x) * n;
            if (pixels[y * w + x] != BgrToRgb565(px)) __builtin_trap();
            if (plane && alpha[y * w + x] != (px[3] >> 2)) __builtin_trap();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Image image;
    const bool decoded = DecodeTga(data, size, &image, kFuzzPixelCap);
    if (decoded) {
        // Touch the last byte so that a short block shows as an overflow (a
        // picture of width or height 0 has no pixels at all).
        const size_t bytes = size_t(image.m_nWidth) * size_t(image.m_nHeight) * size_t(image.m_nBitsPerPixel / 8);
        if (bytes > 0) {
            volatile uint8_t last = image.m_pPixels[bytes - 1];
            (void)last;
        } else if (image.m_pPixels != nullptr) {
            __builtin_trap();
        }
    }
    CheckStraightDecode(data, size, decoded ? &image : nullptr);
    return 0;
}
