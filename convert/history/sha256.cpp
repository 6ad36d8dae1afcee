#include "convert/history/sha256.h"

#include <algorithm>
#include <cstring>

#include "convert/history/sha256_blocks.h"

namespace tessaly {

namespace sha256 {

namespace {

uint32_t Rotr(uint32_t x, int n) {
    return (x >> n) | (x << (32 - n));
}

void PortableBlock(uint32_t* pState, const unsigned char* p) {
    uint32_t w[64];
    for (int i = 0; i < 16; ++i)
        w[i] = (uint32_t{p[4 * i]} << 24) | (uint32_t{p[4 * i + 1]} << 16) |
               (uint32_t{p[4 * i + 2]} << 8) | p[4 * i + 3];
    for (int i = 16; i < 64; ++i) {
        const uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = pState[0], b = pState[1], c = pState[2], d = pState[3];
    uint32_t e = pState[4], f = pState[5], g = pState[6], h = pState[7];
    for (int i = 0; i < 64; ++i) {
        const uint32_t t1 =
            h + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRound[i] + w[i];
        const uint32_t t2 =
            (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    pState[0] += a;
    pState[1] += b;
    pState[2] += c;
    pState[3] += d;
    pState[4] += e;
    pState[5] += f;
    pState[6] += g;
    pState[7] += h;
}

}  // namespace

void PortableBlocks(uint32_t* pState, const unsigned char* pBlocks, size_t nBlocks) {
    for (; nBlocks > 0; --nBlocks, pBlocks += 64)
        PortableBlock(pState, pBlocks);
}

BlocksFunction ChosenBlocks() {
#if TESSALY_SHA_EXTENSIONS
    static const BlocksFunction chosen = HasShaExtensions() ? ShaExtensionBlocks : PortableBlocks;
    return chosen;
#else
    return PortableBlocks;
#endif
}

}  // namespace sha256

Sha256::Sha256()
    : m_state{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
              0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19} {}

void Sha256::Update(const unsigned char* pData, size_t nLength) {
    m_nTotal += nLength;
    if (m_nPending > 0) {
        const size_t take = std::min(nLength, 64 - m_nPending);
        std::memcpy(m_pending.data() + m_nPending, pData, take);
        m_nPending += take;
        pData += take;
        nLength -= take;
        if (m_nPending < 64)
            return;
        sha256::ChosenBlocks()(m_state.data(), m_pending.data(), 1);
        m_nPending = 0;
    }
    const size_t blocks = nLength / 64;
    sha256::ChosenBlocks()(m_state.data(), pData, blocks);
    pData += 64 * blocks;
    nLength -= 64 * blocks;
    std::memcpy(m_pending.data(), pData, nLength);
    m_nPending = nLength;
}

std::array<unsigned char, 32> Sha256::Finish() {
    const uint64_t bits = m_nTotal * 8;
    const unsigned char one = 0x80;
    Update(&one, 1);
    const unsigned char zero = 0;
    while (m_nPending != 56)
        Update(&zero, 1);
    unsigned char length[8];
    for (int i = 0; i < 8; ++i)
        length[i] = static_cast<unsigned char>(bits >> (56 - 8 * i));
    Update(length, 8);
    std::array<unsigned char, 32> digest{};
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 4; ++j)
            digest[4 * i + j] = static_cast<unsigned char>(m_state[i] >> (24 - 8 * j));
    return digest;
}

std::string DigestHex(const std::array<unsigned char, 32>& digest) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const unsigned char byte : digest) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return hex;
}

}  // namespace tessaly
