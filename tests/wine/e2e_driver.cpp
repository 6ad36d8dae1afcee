// Drives Tessaly.exe under Wine through its windows, as a user would, and checks what it shows.
// Usage:
//   tessaly-e2e-driver ui EXE INFO_TEXTS      caption, controls, paths, info texts, keys, About
//   tessaly-e2e-driver convert EXE EN TC      EN->TC by button 1002, then TC->EN by button 1010
//   tessaly-e2e-driver errors EXE EN TC       a missing source and a locked target
//   tessaly-e2e-driver restore EXE            every kept save of the default paths put back
//   tessaly-e2e-driver newer EXE EN TC        quoted paths; a target newer than its source
//   tessaly-e2e-driver drop EXE PATH...       files dropped on the fields and the window
//   tessaly-e2e-driver show EXE               starts it and prints the window's rectangle
//   tessaly-e2e-driver point ID               prints the screen centre of a control of the window
//   tessaly-e2e-driver fonts template|installed  the running window, its About box, restore dialog
//                                             and a message box (left open) draw their texts in
//                                             fonts with the glyphs: the templates' face, or an
//                                             installed one; prints the box's rectangle
//   tessaly-e2e-driver nofont EXE             no font has Chinese: a box at start says what to do
//   tessaly-e2e-driver language EXE INFO_TEXTS NOT_A_SAVE TARGET OUTPUT_DIR
//                                             the window's texts in its language: caption,
//                                             controls, info texts, system menu, About, restore
//                                             dialog, a file error and a question, each pictured
//                                             in OUTPUT_DIR
//   tessaly-e2e-driver close                  closes the running main window and waits for its end
// With --traditional before the mode, the window is expected in Traditional Chinese, as where
// Windows' display language is Chinese of Taiwan, Hong Kong or Macau; else in Chinese (PRC).
// Exit status 0 when every check passed.
#include <shlobj.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/wine/driver_support.h"
#include "tests/wine/drop_hook.h"
#include "tests/wine/font_report.h"
#include "tests/wine/remote_list_view.h"

using namespace e2e;

