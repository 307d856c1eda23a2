#include "scenes/HighScoreTable.h"

#include "engine/app/ShareData.h"
#include "engine/core/FileStream.h"
#include "engine/core/SaveFailures.h"
#include "engine/core/Stream.h"

namespace {

constexpr int kTableBufferSize = 1 << 20;  // 1 MiB

struct DefaultRow {
    const char* name;
    int32_t classic;
    int32_t shortGame;
};
const DefaultRow kDefaults[kHighScoreRows] = {
    {"AAA", 40000000, 1000000}, {"BBB", 20000000, 500000}, {"CCC", 10000000, 300000},
    {"DDD", 5000000, 200000},   {"EEE", 1000000, 100000},
};

bool ReadInt32(InputStream* in, int32_t* value) {
    unsigned char b[4];
    if (in->Read(b, 4) != 4)
        return false;
    *value = static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                                  static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
    return true;
}

void WriteInt32(OutputStream* out, int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    out->Write(b, 4);
}

// One table as stored. Only a table of exactly the rows the scene lays out
// is taken: the layout has a name and a score place for five rows.
bool ReadTable(InputStream* in, ScoreTable* table) {
    int32_t count = 0;
    if (!ReadInt32(in, &count) || count != kHighScoreRows)
        return false;
    for (int r = 0; r < count; ++r) {
        unsigned char lengthBytes[4];
        if (in->Read(lengthBytes, 4) != 4)
            return false;
        const uint32_t length = static_cast<uint32_t>(lengthBytes[0]) | static_cast<uint32_t>(lengthBytes[1]) << 8 |
                                static_cast<uint32_t>(lengthBytes[2]) << 16 |
                                static_cast<uint32_t>(lengthBytes[3]) << 24;
        // A name is a player's name, bounded as those are; a longer one, or a
        // length the file cannot hold, marks a damaged file.
        if (length > static_cast<uint32_t>(kMaxPlayerNameLength) || length > in->GetBytesLeft())
            return false;
        String name;
        if (length > 0) {
            Array<char> bytes;
            bytes.SetSize(static_cast<int>(length) + 1);
            if (in->Read(bytes.GetData(), length) != static_cast<int>(length))
                return false;
            bytes[static_cast<int>(length)] = '\0';
            // A zero byte inside the name: not a text this game wrote.
            for (uint32_t i = 0; i < length; ++i)
                if (bytes[static_cast<int>(i)] == '\0')
                    return false;
            name = String(bytes.GetData());
        }
        int32_t score = 0;
        if (!ReadInt32(in, &score))
            return false;
        table->Add(name, score);
    }
    return true;
}

void WriteTable(OutputStream* out, const ScoreTable& table) {
    WriteInt32(out, table.GetCount());
    for (int r = 0; r < table.GetCount(); ++r) {
        WriteString(out, table.names[r]);
        WriteInt32(out, table.scores[r]);
    }
}

}  // namespace

void ScoreTable::Clear() {
    names.Free();
    scores.Free();
}

void ScoreTable::Add(const String& name, int32_t score) {
    names.Add(name);
    scores.Add(score);
}

ScoreTable* HighScoreTables::ForMode(int mode) {
    return mode == 0 ? &classic : mode == 2 ? &shortGame : nullptr;
}

const ScoreTable* HighScoreTables::ForMode(int mode) const {
    return mode == 0 ? &classic : mode == 2 ? &shortGame : nullptr;
}

void HighScoreTables::Reset() {
    classic.Clear();
    shortGame.Clear();
    for (const DefaultRow& row : kDefaults) {
        classic.Add(row.name, row.classic);
        shortGame.Add(row.name, row.shortGame);
    }
}

int HighScoreTables::Load(const char* path) {
    classic.Clear();
    shortGame.Clear();
    FileReader reader;
    if (!reader.Open(path, kTableBufferSize))
        return 0;
    // What follows the two tables is not read: they are whole without it.
    const bool ok = ReadTable(&reader, &classic) && ReadTable(&reader, &shortGame);
    reader.Close();
    if (!ok) {
        classic.Clear();
        shortGame.Clear();
        return 0;
    }
    return 1;
}

int HighScoreTables::Save(const char* path) const {
    FileWriter writer;
    if (!writer.Open(path, kTableBufferSize, 0))
        return ReportSaveFailure(path, writer);
    WriteTable(&writer, classic);
    WriteTable(&writer, shortGame);
    return writer.Close() ? 1 : ReportSaveFailure(path, writer);
}

int HighScoreTables::FindRow(int mode, int32_t score) const {
    const ScoreTable* table = ForMode(mode);
    if (table == nullptr)
        return -1;
    for (int r = 0; r < table->GetCount(); ++r)
        if (score > table->scores[r])
            return r;
    return -1;
}

int HighScoreTables::Insert(int mode, int32_t score, const String& name) {
    const int row = FindRow(mode, score);
    if (row < 0)
        return -1;
    ScoreTable* table = ForMode(mode);
    const int last = table->GetCount() - 1;
    for (int r = last; r > row; --r) {
        table->names[r] = table->names[r - 1];
        table->scores[r] = table->scores[r - 1];
    }
    table->names[row] = name;
    table->scores[row] = score;
    return row;
}
