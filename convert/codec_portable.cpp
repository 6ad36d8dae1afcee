#include "convert/codec_portable.h"

#include "convert/codec_lcg.h"
#include "convert/codec_scalar.h"

namespace tessaly::portable {

namespace {

// Enough independent chains to keep the multiplier busy while each waits on its own result.
constexpr uint32_t kLanes = 8;

}  // namespace

void OuterPass(unsigned char* pBuffer, uint32_t dwLength, OuterConstants constants) {
    const LcgStep step{constants.dwMultiplier, constants.dwIncrement};
    const LcgStep jump = JumpStep(step, kLanes);
    const uint32_t words = (dwLength - 4) / 4;
    uint32_t lanes[kLanes];
    uint32_t s = scalar::LoadKey(pBuffer);
    for (uint32_t r = 0; r < kLanes; ++r)
        lanes[r] = s = step.Apply(s);
    unsigned char* p = pBuffer + 4;
    uint32_t done = 0;
    for (; words - done >= kLanes; done += kLanes, p += 4 * kLanes) {
        for (uint32_t r = 0; r < kLanes; ++r) {
            scalar::StoreWord32(p + 4 * r, scalar::LoadWord32(p + 4 * r) ^ lanes[r]);
            lanes[r] = jump.Apply(lanes[r]);
        }
    }
    scalar::OuterRest(pBuffer, dwLength, constants, done);
}

uint16_t Checksum(const unsigned char* pBuffer, uint32_t dwLength) {
    // The sum has no chain to break: one simple loop, which compilers vectorise by themselves.
    return scalar::SumWords16(pBuffer + 4, (dwLength - 4) / 2);
}

void InnerPass(unsigned char* pBuffer, uint32_t dwLength) {
    const LcgStep step{kInnerMultiplier, kInnerIncrement};
    const LcgStep jump = JumpStep(step, kLanes);
    const uint32_t n = dwLength - 5;
    uint32_t lanes[kLanes];
    uint32_t x = kInnerSeed;
    for (uint32_t r = 0; r < kLanes; ++r)
        lanes[r] = x = step.Apply(x);
    unsigned char* p = pBuffer + 4;
    uint32_t sum = 0;
    uint32_t done = 0;
    // Eight bytes at a time in one 64-bit word; their sum is kept in four 16-bit fields, which
    // are folded into the sum before they can overflow (128 rounds of at most 2 * 255 each).
    constexpr uint64_t kEvenBytes = 0x00FF00FF00FF00FFu;
    constexpr uint32_t kRoundsPerFold = 128;
    while (n - done >= kLanes) {
        uint64_t fields = 0;
        for (uint32_t round = 0; round < kRoundsPerFold && n - done >= kLanes; ++round) {
            uint64_t keystream = 0;
            for (uint32_t r = 0; r < kLanes; ++r) {
                keystream |= static_cast<uint64_t>((lanes[r] >> 16) & 0xFF) << (8 * r);
                lanes[r] = jump.Apply(lanes[r]);
            }
            const uint64_t out = scalar::LoadWord64(p) ^ keystream;
            scalar::StoreWord64(p, out);
            fields += (out & kEvenBytes) + ((out >> 8) & kEvenBytes);
            done += kLanes;
            p += kLanes;
        }
        fields = (fields & 0x0000FFFF0000FFFFu) + ((fields >> 16) & 0x0000FFFF0000FFFFu);
        sum += static_cast<uint32_t>(fields) + static_cast<uint32_t>(fields >> 32);
    }
    scalar::InnerRest(pBuffer, dwLength, done, sum);
}

}  // namespace tessaly::portable
