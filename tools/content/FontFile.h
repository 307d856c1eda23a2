// The bitmap font metrics file (".kvf"): name, mark shifts, four 256-entry
// glyph tables and a run-length black-and-white glyph mask.
#pragma once

#include "content/ByteWriter.h"

#include <array>
#include <string>
#include <vector>

namespace content {

struct FontDesc {
    std::string name;
    int32_t unused[3] = {0, 0, 0};
    int32_t markShiftX = 0, markShiftY = 0;
    std::array<int32_t, 256> x{}, y{}, w{}, h{};  // glyph b = (x, y, w, h); w = advance
    uint32_t maskWidth = 0, maskHeight = 0;
    std::vector<uint8_t> mask;  // maskWidth * maskHeight, row-major, non-zero = glyph pixel
};

// The fixed part: name, the unused values, mark shifts and the four tables.
void WriteFontMetrics(ByteWriter& w, const FontDesc& f);
// The fixed part, then mask width, height and runs. Runs alternate starting
// with black; a run longer than 255 is a 0 byte followed by a u32 length.
Bytes EncodeFontFile(const FontDesc& f);

} // namespace content
