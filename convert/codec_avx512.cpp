#include "convert/codec_avx512.h"

#if TESSALY_CODEC_X86
#include <immintrin.h>

#include "convert/codec_lcg.h"
#include "convert/codec_scalar.h"

#define TESSALY_TARGET __attribute__((target("avx512f,avx512bw")))

namespace tessaly::avx512 {

namespace {

constexpr uint32_t kLanes = 16;  // 32-bit states per vector
constexpr uint32_t kChains = 8;  // independent vectors of states, to hide the multiply's latency
constexpr uint32_t kInnerGroups = 2;  // groups of four state vectors, each one keystream vector

// Bits 16-31 of each state; the masked form, because GCC 12 warns about the unmasked one's
// undefined pass-through operand.
TESSALY_TARGET inline __m512i Keystream16(__m512i state) {
    return _mm512_maskz_srli_epi32(0xFFFF, state, 16);
}

}  // namespace

bool Supported() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
}

TESSALY_TARGET void OuterPass(unsigned char* pBuffer, uint32_t dwLength, OuterConstants constants) {
    constexpr uint32_t kBlock = kLanes * kChains;  // words per round
    const uint32_t words = (dwLength - 4) / 4;
    uint32_t done = 0;
    if (words >= kBlock) {
        const LcgStep step{constants.dwMultiplier, constants.dwIncrement};
        const LcgStep jump = JumpStep(step, kBlock);
        uint32_t first[kBlock];
        uint32_t s = scalar::LoadKey(pBuffer);
        for (uint32_t i = 0; i < kBlock; ++i)
            first[i] = s = step.Apply(s);
        __m512i state[kChains];
#pragma GCC unroll 16
        for (uint32_t c = 0; c < kChains; ++c)
            state[c] = _mm512_loadu_si512(reinterpret_cast<const __m512i*>(first + kLanes * c));
        const __m512i mul = _mm512_set1_epi32(static_cast<int>(jump.dwMultiplier));
        const __m512i inc = _mm512_set1_epi32(static_cast<int>(jump.dwIncrement));
        auto* p = reinterpret_cast<__m512i*>(pBuffer + 4);
        for (; words - done >= kBlock; done += kBlock, p += kChains) {
#pragma GCC unroll 16
            for (uint32_t c = 0; c < kChains; ++c) {
                _mm512_storeu_si512(p + c, _mm512_xor_si512(_mm512_loadu_si512(p + c), state[c]));
                state[c] = _mm512_add_epi32(_mm512_mullo_epi32(state[c], mul), inc);
            }
        }
    }
    scalar::OuterRest(pBuffer, dwLength, constants, done);
}

TESSALY_TARGET uint16_t Checksum(const unsigned char* pBuffer, uint32_t dwLength) {
    constexpr uint32_t kSums = 4;
    constexpr uint32_t kBlock = 2 * kLanes * kSums;  // 16-bit words per round
    const uint32_t words = (dwLength - 4) / 2;
    const auto* p = reinterpret_cast<const __m512i*>(pBuffer + 4);
    __m512i sums[kSums];
#pragma GCC unroll 8
    for (uint32_t c = 0; c < kSums; ++c)
        sums[c] = _mm512_setzero_si512();
    uint32_t done = 0;
    for (; words - done >= kBlock; done += kBlock, p += kSums) {
#pragma GCC unroll 8
        for (uint32_t c = 0; c < kSums; ++c)
            sums[c] = _mm512_add_epi16(sums[c], _mm512_loadu_si512(p + c));
    }
    const __m512i total =
        _mm512_add_epi16(_mm512_add_epi16(sums[0], sums[1]), _mm512_add_epi16(sums[2], sums[3]));
    uint16_t lanes[2 * kLanes];
    _mm512_storeu_si512(reinterpret_cast<__m512i*>(lanes), total);
    uint32_t sum = scalar::SumWords16(pBuffer + 4 + 2 * done, words - done);
    for (uint16_t v : lanes)
        sum += v;
    return static_cast<uint16_t>(sum);
}

