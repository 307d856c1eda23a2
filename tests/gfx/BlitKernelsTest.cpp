// The blend table and the row kernels against the per-pixel table loop.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "BlitReference.h"
#include "engine/gfx/BlendTable.h"
#include "engine/gfx/BlitKernels.h"

namespace {

// Each entry must be v times l divided by 64, rounded half up. For l 32 and v 31, (992 + 32) / 64
// is 16. The shift gives the same result because the sum is never negative.
TEST(BlendTable, EveryEntryIsTheRoundedProduct) {
    for (int l = 0; l < kBlendLevels; ++l)
        for (int v = 0; v < 256; ++v) {
            ASSERT_EQ(kBlendTable.entry[l][v], (v * l + 32) / 64) << l << "," << v;
            ASSERT_EQ(kBlendTable.entry[l][v], (v * l + 32) >> 6) << l << "," << v;
        }
}

TEST(BlendTable, KnownEntries) {
    // (63 * 63 + 32) / 64 is 4001 / 64, which rounds down to 62.
    EXPECT_EQ(kBlendTable.entry[32][31], 16);
    EXPECT_EQ(kBlendTable.entry[63][63], 62);
    // Level 1 is a rounding edge: 31 + 32 is 63 and gives 0, while 32 + 32 is 64 and gives 1.
    EXPECT_EQ(kBlendTable.entry[1][31], 0);
    EXPECT_EQ(kBlendTable.entry[1][32], 1);
    for (int v = 0; v < 256; ++v) {
        // Level 64 returns v itself, since (64v + 32) >> 6 is v; level 0 returns 0.
        EXPECT_EQ(kBlendTable.entry[64][v], v);
        EXPECT_EQ(kBlendTable.entry[0][v], 0);
    }
}

// Source and destination rows that together hold every pair of channel
// values: pixel k pairs source channel value k / 64 with destination k % 64
// (red and blue use the low 5 bits, so their 32 x 32 pairs all appear too).
struct PairRows {
    std::vector<uint16_t> src, dst;
};

// 4096 pixels with k = sv * 64 + dv. Green holds the 6-bit value, red its low 5 bits, and blue 31
// less them. For sv 33 the source pixel has red 1, green 33 and blue 30.
PairRows MakePairRows() {
    PairRows p;
    for (int sv = 0; sv < 64; ++sv)
        for (int dv = 0; dv < 64; ++dv) {
            p.src.push_back(static_cast<uint16_t>((sv & 31) << 11 | sv << 5 | (31 - (sv & 31))));
            p.dst.push_back(static_cast<uint16_t>((dv & 31) << 11 | dv << 5 | (31 - (dv & 31))));
        }
    return p;
}

struct KernelCase {
    blit::BlitKind kind;
    bool additive;
    bool keyed;
};

// Runs the job over one row of `n` pixels and checks it against RefPixel.
void CheckRow(const KernelCase& c, const std::vector<uint16_t>& src, const std::vector<uint16_t>& dst,
              const std::vector<uint8_t>& plane, const uint8_t* levelMap, int constLevel, uint16_t key, int n,
              int scale = 0) {
    // out starts as the first n destination pixels and is blitted into. Each expected pixel comes
    // from the untouched dst, and a source pixel equal to the key (when keyed) leaves dst as it
    // was.
    std::vector<uint16_t> out(dst.begin(), dst.begin() + n);
    blit::BlitJob j;
    j.kind = c.kind;
    j.additive = c.additive;
    j.keyed = c.keyed;
    j.key = key;
    j.level = constLevel;
    j.levelMap = levelMap;
    j.scale = scale;
    j.dst = out.data();
    j.src = src.data();
    j.plane = plane.data();
    j.width = n;
    j.height = 1;
    blit::RunBlit(j);
    for (int i = 0; i < n; ++i) {
        uint16_t want = dst[i];
        if (!(c.keyed && src[i] == key)) {
            // Copy takes the source and Const blends at the job's level. Plane blends at each
            // pixel's plane byte, first scaled by scale / 256 when scale is set, or else mapped
            // through levelMap when one is given.
            if (c.kind == blit::BlitKind::Copy)
                want = src[i];
            else if (c.kind == blit::BlitKind::Const)
                want = RefPixel(src[i], dst[i], constLevel, c.additive);
            else
                want = RefPixel(src[i], dst[i],
                                scale ? (plane[i] * scale) >> 8 : levelMap ? levelMap[plane[i]] : plane[i],
                                c.additive);
        }
        ASSERT_EQ(out[i], want) << "pixel " << i << " src " << src[i] << " dst " << dst[i] << " level "
                                << (c.kind == blit::BlitKind::Const ? constLevel : plane[i]);
    }
}

// Const and Plane, each with every mix of additive and keyed; Copy is checked in the random rows.
const KernelCase kBlendCases[] = {
    {blit::BlitKind::Const, false, false}, {blit::BlitKind::Const, false, true},
    {blit::BlitKind::Const, true, false},  {blit::BlitKind::Const, true, true},
    {blit::BlitKind::Plane, false, false}, {blit::BlitKind::Plane, false, true},
    {blit::BlitKind::Plane, true, false},  {blit::BlitKind::Plane, true, true},
};

TEST(BlitKernels, EveryLevelAndChannelPairMatchesTheTable) {
    PairRows p = MakePairRows();
    const int n = static_cast<int>(p.src.size());
    // Pixel 1000 has sv 15, so the key is the source of pixels 960 to 1023, and the keyed cases
    // leave those 64 pixels untouched.
    const uint16_t key = p.src[1000];
    for (const KernelCase& c : kBlendCases) {
        // Levels 0 to 70, given both as the constant level and as a uniform plane.
        for (int level = 0; level <= 70; ++level) {
            std::vector<uint8_t> plane(n, static_cast<uint8_t>(level));
            SCOPED_TRACE(::testing::Message() << "kind " << static_cast<int>(c.kind) << " add " << c.additive
                                              << " keyed " << c.keyed << " level " << level);
            CheckRow(c, p.src, p.dst, plane, nullptr, level, key, n);
            CheckRow(c, p.src, p.dst, plane, nullptr, level, key, n - 3);  // odd tail
        }
    }
}

TEST(BlitKernels, RandomRowsWithMixedLevelsAndRuns) {
    std::mt19937 rng(12345);
    uint8_t map[256];
    // map sends i to (i * 77) >> 8, so 255 lands on 19635 >> 8, which is 76.
    for (int i = 0; i < 256; ++i) map[i] = static_cast<uint8_t>((i * 77) >> 8);
    for (int round = 0; round < 400; ++round) {
        int n = 1 + static_cast<int>(rng() % 300);
        std::vector<uint16_t> src(n), dst(n);
        std::vector<uint8_t> plane(n);
        uint16_t key = static_cast<uint16_t>(rng());
        for (int i = 0; i < n; ++i) {
            // About one source pixel in five is the key.
            src[i] = rng() % 5 == 0 ? key : static_cast<uint16_t>(rng());
            dst[i] = static_cast<uint16_t>(rng());
        }
        // Runs of 0 and 63 as sprite planes have them, with edges in between.
        for (int i = 0; i < n;) {
            int run = 1 + static_cast<int>(rng() % 24);
            int kind = static_cast<int>(rng() % 4);
            // Kind 0 and kind 1 give runs of 0 and 63, kind 2 any value to 63, and kind 3 any
            // byte, including values above 63.
            for (int k = 0; k < run && i < n; ++k, ++i)
                plane[i] = static_cast<uint8_t>(kind == 0 ? 0 : kind == 1 ? 63 : kind == 2 ? rng() % 64 : rng() % 256);
        }
        int level = static_cast<int>(rng() % 66);
        for (const KernelCase& c : kBlendCases) {
            CheckRow(c, src, dst, plane, nullptr, level, key, n);
            if (c.kind == blit::BlitKind::Plane) {
                CheckRow(c, src, dst, plane, map, level, key, n);
                // Scales run from 1 to 256, plus exactly 256, where (plane * 256) >> 8 is the
                // plane byte itself.
                CheckRow(c, src, dst, plane, nullptr, level, key, n, 1 + static_cast<int>(rng() % 256));
                CheckRow(c, src, dst, plane, nullptr, level, key, n, 256);
            }
        }
        CheckRow({blit::BlitKind::Copy, false, true}, src, dst, plane, nullptr, 0, key, n);
        CheckRow({blit::BlitKind::Copy, false, false}, src, dst, plane, nullptr, 0, key, n);
    }
}

// Opaque and transparent runs of every length from 1 to 70, starting at
// every offset from 0 to 17 of a row, between pixels of middle levels: the
// run skips and copies must end exactly where the run does.
TEST(BlitKernels, PlaneRunsOfEveryLengthAndOffset) {
    std::mt19937 rng(99);
    // With start at most 17 and length at most 70, the run ends by pixel 86 and the 9 pixels that
    // follow end by 95, all inside the 100-pixel row.
    const int n = 100;
    std::vector<uint16_t> src(n), dst(n);
    for (int i = 0; i < n; ++i) {
        src[i] = static_cast<uint16_t>(rng());
        dst[i] = static_cast<uint16_t>(rng());
    }
    const uint16_t key = src[50];
    for (uint8_t runLevel : {uint8_t{0}, uint8_t{63}})
        for (int length = 1; length <= 70; ++length)
            for (int start = 0; start <= 17; ++start) {
                std::vector<uint8_t> plane(n);
                // Levels 1 to 62 around the runs, so neither 0 nor 63 appears outside them.
                for (int i = 0; i < n; ++i) plane[i] = static_cast<uint8_t>(1 + rng() % 62);
                for (int i = start; i < start + length; ++i) plane[i] = runLevel;
                // A second run of the other kind right after, as sprite rows have.
                for (int i = start + length; i < start + length + 9 && i < n; ++i)
                    plane[i] = static_cast<uint8_t>(63 - runLevel);
                SCOPED_TRACE(::testing::Message() << "level " << int(runLevel) << " length " << length << " start "
                                                  << start);
                for (const KernelCase& c : kBlendCases)
                    if (c.kind == blit::BlitKind::Plane) {
                        CheckRow(c, src, dst, plane, nullptr, 0, key, n);
                        // This shorter row ends three pixels into the run that follows, so a run
                        // must also stop at the row's end.
                        CheckRow(c, src, dst, plane, nullptr, 0, key, start + length + 3);
                    }
            }
}

TEST(BlitKernels, PixelHelpersMatchTheTable) {
    PairRows p = MakePairRows();
    for (size_t i = 0; i < p.src.size(); ++i)
        for (int l = 1; l < 64; ++l) {
            // BlendPixel is checked from level 1 to 62 and AddPixel from 1 to 63, over all 4096
            // channel pairs.
            if (l < 63) {
                ASSERT_EQ(blit::BlendPixel(p.src[i], p.dst[i], l), RefPixel(p.src[i], p.dst[i], l, false));
            }
            ASSERT_EQ(blit::AddPixel(p.src[i], p.dst[i], l), RefPixel(p.src[i], p.dst[i], l, true));
        }
}

// A blend onto an overlapping part of the same block runs pixel after pixel,
// so later pixels read what earlier ones wrote; a copy reads the source first.
TEST(BlitKernels, OverlappingBlocks) {
    std::vector<uint16_t> row(40);
    for (int i = 0; i < 40; ++i) row[i] = static_cast<uint16_t>(i * 1500);
    std::vector<uint16_t> want = row;
    // The expectation runs forward one pixel at a time. With the target three pixels on, want[6]
    // is blended from want[3] as already rewritten.
    for (int i = 0; i < 30; ++i) want[i + 3] = RefPixel(want[i], want[i + 3], 40, true);
    blit::BlitJob j;
    j.kind = blit::BlitKind::Const;
    j.additive = true;
    j.level = 40;
    j.src = row.data();
    j.dst = row.data() + 3;
    j.width = 30;
    j.height = 1;
    blit::RunBlit(j);
    EXPECT_EQ(row, want);

    // row is reset because the blend rewrote it. The same job then copies, and row[i + 3] must
    // hold i, whereas a forward per-pixel copy would put 0 in row[6].
    for (int i = 0; i < 40; ++i) row[i] = static_cast<uint16_t>(i);
    j.kind = blit::BlitKind::Copy;
    blit::RunBlit(j);
    for (int i = 0; i < 30; ++i) ASSERT_EQ(row[i + 3], i);
}

}  // namespace
