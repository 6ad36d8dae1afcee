#include "winui/font_coverage.h"

#include <algorithm>
#include <cstring>

#include "platform/win32/windows_support.h"
#include "winui/character_canvas.h"
#include "winui/window_owners.h"

namespace winui {

namespace {

using tessaly::WString;
using tessaly::win32::AsWide;

// An unassigned code point: every font draws its missing-glyph shape for it.
constexpr wchar_t kNoGlyph = 0x0378;

LOGFONTW WithFace(const LOGFONTW& like, const WString& strFace) {
    LOGFONTW font = like;
    font.lfCharSet = DEFAULT_CHARSET;
    const size_t n = std::min(strFace.size(), static_cast<size_t>(LF_FACESIZE - 1));
    std::memcpy(font.lfFaceName, strFace.data(), n * sizeof(wchar_t));
    font.lfFaceName[n] = L'\0';
    return font;
}

// True when a font of that face exists: the system then makes the font in that face, not a
// substitute.
bool FaceExists(const WString& strFace) {
    const LOGFONTW font = WithFace(LOGFONTW{}, strFace);
    const CMemoryDC dc(::CreateCompatibleDC(nullptr));
    const CFontHandle hFont(::CreateFontIndirectW(&font));
    const CSelectedObject selected(dc.Get(), hFont.Get());
    wchar_t szFace[LF_FACESIZE] = {};
    ::GetTextFaceW(dc.Get(), LF_FACESIZE, szFace);
    return _wcsicmp(szFace, font.lfFaceName) == 0;
}

struct Family {
    WString strFace;
    bool bFixedPitch;
};

// The families the system lists for one character set; vertical ("@") faces left out.
void AddFamilies(BYTE nCharSet, std::vector<Family>* pFamilies) {
    LOGFONTW query{};
    query.lfCharSet = nCharSet;
    const CMemoryDC dc(::CreateCompatibleDC(nullptr));
    ::EnumFontFamiliesExW(
        dc.Get(), &query,
        [](const LOGFONTW* pFont, const TEXTMETRICW*, DWORD, LPARAM lParam) -> int {
            auto* pList = reinterpret_cast<std::vector<Family>*>(lParam);
            const WString strFace = tessaly::win32::FromWide(pFont->lfFaceName);
            if (!strFace.empty() && strFace[0] != u'@')
                pList->push_back({strFace, (pFont->lfPitchAndFamily & 3) == FIXED_PITCH});
            return 1;
        },
        reinterpret_cast<LPARAM>(pFamilies), 0);
}

}  // namespace

bool FontDrawsCharacters(const LOGFONTW& font, const WString& strChars) {
    CCharacterCanvas canvas(font);
    if (!canvas.IsValid())
        return false;
    for (TextDrawing how : {TextDrawing::Gdi, TextDrawing::Uniscribe}) {
        const std::vector<BYTE> missing = canvas.Draw(kNoGlyph, how);
        for (char16_t ch : strChars)
            if (canvas.Draw(static_cast<wchar_t>(ch), how) == missing && !missing.empty())
                return false;
    }
    return true;
}

size_t GlyphsInFont(const LOGFONTW& font, const WString& strChars) {
    const CMemoryDC dc(::CreateCompatibleDC(nullptr));
    const CFontHandle hFont(::CreateFontIndirectW(&font));
    if (!dc.IsValid() || !hFont.IsValid() || strChars.empty())
        return 0;
    const CSelectedObject selected(dc.Get(), hFont.Get());
    std::vector<WORD> glyphs(strChars.size());
    if (::GetGlyphIndicesW(dc.Get(), AsWide(strChars), static_cast<int>(strChars.size()),
                           glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR)
        return 0;
    return static_cast<size_t>(
        std::count_if(glyphs.begin(), glyphs.end(), [](WORD g) { return g != 0xFFFF; }));
}

std::vector<FontCandidate> CjkFontCandidates(const LOGFONTW& like, const WString& strChars) {
    std::vector<Family> families;
    for (const WString& strFace : PreferredCjkFaces())
        if (FaceExists(strFace))
            families.push_back({strFace, false});
    static constexpr BYTE kCjkCharSets[] = {GB2312_CHARSET, CHINESEBIG5_CHARSET, SHIFTJIS_CHARSET,
                                            HANGUL_CHARSET};
    for (const BYTE nCharSet : kCjkCharSets)
        AddFamilies(nCharSet, &families);
    std::vector<FontCandidate> candidates;
    for (const Family& family : families) {
        const bool bListed =
            std::any_of(candidates.begin(), candidates.end(),
                        [&](const FontCandidate& c) { return c.strFace == family.strFace; });
        if (!bListed)
            candidates.push_back({family.strFace, family.bFixedPitch,
                                  GlyphsInFont(WithFace(like, family.strFace), strChars)});
    }
    return candidates;
}

}  // namespace winui
