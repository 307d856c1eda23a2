// The compressed container: exact header, memory-mode reads, the plain path
// for everything that is not a whole believable container, and saves that
// keep the old file when they fail.
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "StreamFixture.h"
#include "engine/core/CompressedFile.h"
#include "platform/FileTestSeams.h"

namespace {

// Appends x as four bytes, least significant first, so 92 becomes 5C 00 00 00.
void PutU32(std::vector<uint8_t>* v, uint32_t x) {
    for (int i = 0; i < 4; ++i) v->push_back(static_cast<uint8_t>(x >> (8 * i)));
}

// zlib's one-shot compress at its default level, with the output trimmed to the length actually
// produced. It is the reference stream the container is compared with.
std::vector<uint8_t> Deflate(const std::vector<uint8_t>& raw) {
    uLongf n = compressBound(raw.size());
    std::vector<uint8_t> out(n);
    EXPECT_EQ(compress(out.data(), &n, raw.data(), raw.size()), Z_OK);
    out.resize(n);
    return out;
}

// A container made by hand; the sizes in the header may lie.
std::vector<uint8_t> Container(const std::vector<uint8_t>& packed, uint32_t rawSize, uint32_t packedSize) {
    // Layout: the 12-byte tag, then the raw size and the packed size as little-endian u32s, then
    // the packed bytes. Packed data therefore starts at byte 20.
    std::vector<uint8_t> v = {'K', 'Z', 'V', 'E', 'R', 'S', 'I', 'O', 'N', '1', '.', '0'};
    PutU32(&v, rawSize);
    PutU32(&v, packedSize);
    v.insert(v.end(), packed.begin(), packed.end());
    return v;
}

// Reading through a 7-byte buffer makes the reads straddle the reader's internal buffer edges. The
// loop stops at the first Read that returns 0 or less.
std::vector<uint8_t> ReadAll(CompressedFileReader* r) {
    std::vector<uint8_t> out;
    uint8_t piece[7];
    for (int n; (n = r->Read(piece, sizeof piece)) > 0;) out.insert(out.end(), piece, piece + n);
    return out;
}

class CompressedFileTest : public StreamTest {
protected:
    // Each Write must report every byte of its piece, and Close must report 1. A piece of 13 by
    // default splits data into uneven chunks.
    void Save(const char* name, const std::vector<uint8_t>& bytes, size_t piece = 13) {
        CompressedFileWriter w;
        ASSERT_EQ(w.Open(String(name)), 1);
        for (size_t at = 0; at < bytes.size(); at += piece)
            EXPECT_EQ(w.Write(bytes.data() + at, static_cast<unsigned>(std::min(piece, bytes.size() - at))),
                      static_cast<int>(std::min(piece, bytes.size() - at)));
        EXPECT_EQ(w.Close(), 1);
    }
};

TEST_F(CompressedFileTest, RoundTripHasTheExactHeader) {
    const std::vector<uint8_t> data = Pattern(92);
    Save("Current.Opt", data);
    const std::vector<uint8_t> file = Get("Current.Opt");
    // Beyond the 20-byte header there must be at least the two bytes of a zlib header.
    ASSERT_GT(file.size(), 22u);
    const std::vector<uint8_t> head(file.begin(), file.begin() + 12);
    EXPECT_EQ(head, (std::vector<uint8_t>{'K', 'Z', 'V', 'E', 'R', 'S', 'I', 'O', 'N', '1', '.', '0'}));
    std::vector<uint8_t> sizes;
    PutU32(&sizes, 92);
    // The packed size equals the file size minus 20, so nothing follows the stream.
    PutU32(&sizes, static_cast<uint32_t>(file.size() - 20));
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 12, file.begin() + 20), sizes);
    EXPECT_EQ(file[20], 0x78);  // zlib stream at the default level
    EXPECT_EQ(file[21], 0x9C);
    uLongf n = 92;
    std::vector<uint8_t> inflated(92);
    // The bytes from offset 20 to the end are a plain zlib stream that zlib alone inflates back to
    // the data.
    ASSERT_EQ(uncompress(inflated.data(), &n, file.data() + 20, file.size() - 20), Z_OK);
    EXPECT_EQ(inflated, data);

    for (int bs : {kFileBufferSize, 5, 0}) {  // the header is found in every buffer mode
        CompressedFileReader r;
        EXPECT_EQ(r.Open(String("Current.Opt"), bs), 1);
        EXPECT_EQ(r.IsOpen(), 1);
        // GetSize and GetBytesLeft report the 92 raw bytes, not the file's length.
        EXPECT_EQ(r.GetSize(), 92);
        EXPECT_EQ(r.GetBytesLeft(), 92u);
        EXPECT_EQ(ReadAll(&r), data);
        EXPECT_EQ(r.GetBytesLeft(), 0u);
        EXPECT_EQ(r.Eof(), 1);
    }
}

