#include "play/RecordIO.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Counts the stream writes and keeps every byte.
class CountingWriter : public OutputStream {
public:
    int Write(const void* src, unsigned len) override {
        ++writes;
        bytes.Write(src, len);
        return static_cast<int>(len);
    }
    MemoryWriter bytes;
    int writes = 0;
};

// Values across several blocks, with a raw write in between after a Flush,
// give the very bytes of the single-value writers in the same order.
TEST(RecordWriter, GivesTheBytesOfTheSingleValueWritersAcrossBlocks) {
    MemoryWriter expected;
    CountingWriter got;
    const uint8_t raw[3] = {0xAB, 0xCD, 0xEF};
    {
        RecordWriter out(&got);
        for (int i = 0; i < 300; ++i) {
            const uint32_t u = 0x01020304u * static_cast<uint32_t>(i + 1);
            const int32_t n = -i * 77777;
            const float f = 0.5f * static_cast<float>(i) - 3.25f;
            WriteUInt32(&expected, u);
            WriteInt32(&expected, n);
            WriteFloat(&expected, f);
            out.UInt(u);
            out.Int(n);
            out.Float(f);
            if (i == 100) {
                expected.Write(raw, 3);
                out.Flush();
                got.Write(raw, 3);
            }
        }
        WriteUInt32(&expected, 7);
        out.UInt(7);  // handed over when the writer ends
    }
    EXPECT_EQ(expected.GetBytes(), got.bytes.GetBytes());
    EXPECT_LT(got.writes, 20);  // 3,607 bytes in blocks, not 901 writes
}

}  // namespace
