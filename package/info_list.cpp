#include "package/info_list.h"

#include <memory>

namespace tessaly {

namespace {

constexpr char16_t kCr = 0x000D;
constexpr char16_t kLf = 0x000A;

// Reads the text's code units and gathers tokens; every read is bounded by the text's length.
class InfoScanner {
  public:
    InfoScanner(const unsigned char* pText, uint32_t nUnits, char16_t* pToken)
        : m_pText(pText), m_nUnits(nUnits), m_pToken(pToken) {}

    char16_t Unit(uint32_t i) const {
        return static_cast<char16_t>(m_pText[2 * i] | m_pText[2 * i + 1] << 8);
    }
    bool PairAt(uint32_t i, char16_t second) const {
        return i + 1 < m_nUnits && Unit(i) == kInfoLead && Unit(i + 1) == second;
    }
    bool BlockEndAt(uint32_t i, char16_t second) const {
        return i + 3 < m_nUnits && Unit(i) == kCr && Unit(i + 1) == kLf && PairAt(i + 2, second);
    }

    // Moves to the next marker pair lead, second; false when the text ends first.
    bool SkipTo(char16_t second) {
        while (m_pos < m_nUnits && !PairAt(m_pos, second))
            ++m_pos;
        return m_pos < m_nUnits;
    }

    // Gathers units up to the first single unit `end`, or up to CR LF lead `end` when
    // bBlock; the position then stands on the ending. False when no ending comes.
    bool Gather(char16_t end, bool bBlock, WString* pText) {
        uint32_t n = 0;
        for (;;) {
            if (m_pos >= m_nUnits) {
                m_fault = InfoFault::RecordUnfinished;
                return false;
            }
            if (bBlock ? BlockEndAt(m_pos, end) : Unit(m_pos) == end)
                break;
            if (n + 1 >= kInfoTokenUnits) {
                m_fault = InfoFault::TokenTooLong;
                return false;
            }
            m_pToken[n++] = Unit(m_pos++);
        }
        m_pToken[n] = 0;
        // A zero unit inside the token cuts the text there.
        *pText = WString(m_pToken);
        return true;
    }

    bool Skip(uint32_t nUnits) {
        m_pos += nUnits;
        if (m_pos <= m_nUnits)
            return true;
        m_fault = InfoFault::RecordUnfinished;
        return false;
    }

    const unsigned char* m_pText;
    uint32_t m_nUnits;
    char16_t* m_pToken;
    uint32_t m_pos = 0;
    InfoFault m_fault = InfoFault::Ok;
};

}  // namespace

int32_t InfoNumberFromText(const char16_t* pText) {
    bool bNegative = false;
    if (*pText == u'-') {
        bNegative = true;
        ++pText;
    }
    uint32_t value = 0;
    for (; *pText >= u'0' && *pText <= u'9'; ++pText)
        value = value * 10 + static_cast<uint32_t>(*pText - u'0');
    if (bNegative)
        value = 0u - value;
    return static_cast<int32_t>(value);
}

InfoRecord* CInfoList::Last() {
    return m_records.empty() ? nullptr : &m_records.back();
}

void CInfoList::SetLastText1(WString strText) {
    if (InfoRecord* p = Last())
        p->strText1 = std::move(strText);
}
void CInfoList::SetLastText2(WString strText) {
    if (InfoRecord* p = Last())
        p->strText2 = std::move(strText);
}
void CInfoList::SetLastText3(WString strText) {
    if (InfoRecord* p = Last())
        p->strText3 = std::move(strText);
}
void CInfoList::SetLastText4(WString strText) {
    if (InfoRecord* p = Last())
        p->strText4 = std::move(strText);
}
void CInfoList::SetLastText5(WString strText) {
    if (InfoRecord* p = Last())
        p->strText5 = std::move(strText);
}
void CInfoList::SetLastText6(WString strText) {
    if (InfoRecord* p = Last())
        p->strText6 = std::move(strText);
}
void CInfoList::SetLastText7(WString strText) {
    if (InfoRecord* p = Last())
        p->strText7 = std::move(strText);
}

int32_t CInfoList::Parse(const void* pText, uint32_t dwLength) {
    const auto* bytes = static_cast<const unsigned char*>(pText);
    if (dwLength < 2 || (bytes[0] | bytes[1] << 8) != kInfoByteOrderMark) {
        m_fault = InfoFault::NoByteOrderMark;
        return 0;
    }
    m_records.clear();
    m_nCount = 0;
    m_fault = InfoFault::Ok;

    // One buffer for every token of this text, so nothing is allocated per unit.
    std::unique_ptr<char16_t[]> token(new char16_t[kInfoTokenUnits]);
    InfoScanner s(bytes, dwLength / 2, token.get());
    // A record may start only below the scan bound; a text under 16 bytes has no such position.
    const uint32_t bound = dwLength >= 16 ? dwLength - 16 : 0;
    WString text;
    while (2 * uint64_t{s.m_pos} < bound) {
        if (!s.PairAt(s.m_pos, kInfoRecordStart)) {
            ++s.m_pos;
            continue;
        }
        s.m_pos += 2;
        if (!s.Gather(kInfoRecordStart, false, &text))
            break;
        m_records.emplace_back();
        ++m_nCount;
        m_records.back().nNumber = InfoNumberFromText(text.c_str());

        const bool bDone =
            s.Skip(1) && s.Gather(kInfoRecordStart, false, &text) &&
            (SetLastText1(text), s.SkipTo(kInfoName)) && s.Skip(2) &&
            s.Gather(kInfoName, false, &text) && (SetLastText2(text), s.Skip(1)) &&
            s.Gather(kInfoName, false, &text) && (SetLastText3(text), s.SkipTo(kInfoOpenBlock)) &&
            s.Skip(4) && s.Gather(kInfoSecondBlock, true, &text) &&
            (SetLastText4(text), s.Skip(6)) && s.Gather(kInfoThirdBlock, true, &text) &&
            (SetLastText5(text), s.Skip(6)) && s.Gather(kInfoLastToken, true, &text) &&
            (SetLastText6(text), s.Skip(4)) && s.Gather(kInfoLead, false, &text) &&
            (SetLastText7(text), s.Skip(3));
        if (!bDone) {
            // An unfinished record is dropped rather than kept with texts it never reached.
            if (s.m_fault == InfoFault::Ok)
                s.m_fault = InfoFault::RecordUnfinished;
            m_records.pop_back();
            --m_nCount;
            break;
        }
    }
    m_fault = s.m_fault;
    return m_fault == InfoFault::Ok ? 1 : 0;
}

}  // namespace tessaly
