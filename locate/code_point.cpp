#include "locate/code_point.h"

namespace tessaly::cli {

bool ReadHexDigits(std::string_view s, size_t count, uint32_t* pValue) {
    if (s.size() < count)
        return false;
    uint32_t value = 0;
    for (size_t i = 0; i < count; ++i) {
        const char c = s[i];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0)
            return false;
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    *pValue = value;
    return true;
}

}  // namespace tessaly::cli
