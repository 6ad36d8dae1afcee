// The info text parser: the byte order mark, the scan bound, the record layout with its skipped
// units and blocks, number texts, and texts cut short or too long.
#include <gtest/gtest.h>

#include <memory>

#include "package/info_list.h"

namespace tessaly {
namespace {

using Bytes = std::vector<unsigned char>;

// UTF-16 LE bytes of a text (the byte order mark is written out by each caller).
Bytes Le(const std::u16string& text) {
    Bytes out;
    for (char16_t c : text) {
        out.push_back(static_cast<unsigned char>(c & 0xFF));
        out.push_back(static_cast<unsigned char>(c >> 8));
    }
    return out;
}

// Parses from a heap copy of exactly the bytes, so that a read past them is caught.
int32_t ParseExact(CInfoList& list, const Bytes& bytes) {
    std::unique_ptr<unsigned char[]> copy(new unsigned char[bytes.size() + 1]);
    std::copy(bytes.begin(), bytes.end(), copy.get());
    return list.Parse(copy.get(), static_cast<uint32_t>(bytes.size()));
}

const std::u16string kSep = u"☯";
const std::u16string kNames = u"☯\r\n❁㊔name㊔kind㊔\r\n❁㊣\r\n";
const std::u16string kFifth = u"\r\n❁㊥\r\n";
const std::u16string kSixth = u"\r\n❁㊟\r\n";
const std::u16string kSeventh = u"\r\n❁㊕";

// A record laid out with every marker at the start of a line and CR LF in each skipped pair.
std::u16string Record(const std::u16string& number, const std::u16string& t1,
                      const std::u16string& t4, const std::u16string& t5, const std::u16string& t6,
                      const std::u16string& t7) {
    // Appended piece by piece: GCC 12 warns falsely on a long chain of u16string additions.
    std::u16string r = u"❁☯";
    for (const std::u16string* piece :
         {&number, &kSep, &t1, &kNames, &t4, &kFifth, &t5, &kSixth, &t6, &kSeventh, &t7})
        r += *piece;
    return r + u"❁\r\n";
}

TEST(InfoList, ReadsARecordFieldByField) {
    CInfoList list;
    const std::u16string text =
        u"\uFEFFpreamble, ignored\r\n" +
        Record(u"42", u"Title", u"line 1\r\nline 2", u"B", u"C\r\n", u"Z㊕☯\r\nq") +
        u"trailing text\r\n";
    ASSERT_EQ(ParseExact(list, Le(text)), 1);
    ASSERT_EQ(list.m_nCount, 1);
    ASSERT_EQ(list.m_records.size(), 1u);
    const InfoRecord& r = list.m_records[0];
    EXPECT_EQ(r.nNumber, 42);
    EXPECT_EQ(r.strText1, u"Title");
    EXPECT_EQ(r.strText2, u"name");
    EXPECT_EQ(r.strText3, u"kind");
    EXPECT_EQ(r.strText4, u"line 1\r\nline 2");  // only the CR LF before the marker goes
    EXPECT_EQ(r.strText5, u"B");
    EXPECT_EQ(r.strText6, u"C\r\n");
    EXPECT_EQ(r.strText7, u"Z㊕☯\r\nq");  // token 8 ends only at U+2741
    EXPECT_EQ(list.m_fault, InfoFault::Ok);
}

TEST(InfoList, SkippedUnitsEmptyBlocksAndEmptyTokens) {
    CInfoList list;
    const std::u16string text =
        u"\uFEFF"
        // Blocks on their markers' lines lose two units; comments before the markers are ignored.
        u"❁☯1☯a☯ comment\r\n; another\r\n❁㊔b㊔c㊔ more\r\n❁㊣XYfour\r\n❁㊥PQfive\r\n❁㊟RSsix"
        u"\r\n❁㊕seven❁xx"
        // An empty block; a marker and one CR LF before the next marker does not close a block.
        u"❁☯2☯☯❁㊔㊔㊔❁㊣\r\n\r\n❁㊥\r\n❁㊟\r\nX\r\n❁㊟\r\n\r\n❁㊕❁\r\n"
        // Every token empty.
        u"❁☯☯☯❁㊔㊔㊔❁㊣xx\r\n❁㊥xx\r\n❁㊟xx\r\n❁㊕❁xx"
        u"padding for the bound";
    ASSERT_EQ(ParseExact(list, Le(text)), 1);
    ASSERT_EQ(list.m_nCount, 3);
    const InfoRecord& a = list.m_records[0];
    EXPECT_EQ(a.nNumber, 1);
    EXPECT_EQ(a.strText1, u"a");
    EXPECT_EQ(a.strText2, u"b");
    EXPECT_EQ(a.strText3, u"c");
    EXPECT_EQ(a.strText4, u"four");
    EXPECT_EQ(a.strText5, u"five");
    EXPECT_EQ(a.strText6, u"six");
    EXPECT_EQ(a.strText7, u"seven");
    const InfoRecord& b = list.m_records[1];
    EXPECT_EQ(b.nNumber, 2);
    EXPECT_EQ(b.strText4, u"");
    EXPECT_EQ(b.strText5, u"❁㊟\r\nX");
    EXPECT_EQ(b.strText6, u"");
    const InfoRecord& c = list.m_records[2];
    EXPECT_EQ(c.nNumber, 0);
    for (const std::u16string* t : {&c.strText1, &c.strText2, &c.strText3, &c.strText4, &c.strText5,
                                    &c.strText6, &c.strText7})
        EXPECT_EQ(*t, u"");
}

TEST(InfoList, ZeroUnitCutsTheField) {
    CInfoList list;
    const std::u16string text =
        u"\uFEFF" +
        Record(u"7", std::u16string(u"ab\0cd", 5), std::u16string(u"x\0y", 3), u"", u"", u"") +
        u"padding";
    ASSERT_EQ(ParseExact(list, Le(text)), 1);
    ASSERT_EQ(list.m_nCount, 1);
    EXPECT_EQ(list.m_records[0].strText1, u"ab");
    EXPECT_EQ(list.m_records[0].strText4, u"x");
}

TEST(InfoList, NumberTexts) {
    const std::pair<std::u16string, int32_t> cases[] = {
        {u"17", 17}, {u"-17", -17}, {u"12ab", 12}, {u"007", 7},
        {u"-0", 0},  {u"a12", 0},   {u"-", 0},     {u"--5", 0},
        {u"+5", 0},  {u" 5", 0},    {u"", 0},      {u"2147483647", 2147483647},
    };
    for (const auto& [number, value] : cases) {
        CInfoList list;
        ASSERT_EQ(
            ParseExact(list, Le(u"\uFEFF" + Record(number, u"", u"", u"", u"", u"") + u"pad")), 1);
        ASSERT_EQ(list.m_nCount, 1);
        EXPECT_EQ(list.m_records[0].nNumber, value) << Utf8FromWide(number);
        EXPECT_EQ(InfoNumberFromText(number.c_str()), value);
    }
}

TEST(InfoList, ByteOrderMarkDecidesAndFailureKeepsTheList) {
    CInfoList list;
    ASSERT_EQ(ParseExact(list, Le(u"\uFEFF" + Record(u"1", u"kept", u"", u"", u"", u"") + u"pad")),
              1);
    const std::vector<Bytes> refused = {
        {}, {0xFF}, {0xFE, 0xFF, 0x41, 0x27, 0x2F, 0x26}, Le(u"no mark at all, no mark at all")};
    for (const Bytes& text : refused) {
        EXPECT_EQ(ParseExact(list, text), 0);
        EXPECT_EQ(list.m_fault, InfoFault::NoByteOrderMark);
        ASSERT_EQ(list.m_nCount, 1);
        EXPECT_EQ(list.m_records[0].strText1, u"kept");
    }
    // A second text replaces the first: positions start again at 0.
    ASSERT_EQ(ParseExact(list, Le(u"\uFEFF" + Record(u"5", u"new", u"", u"", u"", u"") +
                                  Record(u"6", u"newer", u"", u"", u"", u"") + u"pad")),
              1);
    ASSERT_EQ(list.m_nCount, 2);
    EXPECT_EQ(list.m_records[0].strText1, u"new");
    // A byte order mark and nothing else, and a text of exactly 16 bytes: no records, result 1.
    for (const std::u16string& text :
         {std::u16string(u"\uFEFF"), std::u16string(u"\uFEFF❁☯1☯2☯❁")}) {
        EXPECT_EQ(ParseExact(list, Le(text)), 1);
        EXPECT_EQ(list.m_nCount, 0);
        EXPECT_TRUE(list.m_records.empty());
    }
}

TEST(InfoList, MarkersAtOddOffsetsAndPastTheScanBoundAreNotRecords) {
    const Bytes record = Le(Record(u"1", u"t", u"", u"", u"", u"") + u"padding");
    CInfoList list;
    Bytes odd = {0xFF, 0xFE, 0x20};
    odd.insert(odd.end(), record.begin(), record.end());
    EXPECT_EQ(ParseExact(list, odd), 1);
    EXPECT_EQ(list.m_nCount, 0);

    // A record start at byte offset length - 16 is not looked at; at length - 18 it is, and
    // since no record fits in 18 bytes it is then an unfinished record.
    for (size_t after : {12u, 14u}) {
        Bytes text = Le(u"\uFEFFabc❁☯");
        text.resize(text.size() + after, 0x20);
        const bool bLooked = after == 14;
        EXPECT_EQ(ParseExact(list, text), bLooked ? 0 : 1) << after;
        EXPECT_EQ(list.m_fault, bLooked ? InfoFault::RecordUnfinished : InfoFault::Ok);
        EXPECT_EQ(list.m_nCount, 0);
    }
}

TEST(InfoList, TextCutAnywhereKeepsTheRecordsBeforeTheCut) {
    const Bytes first = Le(u"\uFEFF" + Record(u"1", u"first", u"a", u"b", u"c", u"d"));
    const Bytes full = Le(u"\uFEFF" + Record(u"1", u"first", u"a", u"b", u"c", u"d") +
                          Record(u"2", u"second", u"e\r\nf", u"g", u"h", u"i"));
    const size_t secondStart = first.size();
    for (size_t length = secondStart; length <= full.size(); ++length) {
        SCOPED_TRACE(length);
        CInfoList list;
        const int32_t result =
            ParseExact(list, Bytes(full.begin(), full.begin() + static_cast<long>(length)));
        const bool bComplete = length == full.size();
        const bool bLooked = secondStart + 16 < length;
        EXPECT_EQ(result, bComplete || !bLooked ? 1 : 0);
        EXPECT_EQ(list.m_nCount, bComplete ? 2 : 1);
        EXPECT_EQ(list.m_records.size(), static_cast<size_t>(list.m_nCount));
        EXPECT_EQ(list.m_records[0].strText1, u"first");
    }
}

TEST(InfoList, TokenLongerThanTheBufferIsRefused) {
    for (size_t units : {131071u, 131072u}) {
        CInfoList list;
        const std::u16string text = u"\uFEFF" + Record(u"1", u"short", u"", u"", u"", u"") +
                                    Record(u"2", std::u16string(units, u'w'), u"", u"", u"", u"") +
                                    u"padding";
        const bool bFits = units == 131071u;
        EXPECT_EQ(ParseExact(list, Le(text)), bFits ? 1 : 0);
        EXPECT_EQ(list.m_fault, bFits ? InfoFault::Ok : InfoFault::TokenTooLong);
        ASSERT_EQ(list.m_nCount, bFits ? 2 : 1);
        if (bFits) {
            EXPECT_EQ(list.m_records[1].strText1.size(), 131071u);
        }
    }
}

}  // namespace
}  // namespace tessaly
