/*
 * Writes and reads two copies of a word array between zero fills of fixed lengths, using the
 * RecordWriter and RecordReader word format. Reading fills stack arrays and copies them out only
 * after every part has arrived, the trailing fill included.
 */
#include "play/GuardedRecord.h"

#include <cstring>

#include "engine/core/Stream.h"
#include "play/RecordIO.h"

namespace {

constexpr int kFillBefore = 400;
constexpr int kFillBetween = 800;
constexpr int kFillAfter = 1200;
// Bounds nCount so both copies fit the stack arrays in ReadGuardedRecord.
constexpr int kMaxCount = 64;

void WriteFill(OutputStream* pStream, int nBytes)
{
    // One zero buffer the size of the largest fill serves all three fills.
    static const uint8_t kZeros[kFillAfter] = {};
    pStream->Write(kZeros, static_cast<unsigned>(nBytes));
}

bool SkipFill(InputStream* pStream, int nBytes)
{
    uint8_t aScratch[kFillAfter];
    return pStream->Read(aScratch, static_cast<unsigned>(nBytes)) == nBytes;
}

}  // namespace

void WriteGuardedRecord(OutputStream* pStream, const uint32_t* puCopyOne, const uint32_t* puCopyTwo, int nCount)
{
    RecordWriter out(pStream);
    WriteFill(pStream, kFillBefore);
    for (int i = 0; i < nCount; ++i)
        out.UInt(puCopyOne[i]);
    // The writer is flushed before the fill goes straight to the stream, which keeps the words
    // ahead of the fill.
    out.Flush();
    WriteFill(pStream, kFillBetween);
    for (int i = 0; i < nCount; ++i)
        out.UInt(puCopyTwo[i]);
    out.Flush();
    WriteFill(pStream, kFillAfter);
}

int ReadGuardedRecord(InputStream* pStream, uint32_t* puCopyOne, uint32_t* puCopyTwo, int nCount)
{
    if (nCount < 0 || nCount > kMaxCount)
        return 0;
    uint32_t auOne[kMaxCount];
    uint32_t auTwo[kMaxCount];
    RecordReader reader(pStream);
    if (!SkipFill(pStream, kFillBefore))
        return 0;
    for (int i = 0; i < nCount; ++i)
        auOne[i] = reader.UInt();
    if (!reader.Ok() || !SkipFill(pStream, kFillBetween))
        return 0;
    for (int i = 0; i < nCount; ++i)
        auTwo[i] = reader.UInt();
    if (!reader.Ok() || !SkipFill(pStream, kFillAfter))
        return 0;
    std::memcpy(puCopyOne, auOne, sizeof(uint32_t) * static_cast<size_t>(nCount));
    std::memcpy(puCopyTwo, auTwo, sizeof(uint32_t) * static_cast<size_t>(nCount));
    return 1;
}
