/*
 * Tests Board's save record: the byte layout of the head, a mid-stage save that reloads to the
 * same bytes and plays on the same, a damaged score pair that reads as zero, and damaged or cut
 * records that are refused and leave a cleared board. IntAt, PutIntAt and PutFloatAt read and
 * patch single little-endian 32-bit fields by offset, so each case can damage exactly one field.
 * PlayInto drives a board through seeded frames with scripted clicks. SetRandomSeed sets the
 * shared generator, so two boards restarted from the same counter draw the same values.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "BoardFixture.h"
#include "BuildSettings.h"
#include "engine/core/Stream.h"
#include "play/Board.h"
#include "play/SeededRandom.h"

namespace {

// One frame at 60 frames a second, the step every update here uses.
constexpr float kFrame = 1.0f / 60.0f;

// The EXPECT only reports a failed Save; the bytes are returned either way.
std::vector<uint8_t> SaveBytes(Board& board)
{
    MemoryWriter out;
    EXPECT_EQ(board.Save(&out), 1);
    return out.GetBytes();
}

// Returns Board::Load's answer: 1 when the record is taken, 0 when it is refused, as the tests
// below expect.
int Load(Board& board, const std::vector<uint8_t>& bytes)
{
    MemoryReader in(bytes.data(), static_cast<unsigned>(bytes.size()));
    return board.Load(&in);
}

// Builds the value byte by byte, least significant first, so the result does not depend on the
// host's byte order; at() throws if offset + 3 runs past the end.
int32_t IntAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<uint32_t>(bytes.at(offset + i)) << (8 * i);
    return static_cast<int32_t>(u);
}

// The inverse of IntAt: for example, -1 is written as four 0xFF bytes.
void PutIntAt(std::vector<uint8_t>& bytes, size_t offset, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes.at(offset + i) = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

// memcpy moves the float's bit pattern into an int unchanged, so the record holds the float
// exactly as Load will read it.
void PutFloatAt(std::vector<uint8_t>& bytes, size_t offset, float f)
{
    int32_t v;
    std::memcpy(&v, &f, 4);
    PutIntAt(bytes, offset, v);
}

// A 10 x 9 board some way into a stage: eggs falling, removal effects alive,
// groups present, every cell filled.
void PlayInto(Board& board, uint32_t uSeed, int nFrames)
{
    // Only the cell size is set here; the grid keeps Board's own size, which RefusesDamagedRecords
    // counts as 90 cells.
    board.SetCellWidth(46);
    board.SetCellHeight(46);
    board.m_bComboShot = 1;
    board.m_anEggLevel[2] = 1;
    SetRandomSeed(uSeed);
    for (int nFrame = 0; nFrame < nFrames; ++nFrame) {
        const SortedGroupList& groups = board.GetGroups();
        // Every 23rd frame, starting with frame 0, clicks the last group in the list at the point
        // it gives, so clicks, refills and removal effects overlap in time.
        if (nFrame % 23 == 0 && groups.GetCount() > 0) {
            const Vec2 v = groups.PointAt(groups.GetCount() - 1);
            board.Click(static_cast<int>(v.x), static_cast<int>(v.y));
        }
        board.Update(kFrame, nullptr);
    }
}

TEST(BoardRecord, HeadLayout)
{
    Board board;
    board.SetCellWidth(40);
    board.SetCellHeight(44);
    board.SetGridSize(7, 6);
    board.SetSpareValue(4);
    // The 17 int fields get the values 100 to 116, so a value found in the record shows which
    // field sits at that offset.
    int* const fields[] = {&board.m_bAtRest, &board.m_nCombo, &board.m_nPendingSmall, &board.m_nPendingMedium,
                           &board.m_nPendingLarge, &board.m_nPendingSpecial, &board.m_nEggsRemoved,
                           &board.m_nEggsInSmallGroups, &board.m_nEggsInBigGroups, &board.m_nEggsInHugeGroups,
                           &board.m_nTabletBonus, &board.m_bWholeColour, &board.m_bComboShot,
                           &board.m_anEggLevel[0], &board.m_anEggLevel[1], &board.m_anEggLevel[2],
                           &board.m_anEggLevel[3]};
    for (int i = 0; i < 17; ++i)
        *fields[i] = 100 + i;
    for (int i = 0; i < 13; ++i)
        board.m_anReserved[i] = 200 + i;
    board.m_fTimeSinceClick = 1.5f;
    board.m_fRemovalEffectDuration = 2.5f;
    board.m_fGravity = 640.0f;
    board.Highlight(5, 4);

    const std::vector<uint8_t> bytes = SaveBytes(board);
    // Empty grid, no effects or groups: 196 + 12 * cells bytes.
    ASSERT_EQ(bytes.size(), 196u + 12u * 42u);
    // Offset 4 is skipped because the float time since click is stored there; it is checked below.
    const size_t intOffsets[] = {0, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48, 52, 56, 60, 64, 68};
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(IntAt(bytes, intOffsets[i]), 100 + i) << intOffsets[i];
    const struct {
        size_t offset;
        int32_t value;
    } head[] = {{80, 4},   {84, 280},  {88, 264},  {92, 7},    {96, 6},    {100, 40},  {104, 44},
                {108, 5},  {112, 4},   {116, 0},   {128, 0},   {132, 200}, {136, 201}, {140, 203},
                {144, 204}, {148, 206}, {152, 207}, {156, 209}, {160, 210}, {164, 212}, {168, 0}};
    // The head table holds, in order: the spare value 4 at 80; the board's pixel size at 84 and 88
    // (7 x 40 = 280, 6 x 44 = 264); the columns, the rows and the cell size at 92 to 104; and the
    // highlight 5, 4 at 108 and 112. Only reserved entries 0, 1, 3, 4, 6, 7, 9, 10 and 12 show up,
    // at 132 to 164.
    for (const auto& h : head)
        EXPECT_EQ(IntAt(bytes, h.offset), h.value) << h.offset;
    float f;
    int32_t v = IntAt(bytes, 4);
    std::memcpy(&f, &v, 4);
    EXPECT_EQ(f, 1.5f);
    v = IntAt(bytes, 72);
    std::memcpy(&f, &v, 4);
    EXPECT_EQ(f, 2.5f);
    v = IntAt(bytes, 76);
    std::memcpy(&f, &v, 4);
    EXPECT_EQ(f, 640.0f);
    // Offsets 120 and 124 hold the score pair. For a score of 0 the first word equals mask 1, and
    // the second always equals the first XOR mask 2.
    const uint32_t w1 = static_cast<uint32_t>(IntAt(bytes, 120));
    const uint32_t w2 = static_cast<uint32_t>(IntAt(bytes, 124));
    EXPECT_EQ(w1, build_settings::kBoardScoreMask1);
    EXPECT_EQ(w1 ^ build_settings::kBoardScoreMask2, w2);
}

TEST(BoardRecord, SaveAndLoadMidFallContinuesIdentically)
{
    Board board;
    // Two hundred frames from seed 4242 leave a score and live removal effects, so the record
    // fills its effect sections.
    PlayInto(board, 4242, 200);
    const int nScore = board.GetScore();
    ASSERT_GT(nScore, 0);
    ASSERT_GT(board.NumRemovalEffects(), 0);
    const std::vector<uint8_t> saved = SaveBytes(board);
    // The generator counter is kept so both boards can go on from the same point.
    const uint32_t uCounter = GetRandomSeed();

    Board loaded;
    ASSERT_EQ(Load(loaded, saved), 1);
    EXPECT_EQ(SaveBytes(loaded), saved);
    EXPECT_EQ(loaded.GetScore(), nScore);

    // Both go on with the same clicks and the same draws.
    auto goOn = [](Board& b) {
        for (int nFrame = 0; nFrame < 150; ++nFrame) {
            const SortedGroupList& groups = b.GetGroups();
            if (nFrame % 17 == 0 && groups.GetCount() > 0) {
                const Vec2 v = groups.PointAt(0);
                b.Click(static_cast<int>(v.x), static_cast<int>(v.y));
            }
            b.Update(kFrame, nullptr);
        }
    };
    // Resetting the counter before each run gives both boards the same draws.
    SetRandomSeed(uCounter);
    goOn(board);
    SetRandomSeed(uCounter);
    goOn(loaded);
    EXPECT_EQ(SaveBytes(loaded), SaveBytes(board));
}

TEST(BoardRecord, TamperedScorePairReadsZero)
{
    Board board;
    PlayInto(board, 9, 120);
    ASSERT_GT(board.GetScore(), 0);
    std::vector<uint8_t> bytes = SaveBytes(board);
    // Flipping one bit in the first score word breaks the pair. Load still takes the record but
    // reads the score as 0, and a new save writes the pair for zero.
    bytes[121] ^= 0x10;
    Board loaded;
    ASSERT_EQ(Load(loaded, bytes), 1);
    EXPECT_EQ(loaded.GetScore(), 0);
    const std::vector<uint8_t> again = SaveBytes(loaded);
    EXPECT_EQ(static_cast<uint32_t>(IntAt(again, 120)), build_settings::kBoardScoreMask1);
}

TEST(BoardRecord, RefusesDamagedRecords)
{
    Board board;
    PlayInto(board, 31337, 140);
    const std::vector<uint8_t> good = SaveBytes(board);
    // The board is 10 x 9 cells.
    const size_t nCells = 90;
    const int nEffects = board.NumRemovalEffects();
    ASSERT_GT(nEffects, 0);
    // Every cell is filled after an update: 36 bytes each.
    const size_t marks = 168 + 36 * nCells;
    // Each section after the cells starts with a 4-byte count. Marks take 4 bytes per cell, effect
    // positions 8 per effect, and effect colours, kinds and ages 4 each. Group sizes take 4 per
    // cell, and each group takes 12: a size, then its point's x and y.
    const size_t effectPos = marks + 4 + 4 * nCells;
    const size_t effectColours = effectPos + 4 + 8 * nEffects;
    const size_t effectKinds = effectColours + 4 + 4 * nEffects;
    const size_t effectAges = effectKinds + 4 + 4 * nEffects;
    const size_t groupSizes = effectAges + 4 + 4 * nEffects;
    const size_t groups = groupSizes + 4 + 4 * nCells;
    // These checks confirm the computed offsets fit the real record before any field is damaged.
    ASSERT_EQ(IntAt(good, groups), board.GetGroups().GetCount());
    ASSERT_EQ(good.size(), groups + 4 + 12 * static_cast<size_t>(board.GetGroups().GetCount()));

    using Damage = std::function<void(std::vector<uint8_t>&)>;
    auto intAt = [](size_t offset, int32_t v) -> Damage {
        return [=](std::vector<uint8_t>& b) { PutIntAt(b, offset, v); };
    };
    // Each case damages one field. Cell i starts at 168 + 36 * i, with its colour at +4, x at +8,
    // y at +12, speed at +16, fall time at +28 and kind at +32. The value 91 at 116 is one past
    // the 90 cells.
    const struct {
        const char* name;
        Damage damage;
    } cases[] = {
        {"no columns", intAt(92, 0)},
        {"17 columns", intAt(92, 17)},
        {"negative rows", intAt(96, -3)},
        {"huge rows", intAt(96, 0x7FFFFFFF)},
        {"cell width 0", intAt(100, 0)},
        {"cell height 256", intAt(104, 256)},
        {"highlight column outside", intAt(108, 10)},
        {"highlight row negative", intAt(112, -1)},
        {"highlight larger than the board", intAt(116, 91)},
        {"colour 4", intAt(168 + 4, 4)},
        {"colour -1", intAt(168 + 36 * 5 + 4, -1)},
        {"kind 5", intAt(168 + 36 * 89 + 32, 5)},
        {"mark count short", intAt(marks, 89)},
        {"effect count negative", intAt(effectPos, -1)},
        {"effect count past the end", intAt(effectPos, 1 << 28)},
        {"effect colours count differs", intAt(effectColours, nEffects + 1)},
        {"effect colour 7", intAt(effectColours + 4, 7)},
        {"effect kinds count differs", intAt(effectKinds, 0)},
        {"effect kind -2", intAt(effectKinds + 4, -2)},
        {"effect ages count differs", intAt(effectAges, nEffects - 1)},
        {"group size count long", intAt(groupSizes, 91)},
        {"more groups than cells", intAt(groups, 91)},
        {"groups past the end", intAt(groups, 50)},
        {"group size 0", intAt(groups + 4, 0)},
        {"group point outside", [=](std::vector<uint8_t>& b) { PutFloatAt(b, groups + 8, 10.0f); }},
        {"group point not a number", [=](std::vector<uint8_t>& b) { PutIntAt(b, groups + 12, 0x7FC00000); }},
        // Floats the update computes with: never a NaN or an infinity, and a
        // removal effect duration above 0 (the flying eggs divide by it).
        {"time since click not a number", intAt(4, 0x7FC00000)},
        {"removal effect duration 0", [=](std::vector<uint8_t>& b) { PutFloatAt(b, 72, 0.0f); }},
        {"removal effect duration negative", [=](std::vector<uint8_t>& b) { PutFloatAt(b, 72, -2.0f); }},
        {"removal effect duration not a number", intAt(72, 0x7FC00000)},
        {"gravity infinite", intAt(76, 0x7F800000)},
        {"egg x not a number", intAt(168 + 8, 0x7FC00000)},
        {"egg y infinite", intAt(168 + 36 * 3 + 12, static_cast<int32_t>(0xFF800000u))},
        {"egg speed not a number", intAt(168 + 16, 0x7FC00000)},
        {"egg fall time infinite", intAt(168 + 28, 0x7F800000)},
        {"effect position not a number", intAt(effectPos + 8, 0x7FC00000)},
        {"effect age infinite", intAt(effectAges + 4, 0x7F800000)},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        std::vector<uint8_t> bytes = good;
        tc.damage(bytes);
        Board loaded;
        // A refused record leaves the board cleared: no columns, no removal effects and no groups.
        EXPECT_EQ(Load(loaded, bytes), 0);
        EXPECT_EQ(loaded.GetColumns(), 0);
        EXPECT_EQ(loaded.NumRemovalEffects(), 0);
        EXPECT_EQ(loaded.GetGroups().GetCount(), 0);
        // A cleared board takes updates, clicks and highlights safely.
        loaded.Update(kFrame, nullptr);
        // On the cleared board, Click and Highlight return 0.
        EXPECT_EQ(loaded.Click(0, 0), 0);
        EXPECT_EQ(loaded.Highlight(0, 0), 0);
    }

    // Every truncation is refused; the whole record loads.
    for (size_t n = 0; n < good.size(); ++n) {
        Board loaded;
        const std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(n));
        // Every prefix shorter than the record, the empty one included, must be refused.
        ASSERT_EQ(Load(loaded, cut), 0) << n;
    }
    Board loaded;
    // The undamaged record loads, so every refusal above came from the damage alone.
    EXPECT_EQ(Load(loaded, good), 1);
}

}  // namespace
