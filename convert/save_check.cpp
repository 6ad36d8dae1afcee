#include "convert/save_check.h"

#include <cstring>
#include <memory>
#include <new>

#include "convert/codec_reference.h"
#include "convert/save_buffer.h"

namespace tessaly {

namespace {

// A zeroed save buffer of the usual size; empty when memory runs out.
std::unique_ptr<unsigned char[]> NewSaveBuffer(uint32_t dwLength) {
    return std::unique_ptr<unsigned char[]>(
        new (std::nothrow) unsigned char[uint64_t{dwLength} + kBufferSlack]());
}

// Compares the stored fields of a middle form with the values its content gives.
OuterLayerFit FitOf(const unsigned char* pMiddle, uint32_t dwLength) {
    uint8_t sum = 0;
    for (uint32_t i = 4; i + 1 < dwLength; ++i)
        sum = static_cast<uint8_t>(sum + pMiddle[i]);
    const uint16_t stored = static_cast<uint16_t>(pMiddle[0] | (pMiddle[1] << 8));
    OuterLayerFit fit;
    fit.bChecksum = stored == reference::Checksum(pMiddle, dwLength);
    fit.bCheckByte = pMiddle[dwLength - 1] == static_cast<unsigned char>(~sum);
    return fit;
}

// Both editions tried on copies in pScratch, so the save itself stays as it is.
SaveCheck CheckInBuffer(const unsigned char* pSave, uint32_t dwLength, unsigned char* pScratch) {
    SaveCheck check;
    check.dwLength = dwLength;
    check.wKey = static_cast<uint16_t>(pSave[2] | (pSave[3] << 8));
    for (const Edition edition : {EDITION_EN, EDITION_TC}) {
        std::memcpy(pScratch, pSave, dwLength);
        DecodeSave(edition, pScratch, dwLength);
        (edition == EDITION_EN ? check.en : check.tc) = FitOf(pScratch, dwLength);
    }
    if (check.en.Whole() != check.tc.Whole())
        check.edition = check.en.Whole() ? CheckedEdition::En : CheckedEdition::Tc;
    return check;
}

}  // namespace

const char* EditionKey(CheckedEdition edition) {
    switch (edition) {
        case CheckedEdition::En:
            return "en";
        case CheckedEdition::Tc:
            return "tc";
        case CheckedEdition::Unknown:
            break;
    }
    return "unknown";
}

SaveCheck CheckSave(const unsigned char* pSave, uint32_t dwLength) {
    auto scratch = NewSaveBuffer(dwLength);
    if (!scratch)
        throw std::bad_alloc();
    return CheckInBuffer(pSave, dwLength, scratch.get());
}

SaveCheck CheckSaveFile(const WString& strPath) {
    const SaveBuffer save = ReadWholeSave(strPath);
    auto scratch = NewSaveBuffer(save.dwLength, strPath);
    return CheckInBuffer(save.data(), save.dwLength, scratch.data());
}

}  // namespace tessaly
