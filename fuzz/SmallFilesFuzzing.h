// What the fuzz targets of the small save files do with one input, shared
// with the unit test that runs every seed of their corpora: the input is
// stored under the file's own name in the base folder and read back by the
// game's reader, whose result must obey the file's rules. Each returns true
// when the reader took the file as valid.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/app/ShareData.h"
#include "engine/core/CompressedFile.h"
#include "platform/Files.h"
#include "scenes/HighScoreTable.h"
#include "scenes/ReplayFolder.h"

namespace smallfilesfuzz {

inline void Check(bool ok) {
    if (!ok) __builtin_trap();
}

inline void Store(const char* gamePath, const uint8_t* data, size_t size) {
    std::string host;
    Check(platform::ResolveGamePath(gamePath, &host));
    FILE* f = std::fopen(host.c_str(), "wb");
    Check(f != nullptr);
    Check(size == 0 || std::fwrite(data, 1, size, f) == size);
    std::fclose(f);
}

inline uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// "data\hscore.dat": a table that loads has five rows a side with bounded
// names without zero bytes, and saves back to the very bytes of the two
// tables read (what followed them is not kept).
inline bool DecodeHighScores(const uint8_t* data, size_t size) {
    platform::MakeFolder("data");
    Store(kHighScoreFile, data, size);
    HighScoreTables tables;
    const int loaded = tables.Load();
    if (!loaded) {
        Check(tables.classic.GetCount() == 0 && tables.shortGame.GetCount() == 0);
        return false;
    }
    for (const ScoreTable* t : {&tables.classic, &tables.shortGame}) {
        Check(t->GetCount() == kHighScoreRows && t->names.GetCount() == kHighScoreRows);
        for (int r = 0; r < kHighScoreRows; ++r) Check(t->names[r].GetLength() <= kMaxPlayerNameLength);
    }
    Check(tables.Save() == 1);
    std::string host;
    Check(platform::ResolveGamePath(kHighScoreFile, &host));
    FILE* f = std::fopen(host.c_str(), "rb");
    Check(f != nullptr);
    std::string back(size + 1, '\0');
    const size_t got = std::fread(&back[0], 1, back.size(), f);
    std::fclose(f);
    Check(got > 0 && got <= size && std::memcmp(back.data(), data, got) == 0);
    return true;
}

// "Sound.dat": the bytes present replace the low-order bytes of 1.
inline bool DecodeSoundSetting(const uint8_t* data, size_t size) {
    Store("Sound.dat", data, size);
    uint8_t expected[4] = {1, 0, 0, 0};
    std::memcpy(expected, data, size < 4 ? size : 4);
    Check(ShareData::ReadSoundSetting() == static_cast<int>(Le32(expected)));
    return size >= 4;
}

// "profile\nplay.dat": the player read is the stored text up to its first
// zero byte when that is a player's name (IsPlayerName), else no player.
inline bool DecodePlayerName(ShareData* share, const uint8_t* data, size_t size) {
    platform::MakeFolder("profile");
    Store("profile\\nplay.dat", data, size);
    share->m_sPlayerName = String();
    Check(share->LoadPlayerName() == 1);
    const String& name = share->m_sPlayerName;
    Check(name.IsEmpty() || IsPlayerName(name));
    if (size < 4) {
        Check(name.IsEmpty());
        return false;
    }
    const uint32_t length = Le32(data);
    if (length == 0 || length > static_cast<uint32_t>(kMaxPlayerNameLength) || size - 4 < length) {
        Check(name.IsEmpty());
        return false;
    }
    const char* stored = reinterpret_cast<const char*>(data + 4);
    const std::string text(stored, strnlen(stored, length));
    if (!IsPlayerName(String(text.c_str()))) {
        Check(name.IsEmpty());
        return false;
    }
    Check(text == name.GetData());
    return true;
}

// A replay file as the folder scan lists it: the summary's third record is
// the difference of the first two, and only money and total score are set.
inline bool DecodeReplaySummary(const uint8_t* data, size_t size) {
    platform::MakeFolder(kReplayFolder);
    Store("Replay\\fuzz.RP", data, size);
    ReplayList list;
    Check(list.Scan() == 1);
    CompressedFileReader reader;
    const bool opens = reader.Open("Replay\\fuzz.RP", kReplayReadBuffer) == 1;
    uint8_t head[2 * GameProgress::kRecordSize];
    uint32_t got = 0;
    const bool leads = ReadLeadingBytes("Replay\\fuzz.RP", head, sizeof head, &got) == 1;
    // Listed when its first two records read; damage past them is not read,
    // so every file the container reader opens is listed.
    Check(list.GetCount() == (leads ? 1 : 0));
    Check(!opens || leads);
    if (!leads) return false;
    // The records are the bytes the container reader delivers first.
    if (opens) {
        uint8_t whole[sizeof head];
        const int n = reader.Read(whole, sizeof whole);
        Check(n >= 0 && static_cast<uint32_t>(n) == got && std::memcmp(whole, head, got) == 0);
    }
    const ReplaySummary* s = list.SummaryAt(0);
    const GameProgress* p = s->progress;
    Check(p[2].GetMoney() == static_cast<int>(static_cast<unsigned>(p[0].GetMoney()) -
                                              static_cast<unsigned>(p[1].GetMoney())));
    Check(p[2].GetTotalScore() == static_cast<int>(static_cast<unsigned>(p[0].GetTotalScore()) -
                                                   static_cast<unsigned>(p[1].GetTotalScore())));
    Check(p[2].GetStage() == 0 && p[2].GetBoardSize() == 0 && p[2].GetMode() == 0);
    // Taken as a stage file when both records were there.
    return got >= 2 * 92;
}

}  // namespace smallfilesfuzz
