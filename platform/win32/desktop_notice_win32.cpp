#include <thread>

#include "platform/desktop_notice.h"
#include "platform/wide_string.h"
#include "platform/win32/windows_support.h"

namespace tessaly {

namespace {

// user32's message box that closes by itself after a time (exported since Windows XP, and by
// Wine, though not declared in the SDK's headers).
using MessageBoxTimeoutProc = int(WINAPI*)(HWND, LPCWSTR, LPCWSTR, UINT, WORD, DWORD);

void ShowBox(const WString& strTitle, const WString& strText) {
    constexpr UINT kStyle = MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND | MB_TOPMOST;
    const HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
    const auto timed = user32 ? reinterpret_cast<MessageBoxTimeoutProc>(reinterpret_cast<void*>(
                                    ::GetProcAddress(user32, "MessageBoxTimeoutW")))
                              : nullptr;
    if (timed)
        timed(nullptr, win32::AsWide(strText), win32::AsWide(strTitle), kStyle, 0,
              kNoticeSeconds * 1000);
    else
        ::MessageBoxW(nullptr, win32::AsWide(strText), win32::AsWide(strTitle), kStyle);
}

}  // namespace

bool ShowDesktopNotice(const std::string& utf8Title, const std::string& utf8Text) {
    // The box has a thread of its own, which nobody waits for: the game starts while it shows,
    // and it ends when the box closes by itself or when the process ends with the game.
    std::thread(ShowBox, WideFromUtf8(utf8Title), WideFromUtf8(utf8Text)).detach();
    return true;
}

bool ShowTextToCopy(const std::string& utf8Title, const std::string& utf8Text) {
    // A message box copies its whole text with Ctrl+C.
    return ::MessageBoxW(nullptr, win32::AsWide(WideFromUtf8(utf8Text)),
                         win32::AsWide(WideFromUtf8(utf8Title)),
                         MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND) != 0;
}

}  // namespace tessaly
