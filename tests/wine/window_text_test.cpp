// The window's text templates: numbered places filled in one pass.
#include "winui/window_text.h"

#include <gtest/gtest.h>

namespace {

using tessaly::WString;

TEST(WindowText, FormatTextFillsNumberedPlacesInOnePass) {
    const struct {
        const char16_t* szTemplate;
        std::initializer_list<WString> args;
        const char16_t* szExpected;
    } cases[] = {
        {u"%2 then %1", {u"a", u"b"}, u"b then a"},
        {u"%1 twice %1", {u"x"}, u"x twice x"},
        // A "%" in an argument is not read as a place.
        {u"file %1 is %2", {u"100%1.dat", u"gone"}, u"file 100%1.dat is gone"},
        // A place without its argument is left empty; a "%" without a digit stays.
        {u"%3 at 50% and %0 end%", {u"a"}, u" at 50% and %0 end%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(tessaly::Utf8FromWide(c.szTemplate));
        EXPECT_EQ(winui::FormatText(c.szTemplate, c.args), c.szExpected);
    }
}

}  // namespace
