// Small text helpers of the command line: console lines, UTC and local times.
#pragma once

#include <cstdint>
#include <string>

#include "platform/wide_string.h"
#include "texts/json_string.h"

namespace tessaly::cli {

// UTF-8 for the console, with the CR LF of the dialog's texts turned into LF.
std::string ConsoleText(const WString& text);

// Seconds since 1970-01-01 00:00 UTC as "YYYY-MM-DDThh:mm:ssZ" (proleptic Gregorian calendar).
std::string Iso8601Utc(int64_t seconds);

// The moment at the given offset from UTC (seconds east) as "YYYY-MM-DD hh:mm:ss +hh:mm".
std::string TimeWithOffset(int64_t seconds, int32_t nOffsetSeconds);

// The moment in this system's local time zone, as TimeWithOffset writes it; in UTC (+00:00)
// when the system cannot convert it.
std::string LocalTime(int64_t seconds);

// The same moment in local time with its offset: "YYYY-MM-DDThh:mm:ss+hh:mm".
std::string Iso8601Local(int64_t seconds);

}  // namespace tessaly::cli
