// The page's way into the core: a save's check and its conversion, on bytes in the module's memory.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdlib>

#include "convert/save_check.h"
#include "convert/save_codec.h"

namespace {

using tessaly::CheckedEdition;
using tessaly::Edition;

// The zeroed slack that every save buffer carries after the save's own bytes.
constexpr uint64_t kBufferSlack = 4096;

// TessalyCheckSave's results that are not a packed check.
constexpr int32_t kCheckTooShort = -1;
constexpr int32_t kCheckNoMemory = -2;

// The steps of one conversion, reported to the page so that it can show how far a large save is.
constexpr int kConversionSteps = 4;

// Tells the page's script (a hook on the module, when it set one) that a step has ended.
EM_JS(void, ReportConversionStep, (int nDone, int nTotal), {
    if (Module["onConversionStep"])
        Module["onConversionStep"](nDone, nTotal);
});

// The size of a save buffer for dwLength bytes; 0 when it exceeds the address space.
size_t SaveBufferSize(uint32_t dwLength) {
    const uint64_t size = uint64_t{dwLength} + kBufferSlack;
    return size > SIZE_MAX ? 0 : static_cast<size_t>(size);
}

// Whether a block as large as a save buffer can be had now; the check's own allocation failing
// would throw, and this build has no C++ exceptions to catch it with.
bool RoomForSaveBuffer(uint32_t dwLength) {
    const size_t size = SaveBufferSize(dwLength);
    void* pProbe = size == 0 ? nullptr : std::malloc(size);
    if (pProbe == nullptr)
        return false;
    std::free(pProbe);
    return true;
}

int32_t EditionCode(CheckedEdition edition) {
    switch (edition) {
        case CheckedEdition::En:
            return 0;
        case CheckedEdition::Tc:
            return 1;
        case CheckedEdition::Unknown:
            break;
    }
    return 2;
}

}  // namespace

extern "C" {

// A zeroed save buffer for dwLength bytes plus the usual slack; null when memory runs out.
EMSCRIPTEN_KEEPALIVE unsigned char* TessalyAllocSave(uint32_t dwLength) {
    const size_t size = SaveBufferSize(dwLength);
    return size == 0 ? nullptr : static_cast<unsigned char*>(std::calloc(size, 1));
}

EMSCRIPTEN_KEEPALIVE void TessalyFreeSave(unsigned char* pBuffer) {
    std::free(pBuffer);
}

// The core's check of a stored save, packed for the script: bits 0-3 whether the EN checksum,
// the EN check byte, the TC checksum and the TC check byte fit; bits 4-5 the edition (0 EN, 1 TC,
// 2 unknown); bits 8-23 the key. Negative when the bytes are too few for a save, or when memory
// for the check's copy runs out.
EMSCRIPTEN_KEEPALIVE int32_t TessalyCheckSave(const unsigned char* pSave, uint32_t dwLength) {
    if (dwLength < tessaly::kMinSaveLength)
        return kCheckTooShort;
    if (!RoomForSaveBuffer(dwLength))
        return kCheckNoMemory;
    const tessaly::SaveCheck check = tessaly::CheckSave(pSave, dwLength);
    return int32_t{check.en.bChecksum} | int32_t{check.en.bCheckByte} << 1 |
           int32_t{check.tc.bChecksum} << 2 | int32_t{check.tc.bCheckByte} << 3 |
           EditionCode(check.edition) << 4 | int32_t{check.wKey} << 8;
}

// Converts a stored save of the source edition, in place, into the stored save of the other
// edition, with the file steps' chain: the source's outer layer and the inner layer off, the
// inner layer and the target's outer layer on, with a fresh check byte and checksum. 0 when the
// bytes are too few for a save or the edition is not one of the two; 1 when converted.
EMSCRIPTEN_KEEPALIVE int32_t TessalyConvertSave(unsigned char* pSave, uint32_t dwLength,
                                                int32_t nSourceEdition) {
    if (dwLength < tessaly::kMinSaveLength ||
        (nSourceEdition != tessaly::EDITION_EN && nSourceEdition != tessaly::EDITION_TC))
        return 0;
    const auto source = static_cast<Edition>(nSourceEdition);
    const Edition target =
        source == tessaly::EDITION_EN ? tessaly::EDITION_TC : tessaly::EDITION_EN;
    tessaly::DecodeSave(source, pSave, dwLength);
    ReportConversionStep(1, kConversionSteps);
    tessaly::ApplyInnerLayer(pSave, dwLength);
    ReportConversionStep(2, kConversionSteps);
    tessaly::ApplyInnerLayer(pSave, dwLength);
    ReportConversionStep(3, kConversionSteps);
    tessaly::EncodeSave(target, pSave, dwLength);
    ReportConversionStep(4, kConversionSteps);
    return 1;
}

}  // extern "C"
