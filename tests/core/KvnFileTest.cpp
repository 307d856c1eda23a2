// Scrambled files: the scrambler inverts itself, the checksum notices every
// changed byte, and the writer's file has the layout the reader expects.
#include <algorithm>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "StreamFixture.h"
#include "engine/core/KvnCipher.h"
#include "engine/core/KvnFile.h"
#include "engine/core/Stream.h"
#include "platform/FileTestSeams.h"

namespace {

// The same checks run for each of these keys, which include both ends of the 32-bit range and the
// top bit alone.
const uint32_t kKeys[] = {0u, 1u, 0xA7C35E19u, 0xFFFFFFFFu, 0x80000000u};

// Each call builds a fresh cipher and sets the key before Reset, so every call starts from that
// key's initial state. Bytes go through Encode one at a time and in order, so the cipher's state
// carries from each byte to the next.
std::vector<uint8_t> Scramble(uint32_t key, const std::vector<uint8_t>& plain) {
    KvnCipher c;
    c.SetKey(key);
    c.Reset();
    std::vector<uint8_t> out(plain.size());
    for (size_t i = 0; i < plain.size(); ++i) c.Encode(plain[i], &out[i]);
    return out;
}

// This mirrors Scramble with Decode. It undoes Scramble only when it gets the same key and starts
// from Reset at the same byte Scramble started from.
std::vector<uint8_t> Unscramble(uint32_t key, const std::vector<uint8_t>& scrambled) {
    KvnCipher c;
    c.SetKey(key);
    c.Reset();
    std::vector<uint8_t> out(scrambled.size());
    for (size_t i = 0; i < scrambled.size(); ++i) c.Decode(scrambled[i], &out[i]);
    return out;
}

// The key and Reset sequence matches the cipher's. Update takes an int count, so n is narrowed
// here, and Value gives the 16-bit sum.
uint16_t ChecksumOf(uint32_t key, const uint8_t* bytes, size_t n) {
    KvnChecksum c;
    c.SetKey(key);
    c.Reset();
    c.Update(bytes, static_cast<int>(n));
    return c.Value();
}

// Scrambling must be undone by Unscramble and must differ from the input. Its state must also
// depend on earlier bytes, so a change early on spreads into everything after it.
TEST(KvnCipher, DecodeInvertsEncodeAndStateCarriesOver) {
    std::vector<uint8_t> plain = Pattern(600);
    // If the scrambler kept no state, 300 equal bytes would come out as 300 equal bytes. The tail
    // check below counts copies of the tail's first byte, and 300 copies would mean the run
    // survived.
    plain.insert(plain.end(), 300, 0x00);  // a long run must not scramble to a run
    for (uint32_t key : kKeys) {
        const std::vector<uint8_t> scrambled = Scramble(key, plain);
        EXPECT_EQ(Unscramble(key, scrambled), plain) << key;
        EXPECT_NE(scrambled, plain) << key;
        std::vector<uint8_t> tail(scrambled.end() - 300, scrambled.end());
        EXPECT_NE(std::count(tail.begin(), tail.end(), tail[0]), 300) << key;
        // Changing one early byte changes what follows it.
        std::vector<uint8_t> changed = plain;
        // Flipping byte 10 must leave bytes 0 to 9 as they were, because output depends only on
        // what came before. The comparison starts at 11, so it is the carried state, not the
        // changed byte itself, that has to differ.
        changed[10] ^= 0x01;
        const std::vector<uint8_t> other = Scramble(key, changed);
        EXPECT_TRUE(std::equal(other.begin(), other.begin() + 10, scrambled.begin()));
        EXPECT_NE(std::vector<uint8_t>(other.begin() + 11, other.end()),
                  std::vector<uint8_t>(scrambled.begin() + 11, scrambled.end()));
    }
    // Two keys that differ only in the low bits must still scramble the same input differently.
    EXPECT_NE(Scramble(1, plain), Scramble(2, plain));
}

// For each key, each of the 64 positions is flipped in turn in its lowest bit, its top bit and all
// bits, giving 576 variants, and none may hit the original sum. ASSERT stops at the first
// collision.
TEST(KvnChecksum, EverySingleByteChangeChangesTheValue) {
    const std::vector<uint8_t> data = Pattern(64, 3);
    for (uint32_t key : kKeys) {
        const uint16_t base = ChecksumOf(key, data.data(), data.size());
        for (size_t at = 0; at < data.size(); ++at) {
            for (uint8_t flip : {0x01, 0x80, 0xFF}) {
                std::vector<uint8_t> changed = data;
                changed[at] ^= flip;
                ASSERT_NE(ChecksumOf(key, changed.data(), changed.size()), base) << key << " @" << at;
            }
        }
    }
    // The checksum depends on the key as well as on the data.
    EXPECT_NE(ChecksumOf(1, data.data(), data.size()), ChecksumOf(2, data.data(), data.size()));
    // Update in pieces equals one Update over the whole run.
    KvnChecksum pieces;
    pieces.SetKey(7);
    pieces.Reset();
    pieces.Update(data.data(), 5);
    pieces.Update(data.data() + 5, 59);
    EXPECT_EQ(pieces.Value(), ChecksumOf(7, data.data(), data.size()));
}

class KvnFileTest : public StreamTest {
protected:
    // Open and Close give 1 on success. Begin gives 8, the count of bytes it puts between the
    // magic and the payload, which the layout test below reads back. Write gives the count it
    // wrote.
    void Save(const char* name, uint32_t key, const std::vector<uint8_t>& payload, int bufferSize = kFileBufferSize) {
        KvnFileWriter w;
        ASSERT_EQ(w.Open(String(name), bufferSize), 1);
        EXPECT_EQ(w.Begin(key), 8);
        EXPECT_EQ(w.Write(payload.data(), static_cast<unsigned>(payload.size())), static_cast<int>(payload.size()));
        EXPECT_EQ(w.Close(), 1);
    }
};

// Expected file: the 4-byte magic, 8 leading bytes, the payload, then a 2-byte checksum. For a
// 10000-byte payload that is 10014 bytes.
TEST_F(KvnFileTest, WriterLayoutAndReaderRoundTrip) {
    const uint32_t key = 0x12345678u;
    const std::vector<uint8_t> payload = Pattern(10000, 9);  // more than one scratch piece
    Save("a.qx", key, payload);
    const std::vector<uint8_t> file = Get("a.qx");
    ASSERT_EQ(file.size(), 4 + 8 + payload.size() + 2);
    EXPECT_EQ(std::memcmp(file.data(), "KVN ", 4), 0);
    // The sum covers the 8 leading bytes and the payload, which is size minus 6, and is stored low
    // byte first.
    const uint16_t sum = ChecksumOf(key, file.data() + 4, file.size() - 6);
    EXPECT_EQ(file[file.size() - 2], sum & 0xFF);
    EXPECT_EQ(file[file.size() - 1], sum >> 8);
    // One unbroken run of the scrambler from the random bytes on.
    const std::vector<uint8_t> plain = Unscramble(key, std::vector<uint8_t>(file.begin() + 4, file.end() - 2));
    EXPECT_TRUE(std::equal(payload.begin(), payload.end(), plain.begin() + 8));

    // Tiny buffers exercise the chunked reader under the checksum's seeks.
    for (int bufferSize : {kFileBufferSize, 0, 5, 4096}) {
        KvnFileReader r;
        ASSERT_EQ(r.Open(String("a.qx"), bufferSize), 1) << bufferSize;
        EXPECT_EQ(r.Begin(key), 8);
        std::vector<uint8_t> head(100);
        ASSERT_EQ(r.Read(head.data(), 100), 100);
        EXPECT_EQ(r.VerifyChecksum(), 1);
        // 112 is the 4-byte magic plus the 8 leading bytes plus the 100 bytes read. Tell counts
        // from the start of the file.
        EXPECT_EQ(r.Tell(), 112);  // the check leaves the position alone
        std::vector<uint8_t> rest(payload.size() - 100);
        ASSERT_EQ(r.Read(rest.data(), static_cast<unsigned>(rest.size())), static_cast<int>(rest.size()));
        head.insert(head.end(), rest.begin(), rest.end());
        EXPECT_EQ(head, payload) << bufferSize;
    }
    KvnFileReader wrongKey;
    ASSERT_EQ(wrongKey.Open(String("a.qx"), kFileBufferSize), 1);
    // With key + 1 the key-dependent sum no longer matches the stored one, so verifying gives 0.
    wrongKey.Begin(key + 1);
    EXPECT_EQ(wrongKey.VerifyChecksum(), 0);
}

// With the same key and payload the two files must still differ. The bytes Begin writes therefore
// cannot depend on the key alone.
TEST_F(KvnFileTest, SameContentNeverScramblesTheSameWay) {
    const std::vector<uint8_t> payload = Pattern(40);
    Save("a.qx", 5, payload);
    Save("b.qx", 5, payload);
    EXPECT_NE(Get("a.qx"), Get("b.qx"));
}

// Open gives 1 only when the first four bytes are exactly "KVN ", with case counted. The two
// wrong-magic cases carry ten zero bytes so that their length is not the reason they fail. A magic
// with fewer than two bytes after it opens but cannot verify. Begin and VerifyChecksum are still
// called on readers that failed to open, and verifying must give 0 there.
TEST_F(KvnFileTest, ReaderRefusesWhatIsNoScrambledFile) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int opens;
        int verifies;
    };
    const std::vector<Case> cases = {
        {"empty", {}, 0, 0},
        {"short magic", {'K', 'V', 'N'}, 0, 0},
        {"other magic", {'K', 'V', 'N', '_', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 0},
        {"lower case", {'k', 'v', 'n', ' ', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 0},
        {"magic only", {'K', 'V', 'N', ' '}, 1, 0},
        {"magic and a byte", {'K', 'V', 'N', ' ', 1}, 1, 0},
    };
    for (const Case& c : cases) {
        Put("x.qx", c.bytes);
        KvnFileReader r;
        EXPECT_EQ(r.Open(String("x.qx"), kFileBufferSize), c.opens) << c.what;
        EXPECT_EQ(r.IsOpen(), c.opens) << c.what;
        r.Begin(1);
        EXPECT_EQ(r.VerifyChecksum(), c.verifies) << c.what;
    }
    // A missing file fails to open, and verifying on that reader gives 0.
    KvnFileReader missing;
    EXPECT_EQ(missing.Open(String("none.qx"), kFileBufferSize), 0);
    EXPECT_EQ(missing.VerifyChecksum(), 0);
}

// The platform's failing-write seam is switched on here, and the fixture's TearDown switches it
// off. The failed Close must leave the earlier file's bytes in place and no other entry, such as a
// temporary file, in the folder. A buffer size of 0 is used for the writer.
TEST_F(KvnFileTest, FailedWriteIsReportedAndKeepsTheOldFile) {
    Save("a.qx", 5, Pattern(30));
    const std::vector<uint8_t> before = Get("a.qx");
    platform::FailReplaceWritesForTests(1, 10);
    KvnFileWriter w;
    ASSERT_EQ(w.Open(String("a.qx"), 0), 1);
    w.Begin(5);
    const std::vector<uint8_t> payload = Pattern(50);
    w.Write(payload.data(), 50);
    EXPECT_EQ(w.Close(), 0);
    EXPECT_EQ(w.Close(), 1);  // a second Close does nothing
    EXPECT_EQ(Get("a.qx"), before);
    EXPECT_EQ(Entries(), std::vector<std::string>{"a.qx"});
}

// The writer goes out of scope without Close. The file must still verify and hold the string, so
// destruction writes the checksum too.
TEST_F(KvnFileTest, WriterDestroyedWithoutCloseFinishesTheFile) {
    const uint32_t key = 77;
    {
        KvnFileWriter w;
        ASSERT_EQ(w.Open(String("a.qx"), kFileBufferSize), 1);
        w.Begin(key);
        WriteString(&w, String("hello"));
    }
    KvnFileReader r;
    ASSERT_EQ(r.Open(String("a.qx"), kFileBufferSize), 1);
    r.Begin(key);
    EXPECT_EQ(r.VerifyChecksum(), 1);
    String text;
    EXPECT_TRUE(ReadString(&r, &text));
    EXPECT_EQ(text, "hello");
}

}  // namespace
