#include "winui/message_box_font.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/win32/windows_support.h"
#include "winui/window_text.h"

namespace winui {

namespace {

// The control of a message box that holds its text, on Windows and Wine alike.
constexpr int kMessageTextId = 0xFFFF;

thread_local CMessageBoxFont* t_pActive = nullptr;

bool IsClass(HWND hWnd, const wchar_t* pszClass) {
    wchar_t szClass[32] = {};
    ::GetClassNameW(hWnd, szClass, 32);
    return _wcsicmp(szClass, pszClass) == 0;
}

// The rectangle of a control in its parent's client coordinates.
RECT ChildRect(HWND hChild) {
    RECT rc;
    ::GetWindowRect(hChild, &rc);
    ::MapWindowPoints(nullptr, ::GetParent(hChild), reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

// The size the text takes in the font, its lines broken no wider than nMaxWidth.
SIZE TextSize(HWND hText, HFONT hFont, LONG nMaxWidth) {
    const tessaly::WString strText = WindowText(hText);
    const CClientDC dc(hText);
    const CSelectedObject selected(dc.Get(), hFont);
    RECT rc{0, 0, nMaxWidth, 0};
    UINT nFormat = DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS;
    if (::GetWindowLongW(hText, GWL_STYLE) & SS_NOPREFIX)
        nFormat |= DT_NOPREFIX;
    ::DrawTextW(dc.Get(), tessaly::win32::AsWide(strText), -1, &rc, nFormat);
    return SIZE{rc.right - rc.left, rc.bottom - rc.top};
}

}  // namespace

CMessageBoxFont::CMessageBoxFont(tessaly::WString strFace) : m_strFace(std::move(strFace)) {
    if (m_strFace.empty())
        return;
    m_hook.Reset(::SetWindowsHookExW(WH_CBT, CbtProc, nullptr, ::GetCurrentThreadId()));
    if (m_hook.IsValid())
        m_pOuter = std::exchange(t_pActive, this);
}

CMessageBoxFont::~CMessageBoxFont() {
    if (m_hook.IsValid())
        t_pActive = m_pOuter;
}

LRESULT CALLBACK CMessageBoxFont::CbtProc(int nCode, WPARAM wParam, LPARAM lParam) {
    if (nCode == HCBT_CREATEWND && t_pActive)
        t_pActive->OnCreate(reinterpret_cast<HWND>(wParam));
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

void CMessageBoxFont::OnCreate(HWND hWnd) {
    if (m_hBox || !IsClass(hWnd, L"#32770"))
        return;
    m_hBox = hWnd;
    m_pBoxProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(BoxProc)));
}

LRESULT CALLBACK CMessageBoxFont::BoxProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    CMessageBoxFont* pThis = t_pActive;
    while (pThis && pThis->m_hBox != hWnd)
        pThis = pThis->m_pOuter;
    if (!pThis)
        return ::DefDlgProcW(hWnd, nMsg, wParam, lParam);
    const WNDPROC pBoxProc = pThis->m_pBoxProc;
    const LRESULT result = ::CallWindowProcW(pBoxProc, hWnd, nMsg, wParam, lParam);
    // The box places its text and buttons for its own font while it initialises (Wine activates
    // it before placing the buttons), so the text is measured again only after that.
    if (nMsg == WM_INITDIALOG) {
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pBoxProc));
        pThis->OnBoxReady(hWnd);
    }
    return result;
}

void CMessageBoxFont::OnBoxReady(HWND hBox) {
    const HWND hText = ::GetDlgItem(hBox, kMessageTextId);
    if (!hText)
        return;
    LOGFONTW lf{};
    auto hBoxFont = reinterpret_cast<HFONT>(::SendMessageW(hText, WM_GETFONT, 0, 0));
    if (!::GetObjectW(
            hBoxFont ? static_cast<HGDIOBJ>(hBoxFont) : ::GetStockObject(DEFAULT_GUI_FONT),
            sizeof(lf), &lf))
        return;
    const size_t n = std::min(m_strFace.size(), static_cast<size_t>(LF_FACESIZE - 1));
    std::memcpy(lf.lfFaceName, m_strFace.data(), n * sizeof(wchar_t));
    lf.lfFaceName[n] = L'\0';
    lf.lfCharSet = DEFAULT_CHARSET;
    m_font.Reset(::CreateFontIndirectW(&lf));
    if (m_font.IsValid())
        FitMessageBoxToFont(hBox, m_font.Get());
}

void FitMessageBoxToFont(HWND hBox, HFONT hFont) {
    const HWND hText = ::GetDlgItem(hBox, kMessageTextId);
    if (!hText)
        return;
    const RECT rcText = ChildRect(hText);
    const LONG cxText = rcText.right - rcText.left, cyText = rcText.bottom - rcText.top;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    ::GetMonitorInfoW(::MonitorFromWindow(hBox, MONITOR_DEFAULTTONEAREST), &monitor);
    const LONG cxWork = monitor.rcWork.right - monitor.rcWork.left;
    const SIZE needed = TextSize(hText, hFont, std::max(cxText, cxWork / 2));
    const LONG dx = std::max<LONG>(0, needed.cx - cxText),
               dy = std::max<LONG>(0, needed.cy - cyText);

    for (HWND hChild = ::GetWindow(hBox, GW_CHILD); hChild;
         hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        const bool bButton = IsClass(hChild, L"Button");
        if (hChild == hText || bButton)
            ::SendMessageW(hChild, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
        // The buttons stay centred below the text.
        if (bButton && (dx || dy)) {
            const RECT rc = ChildRect(hChild);
            ::SetWindowPos(hChild, nullptr, rc.left + dx / 2, rc.top + dy, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    if (dx || dy) {
        ::SetWindowPos(hText, nullptr, 0, 0, cxText + dx, cyText + dy,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        RECT rcBox;
        ::GetWindowRect(hBox, &rcBox);
        ::SetWindowPos(hBox, nullptr, rcBox.left - dx / 2, rcBox.top - dy / 2,
                       rcBox.right - rcBox.left + dx, rcBox.bottom - rcBox.top + dy,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ::InvalidateRect(hBox, nullptr, TRUE);
}

}  // namespace winui
