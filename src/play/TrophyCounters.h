#pragma once
// The 24 trophy counters, each held as two masked copies, saved as "HOF.dat"
// in the player's hall-of-fame folder; and the trophy table (thresholds and
// the texts the hall of fame shows) that the play scene and the hall of fame
// share.
#include <cstdint>

#include "engine/core/String.h"

class InputStream;
class OutputStream;

constexpr const char* kTrophyFileName = "HOF.dat";

constexpr int kTrophyCount = 24;
constexpr int kTrophyTextSlot = 255;

// The counter value from which each trophy is earned.
constexpr int kTrophyThresholds[kTrophyCount] = {
    100, 300, 500, 700,
    1000, 10000, 100000, 1000000,
    1, 3, 4, 2, 5,
    1, 1, 1,
    1, 1, 1, 1,
    1000000, 5000000, 30000000, 100000000,
};
// kTrophyThresholds[nIndex]; 0 outside 0..23. Inline: the play scene asks
// for every trophy in every update.
constexpr int GetTrophyThreshold(int nIndex)
{
    return nIndex >= 0 && nIndex < kTrophyCount ? kTrophyThresholds[nIndex] : 0;
}
// The trophy's text ("\r\n" breaks its lines); "" outside 0..23.
const char* GetTrophyText(int nIndex);

class TrophyCounters {
public:
    static constexpr int kCount = kTrophyCount;
    static constexpr int kRecordSize = 2592;

    TrophyCounters();
    virtual ~TrophyCounters() = default;

    // Index outside 0..23: 0, nothing stored. Else both copies, 1.
    int Set(int nValue, int nIndex);
    // Index outside 0..23: 0. A counter whose copies disagree is rewritten as
    // 0 and reads 0.
    int Get(int nIndex);
    // Get for every counter. 1.
    int ValidateAll();
    // 1 when the counter is at least the trophy's threshold; 0 outside 0..23.
    int IsTrophyEarned(int nIndex);

    // The 2592-byte record (also stored uncompressed in the stage files).
    // Read: 1, then ValidateAll; 0 when the stream ended early (counters
    // unchanged).
    int Write(OutputStream* pStream) const;
    int Read(InputStream* pStream);
    // Through the compressed container. 0 when the file cannot be opened or
    // written (the old file is kept whole) / opened or read whole (counters
    // unchanged).
    int SaveToFile(const String& sPath) const;
    int LoadFromFile(const String& sPath);

private:
    uint32_t m_auCopyOne[kCount];
    uint32_t m_auCopyTwo[kCount];
};
