// The implementations of the codec's passes built into this program, and the one chosen for this
// CPU.
#pragma once

#include <cstddef>
#include <cstdint>

#include "convert/codec_constants.h"

namespace tessaly {

// One set of passes, all giving the same bytes as the reference passes.
struct CodecPasses {
    void (*pfnOuterPass)(unsigned char* pBuffer, uint32_t dwLength, OuterConstants constants);
    uint16_t (*pfnChecksum)(const unsigned char* pBuffer, uint32_t dwLength);
    void (*pfnInnerPass)(unsigned char* pBuffer, uint32_t dwLength);
};

// The passes built for one instruction set.
struct CodecImplementation : CodecPasses {
    const char* pszName;     // "portable", "sse4.1", "avx2", "avx512", "simd128"
    bool (*pfnSupported)();  // whether this CPU can run the passes
};

// Every implementation built in, the portable one first, then from slowest to fastest.
struct CodecImplementationList {
    const CodecImplementation* pFirst;
    size_t nCount;

    const CodecImplementation* begin() const { return pFirst; }
    const CodecImplementation* end() const { return pFirst + nCount; }
};
CodecImplementationList AllCodecImplementations();

// The fastest implementation this CPU supports, chosen on the first call.
const CodecImplementation& ActiveCodec();

}  // namespace tessaly
