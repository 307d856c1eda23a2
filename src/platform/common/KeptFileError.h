// Inside the platform layer only: where a failing file operation leaves its
// error code for LastFileError (FileErrors.h).
#pragma once

#include <cerrno>

namespace platform {
namespace detail {

// Keeps the error code (errno when none is given; EIO for 0, so a failure
// always has a reason) and answers false, for `return KeepFileError();`.
bool KeepFileError(int error = errno);

}  // namespace detail
}  // namespace platform
