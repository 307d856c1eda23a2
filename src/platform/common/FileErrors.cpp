#include "platform/FileErrors.h"

#include <cerrno>
#include <cstring>

#include "platform/common/KeptFileError.h"

namespace platform {

namespace {

// The game makes its file calls on its one thread.
int g_lastError = 0;

}  // namespace

namespace detail {

bool KeepFileError(int error) {
    g_lastError = error != 0 ? error : EIO;
    return false;
}

}  // namespace detail

int LastFileError() { return g_lastError; }

std::string FileErrorText(int error) { return std::strerror(error); }

size_t WriteToFile(FILE* file, const void* data, size_t size) {
    const size_t written = size == 0 ? 0 : std::fwrite(data, 1, size, file);
    if (written != size) detail::KeepFileError();
    return written;
}

bool FlushFile(FILE* file) {
    if (std::fflush(file) == 0) return true;
    return detail::KeepFileError();
}

}  // namespace platform
