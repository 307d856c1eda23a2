// TGA reader on arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "engine/gfx/Image.h"
#include "engine/gfx/PictureReaders.h"

// Small enough that every run stays quick; the real cap is checked the same way.
constexpr int64_t kFuzzPixelCap = int64_t(1) << 20;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Image image;
    if (DecodeTga(data, size, &image, kFuzzPixelCap)) {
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
    return 0;
}
