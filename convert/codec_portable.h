// The passes in plain C++ with independent jump-ahead lanes: the fallback for every CPU.
#pragma once

#include <cstdint>

#include "convert/codec_constants.h"

namespace tessaly::portable {

void OuterPass(unsigned char* pBuffer, uint32_t dwLength, OuterConstants constants);
uint16_t Checksum(const unsigned char* pBuffer, uint32_t dwLength);
void InnerPass(unsigned char* pBuffer, uint32_t dwLength);

}  // namespace tessaly::portable
