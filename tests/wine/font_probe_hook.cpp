// A WH_GETMESSAGE hook that runs inside Tessaly.exe: on the driver's request it reports, for a
// window and every window inside it, the font it draws its text in and whether that font has a
// glyph for each of the text's characters (see font_probe.h). Font handles belong to the
// program, so only code inside it can ask the font.
#include <windows.h>
// After windows.h, whose types it uses.
#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/wine/font_probe.h"

namespace {

std::wstring ClassOf(HWND hWnd) {
    wchar_t sz[64] = {};
    ::GetClassNameW(hWnd, sz, 64);
    return sz;
}

std::wstring TextOf(HWND hWnd) {
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(hWnd)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(::GetWindowTextW(hWnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

// A static control that shows a picture (an icon, a bitmap, a frame) rather than text.
bool IsPictureStatic(HWND hWnd) {
    const auto dwType = static_cast<DWORD>(::GetWindowLongW(hWnd, GWL_STYLE)) & SS_TYPEMASK;
    return ClassOf(hWnd) == L"Static" && dwType > SS_RIGHT && dwType != SS_SIMPLE &&
           dwType != SS_LEFTNOWORDWRAP;
}

// The texts a list view or header shows in its items; a window's own text for the rest; none
// for a picture.
std::wstring ShownText(HWND hWnd) {
    const std::wstring strClass = ClassOf(hWnd);
    std::wstring text;
    if (IsPictureStatic(hWnd))
        return text;
    wchar_t sz[512];
    if (strClass == WC_HEADERW) {
        const int n = static_cast<int>(::SendMessageW(hWnd, HDM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            HDITEMW item{};
            item.mask = HDI_TEXT;
            item.pszText = sz;
            item.cchTextMax = 512;
            sz[0] = 0;
            ::SendMessageW(hWnd, HDM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
            text += sz;
        }
        return text;
    }
    if (strClass == WC_LISTVIEWW) {
        const int nRows = static_cast<int>(::SendMessageW(hWnd, LVM_GETITEMCOUNT, 0, 0));
        const HWND hHeader = reinterpret_cast<HWND>(::SendMessageW(hWnd, LVM_GETHEADER, 0, 0));
        const int nColumns =
            hHeader ? static_cast<int>(::SendMessageW(hHeader, HDM_GETITEMCOUNT, 0, 0)) : 1;
        for (int r = 0; r < nRows; ++r)
            for (int c = 0; c < nColumns; ++c) {
                LVITEMW item{};
                item.iSubItem = c;
                item.pszText = sz;
                item.cchTextMax = 512;
                sz[0] = 0;
                ::SendMessageW(hWnd, LVM_GETITEMTEXTW, r, reinterpret_cast<LPARAM>(&item));
                text += sz;
            }
        return text;
    }
    return TextOf(hWnd);
}

// The characters of the text (no spaces or line ends) that the font has no glyph for.
int MissingGlyphs(HDC hdc, const std::wstring& strText) {
    std::wstring chars;
    for (wchar_t c : strText)
        if (c > L' ' && c != 0x3000)
            chars += c;
    if (chars.empty())
        return 0;
    std::vector<WORD> glyphs(chars.size());
    if (::GetGlyphIndicesW(hdc, chars.c_str(), static_cast<int>(chars.size()), glyphs.data(),
                           GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR)
        return static_cast<int>(chars.size());
    return static_cast<int>(std::count(glyphs.begin(), glyphs.end(), WORD{0xFFFF}));
}

// Whether a static text needs more room in the font than its control has.
bool Overflows(HWND hWnd, HDC hdc, const std::wstring& strText) {
    const auto dwStyle = static_cast<DWORD>(::GetWindowLongW(hWnd, GWL_STYLE));
    if (ClassOf(hWnd) != L"Static" || strText.empty())
        return false;
    RECT rcClient;
    ::GetClientRect(hWnd, &rcClient);
    RECT rc{0, 0, rcClient.right, 0};
    UINT nFormat = DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS;
    if (dwStyle & SS_NOPREFIX)
        nFormat |= DT_NOPREFIX;
    ::DrawTextW(hdc, strText.c_str(), -1, &rc, nFormat);
    return rc.right > rcClient.right || rc.bottom > rcClient.bottom;
}

void Report(HWND hWnd, std::wstring* pReport) {
    const std::wstring strText = ShownText(hWnd);
    auto hFont = reinterpret_cast<HFONT>(::SendMessageW(hWnd, WM_GETFONT, 0, 0));
    if (!hFont)
        hFont = static_cast<HFONT>(::GetStockObject(SYSTEM_FONT));
    LOGFONTW lf{};
    ::GetObjectW(hFont, sizeof(lf), &lf);
    const HDC hdc = ::GetDC(hWnd);
    const HGDIOBJ hOld = ::SelectObject(hdc, hFont);
    const int nMissing = MissingGlyphs(hdc, strText);
    const bool bOverflows = Overflows(hWnd, hdc, strText);
    ::SelectObject(hdc, hOld);
    ::ReleaseDC(hWnd, hdc);
    *pReport += std::to_wstring(::GetDlgCtrlID(hWnd) & 0xFFFF) + L'\t' + ClassOf(hWnd) + L'\t' +
                lf.lfFaceName + L'\t' + std::to_wstring(nMissing) + L'\t' +
                (bOverflows ? L"1" : L"0") + L'\n';
}

void WriteReport(HWND hTop) {
    std::wstring report;
    Report(hTop, &report);
    ::EnumChildWindows(
        hTop,
        [](HWND hChild, LPARAM lParam) -> BOOL {
            Report(hChild, reinterpret_cast<std::wstring*>(lParam));
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&report));
    const HANDLE hMemory = ::OpenFileMappingW(FILE_MAP_WRITE, FALSE, e2e::kFontReportName);
    if (!hMemory)
        return;
    if (auto* p = static_cast<wchar_t*>(::MapViewOfFile(hMemory, FILE_MAP_WRITE, 0, 0, 0))) {
        const size_t n = std::min(report.size(), e2e::kFontReportBytes / sizeof(wchar_t) - 1);
        std::memcpy(p, report.data(), n * sizeof(wchar_t));
        p[n] = L'\0';
        ::UnmapViewOfFile(p);
    }
    ::CloseHandle(hMemory);
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK
    FontProbeHookProc(int nCode, WPARAM wParam, LPARAM lParam) {
    static const UINT nRequest = ::RegisterWindowMessageW(e2e::kFontProbeMessage);
    auto* pMsg = reinterpret_cast<MSG*>(lParam);
    if (nCode == HC_ACTION && wParam == PM_REMOVE && pMsg->message == nRequest) {
        WriteReport(pMsg->hwnd);
        pMsg->message = WM_NULL;
    }
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}
