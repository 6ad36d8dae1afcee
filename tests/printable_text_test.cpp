// Names from files made printable: every control character escaped, everything else as UTF-8.
#include <gtest/gtest.h>

#include "texts/printable_text.h"

namespace tessaly {
namespace {

TEST(PrintableText, EscapesControlsAndKeepsTheRest) {
    const std::pair<WString, std::string> cases[] = {
        {u"dlluse.txt", "dlluse.txt"},
        {u"", ""},
        {u"a\tb\nc\rd", "a\\tb\\nc\\rd"},
        {u"\x1b[2J\x1b]0;title\x07", "\\u001b[2J\\u001b]0;title\\u0007"},
        {WString(u"nul\0byte", 8), "nul\\u0000byte"},
        {u"\x7f\x80\x85\x9b\x9f\xa0", "\\u007f\\u0080\\u0085\\u009b\\u009f\xc2\xa0"},
        // Bidirectional controls and line separators: they reorder or break a row as shown.
        {u"a\u202eb\u2066c\u2069\u200e\u200f", "a\\u202eb\\u2066c\\u2069\\u200e\\u200f"},
        {u"\u2028\u2029\u2027\u2030", "\\u2028\\u2029\xe2\x80\xa7\xe2\x80\xb0"},
        // Backslashes separate folders in names: kept as they are.
        {u"数据\\说明.txt", "\xe6\x95\xb0\xe6\x8d\xae\\\xe8\xaf\xb4\xe6\x98\x8e.txt"},
        // A pair of surrogates is one character; a lone one is shown by its value.
        {u"\xd83d\xde00", "\xf0\x9f\x98\x80"},
        {u"x\xd800y\xdc00", "x\\ud800y\\udc00"},
        {u"\xde00\xd83d", "\\ude00\\ud83d"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(PrintableText(text), expected) << expected;
}

}  // namespace
}  // namespace tessaly
