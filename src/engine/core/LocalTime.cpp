/*
 * Each function reads the platform clock separately, so a date and a time read apart can straddle
 * midnight.
 */
#include "engine/core/LocalTime.h"

#include "platform/Clock.h"

LocalDate GetLocalDate() {
    platform::LocalDateTime now = platform::GetLocalDateTime();
    return LocalDate{now.day, now.month, now.year};
}

LocalTimeOfDay GetLocalTimeOfDay() {
    platform::LocalDateTime now = platform::GetLocalDateTime();
    return LocalTimeOfDay{now.hour, now.minute, now.second};
}
