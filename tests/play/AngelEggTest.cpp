#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Stream.h"
#include "play/AngelEgg.h"
#include "play/Board.h"
#include "play/SeededRandom.h"
#include "play/ThrottledCuePlayer.h"
#include "play/BoardFixture.h"

namespace {

// Counts the cues the angels ask for.
class CueCounter : public ThrottledCuePlayer {
public:
    int PlaySoundThrottled(int nCue) override
    {
        aCues.push_back(nCue);
        return 1;
    }
    std::vector<int> aCues;
};

// Sets the generator to a counter whose next RandomUpTo(4) draws are the
// wanted ones (the generator is random-access, so a short search finds one);
// returns that counter.
uint32_t ScriptDraws(const std::vector<int>& aDraws)
{
    for (uint32_t uSeed = 1;; ++uSeed) {
        SetRandomSeed(uSeed);
        bool bMatch = true;
        for (int nDraw : aDraws)
            bMatch = bMatch && RandomUpTo(4) == nDraw;
        if (bMatch) {
            SetRandomSeed(uSeed);
            return uSeed;
        }
    }
}

void Attach(AngelEgg* pAngels, int nCount, Board* pBoard, ThrottledCuePlayer* pCues = nullptr)
{
    for (int i = 0; i < nCount; ++i) {
        pAngels[i].SetBoard(pBoard);
        pAngels[i].SetCuePlayer(pCues);
        pAngels[i].SetArray(pAngels, nCount);
    }
}

std::vector<uint8_t> Record(const AngelEgg& angel)
{
    MemoryWriter out;
    angel.Save(&out);
    return out.GetBytes();
}

// Loads the angel's own record with some 32-bit fields replaced (offset,
// value); returns Load's answer.
int LoadPatched(AngelEgg& angel, const std::vector<std::pair<int, int32_t>>& aFields)
{
    std::vector<uint8_t> bytes = Record(angel);
    for (const auto& field : aFields)
        std::memcpy(&bytes[field.first], &field.second, 4);  // little-endian host
    MemoryReader in(bytes.data(), static_cast<unsigned>(bytes.size()));
    return angel.Load(&in);
}

// A click takes the clicked egg at once and marks the rest of its group.
bool Taken(Board& board, int nCol, int nRow)
{
    const BoardCell* pCell = board.CellAt(nCol, nRow);
    return pCell == nullptr || pCell->bRemove != 0;
}

// Three lone eggs in row 0, at columns 0, 2 and 4.
const std::vector<std::string> kThreeLoneEggs = {
    "abcda",
    "bbbdd",
};

}  // namespace

TEST(AngelEgg, ConstructionValues)
{
    AngelEgg angel;
    EXPECT_EQ(angel.GetMode(), 0);
    EXPECT_EQ(angel.GetState(), 0);
    EXPECT_EQ(angel.GetMoveDuration(), 3.0f);
    EXPECT_EQ(angel.GetTime(), 0.0f);
    EXPECT_EQ(angel.IsHidden(), 0);
    // No board: nothing happens, in either mode.
    EXPECT_EQ(angel.Update(1.0f), 1);
    angel.SetMode(AngelEgg::kModeAutoPlay);
    EXPECT_EQ(angel.Update(1.0f), 1);
    EXPECT_EQ(angel.GetState(), 0);
    EXPECT_EQ(angel.GetTime(), 2.0f);
}