namespace {

// The window's own texts, in one of its two languages.
struct WindowWords {
    std::wstring strCaption, strAboutCaption, strAboutItem, strOk;
    std::wstring strEnToTc, strTcToEn, strLink, strWarning;
    std::wstring strRestoreCaption, strRestoreItem, strRestoreButton, strCloseButton;
    std::vector<std::wstring> keptColumns;
    std::wstring strKeptNone;
    std::wstring strNotFound;  // the sentence of a file not found, %1 where the path goes
    std::wstring strNotWhole;  // the question before converting a source that is not whole
};

// Chinese (PRC), the window's texts for every display language but Traditional Chinese.
const WindowWords kSimplifiedWords = {
    L"《Vantarra》 PC 存档转换工具             by Quillet",
    L"关于 Tessaly",
    L"关于 Tessaly(&A)...",
    L"确定",
    L"英文版 转 繁中版",
    L"繁中版 转 英文版",
    L"Vantarra讨论专区",
    L"不要在游戏运行的时候使用!\r\n转换后立即在游戏里读档也是可以的。",
    L"还原存档",
    L"还原存档…",
    L"还原",
    L"关闭",
    {L"存档", L"版本（检查结果）", L"保留时间", L"最后写入时间", L"大小（字节）", L"替换它的操作",
     L"相同内容"},
    L"两个路径栏的存档还没有保留下来的版本。\r\n每次转换或还原替换存档之前，都会先把它保留在这里。",
    L"没有找到 %1。",
    L"%1\r\n不是完整的英文版存档：它已损坏，或者不是本游戏的存档。\r\n转换后的存档会带上重新"
    L"计算的校验值。\r\n\r\n仍要转换吗？",
};

// Traditional Chinese, where Windows' display language is Chinese of Taiwan, Hong Kong or Macau.
const WindowWords kTraditionalWords = {
    L"《Vantarra》 PC 存檔轉換工具             by Quillet",
    L"關於 Tessaly",
    L"關於 Tessaly(&A)...",
    L"確定",
    L"英文版 轉 繁中版",
    L"繁中版 轉 英文版",
    L"Vantarra討論專區",
    L"不要在遊戲執行的時候使用!\r\n轉換後立即在遊戲裡讀檔也是可以的。",
    L"還原存檔",
    L"還原存檔…",
    L"還原",
    L"關閉",
    {L"存檔", L"版本（檢查結果）", L"保留時間", L"最後寫入時間", L"大小(位元組)", L"取代它的操作",
     L"相同內容"},
    L"兩個路徑欄的存檔還沒有保留下來的版本。\r\n每次轉換或還原取代存檔之前，都會先把它保留在這裡。",
    L"找不到 %1。",
    L"%1\r\n不是完整的英文版存檔：它已損毀，或者不是這個遊戲的存檔。\r\n轉換後的存檔會帶有重新"
    L"計算的檢查碼。\r\n\r\n仍要轉換嗎？",
};

// The language the window is expected to speak: Traditional after the option --traditional.
const WindowWords* g_pWords = &kSimplifiedWords;

const WindowWords& Words() {
    return *g_pWords;
}

std::wstring Filled(const std::wstring& strTemplate, const std::wstring& strPath) {
    const size_t nAt = strTemplate.find(L"%1");
    return strTemplate.substr(0, nAt) + strPath + strTemplate.substr(nAt + 2);
}
constexpr UINT kRestoreCommand = 0x30;
constexpr int kRestoreButton = 1011;
constexpr int kKeptList = 1012;
constexpr int kKeptColumns = 7;
const std::wstring kCompletion = L"转换完成！\r\n请立即进游戏尝试读取，如有问题请立即还原！";
constexpr int kStaticId = 0xFFFF;

// One control of the main window as the window's design describes it, in template order.
struct ExpectedControl {
    int nId;
    const wchar_t* pszClass;
    // Its text in the window's words; null: filled at start, checked elsewhere.
    const std::wstring WindowWords::*pText;
    int x, y, cx, cy;   // dialog units
    DWORD dwRequired;   // style bits that must be set
    DWORD dwForbidden;  // style bits that must be clear
};

const DWORD kReadOnlyLine = ES_AUTOHSCROLL | ES_READONLY | WS_BORDER | WS_TABSTOP;
const DWORD kPathField = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
const ExpectedControl kControls[] = {
    {1002, L"Button", &WindowWords::strEnToTc, 20, 162, 77, 34, WS_TABSTOP, 0},
    {1003, L"Edit", nullptr, 211, 140, 246, 91,
     ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY | WS_BORDER | WS_TABSTOP, WS_VSCROLL},
    {1004, L"MfcLink", &WindowWords::strLink, 18, 227, 78, 16, WS_TABSTOP, 0},
    {kStaticId, L"Static", &WindowWords::strWarning, 22, 14, 269, 19, WS_GROUP, 0},
    {1005, L"MfcEditBrowse", nullptr, 28, 54, 347, 16, kPathField, ES_READONLY | ES_MULTILINE},
    {1006, L"Edit", nullptr, 28, 38, 105, 14, kReadOnlyLine, ES_MULTILINE},
    {1007, L"MfcEditBrowse", nullptr, 29, 103, 347, 16, kPathField, ES_READONLY | ES_MULTILINE},
    {1008, L"Edit", nullptr, 29, 87, 105, 14, kReadOnlyLine, ES_MULTILINE},
    {1009, L"Edit", nullptr, 95, 222, 105, 14, kReadOnlyLine, ES_MULTILINE},
    {1010, L"Button", &WindowWords::strTcToEn, 111, 162, 77, 34, WS_TABSTOP, BS_DEFPUSHBUTTON},
    // Added after the designed controls, in the free band between the buttons and the link.
    {kRestoreButton, L"Button", &WindowWords::strRestoreItem, 20, 203, 64, 14, WS_TABSTOP,
     BS_DEFPUSHBUTTON},
};

struct Running {
    PROCESS_INFORMATION pi{};
    HWND hMain = nullptr;
    std::wstring strBoxCaption;  // the executable's file name without its extension
};

std::wstring BaseNameWithoutExtension(const std::wstring& strPath) {
    std::wstring strName = strPath.substr(strPath.find_last_of(L"\\/") + 1);
    return strName.substr(0, strName.rfind(L'.'));
}

std::wstring Hex(DWORD_PTR v) {
    wchar_t sz[32];
    std::swprintf(sz, 32, L"0x%llX", static_cast<unsigned long long>(v));
    return sz;
}

// The driver's own folder, with a trailing backslash: its hook library lies beside it.
std::wstring DriverFolder() {
    wchar_t sz[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, sz, MAX_PATH);
    std::wstring strPath = sz;
    return strPath.substr(0, strPath.find_last_of(L"\\/") + 1);
}

std::wstring TempFolder() {
    wchar_t sz[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, sz);
    return sz;
}

// The package files that starts have left in the temporary folder.
std::vector<std::wstring> PackageFiles() {
    std::vector<std::wstring> files;
    WIN32_FIND_DATAW fd;
    const HANDLE h = ::FindFirstFileW((TempFolder() + L"qor*.sogp").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return files;
    do {
        files.push_back(fd.cFileName);
    } while (::FindNextFileW(h, &fd));
    ::FindClose(h);
    return files;
}

bool Start(const std::wstring& strExe, Running* pRun) {
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    std::wstring cmd = L"\"" + strExe + L"\"";
    if (!::CreateProcessW(strExe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &si, &pRun->pi)) {
        Fail(L"cannot start " + strExe);
        return false;
    }
    pRun->strBoxCaption = BaseNameWithoutExtension(strExe);
    ::WaitForInputIdle(pRun->pi.hProcess, 30000);
    WaitFor([&] { return !TopWindows(pRun->pi.dwProcessId, Words().strCaption.c_str()).empty(); },
            30000);
    const auto windows = TopWindows(pRun->pi.dwProcessId, Words().strCaption.c_str());
    if (windows.size() != 1) {
        Fail(L"the main window with the exact caption did not appear once");
        return false;
    }
    pRun->hMain = windows[0];
    Settle(pRun->hMain);
    return true;
}

// Closes the main window from its system menu and checks that the process ends.
void Close(Running& run) {
    ::PostMessageW(run.hMain, WM_SYSCOMMAND, SC_CLOSE, 0);
    if (::WaitForSingleObject(run.pi.hProcess, 15000) != WAIT_OBJECT_0) {
        Fail(L"the process did not end after its window was closed");
        ::TerminateProcess(run.pi.hProcess, 1);
    }
    ::CloseHandle(run.pi.hThread);
    ::CloseHandle(run.pi.hProcess);
}

// A message box of the process other than the main window (and hOther), once it has appeared.
HWND WaitForBox(const Running& run, HWND hOther = nullptr, DWORD dwTimeoutMs = 15000) {
    HWND hBox = nullptr;
    WaitFor(
        [&] {
            for (HWND h : TopWindows(run.pi.dwProcessId))
                if (h != run.hMain && h != hOther && ClassName(h) == L"#32770") {
                    hBox = h;
                    return true;
                }
            return false;
        },
        dwTimeoutMs);
    return hBox;
}

// The text of a message box: its one static control that holds text.
std::wstring BoxText(HWND hBox) {
    for (HWND h = ::GetWindow(hBox, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
        if (ClassName(h) == L"Static" && !WindowText(h).empty())
            return WindowText(h);
    return {};
}

// Pixels of a w x h bitmap filled with colour, with the icon drawn at its top left if given.
std::vector<COLORREF> Pixels(int w, int h, COLORREF background, HICON hIcon,
                             const RECT* pFromScreen = nullptr) {
    std::vector<COLORREF> pixels;
    const HDC hScreen = ::GetDC(nullptr);
    const HDC hdc = ::CreateCompatibleDC(hScreen);
    const HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, w, h);
    const HGDIOBJ hOld = ::SelectObject(hdc, hBitmap);
    if (pFromScreen) {
        ::BitBlt(hdc, 0, 0, w, h, hScreen, pFromScreen->left, pFromScreen->top, SRCCOPY);
    } else {
        const HBRUSH hBrush = ::CreateSolidBrush(background);
        RECT rc{0, 0, w, h};
        ::FillRect(hdc, &rc, hBrush);
        ::DeleteObject(hBrush);
        ::DrawIconEx(hdc, 0, 0, hIcon, w, h, 0, nullptr, DI_NORMAL);
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels.push_back(::GetPixel(hdc, x, y));
    ::SelectObject(hdc, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hdc);
    ::ReleaseDC(nullptr, hScreen);
    return pixels;
}

long Difference(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b) {
    long sum = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        sum += std::abs(GetRValue(a[i]) - GetRValue(b[i])) +
               std::abs(GetGValue(a[i]) - GetGValue(b[i])) +
               std::abs(GetBValue(a[i]) - GetBValue(b[i]));
    return sum;
}

// Whether the box shows the given system icon rather than another one. Icon handles belong to
// the other process, so the box's icon is taken from the screen and matched to the four
// system icons drawn here.
bool BoxHasIcon(HWND hBox, LPCWSTR pszIcon) {
    for (HWND h = ::GetWindow(hBox, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        DWORD_PTR hIcon = 0;
        ::SendMessageTimeoutW(h, STM_GETICON, 0, 0, SMTO_ABORTIFHUNG, 5000, &hIcon);
        if (ClassName(h) != L"Static" || !hIcon)
            continue;
        RECT rc;
        ::GetWindowRect(h, &rc);
        const int w = rc.right - rc.left, hgt = rc.bottom - rc.top;
        const auto shown = Pixels(w, hgt, 0, nullptr, &rc);
        if (shown.empty())
            return false;
        LPCWSTR best = nullptr;
        long bestDifference = -1;
        for (LPCWSTR candidate : {IDI_HAND, IDI_EXCLAMATION, IDI_ASTERISK, IDI_QUESTION}) {
            const long d =
                Difference(shown, Pixels(w, hgt, shown[0], ::LoadIconW(nullptr, candidate)));
            if (bestDifference < 0 || d < bestDifference) {
                bestDifference = d;
                best = candidate;
            }
        }
        return best == pszIcon;
    }
    return false;
}

// Closes a message box with its OK button and waits for it to go.
void DismissBox(HWND hBox) {
    ::PostMessageW(hBox, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    if (!WaitFor([&] { return !::IsWindow(hBox) || !::IsWindowVisible(hBox); }))
        Fail(L"the message box did not close");
}

// Replaces a field's text by typing: select all, then one character message per unit.
void TypeInto(HWND hMain, int nId, const std::wstring& strText) {
    const HWND hField = ::GetDlgItem(hMain, nId);
    DWORD_PTR dummy = 0;
    ::SendMessageTimeoutW(hField, EM_SETSEL, 0, -1, SMTO_ABORTIFHUNG, 5000, &dummy);
    ::PostMessageW(hField, WM_CHAR, VK_BACK, 0);
    for (wchar_t c : strText)
        ::PostMessageW(hField, WM_CHAR, c, 1);
    Settle(hMain);
    if (WindowText(hField) != strText)
        Fail(L"field " + std::to_wstring(nId) + L" reads \"" + WindowText(hField) +
             L"\" after typing \"" + strText + L"\"");
}

void Click(HWND hMain, int nId) {
    ::PostMessageW(::GetDlgItem(hMain, nId), BM_CLICK, 0, 0);
}

// Presses and releases a key at a control, through the window's message loop.
void Key(HWND hTarget, WPARAM vk) {
    ::PostMessageW(hTarget, WM_KEYDOWN, vk, 1);
    ::PostMessageW(hTarget, WM_KEYUP, vk, 0xC0000001);
}

// The face of the dialogs' templates.
const std::wstring kTemplateFace = L"MS Shell Dlg";

// Maps dialog units of a 9-point dialog in the face to pixels on this system.
class DialogUnits {
  public:
    explicit DialogUnits(const std::wstring& strFace = kTemplateFace) {
        std::vector<WORD> t(64, 0);
        auto* p = reinterpret_cast<DLGTEMPLATE*>(t.data());
        p->style = DS_SETFONT | WS_POPUP;
        p->cx = 100;
        p->cy = 100;
        WORD* w = reinterpret_cast<WORD*>(p + 1);
        *w++ = 0;  // no menu
        *w++ = 0;  // default class
        *w++ = 0;  // no title
        *w++ = 9;  // point size
        for (wchar_t f : strFace)
            *w++ = static_cast<WORD>(f);
        *w++ = 0;
        m_hProbe = ::CreateDialogIndirectParamW(
            ::GetModuleHandleW(nullptr), p, nullptr,
            [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
    }
    ~DialogUnits() { ::DestroyWindow(m_hProbe); }
    RECT Map(int x, int y, int cx, int cy) const {
        RECT rc{x, y, x + cx, y + cy};
        ::MapDialogRect(m_hProbe, &rc);
        return rc;
    }

  private:
    HWND m_hProbe = nullptr;
};

bool Near(const RECT& a, const RECT& b) {
    return std::abs(a.left - b.left) <= 1 && std::abs(a.top - b.top) <= 1 &&
           std::abs(a.right - b.right) <= 1 && std::abs(a.bottom - b.bottom) <= 1;
}

std::wstring RectText(const RECT& rc) {
    return std::to_wstring(rc.left) + L"," + std::to_wstring(rc.top) + L" " +
           std::to_wstring(rc.right - rc.left) + L"x" + std::to_wstring(rc.bottom - rc.top);
}

// The window and its controls as designed, in dialog units of the dialog's face.
void CheckWindowAndControls(HWND hMain, const std::wstring& strFace = kTemplateFace) {
    const auto dwStyle = static_cast<DWORD>(::GetWindowLongW(hMain, GWL_STYLE));
    const auto dwExStyle = static_cast<DWORD>(::GetWindowLongW(hMain, GWL_EXSTYLE));
    const DWORD dwWanted = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
    if ((dwStyle & dwWanted) != dwWanted || (dwStyle & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)))
        Fail(L"main window style " + Hex(dwStyle));
    if (!(dwExStyle & WS_EX_APPWINDOW))
        Fail(L"main window lacks its own taskbar button, ex-style " + Hex(dwExStyle));

    const DialogUnits units(strFace);
    RECT rcClient;
    ::GetClientRect(hMain, &rcClient);
    const RECT rcWanted = units.Map(0, 0, 478, 250);
    if (!Near(rcClient, rcWanted))
        Fail(L"client area " + RectText(rcClient) + L", wanted " + RectText(rcWanted));

    HWND hChild = ::GetWindow(hMain, GW_CHILD);
    for (const ExpectedControl& c : kControls) {
        const std::wstring strName = L"control " + std::to_wstring(c.nId);
        if (!hChild) {
            Fail(strName + L" missing: the window has too few controls");
            return;
        }
        const int nId = ::GetDlgCtrlID(hChild);
        if ((nId & 0xFFFF) != c.nId)
            Fail(strName + L" out of tab order: found id " + std::to_wstring(nId));
        if (ClassName(hChild) != c.pszClass)
            Fail(strName + L" has class " + ClassName(hChild));
        if (c.pText && WindowText(hChild) != Words().*c.pText)
            Fail(strName + L" reads \"" + WindowText(hChild) + L"\"");
        auto dwCtlStyle = static_cast<DWORD>(::GetWindowLongW(hChild, GWL_STYLE));
        // Edit controls trade a template's plain border for the sunken client edge.
        if (::GetWindowLongW(hChild, GWL_EXSTYLE) & WS_EX_CLIENTEDGE)
            dwCtlStyle |= WS_BORDER;
        if ((dwCtlStyle & c.dwRequired) != c.dwRequired || (dwCtlStyle & c.dwForbidden))
            Fail(strName + L" style " + Hex(dwCtlStyle) + L", ex-style " +
                 Hex(static_cast<DWORD>(::GetWindowLongW(hChild, GWL_EXSTYLE))));
        RECT rc;
        ::GetWindowRect(hChild, &rc);
        ::MapWindowPoints(nullptr, hMain, reinterpret_cast<POINT*>(&rc), 2);
        const RECT rcDesign = units.Map(c.x, c.y, c.cx, c.cy);
        if (!Near(rc, rcDesign))
            Fail(strName + L" at " + RectText(rc) + L", wanted " + RectText(rcDesign));
        hChild = ::GetWindow(hChild, GW_HWNDNEXT);
    }
    if (hChild)
        Fail(L"the window has more controls than designed");
}

// INFO_TEXTS: UTF-8, the four expected texts of fields 1003, 1006, 1008, 1009, each ending in a
// line holding only a form feed.
void CheckInfoTexts(HWND hMain, const std::wstring& strInfoFile) {
    std::string content;
    if (!ReadWholeFile(strInfoFile, &content)) {
        Fail(L"cannot read " + strInfoFile);
        return;
    }
    std::vector<std::wstring> expected;
    size_t start = 0;
    for (size_t end; (end = content.find("\n\f\n", start)) != std::string::npos; start = end + 3)
        expected.push_back(Utf16FromUtf8(content.substr(start, end - start)));
    const int ids[] = {1003, 1006, 1008, 1009};
    if (expected.size() != 4) {
        Fail(L"the expected info texts are not four");
        return;
    }
    for (int i = 0; i < 4; ++i) {
        std::wstring want;
        for (wchar_t c : expected[i])  // the file holds LF line ends; the fields CR LF
            want += c == L'\n' ? std::wstring(L"\r\n") : std::wstring(1, c);
        const std::wstring got = WindowText(::GetDlgItem(hMain, ids[i]));
        if (got != want)
            Fail(L"field " + std::to_wstring(ids[i]) + L" reads \"" + got + L"\", wanted \"" +
                 want + L"\"");
    }
}

void CheckDefaultPaths(HWND hMain) {
    wchar_t szDocuments[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, 0, szDocuments))) {
        Fail(L"the prefix has no documents folder");
        return;
    }
    std::wstring strDocuments = szDocuments;
    while (!strDocuments.empty() && strDocuments.back() == L'\\')
        strDocuments.pop_back();
    const std::wstring strEn = strDocuments + L"\\Morkessa\\Skyreach\\Savedata\\save.dat";
    const std::wstring strTc = strDocuments + L"\\Morkessa\\Vantarra TC\\Savedata\\save.dat";
    if (WindowText(::GetDlgItem(hMain, 1005)) != strEn)
        Fail(L"EN path reads \"" + WindowText(::GetDlgItem(hMain, 1005)) + L"\", wanted \"" +
             strEn + L"\"");
    if (WindowText(::GetDlgItem(hMain, 1007)) != strTc)
        Fail(L"TC path reads \"" + WindowText(::GetDlgItem(hMain, 1007)) + L"\", wanted \"" +
             strTc + L"\"");
}

// The menu item's text at a position.
std::wstring MenuItemText(HMENU hMenu, int nPosition) {
    wchar_t szText[128] = {};
    ::GetMenuStringW(hMenu, static_cast<UINT>(nPosition), szText, 128, MF_BYPOSITION);
    return szText;
}

void CheckSystemMenu(HWND hMain) {
    const HMENU hMenu = ::GetSystemMenu(hMain, FALSE);
    const int nCount = hMenu ? ::GetMenuItemCount(hMenu) : -1;
    if (nCount < 3) {
        Note(L"the system menu cannot be read from another process here; skipped");
        return;
    }
    // A separator, the About item, then the restore item.
    if (::GetMenuItemID(hMenu, nCount - 2) != 16 ||
        MenuItemText(hMenu, nCount - 2) != Words().strAboutItem)
        Fail(L"the system menu's item before the last is \"" + MenuItemText(hMenu, nCount - 2) +
             L"\"");
    if (::GetMenuItemID(hMenu, nCount - 1) != kRestoreCommand ||
        MenuItemText(hMenu, nCount - 1) != Words().strRestoreItem)
        Fail(L"the system menu's last item is \"" + MenuItemText(hMenu, nCount - 1) + L"\"");
    MENUITEMINFOW mii{};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_FTYPE;
    ::GetMenuItemInfoW(hMenu, static_cast<UINT>(nCount - 3), TRUE, &mii);
    if (!(mii.fType & MFT_SEPARATOR))
        Fail(L"no separator before the About item");
}

LRESULT Ask(HWND hWnd, UINT nMsg, WPARAM wParam = 0, LPARAM lParam = 0) {
    DWORD_PTR result = 0;
    ::SendMessageTimeoutW(hWnd, nMsg, wParam, lParam, SMTO_ABORTIFHUNG, 5000, &result);
    return static_cast<LRESULT>(result);
}

// Every info text shows whole at the window's size: the multi-line field 1003 is not scrolled and
// its last line ends above its bottom; each one-line field shows its text up to its last
// character. Positions come from the fields themselves (EM_POSFROMCHAR), in their own font.
void CheckInfoTextsFit(HWND hMain) {
    const HWND hInfo = ::GetDlgItem(hMain, 1003);
    RECT rcInfo;
    ::GetClientRect(hInfo, &rcInfo);
    const auto nLines = static_cast<int>(Ask(hInfo, EM_GETLINECOUNT));
    const auto nLength = static_cast<int>(Ask(hInfo, WM_GETTEXTLENGTH));
    if (Ask(hInfo, EM_GETFIRSTVISIBLELINE) != 0)
        Fail(L"field 1003 is scrolled");
    if (nLines >= 2 && nLength > 0) {
        const int nTop0 = HIWORD(Ask(hInfo, EM_POSFROMCHAR, 0));
        const int nTop1 = HIWORD(Ask(hInfo, EM_POSFROMCHAR, Ask(hInfo, EM_LINEINDEX, 1)));
        const int nLastTop = HIWORD(Ask(hInfo, EM_POSFROMCHAR, nLength - 1));
        const int nBottom = nLastTop + (nTop1 - nTop0);
        Note(L"field 1003: " + std::to_wstring(nLines) + L" lines, the last ends at " +
             std::to_wstring(nBottom) + L" of " + std::to_wstring(rcInfo.bottom));
        if (nTop1 <= nTop0 || nBottom > rcInfo.bottom)
            Fail(L"field 1003's text does not fit: " + std::to_wstring(nLines) + L" lines end at " +
                 std::to_wstring(nBottom) + L", the field at " + std::to_wstring(rcInfo.bottom));
    }
    for (int nId : {1006, 1008, 1009}) {
        const HWND hField = ::GetDlgItem(hMain, nId);
        RECT rc;
        ::GetClientRect(hField, &rc);
        const auto n = static_cast<int>(Ask(hField, WM_GETTEXTLENGTH));
        if (n == 0)
            continue;
        // Just past the last character; where the system gives nothing there, the last
        // character's start plus the width of the one before it.
        auto nEnd = static_cast<int>(Ask(hField, EM_POSFROMCHAR, n));
        int nRight = nEnd == -1 ? -1 : static_cast<short>(LOWORD(nEnd));
        if (nRight <= 0 && n >= 2) {
            const int nLast = static_cast<short>(LOWORD(Ask(hField, EM_POSFROMCHAR, n - 1)));
            nRight =
                nLast + (nLast - static_cast<short>(LOWORD(Ask(hField, EM_POSFROMCHAR, n - 2))));
        }
        if (Ask(hField, EM_GETFIRSTVISIBLELINE) != 0 || nRight > rc.right)
            Fail(L"field " + std::to_wstring(nId) + L"'s text ends at " + std::to_wstring(nRight) +
                 L", the field at " + std::to_wstring(rc.right));
    }
}

// True while the main window is up, enabled, and no other window of the program is open.
bool OnlyMainWindow(const Running& run) {
    const auto windows = TopWindows(run.pi.dwProcessId);
    return ::IsWindow(run.hMain) && ::IsWindowVisible(run.hMain) && ::IsWindowEnabled(run.hMain) &&
           windows.size() == 1 && windows[0] == run.hMain;
}

void CheckKeys(const Running& run) {
    const HWND hMain = run.hMain;
    // The filter covers the whole window: keys aimed at any control, or at the window itself.
    const int targets[] = {1002, 1003, 1004, 1005, 1006, 1010, kRestoreButton, 0};
    for (int nId : targets) {
        const HWND hTarget = nId ? ::GetDlgItem(hMain, nId) : hMain;
        for (WPARAM vk : {VK_ESCAPE, VK_RETURN}) {
            Key(hTarget, vk);
            Settle(hMain);
            if (!OnlyMainWindow(run)) {
                Fail(std::wstring(vk == VK_ESCAPE ? L"Esc" : L"Enter") + L" at control " +
                     std::to_wstring(nId) + L" closed the window or opened another");
                return;
            }
        }
    }
    // Typing into the read-only fields changes nothing.
    for (int nId : {1003, 1006, 1008, 1009}) {
        const HWND hField = ::GetDlgItem(hMain, nId);
        const std::wstring before = WindowText(hField);
        ::PostMessageW(hField, WM_CHAR, L'x', 1);
        Settle(hMain);
        if (WindowText(hField) != before)
            Fail(L"typing changed read-only field " + std::to_wstring(nId));
    }
}

// The dialog of the process with this caption, once it has appeared; null if it does not.
HWND WaitForDialog(const Running& run, const std::wstring& strCaption) {
    HWND hDialog = nullptr;
    WaitFor([&] {
        const auto found = TopWindows(run.pi.dwProcessId, strCaption.c_str());
        hDialog = found.empty() ? nullptr : found[0];
        return hDialog != nullptr;
    });
    return hDialog;
}

void CheckAbout(const Running& run) {
    for (WPARAM nCommand : {WPARAM{16}, WPARAM{31}}) {
        ::PostMessageW(run.hMain, WM_SYSCOMMAND, nCommand, 0);
        const HWND hAbout = WaitForDialog(run, Words().strAboutCaption);
        if (!hAbout) {
            Fail(L"system command " + std::to_wstring(nCommand) + L" did not open the About box");
            continue;
        }
        if (::IsWindowEnabled(run.hMain))
            Fail(L"the main window stays enabled under the About box");
        if (WindowText(::GetDlgItem(hAbout, IDOK)) != Words().strOk)
            Fail(L"the About box's button reads \"" + WindowText(::GetDlgItem(hAbout, IDOK)) +
                 L"\"");
        bool bCredit = false;
        for (HWND h = ::GetWindow(hAbout, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
            bCredit = bCredit || WindowText(h) == L"Quillet";
        if (!bCredit)
            Fail(L"the About box does not show \"Quillet\"");
        // Enter closes the About box, Escape too.
        Key(hAbout, nCommand == 16 ? VK_RETURN : VK_ESCAPE);
        if (!WaitFor([&] { return OnlyMainWindow(run); }))
            Fail(L"the About box did not close with its key, or the main window stayed disabled");
    }
    ::PostMessageW(run.hMain, WM_SYSCOMMAND, 32, 0);
    Settle(run.hMain);
    if (!OnlyMainWindow(run))
        Fail(L"system command 32 opened a window");
}

int RunUi(const std::wstring& strExe, const std::wstring& strInfoFile) {
    const auto before = PackageFiles();
    Running run;
    if (!Start(strExe, &run))
        return 1;
    Note(L"main window up");
    const auto after = PackageFiles();
    if (after.size() != before.size() + 1)
        Fail(L"the start left " + std::to_wstring(after.size() - before.size()) +
             L" new package files, wanted 1");
    for (const auto& name : after) {
        bool bNew = true;
        for (const auto& old : before)
            bNew = bNew && old != name;
        if (!bNew)
            continue;
        const DWORD dwAttributes = ::GetFileAttributesW((TempFolder() + name).c_str());
        if (dwAttributes == INVALID_FILE_ATTRIBUTES || !(dwAttributes & FILE_ATTRIBUTE_HIDDEN))
            Fail(L"package file " + name + L" is not hidden");
        const std::wstring strTmp = TempFolder() + name.substr(0, name.size() - 4) + L"tmp";
        if (::GetFileAttributesW(strTmp.c_str()) != INVALID_FILE_ATTRIBUTES)
            Fail(L"the temporary name's own file stayed: " + strTmp);
    }

    if (WindowText(run.hMain) != Words().strCaption)
        Fail(L"caption \"" + WindowText(run.hMain) + L"\"");
    CheckWindowAndControls(run.hMain);
    CheckInfoTexts(run.hMain, strInfoFile);
    CheckInfoTextsFit(run.hMain);
    // The usage text names the push buttons by the captions they have.
    for (int nId : {1002, 1010, kRestoreButton}) {
        const std::wstring strCaption = WindowText(::GetDlgItem(run.hMain, nId));
        if (WindowText(::GetDlgItem(run.hMain, 1003)).find(L"“" + strCaption + L"”") ==
            std::wstring::npos)
            Fail(L"the usage text does not name the button \"" + strCaption + L"\"");
    }
    CheckDefaultPaths(run.hMain);
    CheckSystemMenu(run.hMain);

    GUITHREADINFO gui{};
    gui.cbSize = sizeof(gui);
    if (::GetGUIThreadInfo(run.pi.dwThreadId, &gui) &&
        gui.hwndFocus != ::GetDlgItem(run.hMain, 1002))
        Fail(L"the focus does not start on button 1002");
    Note(L"controls checked");

    CheckKeys(run);
    Note(L"Esc and Enter checked");
    CheckAbout(run);
    Note(L"About box checked");

    // Space still presses a focused push button: with the default paths the source is missing.
    Click(run.hMain, 1002);
    const HWND hBox = WaitForBox(run);
    if (!hBox)
        Fail(L"Space did not press button 1002");
    else
        DismissBox(hBox);

    Close(run);
    Note(L"closed");
    return Passed() ? 0 : 1;
}

// The marks of the two questions before a conversion.
const wchar_t kDoubtfulSourceMark[] = L"仍要转换吗？";
const wchar_t kNewerTargetMark[] = L"目标存档比源存档新";

bool IsNewerTargetQuestion(HWND hBox) {
    return hBox && BoxText(hBox).find(kNewerTargetMark) != std::wstring::npos;
}

bool IsDoubtfulSourceQuestion(HWND hBox) {
    return hBox && !IsNewerTargetQuestion(hBox) &&
           BoxText(hBox).find(kDoubtfulSourceMark) != std::wstring::npos;
}

// Fails unless No is the question's default button.
void ExpectNoByDefault(HWND hBox) {
    // Wine marks the default button by its style and the focus rather than by DM_GETDEFID.
    DWORD_PTR defaultId = 0;
    ::SendMessageTimeoutW(hBox, DM_GETDEFID, 0, 0, SMTO_ABORTIFHUNG, 5000, &defaultId);
    const HWND hNo = ::GetDlgItem(hBox, IDNO);
    const bool bNoStyled = hNo && (::GetWindowLongW(hNo, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON;
    GUITHREADINFO gui{};
    gui.cbSize = sizeof(gui);
    const bool bNoFocused =
        ::GetGUIThreadInfo(::GetWindowThreadProcessId(hBox, nullptr), &gui) && gui.hwndFocus == hNo;
    if (LOWORD(defaultId) != IDNO && !bNoStyled && !bNoFocused)
        Fail(L"No is not the question's default button (default id " +
             std::to_wstring(LOWORD(defaultId)) + L")");
}

// Checks that a question warns with No as the default, answers it, and hands back the box that
// follows a yes (null after a no).
HWND AnswerWarning(const Running& run, HWND hBox, bool bYes) {
    Note(L"question: " + BoxText(hBox));
    if (!BoxHasIcon(hBox, IDI_EXCLAMATION))
        Fail(L"the question does not show the warning icon");
    ExpectNoByDefault(hBox);
    ::PostMessageW(hBox, WM_COMMAND, MAKEWPARAM(bYes ? IDYES : IDNO, BN_CLICKED), 0);
    if (!WaitFor([&] { return !::IsWindow(hBox) || !::IsWindowVisible(hBox); }))
        Fail(L"the question did not close");
    return bYes ? WaitForBox(run) : nullptr;
}

// When hBox asks whether to convert a doubtful source: answers it (see AnswerWarning); any
// other box is handed back as it is.
HWND AnswerDoubtfulSource(const Running& run, HWND hBox, bool bYes) {
    return IsDoubtfulSourceQuestion(hBox) ? AnswerWarning(run, hBox, bYes) : hBox;
}

// Answers yes to the questions before a conversion (a doubtful source, a newer target) and hands
// back the box that follows them.
HWND AnswerQuestionsYes(const Running& run, HWND hBox) {
    hBox = AnswerDoubtfulSource(run, hBox, true);
    return IsNewerTargetQuestion(hBox) ? AnswerWarning(run, hBox, true) : hBox;
}

// Runs one conversion by its button, a doubtful source converted after a yes, and expects the
// completion box.
void ConvertByButton(const Running& run, int nButton) {
    Click(run.hMain, nButton);
    const HWND hBox = AnswerQuestionsYes(run, WaitForBox(run));
    if (!hBox) {
        Fail(L"no message box after button " + std::to_wstring(nButton));
        return;
    }
    if (WindowText(hBox) != run.strBoxCaption)
        Fail(L"message box caption \"" + WindowText(hBox) + L"\"");
    if (BoxText(hBox) != kCompletion)
        Fail(L"button " + std::to_wstring(nButton) + L" ended with \"" + BoxText(hBox) + L"\"");
    if (!BoxHasIcon(hBox, IDI_EXCLAMATION))
        Fail(L"the completion box does not show the exclamation icon");
    DismissBox(hBox);
    if (!WaitFor([&] { return OnlyMainWindow(run); }))
        Fail(L"the main window is not usable after the conversion");
}

int RunConvert(const std::wstring& strExe, const std::wstring& strEn, const std::wstring& strTc) {
    Running run;
    if (!Start(strExe, &run))
        return 1;
    TypeInto(run.hMain, 1005, strEn);
    TypeInto(run.hMain, 1007, strTc);
    ConvertByButton(run, 1002);
    Note(L"EN to TC done");
    ConvertByButton(run, 1010);
    Note(L"TC to EN done");
    Close(run);
    return Passed() ? 0 : 1;
}

// Two conversions EN to TC one after another in one run, the EN save replaced by strNextEn's
// bytes between them: in a synced folder the second replaces the backup the first made, which
// the client may already show as a placeholder.
int RunTwice(const std::wstring& strExe, const std::wstring& strEn, const std::wstring& strTc,
             const std::wstring& strNextEn) {
    Running run;
    if (!Start(strExe, &run))
        return 1;
    TypeInto(run.hMain, 1005, strEn);
    TypeInto(run.hMain, 1007, strTc);
    ConvertByButton(run, 1002);
    Note(L"first EN to TC done");
    if (!::CopyFileW(strNextEn.c_str(), strEn.c_str(), FALSE))
        Fail(L"cannot put the next EN save in place");
    ConvertByButton(run, 1002);
    Note(L"second EN to TC done");
    Close(run);
    return Passed() ? 0 : 1;
}

// Clicks a button and expects a file-error box whose text holds every given part.
void ExpectFileError(const Running& run, int nButton, const std::vector<std::wstring>& parts) {
    Click(run.hMain, nButton);
    const HWND hBox = AnswerQuestionsYes(run, WaitForBox(run));
    if (!hBox) {
        Fail(L"no error box after button " + std::to_wstring(nButton));
        return;
    }
    const std::wstring strText = BoxText(hBox);
    Note(L"error box: " + strText);
    if (WindowText(hBox) != run.strBoxCaption)
        Fail(L"error box caption \"" + WindowText(hBox) + L"\"");
    for (const auto& part : parts)
        if (strText.find(part) == std::wstring::npos)
            Fail(L"error box \"" + strText + L"\" lacks \"" + part + L"\"");
    if (!BoxHasIcon(hBox, IDI_HAND))
        Fail(L"the error box does not show the stop icon" +
             std::wstring(BoxHasIcon(hBox, IDI_EXCLAMATION) ? L" but the exclamation mark" : L"") +
             std::wstring(BoxHasIcon(hBox, IDI_ASTERISK) ? L" but the information mark" : L""));
    DismissBox(hBox);
    if (!WaitFor([&] { return OnlyMainWindow(run); }))
        Fail(L"the main window is not usable after the error");
}

// The whole content of a file, or "absent".
std::string FileContent(const std::wstring& strPath) {
    const HANDLE h = ::CreateFileW(strPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                   OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return "absent";
    std::string content;
    char chunk[4096];
    DWORD n = 0;
    while (::ReadFile(h, chunk, sizeof chunk, &n, nullptr) && n > 0)
        content.append(chunk, n);
    ::CloseHandle(h);
    return content;
}

// After an answer no: no box follows, and the target is as it was, without a backup.
void ExpectNothingChanged(const Running& run, const std::wstring& strTarget,
                          const std::string& before) {
    if (!WaitFor([&] { return OnlyMainWindow(run); }))
        Fail(L"a box followed the answer no");
    if (FileContent(strTarget) != before || FileContent(strTarget + L".bak") != "absent")
        Fail(L"the answer no changed the target or made a backup");
}

int RunErrors(const std::wstring& strExe, const std::wstring& strEn, const std::wstring& strTc) {
    Running run;
    if (!Start(strExe, &run))
        return 1;
    // A source that is no whole EN save, and No to the question: nothing changes.
    TypeInto(run.hMain, 1005, strEn);
    TypeInto(run.hMain, 1007, strTc);
    const std::string before = FileContent(strTc);
    Click(run.hMain, 1002);
    const HWND hQuestion = WaitForBox(run);
    if (!IsDoubtfulSourceQuestion(hQuestion))
        Fail(L"no question about the doubtful source");
    AnswerDoubtfulSource(run, hQuestion, false);
    ExpectNothingChanged(run, strTc, before);
    Note(L"No to the question changed nothing");

    // A source that does not exist.
    const std::wstring strMissing = strEn + L".missing";
    TypeInto(run.hMain, 1005, strMissing);
    TypeInto(run.hMain, 1007, strTc);
    ExpectFileError(run, 1002, {L"没有找到 " + strMissing + L"。"});

    // A source too short to be a save: the window's own sentence for it, and no change.
    const std::wstring strShort = strEn + L".short";
    std::ofstream(std::filesystem::path(strShort), std::ios::binary) << "abc";
    const std::string beforeShort = FileContent(strTc);
    TypeInto(run.hMain, 1005, strShort);
    ExpectFileError(run, 1002, {strShort + L" 不是有效的存档：文件不足 5 字节。"});
    if (FileContent(strTc) != beforeShort)
        Fail(L"a source too short to be a save changed the target");
    ::DeleteFileW(strShort.c_str());

    // A target that another program holds open without sharing.
    TypeInto(run.hMain, 1005, strEn);
    const HANDLE hLock = ::CreateFileW(strTc.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                       OPEN_ALWAYS, 0, nullptr);
    if (hLock == INVALID_HANDLE_VALUE) {
        Fail(L"cannot hold " + strTc);
    } else {
        ExpectFileError(run, 1002, {strTc, L"正被其他程序使用"});
        ::CloseHandle(hLock);
    }
    // Once the target is free again the same window converts.
    ConvertByButton(run, 1002);
    Close(run);
    return Passed() ? 0 : 1;
}

using Rows = std::vector<std::vector<std::wstring>>;

Rows KeptRows(const Running& run, HWND hDialog) {
    return ListViewRows(run.pi.hProcess, ::GetDlgItem(hDialog, kKeptList), kKeptColumns);
}

std::wstring RowsText(const Rows& rows) {
    std::wstring text;
    for (const auto& row : rows) {
        text += L"\n   ";
        for (const auto& cell : row)
            text += L" | " + cell;
    }
    return text;
}

// The first row of the field ("EN", "TC", "EN（.bak）"...) whose size and command column read
// as given (an empty command matches any); -1 when there is none.
int FindRow(const Rows& rows, const std::wstring& strField, size_t nSize,
            const std::wstring& strCommand) {
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].size() == kKeptColumns && rows[i][0] == strField &&
            rows[i][4] == std::to_wstring(nSize) &&
            (strCommand.empty() || rows[i][5] == strCommand))
            return static_cast<int>(i);
    return -1;
}

// Selects a row of the restore dialog, presses Enter and answers the question; after a yes,
// checks the box that says what was restored where. The question must name strSave.
void RestoreRow(const Running& run, HWND hDialog, int nRow, const std::wstring& strSave,
                bool bYes) {
    const HWND hList = ::GetDlgItem(hDialog, kKeptList);
    if (nRow < 0 || !SelectListViewRow(run.pi.hProcess, hList, nRow)) {
        Fail(L"cannot select row " + std::to_wstring(nRow) + L" of the kept saves");
        return;
    }
    Key(hList, VK_RETURN);
    const HWND hQuestion = WaitForBox(run, hDialog);
    if (!hQuestion) {
        Fail(L"Enter in the list of kept saves asked nothing");
        return;
    }
    const std::wstring strQuestion = BoxText(hQuestion);
    Note(L"restore question: " + strQuestion);
    // No is the default button: Enter pressed once more changes nothing.
    ExpectNoByDefault(hQuestion);
    if (strQuestion.find(strSave) == std::wstring::npos ||
        strQuestion.find(L"被替换的存档也会先保留下来") == std::wstring::npos)
        Fail(L"the restore question does not name " + strSave + L" and say that it is kept");
    ::PostMessageW(hQuestion, WM_COMMAND, MAKEWPARAM(bYes ? IDYES : IDNO, BN_CLICKED), 0);
    if (!WaitFor([&] { return !::IsWindow(hQuestion) || !::IsWindowVisible(hQuestion); }))
        Fail(L"the restore question did not close");
    if (!bYes)
        return;
    const HWND hDone = WaitForBox(run, hDialog);
    const std::wstring strDone = hDone ? BoxText(hDone) : std::wstring();
    if (strDone.find(L"已还原") == std::wstring::npos ||
        strDone.find(strSave) == std::wstring::npos)
        Fail(L"after the restore the box reads \"" + strDone + L"\"");
    if (hDone)
        DismissBox(hDone);
}

// The kept file in the history (%LOCALAPPDATA%\\Tessaly\\backups) that holds content; empty when
// none.
std::wstring KeptFileHolding(const std::string& content) {
    wchar_t szLocal[MAX_PATH] = {};
    if (::GetEnvironmentVariableW(L"LOCALAPPDATA", szLocal, MAX_PATH) == 0)
        return std::wstring();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(szLocal) / L"Tessaly" / L"backups", ec))
        if (entry.path().extension() == L".sav" && FileContent(entry.path().wstring()) == content)
            return entry.path().wstring();
    return std::wstring();
}

// The first row's kept save, overwritten in part in the history, is refused by a box that names
// it, after the question; strSave keeps what it held.
void ExpectDamagedKeptSaveRefused(const Running& run, HWND hDialog, const std::wstring& strSave,
                                  const std::string& keptContent) {
    const std::wstring strKept = KeptFileHolding(keptContent);
    if (strKept.empty()) {
        Fail(L"the first row's save is not in the history's folder");
        return;
    }
    std::string damaged = keptContent;
    damaged[damaged.size() / 2] ^= 0x5a;
    std::ofstream(std::filesystem::path(strKept), std::ios::binary) << damaged;
    const std::string before = FileContent(strSave);
    const HWND hList = ::GetDlgItem(hDialog, kKeptList);
    if (!SelectListViewRow(run.pi.hProcess, hList, 0)) {
        Fail(L"cannot select the first row of the kept saves");
        return;
    }
    Key(hList, VK_RETURN);
    const HWND hQuestion = WaitForBox(run, hDialog);
    if (!hQuestion) {
        Fail(L"Enter in the list of kept saves asked nothing");
        return;
    }
    ::PostMessageW(hQuestion, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), 0);
    WaitFor([&] { return !::IsWindow(hQuestion) || !::IsWindowVisible(hQuestion); });
    const HWND hRefusal = WaitForBox(run, hDialog);
    const std::wstring strRefusal = hRefusal ? BoxText(hRefusal) : std::wstring();
    Note(L"damaged kept save: " + strRefusal);
    if (strRefusal.find(L"已损坏") == std::wstring::npos ||
        strRefusal.find(strKept) == std::wstring::npos)
        Fail(L"a damaged kept save was not refused by name: \"" + strRefusal + L"\"");
    if (hRefusal)
        DismissBox(hRefusal);
    if (FileContent(strSave) != before)
        Fail(L"a damaged kept save changed " + strSave);
}

// The default paths hold an EN save, a TC save and an EN backup that the history does not
// know. Each kept save is put back from the restore dialog, opened by the button and from the
// system menu; each save it replaces appears in the list.
int RunRestore(const std::wstring& strExe) {
    Running run;
    if (!Start(strExe, &run))
        return 1;
    const std::wstring strEn = WindowText(::GetDlgItem(run.hMain, 1005));
    const std::wstring strTc = WindowText(::GetDlgItem(run.hMain, 1007));
    const std::string a = FileContent(strEn), b = FileContent(strTc),
                      c = FileContent(strEn + L".bak");
    if (a == "absent" || b == "absent" || c == "absent") {
        Fail(L"the saves of the default paths are not there");
        Close(run);
        return 1;
    }

    // By the button: the list has the focus; the backup is the only kept save.
    Click(run.hMain, kRestoreButton);
    HWND hDialog = WaitForDialog(run, Words().strRestoreCaption);
    if (!hDialog) {
        Fail(L"the restore button opened no dialog");
        Close(run);
        return 1;
    }
    if (::IsWindowEnabled(run.hMain))
        Fail(L"the main window stays enabled under the restore dialog");
    GUITHREADINFO gui{};
    gui.cbSize = sizeof(gui);
    if (::GetGUIThreadInfo(run.pi.dwThreadId, &gui) &&
        gui.hwndFocus != ::GetDlgItem(hDialog, kKeptList))
        Fail(L"the focus does not start on the list of kept saves");
    Rows rows = KeptRows(run, hDialog);
    Note(L"kept saves:" + RowsText(rows));
    if (rows.size() != 1 || FindRow(rows, L"EN（.bak）", c.size(), L"") != 0)
        Fail(L"the list should hold the EN backup alone:" + RowsText(rows));
    RestoreRow(run, hDialog, 0, strEn, true);
    if (FileContent(strEn) != c)
        Fail(L"the EN backup was not put back");
    rows = KeptRows(run, hDialog);
    Note(L"kept saves:" + RowsText(rows));
    const int nReplaced = FindRow(rows, L"EN", a.size(), L"还原");
    if (nReplaced != 0)
        Fail(L"the replaced EN save is not the newest kept save:" + RowsText(rows));

    // The save that the restore replaced comes back the same way; No first changes nothing.
    RestoreRow(run, hDialog, nReplaced, strEn, false);
    if (FileContent(strEn) != c)
        Fail(L"the answer no changed the EN save");
    RestoreRow(run, hDialog, nReplaced, strEn, true);
    if (FileContent(strEn) != a)
        Fail(L"the kept EN save was not put back");
    rows = KeptRows(run, hDialog);
    Note(L"kept saves:" + RowsText(rows));
    if (FindRow(rows, L"EN", c.size(), L"还原") != 0)
        Fail(L"the EN save that the second restore replaced is not listed first:" + RowsText(rows));

    // Esc closes the dialog (the main window's filter is the main window's only), and the main
    // window is the active one again.
    Key(::GetDlgItem(hDialog, kKeptList), VK_ESCAPE);
    if (!WaitFor([&] { return OnlyMainWindow(run); }))
        Fail(L"Esc did not close the restore dialog");
    if (!WaitFor([&] {
            return ::GetGUIThreadInfo(run.pi.dwThreadId, &gui) && gui.hwndActive == run.hMain;
        }))
        Fail(L"the main window is not active after the restore dialog closed");

    // A conversion replaces the TC save; the system menu's item brings it back.
    ConvertByButton(run, 1002);
    ::PostMessageW(run.hMain, WM_SYSCOMMAND, kRestoreCommand, 0);
    hDialog = WaitForDialog(run, Words().strRestoreCaption);
    if (!hDialog) {
        Fail(L"the system menu's restore item opened no dialog");
        Close(run);
        return 1;
    }
    rows = KeptRows(run, hDialog);
    Note(L"kept saves:" + RowsText(rows));
    // The save that the conversion replaced is the first row: Enter undoes the conversion.
    const int nTc = FindRow(rows, L"TC", b.size(), L"英文版 转 繁中版");
    if (nTc != 0)
        Fail(L"the TC save that the conversion replaced is not listed first:" + RowsText(rows));
    const std::string converted = FileContent(strTc);
    RestoreRow(run, hDialog, nTc, strTc, true);
    if (FileContent(strTc) != b)
        Fail(L"the TC save from before the conversion was not put back");
    rows = KeptRows(run, hDialog);
    if (FindRow(rows, L"TC", converted.size(), L"还原") != 0)
        Fail(L"the converted TC save that the restore replaced is not listed first:" +
             RowsText(rows));
    ExpectDamagedKeptSaveRefused(run, hDialog, strTc, converted);
    // The close box goes the way of Esc.
    ::PostMessageW(hDialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    if (!WaitFor([&] { return OnlyMainWindow(run); }))
        Fail(L"the restore dialog did not close");
    Close(run);
    return Passed() ? 0 : 1;
}

// A moment as the player reads it: the local time of the file's last change.
std::wstring LocalModifiedTime(const std::wstring& strPath) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    FILETIME local{};
    SYSTEMTIME st{};
    if (!::GetFileAttributesExW(strPath.c_str(), GetFileExInfoStandard, &data) ||
        !::FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) ||
        !::FileTimeToSystemTime(&local, &st))
        return L"?";
    wchar_t sz[32];
    std::swprintf(sz, 32, L"%04u-%02u-%02u %02u:%02u:%02u", st.wYear, st.wMonth, st.wDay, st.wHour,
                  st.wMinute, st.wSecond);
    return sz;
}

// EN and TC are whole saves of their editions, TC saved later than EN. The paths are typed as
// "Copy as path" gives them. EN to TC asks about the newer target: No changes nothing, Yes
// converts. Then TC to EN, over an older target, asks nothing.
int RunNewer(const std::wstring& strExe, const std::wstring& strEn, const std::wstring& strTc) {
    Running run;
    if (!Start(strExe, &run))
        return 1;
    TypeInto(run.hMain, 1005, L"  \"" + strEn + L"\" ");
    TypeInto(run.hMain, 1007, L"\"" + strTc + L"\"");
    const std::string before = FileContent(strTc);
    const std::wstring strEnTime = LocalModifiedTime(strEn), strTcTime = LocalModifiedTime(strTc);

    Click(run.hMain, 1002);
    HWND hBox = WaitForBox(run);
    if (!IsNewerTargetQuestion(hBox)) {
        Fail(L"no question about the newer target; the box reads \"" +
             (hBox ? BoxText(hBox) : std::wstring()) + L"\"");
    } else {
        const std::wstring strText = BoxText(hBox);
        for (const std::wstring& part : {strTc, strEn, strTcTime, strEnTime})
            if (strText.find(part) == std::wstring::npos)
                Fail(L"the question about the newer target lacks \"" + part + L"\"");
        if (strText.find(strTcTime) > strText.find(strEnTime))
            Fail(L"the question gives the times in the wrong places");
        AnswerWarning(run, hBox, false);
    }
    ExpectNothingChanged(run, strTc, before);
    // The command read the fields without the quotes and spaces, and shows what it read.
    if (WindowText(::GetDlgItem(run.hMain, 1005)) != strEn ||
        WindowText(::GetDlgItem(run.hMain, 1007)) != strTc)
        Fail(L"the path fields read \"" + WindowText(::GetDlgItem(run.hMain, 1005)) + L"\" and \"" +
             WindowText(::GetDlgItem(run.hMain, 1007)) + L"\"");
    Note(L"No to the newer target changed nothing");

    TypeInto(run.hMain, 1005, L"\"" + strEn + L"\"");
    Click(run.hMain, 1002);
    hBox = WaitForBox(run);
    if (!IsNewerTargetQuestion(hBox))
        Fail(L"the newer target was not asked about again");
    else
        hBox = AnswerWarning(run, hBox, true);
    if (!hBox || BoxText(hBox) != kCompletion)
        Fail(L"Yes to the newer target did not convert");
    if (hBox)
        DismissBox(hBox);

    // The EN save is older than the TC save now: nothing looks wrong, nothing is asked.
    Click(run.hMain, 1010);
    hBox = WaitForBox(run);
    if (!hBox || BoxText(hBox) != kCompletion)
        Fail(L"a conversion that looks right showed \"" + (hBox ? BoxText(hBox) : std::wstring()) +
             L"\" first");
    if (hBox)
        DismissBox(hBox);
    Close(run);
    return Passed() ? 0 : 1;
}

// Drops the files, made inside Tessaly.exe by the hook, at a point of the main window's client
// area.
bool Drop(const Running& run, POINT pt, const std::vector<std::wstring>& paths) {
    std::wstring list;
    for (const std::wstring& path : paths)
        list += path + L'\0';
    list += L'\0';
    const DWORD nBytes = static_cast<DWORD>(sizeof(DROPFILES) + list.size() * sizeof(wchar_t));
    const HANDLE hMemory = ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                                nBytes, e2e::kDropMemoryName);
    if (!hMemory)
        return false;
    if (auto* pDrop = static_cast<DROPFILES*>(::MapViewOfFile(hMemory, FILE_MAP_WRITE, 0, 0, 0))) {
        *pDrop = DROPFILES{sizeof(DROPFILES), pt, FALSE, TRUE};
        std::memcpy(pDrop + 1, list.data(), list.size() * sizeof(wchar_t));
        ::UnmapViewOfFile(pDrop);
    }
    ::PostMessageW(run.hMain, ::RegisterWindowMessageW(e2e::kDropRequestMessage), 0, nBytes);
    Settle(run.hMain);
    ::CloseHandle(hMemory);
    return true;
}

// The centre of a control, or a point beside it, in the main window's client coordinates.
POINT PointOf(HWND hMain, int nId, int dx = 0, int dy = 0) {
    RECT rc;
    ::GetWindowRect(::GetDlgItem(hMain, nId), &rc);
    ::MapWindowPoints(nullptr, hMain, reinterpret_cast<POINT*>(&rc), 2);
    return POINT{(rc.left + rc.right) / 2 + dx, (rc.top + rc.bottom) / 2 + dy};
}

// Files dropped on a path field land in it; dropped elsewhere on the window, in the nearest
// field; of several files, the first.
int RunDrop(const std::wstring& strExe, const std::wstring& strDirectory,
            const std::vector<std::wstring>& paths) {
    Running run;
    if (!Start(strExe, &run))
        return 1;
    if (!(::GetWindowLongW(run.hMain, GWL_EXSTYLE) & WS_EX_ACCEPTFILES))
        Fail(L"the main window does not accept dropped files");
    const HMODULE hHook = ::LoadLibraryW((strDirectory + L"tessaly-e2e-drop.dll").c_str());
    const auto pProc = hHook ? reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(
                                   ::GetProcAddress(hHook, e2e::kDropHookName)))
                             : nullptr;
    const HHOOK hHookHandle =
        pProc ? ::SetWindowsHookExW(WH_GETMESSAGE, pProc, hHook, run.pi.dwThreadId) : nullptr;
    if (!hHookHandle) {
        Fail(L"cannot hook Tessaly.exe for the drops");
        Close(run);
        return 1;
    }
    const HWND hEn = ::GetDlgItem(run.hMain, 1005), hTc = ::GetDlgItem(run.hMain, 1007);
    RECT rcEn, rcTc;
    ::GetWindowRect(hEn, &rcEn);
    ::GetWindowRect(hTc, &rcTc);
    const struct {
        const wchar_t* what;
        POINT pt;
        size_t nFirst;  // the path dropped first, of those given
        HWND hField;
    } cases[] = {
        {L"on the TC field", PointOf(run.hMain, 1007), 0, hTc},
        {L"on the EN field", PointOf(run.hMain, 1005), 1, hEn},
        {L"on the EN field's browse button",
         PointOf(run.hMain, 1005, (rcEn.right - rcEn.left) / 2 - 4), 0, hEn},
        {L"on the warning above both fields", PointOf(run.hMain, 1005, 0, -80), 1, hEn},
        {L"on the TC field's label, nearest the TC field", PointOf(run.hMain, 1008), 0, hTc},
        {L"on the info text below", PointOf(run.hMain, 1003), 1, hTc},
        {L"just below the TC field", PointOf(run.hMain, 1007, 0, rcTc.bottom - rcTc.top), 0, hTc},
    };
    for (const auto& c : cases) {
        TypeInto(run.hMain, 1005, L"en");
        TypeInto(run.hMain, 1007, L"tc");
        const std::wstring strWanted = paths[c.nFirst % paths.size()];
        std::vector<std::wstring> dropped = {strWanted};
        dropped.push_back(paths[(c.nFirst + 1) % paths.size()]);
        Drop(run, c.pt, dropped);
        const HWND hOther = c.hField == hEn ? hTc : hEn;
        if (WindowText(c.hField) != strWanted ||
            WindowText(hOther) != (hOther == hEn ? L"en" : L"tc"))
            Fail(std::wstring(L"a drop ") + c.what + L": the fields read \"" + WindowText(hEn) +
                 L"\" and \"" + WindowText(hTc) + L"\"");
        else
            Note(std::wstring(L"a drop ") + c.what + L" filled its field");
    }
    if (!OnlyMainWindow(run))
        Fail(L"a drop opened a window");
    ::UnhookWindowsHookEx(hHookHandle);
    Close(run);
    return Passed() ? 0 : 1;
}

int RunShow(const std::wstring& strExe) {
    Running run;
    if (!Start(strExe, &run))
        return 1;
    RECT rc;
    ::GetWindowRect(run.hMain, &rc);
    std::printf("%ld %ld %ld %ld\n", rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
    ::CloseHandle(run.pi.hThread);
    ::CloseHandle(run.pi.hProcess);
    return 0;
}

int RunPoint(int nId) {
    const HWND hMain = ::FindWindowW(L"#32770", Words().strCaption.c_str());
    const HWND hControl = hMain ? ::GetDlgItem(hMain, nId) : nullptr;
    if (!hControl) {
        Fail(L"no control " + std::to_wstring(nId) + L" to point at");
        return 1;
    }
    RECT rc;
    ::GetWindowRect(hControl, &rc);
    std::printf("%ld %ld\n", (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    return 0;
}

// What the font of a window (the first line of its report) must be.
enum class FaceRule { Template, Installed, Any };

// Every window of a report that shows text draws it in a font that has all its glyphs, and no
// static text needs more room than it has; the window's own font follows the rule. Returns its
// face.
std::wstring CheckFontReport(const std::wstring& strWhat, const std::vector<FontLine>& lines,
                             FaceRule rule) {
    if (lines.empty()) {
        Fail(L"the font probe did not answer for " + strWhat);
        return {};
    }
    bool bAllDrawn = true;
    for (const FontLine& line : lines) {
        bAllDrawn = bAllDrawn && line.nMissing == 0 && !line.bOverflows;
        const std::wstring strControl = strWhat + L": " + line.strClass + L" " +
                                        std::to_wstring(line.nId) + L" in \"" + line.strFace +
                                        L"\"";
        if (line.nMissing > 0)
            Fail(strControl + L" has no glyph for " + std::to_wstring(line.nMissing) +
                 L" characters of its text");
        if (line.bOverflows)
            Fail(strControl + L": the text needs more room than the control has");
    }
    const std::wstring& strFace = lines[0].strFace;
    if (rule == FaceRule::Template && strFace != kTemplateFace)
        Fail(strWhat + L" is in \"" + strFace + L"\", not the template's " + kTemplateFace);
    if (rule == FaceRule::Installed && strFace == kTemplateFace)
        Fail(strWhat + L" keeps the template's " + kTemplateFace);
    if (bAllDrawn)
        Note(strWhat + L": " + std::to_wstring(lines.size()) +
             L" windows in fonts with their glyphs, \"" + strFace + L"\"");
    return strFace;
}

// Opens a dialog of the running window by a system command, checks its fonts and closes it.
void CheckDialogFonts(const Running& run, const CFontProbe& probe, UINT nCommand,
                      const std::wstring& strCaption, FaceRule rule) {
    ::PostMessageW(run.hMain, WM_SYSCOMMAND, nCommand, 0);
    const HWND hDialog = WaitForDialog(run, strCaption);
    if (!hDialog) {
        Fail(L"system command " + std::to_wstring(nCommand) + L" opened no \"" + strCaption +
             L"\"");
        return;
    }
    Settle(hDialog);
    CheckFontReport(strCaption, probe.Probe(hDialog), rule);
    ::PostMessageW(hDialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    if (!WaitFor([&] { return OnlyMainWindow(run); }))
        Fail(L"\"" + strCaption + L"\" did not close");
}

// The running window (see CheckFontReport) with its controls where they are designed, in dialog
// units of its font; the About box and the restore dialog; then a message box, the refusal of an
// empty source path, which stays open for a screenshot.
int RunFonts(const std::wstring& strMode, const std::wstring& strDirectory) {
    const bool bInstalled = strMode == L"installed";
    const FaceRule rule = bInstalled ? FaceRule::Installed : FaceRule::Template;
    Running run;
    run.hMain = ::FindWindowW(L"#32770", Words().strCaption.c_str());
    if (!run.hMain) {
        Fail(L"no main window to check");
        return 1;
    }
    const DWORD dwThreadId = ::GetWindowThreadProcessId(run.hMain, &run.pi.dwProcessId);
    const CFontProbe probe(strDirectory, dwThreadId);
    if (!probe.IsHooked()) {
        Fail(L"cannot put the font probe into Tessaly.exe");
        return 1;
    }
    const std::wstring strFace = CheckFontReport(L"the main window", probe.Probe(run.hMain), rule);
    CheckWindowAndControls(run.hMain, strFace);
    CheckInfoTextsFit(run.hMain);
    CheckDialogFonts(run, probe, 16, Words().strAboutCaption, rule);
    CheckDialogFonts(run, probe, kRestoreCommand, Words().strRestoreCaption, rule);

    // An empty source path: a refusal, and nothing changes.
    TypeInto(run.hMain, 1005, L"");
    Click(run.hMain, 1002);
    const HWND hBox = WaitForBox(run);
    if (!hBox) {
        Fail(L"button 1002 showed no message box");
        return 1;
    }
    Settle(hBox);
    const auto lines = probe.Probe(hBox);
    // Its own font is the system's; its text has the window's face where that was replaced.
    CheckFontReport(L"the message box", lines, FaceRule::Any);
    for (const FontLine& line : lines)
        if (bInstalled && line.nId == kStaticId && line.strFace != strFace)
            Fail(L"the message box's text is in \"" + line.strFace + L"\", the window in \"" +
                 strFace + L"\"");
    if (WindowText(hBox) != BaseNameWithoutExtension(L"Tessaly.exe") || !BoxHasIcon(hBox, IDI_HAND))
        Fail(L"the message box lost its caption or its stop icon");
    RECT rc;
    ::GetWindowRect(hBox, &rc);
    std::printf("%ld %ld %ld %ld\n", rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
    return Passed() ? 0 : 1;
}

// Started where no installed font has Chinese glyphs: before its window, the program says in
// English, in a warning box, which fonts to install; then the window opens as ever.
int RunNoFont(const std::wstring& strExe) {
    Running run;
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    std::wstring cmd = L"\"" + strExe + L"\"";
    if (!::CreateProcessW(strExe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &si, &run.pi)) {
        Fail(L"cannot start " + strExe);
        return 1;
    }
    const HWND hBox = WaitForBox(run, nullptr, 30000);
    const std::wstring strText = hBox ? BoxText(hBox) : std::wstring();
    Note(L"at start: " + strText);
    for (const wchar_t* pszPart : {L"Chinese (CJK) font", L"winetricks cjkfonts"})
        if (strText.find(pszPart) == std::wstring::npos)
            Fail(L"the box at start does not say \"" + std::wstring(pszPart) + L"\"");
    if (hBox && (WindowText(hBox) != BaseNameWithoutExtension(strExe) ||
                 !BoxHasIcon(hBox, IDI_EXCLAMATION)))
        Fail(L"the box at start lacks the program's name as caption or the warning icon");
    if (hBox)
        DismissBox(hBox);
    WaitFor([&] { return !TopWindows(run.pi.dwProcessId, Words().strCaption.c_str()).empty(); },
            30000);
    const auto windows = TopWindows(run.pi.dwProcessId, Words().strCaption.c_str());
    if (windows.size() != 1) {
        Fail(L"the main window did not open after the box");
        ::TerminateProcess(run.pi.hProcess, 1);
        return 1;
    }
    run.hMain = windows[0];
    Close(run);
    return Passed() ? 0 : 1;
}

// Saves a picture of the window as OUTPUT_DIR\tessaly-NAME.bmp, for a person to look at.
void Picture(HWND hWnd, const std::wstring& strDirectory, const std::wstring& strName) {
    Settle(hWnd);
    const std::wstring strPath = strDirectory + L"\\tessaly-" + strName + L".bmp";
    if (SaveWindowPicture(hWnd, strPath))
        Note(L"picture: " + strPath);
    else
        Fail(L"cannot save a picture of " + strName);
}

// Opens the window's system menu from the keyboard, as Alt+Space does, pictures it (its last two
// items are the About and restore items, which another process cannot read here) and closes it.
void PictureSystemMenu(const Running& run, const std::wstring& strDirectory) {
    ::PostMessageW(run.hMain, WM_SYSCOMMAND, SC_KEYMENU, L' ');
    HWND hMenu = nullptr;
    WaitFor([&] {
        for (HWND h : TopWindows(run.pi.dwProcessId))
            if (ClassName(h) == L"#32768")
                hMenu = h;
        return hMenu != nullptr;
    });
    if (!hMenu) {
        Fail(L"the system menu did not open");
        return;
    }
    Picture(hMenu, strDirectory, L"system-menu");
    ::PostMessageW(run.hMain, WM_CANCELMODE, 0, 0);
    if (!WaitFor([&] { return !::IsWindowVisible(hMenu); }))
        Fail(L"the system menu did not close");
}

// Each text of the window in the expected language (see Words): the caption, the controls, the
// info texts (INFO_TEXTS, as for ui, and each whole in its field), the system menu, the About box,
// the restore dialog, a file error and a question, each pictured in OUTPUT_DIR. NOT_A_SAVE is a
// file that is no whole save, converted to TARGET after a question that the answer no leaves
// unchanged.
int RunLanguage(const std::wstring& strExe, const std::wstring& strInfoFile,
                const std::wstring& strNotASave, const std::wstring& strTarget,
                const std::wstring& strDirectory) {
    Running run;
    if (!Start(strExe, &run))  // by the caption of the expected language
        return 1;
    const WindowWords& words = Words();
    const struct {
        int nId;
        const std::wstring& strText;
    } texts[] = {{1002, words.strEnToTc},
                 {1004, words.strLink},
                 {1010, words.strTcToEn},
                 {kRestoreButton, words.strRestoreItem}};
    for (const auto& t : texts)
        if (WindowText(::GetDlgItem(run.hMain, t.nId)) != t.strText)
            Fail(L"control " + std::to_wstring(t.nId) + L" reads \"" +
                 WindowText(::GetDlgItem(run.hMain, t.nId)) + L"\"");
    bool bWarning = false;
    for (HWND h = ::GetWindow(run.hMain, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
        bWarning = bWarning ||
                   ((::GetDlgCtrlID(h) & 0xFFFF) == kStaticId && WindowText(h) == words.strWarning);
    if (!bWarning)
        Fail(L"the window does not show the warning line \"" + words.strWarning + L"\"");
    CheckInfoTexts(run.hMain, strInfoFile);
    CheckInfoTextsFit(run.hMain);
    CheckSystemMenu(run.hMain);
    Picture(run.hMain, strDirectory, L"main");
    PictureSystemMenu(run, strDirectory);

    ::PostMessageW(run.hMain, WM_SYSCOMMAND, 16, 0);
    if (const HWND hAbout = WaitForDialog(run, words.strAboutCaption)) {
        if (WindowText(::GetDlgItem(hAbout, IDOK)) != words.strOk)
            Fail(L"the About box's button reads \"" + WindowText(::GetDlgItem(hAbout, IDOK)) +
                 L"\"");
        Picture(hAbout, strDirectory, L"about");
        Key(hAbout, VK_ESCAPE);
        if (!WaitFor([&] { return OnlyMainWindow(run); }))
            Fail(L"the About box did not close");
    } else {
        Fail(L"no About box \"" + words.strAboutCaption + L"\"");
    }

    // The restore dialog of the two paths, which have no kept save yet.
    const std::wstring strMissing = strNotASave + L".missing";
    TypeInto(run.hMain, 1005, strMissing);
    TypeInto(run.hMain, 1007, strTarget);
    Click(run.hMain, kRestoreButton);
    if (const HWND hDialog = WaitForDialog(run, words.strRestoreCaption)) {
        Settle(hDialog);
        if (WindowText(::GetDlgItem(hDialog, IDOK)) != words.strRestoreButton ||
            WindowText(::GetDlgItem(hDialog, IDCANCEL)) != words.strCloseButton)
            Fail(L"the restore dialog's buttons read \"" + WindowText(::GetDlgItem(hDialog, IDOK)) +
                 L"\" and \"" + WindowText(::GetDlgItem(hDialog, IDCANCEL)) + L"\"");
        if (WindowText(::GetDlgItem(hDialog, 1013)) != words.strKeptNone)
            Fail(L"the restore dialog's note reads \"" + WindowText(::GetDlgItem(hDialog, 1013)) +
                 L"\"");
        const auto headings =
            ListViewHeadings(run.pi.hProcess, ::GetDlgItem(hDialog, kKeptList), kKeptColumns);
        if (headings != words.keptColumns)
            Fail(L"the kept saves' columns read" + RowsText({headings}));
        Picture(hDialog, strDirectory, L"restore");
        Key(::GetDlgItem(hDialog, kKeptList), VK_ESCAPE);
        if (!WaitFor([&] { return OnlyMainWindow(run); }))
            Fail(L"the restore dialog did not close");
    } else {
        Fail(L"no restore dialog \"" + words.strRestoreCaption + L"\"");
    }

    // A file error: the source does not exist.
    Click(run.hMain, 1002);
    if (const HWND hBox = WaitForBox(run)) {
        if (BoxText(hBox) != Filled(words.strNotFound, strMissing))
            Fail(L"the file error reads \"" + BoxText(hBox) + L"\"");
        Picture(hBox, strDirectory, L"error");
        DismissBox(hBox);
    } else {
        Fail(L"no message box for a missing source");
    }

    // A question: the source is no whole save; No changes nothing.
    TypeInto(run.hMain, 1005, strNotASave);
    const std::string before = FileContent(strTarget);
    Click(run.hMain, 1002);
    if (const HWND hQuestion = WaitForBox(run)) {
        if (BoxText(hQuestion) != Filled(words.strNotWhole, strNotASave))
            Fail(L"the question reads \"" + BoxText(hQuestion) + L"\"");
        Picture(hQuestion, strDirectory, L"question");
        AnswerWarning(run, hQuestion, false);
        ExpectNothingChanged(run, strTarget, before);
    } else {
        Fail(L"no question about a source that is no whole save");
    }
    Close(run);
    return Passed() ? 0 : 1;
}

int RunClose() {
    const HWND hMain = ::FindWindowW(L"#32770", Words().strCaption.c_str());
    if (!hMain) {
        Fail(L"no main window to close");
        return 1;
    }
    Running run;
    run.hMain = hMain;
    ::GetWindowThreadProcessId(hMain, &run.pi.dwProcessId);
    run.pi.hProcess = ::OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, run.pi.dwProcessId);
    Close(run);
    return Passed() ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc > 1 && argv[1] == std::wstring(L"--traditional")) {
        g_pWords = &kTraditionalWords;
        --argc;
        ++argv;
    }
    const std::wstring strCommand = argc > 1 ? argv[1] : L"";
    if (strCommand == L"ui" && argc == 4)
        return RunUi(argv[2], argv[3]);
    if (strCommand == L"convert" && argc == 5)
        return RunConvert(argv[2], argv[3], argv[4]);
    if (strCommand == L"twice" && argc == 6)
        return RunTwice(argv[2], argv[3], argv[4], argv[5]);
    if (strCommand == L"errors" && argc == 5)
        return RunErrors(argv[2], argv[3], argv[4]);
    if (strCommand == L"restore" && argc == 3)
        return RunRestore(argv[2]);
    if (strCommand == L"newer" && argc == 5)
        return RunNewer(argv[2], argv[3], argv[4]);
    if (strCommand == L"drop" && argc >= 4)
        return RunDrop(argv[2], DriverFolder(), std::vector<std::wstring>(argv + 3, argv + argc));
    if (strCommand == L"show" && argc == 3)
        return RunShow(argv[2]);
    if (strCommand == L"point" && argc == 3)
        return RunPoint(std::stoi(argv[2]));
    if (strCommand == L"fonts" && argc == 3)
        return RunFonts(argv[2], DriverFolder());
    if (strCommand == L"nofont" && argc == 3)
        return RunNoFont(argv[2]);
    if (strCommand == L"language" && argc == 7)
        return RunLanguage(argv[2], argv[3], argv[4], argv[5], argv[6]);
    if (strCommand == L"close" && argc == 2)
        return RunClose();
    std::fputs(
        "usage: tessaly-e2e-driver [--traditional] "
        "ui|convert|twice|errors|restore|newer|drop|show|point|"
        "fonts|nofont|language|close ...\n",
        stderr);
    return 2;
}
