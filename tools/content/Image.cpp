#include "content/Image.h"

namespace content {

Image Image::Crop(int x, int y, int w, int h) const {
    Image out(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            int sx = x + i, sy = y + j;
            if (sx >= 0 && sy >= 0 && sx < width && sy < height) out.At(i, j) = At(sx, sy);
        }
    return out;
}

bool Image::HasTransparency() const {
    for (const Rgba& p : pixels)
        if (p.a != 255) return true;
    return false;
}

bool Image::IsFlat() const {
    if (pixels.empty()) return true;
    const Rgba& f = pixels.front();
    for (const Rgba& p : pixels)
        if (ToRgb565(p) != ToRgb565(f) || (p.a >> 2) != (f.a >> 2)) return false;
    return true;
}

} // namespace content