TEST(AngelEgg, LoneEggScanDrawsOncePerCandidate)
{
    struct Case {
        int nToggle;
        std::vector<int> aDraws;
        int nTargetCol;
    };
    const Case kCases[] = {
        {0, {2, 0}, 2},     // the second candidate; the third is not examined
        {0, {1, 3, 2}, 4},  // every candidate replaces the one before
        {0, {0}, 0},
        {1, {3, 0}, 2},     // from the right: 4, then 2
        {1, {1, 1, 1}, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE("toggle " + std::to_string(c.nToggle) + " draws " + std::to_string(c.aDraws.size()));
        Board board;
        FillBoard(board, kThreeLoneEggs);
        AngelEgg angel;
        Attach(&angel, 1, &board);
        LoadPatched(angel, {{44, c.nToggle}});
        ASSERT_EQ(angel.GetScanToggle(), c.nToggle);
        ASSERT_EQ(angel.GetState(), 0);

        const uint32_t uSeed = ScriptDraws(c.aDraws);
        angel.Update(0.1f);
        EXPECT_EQ(GetRandomSeed(), uSeed + c.aDraws.size()) << "one draw per candidate examined";
        EXPECT_EQ(angel.GetState(), AngelEgg::kStateMoving);
        EXPECT_EQ(angel.GetColumn(), c.nTargetCol);
        EXPECT_EQ(angel.GetRow(), 0);
        EXPECT_EQ(angel.GetTarget().x, 46.0f * c.nTargetCol);
        EXPECT_EQ(angel.GetTarget().y, 0.0f);
        EXPECT_EQ(angel.GetMoveTimer(), 0.0f);
        EXPECT_EQ(angel.GetScanToggle(), 1 - c.nToggle);
    }
}

TEST(AngelEgg, WithoutLoneEggsItScansAndDrawsNothing)
{
    Board board;
    FillBoard(board, {"aab", "ccb"});
    AngelEgg angel;
    Attach(&angel, 1, &board);
    SetRandomSeed(77);
    for (int i = 0; i < 5; ++i) {
        angel.Update(0.1f);
        EXPECT_EQ(angel.GetState(), 0);
        EXPECT_EQ(angel.GetScanToggle(), (i + 1) % 2);
    }
    EXPECT_EQ(GetRandomSeed(), 77u);
}

TEST(AngelEgg, LoneEggClickAfterTheDurationWithItsCue)
{
    Board board;
    FillBoard(board, {"ab", "bb"});
    CueCounter cues;
    AngelEgg angel;
    Attach(&angel, 1, &board, &cues);
    angel.SetPosition(Vec2(100.0f, -50.0f));
    ScriptDraws({0});
    angel.Update(0.5f);  // targets (0, 0)
    ASSERT_EQ(angel.GetState(), AngelEgg::kStateMoving);
    // The test comes before the add: the timer reaches 3.0 after six frames,
    // is not greater than the duration, grows once more and then clicks.
    for (int i = 0; i < 7; ++i) {
        angel.Update(0.5f);
        ASSERT_EQ(angel.GetState(), AngelEgg::kStateMoving) << i;
    }
    EXPECT_EQ(angel.GetMoveTimer(), 3.5f);
    EXPECT_TRUE(cues.aCues.empty());
    angel.Update(0.5f);
    EXPECT_EQ(angel.GetState(), AngelEgg::kStateIdle);
    EXPECT_TRUE(Taken(board, 0, 0)) << "the lone egg was clicked";
    EXPECT_EQ(cues.aCues, std::vector<int>{AngelEgg::kLoneEggCue});
    EXPECT_EQ(angel.GetPosition().x, 0.0f);
    EXPECT_EQ(angel.GetPosition().y, 0.0f);
    EXPECT_EQ(angel.GetMoveTimer(), 0.0f);

    // Without a cue player the click is silent.
    Board board2;
    FillBoard(board2, {"ab", "bb"});
    AngelEgg silent;
    Attach(&silent, 1, &board2);
    ScriptDraws({0});
    for (int i = 0; i < 9; ++i)
        silent.Update(0.5f);
    EXPECT_TRUE(Taken(board2, 0, 0));
}

TEST(AngelEgg, GivesUpWithTheUnclampedFraction)
{
    Board board;
    FillBoard(board, {"ab", "bb"});
    AngelEgg angel;
    Attach(&angel, 1, &board);
    angel.SetMoveDuration(1.0f);
    angel.SetPosition(Vec2(0.0f, 100.0f));
    ScriptDraws({0});
    angel.Update(0.75f);  // target (0, 0)
    angel.Update(0.75f);  // 0 -> 0.75
    angel.Update(0.75f);  // 0.75 -> 1.5: past the duration by one frame
    ASSERT_EQ(angel.GetMoveTimer(), 1.5f);
    // The lone egg gains a neighbour of its colour.
    board.CellAt(1, 0)->nColour = 0;
    board.UpdateGroups();
    angel.Update(0.75f);
    EXPECT_EQ(angel.GetState(), AngelEgg::kStateIdle);
    EXPECT_EQ(angel.GetPosition().x, 0.0f);
    EXPECT_EQ(angel.GetPosition().y, 100.0f + (0.0f - 100.0f) * 1.5f);
    EXPECT_EQ(angel.GetTarget().y, angel.GetPosition().y);
    EXPECT_EQ(angel.GetMoveTimer(), 0.0f);
    EXPECT_FALSE(Taken(board, 0, 0));
}

TEST(AngelEgg, AngelsNeverShareACell)
{
    Board board;
    FillBoard(board, {"ab", "bb"});
    AngelEgg angels[2];
    Attach(angels, 2, &board);
    ScriptDraws({0});
    angels[0].Update(0.1f);
    ASSERT_EQ(angels[0].GetState(), AngelEgg::kStateMoving);
    const uint32_t uCounter = GetRandomSeed();
    angels[1].Update(0.1f);
    EXPECT_EQ(angels[1].GetState(), AngelEgg::kStateIdle) << "the only lone egg is taken";
    EXPECT_EQ(GetRandomSeed(), uCounter);
    EXPECT_EQ(angels[1].IsCellTaken(0, 0), 1);
    EXPECT_EQ(angels[0].IsCellTaken(0, 0), 0) << "its own flight does not count";

    // Two moving to one cell (as a hand-made stage could hold): the one that
    // updates first gives up.
    const std::vector<uint8_t> bytes = Record(angels[0]);
    MemoryReader in(bytes.data(), static_cast<unsigned>(bytes.size()));
    ASSERT_EQ(angels[1].Load(&in), 1);
    angels[1].Update(0.1f);
    EXPECT_EQ(angels[1].GetState(), AngelEgg::kStateIdle);
    angels[0].Update(0.1f);
    EXPECT_EQ(angels[0].GetState(), AngelEgg::kStateMoving);
}

TEST(AngelEgg, AutomaticPlayerTargets)
{
    struct Case {
        std::vector<std::string> aRows;
        int nGroupSize;  // of the cell it targets
        bool bKeepsFlying;
    };
    const Case kCases[] = {
        {{"aab", "aac"}, 4, false},  // sizes {1, 4}: targets the 4, then stops
        {{"aaa", "..."}, 3, false},  // {3} alone, not the whole board
        {{"aaa", "aaa"}, 6, true},   // {6} covers the whole board
        {{"aab", "aab"}, 2, true},   // {2, 4}: entry 0, the 2, is not above its size
        {{"aabc", "aabb", "dddd"}, 3, true},  // {1, 3, 4}: entry 1; three entries, no further test
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.aRows[0] + "/" + c.aRows[1]);
        Board board;
        FillBoard(board, c.aRows);
        AngelEgg angel;
        Attach(&angel, 1, &board);
        angel.SetMode(AngelEgg::kModeAutoPlay);
        angel.SetMoveDuration(1.0f);
        angel.Update(0.25f);
        ASSERT_EQ(angel.GetState(), AngelEgg::kStateMoving);
        EXPECT_EQ(board.GroupSizeAt(angel.GetColumn(), angel.GetRow()), c.nGroupSize);
        const Vec2 vTarget = angel.GetTarget();
        angel.Update(0.25f);
        EXPECT_EQ(angel.GetState(), c.bKeepsFlying ? AngelEgg::kStateMoving : AngelEgg::kStateIdle);
        EXPECT_EQ(angel.GetTarget().x, vTarget.x) << "stopping keeps the target";
    }
}

