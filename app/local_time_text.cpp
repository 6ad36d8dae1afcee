#include "app/local_time_text.h"

#include <cwchar>

#include "platform/win32/windows_support.h"

tessaly::WString LocalTimeText(int64_t nSeconds) {
    const std::optional<FILETIME> ft = tessaly::win32::FileTimeFromUnixSeconds(nSeconds);
    SYSTEMTIME utc{}, local{};
    // The time zone's rule for that day (summer time or not), not today's.
    if (!ft || !::FileTimeToSystemTime(&*ft, &utc) ||
        !::SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
        return {};
    wchar_t szText[32];
    std::swprintf(szText, 32, L"%04u-%02u-%02u %02u:%02u:%02u", local.wYear, local.wMonth,
                  local.wDay, local.wHour, local.wMinute, local.wSecond);
    return tessaly::win32::FromWide(szText);
}
