#include "convert/codec/save_codec.h"

#include "convert/codec/codec_dispatch.h"

namespace tessaly {

namespace {

void StoreChecksum(unsigned char* pBuffer, uint32_t dwLength) {
    const uint16_t sum = ActiveCodec().pfnChecksum(pBuffer, dwLength);
    pBuffer[0] = static_cast<unsigned char>(sum);
    pBuffer[1] = static_cast<unsigned char>(sum >> 8);
}

}  // namespace

void DecodeSave(Edition edition, unsigned char* pBuffer, uint32_t dwLength) {
    ActiveCodec().pfnOuterPass(pBuffer, dwLength, FactsOf(edition).outer);
}

void EncodeSave(Edition edition, unsigned char* pBuffer, uint32_t dwLength) {
    StoreChecksum(pBuffer, dwLength);
    ActiveCodec().pfnOuterPass(pBuffer, dwLength, FactsOf(edition).outer);
}

void DecodeSaveEn(unsigned char* pBuffer, uint32_t dwLength) {
    DecodeSave(EDITION_EN, pBuffer, dwLength);
}

void DecodeSaveTc(unsigned char* pBuffer, uint32_t dwLength) {
    DecodeSave(EDITION_TC, pBuffer, dwLength);
}

void EncodeSaveEn(unsigned char* pBuffer, uint32_t dwLength) {
    EncodeSave(EDITION_EN, pBuffer, dwLength);
}

void EncodeSaveTc(unsigned char* pBuffer, uint32_t dwLength) {
    EncodeSave(EDITION_TC, pBuffer, dwLength);
}

void ApplyInnerLayer(unsigned char* pBuffer, uint32_t dwLength) {
    ActiveCodec().pfnInnerPass(pBuffer, dwLength);
}

}  // namespace tessaly
