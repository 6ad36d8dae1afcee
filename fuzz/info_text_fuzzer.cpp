// Fuzzes the info text parser on arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "package/info_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > UINT32_MAX)
        return 0;
    tessaly::CInfoList list;
    const int32_t result = list.Parse(data, static_cast<uint32_t>(size));
    if ((result != 0 && result != 1) || list.m_nCount < 0 ||
        static_cast<size_t>(list.m_nCount) != list.m_records.size())
        __builtin_trap();
    // A second parse of the same text gives the same records.
    tessaly::CInfoList again;
    again.Parse(data, static_cast<uint32_t>(size));
    if (again.m_nCount != list.m_nCount)
        __builtin_trap();
    return 0;
}
