#include "winui/message_box.h"

#include "winui/dialog.h"
#include "winui/win_app.h"

namespace winui {

tessaly::WString MessageBoxCaption() {
    const CWinApp* pApp = AfxGetApp();
    return pApp ? pApp->m_strAppName : tessaly::WString();
}

int AfxMessageBox(const tessaly::WString& strText, UINT nType) {
    if ((nType & MB_ICONMASK) == 0) {
        const UINT buttons = nType & MB_TYPEMASK;
        nType |= (buttons == MB_YESNO || buttons == MB_YESNOCANCEL) ? MB_ICONQUESTION
                                                                    : MB_ICONEXCLAMATION;
    }
    HWND hOwner = ::GetActiveWindow();
    if (!hOwner && AfxGetApp() && AfxGetApp()->m_pMainWnd)
        hOwner = AfxGetApp()->m_pMainWnd->GetSafeHwnd();
    if (hOwner)
        hOwner = ::GetLastActivePopup(hOwner);
    const tessaly::WString strCaption = MessageBoxCaption();
    return ::MessageBoxW(hOwner, reinterpret_cast<const wchar_t*>(strText.c_str()),
                         reinterpret_cast<const wchar_t*>(strCaption.c_str()), nType);
}

}  // namespace winui
