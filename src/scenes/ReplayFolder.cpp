#include "scenes/ReplayFolder.h"

#include <cstdint>
#include <vector>

#include "engine/core/CompressedFile.h"
#include "engine/core/FileRights.h"
#include "engine/core/Stream.h"
#include "platform/FileRights.h"
#include "platform/Files.h"

void ReadReplaySummary(InputStream* pStream, ReplaySummary* summary) {
    GameProgress* p = summary->progress;
    p[0].Read(pStream);
    p[1].Read(pStream);
    // A file's values are any int32: the differences wrap, never overflow.
    auto difference = [](int a, int b) { return static_cast<int>(static_cast<unsigned>(a) - static_cast<unsigned>(b)); };
    p[2].SetMoney(difference(p[0].GetMoney(), p[1].GetMoney()));
    p[2].SetTotalScore(difference(p[0].GetTotalScore(), p[1].GetTotalScore()));
}

int ReplayList::Scan() {
    Clear();
    std::vector<platform::FolderEntry> entries;
    if (!platform::ListFolder(kReplayFolder, &entries))
        return 0;
    for (const platform::FolderEntry& entry : entries) {
        const String path = String(kReplayFolder) + "\\" + entry.name.c_str();
        if (entry.attributes & platform::kAttrReadOnly)
            platform::ClearReadOnly(path.GetData());
        // Links are never followed; folders hold no replays.
        if (!(entry.attributes & platform::kAttrFile))
            continue;
        // Both give the user read and write on the file; once the first has,
        // the second would find nothing left to do. Where the first fails,
        // the second still tries (and tells its own failure).
        if (!TakeOwnership(path.GetData()))
            GrantAccess(path.GetData(), "everyone", kGenericAll);
        AddFile(path);
    }
    return 1;
}

int ReplayList::AddFile(const String& path) {
    const String upper = path.Upper();
    if (m_index.Find(upper))
        return 0;
    // The summary is the file's first two records: a stage file's content is
    // inflated only as far as they reach.
    uint8_t head[2 * GameProgress::kRecordSize];
    uint32_t got = 0;
    if (!ReadLeadingBytes(path, head, sizeof head, &got))
        return 0;
    MemoryReader reader(head, got);
    ReplaySummary* summary = new ReplaySummary;
    ReadReplaySummary(&reader, summary);
    m_list.Insert(path, summary);
    m_index.Insert(upper, summary);
    return 1;
}

int ReplayList::Clear() {
    for (int i = 0; i < m_list.GetCount(); ++i)
        delete m_list.ValueAt(i);
    m_list.Clear();
    m_index.Clear();
    return 1;
}

bool ReplayList::IsListed(const String& path) const {
    return m_index.Find(path.Upper()) != nullptr;
}

String GetReplayName(const String& path) {
    return path.Mid(7, path.GetLength() - 10);
}

bool IsReplayFileName(const String& name) {
    if (name == "." || name == "..")
        return false;
    for (int i = 0; i < name.GetLength(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name.GetAt(i));
        if (c == '\\' || c == '/' || c == ':' || c < 0x20 || c == 0x7F)
            return false;
    }
    return true;
}

String MakeReplayPath(const String& name) {
    if (!IsReplayFileName(name))
        return String();
    const String path = String(kReplayFolder) + "\\" + name;
    const String upper = path.Upper();
    if (upper.Find(".RP", 0) >= 0)
        return upper;
    return path + ".RP";
}

String FormatStageResult(const GameProgress& gain, const GameProgress& progress) {
    return String("Stage Score : ") + String::FromInt(gain.GetTotalScore(), 10) + "\nMoney : " +
           String::FromInt(gain.GetMoney(), 10) + "\nSummary : " + String::FromInt(progress.GetTotalScore(), 10);
}

const char* GetReplayModeText(int mode) {
    if (mode == kGameModeClassic)
        return "CLASSIC_MODE";
    if (mode == kGameModeRelax)
        return "RELAX_MODE";
    return "SHORTGAME_MODE";
}