// Collections well past the first 256,000-byte block, written in pieces that
// land exactly on the block's end, and in one piece.
TEST_F(CompressedFileTest, LargeCollectionsGrowAndRoundTrip) {
    const std::vector<uint8_t> data = Pattern(600000, 1);
    for (size_t piece : {size_t{1000}, size_t{256000}, data.size()}) {
        SCOPED_TRACE(piece);
        Save("HOF.dat", data, piece);
        CompressedFileReader r(String("HOF.dat"));
        ASSERT_EQ(r.IsOpen(), 1);
        EXPECT_EQ(r.GetSize(), 600000);
        std::vector<uint8_t> got(data.size());
        // A single Read as large as the whole content returns all 600000 bytes.
        EXPECT_EQ(r.Read(got.data(), static_cast<unsigned>(got.size())), 600000);
        EXPECT_EQ(got, data);
    }
}

TEST_F(CompressedFileTest, EmptyWriterLeavesEmptyFileThatOpens) {
    // A 30-byte file is there first. A writer that is opened and destroyed without any Write
    // leaves a zero-length file, not a header with no content, and a reader opens that file with
    // size 0.
    Put("TTR.dat", Pattern(30));
    {
        CompressedFileWriter w;
        ASSERT_EQ(w.Open(String("TTR.dat")), 1);
    }
    EXPECT_TRUE(Get("TTR.dat").empty());
    CompressedFileReader r(String("TTR.dat"));
    EXPECT_EQ(r.IsOpen(), 1);
    EXPECT_EQ(r.GetSize(), 0);
    uint8_t b[4];
    EXPECT_EQ(r.Read(b, 4), 0);
}

TEST_F(CompressedFileTest, DestructorWritesTheSameFileAsClose) {
    const std::vector<uint8_t> data = Pattern(5000, 7);
    Save("a.Opt", data);
    {
        CompressedFileWriter w;
        ASSERT_EQ(w.Open(String("b.Opt")), 1);
        // There is no Close here. The destructor must finish the file to the same bytes Save wrote
        // in 13-byte pieces, so how the data was split does not change the output.
        w.Write(data.data(), static_cast<unsigned>(data.size()));
    }
    EXPECT_EQ(Get("a.Opt"), Get("b.Opt"));
}

