#pragma once
// The stored shape shared by the trophy counters and the tutorial flags:
// 400 fill bytes, copy one (count words), 800 fill bytes, copy two (count
// words), 1200 fill bytes. Fill is written as zeros and skipped when read.
#include <cstdint>

class InputStream;
class OutputStream;

constexpr int GuardedRecordSize(int nCount)
{
    return 400 + 4 * nCount + 800 + 4 * nCount + 1200;
}

void WriteGuardedRecord(OutputStream* pStream, const uint32_t* puCopyOne, const uint32_t* puCopyTwo, int nCount);
// 1 when the whole record arrived; else 0 and both copies are unchanged.
int ReadGuardedRecord(InputStream* pStream, uint32_t* puCopyOne, uint32_t* puCopyTwo, int nCount);
