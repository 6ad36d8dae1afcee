// One character at a time drawn in a font the two ways the system's controls draw text: by GDI
// (static texts, buttons: with the fonts the system links to the font) and by Uniscribe (edit
// fields: with its own font fallback), so that what each shows can be compared.
#pragma once

#include <windows.h>

#include <optional>
#include <vector>

#include "winui/window_owners.h"

namespace winui {

enum class TextDrawing { Gdi, Uniscribe };

// A 32-bit bitmap the size of one character of a font, in a memory DC with the font selected.
class CCharacterCanvas {
  public:
    explicit CCharacterCanvas(const LOGFONTW& font);

    bool IsValid() const { return m_pBits != nullptr; }
    // The pixels of the character drawn black on white; empty when Uniscribe is not there.
    std::vector<BYTE> Draw(wchar_t ch, TextDrawing how);

  private:
    CMemoryDC m_dc;
    CFontHandle m_font;
    CBitmapHandle m_bitmap;
    // Declared after what they select, so that they put the DC's own objects back first.
    std::optional<CSelectedObject> m_selectedFont;
    std::optional<CSelectedObject> m_selectedBitmap;
    LONG m_cx = 0;
    LONG m_cy = 0;
    const BYTE* m_pBits = nullptr;
};

}  // namespace winui