// Everything that is not a whole, believable container reads plain from its
// first byte, header bytes included.
TEST_F(CompressedFileTest, NotAContainerReadsPlain) {
    const std::vector<uint8_t> raw = Pattern(300, 4);
    const std::vector<uint8_t> packed = Deflate(raw);
    const uint32_t n = static_cast<uint32_t>(packed.size());
    std::vector<uint8_t> truncated = Container(packed, 300, n);
    // Dropping the last byte makes the packed bytes one short of the packed size given in the
    // header.
    truncated.resize(truncated.size() - 1);
    std::vector<uint8_t> wrongVersion = Container(packed, 300, n);
    // The last character of the tag changes from '0' to '1', so the version no longer matches.
    wrongVersion[11] = '1';
    std::vector<uint8_t> header = Container({}, 300, n);
    // Eighteen bytes keep the tag and only six of the eight size bytes.
    header.resize(18);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"plain bytes", Pattern(1000, 8)},
        {"one byte", {'K'}},
        {"KZ and junk", {'K', 'Z', 'j', 'u', 'n', 'k'}},
        {"wrong version", wrongVersion},
        {"sizes cut short", header},
        {"packed bytes cut short", truncated},
        {"packed size beyond the file", Container(packed, 300, 0xFFFFFFF0u)},
        {"raw size above the cap", Container(packed, kMaxContainerRawSize + 1, n)},
        {"raw size at 4 GiB", Container(packed, 0xFFFFFFFFu, n)},
    };
    for (const Case& c : cases) {
        // A 4-byte buffer is smaller than the 12-byte tag, so the header check is also exercised
        // across several buffer fills.
        for (int bs : {kFileBufferSize, 4}) {
            SCOPED_TRACE(testing::Message() << c.what << ", buffer " << bs);
            Put("f.bmp", c.bytes);
            CompressedFileReader r;
            EXPECT_EQ(r.Open(String("f.bmp"), bs), 1);
            EXPECT_EQ(r.IsOpen(), 1);
            // Size and position cover the whole file: read plain, the header bytes are neither
            // skipped nor hidden.
            EXPECT_EQ(r.GetSize(), static_cast<int>(c.bytes.size()));
            EXPECT_EQ(r.Tell(), 0);
            EXPECT_EQ(ReadAll(&r), c.bytes);
        }
    }
}

TEST_F(CompressedFileTest, DamagedContainersDoNotOpen) {
    const std::vector<uint8_t> raw = Pattern(300, 4);
    const std::vector<uint8_t> packed = Deflate(raw);
    const uint32_t n = static_cast<uint32_t>(packed.size());
    std::vector<uint8_t> corrupt = packed;
    // Flipping one byte in the middle of the deflate data must make inflating fail.
    corrupt[n / 2] ^= 0x55;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"corrupted deflate data", Container(corrupt, 300, n)},
        {"raw size one too small", Container(packed, 299, n)},
        {"not zlib at all", Container(Pattern(40), 300, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put("f.Opt", c.bytes);
        CompressedFileReader r;
        // A refused container fails to open and then reads nothing and reports no bytes left; it
        // is not read plain.
        EXPECT_EQ(r.Open(String("f.Opt"), kFileBufferSize), 0);
        EXPECT_EQ(r.IsOpen(), 0);
        uint8_t b[4];
        EXPECT_EQ(r.Read(b, 4), 0);
        EXPECT_EQ(r.GetBytesLeft(), 0u);
    }
    // A raw size larger than the content: the size is what inflating gave.
    for (uint32_t claimed : {301u, 5000u, kMaxContainerRawSize}) {
        SCOPED_TRACE(claimed);
        Put("f.Opt", Container(packed, claimed, n));
        CompressedFileReader r(String("f.Opt"));
        EXPECT_EQ(r.IsOpen(), 1);
        EXPECT_EQ(r.GetSize(), 300);
        EXPECT_EQ(ReadAll(&r), raw);
    }
}

// Bytes that hardly compress, so their stream takes many pieces to read.
std::vector<uint8_t> Noise(size_t n) {
    // A linear congruential sequence whose top byte is kept. The bytes hardly compress, so their
    // packed stream is close to their own size.
    std::vector<uint8_t> v(n);
    uint32_t x = 12345;
    for (uint8_t& b : v) {
        x = x * 1103515245u + 12345u;
        b = static_cast<uint8_t>(x >> 24);
    }
    return v;
}