TESSALY_TARGET void InnerPass(unsigned char* pBuffer, uint32_t dwLength) {
    // Each group of four state vectors gives one vector of keystream bytes: element e of vector r
    // holds the state of byte 4e + kBytePosition[r], so that two blends, which work element by
    // element, put the bytes in order.
    constexpr uint32_t kGroupBytes = 4 * kLanes;
    constexpr uint32_t kBlock = kGroupBytes * kInnerGroups;  // bytes per round
    const uint32_t n = dwLength - 5;
    uint32_t done = 0;
    uint64_t sum = 0;
    if (n >= kBlock) {
        const LcgStep step{kInnerMultiplier, kInnerIncrement};
        const LcgStep jump = JumpStep(step, kBlock);
        uint32_t first[kBlock];
        uint32_t x = kInnerSeed;
        for (uint32_t i = 0; i < kBlock; ++i)
            first[i] = x = step.Apply(x);
        constexpr uint32_t kBytePosition[4] = {0, 2, 1, 3};
        uint32_t arranged[kInnerGroups][4][kLanes];
        for (uint32_t g = 0; g < kInnerGroups; ++g)
            for (uint32_t r = 0; r < 4; ++r)
                for (uint32_t e = 0; e < kLanes; ++e)
                    arranged[g][r][e] = first[kGroupBytes * g + 4 * e + kBytePosition[r]];
        __m512i state[kInnerGroups][4];
#pragma GCC unroll 16
        for (uint32_t g = 0; g < kInnerGroups; ++g)
#pragma GCC unroll 4
            for (uint32_t r = 0; r < 4; ++r)
                state[g][r] = _mm512_loadu_si512(reinterpret_cast<const __m512i*>(arranged[g][r]));
        const __m512i mul = _mm512_set1_epi32(static_cast<int>(jump.dwMultiplier));
        const __m512i inc = _mm512_set1_epi32(static_cast<int>(jump.dwIncrement));
        const __m512i low8 = _mm512_set1_epi16(0xFF);
        const __m512i zero = _mm512_setzero_si512();
        __m512i sums = _mm512_setzero_si512();
        auto* p = reinterpret_cast<__m512i*>(pBuffer + 4);
        for (; n - done >= kBlock; done += kBlock, p += kInnerGroups) {
#pragma GCC unroll 16
            for (uint32_t g = 0; g < kInnerGroups; ++g) {
                // Words 2e and 2e + 1: bits 16-31 of the states of vectors 0 and 1 (2 and 3).
                const __m512i k01 =
                    _mm512_mask_blend_epi16(0xAAAAAAAAu, Keystream16(state[g][0]), state[g][1]);
                const __m512i k23 =
                    _mm512_mask_blend_epi16(0xAAAAAAAAu, Keystream16(state[g][2]), state[g][3]);
                // (k01 & low8) | (k23 << 8): the low byte of every word, interleaved.
                const __m512i key =
                    _mm512_ternarylogic_epi32(k01, low8, _mm512_slli_epi16(k23, 8), 0xEA);
                const __m512i out = _mm512_xor_si512(_mm512_loadu_si512(p + g), key);
                _mm512_storeu_si512(p + g, out);
                sums = _mm512_add_epi64(sums, _mm512_sad_epu8(out, zero));
#pragma GCC unroll 4
                for (uint32_t r = 0; r < 4; ++r)
                    state[g][r] = _mm512_add_epi32(_mm512_mullo_epi32(state[g][r], mul), inc);
            }
        }
        uint64_t parts[kLanes / 2];
        _mm512_storeu_si512(reinterpret_cast<__m512i*>(parts), sums);
        for (uint64_t v : parts)
            sum += v;
    }
    scalar::InnerRest(pBuffer, dwLength, done, static_cast<uint32_t>(sum));
}

}  // namespace tessaly::avx512
#endif
