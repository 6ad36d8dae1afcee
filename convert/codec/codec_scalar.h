// One-state-at-a-time pieces of the passes over part of a buffer, from a given state: the tails
// that the vector passes leave over.
#pragma once

#include <cstdint>
#include <cstring>

#include "convert/codec/codec_constants.h"
#include "convert/codec/codec_dispatch.h"
#include "convert/codec/codec_lcg.h"

namespace tessaly::scalar {

inline uint32_t LoadKey(const unsigned char* pBuffer) {
    return pBuffer[2] | (static_cast<uint32_t>(pBuffer[3]) << 8);
}

// Little-endian 32-bit words; a plain copy where the host is little-endian, which compilers
// turn into single loads and stores and can vectorise.
inline uint32_t LoadWord32(const unsigned char* p) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
#else
    return p[0] | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
#endif
}

inline void StoreWord32(unsigned char* p, uint32_t v) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::memcpy(p, &v, sizeof v);
#else
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
#endif
}

// The outer layer's keystream for a word or a byte: the low bytes of a word step's constants make
// the byte step.
inline LcgStep WordStep(OuterConstants constants) {
    return {constants.dwMultiplier, constants.dwIncrement};
}

// XORs nWords words at pWords with the word keystream whose state before the first is dwState.
inline void OuterWords(unsigned char* pWords, uint32_t nWords, uint32_t dwState, LcgStep step) {
    for (uint32_t i = 0; i < nWords; ++i, pWords += 4) {
        dwState = step.Apply(dwState);
        StoreWord32(pWords, LoadWord32(pWords) ^ dwState);
    }
}

// The sums of nWords words at pWords with that keystream removed, leaving them as they are.
inline MiddleSums OuterWordSums(const unsigned char* pWords, uint32_t nWords, uint32_t dwState,
                                LcgStep step) {
    uint32_t words = 0, bytes = 0;
    for (uint32_t i = 0; i < nWords; ++i, pWords += 4) {
        dwState = step.Apply(dwState);
        const uint32_t w = LoadWord32(pWords) ^ dwState;
        words += (w & 0xFFFF) + (w >> 16);
        bytes += (w & 0xFF) + ((w >> 8) & 0xFF) + ((w >> 16) & 0xFF) + (w >> 24);
    }
    return {static_cast<uint16_t>(words), static_cast<uint8_t>(bytes)};
}

// The byte keystream of the outer layer's tail, the payload's last (L - 4) mod 4 bytes after the
// whole words: it starts again from the key's low byte. pTail[j] is XORed with its j-th value.
inline void OuterTailBytes(unsigned char* pTail, uint32_t nBytes, unsigned char byKeyLow,
                           OuterConstants constants) {
    const auto m = static_cast<uint8_t>(constants.dwMultiplier);
    const auto k = static_cast<uint8_t>(constants.dwIncrement);
    auto t = static_cast<uint8_t>(byKeyLow);
    for (uint32_t j = 0; j < nBytes; ++j) {
        t = static_cast<uint8_t>(t * m + k);
        pTail[j] ^= t;
    }
}

// The tail of a whole save of dwLength bytes.
inline void OuterTail(unsigned char* pBuffer, uint32_t dwLength, OuterConstants constants) {
    const uint32_t at = 4 + (dwLength - 4) / 4 * 4;
    OuterTailBytes(pBuffer + at, dwLength - at, pBuffer[2], constants);
}

// Sum mod 65536 of nWords little-endian 16-bit words at p.
inline uint16_t SumWords16(const unsigned char* p, uint32_t nWords) {
    uint32_t sum = 0;
    for (uint32_t i = 0; i < nWords; ++i, p += 2)
        sum += p[0] | (static_cast<uint32_t>(p[1]) << 8);
    return static_cast<uint16_t>(sum);
}

// The inner keystream's state before payload byte nFirst.
inline uint32_t InnerState(uint32_t nFirst) {
    return JumpStep(LcgStep{kInnerMultiplier, kInnerIncrement}, nFirst).Apply(kInnerSeed);
}

// XORs nBytes bytes at p with the inner keystream whose state before the first is dwState;
// answers the sum of the bytes it leaves.
inline uint32_t InnerBytes(unsigned char* p, uint32_t nBytes, uint32_t dwState) {
    const LcgStep step{kInnerMultiplier, kInnerIncrement};
    uint32_t sum = 0;
    for (uint32_t j = 0; j < nBytes; ++j) {
        dwState = step.Apply(dwState);
        p[j] ^= static_cast<unsigned char>(dwState >> 16);
        sum += p[j];
    }
    return sum;
}

}  // namespace tessaly::scalar
