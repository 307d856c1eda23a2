// Why a file operation failed, in the system's own words, for the log and
// the player. The file operations of Files.h and FileRights.h that write or
// remove keep the error code of a failure here.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace platform {

// The error code (an errno value) of the last failure of BeginReplace,
// CommitReplace, CopyFile, RemoveFolderTree, WriteToFile or FlushFile; 0
// before any. Read it right after the call that failed: a later failure
// replaces it, a success leaves it as it was. Called by the file writers
// and by the callers that report a failed save or removal.
int LastFileError();

// The system's text for an error code, e.g. "No space left on device".
std::string FileErrorText(int error);

// fwrite and fflush on a file this layer opened, keeping the error code of
// a failure for LastFileError. WriteToFile answers the bytes the file took.
// Called by the file writers.
size_t WriteToFile(FILE* file, const void* data, size_t size);
bool FlushFile(FILE* file);

}  // namespace platform
