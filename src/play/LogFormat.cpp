#include "play/LogFormat.h"

#include <cstdarg>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/String.h"

void LogFormat(const char* pFormat, ...)
{
    // 511 characters and the terminating zero; longer messages are cut.
    char buffer[512];
    va_list args;
    va_start(args, pFormat);
    const int n = std::vsnprintf(buffer, sizeof buffer, pFormat, args);
    va_end(args);
    if (n < 0)
        buffer[0] = '\0';
    WriteLog(String(buffer));
}