TEST(AngelEgg, AutomaticPlayerClicksAfterTheDurationWithoutCue)
{
    Board board;
    FillBoard(board, {"aab", "aab"});
    CueCounter cues;
    AngelEgg angel;
    Attach(&angel, 1, &board, &cues);
    angel.SetMode(AngelEgg::kModeAutoPlay);
    angel.SetMoveDuration(1.0f);
    angel.Update(0.5f);  // targets the group of 2
    angel.Update(0.5f);
    angel.Update(0.5f);
    EXPECT_EQ(angel.GetState(), AngelEgg::kStateMoving);
    angel.Update(0.5f);  // not above the duration yet: 1.0 -> 1.5
    angel.Update(0.5f);
    EXPECT_EQ(angel.GetState(), AngelEgg::kStateIdle);
    EXPECT_TRUE(Taken(board, 2, 0));
    EXPECT_TRUE(Taken(board, 2, 1));
    EXPECT_TRUE(cues.aCues.empty());
    EXPECT_EQ(angel.GetPosition().x, 92.0f);

    // An emptied groups list stops a flight where it is and makes that the
    // target.
    Board empty;
    FillBoard(empty, {"aab", "aab"});
    AngelEgg flyer;
    Attach(&flyer, 1, &empty);
    flyer.SetMode(AngelEgg::kModeAutoPlay);
    flyer.SetMoveDuration(1.0f);
    flyer.Update(0.5f);
    flyer.Update(0.5f);  // timer 0.5: halfway
    empty.Clear();
    empty.UpdateGroups();
    flyer.Update(0.5f);
    EXPECT_EQ(flyer.GetState(), AngelEgg::kStateIdle);
    EXPECT_EQ(flyer.GetPosition().x, 46.0f);
    EXPECT_EQ(flyer.GetTarget().x, 46.0f);
}

