// SHA-256's blocks with the x86 SHA extensions: two rounds an instruction, the message schedule
// four words at a time.
#include "convert/history/sha256_blocks.h"

#if TESSALY_SHA_EXTENSIONS
#include <cpuid.h>
#include <immintrin.h>

namespace tessaly::sha256 {

bool HasShaExtensions() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_SSE4_1) || !(c & bit_SSSE3))
        return false;
    return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & bit_SHA);
}

__attribute__((target("sha,sse4.1"))) void ShaExtensionBlocks(uint32_t* pState,
                                                              const unsigned char* pBlocks,
                                                              size_t nBlocks) {
    // The message words are big-endian.
    const __m128i byteOrder = _mm_set_epi64x(0x0c0d0e0f08090a0bLL, 0x0405060700010203LL);
    // The instructions keep the state as ABEF and CDGH.
    const __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pState));
    const __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pState + 4));
    const __m128i cdab = _mm_shuffle_epi32(dcba, 0xB1);
    const __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1B);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);

    for (; nBlocks > 0; --nBlocks, pBlocks += 64) {
        const __m128i abefBefore = abef, cdghBefore = cdgh;
        // message[t % 4]: the schedule's words 4t to 4t + 3. Each group's words are made while the
        // rounds before it run: w[t] = s1(w[t-2]) + w[t-7] + s0(w[t-15]) + w[t-16], its s0 part
        // three groups ahead, its s1 part one group ahead.
        __m128i message[4];
#pragma GCC unroll 4
        for (int t = 0; t < 4; ++t)
            message[t] = _mm_shuffle_epi8(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(pBlocks + 16 * t)), byteOrder);
#pragma GCC unroll 16
        for (int g = 0; g < 16; ++g) {
            // Two rounds, then two more; the second pair's result is ABEF again.
            __m128i k = _mm_add_epi32(
                message[g % 4], _mm_load_si128(reinterpret_cast<const __m128i*>(kRound + 4 * g)));
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, k);
            if (g >= 3 && g < 15) {
                __m128i& next = message[(g + 1) % 4];
                next =
                    _mm_add_epi32(next, _mm_alignr_epi8(message[g % 4], message[(g + 3) % 4], 4));
                next = _mm_sha256msg2_epu32(next, message[g % 4]);
            }
            k = _mm_shuffle_epi32(k, 0x0E);
            abef = _mm_sha256rnds2_epu32(abef, cdgh, k);
            if (g >= 1 && g < 13)
                message[(g + 3) % 4] = _mm_sha256msg1_epu32(message[(g + 3) % 4], message[g % 4]);
        }
        abef = _mm_add_epi32(abef, abefBefore);
        cdgh = _mm_add_epi32(cdgh, cdghBefore);
    }

    const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pState), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pState + 4), _mm_alignr_epi8(dchg, feba, 8));
}

}  // namespace tessaly::sha256
#endif
