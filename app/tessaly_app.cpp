#include "app/tessaly_app.h"

#include <memory>

#include "app/file_error_texts.h"
#include "app/main_dlg.h"
#include "app/window_language.h"
#include "res/resource.h"
#include "winui/common_controls.h"
#include "winui/dialog_font.h"
#include "winui/message_box.h"
#include "winui/resource_language.h"
#include "winui/shell_manager.h"
#include "winui/window_text.h"

BOOL CMyTessalyApp::InitInstance() {
    winui::InitCommonControlClasses(ICC_WIN95_CLASSES);
    CWinApp::InitInstance();

    auto pShellManager = std::make_unique<winui::CShellManager>();
    SetRegistryKey(L"Pellmarsh");
    // Before the first text or dialog is loaded, the font check's template included.
    winui::SetResourceLanguage(WindowLanguage());
    // Under Wine without font replacements the dialog font has no Chinese glyphs.
    if (winui::UseReadableDialogFont(m_hInstance, IDD_MAIN_DIALOG) ==
        winui::DialogFontOutcome::NoFontShowsTexts)
        winui::AfxMessageBox(winui::LoadResourceString(IDS_WINUI_NO_CJK_FONT),
                             MB_OK | MB_ICONWARNING);
    {
        CMyTessalyDlg dlg;
        m_pMainWnd = &dlg;
        dlg.DoModal();
        pShellManager.reset();
        m_pMainWnd = nullptr;
    }
    return FALSE;
}

UINT CMyTessalyApp::GetFileErrorTextId(const tessaly::CFileException& e) const {
    return WindowFileErrorTextId(e);
}
