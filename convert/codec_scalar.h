// One-state-at-a-time pieces of the passes over part of a buffer, from a given state: the tails
// that the vector passes leave over.
#pragma once

#include <cstdint>
#include <cstring>

#include "convert/codec_constants.h"
#include "convert/codec_lcg.h"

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

// XORs nWords words at pWords with the word keystream whose state before the first is dwState.
inline void OuterWords(unsigned char* pWords, uint32_t nWords, uint32_t dwState, LcgStep step) {
    for (uint32_t i = 0; i < nWords; ++i, pWords += 4) {
        dwState = step.Apply(dwState);
        StoreWord32(pWords, LoadWord32(pWords) ^ dwState);
    }
}

// XORs the payload's last (L - 4) mod 4 bytes, which follow the whole words, with the byte
// keystream that starts again from the key's low byte.
inline void OuterTail(unsigned char* pBuffer, uint32_t dwLength, OuterConstants constants) {
    const auto m = static_cast<uint8_t>(constants.dwMultiplier);
    const auto k = static_cast<uint8_t>(constants.dwIncrement);
    auto t = static_cast<uint8_t>(pBuffer[2]);
    for (uint32_t at = 4 + (dwLength - 4) / 4 * 4; at < dwLength; ++at) {
        t = static_cast<uint8_t>(t * m + k);
        pBuffer[at] ^= t;
    }
}

// The outer pass's whole words from word nFirst on (nFirst words are done), then its tail.
inline void OuterRest(unsigned char* pBuffer, uint32_t dwLength, OuterConstants constants,
                      uint32_t nFirst) {
    const LcgStep step{constants.dwMultiplier, constants.dwIncrement};
    const uint32_t words = (dwLength - 4) / 4;
    const uint32_t state = JumpStep(step, nFirst).Apply(LoadKey(pBuffer));
    OuterWords(pBuffer + 4 + 4 * nFirst, words - nFirst, state, step);
    OuterTail(pBuffer, dwLength, constants);
}

// Sum mod 65536 of nWords little-endian 16-bit words at p.
inline uint16_t SumWords16(const unsigned char* p, uint32_t nWords) {
    uint32_t sum = 0;
    for (uint32_t i = 0; i < nWords; ++i, p += 2)
        sum += p[0] | (static_cast<uint32_t>(p[1]) << 8);
    return static_cast<uint16_t>(sum);
}

// The inner pass's payload bytes from byte nFirst on (nFirst bytes are done, their new values
// summing to nSum), then the check byte.
inline void InnerRest(unsigned char* pBuffer, uint32_t dwLength, uint32_t nFirst, uint32_t nSum) {
    const LcgStep step{kInnerMultiplier, kInnerIncrement};
    uint32_t x = JumpStep(step, nFirst).Apply(kInnerSeed);
    const uint32_t n = dwLength - 5;
    for (uint32_t j = nFirst; j < n; ++j) {
        x = step.Apply(x);
        pBuffer[4 + j] ^= static_cast<unsigned char>(x >> 16);
        nSum += pBuffer[4 + j];
    }
    pBuffer[dwLength - 1] = static_cast<unsigned char>(~nSum);
}

}  // namespace tessaly::scalar
