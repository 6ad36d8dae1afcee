#include "winui/window_text.h"

#include <vector>

#include "platform/win32/windows_support.h"

namespace winui {

using tessaly::WString;
using tessaly::win32::FromWide;

WString WindowText(HWND hWnd) {
    const int nLength = ::GetWindowTextLengthW(hWnd);
    if (nLength <= 0)
        return {};
    std::vector<wchar_t> buffer(static_cast<size_t>(nLength) + 1, L'\0');
    const int nGot = ::GetWindowTextW(hWnd, buffer.data(), nLength + 1);
    return FromWide(buffer.data(), nGot > 0 ? static_cast<size_t>(nGot) : 0);
}

WString LoadResourceString(UINT nID, HINSTANCE hInstance) {
    const wchar_t* pText = nullptr;
    // With a zero length the system hands out a pointer into the resource itself.
    const int nLength = ::LoadStringW(hInstance ? hInstance : ::GetModuleHandleW(nullptr), nID,
                                      reinterpret_cast<LPWSTR>(&pText), 0);
    if (nLength <= 0 || !pText)
        return {};
    return FromWide(pText, static_cast<size_t>(nLength));
}

WString FormatText(const WString& strTemplate, std::initializer_list<WString> args) {
    const std::vector<WString> values(args);
    WString text;
    for (size_t i = 0; i < strTemplate.size(); ++i) {
        const char16_t c = strTemplate[i];
        if (c == u'%' && i + 1 < strTemplate.size() && strTemplate[i + 1] >= u'1' &&
            strTemplate[i + 1] <= u'9') {
            const size_t nArg = static_cast<size_t>(strTemplate[i + 1] - u'1');
            if (nArg < values.size())
                text += values[nArg];
            ++i;
            continue;
        }
        text += c;
    }
    return text;
}

}  // namespace winui
