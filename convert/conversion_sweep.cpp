#include "convert/conversion_sweep.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "convert/codec_lcg.h"
#include "convert/codec_scalar.h"

namespace tessaly {

namespace {

// Bytes a block: the block and its plain copy stay in the second-level cache. A multiple of 4,
// so that blocks begin on the outer layer's words, which begin at offset 4.
constexpr uint32_t kSweepBlock = 64 << 10;

OuterConstants ConstantsOf(Edition edition) {
    return edition == EDITION_EN ? kOuterEn : kOuterTc;
}

}  // namespace

void ConvertInOneSweep(unsigned char* pSave, uint32_t dwLength, Edition from, Edition to,
                       const OuterLayerFit& source,
                       const std::function<void(const unsigned char*, uint32_t)>& plainOut,
                       const CodecPasses& passes) {
    const OuterConstants fromConstants = ConstantsOf(from), toConstants = ConstantsOf(to);
    const LcgStep fromStep = scalar::WordStep(fromConstants),
                  toStep = scalar::WordStep(toConstants);
    const uint32_t tailAt = 4 + (dwLength - 4) / 4 * 4;  // the outer layer's whole words end here
    const uint32_t checkAt = dwLength - 1;

    // The target's middle form is the source's with a fresh check byte, the complement of the
    // payload's sum; its checksum is the source middle form's, with the fresh check byte in place
    // of the old one where the check byte is summed (even lengths).
    const auto checkByte = static_cast<uint8_t>(~source.byPayloadSum);
    uint16_t checksum = source.wChecksum;
    if (dwLength % 2 == 0)
        checksum = static_cast<uint16_t>(checksum + ((checkByte - source.byCheckByte) << 8));

    const uint32_t key = scalar::LoadKey(pSave);
    uint32_t fromState = key, toState = key;
    uint8_t plainSum = 0;
    std::vector<unsigned char> plain(std::min(kSweepBlock, dwLength));
    for (uint32_t at = 0; at < dwLength; at += kSweepBlock) {
        const uint32_t end = std::min(dwLength, at + kSweepBlock);
        const uint32_t wordsAt = std::max(at, 4u);
        const uint32_t words = (std::min(end, tailAt) - wordsAt) / 4;
        unsigned char* pWords = pSave + wordsAt;

        // Stored form of the source to middle form, with the target's check byte.
        passes.pfnOuterWords(pWords, words, fromState, fromConstants);
        fromState = JumpStep(fromStep, words).Apply(fromState);
        if (end == dwLength) {
            scalar::OuterTailBytes(pSave + tailAt, dwLength - tailAt, pSave[2], fromConstants);
            pSave[checkAt] = checkByte;
        }

        // The plain form, from a copy.
        std::memcpy(plain.data(), pSave + at, end - at);
        const uint32_t payloadAt = std::max(at, 4u);
        const uint32_t payloadEnd = std::min(end, checkAt);
        if (payloadEnd > payloadAt)
            plainSum = static_cast<uint8_t>(
                plainSum + passes.pfnInnerBytes(plain.data() + (payloadAt - at),
                                                payloadEnd - payloadAt, payloadAt - 4));
        if (end == dwLength)
            plain[checkAt - at] = static_cast<unsigned char>(~plainSum);
        plainOut(plain.data(), end - at);

        // Middle form to the target's stored form.
        passes.pfnOuterWords(pWords, words, toState, toConstants);
        toState = JumpStep(toStep, words).Apply(toState);
        if (end == dwLength)
            scalar::OuterTailBytes(pSave + tailAt, dwLength - tailAt, pSave[2], toConstants);
    }
    pSave[0] = static_cast<unsigned char>(checksum);
    pSave[1] = static_cast<unsigned char>(checksum >> 8);
}

}  // namespace tessaly
