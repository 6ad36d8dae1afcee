// The implementations of the codec's passes built into this program, and the one chosen for this
// CPU.
#pragma once

#include <cstddef>
#include <cstdint>

#include "convert/codec/codec_constants.h"

namespace tessaly {

// The sums of a stretch of a middle form: of its 16-bit words (the checksum's sum) and of its
// bytes (the check byte's sum).
struct MiddleSums {
    uint16_t wWords;
    uint8_t byBytes;
};

// One set of passes, all giving the same bytes as the reference passes.
struct CodecPasses {
    // Whole passes over a save of dwLength bytes.
    void (*pfnOuterPass)(unsigned char* pBuffer, uint32_t dwLength, OuterConstants constants);
    uint16_t (*pfnChecksum)(const unsigned char* pBuffer, uint32_t dwLength);
    void (*pfnInnerPass)(unsigned char* pBuffer, uint32_t dwLength);

    // The same passes over a stretch that begins anywhere in a save, so that a save can be worked
    // through in blocks that stay in the processor's cache. The outer layer's nWords whole words
    // at pWords, whose keystream state before the first word is dwState:
    void (*pfnOuterWords)(unsigned char* pWords, uint32_t nWords, uint32_t dwState,
                          OuterConstants constants);
    // ... and, read only, the sums of the middle form that removing it would give.
    MiddleSums (*pfnOuterSums)(const unsigned char* pWords, uint32_t nWords, uint32_t dwState,
                               OuterConstants constants);
    // The inner keystream over nBytes payload bytes at pBytes, the first of which is payload byte
    // nFirst; answers the 8-bit sum of the bytes it leaves.
    uint8_t (*pfnInnerBytes)(unsigned char* pBytes, uint32_t nBytes, uint32_t nFirst);

    // A conversion's steps over nWords whole words of payload at pWords, nFirstWord words into
    // it, in one pass: the outer layer of `from` off, the inner layer off into pPlain (the plain
    // form), the outer layer of `to` on in place (the inner layer applied twice cancels out).
    // dwKey: the save's key. Answers the 8-bit sum of the plain bytes.
    uint8_t (*pfnConvertWords)(unsigned char* pWords, unsigned char* pPlain, uint32_t nWords,
                               uint32_t nFirstWord, uint32_t dwKey, OuterConstants from,
                               OuterConstants to);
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
