#include "winui/resource_string.h"

#include <vector>

#include "winui/win_app.h"

namespace winui {

tessaly::WString LoadResourceString(UINT nID) {
    const CWinApp* pApp = AfxGetApp();
    const HINSTANCE hInstance =
        pApp && pApp->m_hInstance ? pApp->m_hInstance : ::GetModuleHandleW(nullptr);
    const wchar_t* pText = nullptr;
    // With a zero length the system hands out a pointer into the resource itself.
    const int nLength = ::LoadStringW(hInstance, nID, reinterpret_cast<LPWSTR>(&pText), 0);
    if (nLength <= 0 || !pText)
        return {};
    return tessaly::WString(reinterpret_cast<const char16_t*>(pText), static_cast<size_t>(nLength));
}

tessaly::WString FormatText(const tessaly::WString& strTemplate,
                            std::initializer_list<tessaly::WString> args) {
    const std::vector<tessaly::WString> values(args);
    tessaly::WString text;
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
