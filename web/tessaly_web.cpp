// The page's way into the core: a save's check and its conversion, on bytes in the module's memory.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <optional>

#include "convert/codec/save_codec.h"
#include "convert/save_check.h"

namespace {

using tessaly::CheckedEdition;
using tessaly::Edition;

// TessalyCheckSave's result when the bytes are too few for a save.
constexpr int32_t kCheckTooShort = -1;

// The steps of one conversion, reported to the page so that it can show how far a large save is.
constexpr int kConversionSteps = 4;

// Tells the page's script (a hook on the module, when it set one) that a step has ended.
EM_JS(void, ReportConversionStep, (int nDone, int nTotal), {
    if (Module["onConversionStep"])
        Module["onConversionStep"](nDone, nTotal);
});

// The size of a save buffer for dwLength bytes; 0 when it exceeds the address space.
size_t SaveBufferSize(uint32_t dwLength) {
    const uint64_t size = uint64_t{dwLength} + tessaly::kBufferSlack;
    return size > SIZE_MAX ? 0 : static_cast<size_t>(size);
}

// The packed check's layout (page.js reads it): two bits for each edition's fit, then the
// edition's code in bits 4-5, the key from bit 8.
constexpr int kEditionCodeBit = 4;
static_assert(2 * tessaly::kEditionCount <= kEditionCodeBit,
              "the packed check has no room for another edition");

// The selector of the edition found, or the number of editions when it is Unknown.
int32_t EditionCode(CheckedEdition edition) {
    const std::optional<Edition> known = tessaly::KnownEdition(edition);
    return known ? int32_t{*known} : static_cast<int32_t>(tessaly::kEditionCount);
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
// 2 unknown); bits 8-23 the key. Negative when the bytes are too few for a save. The check keeps
// only sums as it goes, so it needs no memory beyond the save's own buffer.
EMSCRIPTEN_KEEPALIVE int32_t TessalyCheckSave(const unsigned char* pSave, uint32_t dwLength) {
    if (dwLength < tessaly::kMinSaveLength)
        return kCheckTooShort;
    const tessaly::SaveCheck check = tessaly::CheckSave(pSave, dwLength);
    int32_t packed = EditionCode(check.edition) << kEditionCodeBit | int32_t{check.wKey} << 8;
    for (const tessaly::EditionFacts& edition : tessaly::kEditions) {
        const tessaly::OuterLayerFit& fit = check.Fit(edition.id);
        packed |= (int32_t{fit.bChecksum} | int32_t{fit.bCheckByte} << 1) << (2 * edition.id);
    }
    return packed;
}

// Converts a stored save of the source edition, in place, into the stored save of the edition
// that its conversion leads to (the first in kDirections: the page knows two editions), with the
// file steps' chain: the source's outer layer and the inner layer off, the inner layer and the
// target's outer layer on, with a fresh check byte and checksum. 0 when the bytes are too few for
// a save or no conversion starts from the edition; 1 when converted.
EMSCRIPTEN_KEEPALIVE int32_t TessalyConvertSave(unsigned char* pSave, uint32_t dwLength,
                                                int32_t nSourceEdition) {
    const tessaly::DirectionFacts* pDirection = nullptr;
    for (const tessaly::DirectionFacts& direction : tessaly::kDirections) {
        if (!pDirection && direction.source == nSourceEdition)
            pDirection = &direction;
    }
    if (dwLength < tessaly::kMinSaveLength || !pDirection)
        return 0;
    const Edition source = pDirection->source;
    const Edition target = pDirection->target;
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
