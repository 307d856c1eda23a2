/*
 * Writes and reads 32-bit values with the lowest byte first. The free functions write ints and
 * floats straight to an OutputStream, and RecordWriter's Flush hands its gathered block over.
 * RecordReader pulls values back and refuses the record once a read comes up short or a value
 * falls outside its bounds. Ints and floats both pass through the unsigned form, with a float
 * carried as its bit pattern.
 */
#include "play/RecordIO.h"

#include <cstring>

void WriteUInt32(OutputStream* pStream, uint32_t uValue)
{
    // Byte 0 is the lowest, so 0x11223344 goes out as 44 33 22 11.
    const uint8_t bytes[4] = {static_cast<uint8_t>(uValue), static_cast<uint8_t>(uValue >> 8),
                              static_cast<uint8_t>(uValue >> 16), static_cast<uint8_t>(uValue >> 24)};
    pStream->Write(bytes, 4);
}

void WriteInt32(OutputStream* pStream, int32_t nValue)
{
    WriteUInt32(pStream, static_cast<uint32_t>(nValue));
}

void WriteFloat(OutputStream* pStream, float fValue)
{
    uint32_t uBits;
    std::memcpy(&uBits, &fValue, 4);
    WriteUInt32(pStream, uBits);
}

void RecordWriter::Flush()
{
    // An empty block makes no Write call, and the fill is reset either way so the next UInt starts
    // at the block's front.
    if (m_nFill > 0)
        m_pStream->Write(m_aBytes, m_nFill);
    m_nFill = 0;
}

uint32_t RecordReader::UInt()
{
    uint8_t bytes[4] = {0, 0, 0, 0};
    // The flag is tested first, so after one short read no later call consumes stream bytes.
    if (!m_bOk || m_pStream->Read(bytes, 4) != 4) {
        m_bOk = false;
        return 0;
    }
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

int32_t RecordReader::Int()
{
    return static_cast<int32_t>(UInt());
}

float RecordReader::Float()
{
    const uint32_t uBits = UInt();
    float fValue;
    std::memcpy(&fValue, &uBits, 4);
    return fValue;
}

float RecordReader::Within(float fLow, float fHigh)
{
    const float fValue = Float();
    // The test is negated so that a NaN, which fails every comparison, is refused.
    if (!(fValue >= fLow && fValue <= fHigh))
        Fail();
    return fValue;
}

float RecordReader::DurationUpTo(float fHigh)
{
    const float fValue = Float();
    if (!(fValue > 0.0f && fValue <= fHigh))
        Fail();
    return fValue;
}

int32_t RecordReader::IntWithin(int32_t nLow, int32_t nHigh)
{
    const int32_t nValue = Int();
    if (nValue < nLow || nValue > nHigh)
        Fail();
    return nValue;
}

bool RecordReader::CountFits(int32_t nCount, unsigned nItemBytes) const
{
    if (nCount < 0)
        return false;
    // The product is formed in 64 bits so a large count cannot wrap: 2^31 - 1 items of 11 bytes is
    // about 23.6e9, far above any unsigned BytesLeft().
    return static_cast<uint64_t>(nCount) * nItemBytes <= BytesLeft();
}
