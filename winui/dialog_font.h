// The font of the program's dialogs and message boxes: their templates' own, or, where that cannot
// show their Chinese, Japanese or Korean texts (a Wine prefix without font replacements), an
// installed font that can.
#pragma once

#include <windows.h>

#include "platform/wide_string.h"

namespace winui {

enum class DialogFontOutcome {
    TemplateFontShowsTexts,  // nothing changes
    InstalledFontUsed,       // dialogs and message boxes use ReplacementFace()
    NoFontShowsTexts,        // no installed font has the characters: the player needs one
};

// Decides once at start, before any dialog opens, from dialog template nTemplateId: when text
// drawn in its font does not show the CJK characters of its caption and controls, the installed
// font that has the most of them is used from now on (see ChooseFont).
DialogFontOutcome UseReadableDialogFont(HINSTANCE hInstance, UINT nTemplateId);

// The face that dialogs and message boxes use instead of their own; empty when they keep theirs.
const tessaly::WString& ReplacementFace();

// CreateDialogParamW with the template in the window's language (LoadDialogTemplate), its typeface
// replaced by ReplacementFace() when there is one; null when there is no such template.
HWND CreateDialogInFont(HINSTANCE hInstance, UINT nTemplateId, HWND hOwner, DLGPROC pProc,
                        LPARAM lParam);

}  // namespace winui
