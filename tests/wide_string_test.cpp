#include <gtest/gtest.h>

#include <string>

#include "platform/wide_string.h"

namespace tessaly {
namespace {

// UTF-8 and UTF-16 of the same texts, written out by hand: ASCII alone, ASCII before and after
// other characters (paths are mostly ASCII with a Chinese folder name somewhere), and a
// character beyond the Basic Multilingual Plane.
struct SameText {
    const char* name;
    std::string utf8;
    WString utf16;
};

TEST(WideString, ConvertsBothWaysAlike) {
    const SameText cases[] = {
        {"empty", "", u""},
        {"ascii", "/home/player/save.dat", u"/home/player/save.dat"},
        {"chinese after ascii", "/saves/\xE7\xB9\x81\xE4\xB8\xAD/a", u"/saves/\u7E41\u4E2D/a"},
        {"chinese first", "\xE7\xB9\x81/x", u"\u7E41/x"},
        {"two-byte after ascii", "caf\xC3\xA9", u"caf\u00E9"},
        {"beyond the plane",
         "a\xF0\x9F\x8E\xAE"
         "b",
         u"a\xD83C\xDFAE"
         u"b"},
    };
    for (const SameText& text : cases) {
        EXPECT_EQ(WideFromUtf8(text.utf8), text.utf16) << text.name;
        EXPECT_EQ(Utf8FromWide(text.utf16), text.utf8) << text.name;
    }
}

TEST(WideString, ReplacesWhatCannotBeConverted) {
    const WString replacement(1, u'\uFFFD');
    // A stray continuation byte and a lead byte cut short, each after ASCII.
    EXPECT_EQ(WideFromUtf8("ab\x80"
                           "c"),
              u"ab" + replacement + u"c");
    EXPECT_EQ(WideFromUtf8("ab\xE7\xB9"), u"ab" + replacement);
    // An unpaired surrogate after ASCII, and one before it.
    EXPECT_EQ(Utf8FromWide(WString(u"ab") + char16_t(0xD800)), "ab\xEF\xBF\xBD");
    EXPECT_EQ(Utf8FromWide(WString(1, char16_t(0xDC00)) + u"z"), "\xEF\xBF\xBDz");
}

}  // namespace
}  // namespace tessaly
