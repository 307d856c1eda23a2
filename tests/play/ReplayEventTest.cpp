/*
 * Tests the replay recording. ReplayEvent packs the mouse position and four input flags together
 * with a clock and a frame time. ReplayEventList keeps its events linked both ways, writes them as
 * a 4-byte count followed by the events, and reads them back. Read replaces whatever the list held
 * before and leaves the list empty when it refuses the input. The ReplayLog fixture fixes the
 * headless local clock so that the log file name and the time stamps inside it are known, then
 * checks the lines written for clocks that go backward or are not above zero.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Stream.h"
#include "platform/headless/HeadlessClock.h"
#include "play/LogFormat.h"
#include "play/ReplayEvent.h"
#include "support/TempFolder.h"

namespace {

using testsupport::TempFolder;

// Writes the list to memory and checks that Write reports success before any bytes are compared.
std::vector<uint8_t> Written(const ReplayEventList& list)
{
    MemoryWriter out;
    EXPECT_EQ(list.Write(&out), 1);
    return out.GetBytes();
}

TEST(ReplayEvent, PacksMouseAndFlagsInto24Bits)
{
    ReplayEventList list;
    list.Append(639, 479, 1, 1, 1, 1, 2.5f, 0.25f);
    const std::vector<uint8_t> bytes = Written(list);
    // One event takes 11 bytes after the 4-byte count.
    ASSERT_EQ(bytes.size(), 4u + 11u);
    const uint8_t expected[] = {1, 0, 0, 0, 0xFF, 0xE7, 0x77, 0x00, 0x00, 0x80, 0x3E, 0x00, 0x00, 0x20, 0x40};
    EXPECT_EQ(0, std::memcmp(bytes.data(), expected, sizeof expected));

    ReplayEvent event;
    // Each coordinate keeps only its low 10 bits, so 1028 wraps to 4 and -1 becomes 1023.
    event.SetMouse(1023 + 5, -1);  // 10 bits each
    event.SetFlags(0, 1, 0, 1);
    EXPECT_EQ(event.GetMouseX(), 4);
    EXPECT_EQ(event.GetMouseY(), 1023);
    EXPECT_EQ(event.IsPressed(), 1);
    event.SetMouse(7, 9);  // flags stay
    event.SetFlags(1, 0, 1, 0);  // flags replaced
    EXPECT_EQ(event.GetMouseX(), 7);
    EXPECT_EQ(event.GetMouseY(), 9);
    // Mask 5 means moved and released are set and pressed is clear: the second SetFlags cleared
    // the pressed flag the first one had set.
    EXPECT_EQ(event.IsMoved() * 4 + event.IsPressed() * 2 + event.IsReleased(), 5);
}

TEST(ReplayEventList, WritesAndReadsBack)
{
    ReplayEventList empty;
    // An empty list writes nothing but a zero count.
    EXPECT_EQ(Written(empty), (std::vector<uint8_t>{0, 0, 0, 0}));

    ReplayEventList list;
    list.Append(10, 20, 1, 0, 0, 0, 2.5f, 0.016f);
    list.Append(639, 479, 0, 1, 1, 1, 2.52f, 0.02f);
    list.Append(0, 0, 0, 0, 0, 0, 2.54f, 0.05f);
    const std::vector<uint8_t> bytes = Written(list);
    MemoryReader in(bytes.data(), static_cast<unsigned>(bytes.size()));
    ReplayEventList read;
    // The list starts non-empty to show that Read drops the events it held rather than appending
    // to them.
    read.Append(1, 1, 0, 0, 0, 0, 1.0f, 1.0f);  // replaced by the read
    ASSERT_EQ(read.Read(&in), 1);
    ASSERT_EQ(read.GetCount(), 3);
    // Writing the read list again gives the very same bytes.
    EXPECT_EQ(Written(read), bytes);
    const ReplayEvent* second = read.GetHead()->GetNext();
    EXPECT_EQ(second->GetMouseX(), 639);
    EXPECT_EQ(second->GetMouseY(), 479);
    EXPECT_EQ(second->IsPressed() + second->IsReleased() + second->IsMoved(), 2);
    EXPECT_EQ(second->GetTime(), 2.52f);
    EXPECT_EQ(second->GetElapsedTime(), 0.02f);
    EXPECT_EQ(second->GetPrevious(), read.GetHead());
    EXPECT_EQ(read.GetTail()->GetNext(), nullptr);

    std::vector<uint8_t> four = Written(empty);
    // A zero count with no events after it reads successfully and leaves an empty list with no
    // head.
    MemoryReader fourIn(four.data(), 4);
    ASSERT_EQ(read.Read(&fourIn), 1);
    EXPECT_EQ(read.GetCount(), 0);
    EXPECT_EQ(read.GetHead(), nullptr);
}

TEST(ReplayEventList, RemoveLastDownToEmpty)
{
    ReplayEventList list;
    list.Append(1, 2, 0, 0, 0, 0, 1.0f, 0.1f);
    list.Append(3, 4, 0, 0, 0, 0, 1.1f, 0.1f);
    list.RemoveLast();
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetTail(), list.GetHead());
    EXPECT_EQ(list.GetTail()->GetNext(), nullptr);
    list.RemoveLast();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetHead(), nullptr);
    EXPECT_EQ(list.GetTail(), nullptr);
    // On an empty list RemoveLast leaves the count at 0.
    list.RemoveLast();
    EXPECT_EQ(list.GetCount(), 0);
}

// Recordings run to thousands of frames and shrink from the tail or all at
// once: every event must stay what was appended, linked both ways in order,
// however the list's storage is laid out.
TEST(ReplayEventList, LongRecordingsKeepEveryEventThroughRemovesClearsAndSwaps)
{
    struct Model {
        std::vector<std::pair<int, float>> events;  // mouse x, clock
    };
    const auto Append = [](ReplayEventList& list, Model& model, int n) {
        for (int i = 0; i < n; ++i) {
            // Mouse x stays below 1024 so the 10-bit packing keeps it whole, and each event's x
            // and clock follow from its position in the model.
            const int x = static_cast<int>((model.events.size() * 7 + 3) % 1024);
            const float t = 1.0f + 0.01f * static_cast<float>(model.events.size());
            list.Append(x, 5, 1, 0, 0, 0, t, 0.01f);
            model.events.emplace_back(x, t);
        }
    };
    const auto Matches = [](const ReplayEventList& list, const Model& model) {
        if (list.GetCount() != static_cast<int>(model.events.size()))
            return ::testing::AssertionFailure() << "count " << list.GetCount();
        const ReplayEvent* previous = nullptr;
        size_t i = 0;
        // Walks from head to tail checking each event's previous link, fields and order, then
        // checks that the walk stopped at the tail after exactly the model's count.
        for (const ReplayEvent* e = list.GetHead(); e != nullptr; e = e->GetNext(), ++i) {
            if (i >= model.events.size() || e->GetPrevious() != previous || e->GetMouseX() != model.events[i].first ||
                e->GetTime() != model.events[i].second || e->GetMouseY() != 5 || e->IsMoved() != 1)
                return ::testing::AssertionFailure() << "event " << i;
            previous = e;
        }
        if (i != model.events.size() || list.GetTail() != previous)
            return ::testing::AssertionFailure() << "the walk ends at " << i;
        return ::testing::AssertionSuccess();
    };

    ReplayEventList list;
    Model model;
    // 700 appended, 190 removed from the tail, then 300 more: 810 events in all.
    Append(list, model, 700);
    EXPECT_TRUE(Matches(list, model));
    for (int i = 0; i < 190; ++i) {
        list.RemoveLast();
        model.events.pop_back();
    }
    EXPECT_TRUE(Matches(list, model));
    Append(list, model, 300);
    EXPECT_TRUE(Matches(list, model));

    const std::vector<uint8_t> bytes = Written(list);
    ReplayEventList read;
    Model none;
    // The 600 events already in this list must all be gone once the recording is read over them.
    Append(read, none, 600);
    MemoryReader in(bytes.data(), static_cast<unsigned>(bytes.size()));
    ASSERT_EQ(read.Read(&in), 1);
    EXPECT_TRUE(Matches(read, model));
    EXPECT_EQ(Written(read), bytes);

    ReplayEventList other;
    Model otherModel;
    Append(other, otherModel, 3);
    // Swap exchanges the whole contents, so each list then matches the other's model.
    list.Swap(other);
    EXPECT_TRUE(Matches(list, otherModel));
    EXPECT_TRUE(Matches(other, model));

    other.Clear();
    Model refilled;
    EXPECT_TRUE(Matches(other, refilled));
    // A cleared list takes new events without disturbing the list it was swapped with.
    Append(other, refilled, 520);
    EXPECT_TRUE(Matches(other, refilled));
    EXPECT_TRUE(Matches(list, otherModel));
}

TEST(ReplayEventList, RefusesCountsTheStreamCannotHold)
{
    ReplayEventList list;
    list.Append(1, 2, 0, 0, 0, 0, 1.0f, 0.1f);
    list.Append(3, 4, 0, 0, 0, 0, 1.1f, 0.1f);
    // Two events make 4 + 2 x 11 = 26 bytes.
    const std::vector<uint8_t> good = Written(list);
    // A count is weighed against the bytes left in events, not in bytes: one
    // the bytes could hold one byte an event (a shared file of junk) is
    // refused at the count, before an event is made or read.
    const struct {
        const char* name;
        int32_t count;
        size_t keep;
        bool refusedAtTheCount;
    } cases[] = {
        {"negative count", -1, good.size(), true},
        {"one more than the bytes hold", 3, good.size(), true},
        {"as many as the bytes left, one byte an event", static_cast<int32_t>(good.size() - 4), good.size(), true},
        {"huge count", 0x7FFFFFFF, good.size(), true},
        {"last event cut", 2, good.size() - 1, true},
        {"count cut", 2, 3, false},
    };
    // A count of 3 needs 33 event bytes where only 22 remain, a count of 22 (one event per byte
    // left) is refused the same way, a cut last event fails while its events are read, and 3 bytes
    // are too few to hold a count, so none is written over them.
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        std::vector<uint8_t> bytes(good.begin(), good.begin() + static_cast<long>(tc.keep));
        if (bytes.size() >= 4)
            std::memcpy(bytes.data(), &tc.count, 4);
        MemoryReader in(bytes.data(), static_cast<unsigned>(bytes.size()));
        ReplayEventList read;
        read.Append(1, 1, 0, 0, 0, 0, 1.0f, 1.0f);
        // A refused read leaves the list empty, dropping even the event it held beforehand.
        EXPECT_EQ(read.Read(&in), 0);
        EXPECT_EQ(read.GetCount(), 0);
        EXPECT_EQ(read.GetHead(), nullptr);
        EXPECT_EQ(read.GetTail(), nullptr);
        // Only the count's 4 bytes may have been consumed.
        if (tc.refusedAtTheCount) {
            EXPECT_EQ(in.GetBytesLeft(), bytes.size() - 4) << "events were read past a count the bytes cannot hold";
        }
    }
}

// Frame times reach the drawing's int conversions: a recording with a time
// that is not a number or lies beyond 2e9 s either way is refused whole.
TEST(ReplayEventList, RefusesFrameTimesNoStageCanHave)
{
    // Each case writes three events with the middle one's clock set to the time under test.
    const struct {
        float fTime;
        int nRead;
    } cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), 0}, {std::numeric_limits<float>::infinity(), 0},
        {-std::numeric_limits<float>::infinity(), 0}, {3e9f, 0}, {-2.5e9f, 0},
        {2e9f, 1}, {-2e9f, 1}, {-1.0f, 1}, {0.0f, 1},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.fTime);
        ReplayEventList list;
        list.Append(1, 2, 0, 0, 0, 0, 1.0f, 0.1f);
        list.Append(3, 4, 0, 1, 0, 0, tc.fTime, 0.1f);
        list.Append(5, 6, 0, 0, 0, 0, 1.2f, 0.1f);
        const std::vector<uint8_t> bytes = Written(list);
        MemoryReader in(bytes.data(), static_cast<unsigned>(bytes.size()));
        ReplayEventList read;
        // One bad time refuses the whole list; exactly plus or minus 2e9, negative times and zero
        // are all accepted.
        EXPECT_EQ(read.Read(&in), tc.nRead);
        EXPECT_EQ(read.GetCount(), tc.nRead ? 3 : 0);
    }
}

class ReplayLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        tmp.MakeDir("Log");
        // A fixed local clock makes the log file's name and each line's time stamp known in
        // advance.
        platform::headless::SetLocalDateTime({2006, 3, 3, 9, 5, 7});
    }
    // Puts the real clocks back so that later tests do not see the fixed one.
    void TearDown() override { platform::headless::UseRealClocks(); }
    std::string LogText() const { return tmp.Read("Log/2006_03_03.txt"); }
    TempFolder tmp;
};

TEST_F(ReplayLog, BackwardTimesAreLoggedAndKept)
{
    ReplayEventList list;
    list.Append(5, 6, 0, 0, 0, 0, 3.0f, 0.5f);
    list.Append(7, 8, 0, 0, 0, 0, 4.0f, 0.5f);
    list.Append(9, 10, 0, 0, 0, 0, 3.5f, 0.25f);
    list.Append(11, 12, 0, 0, 0, 0, 3.5f, 0.25f);  // equal: silent
    // Appending a clock lower than the one before it writes nothing to the log yet.
    EXPECT_EQ(LogText(), "");
    const std::vector<uint8_t> bytes = Written(list);
    MemoryReader in(bytes.data(), static_cast<unsigned>(bytes.size()));
    ReplayEventList read;
    ASSERT_EQ(read.Read(&in), 1);
    EXPECT_EQ(read.GetCount(), 4);
    // Read logs event 2, whose clock of 3.5 is below the 4.0 before it, along with its clock,
    // frame time and mouse, and still keeps all four events; the equal 3.5 at event 3 is not
    // logged.
    EXPECT_EQ(LogText(), "\r\n09:05:07\tnNum = 2\r\n "
                         "\r\n09:05:07\tError Write Time is Zero m_fTime = 3.500000 "
                         "\r\n09:05:07\tError Write Time is Zero fElapsedTime = 0.250000 "
                         "\r\n09:05:07\tError Write Time is Zero nMouse = 9,10 ");
}

TEST_F(ReplayLog, ClockNotAboveZeroIsLoggedAndKept)
{
    ReplayEventList list;
    list.Append(1, 2, 0, 0, 0, 0, 1.0f, 0.1f);
    list.Append(700, 3, 1, 0, 0, 0, 0.0f, 0.05f);
    // A clock of 0, unlike a backward clock, is logged at Append itself, and the event is still
    // kept.
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(LogText(), "\r\n09:05:07\tError Write Time is Zero nNum = 2 "
                         "\r\n09:05:07\tError Write Time is Zero m_fTime = 0.000000 "
                         "\r\n09:05:07\tError Write Time is Zero fElapsedTime = 0.050000 "
                         "\r\n09:05:07\tError Write Time is Zero nMouse = 700,3 ");
}

TEST_F(ReplayLog, LogFormatCutsAt511Characters)
{
    const std::string longText(600, 'x');
    LogFormat("%s", longText.c_str());
    // The 600 characters are cut to 511 after the time stamp, and the trailing space is still
    // added.
    EXPECT_EQ(LogText(), "\r\n09:05:07\t" + std::string(511, 'x') + " ");
}

}  // namespace