// The first bytes of a file read as a CompressedFileReader opened on it
// delivers them: the same bytes, and no bytes where it does not open.
TEST_F(CompressedFileTest, LeadingBytesAreTheReadersFirstBytes) {
    // 184 leading bytes followed by 211000 more, 211184 in all. Lengths around 184 then test reads
    // that stop inside or at the end of that head.
    std::vector<uint8_t> stage = Pattern(184, 3);
    const std::vector<uint8_t> tail = Pattern(211000, 9);
    stage.insert(stage.end(), tail.begin(), tail.end());
    const std::vector<uint8_t> noise = Noise(60000);
    const std::vector<uint8_t> stagePacked = Deflate(stage), noisePacked = Deflate(noise);
    const std::vector<uint8_t> small = Pattern(300, 4), smallPacked = Deflate(small);
    const uint32_t n = static_cast<uint32_t>(smallPacked.size());
    const std::vector<uint8_t> stageFile = Container(stagePacked, static_cast<uint32_t>(stage.size()),
                                                     static_cast<uint32_t>(stagePacked.size()));
    std::vector<uint8_t> cutShort = stageFile;
    cutShort.resize(cutShort.size() / 2);
    std::vector<uint8_t> badZlibHeader = stagePacked;
    // Damaging the first byte of the zlib header makes a whole container whose stream cannot
    // start.
    badZlibHeader[0] ^= 0x0F;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"a stage file", stageFile},
        {"a stream of many pieces", Container(noisePacked, 60000, static_cast<uint32_t>(noisePacked.size()))},
        {"a small container", Container(smallPacked, 300, n)},
        {"a raw size larger than the content", Container(smallPacked, 5000, n)},
        {"an empty file", {}},
        {"plain bytes", Pattern(1000, 8)},
        {"KZ and junk", {'K', 'Z', 'j', 'u', 'n', 'k'}},
        {"sizes cut short", std::vector<uint8_t>(stageFile.begin(), stageFile.begin() + 18)},
        {"packed bytes cut short", cutShort},
        {"raw size above the cap", Container(smallPacked, kMaxContainerRawSize + 1, n)},
        {"not zlib at all", Container(Pattern(40), 300, 40)},
        {"a damaged zlib header", Container(badZlibHeader, static_cast<uint32_t>(stage.size()),
                                            static_cast<uint32_t>(stagePacked.size()))},
    };
    for (const Case& c : cases) {
        Put("f.RP", c.bytes);
        CompressedFileReader whole;
        // The reference is what a whole reader opens and reads. ReadLeadingBytes must give the
        // same prefix, or refuse wherever the whole reader refuses.
        const int opens = whole.Open(String("f.RP"), kFileBufferSize) && whole.IsOpen();
        const std::vector<uint8_t> content = opens ? ReadAll(&whole) : std::vector<uint8_t>();
        // The lengths fall around the 184-byte head, around the 300-byte small content, inside the
        // noise stream, and beyond any content.
        for (uint32_t len : {1u, 92u, 184u, 299u, 300u, 4000u, 20000u, 59999u, 300000u}) {
            SCOPED_TRACE(testing::Message() << c.what << ", " << len << " bytes");
            // The buffer is one byte longer than asked and filled with 0xEE, so any write past len
            // shows. count starts at 12345, so a count left unset would show as well.
            std::vector<uint8_t> got(len + 1, 0xEE);
            uint32_t count = 12345;
            const int read = ReadLeadingBytes(String("f.RP"), got.data(), len, &count);
            EXPECT_EQ(read, opens);
            // The expected count is the smaller of len and the content size. For example, asking
            // 4000 from the container that claims 5000 but holds 300 gives 300. Where the whole
            // reader refuses, the count is 0.
            const size_t expected = opens ? std::min<size_t>(len, content.size()) : 0;
            ASSERT_EQ(count, expected);
            EXPECT_TRUE(std::equal(got.begin(), got.begin() + count, content.begin()));
            EXPECT_EQ(got[len], 0xEE);  // nothing past the room given
        }
    }
    // A missing file reads as none.
    uint8_t b[4];
    uint32_t count = 7;
    // A missing file returns 0 and sets the count from 7 to 0.
    EXPECT_EQ(ReadLeadingBytes(String("missing.RP"), b, 4, &count), 0);
    EXPECT_EQ(count, 0u);
}