TEST(AngelEgg, SleepStopsTheFlightAndWakeStartsFromTheSleepPoint)
{
    Board board;
    FillBoard(board, {"ab", "bb"});
    AngelEgg angel;
    Attach(&angel, 1, &board);
    angel.SetMoveDuration(2.0f);
    angel.SetPosition(Vec2(0.0f, 200.0f));
    ScriptDraws({0});
    angel.Update(0.5f);  // target (0, 0)
    angel.Update(0.5f);
    angel.Update(0.5f);  // timer 1.0: halfway
    angel.SetHidden(1);
    EXPECT_EQ(angel.IsHidden(), 1);
    EXPECT_EQ(angel.GetPosition().y, 100.0f);
    EXPECT_EQ(angel.GetTarget().x, -320.0f - 50.0f * 0.5f);
    EXPECT_EQ(angel.GetTarget().y, 100.0f);
    EXPECT_EQ(angel.GetMoveTimer(), 0.0f);
    angel.SetHidden(1);  // already asleep: nothing changes
    EXPECT_EQ(angel.GetTarget().x, -345.0f);

    // Asleep it only counts time, and never clicks.
    for (int i = 0; i < 10; ++i)
        angel.Update(0.5f);
    EXPECT_EQ(angel.GetMoveTimer(), 5.0f);
    EXPECT_FALSE(Taken(board, 0, 0));
    // A sleep longer than the move duration: it wakes at its sleeping point.
    angel.SetHidden(0);
    EXPECT_EQ(angel.GetState(), AngelEgg::kStateIdle);
    EXPECT_EQ(angel.GetPosition().x, -345.0f);
    EXPECT_EQ(angel.GetPosition().y, 100.0f);
    EXPECT_EQ(angel.GetTarget().x, -345.0f);
    angel.SetHidden(0);  // already awake: nothing changes
    EXPECT_EQ(angel.GetState(), AngelEgg::kStateIdle);
}

TEST(AngelEgg, RecordRefusesFieldsOutOfRange)
{
    AngelEgg angel;
    angel.SetPosition(Vec2(1.5f, -2.25f));
    angel.SetMoveDuration(2.2f);
    ASSERT_EQ(Record(angel).size(), 48u);
    struct Case {
        int nOffset;
        int32_t nValue;
        int nLoaded;
    };
    const Case kCases[] = {
        {0, 1, 1},   {0, 2, 0},  {0, -1, 0},   // mode
        {4, 15, 1},  {4, 16, 0}, {8, -1, 0},   // column, row
        {40, 2, 1},  {40, 3, 0}, {40, -1, 0},  // state
        {44, 1, 1},  {44, 2, 0},               // scan toggle
        // floats as their bits: a NaN or an infinity anywhere, a move
        // duration of 0 or below (flights divide by it)
        {12, 0x7FC00000, 0}, {20, 0x7F800000, 0}, {28, static_cast<int32_t>(0xFF800000u), 0},
        {32, 0x7FC00000, 0}, {36, 0, 0}, {36, static_cast<int32_t>(0xBF800000u), 0},
        {36, 0x7FC00000, 0}, {36, 0x3C23D70A, 1},  // 0.01 s
    };
    for (const Case& c : kCases) {
        AngelEgg target;
        target.SetPosition(Vec2(1.5f, -2.25f));
        target.SetMoveDuration(2.2f);
        SCOPED_TRACE("offset " + std::to_string(c.nOffset) + " value " + std::to_string(c.nValue));
        EXPECT_EQ(LoadPatched(target, {{c.nOffset, c.nValue}}), c.nLoaded);
        if (!c.nLoaded) {
            EXPECT_EQ(Record(target), Record(angel)) << "a refused record changes nothing";
        }
    }
    const std::vector<uint8_t> bytes = Record(angel);
    MemoryReader shortIn(bytes.data(), 47);
    AngelEgg other;
    other.SetMoveDuration(9.0f);
    EXPECT_EQ(other.Load(&shortIn), 0);
    EXPECT_EQ(other.GetMoveDuration(), 9.0f);
}

