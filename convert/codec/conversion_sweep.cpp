#include "convert/codec/conversion_sweep.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "convert/codec/codec_lcg.h"
#include "convert/codec/codec_scalar.h"

namespace tessaly {

namespace {

// Bytes a block: the block and its plain copy stay in the second-level cache. A multiple of 4,
// so that blocks begin on the outer layer's words, which begin at offset 4.
constexpr uint32_t kSweepBlock = 64 << 10;

}  // namespace

void ConvertInOneSweep(unsigned char* pSave, uint32_t dwLength, Edition from, Edition to,
                       const OuterLayerFit& source, const PlainFormOut& plainOut,
                       const StoredFormOut& targetOut, const CodecPasses& passes) {
    const OuterConstants fromConstants = FactsOf(from).outer, toConstants = FactsOf(to).outer;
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
        checksum = static_cast<uint16_t>(
            checksum + (static_cast<uint32_t>(checkByte - source.byCheckByte) << 8));

    const uint32_t key = scalar::LoadKey(pSave);
    // The whole words before the check byte go through the passes' one-pass conversion; the few
    // bytes after them are done by the pieces, the check bytes by hand.
    const uint32_t fusedEnd = 4 + (dwLength - 5) / 4 * 4;
    uint8_t plainSum = 0;
    std::vector<unsigned char> plain(std::min(kSweepBlock, dwLength));
    for (uint32_t at = 0; at < dwLength; at += kSweepBlock) {
        const uint32_t end = std::min(dwLength, at + kSweepBlock);
        if (at < 4) {
            // The plain form keeps the source's first words; the target's checksum is known
            // already, so the first block is final once the sweep has passed it.
            std::memcpy(plain.data(), pSave, 4);
            pSave[0] = static_cast<unsigned char>(checksum);
            pSave[1] = static_cast<unsigned char>(checksum >> 8);
        }
        const uint32_t wordsAt = std::max(at, 4u);
        const uint32_t wordsEnd = std::min(end, fusedEnd);
        plainSum = static_cast<uint8_t>(
            plainSum + passes.pfnConvertWords(pSave + wordsAt, plain.data() + (wordsAt - at),
                                              (wordsEnd - wordsAt) / 4, (wordsAt - 4) / 4, key,
                                              fromConstants, toConstants));
        if (end == dwLength) {
            // The last whole word (when the check byte is in it) and the tail: the source's
            // layer off, the target's check byte in, the plain form by the inner pass, then the
            // target's layer on.
            unsigned char* pRest = pSave + fusedEnd;
            const uint32_t restWords = (tailAt - fusedEnd) / 4;
            const uint32_t wordIndex = (fusedEnd - 4) / 4;
            passes.pfnOuterWords(pRest, restWords, JumpStep(fromStep, wordIndex).Apply(key),
                                 fromConstants);
            scalar::OuterTailBytes(pSave + tailAt, dwLength - tailAt, pSave[2], fromConstants);
            pSave[checkAt] = checkByte;
            unsigned char* pPlainRest = plain.data() + (fusedEnd - at);
            std::memcpy(pPlainRest, pRest, dwLength - fusedEnd);
            plainSum = static_cast<uint8_t>(
                plainSum + passes.pfnInnerBytes(pPlainRest, checkAt - fusedEnd, fusedEnd - 4));
            plain[checkAt - at] = static_cast<unsigned char>(~plainSum);
            passes.pfnOuterWords(pRest, restWords, JumpStep(toStep, wordIndex).Apply(key),
                                 toConstants);
            scalar::OuterTailBytes(pSave + tailAt, dwLength - tailAt, pSave[2], toConstants);
        }
        plainOut.take(plain.data(), end - at);
        targetOut.take(pSave + at, end - at);
    }
}

}  // namespace tessaly
