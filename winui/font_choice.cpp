#include "winui/font_choice.h"

#include <algorithm>
#include <tuple>

namespace winui {

namespace {

// The place of a face in PreferredCjkFaces, or the list's length for any other face.
size_t PreferenceRank(const tessaly::WString& strFace) {
    const auto& faces = PreferredCjkFaces();
    return static_cast<size_t>(std::find(faces.begin(), faces.end(), strFace) - faces.begin());
}

}  // namespace

const std::vector<tessaly::WString>& PreferredCjkFaces() {
    // The fonts that Windows links its own UI fonts to for Chinese, then Japanese and Korean.
    static const std::vector<tessaly::WString> faces = {
        u"Microsoft YaHei UI",
        u"Microsoft JhengHei UI",
        u"Microsoft YaHei",
        u"Microsoft JhengHei",
        u"SimSun",
        u"PMingLiU",
        u"NSimSun",
        u"MingLiU",
        u"SimHei",
        u"DengXian",
        u"Yu Gothic UI",
        u"Meiryo UI",
        u"MS UI Gothic",
        u"Malgun Gothic",
    };
    return faces;
}

bool IsCjkCharacter(char16_t ch) {
    return (ch >= 0x2E80 && ch <= 0x9FFF) || (ch >= 0xAC00 && ch <= 0xD7AF) ||
           (ch >= 0xF900 && ch <= 0xFAFF) || (ch >= 0xFE30 && ch <= 0xFE4F) ||
           (ch >= 0xFF00 && ch <= 0xFFEF);
}

tessaly::WString CjkCharacters(const std::vector<tessaly::WString>& texts) {
    tessaly::WString chars;
    for (const tessaly::WString& text : texts)
        for (char16_t ch : text)
            if (IsCjkCharacter(ch))
                chars += ch;
    std::sort(chars.begin(), chars.end());
    chars.erase(std::unique(chars.begin(), chars.end()), chars.end());
    return chars;
}

std::optional<size_t> ChooseFont(const std::vector<FontCandidate>& candidates) {
    std::optional<size_t> best;
    // Smaller is better: the most covered first, then the preferred, proportional, by name.
    const auto key = [&](size_t i) {
        const FontCandidate& c = candidates[i];
        return std::make_tuple(~c.nCovered, PreferenceRank(c.strFace), c.bFixedPitch, c.strFace);
    };
    for (size_t i = 0; i < candidates.size(); ++i)
        if (candidates[i].nCovered > 0 && (!best || key(i) < key(*best)))
            best = i;
    return best;
}

}  // namespace winui
