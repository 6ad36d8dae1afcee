#include "winui/link_ctrl.h"

#include <windowsx.h>

#include <utility>

#include "platform/win32/windows_support.h"
#include "winui/window_text.h"

namespace winui {

namespace {
constexpr COLORREF kLinkColour = RGB(0, 0, 238);
constexpr COLORREF kVisitedColour = RGB(85, 26, 139);
}  // namespace

using tessaly::win32::AsWide;

CLinkCtrl::CLinkCtrl(tessaly::WString strUrl) : m_strUrl(std::move(strUrl)) {}

void CLinkCtrl::Open() {
    const tessaly::WString strTarget = m_strUrl.empty() ? WindowText(m_hWnd) : m_strUrl;
    if (strTarget.empty())
        return;
    ::ShellExecuteW(::GetParent(m_hWnd), L"open", AsWide(strTarget), nullptr, nullptr,
                    SW_SHOWNORMAL);
    m_bVisited = true;
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

HFONT CLinkCtrl::LinkFont() {
    // The dialog's font, underlined; made again if the dialog's font changes.
    const auto hBase =
        reinterpret_cast<HFONT>(::SendMessageW(::GetParent(m_hWnd), WM_GETFONT, 0, 0));
    if (m_linkFont.IsValid() && hBase == m_hBaseFont)
        return m_linkFont.Get();
    LOGFONTW lf{};
    if (!::GetObjectW(hBase ? static_cast<HGDIOBJ>(hBase) : ::GetStockObject(DEFAULT_GUI_FONT),
                      sizeof(lf), &lf))
        return nullptr;
    lf.lfUnderline = TRUE;
    m_linkFont.Reset(::CreateFontIndirectW(&lf));
    m_hBaseFont = hBase;
    return m_linkFont.Get();
}

void CLinkCtrl::Paint() {
    const CPaintDC dc(m_hWnd);
    const HDC hdc = dc.Get();
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    const HWND hParent = ::GetParent(m_hWnd);
    auto hBrush = reinterpret_cast<HBRUSH>(::SendMessageW(hParent, WM_CTLCOLORSTATIC,
                                                          reinterpret_cast<WPARAM>(hdc),
                                                          reinterpret_cast<LPARAM>(m_hWnd)));
    ::FillRect(hdc, &rc, hBrush ? hBrush : ::GetSysColorBrush(COLOR_BTNFACE));

    const tessaly::WString strText = WindowText(m_hWnd);
    const auto nLength = static_cast<int>(strText.size());

    const CSelectedObject font(hdc, LinkFont());
    ::SetBkMode(hdc, TRANSPARENT);
    ::SetTextColor(hdc, !::IsWindowEnabled(m_hWnd) ? ::GetSysColor(COLOR_GRAYTEXT)
                        : m_bVisited               ? kVisitedColour
                                                   : kLinkColour);
    const UINT nFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    RECT rcText = rc;
    ::DrawTextW(hdc, AsWide(strText), nLength, &rcText, nFormat | DT_CALCRECT);
    // Vertically centred like the text itself, for the focus rectangle.
    const LONG nTextHeight = rcText.bottom - rcText.top;
    rcText.top = rc.top + (rc.bottom - rc.top - nTextHeight) / 2;
    rcText.bottom = rcText.top + nTextHeight;
    ::DrawTextW(hdc, AsWide(strText), nLength, &rc, nFormat);
    const auto uiState = static_cast<UINT>(::SendMessageW(m_hWnd, WM_QUERYUISTATE, 0, 0));
    if (::GetFocus() == m_hWnd && !(uiState & UISF_HIDEFOCUS)) {
        ::InflateRect(&rcText, 1, 1);
        ::IntersectRect(&rcText, &rcText, &rc);
        ::DrawFocusRect(hdc, &rcText);
    }
}

bool CLinkCtrl::OnMessage(UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    switch (nMsg) {
        case WM_PAINT:
            Paint();
            return true;
        case WM_ERASEBKGND:
            *pResult = 1;  // WM_PAINT fills the whole control
            return true;
        case WM_GETFONT:
            // The font the text is drawn in, as other controls answer.
            *pResult = reinterpret_cast<LRESULT>(LinkFont());
            return true;
        case WM_SETCURSOR:
            ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
            *pResult = TRUE;
            return true;
        case WM_LBUTTONDOWN:
            ::SetFocus(m_hWnd);
            ::SetCapture(m_hWnd);
            m_bPressed = true;
            return true;
        case WM_LBUTTONUP:
            if (m_bPressed) {
                m_bPressed = false;
                ::ReleaseCapture();
                RECT rc;
                ::GetClientRect(m_hWnd, &rc);
                const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                if (::PtInRect(&rc, pt))
                    Open();
            }
            return true;
        case WM_CAPTURECHANGED:
            m_bPressed = false;
            return true;
        case BM_CLICK:
            Open();
            return true;
        case WM_KEYUP:
            // The key's release opens the link; the dialog may filter the press.
            if (wParam == VK_RETURN)
                Open();
            return wParam == VK_RETURN || wParam == VK_SPACE;
        case WM_KEYDOWN:
        case WM_CHAR:
            return wParam == VK_SPACE || wParam == VK_RETURN;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case WM_ENABLE:
        case WM_UPDATEUISTATE:
            *pResult = Default(nMsg, wParam, lParam);
            ::InvalidateRect(m_hWnd, nullptr, TRUE);
            return true;
        case WM_SETTEXT:
            *pResult = Default(nMsg, wParam, lParam);
            ::InvalidateRect(m_hWnd, nullptr, TRUE);
            return true;
        default:
            return false;
    }
}

}  // namespace winui
