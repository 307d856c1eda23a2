/*
 * Holds the state that every scene shares and persists two parts of it: the sound flag as 4
 * little-endian bytes, and the player's name as a record with a 4-byte length under the profile
 * folder. The constructor reads both. The destructor writes the name back, so a name rejected at
 * load is saved as empty when the profile folder exists. Every name read from disk passes
 * IsPlayerName before it is kept.
 */
#include "engine/app/ShareData.h"

#include "engine/core/FileStream.h"
#include "engine/core/SaveFailures.h"
#include "engine/core/Stream.h"
#include "platform/Files.h"

const char* const kSoundCueFiles[kSoundCueCount] = {
    "Data\\Sound\\M_01.Wav", "Data\\Sound\\M_02.Wav", "Data\\Sound\\T_01.Wav", "Data\\Sound\\T_02.Wav",
    "Data\\Sound\\P_01.Wav", "Data\\Sound\\P_02.Wav", "Data\\Sound\\P_03.Wav", "Data\\Sound\\P_04.Wav",
    "Data\\Sound\\P_05.Wav", "Data\\Sound\\P_06.Wav", "Data\\Sound\\P_07.Wav", "Data\\Sound\\P_08.Wav",
    "Data\\Sound\\P_09.Wav", "Data\\Sound\\P_10.Wav", "Data\\Sound\\P_11.Wav", "Data\\Sound\\P_12.Wav",
    "Data\\Sound\\P_13.Wav", "Data\\Sound\\P_14.Wav", "Data\\Sound\\P_15.Wav", "Data\\Sound\\P_16.Wav",
    "Data\\Sound\\P_17.Wav", "Data\\Sound\\P_18.Wav", "Data\\Sound\\P_19.Wav", "Data\\Sound\\P_20.Wav",
    "Data\\Sound\\P_21.Wav", "Data\\Sound\\P_22.Wav", "Data\\Sound\\P_23.Wav", "Data\\Sound\\P_24.Wav",
    "Data\\Sound\\P_25.Wav", "Data\\Sound\\P_26.Wav", "Data\\Sound\\P_27.Wav", "Data\\Sound\\P_28.Wav",
    "Data\\Sound\\P_01.Wav",
};

const char* const kMusicTrackFiles[kMusicTrackCount] = {
    "Data\\Sound\\MS_01.Wav", "Data\\Sound\\MS_02.Wav", "Data\\Sound\\MS_03.Wav",
    "Data\\Sound\\MS_04.Wav", "Data\\Sound\\MS_05.Wav",
};

namespace {

const char kSoundSettingFile[] = "Sound.dat";
const char kProfileFolder[] = "profile";
const char kPlayerNameFile[] = "profile\\nplay.dat";

}  // namespace

bool IsPlayerName(const String& name) {
    // Bytes are tested as unsigned, so 0x80 and above pass; only '\', '/', ':', 0x00 to 0x1F and
    // 0x7F fail. For example, ".." and ".cfg" fail on the leading dot, "a/b" on the slash, and a
    // 256-byte name on length.
    if (name.GetLength() == 0 || name.GetLength() > kMaxPlayerNameLength || name.GetAt(0) == '.')
        return false;
    for (int i = 0; i < name.GetLength(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name.GetAt(i));
        if (c == '\\' || c == '/' || c == ':' || c < 0x20 || c == 0x7F)
            return false;
    }
    return true;
}

ShareData::ShareData() {
    m_bSoundOn = ReadSoundSetting();
    LoadPlayerName();
}

int ShareData::ReadSoundSetting() {
    // A short file replaces only the low-order bytes of the default 1.
    unsigned char bytes[4] = {1, 0, 0, 0};
    FileReader reader;
    if (reader.Open(kSoundSettingFile, kFileBufferSize)) {
        reader.Read(bytes, 4);
        reader.Close();
    }
    // The value is assembled little-endian whatever the host's byte order. A one-byte file holding
    // 0 gives {0,0,0,0}, so 0 and sound off; a missing file keeps the 1.
    return static_cast<int>(static_cast<unsigned>(bytes[0]) | (static_cast<unsigned>(bytes[1]) << 8) |
                            (static_cast<unsigned>(bytes[2]) << 16) | (static_cast<unsigned>(bytes[3]) << 24));
}

int ShareData::SaveSoundSetting() const {
    FileWriter writer;
    if (!writer.Open(kSoundSettingFile, kFileBufferSize, 0))
        return ReportSaveFailure(kSoundSettingFile, writer);
    // The value is split in the same order that ReadSoundSetting joins it, so 1 is written as 01
    // 00 00 00 and reads back as 1.
    const unsigned v = static_cast<unsigned>(m_bSoundOn);
    const unsigned char bytes[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                    static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    writer.Write(bytes, 4);
    return writer.Close() ? 1 : ReportSaveFailure(kSoundSettingFile, writer);
}

ShareData::~ShareData() { SavePlayerName(); }

String ShareData::GetProfileFolder() const {
    if (m_sPlayerName.IsEmpty())
        return String();
    // A name "abc" gives "profile\abc"; IsPlayerName keeps separators out of the name, so the
    // result is a single folder below profile.
    return String("profile\\") + m_sPlayerName;
}

int ShareData::LoadPlayerName() {
    FileReader reader;
    if (!reader.Open(kPlayerNameFile, kFileBufferSize))
        return 0;
    // At most the stored length and the longest name are read: a longer
    // stored length is no player, whatever the file holds after it.
    unsigned char stored[4 + kMaxPlayerNameLength];
    // got can be below 4 for a truncated file; then no length is checked, and the reader below is
    // limited to the bytes that were read.
    const int got = reader.Read(stored, sizeof stored);
    reader.Close();
    // This starts from the name already held; an over-long stored length replaces it with empty
    // before ReadString runs.
    String name = m_sPlayerName;
    if (got >= 4) {
        const uint32_t length = static_cast<uint32_t>(stored[0]) | static_cast<uint32_t>(stored[1]) << 8 |
                                static_cast<uint32_t>(stored[2]) << 16 | static_cast<uint32_t>(stored[3]) << 24;
        if (static_cast<int32_t>(length) > kMaxPlayerNameLength)
            name = String();
    }
    // ReadString sees only the got bytes copied from the file, at most 4 + kMaxPlayerNameLength of
    // them.
    MemoryReader bounded(stored, got > 0 ? static_cast<unsigned>(got) : 0u);
    ReadString(&bounded, &name);
    // The name becomes a folder path; a tampered one must not lead outside
    // the profile folder.
    m_sPlayerName = IsPlayerName(name) ? name : String();
    // The result is 1 even when the stored name was rejected; it tells only that the file opened.
    return 1;
}

int ShareData::SavePlayerName() {
    // Without a "profile" folder no player was ever made: nothing to keep.
    if (!platform::FolderExists(kProfileFolder))
        return 0;
    FileWriter writer;
    if (!writer.Open(kPlayerNameFile, kFileBufferSize, 0))
        return ReportSaveFailure(kPlayerNameFile, writer);
    WriteString(&writer, m_sPlayerName);
    return writer.Close() ? 1 : ReportSaveFailure(kPlayerNameFile, writer);
}
