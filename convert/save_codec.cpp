#include "convert/save_codec.h"

#include "convert/codec_dispatch.h"

namespace tessaly {

namespace {

void StoreChecksum(unsigned char* pBuffer, uint32_t dwLength) {
    const uint16_t sum = ActiveCodec().pfnChecksum(pBuffer, dwLength);
    pBuffer[0] = static_cast<unsigned char>(sum);
    pBuffer[1] = static_cast<unsigned char>(sum >> 8);
}

}  // namespace

void DecodeSaveEn(unsigned char* pBuffer, uint32_t dwLength) {
    ActiveCodec().pfnOuterPass(pBuffer, dwLength, kOuterEn);
}

void DecodeSaveTc(unsigned char* pBuffer, uint32_t dwLength) {
    ActiveCodec().pfnOuterPass(pBuffer, dwLength, kOuterTc);
}

void EncodeSaveEn(unsigned char* pBuffer, uint32_t dwLength) {
    StoreChecksum(pBuffer, dwLength);
    ActiveCodec().pfnOuterPass(pBuffer, dwLength, kOuterEn);
}

void EncodeSaveTc(unsigned char* pBuffer, uint32_t dwLength) {
    StoreChecksum(pBuffer, dwLength);
    ActiveCodec().pfnOuterPass(pBuffer, dwLength, kOuterTc);
}

void ApplyInnerLayer(unsigned char* pBuffer, uint32_t dwLength) {
    ActiveCodec().pfnInnerPass(pBuffer, dwLength);
}

void DecodeSave(Edition edition, unsigned char* pBuffer, uint32_t dwLength) {
    if (edition == EDITION_EN)
        DecodeSaveEn(pBuffer, dwLength);
    else
        DecodeSaveTc(pBuffer, dwLength);
}

void EncodeSave(Edition edition, unsigned char* pBuffer, uint32_t dwLength) {
    if (edition == EDITION_EN)
        EncodeSaveEn(pBuffer, dwLength);
    else
        EncodeSaveTc(pBuffer, dwLength);
}

}  // namespace tessaly
