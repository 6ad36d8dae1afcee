#include "package/entry_header.h"

#include <cstring>

namespace tessaly {

uint32_t DecodeEntryHeader(const unsigned char* pCompressed, uint32_t dwAvailable,
                           unsigned char* pHeader, uint32_t* pdwProduced) {
    std::memset(pHeader, 0, kEntryHeaderSize);
    uint32_t produced = 0;
    uint32_t consumed = 0;
    *pdwProduced = 0;
    // Operations are read only while fewer than 4095 bytes exist; a header that reaches 4095
    // or 4096 bytes therefore carries no end byte.
    while (produced + 1 < kEntryHeaderSize) {
        if (consumed >= dwAvailable)
            return 0;
        const unsigned char control = pCompressed[consumed++];
        if (control == kHeaderOpEnd) {
            *pdwProduced = produced;
            return consumed;
        }
        if (control >= kHeaderOpBackReference) {
            if (consumed >= dwAvailable)
                return 0;
            const uint32_t distance = (control & 0x07u) * 256 + pCompressed[consumed++] + 1;
            const uint32_t length = ((control >> 3) & 0x0Fu) + kHeaderMinMatch;
            if (distance > produced || length > kEntryHeaderSize - produced)
                return 0;
            // One byte at a time from the front: a distance below the length repeats a pattern.
            for (uint32_t i = 0; i < length; ++i, ++produced)
                pHeader[produced] = pHeader[produced - distance];
        } else if (control >= kHeaderOpRun) {
            if (dwAvailable - consumed < 2)
                return 0;
            const uint32_t count = (control & 0x3Fu) * 256 + pCompressed[consumed] + kHeaderMinRun;
            const unsigned char fill = pCompressed[consumed + 1];
            consumed += 2;
            if (count > kEntryHeaderSize - produced)
                return 0;
            std::memset(pHeader + produced, fill, count);
            produced += count;
        } else {
            const uint32_t count = control;
            if (dwAvailable - consumed < count || count > kEntryHeaderSize - produced)
                return 0;
            std::memcpy(pHeader + produced, pCompressed + consumed, count);
            produced += count;
            consumed += count;
        }
    }
    *pdwProduced = produced;
    return consumed;
}

}  // namespace tessaly