// Damage after the bytes asked for is not read and so not seen: the leading
// bytes read where the whole reader refuses the file; once the bytes asked
// for reach the damage, they are refused too.
TEST_F(CompressedFileTest, DamagePastTheLeadingBytesIsNotSeen) {
    std::vector<uint8_t> raw = Pattern(184, 3);
    const std::vector<uint8_t> tail = Noise(50000);
    raw.insert(raw.end(), tail.begin(), tail.end());
    const std::vector<uint8_t> packed = Deflate(raw);
    const uint32_t rawSize = static_cast<uint32_t>(raw.size()), packedSize = static_cast<uint32_t>(packed.size());
    std::vector<uint8_t> badChecksum = packed;
    // The last four bytes of a zlib stream are its Adler-32 checksum. This damage is therefore
    // found only after every raw byte has been inflated, which is why rawSize + 1 bytes reach it.
    badChecksum[packedSize - 2] ^= 0x55;
    // The header claims exactly 3000 packed bytes, so the container looks whole. Those 3000 bytes,
    // mostly noise, inflate to far fewer than the 20000 asked.
    const std::vector<uint8_t> cut(packed.begin(), packed.begin() + 3000);
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        uint32_t reachesTheDamage;  // bytes asked for that reach it
    } cases[] = {
        {"a damaged checksum", Container(badChecksum, rawSize, packedSize), rawSize + 1},
        {"a stream that ends within its packed size", Container(cut, rawSize, 3000), 20000},
        {"a raw size one too small", Container(packed, rawSize - 1, packedSize), rawSize - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Put("f.RP", c.bytes);
        CompressedFileReader whole(String("f.RP"));
        // In each case the whole reader refuses the file at Open.
        EXPECT_EQ(whole.IsOpen(), 0);
        std::vector<uint8_t> got(rawSize + 1);
        uint32_t count = 0;
        // The first 184 bytes come back because none of the damage lies among them.
        EXPECT_EQ(ReadLeadingBytes(String("f.RP"), got.data(), 184, &count), 1);
        ASSERT_EQ(count, 184u);
        EXPECT_TRUE(std::equal(got.begin(), got.begin() + 184, raw.begin()));
        EXPECT_EQ(ReadLeadingBytes(String("f.RP"), got.data(), c.reachesTheDamage, &count), 0);
    }
}

// Seeks in memory mode may go anywhere; reads never pass the content.
TEST_F(CompressedFileTest, MemorySeeksNeverReadPastTheContent) {
    const std::vector<uint8_t> data = Pattern(92, 6);
    Save("Replay.Opt", data);
    CompressedFileReader r(String("Replay.Opt"));
    ASSERT_EQ(r.IsOpen(), 1);
    struct Case {
        int op;  // 0 set, 1 cur, 2 end, 3 abs
        int arg;
        int pos;  // -1: outside the content, nothing to read
    };
    // SeekEnd(-2) on 92 bytes lands at 90, leaving two bytes to read. SeekSet(92), SeekSet(-1),
    // and SeekAbs of -1, which becomes 4294967295 as unsigned, all land outside the content.
    const Case cases[] = {
        {0, 10, 10}, {1, 5, 5}, {2, -2, 90}, {0, 1000, -1}, {0, 92, -1},
        {1, -2000, -1}, {2, 5, -1}, {0, -1, -1}, {3, 40, 40}, {3, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.op << " " << c.arg);
        r.SeekSet(0);
        int ok = 0;
        switch (c.op) {
            case 0: ok = r.SeekSet(c.arg); break;
            case 1: ok = r.SeekCur(c.arg); break;
            case 2: ok = r.SeekEnd(c.arg); break;
            case 3: ok = r.SeekAbs(static_cast<unsigned>(c.arg)); break;
        }
        // Every memory seek returns 1, even to a position outside the content. The test then
        // checks what reading from there gives.
        EXPECT_EQ(ok, 1);
        uint8_t got[8] = {0};
        const int n = r.Read(got, 8);
        if (c.pos < 0) {
            EXPECT_EQ(n, 0);
            EXPECT_EQ(r.GetBytesLeft(), 0u);
            EXPECT_EQ(r.Eof(), 1);
        } else {
            // A read returns the smaller of 8 and the bytes left, so from 90 it returns 2.
            ASSERT_EQ(n, std::min(8, 92 - c.pos));
            for (int i = 0; i < n; ++i) EXPECT_EQ(got[i], data[static_cast<size_t>(c.pos + i)]);
        }
    }
}

