#include "winui/edit_browse_ctrl.h"

#include <cderr.h>
#include <commdlg.h>
#include <windowsx.h>

#include <algorithm>
#include <vector>

#include "platform/win32/windows_support.h"
#include "winui/window_owners.h"
#include "winui/window_text.h"
#include "winui/winui_resource.h"

namespace winui {

namespace {

// Long enough for any path that the system's file dialog can return.
constexpr DWORD kPathBufferLength = 32768;

// The dialog's filter from the string table: its "|" become the zeros between the parts, and the
// string's own end adds the last one.
tessaly::WString FileFilter() {
    tessaly::WString strFilter = LoadResourceString(IDS_WINUI_FILE_FILTER);
    for (char16_t& c : strFilter)
        if (c == u'|')
            c = u'\0';
    return strFilter;
}

}  // namespace

void CEditBrowseCtrl::OnAttached() {
    // Makes the system ask for the frame again, now with room for the button.
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT CEditBrowseCtrl::ButtonRect() const {
    RECT rcWindow;
    ::GetWindowRect(m_hWnd, &rcWindow);
    RECT rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&rcClient), 2);
    ::OffsetRect(&rcClient, -rcWindow.left, -rcWindow.top);
    return RECT{rcClient.right, rcClient.top, rcClient.right + m_nButtonWidth, rcClient.bottom};
}

bool CEditBrowseCtrl::IsOnButton(POINT ptScreen) const {
    RECT rcWindow;
    ::GetWindowRect(m_hWnd, &rcWindow);
    const RECT rcButton = ButtonRect();
    const POINT pt{ptScreen.x - rcWindow.left, ptScreen.y - rcWindow.top};
    return ::PtInRect(&rcButton, pt) != FALSE;
}

void CEditBrowseCtrl::PaintButton() {
    if (m_nButtonWidth <= 0)
        return;
    const CWindowDC dc(m_hWnd);
    const HDC hdc = dc.Get();
    RECT rc = ButtonRect();
    ::DrawFrameControl(hdc, &rc, DFC_BUTTON, DFCS_BUTTONPUSH | (m_bPressed ? DFCS_PUSHED : 0));
    const auto hFont = reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
    const CSelectedObject font(hdc, hFont);
    ::SetBkMode(hdc, TRANSPARENT);
    ::SetTextColor(hdc, ::GetSysColor(::IsWindowEnabled(m_hWnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    if (m_bPressed)
        ::OffsetRect(&rc, 1, 1);
    ::DrawTextW(hdc, L"...", 3, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void CEditBrowseCtrl::RedrawFrame() {
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
}

void CEditBrowseCtrl::Browse() {
    std::vector<wchar_t> buffer(kPathBufferLength, L'\0');
    const tessaly::WString strCurrent = WindowText(m_hWnd);
    if (strCurrent.size() < buffer.size())
        std::copy(strCurrent.begin(), strCurrent.end(), buffer.begin());
    const tessaly::WString strFilter = FileFilter();

    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = ::GetParent(m_hWnd);
    ofn.lpstrFilter = strFilter.empty() ? nullptr : tessaly::win32::AsWide(strFilter);
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = kPathBufferLength;
    ofn.Flags =
        OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_ENABLESIZING;
    BOOL bChosen = ::GetOpenFileNameW(&ofn);
    if (!bChosen && ::CommDlgExtendedError() == FNERR_INVALIDFILENAME) {
        // The field's text is no usable start; open the dialog without one.
        buffer.assign(kPathBufferLength, L'\0');
        bChosen = ::GetOpenFileNameW(&ofn);
    }
    if (!bChosen)
        return;
    ::SetWindowTextW(m_hWnd, buffer.data());
    ::SetFocus(m_hWnd);
    ::SendMessageW(m_hWnd, EM_SETSEL, 0, -1);
}

bool CEditBrowseCtrl::OnMessage(UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    switch (nMsg) {
        case WM_NCCALCSIZE: {
            *pResult = Default(nMsg, wParam, lParam);
            RECT* pClient = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                                   : reinterpret_cast<RECT*>(lParam);
            const LONG nClientWidth = pClient->right - pClient->left;
            const LONG nWanted =
                (pClient->bottom - pClient->top) + ::GetSystemMetrics(SM_CXEDGE) * 2;
            // The text keeps at least half of the field.
            m_nButtonWidth =
                static_cast<int>(nWanted < nClientWidth / 2 ? nWanted : nClientWidth / 2);
            pClient->right -= m_nButtonWidth;
            return true;
        }
        case WM_NCPAINT:
            *pResult = Default(nMsg, wParam, lParam);
            PaintButton();
            return true;
        case WM_NCHITTEST: {
            const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            if (!IsOnButton(pt))
                return false;
            *pResult = HTBORDER;
            return true;
        }
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONDBLCLK: {
            const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            if (!IsOnButton(pt))
                return false;
            ::SetFocus(m_hWnd);
            ::SetCapture(m_hWnd);
            m_bTracking = true;
            m_bPressed = true;
            RedrawFrame();
            return true;
        }
        case WM_MOUSEMOVE:
            if (!m_bTracking)
                return false;
            {
                POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                ::ClientToScreen(m_hWnd, &pt);
                const bool bOver = IsOnButton(pt);
                if (bOver != m_bPressed) {
                    m_bPressed = bOver;
                    RedrawFrame();
                }
            }
            return true;
        case WM_LBUTTONUP:
            if (!m_bTracking)
                return false;
            {
                const bool bClicked = m_bPressed;
                ::ReleaseCapture();  // ends the tracking through WM_CAPTURECHANGED
                if (bClicked)
                    Browse();
            }
            return true;
        case WM_CAPTURECHANGED:
            if (m_bTracking) {
                m_bTracking = false;
                m_bPressed = false;
                RedrawFrame();
            }
            return false;
        case WM_SYSKEYDOWN:
            // Alt+Down opens the dialog from the keyboard.
            if (wParam != VK_DOWN)
                return false;
            Browse();
            return true;
        case WM_ENABLE:
            *pResult = Default(nMsg, wParam, lParam);
            RedrawFrame();
            return true;
        default:
            return false;
    }
}

}  // namespace winui
