// The compressor for entry headers: literals, runs and back-references, as the decoder reads them.
#pragma once

#include <vector>

namespace tessaly::pkg {

// Compresses a whole kEntryHeaderSize-byte header so that it expands to all 4096 bytes (and so
// carries no end byte).
std::vector<unsigned char> EncodeEntryHeader(const unsigned char* pHeader);

}  // namespace tessaly::pkg
