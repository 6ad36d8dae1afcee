// The info text: UTF-16 records of a number and seven texts, cut apart by marker pairs.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/wide_string.h"

namespace tessaly {

// The lead unit of every marker and the units that follow it.
constexpr char16_t kInfoLead = 0x2741;
constexpr char16_t kInfoRecordStart = 0x262F;
constexpr char16_t kInfoName = 0x3294;
constexpr char16_t kInfoOpenBlock = 0x32A3;
constexpr char16_t kInfoSecondBlock = 0x32A5;
constexpr char16_t kInfoThirdBlock = 0x329F;
constexpr char16_t kInfoLastToken = 0x3295;
constexpr char16_t kInfoByteOrderMark = 0xFEFF;

// A token and its terminating zero fit in this many code units.
constexpr uint32_t kInfoTokenUnits = 131072;

// One record of the info text.
struct InfoRecord {
    int32_t nNumber = 0;
    WString strText1, strText2, strText3, strText4, strText5, strText6, strText7;
};

// Why the last Parse did not read the text whole.
enum class InfoFault {
    Ok,
    NoByteOrderMark,
    RecordUnfinished,
    TokenTooLong,
};

// The records of one info text, in the order of the text.
class CInfoList {
  public:
    // Replaces the list by the records of a UTF-16 LE text of dwLength bytes. 1 when the text is
    // read whole; 0 when it does not start with U+FEFF (the list is then untouched) or when a
    // record does not end within the length or holds a token too long for the token buffer (the
    // list then holds the records completed before it; m_fault says which).
    int32_t Parse(const void* pText, uint32_t dwLength);

    // Each assigns one text of the last record; without records they do nothing.
    void SetLastText1(WString strText);
    void SetLastText2(WString strText);
    void SetLastText3(WString strText);
    void SetLastText4(WString strText);
    void SetLastText5(WString strText);
    void SetLastText6(WString strText);
    void SetLastText7(WString strText);

    int32_t m_nCount = 0;
    std::vector<InfoRecord> m_records;
    InfoFault m_fault = InfoFault::Ok;

  private:
    InfoRecord* Last();
};

// The number text as Windows' StrToIntW reads it: an optional minus sign, then decimal digits up
// to the first other unit; anything else gives 0. Values beyond 32 bits wrap around.
int32_t InfoNumberFromText(const char16_t* pText);

}  // namespace tessaly
