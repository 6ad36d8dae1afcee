// The passes with SSE4.1 vectors (4 lanes of 32 bits); call only when the CPU has SSE4.1.
#pragma once

#include <cstdint>

#include "convert/codec_constants.h"
#include "convert/codec_x86.h"

#if TESSALY_CODEC_X86
namespace tessaly::sse41 {

bool Supported();
void OuterPass(unsigned char* pBuffer, uint32_t dwLength, OuterConstants constants);
uint16_t Checksum(const unsigned char* pBuffer, uint32_t dwLength);
void InnerPass(unsigned char* pBuffer, uint32_t dwLength);

}  // namespace tessaly::sse41
#endif
