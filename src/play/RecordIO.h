#pragma once
// The 32-bit little-endian values of the game's stored records, and a reader
// that remembers whether every value arrived whole.
#include <cstdint>

#include "engine/core/Stream.h"

void WriteInt32(OutputStream* pStream, int32_t nValue);
void WriteUInt32(OutputStream* pStream, uint32_t uValue);
void WriteFloat(OutputStream* pStream, float fValue);

class RecordReader {
public:
    explicit RecordReader(InputStream* pStream) : m_pStream(pStream) {}

    // Each gives 0 once the stream has ended early; Ok() then stays false.
    int32_t Int();
    uint32_t UInt();
    float Float();
    // A float the reader of the record computes with: a NaN or an infinity
    // refuses the record (Ok() becomes false).
    float FiniteFloat();
    // A duration the record's reader divides by: finite and above 0, else
    // the record is refused.
    float Duration();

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
