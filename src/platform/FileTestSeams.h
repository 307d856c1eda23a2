// Test seams of the file code: each puts one thing the system rarely does in
// a test's hands (a full disk, a refused move, a kernel without openat2, an
// entry changed mid-walk). The game never calls them; tests do, and the
// headless runner traces the resolver's walks. All are off by default.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// False makes every resolution walk folder by folder, as on a kernel without
// openat2; true (the default) uses openat2 where it exists.
void UseOpenat2ForTests(bool use);

// True makes a kept listing of a data folder serve even where the folder's
// times have moved since it was read, so that only the forgetting after each
// change keeps lookups right.
void IgnoreFolderTimesForTests(bool ignore);

// While a list is given, every component the resolver had to look up in a
// folder listing (not spelt exactly on disk) is added to it, with the game
// path asked for and whether any entry matched. Null stops it.
struct ResolverWalk {
    std::string gamePath;
    std::string component;
    bool found;
};
void TraceWalksForTests(std::vector<ResolverWalk>* walks);

// The next fileCount temporary files made by BeginReplace (and by CopyFile)
// accept bytesAccepted bytes; later writes and flushes fail with ENOSPC, as
// on a full disk. fileCount 0 turns it off.
void FailReplaceWritesForTests(int fileCount, uint64_t bytesAccepted);

// True makes every move of an old save fail as on a read-only file system,
// so the copy is taken (MigrateOldSaves, DataFolder.h).
void RefuseMovesForTests(bool refuse);
// After copiesBeforeFailure more copies of old saves succeed, every further
// copy fails part way, after writing bytesWritten bytes, as on a full disk,
// or with `killed` the process ends there at once (_exit 77), as if killed
// mid-copy; -1 turns it off.
// `failures` copies fail so (-1: every further one), then copies work again.
void FailOldSaveCopiesForTests(int copiesBeforeFailure, long long bytesWritten, bool killed = false,
                               int failures = -1);
// The record of old saves carried over accepts bytesAccepted more bytes;
// later writes to it fail with ENOSPC, as on a full disk. -1 turns it off.
void FailOldSaveRecordForTests(long long bytesAccepted);
// A non-zero error makes the carry-over's lock of the data folder fail with
// it, as where the folder cannot be opened or locked; 0 turns it off.
void FailOldSaveLockForTests(int error);
// Called with each old save's game path once it is carried (in its place in
// the data folder, not yet recorded). An empty function turns it off.
void SetOldSaveCarriedHookForTests(std::function<void(const std::string& gamePath)> hook);

// Called with a new temporary file's name once it is made and before its
// writer locks it. An empty function turns it off.
void SetTemporaryMadeHookForTests(std::function<void(const std::string& name)> hook);
// Called with a file's name once an open has looked at it and before it
// opens it. An empty function turns it off.
void SetFileOpenHookForTests(std::function<void(const std::string& name)> hook);

// Called with each entry's name after RemoveFolderTree (FileRights.h) has
// looked at it and before it acts on it. An empty function turns it off.
void SetTreeEntryHookForTests(std::function<void(const std::string& name)> hook);

}  // namespace platform
