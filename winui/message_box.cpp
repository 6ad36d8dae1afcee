#include "winui/message_box.h"

#include "platform/win32/windows_support.h"
#include "winui/dialog.h"
#include "winui/dialog_font.h"
#include "winui/message_box_font.h"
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
    const CMessageBoxFont font(ReplacementFace());
    return ::MessageBoxW(hOwner, tessaly::win32::AsWide(strText),
                         tessaly::win32::AsWide(strCaption), nType);
}

}  // namespace winui
