// The user's time zone, as the system knows it.
#pragma once

#include <cstdint>

namespace tessaly {

// How far local time is ahead of UTC at the given moment (seconds since 1970 UTC), in seconds.
int32_t LocalUtcOffset(int64_t nSeconds);

}  // namespace tessaly
