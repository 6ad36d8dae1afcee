#include "convert/codec_avx2.h"

#if TESSALY_CODEC_X86
#include <immintrin.h>

#include "convert/codec_lcg.h"
#include "convert/codec_scalar.h"

#define TESSALY_TARGET __attribute__((target("avx2")))

namespace tessaly::avx2 {

namespace {

constexpr uint32_t kLanes = 8;   // 32-bit states per vector
constexpr uint32_t kChains = 8;  // independent vectors of states, to hide the multiply's latency
constexpr uint32_t kInnerGroups = 2;  // groups of four state vectors, each one keystream vector

}  // namespace

bool Supported() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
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
        __m256i state[kChains];
#pragma GCC unroll 16
        for (uint32_t c = 0; c < kChains; ++c)
            state[c] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(first + kLanes * c));
        const __m256i mul = _mm256_set1_epi32(static_cast<int>(jump.dwMultiplier));
        const __m256i inc = _mm256_set1_epi32(static_cast<int>(jump.dwIncrement));
        auto* p = reinterpret_cast<__m256i*>(pBuffer + 4);
        for (; words - done >= kBlock; done += kBlock, p += kChains) {
#pragma GCC unroll 16
            for (uint32_t c = 0; c < kChains; ++c) {
                _mm256_storeu_si256(p + c, _mm256_xor_si256(_mm256_loadu_si256(p + c), state[c]));
                state[c] = _mm256_add_epi32(_mm256_mullo_epi32(state[c], mul), inc);
            }
        }
    }
    scalar::OuterRest(pBuffer, dwLength, constants, done);
}

TESSALY_TARGET uint16_t Checksum(const unsigned char* pBuffer, uint32_t dwLength) {
    constexpr uint32_t kSums = 4;
    constexpr uint32_t kBlock = 2 * kLanes * kSums;  // 16-bit words per round
    const uint32_t words = (dwLength - 4) / 2;
    const auto* p = reinterpret_cast<const __m256i*>(pBuffer + 4);
    __m256i sums[kSums];
#pragma GCC unroll 8
    for (uint32_t c = 0; c < kSums; ++c)
        sums[c] = _mm256_setzero_si256();
    uint32_t done = 0;
    for (; words - done >= kBlock; done += kBlock, p += kSums) {
#pragma GCC unroll 8
        for (uint32_t c = 0; c < kSums; ++c)
            sums[c] = _mm256_add_epi16(sums[c], _mm256_loadu_si256(p + c));
    }
    const __m256i total =
        _mm256_add_epi16(_mm256_add_epi16(sums[0], sums[1]), _mm256_add_epi16(sums[2], sums[3]));
    uint16_t lanes[2 * kLanes];
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(lanes), total);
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
        __m256i state[kInnerGroups][4];
#pragma GCC unroll 16
        for (uint32_t g = 0; g < kInnerGroups; ++g)
#pragma GCC unroll 4
            for (uint32_t r = 0; r < 4; ++r)
                state[g][r] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(arranged[g][r]));
        const __m256i mul = _mm256_set1_epi32(static_cast<int>(jump.dwMultiplier));
        const __m256i inc = _mm256_set1_epi32(static_cast<int>(jump.dwIncrement));
        const __m256i low8 = _mm256_set1_epi16(0xFF);
        const __m256i zero = _mm256_setzero_si256();
        __m256i sums = _mm256_setzero_si256();
        auto* p = reinterpret_cast<__m256i*>(pBuffer + 4);
        for (; n - done >= kBlock; done += kBlock, p += kInnerGroups) {
#pragma GCC unroll 16
            for (uint32_t g = 0; g < kInnerGroups; ++g) {
                // Words 2e and 2e + 1: bits 16-31 of the states of vectors 0 and 1 (2 and 3).
                const __m256i k01 =
                    _mm256_blend_epi16(_mm256_srli_epi32(state[g][0], 16), state[g][1], 0xAA);
                const __m256i k23 =
                    _mm256_blend_epi16(_mm256_srli_epi32(state[g][2], 16), state[g][3], 0xAA);
                // The low byte of every word, interleaved.
                const __m256i key =
                    _mm256_or_si256(_mm256_and_si256(k01, low8), _mm256_slli_epi16(k23, 8));
                const __m256i out = _mm256_xor_si256(_mm256_loadu_si256(p + g), key);
                _mm256_storeu_si256(p + g, out);
                sums = _mm256_add_epi64(sums, _mm256_sad_epu8(out, zero));
#pragma GCC unroll 4
                for (uint32_t r = 0; r < 4; ++r)
                    state[g][r] = _mm256_add_epi32(_mm256_mullo_epi32(state[g][r], mul), inc);
            }
        }
        uint64_t parts[kLanes / 2];
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(parts), sums);
        for (uint64_t v : parts)
            sum += v;
    }
    scalar::InnerRest(pBuffer, dwLength, done, static_cast<uint32_t>(sum));
}

}  // namespace tessaly::avx2
#endif