TEST(AngelEgg, SaveAndLoadMidFlightContinuesExactly)
{
    Board boardA;
    FillBoard(boardA, {"abcab", "cabca", "bcabc", "aabca"});
    AngelEgg angelsA[2];
    Attach(angelsA, 2, &boardA);
    angelsA[0].SetMoveDuration(1.3f);
    angelsA[1].SetMoveDuration(0.7f);
    angelsA[1].SetPosition(Vec2(0.0f, -480.0f));
    SetRandomSeed(4242);
    const float s = 1.0f / 60.0f;
    for (int i = 0; i < 50; ++i) {
        boardA.Update(s, nullptr);
        for (AngelEgg& a : angelsA)
            a.Update(s);
    }
    ASSERT_EQ(angelsA[0].GetState(), AngelEgg::kStateMoving);
    ASSERT_GT(angelsA[0].GetMoveTimer(), 0.0f);

    MemoryWriter saved;
    boardA.Save(&saved);
    for (const AngelEgg& a : angelsA)
        a.Save(&saved);
    const uint32_t uCounter = GetRandomSeed();

    Board boardB;
    AngelEgg angelsB[2];
    MemoryReader in(saved.GetBytes().data(), static_cast<unsigned>(saved.GetBytes().size()));
    ASSERT_EQ(boardB.Load(&in), 1);
    for (AngelEgg& b : angelsB)
        ASSERT_EQ(b.Load(&in), 1);
    Attach(angelsB, 2, &boardB);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Record(angelsB[i]), Record(angelsA[i]));

    // The same frames from the same counter give the same flights, clicks
    // and board.
    std::vector<std::vector<uint8_t>> aRunA, aRunB;
    for (int nRun = 0; nRun < 2; ++nRun) {
        SetRandomSeed(uCounter);
        Board& board = nRun == 0 ? boardA : boardB;
        AngelEgg* pAngels = nRun == 0 ? angelsA : angelsB;
        auto& aRun = nRun == 0 ? aRunA : aRunB;
        for (int i = 0; i < 600; ++i) {
            board.Update(s, nullptr);
            for (int k = 0; k < 2; ++k)
                pAngels[k].Update(s);
            if (i % 20 == 0) {
                MemoryWriter snapshot;
                board.Save(&snapshot);
                for (int k = 0; k < 2; ++k)
                    pAngels[k].Save(&snapshot);
                aRun.push_back(snapshot.GetBytes());
            }
        }
    }
    EXPECT_EQ(aRunA, aRunB);
    EXPECT_GT(boardA.GetScore(), 0) << "the angels clicked lone eggs on the way";
}

// Automatic play as the stage sets it up: three awake angels, the first two
// clearing lone eggs, the third playing groups, with move durations 12.5,
// 11.5 and 10.5 s; the board refills from the generator. Over a whole
// stage's worth of frames the angels alone take groups until the clock ends.
TEST(AngelEgg, ThreeAngelsPlayAWholeStageAlone)
{
    Board board;
    board.SetGridSize(10, 10);
    board.SetCellWidth(46);
    board.SetCellHeight(46);
    board.SetSpareValue(4);
    const int anReserved[13] = {1, 10, 10, 1, 5, 5, 1, 10, 10, 1, 10, 10, 1};
    for (int i = 0; i < 13; ++i)
        board.m_anReserved[i] = anReserved[i];
    SetRandomSeed(0x5EED);

    AngelEgg angels[3];
    Attach(angels, 3, &board);
    for (int i = 0; i < 3; ++i) {
        angels[i].SetPosition(Vec2(0.0f, -480.0f - 120.0f * i));
        angels[i].SetHidden(0);
        angels[i].SetMoveDuration(12.5f - i);
    }
    angels[2].SetMode(AngelEgg::kModeAutoPlay);

    const float s = 1.0f / 60.0f;
    int nGroupClicks = 0;
    int nLoneClicks = 0;
    float fLastGroupClick = 0.0f;
    float t = 0.0f;
    while (t <= 305.0f) {
        t += s;
        const int nRemovedBefore = board.m_nEggsRemoved;
        board.Update(s, nullptr);
        if (t < 5.0f)
            continue;
        for (int i = 0; i < 3; ++i) {
            const int nBefore = board.m_nEggsRemoved;
            angels[i].Update(s);
            const int nTaken = board.m_nEggsRemoved - nBefore;
            if (i == 2 && nTaken > 0) {
                EXPECT_GE(nTaken, 2) << "the automatic player takes groups";
                ++nGroupClicks;
                fLastGroupClick = t;
            } else if (nTaken > 0) {
                EXPECT_EQ(nTaken, 1) << "lone-egg angels take single eggs";
                ++nLoneClicks;
            }
        }
        ASSERT_GE(board.m_nEggsRemoved, nRemovedBefore);
    }
    // Close to one group per 10.5 s flight.
    EXPECT_GE(nGroupClicks, 20);
    EXPECT_GT(fLastGroupClick, 290.0f) << "it keeps playing to the end of the stage";
    EXPECT_GT(board.GetScore(), 0);
    EXPECT_GT(nLoneClicks, 0);
}
