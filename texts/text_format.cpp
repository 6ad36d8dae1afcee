#include "texts/text_format.h"

#include <cstdio>

#include "platform/local_time.h"

namespace tessaly::cli {

namespace {

// A date and time of day of the proleptic Gregorian calendar.
struct CivilTime {
    int64_t year, month, day, hour, minute, second;
};

// Days to civil date after H. Hinnant's algorithm: eras of 400 years from 0000-03-01.
CivilTime CivilFromSeconds(int64_t seconds) {
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    return {year, month, day, rest / 3600, rest / 60 % 60, rest % 60};
}

// "YYYY-MM-DD", the separator, "hh:mm:ss".
std::string DateAndTime(const CivilTime& t, char separator) {
    char text[64];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld%c%02lld:%02lld:%02lld",
                  static_cast<long long>(t.year), static_cast<long long>(t.month),
                  static_cast<long long>(t.day), separator, static_cast<long long>(t.hour),
                  static_cast<long long>(t.minute), static_cast<long long>(t.second));
    return text;
}

}  // namespace

std::string ConsoleText(const WString& text) {
    std::string utf8 = Utf8FromWide(text);
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n')
            continue;
        out.push_back(utf8[i]);
    }
    return out;
}

std::string Iso8601Utc(int64_t seconds) {
    return DateAndTime(CivilFromSeconds(seconds), 'T') + "Z";
}

std::string TimeWithOffset(int64_t seconds, int32_t nOffsetSeconds) {
    const int32_t minutes = (nOffsetSeconds < 0 ? -nOffsetSeconds : nOffsetSeconds) / 60;
    char offset[16];
    std::snprintf(offset, sizeof offset, " %c%02d:%02d", nOffsetSeconds < 0 ? '-' : '+',
                  static_cast<int>(minutes / 60), static_cast<int>(minutes % 60));
    return DateAndTime(CivilFromSeconds(seconds + nOffsetSeconds), ' ') + offset;
}

std::string LocalTime(int64_t seconds) {
    return TimeWithOffset(seconds, LocalUtcOffset(seconds));
}

std::string Iso8601Local(int64_t seconds) {
    const int32_t offset = LocalUtcOffset(seconds);
    const int32_t minutes = (offset < 0 ? -offset : offset) / 60;
    char zone[16];
    std::snprintf(zone, sizeof zone, "%c%02d:%02d", offset < 0 ? '-' : '+',
                  static_cast<int>(minutes / 60), static_cast<int>(minutes % 60));
    return DateAndTime(CivilFromSeconds(seconds + offset), 'T') + zone;
}

}  // namespace tessaly::cli
