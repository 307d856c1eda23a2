#pragma once

// Formats a message printf-style, cuts it to 511 characters and appends it
// to the day's log. The format is always a constant of the caller's; data
// goes in the arguments, never in the format.
void LogFormat(const char* pFormat, ...) __attribute__((format(printf, 1, 2)));
