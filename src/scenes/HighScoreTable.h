// The two tables of five best games (Classic and ShortGame) shared by every
// player, and their file "data\hscore.dat": for each table an int32 count,
// then count rows of {name as WriteString stores it, int32 score}; Classic
// first, little-endian, no header.
#pragma once

#include <cstdint>

#include "engine/core/Array.h"
#include "engine/core/String.h"
#include "engine/core/StringArray.h"

constexpr int kHighScoreRows = 5;
constexpr const char* kHighScoreFile = "data\\hscore.dat";

// One table; row 0 is the best. Both arrays always have the same length.
struct ScoreTable {
    StringArray names;
    Array<int32_t> scores;

    int GetCount() const { return scores.GetCount(); }
    void Clear();
    void Add(const String& name, int32_t score);
};

class HighScoreTables {
public:
    ScoreTable classic;
    ScoreTable shortGame;

    // The table of a game mode: 0 Classic, 2 ShortGame; null for any other.
    ScoreTable* ForMode(int mode);
    const ScoreTable* ForMode(int mode) const;

    // Both tables := the default rows ("AAA" .. "EEE").
    void Reset();
    // Reads the file into the tables (emptied first); bytes after the two
    // tables are ignored. 0 when it cannot be opened or a table is damaged:
    // a count other than five rows, a row cut short, or a stored name that
    // is not a plain text or is longer than a player's name may be
    // (kMaxPlayerNameLength). A damaged file leaves both tables empty, so
    // the caller shows defaults.
    int Load(const char* path = kHighScoreFile);
    // Writes both tables through an atomic replace: a failed write keeps the
    // old file and is reported (ReportSaveFailure). 0 when the file cannot be
    // written.
    int Save(const char* path = kHighScoreFile) const;

    // The first row, from row 0 down, whose score is below `score` (equal
    // scores stay above); -1 when none is, or the mode has no table.
    int FindRow(int mode, int32_t score) const;
    // Inserts the entry at FindRow, the last row dropping out, so the table
    // keeps its length. The row taken, or -1 when nothing changed.
    int Insert(int mode, int32_t score, const String& name);
};
