#include "app/local_time_text.h"

#include <windows.h>

#include <cwchar>

namespace {

// Seconds from 1601-01-01, where FILETIME counts from, to 1970-01-01.
constexpr int64_t kSecondsTo1970 = INT64_C(11644473600);

}  // namespace

tessaly::WString LocalTimeText(int64_t nSeconds) {
    if (nSeconds < -kSecondsTo1970 || nSeconds > INT64_MAX / 10000000 - kSecondsTo1970)
        return {};
    const auto ticks = static_cast<uint64_t>(nSeconds + kSecondsTo1970) * 10000000u;
    FILETIME ft{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
    SYSTEMTIME utc{}, local{};
    // The time zone's rule for that day (summer time or not), not today's.
    if (!::FileTimeToSystemTime(&ft, &utc) ||
        !::SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
        return {};
    wchar_t szText[32];
    std::swprintf(szText, 32, L"%04u-%02u-%02u %02u:%02u:%02u", local.wYear, local.wMonth,
                  local.wDay, local.wHour, local.wMinute, local.wSecond);
    return tessaly::WString(reinterpret_cast<const char16_t*>(szText));
}
