// The two cipher layers of a save, removed and applied in place over the first dwLength bytes.
#pragma once

#include <cstdint>

#include "convert/editions.h"

namespace tessaly {

// Smallest length the save layout allows: checksum, key and check byte.
constexpr uint32_t kMinSaveLength = 5;

// Zeroed bytes after the save's own, as every save buffer carries (the native file steps' and the
// page's alike).
constexpr uint32_t kBufferSlack = 4096;

// Stored form to middle form (outer layer removed); offsets 0-3 stay as they are.
void DecodeSaveEn(unsigned char* pBuffer, uint32_t dwLength);
void DecodeSaveTc(unsigned char* pBuffer, uint32_t dwLength);

// Middle form to stored form: fresh checksum at offsets 0-1, then the outer layer.
void EncodeSaveEn(unsigned char* pBuffer, uint32_t dwLength);
void EncodeSaveTc(unsigned char* pBuffer, uint32_t dwLength);

// Middle form to plain form and back: the inner keystream over the payload, then the check byte.
void ApplyInnerLayer(unsigned char* pBuffer, uint32_t dwLength);

// Any edition's outer decode or encode, with the constants of its row in kEditions; the routines
// above are these for one edition.
void DecodeSave(Edition edition, unsigned char* pBuffer, uint32_t dwLength);
void EncodeSave(Edition edition, unsigned char* pBuffer, uint32_t dwLength);

}  // namespace tessaly
