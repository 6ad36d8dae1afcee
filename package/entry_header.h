// The compressed form of a package entry's 4096-byte header and its decoder.
#pragma once

#include <cstdint>

namespace tessaly {

constexpr uint32_t kEntryHeaderSize = 4096;

// Header operations, by the top bits of their control byte.
constexpr unsigned char kHeaderOpEnd = 0x00;
constexpr unsigned char kHeaderOpRun = 0x40;
constexpr unsigned char kHeaderOpBackReference = 0x80;
constexpr uint32_t kHeaderMaxLiteral = 0x3F;
constexpr uint32_t kHeaderMinRun = 4;
constexpr uint32_t kHeaderMaxRun = 0x3F * 256 + 255 + kHeaderMinRun;
constexpr uint32_t kHeaderMinMatch = 3;
constexpr uint32_t kHeaderMaxMatch = 0x0F + kHeaderMinMatch;
constexpr uint32_t kHeaderMaxDistance = 0x07 * 256 + 255 + 1;

// Expands a compressed header into pHeader (kEntryHeaderSize bytes, zero-filled first), reading
// no more than dwAvailable bytes of pCompressed. Returns the compressed bytes consumed (the end
// byte included when one was read) and stores the bytes produced in *pdwProduced; returns 0 when
// the header is malformed: an operation that runs past dwAvailable, writes past the header's end
// or refers back before its start.
uint32_t DecodeEntryHeader(const unsigned char* pCompressed, uint32_t dwAvailable,
                           unsigned char* pHeader, uint32_t* pdwProduced);

}  // namespace tessaly
