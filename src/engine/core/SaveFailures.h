// What the log and the player are told when the game cannot write one of
// its files. Every save of the game reports its failure here; the writers
// themselves keep the old file whole.
#pragma once

#include "engine/core/String.h"

class FileWriter;

enum class SaveNotice {
    kTellPlayer,  // progress, stages, trophies, tips, high scores, settings
    kLogOnly,     // a replay copy: its dialog stays open and says nothing
};

// Writes "Could not save <path>: <reason>" to the log, the reason being the
// system's text for the error code (an errno value). With kTellPlayer, the
// first such failure of the run also shows a message box with the caption
// "Error" that says in the player's words what was not saved (told by the
// file's name: "Your game in progress could not be saved: <reason>.") and
// the file's place in the data folder; later failures are only logged, so a
// full disk does not bury the player in boxes. Answers 0, the result of a
// failed save.
int ReportSaveFailure(const String& path, int error, SaveNotice notice);
// The same for a whole-file writer whose Open or Close failed: its error,
// and the player is told.
int ReportSaveFailure(const String& path, const FileWriter& writer);

// Tries a write in the data folder at the start of a run. Where nothing can
// be written there (a full disk, a read-only file system), logs "Nothing can
// be saved in the data folder: <reason>" and tells the player at once, in the
// run's one save box (caption "Error"): "Nothing can be saved in your data
// folder: <reason>. You can play, but what you do is not kept." and the
// folder's place; later failed saves are then only logged. Returns whether
// a file could be written. The game plays on either way.
bool TellIfNothingCanBeSaved();

// Writes "Could not delete <path>: <reason>" to the log.
void LogRemovalFailure(const String& path, int error);

// Test seam: the next kTellPlayer failure shows its box again.
void ResetSaveFailureNoticeForTests();