// Read plain, the relative seeks answer 1 as in memory mode; one the file
// cannot do leaves the position where it was.
TEST_F(CompressedFileTest, PlainSeeksAnswerOne) {
    const std::vector<uint8_t> data = Pattern(200, 3);
    Put("plain.bmp", data);
    CompressedFileReader r(String("plain.bmp"));
    ASSERT_EQ(r.IsOpen(), 1);
    ASSERT_EQ(r.GetSize(), 200);
    struct Case {
        int op;  // 0 set, 1 cur, 2 end, from position 50
        int arg;
        int pos;  // where the next read starts
    };
    // From 50, SeekSet(-1), SeekCur(-1000) and SeekEnd(-500) would land before the start. Each
    // returns 1 and leaves Tell at 50, while SeekEnd(-8) gives 192.
    const Case cases[] = {{0, 10, 10}, {1, 5, 55}, {2, -8, 192}, {0, -1, 50}, {1, -1000, 50}, {2, -500, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.op << " " << c.arg);
        ASSERT_EQ(r.SeekSet(50), 1);
        int ok = 0;
        switch (c.op) {
            case 0: ok = r.SeekSet(c.arg); break;
            case 1: ok = r.SeekCur(c.arg); break;
            case 2: ok = r.SeekEnd(c.arg); break;
        }
        EXPECT_EQ(ok, 1);
        EXPECT_EQ(r.Tell(), c.pos);
        uint8_t got = 0;
        ASSERT_EQ(r.Read(&got, 1), 1);
        EXPECT_EQ(got, data[static_cast<size_t>(c.pos)]);
    }
}

TEST_F(CompressedFileTest, CloseIsIdempotent) {
    Save("a.Opt", Pattern(100));
    CompressedFileReader r(String("a.Opt"));
    // Closing twice returns 1 both times and leaves the reader closed.
    EXPECT_EQ(r.Close(), 1);
    EXPECT_EQ(r.Close(), 1);
    EXPECT_EQ(r.IsOpen(), 0);

    CompressedFileWriter w;
    ASSERT_EQ(w.Open(String("b.Opt")), 1);
    w.Write("abc", 3);
    EXPECT_EQ(w.Close(), 1);
    const std::vector<uint8_t> first = Get("b.Opt");
    // A second Close on the writer returns 1 and leaves the saved file as the first Close wrote
    // it.
    EXPECT_EQ(w.Close(), 1);
    EXPECT_EQ(w.IsOpen(), 0);
    EXPECT_EQ(Get("b.Opt"), first);
}

// A save that fails mid-write reports it and keeps the previous save.
TEST_F(CompressedFileTest, FailedSaveKeepsOldFile) {
    Save("HOF.dat", Pattern(400, 1));
    const std::vector<uint8_t> before = Get("HOF.dat");
    for (size_t budget : {size_t{0}, size_t{12}, size_t{25}}) {
        SCOPED_TRACE(budget);
        // The seam is armed again before each writer, so both the Close path and the
        // destructor-only path meet a failing write, for budgets 0, 12 and 25.
        platform::FailReplaceWritesForTests(1, budget);
        {
            CompressedFileWriter w;
            ASSERT_EQ(w.Open(String("HOF.dat")), 1);
            const std::vector<uint8_t> data = Pattern(400, 2);
            w.Write(data.data(), 400);
            // Close reports the failure with 0.
            EXPECT_EQ(w.Close(), 0);
        }
        platform::FailReplaceWritesForTests(1, budget);
        {
            CompressedFileWriter w;  // a failing save that only its destructor closes
            ASSERT_EQ(w.Open(String("HOF.dat")), 1);
            w.Write("abc", 3);
        }
        EXPECT_EQ(Get("HOF.dat"), before);
        // Only HOF.dat is left in the folder, holding the earlier save's bytes.
        EXPECT_EQ(Entries(), std::vector<std::string>{"HOF.dat"});
    }
}

}  // namespace

