// BMP reader on arbitrary bytes: the header checks and the pixel conversion.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/gfx/PictureReaders.h"

constexpr int64_t kFuzzPixelCap = int64_t(1) << 20;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BmpLayout layout;
    if (ParseBmp(data, size, &layout, kFuzzPixelCap)) {
        std::vector<uint16_t> pixels(size_t(layout.width) * size_t(layout.height));
        ConvertBmpPixels(data, layout, pixels.data(), layout.width);
    }
    return 0;
}
