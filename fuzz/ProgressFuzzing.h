// What fuzz_progress does with one input, shared with the unit test that runs
// every seed of its corpus. The input is stored as a file and loaded as a
// progress record, trophy counters and tutorial flags through the container
// reader; every loaded record must obey its guard rules.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/core/Stream.h"
#include "engine/core/String.h"
#include "platform/Files.h"
#include "play/GameProgress.h"
#include "play/TrophyCounters.h"
#include "play/TutorialFlags.h"

namespace progressfuzz {

inline void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// A record that fails its check reads 0 everywhere; one that passes keeps
// what it says through a write and a read.
inline void CheckProgress(const GameProgress& p) {
    const int values[11] = {p.GetMode(),      p.GetEggLevel(0), p.GetEggLevel(1), p.GetEggLevel(2),
                            p.GetEggLevel(3), p.GetBoardSize(), p.GetAngelRuzo(), p.GetStage(),
                            p.GetMoney(),     p.GetTotalScore(), p.GetComboShot()};
    if (!p.Verify()) {
        for (int v : values) Check(v == 0);
        return;
    }
    MemoryWriter w;
    p.Write(&w);
    Check(w.GetBytes().size() == 92);
    GameProgress q;
    MemoryReader r(w.GetBytes().data(), 92);
    Check(q.Read(&r) == 1 && q.Verify() == 1);
    Check(q.GetMode() == values[0] && q.GetMoney() == values[8] && q.GetComboShot() == values[10]);
}

// After a load every pair agrees, so reading twice gives the same values.
template <class T, int (T::*Get)(int)>
inline void CheckGuarded(T& t, int count) {
    for (int i = 0; i < count; ++i) Check((t.*Get)(i) == (t.*Get)(i));
    Check((t.*Get)(count) == 0 && (t.*Get)(-1) == 0);
}

// True when at least one of the three records loaded whole.
inline bool DecodeRecords(const uint8_t* data, size_t size) {
    std::string host;
    Check(platform::ResolveGamePath("fuzz.dat", &host));
    FILE* f = std::fopen(host.c_str(), "wb");
    Check(f != nullptr);
    Check(size == 0 || std::fwrite(data, 1, size, f) == size);
    std::fclose(f);
    const String path("fuzz.dat");

    GameProgress progress;
    const int progressLoaded = progress.LoadFromFile(path);
    if (!progressLoaded) Check(progress.Verify() && progress.GetMoney() == 0);
    CheckProgress(progress);

    TrophyCounters trophies;
    const int trophiesLoaded = trophies.LoadFromFile(path);
    CheckGuarded<TrophyCounters, &TrophyCounters::Get>(trophies, TrophyCounters::kCount);
    for (int i = 0; i < TrophyCounters::kCount; ++i)
        Check(trophies.IsTrophyEarned(i) == (trophies.Get(i) >= GetTrophyThreshold(i) ? 1 : 0));

    TutorialFlags tutorial;
    const int tutorialLoaded = tutorial.Load(path);
    CheckGuarded<TutorialFlags, &TutorialFlags::GetValue>(tutorial, TutorialFlags::kCount);

    // The same bytes read straight from memory, as the stage file holds them.
    MemoryReader raw(data, static_cast<unsigned>(size));
    GameProgress fromMemory;
    Check(fromMemory.Read(&raw) == (size >= 92 ? 1 : 0));
    CheckProgress(fromMemory);
    TrophyCounters trophiesFromMemory;
    trophiesFromMemory.Read(&raw);
    CheckGuarded<TrophyCounters, &TrophyCounters::Get>(trophiesFromMemory, TrophyCounters::kCount);

    return progressLoaded || trophiesLoaded || tutorialLoaded;
}

}  // namespace progressfuzz
