#include "engine/core/Log.h"

#include <cstdio>

#include "engine/core/LocalTime.h"
#include "platform/Files.h"

namespace {

// The buffer the log's appends go through; a record is written whole at
// the close.
constexpr size_t kLogBufferSize = 4096;

String TwoDigits(int value) { return String::FromIntPadded(value, 10, 2); }

}  // namespace

String LogFilePath(int year, int month, int day) {
    return String("Log\\") + String::FromInt(year, 10) + "_" + TwoDigits(month) + "_" + TwoDigits(day) + ".txt";
}

void WriteLog(const String& message) {
    LocalDate date = GetLocalDate();
    String path = LogFilePath(date.year, date.month, date.day);
    // Appending is plain (no atomic replace): a record is added, never a file
    // rewritten. OpenFile never creates the folder.
    FILE* f = platform::OpenFile(path.GetData(), "ab");
    if (!f) return;
    setvbuf(f, nullptr, _IOFBF, kLogBufferSize);
    LocalTimeOfDay t = GetLocalTimeOfDay();
    String head = String("\r\n") + TwoDigits(t.hour) + ":" + TwoDigits(t.minute) + ":" + TwoDigits(t.second) + "\t";
    fwrite(head.GetData(), 1, static_cast<size_t>(head.GetLength()), f);
    fwrite(message.GetData(), 1, static_cast<size_t>(message.GetLength()), f);
    fputc(' ', f);
    fclose(f);  // a full disk loses the record silently, as the log must
}
