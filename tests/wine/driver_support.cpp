#include "tests/wine/driver_support.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace e2e {

namespace {
bool g_bFailed = false;

void Print(const char* pszPrefix, const std::wstring& strText) {
    const std::string line = std::string(pszPrefix) + Utf8FromUtf16(strText) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}
}  // namespace

void Fail(const std::wstring& strWhat) {
    g_bFailed = true;
    Print("FAIL: ", strWhat);
}

void Note(const std::wstring& strWhat) {
    Print("  ", strWhat);
}

bool Passed() {
    return !g_bFailed;
}

std::wstring Utf16FromUtf8(const std::string& utf8) {
    if (utf8.empty())
        return {};
    const int n =
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    return wide;
}

std::string Utf8FromUtf16(const std::wstring& wide) {
    if (wide.empty())
        return {};
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                        nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), n,
                          nullptr, nullptr);
    return utf8;
}

bool ReadWholeFile(const std::wstring& strPath, std::string* pContent) {
    const HANDLE h = ::CreateFileW(strPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                   OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    pContent->clear();
    char buffer[65536];
    DWORD n = 0;
    bool ok = true;
    while ((ok = ::ReadFile(h, buffer, sizeof(buffer), &n, nullptr) != FALSE) && n > 0)
        pContent->append(buffer, n);
    ::CloseHandle(h);
    return ok;
}

std::wstring WindowText(HWND hWnd) {
    DWORD_PTR nLength = 0;
    if (!::SendMessageTimeoutW(hWnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &nLength))
        return L"<no answer>";
    std::wstring text(nLength + 1, L'\0');
    DWORD_PTR nGot = 0;
    ::SendMessageTimeoutW(hWnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                          SMTO_ABORTIFHUNG, 5000, &nGot);
    text.resize(nGot);
    return text;
}

std::wstring ClassName(HWND hWnd) {
    wchar_t szClass[256] = {};
    ::GetClassNameW(hWnd, szClass, 256);
    return szClass;
}

std::vector<HWND> TopWindows(DWORD dwProcessId, const wchar_t* pszCaption) {
    struct Search {
        DWORD dwProcessId;
        const wchar_t* pszCaption;
        std::vector<HWND> found;
    } search{dwProcessId, pszCaption, {}};
    ::EnumWindows(
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            auto* pSearch = reinterpret_cast<Search*>(lParam);
            DWORD dwPid = 0;
            ::GetWindowThreadProcessId(hWnd, &dwPid);
            if (dwPid != pSearch->dwProcessId || !::IsWindowVisible(hWnd))
                return TRUE;
            if (pSearch->pszCaption && WindowText(hWnd) != pSearch->pszCaption)
                return TRUE;
            pSearch->found.push_back(hWnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void Settle(HWND hWnd) {
    DWORD_PTR dummy = 0;
    ::SendMessageTimeoutW(hWnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &dummy);
    ::Sleep(200);
    ::SendMessageTimeoutW(hWnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &dummy);
}

bool SaveWindowPicture(HWND hWnd, const std::wstring& strPath) {
    RECT rc;
    if (!::GetWindowRect(hWnd, &rc))
        return false;
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    const HDC hScreen = ::GetDC(nullptr);
    const HDC hdc = ::CreateCompatibleDC(hScreen);
    const HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, w, h);
    const HGDIOBJ hOld = ::SelectObject(hdc, hBitmap);
    ::BitBlt(hdc, 0, 0, w, h, hScreen, rc.left, rc.top, SRCCOPY);
    ::SelectObject(hdc, hOld);
    BITMAPINFOHEADER info{};
    info.biSize = sizeof(info);
    info.biWidth = w;
    info.biHeight = h;  // bottom-up, as BMP files keep their rows
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    const size_t nRowBytes = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
    std::vector<BYTE> pixels(nRowBytes * static_cast<size_t>(h));
    const int nRows = ::GetDIBits(hdc, hBitmap, 0, static_cast<UINT>(h), pixels.data(),
                                  reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hdc);
    ::ReleaseDC(nullptr, hScreen);
    if (nRows != h)
        return false;
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;  // "BM"
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = static_cast<DWORD>(file.bfOffBits + pixels.size());
    std::ofstream out(std::filesystem::path(strPath), std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof(file));
    out.write(reinterpret_cast<const char*>(&info), sizeof(info));
    out.write(reinterpret_cast<const char*>(pixels.data()),
              static_cast<std::streamsize>(pixels.size()));
    return static_cast<bool>(out);
}

}  // namespace e2e
