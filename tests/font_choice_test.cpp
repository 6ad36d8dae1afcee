// The choice of the font that shows a window's Chinese texts where the dialogs' own font cannot.
#include "winui/font_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using winui::FontCandidate;

// The rows pit the rules against each other in order: coverage first, then Windows' UI fonts in
// their own order, then proportional over fixed pitch, then name. So 41 characters beat the 40 of
// a preferred font, and a font covering 0 is not chosen even when nothing else is there.
TEST(FontChoice, TakesTheFontThatCoversMostThenWindowsUiFontsProportionalAndByName) {
    const struct {
        const char* what;
        std::vector<FontCandidate> candidates;
        const char16_t* chosen;  // null: none
    } cases[] = {
        {"no font at all", {}, nullptr},
        {"no font has a single character",
         {{u"DejaVu Sans", false, 0}, {u"DejaVu Sans Mono", true, 0}},
         nullptr},
        {"a partial font is better than none",
         {{u"DejaVu Sans", false, 0}, {u"IPAGothic", true, 3}},
         u"IPAGothic"},
        {"coverage before preference",
         {{u"Microsoft YaHei UI", false, 40}, {u"WenQuanYi Micro Hei", false, 41}},
         u"WenQuanYi Micro Hei"},
        {"Windows' UI fonts first among equals",
         {{u"Noto Sans CJK SC", false, 41},
          {u"SimSun", false, 41},
          {u"Microsoft YaHei UI", false, 41}},
         u"Microsoft YaHei UI"},
        {"Windows' UI fonts in their order",
         {{u"MS UI Gothic", false, 41},
          {u"SimSun", false, 41},
          {u"Microsoft JhengHei UI", false, 41}},
         u"Microsoft JhengHei UI"},
        {"a preferred fixed-pitch font before another proportional one",
         {{u"AR PL UMing CN", false, 41}, {u"NSimSun", true, 41}},
         u"NSimSun"},
        {"proportional before fixed pitch",
         {{u"WenQuanYi Micro Hei Mono", true, 41}, {u"WenQuanYi Micro Hei", false, 41}},
         u"WenQuanYi Micro Hei"},
        {"then by name",
         {{u"Noto Sans CJK TC", false, 41}, {u"Noto Sans CJK SC", false, 41}},
         u"Noto Sans CJK SC"},
    };
    for (const auto& c : cases) {
        const auto chosen = winui::ChooseFont(c.candidates);
        // A row without a face expects an empty result, which must not be dereferenced below.
        if (!c.chosen) {
            EXPECT_FALSE(chosen) << c.what;
            continue;
        }
        ASSERT_TRUE(chosen) << c.what;
        // The result is an index into the row's candidates, so the face is looked up there.
        EXPECT_EQ(c.candidates[*chosen].strFace, c.chosen) << c.what;
    }
}

// The expected string is in code point order, not order of appearance: 《 comes from the second
// text yet stands first, and 转, twice in the first text, appears once.
TEST(FontChoice, MeasuresTheTextsDistinctCjkCharactersOnly) {
    // 《 U+300A, 》 U+300B, 换 U+6362, 转 U+8F6C, 한 U+D55C, ！ U+FF01; not … U+2026 or é U+00E9.
    EXPECT_EQ(winui::CjkCharacters({u"转换 OK 转！", u"《Vantarra》…", u"é한"}), u"《》换转한！");
    EXPECT_EQ(winui::CjkCharacters({u"Tessaly … é", u""}), u"");
}

}  // namespace
