#pragma once

#include "engine/core/String.h"

// Appends one record to the day's log file "Log\YYYY_MM_DD.txt":
// "\r\n" HH ":" MM ":" SS "\t" message " ". The "Log" folder is never
// created: without it (or when the file cannot be written) nothing is logged
// and nothing is reported. The file is opened and closed for every record, so
// a record is complete on disk when the call returns.
void WriteLog(const String& message);

// The log file's game path for a date: "Log\2006_03_03.txt".
String LogFilePath(int year, int month, int day);
