#include "convert/codec/codec_reference.h"

#include "convert/codec/codec_lcg.h"

namespace tessaly::reference {

void OuterPass(unsigned char* pBuffer, uint32_t dwLength, OuterConstants constants) {
    const uint32_t key = pBuffer[2] | (static_cast<uint32_t>(pBuffer[3]) << 8);
    const uint32_t payload = dwLength - 4;
    const uint32_t words = payload / 4;
    const uint32_t tail = payload % 4;
    unsigned char* p = pBuffer + 4;
    uint32_t s = key;
    for (uint32_t i = 0; i < words; ++i, p += 4) {
        s = s * constants.dwMultiplier + constants.dwIncrement;
        p[0] ^= static_cast<unsigned char>(s);
        p[1] ^= static_cast<unsigned char>(s >> 8);
        p[2] ^= static_cast<unsigned char>(s >> 16);
        p[3] ^= static_cast<unsigned char>(s >> 24);
    }
    const auto m = static_cast<uint8_t>(constants.dwMultiplier);
    const auto k = static_cast<uint8_t>(constants.dwIncrement);
    uint8_t t = static_cast<uint8_t>(key);
    for (uint32_t j = 0; j < tail; ++j) {
        t = static_cast<uint8_t>(t * m + k);
        p[j] ^= t;
    }
}

uint16_t Checksum(const unsigned char* pBuffer, uint32_t dwLength) {
    const uint32_t words = (dwLength - 4) / 2;
    uint16_t sum = 0;
    for (uint32_t i = 0; i < words; ++i) {
        const unsigned char* w = pBuffer + 4 + 2 * i;
        sum = static_cast<uint16_t>(sum + (w[0] | (w[1] << 8)));
    }
    return sum;
}

void InnerPass(unsigned char* pBuffer, uint32_t dwLength) {
    const uint32_t n = dwLength - 5;
    uint32_t x = kInnerSeed;
    uint8_t sum = 0;
    for (uint32_t j = 0; j < n; ++j) {
        x = x * kInnerMultiplier + kInnerIncrement;
        pBuffer[4 + j] ^= static_cast<unsigned char>(x >> 16);
        sum = static_cast<uint8_t>(sum + pBuffer[4 + j]);
    }
    pBuffer[dwLength - 1] = static_cast<unsigned char>(~sum);
}

}  // namespace tessaly::reference

namespace tessaly::reference {

void OuterWords(unsigned char* pWords, uint32_t nWords, uint32_t dwState,
                OuterConstants constants) {
    uint32_t s = dwState;
    for (uint32_t i = 0; i < nWords; ++i, pWords += 4) {
        s = s * constants.dwMultiplier + constants.dwIncrement;
        for (int b = 0; b < 4; ++b)
            pWords[b] ^= static_cast<unsigned char>(s >> (8 * b));
    }
}

MiddleSums OuterSums(const unsigned char* pWords, uint32_t nWords, uint32_t dwState,
                     OuterConstants constants) {
    uint32_t s = dwState;
    uint16_t words = 0;
    uint8_t bytes = 0;
    for (uint32_t i = 0; i < nWords; ++i, pWords += 4) {
        s = s * constants.dwMultiplier + constants.dwIncrement;
        unsigned char m[4];
        for (int b = 0; b < 4; ++b) {
            m[b] = static_cast<unsigned char>(pWords[b] ^ (s >> (8 * b)));
            bytes = static_cast<uint8_t>(bytes + m[b]);
        }
        words = static_cast<uint16_t>(words + (m[0] | (m[1] << 8)) + (m[2] | (m[3] << 8)));
    }
    return {words, bytes};
}

uint8_t InnerBytes(unsigned char* pBytes, uint32_t nBytes, uint32_t nFirst) {
    // The state nFirst steps on, in a number of steps that does not grow with nFirst.
    uint32_t x = JumpStep(LcgStep{kInnerMultiplier, kInnerIncrement}, nFirst).Apply(kInnerSeed);
    uint8_t sum = 0;
    for (uint32_t j = 0; j < nBytes; ++j) {
        x = x * kInnerMultiplier + kInnerIncrement;
        pBytes[j] ^= static_cast<unsigned char>(x >> 16);
        sum = static_cast<uint8_t>(sum + pBytes[j]);
    }
    return sum;
}

uint8_t ConvertWords(unsigned char* pWords, unsigned char* pPlain, uint32_t nWords,
                     uint32_t nFirstWord, uint32_t dwKey, OuterConstants from, OuterConstants to) {
    const auto stateAt = [&](OuterConstants c) {
        return JumpStep(LcgStep{c.dwMultiplier, c.dwIncrement}, nFirstWord).Apply(dwKey);
    };
    OuterWords(pWords, nWords, stateAt(from), from);
    for (uint32_t i = 0; i < 4 * nWords; ++i)
        pPlain[i] = pWords[i];
    const uint8_t sum = InnerBytes(pPlain, 4 * nWords, 4 * nFirstWord);
    OuterWords(pWords, nWords, stateAt(to), to);
    return sum;
}

CodecPasses Passes() {
    return {OuterPass, Checksum, InnerPass, OuterWords, OuterSums, InnerBytes, ConvertWords};
}

}  // namespace tessaly::reference
