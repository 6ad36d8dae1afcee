// Helpers of the end-to-end driver: failures, text, windows of another process, waiting.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

// Records a failure and prints it; the run goes on so that one run reports every fault.
void Fail(const std::wstring& strWhat);
// Prints a progress line.
void Note(const std::wstring& strWhat);
// True when no failure has been recorded.
bool Passed();

std::wstring Utf16FromUtf8(const std::string& utf8);
std::string Utf8FromUtf16(const std::wstring& wide);
// A whole file read into memory; false when it cannot be read.
bool ReadWholeFile(const std::wstring& strPath, std::string* pContent);

// A window's text through WM_GETTEXT, which crosses process boundaries.
std::wstring WindowText(HWND hWnd);
std::wstring ClassName(HWND hWnd);

// Polls until pred() is true or the time is up; returns pred()'s last result.
template <typename Pred>
bool WaitFor(Pred pred, DWORD dwTimeoutMs = 15000) {
    const DWORD start = ::GetTickCount();
    for (;;) {
        if (pred())
            return true;
        if (::GetTickCount() - start > dwTimeoutMs)
            return false;
        ::Sleep(50);
    }
}

// Visible top-level windows of a process, optionally with the given caption.
std::vector<HWND> TopWindows(DWORD dwProcessId, const wchar_t* pszCaption = nullptr);

// Waits until the process has handled every message sent so far.
void Settle(HWND hWnd);

// Writes what the screen shows of a window, its frame included, to a 24-bit BMP file; false when
// it cannot.
bool SaveWindowPicture(HWND hWnd, const std::wstring& strPath);

}  // namespace e2e
