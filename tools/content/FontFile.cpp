#include "content/FontFile.h"

namespace content {

namespace {

void WriteRun(ByteWriter& w, uint32_t n) {
    if (n >= 1 && n <= 255) {
        w.U8(uint8_t(n));
    } else {
        w.U8(0);
        w.U32(n);
    }
}

} // namespace

void WriteFontMetrics(ByteWriter& w, const FontDesc& f) {
    w.Text(f.name);
    for (int32_t v : f.unused) w.I32(v);
    w.I32(f.markShiftX);
    w.I32(f.markShiftY);
    for (const auto* table : {&f.x, &f.y, &f.w, &f.h})
        for (int32_t v : *table) w.I32(v);
}

Bytes EncodeFontFile(const FontDesc& f) {
    ByteWriter w;
    WriteFontMetrics(w, f);
    const uint32_t total = f.maskWidth * f.maskHeight;
    if (total == 0 || f.mask.size() != total) {
        w.U32(0);
        w.U32(0);
        return w.Take();
    }
    w.U32(f.maskWidth);
    w.U32(f.maskHeight);
    bool white = false;
    uint32_t k = 0;
    while (k < total) {
        uint32_t n = 0;
        while (k + n < total && (f.mask[k + n] != 0) == white) ++n;
        WriteRun(w, n);  // a first white pixel gives an explicit empty black run
        k += n;
        white = !white;
    }
    return w.Take();
}

} // namespace content
