#include "platform/WindowLayout.h"

#include <algorithm>

namespace platform {

bool PlaceDoubledWindow(const ScreenRect& usable, int width, int height, int* x, int* y) {
    if (width > usable.w || height > usable.h)
        return false;
    constexpr int kPreferred = 100;
    if (kPreferred >= usable.x && kPreferred >= usable.y && kPreferred + width <= usable.x + usable.w &&
        kPreferred + height <= usable.y + usable.h) {
        *x = kPreferred;
        *y = kPreferred;
    } else {
        *x = usable.x + (usable.w - width) / 2;
        *y = usable.y + (usable.h - height) / 2;
    }
    return true;
}

bool FitFramedWindow(const ScreenRect& usable, const FrameBorders& frame, int clientW, int clientH,
                     ScreenRect* client) {
    const int frameW = frame.left + frame.right, frameH = frame.top + frame.bottom;
    if (clientW + frameW <= usable.w && clientH + frameH <= usable.h)
        return false;
    client->x = usable.x + frame.left;
    client->y = usable.y + frame.top;
    client->w = std::max(1, std::min(clientW, usable.w - frameW));
    client->h = std::max(1, std::min(clientH, usable.h - frameH));
    return true;
}

ScreenRect FitPicture(int outputW, int outputH, int picW, int picH) {
    ScreenRect r;
    if (outputW <= 0 || outputH <= 0 || picW <= 0 || picH <= 0)
        return r;
    // The largest factor that fits is min(outputW / picW, outputH / picH); a
    // whole factor k is kept (crisp pixels) where it reaches 85 % of that,
    // that is where k reaches 85 % of either quotient.
    const long long scale = std::min(outputW / picW, outputH / picH);
    const bool wholeFills = scale >= 1 && (100 * scale * picW >= 85LL * outputW || 100 * scale * picH >= 85LL * outputH);
    if (wholeFills) {
        r.w = static_cast<int>(picW * scale);
        r.h = static_cast<int>(picH * scale);
    } else if (static_cast<long long>(outputW) * picH <= static_cast<long long>(outputH) * picW) {
        r.w = outputW;
        r.h = std::max(1, static_cast<int>(static_cast<long long>(outputW) * picH / picW));
    } else {
        r.h = outputH;
        r.w = std::max(1, static_cast<int>(static_cast<long long>(outputH) * picW / picH));
    }
    r.x = (outputW - r.w) / 2;
    r.y = (outputH - r.h) / 2;
    return r;
}

void MapMouseToClient(int x, int y, int windowW, int windowH, int outputW, int outputH, const ScreenRect& picture,
                      int clientW, int clientH, int* cx, int* cy) {
    auto map = [](long long v, int windowSize, int outputSize, int start, int size, int clientSize) {
        if (clientSize <= 0)
            return 0;
        // Window coordinates to output pixels (high-density desktops), then
        // into the picture, then to client pixels.
        if (windowSize > 0 && outputSize > 0)
            v = v * outputSize / windowSize;
        long long c = size > 0 ? (v - start) * clientSize / size : 0;
        if (v < start)
            c = 0;  // left of the picture: division rounds towards zero
        return static_cast<int>(std::clamp<long long>(c, 0, clientSize - 1));
    };
    *cx = map(x, windowW, outputW, picture.x, picture.w, clientW);
    *cy = map(y, windowH, outputH, picture.y, picture.h, clientH);
}

}  // namespace platform
