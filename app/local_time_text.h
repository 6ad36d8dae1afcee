// Moments as the player reads them: the local date and time of this computer.
#pragma once

#include <cstdint>

#include "platform/wide_string.h"

// Seconds since 1970-01-01 00:00 UTC as "YYYY-MM-DD hh:mm:ss" in the local time of that day;
// empty when the system cannot convert it.
tessaly::WString LocalTimeText(int64_t nSeconds);
