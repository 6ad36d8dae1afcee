#include "winui/window_text.h"

#include <vector>

#include "platform/win32/windows_support.h"
#include "winui/resource_language.h"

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
    WString text = LoadResourceStringIn(nID, ResourceLanguage(), hInstance);
    if (text.empty() && ResourceLanguage() != kDefaultResourceLanguage)
        text = LoadResourceStringIn(nID, kDefaultResourceLanguage, hInstance);
    return text;
}

WString LoadResourceStringIn(UINT nID, LANGID nLanguage, HINSTANCE hInstance) {
    // Strings are stored sixteen to a block, block n + 1 holding the ids 16 n to 16 n + 15, each
    // as its length in UTF-16 units followed by its units.
    const HMODULE hModule = hInstance ? hInstance : ::GetModuleHandleW(nullptr);
    const HRSRC hInfo =
        FindResourceIn(hModule, RT_STRING, MAKEINTRESOURCEW((nID >> 4) + 1), nLanguage);
    const HGLOBAL hBlock = hInfo ? ::LoadResource(hModule, hInfo) : nullptr;
    const auto* pUnits = hBlock ? static_cast<const WORD*>(::LockResource(hBlock)) : nullptr;
    if (!pUnits)
        return {};
    const size_t nUnits = ::SizeofResource(hModule, hInfo) / sizeof(WORD);
    size_t nAt = 0;
    for (UINT i = 0; i < (nID & 15) && nAt < nUnits; ++i)
        nAt += 1 + size_t{pUnits[nAt]};
    if (nAt >= nUnits || pUnits[nAt] > nUnits - nAt - 1)
        return {};
    return WString(reinterpret_cast<const char16_t*>(pUnits + nAt + 1), pUnits[nAt]);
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
