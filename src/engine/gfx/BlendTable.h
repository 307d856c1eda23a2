// The fixed 65 x 256 blend table of the software blitters:
// kBlendTable.entry[level][v] = (v * level + 32) / 64 for level 0..64 and
// v 0..255. Row 64 is v itself, row 0 is 0. Only v <= 63 is ever looked up
// (5- and 6-bit colour channels). The vector kernels compute
// (v * level + 32) >> 6 instead, which equals every entry (tests check all).
#pragma once

#include <cstdint>

constexpr int kBlendLevels = 65;

struct BlendTable {
    uint8_t entry[kBlendLevels][256];
};

extern const BlendTable kBlendTable;
