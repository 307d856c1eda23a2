// FileReader and FileWriter against real files in a temporary folder, with
// tiny buffers so that every chunking path runs.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "StreamFixture.h"
#include "support/FileSizeLimit.h"
#include "engine/core/FileStream.h"
#include "platform/FileTestSeams.h"

namespace {

// Both fixtures add nothing to StreamTest. The separate names only group the reports by class.
class FileReaderTest : public StreamTest {};
class FileWriterTest : public StreamTest {};

TEST_F(FileReaderTest, ReadsEveryByteWhateverTheBufferAndPieces) {
    const std::vector<uint8_t> data = Pattern(100);
    Put("f.bin", data);
    // The sizes fall below, at and above the 100-byte file. -1 and 0 are also accepted and must
    // serve the same bytes.
    const int bufferSizes[] = {1, 3, 4, 16, 33, 99, 100, 101, kFileBufferSize, -1, 0};
    const std::vector<std::vector<unsigned>> plans = {{1}, {5}, {16}, {33}, {40, 1, 2, 50}, {100}, {7, 0, 64}};
    for (int bs : bufferSizes) {
        for (const auto& plan : plans) {
            SCOPED_TRACE(testing::Message() << "buffer " << bs << ", first piece " << plan[0]);
            FileReader r(String("f.bin"), bs);
            ASSERT_EQ(r.IsOpen(), 1);
            EXPECT_EQ(r.GetSize(), 100);
            std::vector<uint8_t> got;
            size_t step = 0;
            while (got.size() < data.size()) {
                // The plan's lengths repeat in turn. With {40, 1, 2, 50}, 93 bytes arrive, and the
                // next request of 40 returns only the 7 that remain.
                const unsigned len = plan[step++ % plan.size()];
                // One extra byte set to 0xEE catches any write past len.
                std::vector<uint8_t> piece(len + 1, 0xEE);
                const int n = r.Read(piece.data(), len);
                ASSERT_EQ(n, static_cast<int>(std::min<size_t>(len, data.size() - got.size())));
                EXPECT_EQ(piece[len], 0xEE) << "wrote past the requested length";
                got.insert(got.end(), piece.begin(), piece.begin() + n);
                EXPECT_EQ(r.GetBytesLeft(), data.size() - got.size());
                EXPECT_EQ(r.Tell(), static_cast<int>(got.size()));
            }
            EXPECT_EQ(got, data);
            uint8_t extra[8];
            // Once every byte has been read, a further Read returns 0 and Eof reports 1.
            EXPECT_EQ(r.Read(extra, 8), 0);
            EXPECT_EQ(r.Eof(), 1);
        }
    }
}

// A file that fits the buffer is read whole at Open: shrinking it afterwards
// changes nothing. A longer one is read in chunks, and then only bytes that
// really arrive are served.
TEST_F(FileReaderTest, WholeFileAtOpenOrChunksServingOnlyArrivedBytes) {
    struct Case {
        size_t size;
        int bufferSize;
        bool whole;
    };
    // A file up to the buffer size is read whole: 16 bytes fit a 16-byte buffer and 17 do not. The
    // kFileBufferSize cases put the whole-file limit at 1048576 bytes.
    const Case cases[] = {
        {0, kFileBufferSize, true},         {16, 16, true},
        {17, 16, false},                    {5, -1, true},
        {1048576, kFileBufferSize, true},   {1048577, kFileBufferSize, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes, buffer " << c.bufferSize);
        const std::vector<uint8_t> data = Pattern(c.size, 3);
        Put("f.bin", data);
        FileReader r(String("f.bin"), c.bufferSize);
        ASSERT_EQ(r.IsOpen(), 1);
        EXPECT_EQ(r.GetSize(), static_cast<int>(c.size));
        // Truncating after Open tells the two kinds apart. A whole-file reader still serves every
        // byte, while a chunked one serves only the chunk it has already read.
        std::filesystem::resize_file(HostPath("f.bin"), 0);
        std::vector<uint8_t> got(c.size + 8, 0);
        const int n = r.Read(got.data(), static_cast<unsigned>(got.size()));
        // For example, 17 bytes with buffer 16 yield 16 bytes, and the rest is gone from the
        // emptied file.
        const size_t expected = c.whole ? c.size : static_cast<size_t>(c.bufferSize);
        ASSERT_EQ(n, static_cast<int>(expected));
        EXPECT_TRUE(std::equal(data.begin(), data.begin() + n, got.begin()));
        EXPECT_EQ(r.Read(got.data(), 4), 0);
    }
}

TEST_F(FileReaderTest, MissingFileOrFolderStaysClosed) {
    std::filesystem::create_directory(HostPath("dir"));
    // A missing file and a folder both leave the reader closed. Read and SeekSet fail, yet Close
    // still returns 1.
    for (const char* path : {"missing.bin", "dir"}) {
        SCOPED_TRACE(path);
        FileReader r(String(path), 16);
        EXPECT_EQ(r.IsOpen(), 0);
        uint8_t b[4];
        EXPECT_EQ(r.Read(b, 4), 0);
        EXPECT_EQ(r.Eof(), 1);
        EXPECT_EQ(r.SeekSet(0), 0);
        EXPECT_EQ(r.GetBytesLeft(), 0u);
        EXPECT_EQ(r.Close(), 1);
    }
}

TEST_F(FileReaderTest, CloseTwiceIsSafe) {
    Put("f.bin", Pattern(40));
    // Buffer size 0 is included, so the unbuffered path must also tolerate a second Close.
    for (int bs : {16, kFileBufferSize, 0}) {
        FileReader r(String("f.bin"), bs);
        ASSERT_EQ(r.IsOpen(), 1);
        EXPECT_EQ(r.Close(), 1);
        EXPECT_EQ(r.Close(), 1);
        EXPECT_EQ(r.IsOpen(), 0);
        uint8_t b[4];
        EXPECT_EQ(r.Read(b, 4), 0);
        EXPECT_EQ(r.Eof(), 1);
        // Reopening after Close works (and the destructor closes again).
        EXPECT_EQ(r.Open(String("f.bin"), bs), 1);
    }
}

// A read that runs into the end through whole chunks, then a seek back into
// the window that was current before it.
TEST_F(FileReaderTest, SeekBackAfterReadingPastTheEnd) {
    const std::vector<uint8_t> data = Pattern(100, 2);
    Put("f.bin", data);
    for (int bs : {4, 16, kFileBufferSize, 0}) {
        SCOPED_TRACE(bs);
        FileReader r(String("f.bin"), bs);
        std::vector<uint8_t> got(200);
        ASSERT_EQ(r.Read(got.data(), 2), 2);
        // Asking for 200 bytes after the first 2 returns only the 98 that remain and reaches the
        // end.
        ASSERT_EQ(r.Read(got.data(), 200), 98);
        EXPECT_EQ(r.Eof(), 1);
        // The seek to 3 must bring back bytes from before the end the reader has hit.
        EXPECT_EQ(r.SeekSet(3), 1);
        ASSERT_EQ(r.Read(got.data(), 20), 20);
        EXPECT_TRUE(std::equal(got.begin(), got.begin() + 20, data.begin() + 3));
    }
}

// From position 20 of a 100-byte file, one seek, then the position and the
// bytes that follow. A seek that fails moves nothing.
TEST_F(FileReaderTest, SeekTable) {
    const std::vector<uint8_t> data = Pattern(100, 1);
    Put("f.bin", data);
    enum Op { kAbs, kSet, kCur, kEnd };
    struct Result {
        int ok;
        long pos;
    };
    struct Case {
        Op op;
        long arg;
        Result chunked, whole, unbuffered;  // buffer 16, 1 MiB, 0
    };
    // The three readers differ only past the end. A whole-file reader answers 0 and sits at 100,
    // while chunked and unbuffered readers accept any position past the end. A seek before the
    // start fails and keeps position 20 in every mode.
    const Case cases[] = {
        {kAbs, 25, {1, 25}, {1, 25}, {1, 25}},       // inside the current window
        {kAbs, 3, {1, 3}, {1, 3}, {1, 3}},           // before it
        {kAbs, 90, {1, 90}, {1, 90}, {1, 90}},       // after it
        {kCur, -5, {1, 15}, {1, 15}, {1, 15}},
        {kCur, 10, {1, 30}, {1, 30}, {1, 30}},
        {kCur, -21, {0, 20}, {0, 20}, {0, 20}},      // before the start
        {kSet, -1, {0, 20}, {0, 20}, {0, 20}},
        {kSet, 0, {1, 0}, {1, 0}, {1, 0}},
        {kEnd, -10, {1, 90}, {1, 90}, {1, 90}},      // counts from the end as fseek does
        {kEnd, 0, {1, 100}, {0, 100}, {1, 100}},     // a whole-file reader stays at its end
        {kAbs, 1000, {1, 1000}, {0, 100}, {1, 1000}},
        {kCur, 2000000000, {1, 2000000020}, {0, 100}, {1, 2000000020}},
    };
    const int bufferSizes[] = {16, kFileBufferSize, 0};
    for (const Case& c : cases) {
        for (int mode = 0; mode < 3; ++mode) {
            const Result& want = mode == 0 ? c.chunked : mode == 1 ? c.whole : c.unbuffered;
            SCOPED_TRACE(testing::Message() << "op " << c.op << " " << c.arg << ", buffer " << bufferSizes[mode]);
            FileReader r(String("f.bin"), bufferSizes[mode]);
            uint8_t skip[20];
            // Each seek starts at position 20, which with buffer 16 lies in the second chunk.
            ASSERT_EQ(r.Read(skip, 20), 20);
            int ok = 0;
            switch (c.op) {
                case kAbs: ok = r.SeekAbs(static_cast<unsigned>(c.arg)); break;
                case kSet: ok = r.SeekSet(static_cast<int>(c.arg)); break;
                case kCur: ok = r.SeekCur(static_cast<int>(c.arg)); break;
                case kEnd: ok = r.SeekEnd(static_cast<int>(c.arg)); break;
            }
            EXPECT_EQ(ok, want.ok);
            EXPECT_EQ(r.Tell(), want.pos);
            // At or past the end, the bytes left count is 0 rather than a wrapped unsigned value.
            EXPECT_EQ(r.GetBytesLeft(), static_cast<unsigned>(want.pos < 100 ? 100 - want.pos : 0));
            uint8_t got[24] = {0};
            const int n = r.Read(got, 24);
            // From position 90, for example, only min(24, 10) = 10 bytes can come back.
            const long expectN = want.pos < 100 ? std::min<long>(24, 100 - want.pos) : 0;
            ASSERT_EQ(n, expectN);
            for (int i = 0; i < n; ++i) EXPECT_EQ(got[i], data[static_cast<size_t>(want.pos + i)]);
        }
    }
}

// -------------------------------------------------------------- FileWriter

TEST_F(FileWriterTest, WritesEveryByteWhateverTheBufferAndPieces) {
    // The piece lengths include 0 and lengths on both sides of 16, so pieces end inside, at and
    // across buffer boundaries.
    const std::vector<unsigned> plan = {1, 3, 16, 17, 40, 0, 5, 33};
    std::vector<uint8_t> data;
    for (unsigned n : plan) {
        const std::vector<uint8_t> piece = Pattern(n, static_cast<uint8_t>(data.size()));
        data.insert(data.end(), piece.begin(), piece.end());
    }
    for (int bs : {1, 4, 16, 0, kFileBufferSize}) {
        for (int append : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "buffer " << bs << ", append " << append);
            // Removing out.bin lets the append mode start from an empty file, just as the
            // replacing mode does.
            std::filesystem::remove(HostPath("out.bin"));
            FileWriter w(String("out.bin"), bs, append);
            ASSERT_EQ(w.IsOpen(), 1);
            size_t at = 0;
            for (unsigned n : plan) {
                EXPECT_EQ(w.Write(data.data() + at, n), static_cast<int>(n));
                at += n;
                // Tell counts every byte handed to Write, including bytes still held in the
                // buffer.
                EXPECT_EQ(w.Tell(), static_cast<int>(at));
            }
            EXPECT_EQ(w.Close(), 1);
            EXPECT_EQ(Get("out.bin"), data);
        }
    }
}

// Appending is plain, so the bytes on disk show what the buffer holds: a
// buffer that becomes exactly full is written inside that Write.
TEST_F(FileWriterTest, FullBufferIsWrittenInsideWrite) {
    const std::vector<uint8_t> data = Pattern(65);
    FileWriter w(String("log.txt"), 16, 1);
    ASSERT_EQ(w.IsOpen(), 1);
    struct Step {
        unsigned len;
        size_t onDisk;
    };
    // With a 16-byte buffer, 15 bytes stay buffered. The next byte fills it, so 16 are written,
    // and another 16 give 32. Then 33 bytes reach 64, with one byte left until Close.
    const Step steps[] = {{15, 0}, {1, 16}, {16, 32}, {33, 64}};
    size_t at = 0;
    for (const Step& s : steps) {
        w.Write(data.data() + at, s.len);
        at += s.len;
        EXPECT_EQ(std::filesystem::file_size(HostPath("log.txt")), s.onDisk) << "after " << at << " bytes";
    }
    EXPECT_EQ(w.Close(), 1);
    EXPECT_EQ(Get("log.txt"), data);
}

// The block grows as bytes wait, yet nothing reaches the file before a whole
// chunk has gathered, and every byte arrives in order.
TEST_F(FileWriterTest, LargeChunkWaitsWholeWhileItsBlockGrows) {
    const std::vector<uint8_t> data = Pattern(45000);
    FileWriter w(String("log.txt"), 20000, 1);
    ASSERT_EQ(w.IsOpen(), 1);
    struct Step {
        unsigned len;
        size_t onDisk;
    };
    // With 20000 bytes per chunk, 4000, 200 and 9000 make 13200, and nothing is written. Adding
    // 6800 makes exactly 20000. Adding 25000 makes 45000, of which 40000 are written and 5000 wait
    // for Close.
    const Step steps[] = {{4000, 0}, {200, 0}, {9000, 0}, {6800, 20000}, {25000, 40000}};
    size_t at = 0;
    for (const Step& s : steps) {
        EXPECT_EQ(w.Write(data.data() + at, s.len), static_cast<int>(s.len));
        at += s.len;
        EXPECT_EQ(w.Tell(), static_cast<int>(at));
        EXPECT_EQ(std::filesystem::file_size(HostPath("log.txt")), s.onDisk) << "after " << at << " bytes";
    }
    EXPECT_EQ(w.Close(), 1);
    EXPECT_EQ(Get("log.txt"), data);
}

TEST_F(FileWriterTest, AppendCreatesAndExtendsWholeFileStartsEmpty) {
    {
        FileWriter w(String("log.txt"), 4096, 1);
        ASSERT_EQ(w.IsOpen(), 1);
        // No Close is called, so the destructor's close must write the buffered bytes, as the
        // contents checked below show.
        w.Write("ab", 2);
    }
    {
        FileWriter w(String("log.txt"), 4096, 1);
        w.Write("cd", 2);
    }
    EXPECT_EQ(Get("log.txt"), (std::vector<uint8_t>{'a', 'b', 'c', 'd'}));

    Put("save.dat", Pattern(100));
    {
        // Without append, the 100 old bytes are replaced by the 3 new ones, not overwritten in
        // place.
        FileWriter w(String("save.dat"), 16, 0);
        w.Write("xyz", 3);
    }
    EXPECT_EQ(Get("save.dat"), (std::vector<uint8_t>{'x', 'y', 'z'}));
}

// A whole file replaces the old one only at a clean Close.
TEST_F(FileWriterTest, OldFileStaysUntilClose) {
    const std::vector<uint8_t> oldBytes = Pattern(50, 9);
    const std::vector<uint8_t> newBytes = Pattern(40, 4);
    Put("save.dat", oldBytes);
    FileWriter w(String("save.dat"), 16, 0);
    ASSERT_EQ(w.IsOpen(), 1);
    // 40 bytes overflow the 16-byte buffer, yet save.dat keeps its old bytes, and after Close no
    // other entry remains in the folder.
    w.Write(newBytes.data(), 40);
    EXPECT_EQ(Get("save.dat"), oldBytes);
    EXPECT_EQ(w.Close(), 1);
    EXPECT_EQ(Get("save.dat"), newBytes);
    EXPECT_EQ(Entries(), std::vector<std::string>{"save.dat"});
    EXPECT_EQ(w.Close(), 1);
    // A second Close returns 1, and a Write after Close writes nothing.
    EXPECT_EQ(w.Write("a", 1), 0);
}

// A save that cannot be written whole (the disk fills after `budget` bytes)
// is reported by Close and leaves the old file byte for byte, with no
// temporary file behind.
TEST_F(FileWriterTest, FailedSaveKeepsOldFile) {
    const std::vector<uint8_t> oldBytes = Pattern(300, 2);
    const std::vector<uint8_t> newBytes = Pattern(50, 5);
    for (int bs : {16, 0, kFileBufferSize}) {
        for (size_t budget : {size_t{0}, size_t{10}, size_t{49}}) {
            SCOPED_TRACE(testing::Message() << "buffer " << bs << ", failing after " << budget);
            Put("save.dat", oldBytes);
            // The failure is set up before the writer opens. Every budget here (0, 10 and 49) is
            // short of the 50 bytes written.
            platform::FailReplaceWritesForTests(1, budget);
            FileWriter w(String("save.dat"), bs, 0);
            ASSERT_EQ(w.IsOpen(), 1);
            w.Write(newBytes.data(), 20);
            w.Write(newBytes.data() + 20, 30);
            // Close reports the failure with 0 and leaves the writer closed.
            EXPECT_EQ(w.Close(), 0);
            EXPECT_EQ(w.IsOpen(), 0);
            EXPECT_EQ(Get("save.dat"), oldBytes);
            EXPECT_EQ(Entries(), std::vector<std::string>{"save.dat"});
        }
    }
    // The next save with room succeeds.
    FileWriter w(String("save.dat"), 16, 0);
    w.Write(newBytes.data(), 50);
    EXPECT_EQ(w.Close(), 1);
    EXPECT_EQ(Get("save.dat"), newBytes);
}

// The same failure from a real device: every write to /dev/full fails.
TEST_F(FileWriterTest, FullFileSystemIsReportedByClose) {
    for (int bs : {16, 0}) {
        SCOPED_TRACE(bs);
        FileWriter w(String("full.log"), bs, 1);
        ASSERT_EQ(w.IsOpen(), 1);
        // The size limit of 0 is set after the file is open, and Active confirms that it took
        // effect.
        testsupport::FileSizeLimit full(0);
        ASSERT_TRUE(full.Active());
        const int n = w.Write("0123456789", 10);
        // With buffer 16, the 10 bytes are only buffered, so Write reports 10 and the failure
        // appears at Close. Unbuffered, Write reports 0 at once.
        EXPECT_EQ(n, bs > 0 ? 10 : 0);
        EXPECT_EQ(w.Close(), 0);
        // The writer is already closed, so a second Close returns 1.
        EXPECT_EQ(w.Close(), 1);
    }
}

TEST_F(FileWriterTest, MissingFolderDoesNotOpen) {
    for (int append : {0, 1}) {
        // A folder missing from a backslash path stops the open in both modes. Write then writes
        // nothing, Close returns 1, and no file is created.
        FileWriter w(String("nowhere\\save.dat"), 16, append);
        EXPECT_EQ(w.IsOpen(), 0);
        EXPECT_EQ(w.Write("a", 1), 0);
        EXPECT_EQ(w.Close(), 1);
    }
    EXPECT_EQ(Entries(), std::vector<std::string>{});
}

}  // namespace
