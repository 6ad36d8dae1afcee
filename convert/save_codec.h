// The two cipher layers of a save, removed and applied in place over the first dwLength bytes.
#pragma once

#include <cstdint>

namespace tessaly {

enum Edition : int {
    EDITION_EN = 0,  // English edition
    EDITION_TC = 1,  // Traditional Chinese edition
};

// Smallest length the save layout allows: checksum, key and check byte.
constexpr uint32_t kMinSaveLength = 5;

// Stored form to middle form (outer layer removed); offsets 0-3 stay as they are.
void DecodeSaveEn(unsigned char* pBuffer, uint32_t dwLength);
void DecodeSaveTc(unsigned char* pBuffer, uint32_t dwLength);

// Middle form to stored form: fresh checksum at offsets 0-1, then the outer layer.
void EncodeSaveEn(unsigned char* pBuffer, uint32_t dwLength);
void EncodeSaveTc(unsigned char* pBuffer, uint32_t dwLength);

// Middle form to plain form and back: the inner keystream over the payload, then the check byte.
void ApplyInnerLayer(unsigned char* pBuffer, uint32_t dwLength);

// The edition's outer decode or encode, chosen by selector.
void DecodeSave(Edition edition, unsigned char* pBuffer, uint32_t dwLength);
void EncodeSave(Edition edition, unsigned char* pBuffer, uint32_t dwLength);

}  // namespace tessaly
