// JPEG reader (libjpeg with our error handling) on arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "engine/gfx/PictureReaders.h"

constexpr int64_t kFuzzPixelCap = int64_t(1) << 20;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint8_t* pixels = nullptr;
    int width = 0, height = 0;
    if (DecodeJpeg(data, size, &pixels, &width, &height, kFuzzPixelCap)) {
        FlipImageRows(&pixels, &width, &height, 3);
        delete[] pixels;
    }
    return 0;
}
