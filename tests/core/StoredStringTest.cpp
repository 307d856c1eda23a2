// The stored form of a String and the memory streams.
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Stream.h"

namespace {

// Builds the stored form of a text: the length as 4 bytes, low byte first, followed by the given
// bytes whatever the length says. The length can therefore lie. Stored(3, "abc") gives 03 00 00 00
// 'a' 'b' 'c', and -5 is stored as FB FF FF FF.
std::vector<uint8_t> Stored(int32_t length, const std::string& bytes) {
    const uint32_t u = static_cast<uint32_t>(length);
    std::vector<uint8_t> out(4 + bytes.size());
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(u >> (8 * i));
    if (!bytes.empty()) std::memcpy(out.data() + 4, bytes.data(), bytes.size());
    return out;
}

// Delivers what a MemoryReader does and remembers the largest request.
class CountingReader : public InputStream {
public:
    // m_reader points into m_bytes' buffer. This works only because m_bytes is declared first, so
    // it is filled before m_reader is built.
    explicit CountingReader(std::vector<uint8_t> bytes)
        : m_bytes(std::move(bytes)), m_reader(m_bytes.data(), static_cast<unsigned>(m_bytes.size())) {}
    // Remembers the largest single request, then hands the read on unchanged.
    int Read(void* dst, unsigned len) override {
        m_largest = std::max(m_largest, len);
        return m_reader.Read(dst, len);
    }
    unsigned GetBytesLeft() const override { return m_reader.GetBytesLeft(); }
    unsigned Largest() const { return m_largest; }

private:
    std::vector<uint8_t> m_bytes;
    MemoryReader m_reader;
    unsigned m_largest = 0;
};

// An empty text is still stored as its four zero length bytes.
TEST(StoredString, WriteGivesLengthThenBytes) {
    MemoryWriter out;
    WriteString(&out, String(""));
    WriteString(&out, String("abc"));
    const std::vector<uint8_t> expected = {0, 0, 0, 0, 3, 0, 0, 0, 'a', 'b', 'c'};
    EXPECT_EQ(out.GetBytes(), expected);
}

// Each case starts the target as "prev" and checks the result, the final text, and how far the
// reader moved. A zero or negative length leaves the target alone and reads no further. A stored
// zero ends the text even though all of the stored bytes are consumed. A failure leaves the target
// alone even after everything available has been consumed.
TEST(StoredString, ReadCases) {
    const std::string big(200000, 'x');  // spans several bounded pieces
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool ok;
        std::string expected;   // the target afterwards (it starts as "prev")
        unsigned consumed;      // bytes taken from the stream
    };
    const Case cases[] = {
        {"empty text keeps the target", Stored(0, ""), true, "prev", 4},
        {"negative length keeps the target, reads nothing more", Stored(-5, "abcde"), true, "prev", 4},
        {"plain text", Stored(3, "abc"), true, "abc", 7},
        {"only the stored length is taken", Stored(2, "abc"), true, "ab", 6},
        {"a stored zero ends the text", Stored(5, std::string("ab\0cd", 5)), true, "ab", 9},
        {"high bytes stay as they are", Stored(2, "\xE0\xFF"), true, "\xE0\xFF", 6},
        {"long text across pieces", Stored(200000, big), true, big, 200004},
        {"short data keeps the target", Stored(4, "abc"), false, "prev", 7},
        {"lying huge length keeps the target", Stored(0x7FFFFFFF, "abcdefgh"), false, "prev", 12},
        {"length cut short", {3, 0}, false, "prev", 2},
        {"nothing at all", {}, false, "prev", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryReader in(c.bytes.data(), static_cast<unsigned>(c.bytes.size()));
        String text("prev");
        EXPECT_EQ(ReadString(&in, &text), c.ok);
        EXPECT_EQ(std::string(text.GetData(), static_cast<size_t>(text.GetLength())), c.expected);
        EXPECT_EQ(in.Tell(), c.consumed);
    }
}

// A length near INT_MAX over only 100000 bytes must not lead to a request larger than 64 KiB. The
// stream must be drained, and the target must keep "prev".
TEST(StoredString, HugeLengthIsReadInBoundedPieces) {
    CountingReader in(Stored(0x7FFFFFFF, std::string(100000, 'y')));
    String text("prev");
    EXPECT_FALSE(ReadString(&in, &text));
    EXPECT_TRUE(text == "prev");
    EXPECT_LE(in.Largest(), 64u * 1024u);
    EXPECT_EQ(in.GetBytesLeft(), 0u);
}

TEST(StoredString, RoundTripsInSequence) {
    MemoryWriter out;
    const char* texts[] = {"Data\\Title.spr", "", "x", "\x80\x81 TIS-620"};
    for (const char* t : texts) WriteString(&out, String(t));
    MemoryReader in(out.GetBytes().data(), static_cast<unsigned>(out.GetBytes().size()));
    for (const char* t : texts) {
        String text("prev");
        ASSERT_TRUE(ReadString(&in, &text));
        // Empty texts read back as "prev", because an empty stored text leaves the target alone.
        EXPECT_TRUE(text == (*t ? t : "prev"));
    }
    EXPECT_EQ(in.GetBytesLeft(), 0u);
}

TEST(MemoryReader, ServesOnlyWhatIsLeft) {
    const uint8_t bytes[5] = {1, 2, 3, 4, 5};
    MemoryReader in(bytes, 5);
    uint8_t buf[8] = {0};
    EXPECT_EQ(in.GetBytesLeft(), 5u);
    EXPECT_EQ(in.Read(buf, 3), 3);
    EXPECT_EQ(in.GetBytesLeft(), 2u);
    EXPECT_EQ(in.Read(buf, 8), 2);
    // The second read wrote 4 and 5 into the first two bytes of buf, so buf[1] is 5.
    EXPECT_EQ(buf[1], 5);
    EXPECT_EQ(in.Read(buf, 8), 0);
    EXPECT_EQ(in.GetBytesLeft(), 0u);
}

}  // namespace
