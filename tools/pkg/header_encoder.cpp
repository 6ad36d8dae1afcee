#include "tools/pkg/header_encoder.h"

#include <algorithm>
#include <cstdint>

#include "package/entry_header.h"

namespace tessaly::pkg {

namespace {

constexpr uint32_t kSize = kEntryHeaderSize;

// Greedy: at each position the longer of a run and a back-reference, else a literal byte.
class HeaderEncoder {
  public:
    explicit HeaderEncoder(const unsigned char* pHeader) : m_p(pHeader) {}

    std::vector<unsigned char> Encode() {
        uint32_t pos = 0;
        while (pos < kSize) {
            const uint32_t run = Fit(pos, RunAt(pos), kHeaderMinRun);
            uint32_t distance = 0;
            const uint32_t match = Fit(pos, MatchAt(pos, &distance), kHeaderMinMatch);
            if (run != 0 && run >= match) {
                FlushLiteral(pos);
                const uint32_t code = run - kHeaderMinRun;
                m_out.push_back(static_cast<unsigned char>(kHeaderOpRun | code >> 8));
                m_out.push_back(static_cast<unsigned char>(code & 0xFF));
                m_out.push_back(m_p[pos]);
                pos += run;
            } else if (match != 0) {
                FlushLiteral(pos);
                const uint32_t code = distance - 1;
                m_out.push_back(static_cast<unsigned char>(
                    kHeaderOpBackReference | (match - kHeaderMinMatch) << 3 | code >> 8));
                m_out.push_back(static_cast<unsigned char>(code & 0xFF));
                pos += match;
            } else {
                if (m_literalStart == kNone)
                    m_literalStart = pos;
                ++pos;
                if (pos - m_literalStart == kHeaderMaxLiteral) {
                    // No operation may end at 4095: see Fit.
                    const bool bHoldBack = pos == kSize - 1;
                    FlushLiteral(bHoldBack ? pos - 1 : pos);
                    if (bHoldBack)
                        m_literalStart = pos - 1;
                }
            }
        }
        FlushLiteral(kSize);
        return m_out;
    }

  private:
    static constexpr uint32_t kNone = UINT32_MAX;

    // Shortens an operation of `length` so that it does not end at 4095, where the decoder stops
    // reading: an operation after it would be counted in the header but never read, and the last
    // byte would be left zero. 0 when the operation is then below `minimum`.
    static uint32_t Fit(uint32_t pos, uint32_t length, uint32_t minimum) {
        if (length != 0 && pos + length == kSize - 1)
            --length;
        return length >= minimum ? length : 0;
    }

    uint32_t RunAt(uint32_t pos) const {
        const uint32_t limit = std::min(kHeaderMaxRun, kSize - pos);
        uint32_t n = 1;
        while (n < limit && m_p[pos + n] == m_p[pos])
            ++n;
        return n >= kHeaderMinRun ? n : 0;
    }

    uint32_t MatchAt(uint32_t pos, uint32_t* pDistance) const {
        const uint32_t limit = std::min(kHeaderMaxMatch, kSize - pos);
        uint32_t best = 0;
        for (uint32_t d = 1; d <= std::min(pos, kHeaderMaxDistance) && best < limit; ++d) {
            uint32_t n = 0;
            while (n < limit && m_p[pos + n] == m_p[pos - d + n])
                ++n;
            if (n > best) {
                best = n;
                *pDistance = d;
            }
        }
        return best >= kHeaderMinMatch ? best : 0;
    }

    void FlushLiteral(uint32_t end) {
        if (m_literalStart == kNone)
            return;
        for (uint32_t at = m_literalStart; at < end;) {
            const uint32_t n = std::min(kHeaderMaxLiteral, end - at);
            m_out.push_back(static_cast<unsigned char>(n));
            m_out.insert(m_out.end(), m_p + at, m_p + at + n);
            at += n;
        }
        m_literalStart = kNone;
    }

    const unsigned char* m_p;
    uint32_t m_literalStart = kNone;
    std::vector<unsigned char> m_out;
};

}  // namespace

std::vector<unsigned char> EncodeEntryHeader(const unsigned char* pHeader) {
    return HeaderEncoder(pHeader).Encode();
}

}  // namespace tessaly::pkg
