#include "play/TutorialFlags.h"

#include "BuildSettings.h"
#include "engine/core/CompressedFile.h"
#include "engine/core/SaveFailures.h"
#include "play/GuardedRecord.h"

static_assert(GuardedRecordSize(TutorialFlags::kCount) == TutorialFlags::kRecordSize, "TTR.dat record size");

void TutorialFlags::EncodeValue(int nValue, uint32_t* puCopyOne, uint32_t* puCopyTwo)
{
    *puCopyOne = static_cast<uint32_t>(nValue) ^ build_settings::kGuardedValueMask1;
    *puCopyTwo = static_cast<uint32_t>(nValue) ^ build_settings::kGuardedValueMask2;
}

int TutorialFlags::DecodeValue(uint32_t uCopyOne, uint32_t uCopyTwo, int* pnValue)
{
    const uint32_t uOne = uCopyOne ^ build_settings::kGuardedValueMask1;
    const uint32_t uTwo = uCopyTwo ^ build_settings::kGuardedValueMask2;
    *pnValue = static_cast<int>(uOne);
    return uOne == uTwo ? 1 : 0;
}

TutorialFlags::TutorialFlags()
{
    for (int i = 0; i < kCount; ++i)
        EncodeValue(0, &m_auCopyOne[i], &m_auCopyTwo[i]);
}

int TutorialFlags::SetValue(int nValue, int nIndex)
{
    if (nIndex < 0 || nIndex >= kCount)
        return 0;
    EncodeValue(nValue, &m_auCopyOne[nIndex], &m_auCopyTwo[nIndex]);
    return 1;
}

int TutorialFlags::GetValue(int nIndex)
{
    if (nIndex < 0 || nIndex >= kCount)
        return 0;
    int nValue = 0;
    if (!DecodeValue(m_auCopyOne[nIndex], m_auCopyTwo[nIndex], &nValue)) {
        EncodeValue(0, &m_auCopyOne[nIndex], &m_auCopyTwo[nIndex]);
        return 0;
    }
    return nValue;
}

int TutorialFlags::Validate()
{
    for (int i = 0; i < kCount; ++i)
        GetValue(i);
    return 1;
}

int TutorialFlags::Write(OutputStream* pStream) const
{
    WriteGuardedRecord(pStream, m_auCopyOne, m_auCopyTwo, kCount);
    return 1;
}

int TutorialFlags::Read(InputStream* pStream)
{
    if (!ReadGuardedRecord(pStream, m_auCopyOne, m_auCopyTwo, kCount))
        return 0;
    return Validate();
}

int TutorialFlags::Save(const String& sPath) const
{
    CompressedFileWriter writer;
    if (!writer.Open(sPath))
        return ReportSaveFailure(sPath, writer);
    Write(&writer);
    return writer.Close() ? 1 : ReportSaveFailure(sPath, writer);
}

int TutorialFlags::Load(const String& sPath)
{
    CompressedFileReader reader;
    if (!reader.Open(sPath, kFileBufferSize) || !reader.IsOpen())
        return 0;
    return Read(&reader);
}
