#include "app/tessaly_app.h"

#include <memory>

#include "app/file_error_texts.h"
#include "app/main_dlg.h"
#include "winui/common_controls.h"
#include "winui/shell_manager.h"

BOOL CMyTessalyApp::InitInstance() {
    winui::InitCommonControlClasses(ICC_WIN95_CLASSES);
    CWinApp::InitInstance();

    auto pShellManager = std::make_unique<winui::CShellManager>();
    SetRegistryKey(L"Pellmarsh");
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
