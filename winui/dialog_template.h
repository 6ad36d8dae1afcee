// A dialog template (DLGTEMPLATEEX) read from the program's resources: its font and texts, and a
// copy of it in another typeface.
#pragma once

#include <windows.h>

#include <optional>
#include <vector>

#include "platform/wide_string.h"

namespace winui {

struct DialogTemplateFont {
    WORD nPointSize = 0;
    WORD nWeight = 0;
    BYTE bItalic = 0;
    BYTE nCharSet = 0;
    tessaly::WString strFace;
};

// What a dialog template holds that decides how its texts look.
struct DialogTemplateInfo {
    DialogTemplateFont font;
    // The caption, then the text of each control that has one.
    std::vector<tessaly::WString> texts;
    size_t nFaceOffset = 0;   // where the typeface's name begins
    size_t nItemsOffset = 0;  // where the first control begins, after the header's padding
};

// The font and texts of an extended template with a font of its own; none for another template
// or one cut short.
std::optional<DialogTemplateInfo> ReadDialogTemplate(const std::vector<BYTE>& bytes);

// The template with strFace as its typeface, everything else as it was.
std::vector<BYTE> WithTypeface(const std::vector<BYTE>& bytes, const DialogTemplateInfo& info,
                               const tessaly::WString& strFace);

// The bytes of dialog resource nId of a module in the window's language (ResourceLanguage), or in
// the default language where that one lacks it; empty when there is none.
std::vector<BYTE> LoadDialogTemplate(HINSTANCE hInstance, UINT nId);

// The bytes of dialog resource nId of a module in nLanguage alone; empty when there is none.
std::vector<BYTE> LoadDialogTemplateIn(HINSTANCE hInstance, UINT nId, LANGID nLanguage);

// The font a dialog made from a template with this font gets on this screen.
LOGFONTW DialogLogFont(const DialogTemplateFont& font);

}  // namespace winui
