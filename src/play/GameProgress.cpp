/*
 * Keeps eleven int values in a masked stored form and checks it on every access. Value i lives in
 * word i as value ^ kMaskA, its mirror in word kValueCount + i as that word ^ kMaskB, and the last
 * word holds the wrapping sum of the other 22 ^ kMaskC. Each store rewrites a value, its mirror
 * and the checksum together and refreshes m_bPasses, which getters and guarded setters consult.
 * Read zeroes every value but the mode when the words fail the check. GetModeFolder builds and
 * creates the folder the saves live in.
 */
#include "play/GameProgress.h"

#include <cstring>

#include "BuildSettings.h"
#include "engine/core/CompressedFile.h"
#include "engine/core/SaveFailures.h"
#include "platform/Files.h"
#include "play/RecordIO.h"

namespace {

constexpr uint32_t kMaskA = build_settings::kProgressMaskA;
constexpr uint32_t kMaskB = build_settings::kProgressMaskB;
constexpr uint32_t kMaskC = build_settings::kProgressMaskC;

}  // namespace

GameProgress::GameProgress()
{
    // Reset must run first: the words start unset and m_bPasses starts false, so every getter
    // would give 0.
    Reset();
}

int GameProgress::Reset()
{
    for (int i = 0; i < kValueCount; ++i) {
        // Value 0 is stored as 0 ^ kMaskA, and kMaskA ^ kMaskB is exactly that word ^ kMaskB, so
        // each mirror matches and CheckWords passes.
        m_auWords[i] = kMaskA;
        m_auWords[kValueCount + i] = kMaskA ^ kMaskB;
    }
    UpdateChecksum();
    return 1;
}

uint32_t GameProgress::ComputeChecksum() const
{
    uint32_t uSum = 0;
    for (int i = 0; i < 2 * kValueCount; ++i)
        uSum += m_auWords[i];
    return uSum ^ kMaskC;
}

int GameProgress::UpdateChecksum()
{
    m_auWords[kWordCount - 1] = ComputeChecksum();
    // The checksum was just stamped, so the result depends only on whether every mirror matches
    // its value word.
    m_bPasses = CheckWords();
    return 1;
}

bool GameProgress::CheckWords() const
{
    for (int i = 0; i < kValueCount; ++i) {
        if (m_auWords[kValueCount + i] != (m_auWords[i] ^ kMaskB))
            return false;
    }
    return m_auWords[kWordCount - 1] == ComputeChecksum();
}

int GameProgress::GetValue(int nIndex) const
{
    if (!Verify())
        return 0;
    // Undoes the mask: a word stored for 7 is 7 ^ kMaskA and reads back as 7.
    return static_cast<int>(m_auWords[nIndex] ^ kMaskA);
}

void GameProgress::StoreValue(int nIndex, int nValue)
{
    m_auWords[nIndex] = static_cast<uint32_t>(nValue) ^ kMaskA;
    m_auWords[kValueCount + nIndex] = m_auWords[nIndex] ^ kMaskB;
    UpdateChecksum();
}

int GameProgress::SetGuardedValue(int nIndex, int nValue)
{
    // Verify is asked before the rewrite, so a failing record receives 0. The rewrite then
    // refreshes m_bPasses, and the record passes again once no other mirror is off.
    StoreValue(nIndex, Verify() ? nValue : 0);
    return 1;
}

int GameProgress::GetEggLevel(int nColour) const
{
    if (nColour < 0 || nColour > 3)
        return 0;
    return GetValue(kIndexEggLevel0 + nColour);
}

int GameProgress::SetMode(int nMode)
{
    StoreValue(kIndexMode, nMode);
    return 1;
}

int GameProgress::SetEggLevel(int nColour, int nLevel)
{
    if (nColour < 0 || nColour > 3)
        return 0;
    return SetGuardedValue(kIndexEggLevel0 + nColour, nLevel);
}

int GameProgress::Write(OutputStream* pStream) const
{
    RecordWriter out(pStream);
    for (int i = 0; i < kWordCount; ++i)
        out.UInt(m_auWords[i]);
    out.Flush();
    return 1;
}

