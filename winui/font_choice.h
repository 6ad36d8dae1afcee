// Which installed font shows a window's Chinese, Japanese or Korean texts when the dialogs' own
// font cannot: portable, so that the rule is tested apart from the fonts of any one system.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/wide_string.h"

namespace winui {

// One installed font family and how many of the texts' characters it has glyphs for.
struct FontCandidate {
    tessaly::WString strFace;
    bool bFixedPitch = false;
    size_t nCovered = 0;
};

// Windows' own CJK UI fonts, in the order they are preferred among fonts that cover as much.
const std::vector<tessaly::WString>& PreferredCjkFaces();

// True for a character of the CJK scripts (radicals, punctuation, kana, ideographs, hangul,
// compatibility and full-width forms): the characters a Latin font lacks.
bool IsCjkCharacter(char16_t ch);

// The distinct CJK characters of the texts, in code order.
tessaly::WString CjkCharacters(const std::vector<tessaly::WString>& texts);

// The position of the candidate to use: the one that covers the most characters; of those that
// cover as many, a font of PreferredCjkFaces (in its order), then a proportional font before a
// fixed-pitch one, then the first by name. None when no candidate covers a single character.
std::optional<size_t> ChooseFont(const std::vector<FontCandidate>& candidates);

}  // namespace winui
