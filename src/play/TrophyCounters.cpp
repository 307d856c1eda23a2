/*
 * Keeps the trophy counters, each held as a pair of words encoded by TutorialFlags::EncodeValue,
 * and stores them as one guarded record in a compressed file. Get decodes a counter; when the pair
 * does not decode, it resets that counter to an encoded 0 and reports 0. ValidateAll runs Get over
 * every counter, so a freshly read record has its undecodable counters reset. GetTrophyText serves
 * the fixed texts by index and returns an empty string outside the table.
 */
#include "play/TrophyCounters.h"

#include "engine/core/CompressedFile.h"
#include "engine/core/SaveFailures.h"
#include "play/GuardedRecord.h"
#include "play/TutorialFlags.h"

// Compilation fails if a guarded record of kCount counters is not kRecordSize bytes.
static_assert(GuardedRecordSize(TrophyCounters::kCount) == TrophyCounters::kRecordSize, "HOF.dat record size");

namespace {

// Fixed slots, each a zero-terminated text.
const char kTexts[kTrophyCount][kTrophyTextSlot] = {
    "Get 100 Combos",
    "Get 300 Combos",
    "Get 500 Combos",
    "Get 700 Combos",
    "Get 1,000 Plomver Ruzo",
    "Get 10,000 Plomver Ruzo",
    "Get 100,000 Plomver Ruzo",
    "Get 1 Million Plomver Ruzo",
    "1 Perfect In 1 Game\r\n( Classic Mode Only )",
    "3 Perfects In 1 Game\r\n( Classic Mode Only )",
    "4 Perfects In 1 Game\r\n( Classic Mode Only )",
    "2 Perfect In 1 Game\r\n( Classic Mode Only )",
    "5 Perfects In 1 Game\r\n",
    "All Upgrade Classic Mode",
    "All Upgrade Relax Mode",
    "Cannot Get Anything",
    "Perfect On Color1 Upgraded\r\n( Classic Mode Only )",
    "Perfect On Color2 Upgraded\r\n( Classics Mode Only )",
    "Perfect On Color3 Upgraded\r\n( Classics Mode Only )",
    "Perfect On Color4 Upgraded\r\n( Classics Mode Only )",
    "Score More than 1 Million In 1 Game\r\n( Classic Mode Only )",
    "Score More than 5 Million In 1 Game\r\n( Classic Mode Only )",
    "Summary Score More than 30 Millions\r\n( Classic Mode Only )",
    "Summary Score More than 100 Millions",
};

}  // namespace

const char* GetTrophyText(int nIndex)
{
    return nIndex >= 0 && nIndex < kTrophyCount ? kTexts[nIndex] : "";
}

TrophyCounters::TrophyCounters()
{
    // Each counter starts as an encoded 0, so Get on a new object decodes cleanly.
    for (int i = 0; i < kCount; ++i)
        TutorialFlags::EncodeValue(0, &m_auCopyOne[i], &m_auCopyTwo[i]);
}

int TrophyCounters::Set(int nValue, int nIndex)
{
    // An out-of-range index is refused with 0 and changes nothing.
    if (nIndex < 0 || nIndex >= kCount)
        return 0;
    TutorialFlags::EncodeValue(nValue, &m_auCopyOne[nIndex], &m_auCopyTwo[nIndex]);
    return 1;
}

int TrophyCounters::Get(int nIndex)
{
    if (nIndex < 0 || nIndex >= kCount)
        return 0;
    int nValue = 0;
    if (!TutorialFlags::DecodeValue(m_auCopyOne[nIndex], m_auCopyTwo[nIndex], &nValue)) {
        // The failing pair is rewritten as an encoded 0, so this Get changes state, and later
        // reads give 0 until the next Set.
        TutorialFlags::EncodeValue(0, &m_auCopyOne[nIndex], &m_auCopyTwo[nIndex]);
        return 0;
    }
    return nValue;
}

int TrophyCounters::ValidateAll()
{
    for (int i = 0; i < kCount; ++i)
        Get(i);
    return 1;
}

int TrophyCounters::IsTrophyEarned(int nIndex)
{
    if (nIndex < 0 || nIndex >= kCount)
        return 0;
    // A counter that Get has just reset counts as 0 against its threshold.
    return Get(nIndex) >= kTrophyThresholds[nIndex] ? 1 : 0;
}

int TrophyCounters::Write(OutputStream* pStream) const
{
    WriteGuardedRecord(pStream, m_auCopyOne, m_auCopyTwo, kCount);
    return 1;
}

int TrophyCounters::Read(InputStream* pStream)
{
    // If the guarded record does not read, 0 is returned; otherwise ValidateAll resets any pair
    // that does not decode and returns 1.
    if (!ReadGuardedRecord(pStream, m_auCopyOne, m_auCopyTwo, kCount))
        return 0;
    return ValidateAll();
}

int TrophyCounters::SaveToFile(const String& sPath) const
{
    CompressedFileWriter writer;
    if (!writer.Open(sPath))
        return ReportSaveFailure(sPath, writer);
    Write(&writer);
    return writer.Close() ? 1 : ReportSaveFailure(sPath, writer);
}

int TrophyCounters::LoadFromFile(const String& sPath)
{
    CompressedFileReader reader;
    // Both the Open result and IsOpen() must hold before anything is read.
    if (!reader.Open(sPath, kFileBufferSize) || !reader.IsOpen())
        return 0;
    return Read(&reader);
}