int GameProgress::Read(InputStream* pStream)
{
    RecordReader reader(pStream);
    // Words go into a local array first, so a stream that ends early leaves the record as it was.
    uint32_t auWords[kWordCount];
    for (int i = 0; i < kWordCount; ++i)
        auWords[i] = reader.UInt();
    if (!reader.Ok())
        return 0;
    std::memcpy(m_auWords, auWords, sizeof m_auWords);
    m_bPasses = CheckWords();
    if (!Verify()) {
        // The mode is left as read: when its word and mirror agree the
        // repaired record passes and keeps it.
        for (int c = 0; c < 4; ++c)
            SetEggLevel(c, 0);
        SetBoardSize(0);
        SetAngelRuzo(0);
        SetStage(0);
        SetMoney(0);
        SetTotalScore(0);
        SetComboShot(0);
        UpdateChecksum();
    }
    return 1;
}

int GameProgress::SaveToFile(const String& sPath) const
{
    CompressedFileWriter writer;
    // Both an open failure and a close failure return whatever ReportSaveFailure gives. Write's
    // own result is not checked, so only Close decides success.
    if (!writer.Open(sPath))
        return ReportSaveFailure(sPath, writer);
    Write(&writer);
    return writer.Close() ? 1 : ReportSaveFailure(sPath, writer);
}

int GameProgress::LoadFromFile(const String& sPath)
{
    CompressedFileReader reader;
    // Open and IsOpen must both hold. Read's answer is passed through, so a file shorter than a
    // record gives 0.
    if (!reader.Open(sPath, kFileBufferSize) || !reader.IsOpen())
        return 0;
    return Read(&reader);
}

namespace {

// One component of a folder inside the save tree: not empty, not "." or
// "..", and free of separators, ':' and control bytes.
bool IsSafeComponent(const char* pBegin, const char* pEnd)
{
    const long nLength = pEnd - pBegin;
    if (nLength == 0)
        return false;
    if ((nLength == 1 && pBegin[0] == '.') || (nLength == 2 && pBegin[0] == '.' && pBegin[1] == '.'))
        return false;
    for (const char* p = pBegin; p != pEnd; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c == 0x7F || c == '/' || c == ':')
            return false;
    }
    return true;
}

// Creates every missing level of a folder path written with '\' separators
// (a trailing '\' ends the last level). Nothing is created when any level is
// unsafe; failures are ignored (the saves then fail to open).
void MakeFolderLevels(const String& sFolder)
{
    const char* pText = sFolder.GetData();
    const int nLength = sFolder.GetLength();
    int nEnd = nLength;
    // Example: "profile\Ann\HOF\" drops its last '\', the levels profile, Ann and HOF are each
    // checked, and MakeFolders receives "profile\Ann\HOF".
    if (nEnd > 0 && pText[nEnd - 1] == '\\')
        --nEnd;
    if (nEnd == 0)
        return;
    int nStart = 0;
    for (int i = 0; i <= nEnd; ++i) {
        if (i == nEnd || pText[i] == '\\') {
            // A leading or doubled '\' makes an empty level, which refuses the whole folder.
            if (!IsSafeComponent(pText + nStart, pText + i))
                return;
            nStart = i + 1;
        }
    }
    platform::MakeFolders(sFolder.Left(nEnd).GetData());
}

}  // namespace

String GetModeFolder(int nMode, const String& sProfileFolder)
{
    String sFolder = sProfileFolder;
    const char* pSuffix = nullptr;
    switch (nMode) {
    case kModeFolderHallOfFame: pSuffix = "HOF\\"; break;
    case kGameModeClassic: pSuffix = "Classic_Mode\\"; break;
    case kGameModeRelax: pSuffix = "Relax_Mode\\"; break;
    case kGameModeShortGame: pSuffix = "ShortGame_Mode\\"; break;
    default: break;
    }
    if (pSuffix) {
        // A separator is added only to a non-empty folder that lacks one, so an empty profile
        // folder gives just "Relax_Mode\".
        if (!sFolder.IsEmpty() && sFolder.GetAt(sFolder.GetLength() - 1) != '\\')
            sFolder.Append('\\');
        sFolder.AppendCString(pSuffix);
    }
    // Runs for every mode, so an unknown mode still creates the profile folder itself. The path is
    // returned even when creation was refused.
    MakeFolderLevels(sFolder);
    return sFolder;
}
