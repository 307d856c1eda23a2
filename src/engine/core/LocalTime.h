#pragma once

// Local calendar date and time of day, read from the platform clock. The log
// stamps its file names and records with them.
struct LocalDate {
    int day;
    int month;  // 1..12
    int year;   // four digits
};

struct LocalTimeOfDay {
    int hour;  // 0..23
    int minute;
    int second;
};

LocalDate GetLocalDate();
LocalTimeOfDay GetLocalTimeOfDay();
