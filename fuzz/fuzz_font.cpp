// Bitmap font metrics (".kvf") through the game's reader, then measuring and
// drawing the input's own bytes with what was read (the mask is the glyph
// picture here, so glyph rectangles from the data reach the blitters).
#include <cstddef>
#include <cstdint>

#include "engine/core/Stream.h"
#include "engine/gfx/Gf2D.h"
#include "engine/sprite/BitmapFont.h"
#include "platform/headless/HeadlessWindow.h"

namespace {

Gf2D* Device() {
    static Gf2D* device = [] {
        Gf2D* g = new Gf2D;
        g->Create(platform::headless::CreateHeadlessWindow(64, 48), 0);
        return g;
    }();
    return device;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Gf2D* g = Device();
    BitmapFont font;
    MemoryReader reader(data, static_cast<unsigned>(size));
    font.ReadFromStream(&reader);

    // The text: up to 64 bytes of the input (zero bytes included).
    String text;
    for (size_t i = 0; i < size && i < 64; ++i)
        text.Append(static_cast<char>(data[i]));
    int w = 0, h = 0;
    font.MeasureText(text, &w, &h);
    font.DrawText(g, 3, 5, text, Color(255, 255, 255), 0, 0.0f);
    font.DrawText(g, -20, 40, text, Color(255, 255, 255), 1, 0.5f);
    return 0;
}
