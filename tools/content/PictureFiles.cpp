/*
 * Copies an Image pixel by pixel into a picture and writes it out as a run-length TGA, keeping
 * alpha only when asked.
 */
#include "content/PictureFiles.h"

namespace content {

Bytes EncodeTga(const Image& img, bool withAlpha) {
    pictures::RgbaPicture picture(img.width, img.height);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const Rgba& p = img.At(x, y);
            if (withAlpha && p.a == 0) continue;  // stays 0, so transparent areas pack into runs
            picture.Set(x, y, p.r, p.g, p.b, p.a);
        }
    pictures::TgaOptions options;
    // Without alpha, transparent pixels are copied like any other pixel rather than skipped.
    options.alpha = withAlpha;
    options.runLength = true;
    return pictures::EncodeTga(picture, options);
}

} // namespace content
