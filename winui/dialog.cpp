#include "winui/dialog.h"

#include <new>

#include "platform/file_exception.h"
#include "platform/win32/windows_support.h"
#include "winui/dialog_font.h"
#include "winui/file_error_message.h"
#include "winui/message_box.h"
#include "winui/ready_made_controls.h"
#include "winui/win_app.h"
#include "winui/window_text.h"
#include "winui/winui_resource.h"

namespace winui {

namespace {

// Messages whose result a dialog procedure returns directly instead of in DWLP_MSGRESULT.
bool ReturnsResultDirectly(UINT nMsg) {
    switch (nMsg) {
        case WM_INITDIALOG:
        case WM_QUERYDRAGICON:
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
        case WM_COMPAREITEM:
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM:
            return true;
        default:
            return false;
    }
}

HINSTANCE AppInstance() {
    const CWinApp* pApp = AfxGetApp();
    return pApp && pApp->m_hInstance ? pApp->m_hInstance : ::GetModuleHandleW(nullptr);
}

}  // namespace

void ReportException(std::exception_ptr pException) noexcept {
    try {
        try {
            std::rethrow_exception(pException);
        } catch (const tessaly::CFileException& e) {
            const CWinApp* pApp = AfxGetApp();
            AfxMessageBox(FileErrorMessage(
                              e, pApp ? pApp->GetFileErrorTextId(e) : FileErrorTextId(e.m_cause)),
                          MB_OK | MB_ICONSTOP);
        } catch (const std::bad_alloc&) {
            AfxMessageBox(LoadResourceString(IDS_WINUI_OUT_OF_MEMORY), MB_OK | MB_ICONSTOP);
        } catch (...) {
            AfxMessageBox(LoadResourceString(IDS_WINUI_UNEXPECTED_ERROR), MB_OK | MB_ICONSTOP);
        }
    } catch (...) {
        // Not even the box could be shown; the window goes on regardless.
    }
}

CDialogEx::CDialogEx(UINT nIDTemplate, HWND hParent)
    : m_nIDTemplate(nIDTemplate), m_hWndParent(hParent) {}

CDialogEx::~CDialogEx() {
    if (m_hWnd)
        ::DestroyWindow(m_hWnd);
}

INT_PTR CDialogEx::DoModal() {
    const HINSTANCE hInstance = AppInstance();
    RegisterReadyMadeControlClasses(hInstance);

    HWND hOwner = m_hWndParent;
    const CWinApp* pApp = AfxGetApp();
    if (!hOwner && pApp && pApp->m_pMainWnd && pApp->m_pMainWnd != this)
        hOwner = pApp->m_pMainWnd->GetSafeHwnd();
    if (hOwner)
        hOwner = ::GetAncestor(hOwner, GA_ROOT);
    m_hOwner = hOwner;
    m_bOwnerDisabled = hOwner && ::IsWindowEnabled(hOwner);
    if (m_bOwnerDisabled)
        ::EnableWindow(hOwner, FALSE);

    m_bEndModal = false;
    m_nModalResult = -1;
    const HWND hWnd = CreateDialogInFont(hInstance, m_nIDTemplate, hOwner, DialogProc,
                                         reinterpret_cast<LPARAM>(this));
    if (hWnd) {
        if (!m_bEndModal)
            ::ShowWindow(hWnd, SW_SHOWNORMAL);
        MSG msg;
        while (!m_bEndModal) {
            const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
            if (got == 0) {
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            if (got == -1)
                break;
            BOOL bSwallowed = FALSE;
            try {
                bSwallowed = PreTranslateMessage(&msg);
            } catch (...) {
                ReportException(std::current_exception());
                bSwallowed = TRUE;
            }
            if (!bSwallowed) {
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
        }
    }
    ReturnToOwner();
    if (m_hWnd)
        ::DestroyWindow(m_hWnd);
    m_hOwner = nullptr;
    return m_nModalResult;
}

void CDialogEx::EndDialog(INT_PTR nResult) {
    m_nModalResult = nResult;
    m_bEndModal = true;
    ReturnToOwner();
    // Wakes the modal loop, which may be waiting in GetMessage.
    ::PostMessageW(m_hWnd, WM_NULL, 0, 0);
}

void CDialogEx::ReturnToOwner() {
    // The owner comes back before this window goes: a window hidden while its owner is disabled
    // hands the activation to some other program's window, or to none.
    if (m_bOwnerDisabled) {
        ::EnableWindow(m_hOwner, TRUE);
        m_bOwnerDisabled = false;
    }
    if (!m_hWnd || !::IsWindowVisible(m_hWnd))
        return;
    const bool bActive = ::GetActiveWindow() == m_hWnd;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    if (bActive && m_hOwner)
        ::SetActiveWindow(m_hOwner);
}

BOOL CDialogEx::PreTranslateMessage(MSG* pMsg) {
    return m_hWnd && ::IsDialogMessageW(m_hWnd, pMsg);
}

HWND CDialogEx::GetDlgItem(int nID) const {
    return m_hWnd ? ::GetDlgItem(m_hWnd, nID) : nullptr;
}

tessaly::WString CDialogEx::GetDlgItemText(int nID) const {
    const HWND hItem = GetDlgItem(nID);
    return hItem ? WindowText(hItem) : tessaly::WString();
}

void CDialogEx::SetDlgItemText(int nID, const tessaly::WString& strText) {
    if (m_hWnd)
        ::SetDlgItemTextW(m_hWnd, nID, tessaly::win32::AsWide(strText));
}

BOOL CDialogEx::OnInitDialog() {
    AttachReadyMadeControls();
    CenterWindow();
    return TRUE;
}

void CDialogEx::OnOK() {
    EndDialog(IDOK);
}

void CDialogEx::OnCancel() {
    EndDialog(IDCANCEL);
}

bool CDialogEx::OnMessage(UINT nMsg, WPARAM wParam, LPARAM, LRESULT* pResult) {
    switch (nMsg) {
        case WM_INITDIALOG:
            *pResult = OnInitDialog();
            return true;
        case WM_COMMAND:
            if (HIWORD(wParam) == BN_CLICKED) {
                if (LOWORD(wParam) == IDOK) {
                    OnOK();
                    return true;
                }
                if (LOWORD(wParam) == IDCANCEL) {
                    OnCancel();
                    return true;
                }
            }
            return false;
        default:
            return false;
    }
}

INT_PTR CALLBACK CDialogEx::DialogProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    if (nMsg == WM_INITDIALOG) {
        ::SetWindowLongPtrW(hWnd, DWLP_USER, lParam);
        reinterpret_cast<CDialogEx*>(lParam)->m_hWnd = hWnd;
    }
    auto* pThis = reinterpret_cast<CDialogEx*>(::GetWindowLongPtrW(hWnd, DWLP_USER));
    if (!pThis)
        return FALSE;
    INT_PTR nResult = FALSE;
    // No exception may unwind through the system's code that called this procedure.
    try {
        nResult = pThis->Dispatch(nMsg, wParam, lParam);
    } catch (...) {
        ReportException(std::current_exception());
        nResult = nMsg == WM_INITDIALOG ? TRUE : FALSE;
    }
    if (nMsg == WM_NCDESTROY) {
        pThis->m_controls.clear();  // their windows are gone already
        pThis->m_hWnd = nullptr;
        ::SetWindowLongPtrW(hWnd, DWLP_USER, 0);
    }
    return nResult;
}

INT_PTR CDialogEx::Dispatch(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    LRESULT lResult = 0;
    if (!OnMessage(nMsg, wParam, lParam, &lResult))
        return FALSE;
    if (ReturnsResultDirectly(nMsg))
        return static_cast<INT_PTR>(lResult);
    ::SetWindowLongPtrW(m_hWnd, DWLP_MSGRESULT, lResult);
    return TRUE;
}

void CDialogEx::AttachReadyMadeControls() {
    const HINSTANCE hInstance = AppInstance();
    for (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD); hChild;
         hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        auto pControl = AttachReadyMadeControl(hChild, hInstance);
        if (pControl)
            m_controls.push_back(std::move(pControl));
    }
}

void CDialogEx::CenterWindow() {
    RECT rcWindow;
    ::GetWindowRect(m_hWnd, &rcWindow);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    ::GetMonitorInfoW(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT rcWork = monitor.rcWork;
    RECT rcAround = rcWork;
    const HWND hOwner = ::GetWindow(m_hWnd, GW_OWNER);
    if (hOwner && ::IsWindowVisible(hOwner) && !::IsIconic(hOwner))
        ::GetWindowRect(hOwner, &rcAround);
    const LONG cx = rcWindow.right - rcWindow.left;
    const LONG cy = rcWindow.bottom - rcWindow.top;
    LONG x = (rcAround.left + rcAround.right - cx) / 2;
    LONG y = (rcAround.top + rcAround.bottom - cy) / 2;
    // Keeps the caption on the screen even when the owner sits at its edge.
    if (x + cx > rcWork.right)
        x = rcWork.right - cx;
    if (y + cy > rcWork.bottom)
        y = rcWork.bottom - cy;
    if (x < rcWork.left)
        x = rcWork.left;
    if (y < rcWork.top)
        y = rcWork.top;
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace winui