// Compress and Uncompress keep their zlib states between calls: in any
// order of calls, failures between them included, each answer must be the
// one a fresh compress or uncompress of zlib's gives.
TEST(CompressCalls, EveryCallAnswersAsZlibsOwnOneShotCalls) {
    std::vector<uint8_t> text(5000), noise(3000);
    // A 16-character phrase repeated, with each byte raised by one every 997 positions. The text
    // compresses well, unlike the noise.
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<uint8_t>("board egg angel "[i % 16] + i / 997);
    uint32_t x = 12345;
    for (uint8_t& b : noise) b = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 24);
    // The inputs are empty, one byte, text, noise, then text again, so later calls follow earlier
    // ones on the kept state. The second round repeats everything after the first round's
    // failures.
    const std::vector<std::vector<uint8_t>> raws = {{}, {7}, text, noise, text};
    for (int round = 0; round < 2; ++round) {
        for (size_t k = 0; k < raws.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", input " << k);
            const std::vector<uint8_t>& raw = raws[k];
            const std::vector<uint8_t> expected = Deflate(raw);
            // Room for exactly the output, then one byte too little.
            std::vector<uint8_t> out(expected.size() + 1, 0xAA);
            // produced goes in as the room available, exactly the reference length, and comes back
            // as the length written.
            uint32_t produced = static_cast<uint32_t>(expected.size());
            ASSERT_EQ(Compress(raw.data(), static_cast<uint32_t>(raw.size()), out.data(), &produced), 1);
            out.resize(produced);
            EXPECT_EQ(out, expected);
            // With one byte less than the reference needs, Compress must answer 0.
            uint32_t tooSmall = static_cast<uint32_t>(expected.size() - 1);
            EXPECT_EQ(Compress(raw.data(), static_cast<uint32_t>(raw.size()), out.data(), &tooSmall), 0);

            // Whole, cut short, damaged, into too little room, into none.
            std::vector<uint8_t> damaged = expected;
            damaged[damaged.size() / 2] ^= 0x5A;
            const std::vector<uint8_t> cut(expected.begin(), expected.end() - 1);
            struct Inflation {
                const std::vector<uint8_t>* packed;
                uint32_t room;
            };
            const uint32_t n = static_cast<uint32_t>(raw.size());
            // The room is exact, nine bytes extra, or one byte short (0 for the empty input), and
            // the packed input is whole, cut by its last byte, damaged, or given no room at all.
            for (const Inflation& c : {Inflation{&expected, n}, Inflation{&expected, n + 9}, Inflation{&cut, n},
                                       Inflation{&damaged, n}, Inflation{&expected, n > 0 ? n - 1 : 0},
                                       Inflation{&expected, 0}}) {
                // Both buffers are zeroed and one byte longer than the room, so any difference in
                // what either call writes, within the room or past it, makes them unequal.
                std::vector<uint8_t> mine(c.room + 1, 0), zlibs(c.room + 1, 0);
                uint32_t mineLen = c.room;
                uLongf zlibLen = c.room;
                const int rc = uncompress(zlibs.data(), &zlibLen, c.packed->data(), c.packed->size());
                // Uncompress must answer 1 exactly when zlib returns Z_OK. Its reported length and
                // its output bytes, including partial output on failure, must match zlib's.
                EXPECT_EQ(Uncompress(c.packed->data(), static_cast<uint32_t>(c.packed->size()), mine.data(), &mineLen),
                          rc == Z_OK ? 1 : 0)
                    << "room " << c.room << ", zlib says " << rc;
                EXPECT_EQ(mineLen, zlibLen) << "room " << c.room;
                EXPECT_EQ(mine, zlibs) << "room " << c.room;
            }
        }
    }
}
