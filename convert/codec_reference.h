// The straightforward one-state-at-a-time passes: the reference every faster pass must match.
#pragma once

#include <cstdint>

#include "convert/codec_constants.h"

namespace tessaly::reference {

// XORs offsets 4..L-1 with the outer keystream seeded by the key at offsets 2-3.
void OuterPass(unsigned char* pBuffer, uint32_t dwLength, OuterConstants constants);

// Sum mod 65536 of the little-endian words at offsets 4, 6, ... below 4 + 2 * ((L - 4) / 2).
uint16_t Checksum(const unsigned char* pBuffer, uint32_t dwLength);

// XORs offsets 4..L-2 with the inner keystream and writes the check byte at L-1.
void InnerPass(unsigned char* pBuffer, uint32_t dwLength);

}  // namespace tessaly::reference
