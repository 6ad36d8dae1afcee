#include "winui/dialog_font.h"

#include "winui/dialog_template.h"
#include "winui/font_choice.h"
#include "winui/font_coverage.h"

namespace winui {

namespace {

tessaly::WString& Replacement() {
    static tessaly::WString strFace;
    return strFace;
}

}  // namespace

DialogFontOutcome UseReadableDialogFont(HINSTANCE hInstance, UINT nTemplateId) {
    const std::vector<BYTE> bytes = LoadDialogTemplate(hInstance, nTemplateId);
    const auto info = ReadDialogTemplate(bytes);
    if (!info)
        return DialogFontOutcome::TemplateFontShowsTexts;
    const tessaly::WString strChars = CjkCharacters(info->texts);
    const LOGFONTW font = DialogLogFont(info->font);
    if (strChars.empty() || FontDrawsCharacters(font, strChars))
        return DialogFontOutcome::TemplateFontShowsTexts;
    const std::vector<FontCandidate> candidates = CjkFontCandidates(font, strChars);
    const auto chosen = ChooseFont(candidates);
    if (!chosen)
        return DialogFontOutcome::NoFontShowsTexts;
    Replacement() = candidates[*chosen].strFace;
    return DialogFontOutcome::InstalledFontUsed;
}

const tessaly::WString& ReplacementFace() {
    return Replacement();
}

HWND CreateDialogInFont(HINSTANCE hInstance, UINT nTemplateId, HWND hOwner, DLGPROC pProc,
                        LPARAM lParam) {
    // Made from the template of the window's language, never from one the system would pick.
    std::vector<BYTE> bytes = LoadDialogTemplate(hInstance, nTemplateId);
    if (bytes.empty())
        return nullptr;
    if (!ReplacementFace().empty()) {
        if (const auto info = ReadDialogTemplate(bytes))
            bytes = WithTypeface(bytes, *info, ReplacementFace());
    }
    // The system reads the template during the call only.
    return ::CreateDialogIndirectParamW(hInstance, reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()),
                                        hOwner, pProc, lParam);
}

}  // namespace winui
