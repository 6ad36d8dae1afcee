#include "convert/save_check.h"

#include <algorithm>
#include <cstring>

#include "convert/codec/codec_lcg.h"
#include "convert/codec/codec_scalar.h"

namespace tessaly {

namespace {

// Words handed to the passes at a time: both editions' layers are removed from a block while it
// is in the processor's first-level cache.
constexpr uint32_t kBlockWords = 4096;

}  // namespace

size_t SaveCheck::WholeFits() const {
    size_t whole = 0;
    for (const OuterLayerFit& fit : fits)
        whole += fit.Whole() ? 1 : 0;
    return whole;
}

CSaveCheckStream::CSaveCheckStream(uint32_t dwLength, const CodecPasses& passes)
    : m_passes(passes),
      m_dwLength(dwLength),
      m_dwEndAt(4 + 4 * std::max<uint32_t>((dwLength - 4) / 4, 1) - 4) {
    for (const EditionFacts& edition : kEditions)
        m_layers[edition.id] = {edition.outer, 0, 0, 0};
}

void CSaveCheckStream::TakeWords(const unsigned char* pWords, uint32_t nWords) {
    while (nWords > 0) {
        const uint32_t block = std::min(nWords, kBlockWords);
        for (Layer& layer : m_layers) {
            const MiddleSums sums =
                m_passes.pfnOuterSums(pWords, block, layer.dwState, layer.constants);
            layer.wWords = static_cast<uint16_t>(layer.wWords + sums.wWords);
            layer.byBytes = static_cast<uint8_t>(layer.byBytes + sums.byBytes);
            layer.dwState = JumpStep(scalar::WordStep(layer.constants), block).Apply(layer.dwState);
        }
        pWords += 4 * block;
        nWords -= block;
    }
}

void CSaveCheckStream::Take(const unsigned char* pBytes, uint32_t nCount) {
    while (nCount > 0) {
        uint32_t used = 0;
        if (m_dwTaken < 4) {
            used = std::min(nCount, 4 - m_dwTaken);
            std::memcpy(m_head + m_dwTaken, pBytes, used);
            if (m_dwTaken + used == 4)
                for (Layer& layer : m_layers)
                    layer.dwState = scalar::LoadKey(m_head);
        } else if (m_dwTaken < m_dwEndAt) {
            const uint32_t body = std::min(nCount, m_dwEndAt - m_dwTaken);
            if (m_nPartial > 0 || body < 4) {
                // A word cut between two pieces is put together first.
                used = std::min(body, 4 - m_nPartial);
                std::memcpy(m_partial + m_nPartial, pBytes, used);
                m_nPartial += used;
                if (m_nPartial == 4) {
                    TakeWords(m_partial, 1);
                    m_nPartial = 0;
                }
            } else {
                used = body / 4 * 4;
                TakeWords(pBytes, used / 4);
            }
        } else {
            used = std::min(nCount, m_dwLength - m_dwTaken);
            std::memcpy(m_end + (m_dwTaken - m_dwEndAt), pBytes, used);
        }
        m_dwTaken += used;
        pBytes += used;
        nCount -= used;
    }
}

OuterLayerFit CSaveCheckStream::FitOf(const Layer& layer) const {
    // The bytes held back, their layer removed: the last whole word (when there is one) with the
    // word keystream, the tail with the byte keystream.
    const uint32_t words = (m_dwLength - 4) / 4;
    const uint32_t tailAt = 4 + 4 * words;
    unsigned char middle[8];
    std::memcpy(middle, m_end, m_dwLength - m_dwEndAt);
    if (m_dwEndAt < tailAt)
        scalar::OuterWords(middle, 1, layer.dwState, scalar::WordStep(layer.constants));
    scalar::OuterTailBytes(middle + (tailAt - m_dwEndAt), m_dwLength - tailAt, m_head[2],
                           layer.constants);

    // The checksum sums the 16-bit words below 4 + 2 * ((L - 4) / 2); the payload ends before the
    // check byte.
    uint32_t checksum = layer.wWords;
    uint32_t payload = layer.byBytes;
    const uint32_t wordsEnd = 4 + (m_dwLength - 4) / 2 * 2;
    for (uint32_t at = m_dwEndAt; at + 2 <= wordsEnd; at += 2)
        checksum += middle[at - m_dwEndAt] | (middle[at - m_dwEndAt + 1] << 8);
    for (uint32_t at = m_dwEndAt; at + 1 < m_dwLength; ++at)
        payload += middle[at - m_dwEndAt];

    OuterLayerFit fit;
    fit.wChecksum = static_cast<uint16_t>(checksum);
    fit.byPayloadSum = static_cast<uint8_t>(payload);
    fit.byCheckByte = middle[m_dwLength - 1 - m_dwEndAt];
    fit.bChecksum = (m_head[0] | (m_head[1] << 8)) == fit.wChecksum;
    fit.bCheckByte = fit.byCheckByte == static_cast<uint8_t>(~fit.byPayloadSum);
    return fit;
}

SaveCheck CSaveCheckStream::Result() const {
    SaveCheck check;
    check.dwLength = m_dwLength;
    check.wKey = static_cast<uint16_t>(scalar::LoadKey(m_head));
    for (const EditionFacts& edition : kEditions)
        check.fits[edition.id] = FitOf(m_layers[edition.id]);
    if (check.WholeFits() == 1) {
        for (const EditionFacts& edition : kEditions) {
            if (check.fits[edition.id].Whole())
                check.edition = AsChecked(edition.id);
        }
    }
    return check;
}

SaveCheck CheckSave(const unsigned char* pSave, uint32_t dwLength) {
    CSaveCheckStream stream(dwLength);
    stream.Take(pSave, dwLength);
    return stream.Result();
}

}  // namespace tessaly
