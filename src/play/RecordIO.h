#pragma once
// The 32-bit little-endian values of the game's stored records, and a reader
// that remembers whether every value arrived whole.
#include <cstdint>
#include <cstring>

#include "engine/core/Stream.h"

void WriteInt32(OutputStream* pStream, int32_t nValue);
void WriteUInt32(OutputStream* pStream, uint32_t uValue);
void WriteFloat(OutputStream* pStream, float fValue);

// Gathers a record's 32-bit values in a block and hands the block to the
// stream whenever it fills and at Flush (or at the writer's end): the stream
// receives the bytes WriteInt32 and its kin would give it, in a few writes.
class RecordWriter {
public:
    explicit RecordWriter(OutputStream* pStream) : m_pStream(pStream) {}
    ~RecordWriter() { Flush(); }
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    void UInt(uint32_t uValue)
    {
        if (m_nFill == kBlockBytes)
            Flush();
        uint8_t* p = m_aBytes + m_nFill;
        p[0] = static_cast<uint8_t>(uValue);
        p[1] = static_cast<uint8_t>(uValue >> 8);
        p[2] = static_cast<uint8_t>(uValue >> 16);
        p[3] = static_cast<uint8_t>(uValue >> 24);
        m_nFill += 4;
    }
    void Int(int32_t nValue) { UInt(static_cast<uint32_t>(nValue)); }
    void Float(float fValue)
    {
        uint32_t uBits;
        std::memcpy(&uBits, &fValue, 4);
        UInt(uBits);
    }
    // Hands the values that wait to the stream.
    void Flush();

private:
    static constexpr unsigned kBlockBytes = 512;
    OutputStream* m_pStream;
    uint8_t m_aBytes[kBlockBytes];
    unsigned m_nFill = 0;
};

class RecordReader {
public:
    explicit RecordReader(InputStream* pStream) : m_pStream(pStream) {}

    // Each gives 0 once the stream has ended early; Ok() then stays false.
    int32_t Int();
    uint32_t UInt();
    float Float();
    // A float from fLow to fHigh, else the record is refused (Ok() becomes
    // false); a NaN never is within.
    float Within(float fLow, float fHigh);
    // A duration the record's reader divides by: above 0 and at most fHigh,
    // else the record is refused.
    float DurationUpTo(float fHigh);
    // An int from nLow to nHigh, else the record is refused.
    int32_t IntWithin(int32_t nLow, int32_t nHigh);

    bool Ok() const { return m_bOk; }
    // Marks the record as refused.
    void Fail() { m_bOk = false; }
    // Bytes the stream can still deliver.
    unsigned BytesLeft() const { return m_pStream->GetBytesLeft(); }
    // True when a count of nCount items of nItemBytes each is not negative
    // and fits in what is left of the stream.
    bool CountFits(int32_t nCount, unsigned nItemBytes) const;

private:
    InputStream* m_pStream;
    bool m_bOk = true;
};
