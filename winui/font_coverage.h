// What a font shows of a set of characters, and the CJK font families that the system has.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/wide_string.h"
#include "winui/font_choice.h"

namespace winui {

// True when text drawn in the font shows each of the characters, by the font itself or by the
// fonts the system links to it or falls back to, both as static texts and buttons draw it (GDI)
// and as edit fields do (Uniscribe, which under Wine follows no font link): each character is
// drawn and compared with one that no font has.
bool FontDrawsCharacters(const LOGFONTW& font, const tessaly::WString& strChars);

// How many of the characters the font itself has glyphs for (no linked font counts).
size_t GlyphsInFont(const LOGFONTW& font, const tessaly::WString& strChars);

// The installed families that can show CJK text: those of PreferredCjkFaces that exist, then
// those the system lists for the Chinese, Japanese and Korean character sets; each once, with
// its coverage of strChars when drawn like `like` (size, weight) in its own face.
std::vector<FontCandidate> CjkFontCandidates(const LOGFONTW& like,
                                             const tessaly::WString& strChars);

}  // namespace winui
