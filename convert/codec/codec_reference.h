// The straightforward one-state-at-a-time passes: the reference every faster pass must match.
#pragma once

#include <cstdint>

#include "convert/codec/codec_constants.h"
#include "convert/codec/codec_dispatch.h"

namespace tessaly::reference {

// XORs offsets 4..L-1 with the outer keystream seeded by the key at offsets 2-3.
void OuterPass(unsigned char* pBuffer, uint32_t dwLength, OuterConstants constants);

// Sum mod 65536 of the little-endian words at offsets 4, 6, ... below 4 + 2 * ((L - 4) / 2).
uint16_t Checksum(const unsigned char* pBuffer, uint32_t dwLength);

// XORs offsets 4..L-2 with the inner keystream and writes the check byte at L-1.
void InnerPass(unsigned char* pBuffer, uint32_t dwLength);

// The pieces of CodecPasses, one state at a time (see there).
void OuterWords(unsigned char* pWords, uint32_t nWords, uint32_t dwState, OuterConstants constants);
MiddleSums OuterSums(const unsigned char* pWords, uint32_t nWords, uint32_t dwState,
                     OuterConstants constants);
uint8_t InnerBytes(unsigned char* pBytes, uint32_t nBytes, uint32_t nFirst);
uint8_t ConvertWords(unsigned char* pWords, unsigned char* pPlain, uint32_t nWords,
                     uint32_t nFirstWord, uint32_t dwKey, OuterConstants from, OuterConstants to);

// All of them, as one set of passes.
CodecPasses Passes();

}  // namespace tessaly::reference
