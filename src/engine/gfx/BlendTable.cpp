#include "engine/gfx/BlendTable.h"

namespace {

constexpr BlendTable MakeBlendTable() {
    BlendTable t{};
    for (int level = 0; level < kBlendLevels; ++level)
        for (int v = 0; v < 256; ++v)
            t.entry[level][v] = static_cast<uint8_t>((v * level + 32) / 64);
    return t;
}

}  // namespace

// Built at compile time; the declaration in the header gives it external linkage.
constexpr BlendTable kBlendTable = MakeBlendTable();
