// The "Replay" folder: the replay files a player saved after a stage (byte
// copies of a stage file named "Replay\" + name + ".RP"), the list the two
// replay scenes show and the names and paths they type and show.
#pragma once

#include "engine/core/NameMap.h"
#include "engine/core/String.h"
#include "play/GameProgress.h"

class InputStream;

// The folder, as the game names it.
constexpr const char* kReplayFolder = "Replay";
// Buffer of every reader the replay scenes open.
constexpr int kReplayReadBuffer = 1048576;

// What the list knows of one replay file: [0] the progress at the end of the
// stage, [1] at its start, [2] the stage's gain (money and total score only).
struct ReplaySummary {
    GameProgress progress[3];
};

// Reads the first two progress records of a stage file into [0] and [1] and
// sets [2] to their money and total-score differences. A record the stream
// ends in stays as it was (0 values for a fresh summary).
void ReadReplaySummary(InputStream* pStream, ReplaySummary* summary);

// The replay files found in the folder: a list from the path as the scan
// found it ("Replay\" + the name the file system reports) to its summary, in
// NameMap order (the order of the list boxes), and an index of the
// upper-cased paths, which tells whether a path was listed.
class ReplayList {
public:
    ReplayList() = default;
    ReplayList(const ReplayList&) = delete;
    ReplayList& operator=(const ReplayList&) = delete;
    ~ReplayList() { Clear(); }

    // Rebuilds the list from the folder: read-only entries lose the
    // attribute, folders and links go no further, every file gets its owner's
    // rights back and is offered to AddFile whatever its extension. 0 when
    // the folder cannot be listed (the list is then empty).
    int Scan();
    // Lists one file: 0 when its upper-cased path is already listed, the
    // file does not open, or it is a container whose stream fails before its
    // first two records end (damage past them is not read); else 1.
    int AddFile(const String& path);
    // Empties the list and the index and deletes the summaries. 1.
    int Clear();

    int GetCount() const { return m_list.GetCount(); }
    const String& PathAt(int i) const { return m_list.KeyAt(i); }
    const ReplaySummary* SummaryAt(int i) const { return m_list.ValueAt(i); }
    // Whether the path, upper-cased, is in the index.
    bool IsListed(const String& path) const;

private:
    NameMap<ReplaySummary> m_list;   // owns the summaries
    NameMap<ReplaySummary> m_index;  // upper-cased paths, the same summaries
};

// The name shown for a path: without its first 7 characters ("Replay\")
// and its last 3 (".RP"); a path of 8 or 9 characters shows its rest whole.
String GetReplayName(const String& path);

// Whether a typed name can be one file name in the folder: no '\', '/', ':'
// or control byte, and not "." or "..". The empty name is one (".RP").
bool IsReplayFileName(const String& name);

// The path of the replay file for a typed name: when "Replay\" + name,
// upper-cased, holds ".RP" anywhere, that upper-cased path; otherwise
// "Replay\" + name + ".RP" as typed. A name that is not one file name gives
// "", which every file operation refuses like a file that does not open.
String MakeReplayPath(const String& name);

// The stage result's text: "Stage Score : <gain's score>\nMoney : <gain's
// money>\nSummary : <total score at the end>", plain decimal numbers.
String FormatStageResult(const GameProgress& gain, const GameProgress& progress);
// The mode's caption in the details panel.
const char* GetReplayModeText(int mode);
