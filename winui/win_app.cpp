#include "winui/win_app.h"

#include "winui/dialog.h"
#include "winui/dll_loading.h"

namespace winui {

namespace {

CWinApp* g_pApp = nullptr;

// The file name of a module path without folder and extension.
tessaly::WString BaseName(const wchar_t* pszPath) {
    const wchar_t* pszName = pszPath;
    for (const wchar_t* p = pszPath; *p; ++p)
        if (*p == L'\\' || *p == L'/' || *p == L':')
            pszName = p + 1;
    tessaly::WString strName(reinterpret_cast<const char16_t*>(pszName));
    const auto dot = strName.rfind(u'.');
    if (dot != tessaly::WString::npos && dot != 0)
        strName.erase(dot);
    return strName;
}

}  // namespace

CWinApp::CWinApp() {
    g_pApp = this;
}

CWinApp::~CWinApp() {
    if (g_pApp == this)
        g_pApp = nullptr;
}

CWinApp* AfxGetApp() {
    return g_pApp;
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

int CWinApp::Run() {
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return ExitInstance();
}

int CWinApp::ExitInstance() {
    return 0;
}

void CWinApp::SetRegistryKey(const wchar_t* pszKey) {
    m_strRegistryKey = reinterpret_cast<const char16_t*>(pszKey);
}

void CWinApp::InitApplicationState(HINSTANCE hInstance) {
    m_hInstance = hInstance;
    // Long paths come back truncated by a small buffer; grow until the whole path fits.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n =
            ::GetModuleFileNameW(hInstance, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) {
            path.clear();
            break;
        }
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    m_strAppName = BaseName(path.c_str());
}

int RunApplication(HINSTANCE hInstance) {
    // Before anything can load a library: no DLL is ever taken from the program's folder.
    RestrictDllSearchToSystem32();
    CWinApp* pApp = AfxGetApp();
    if (!pApp)
        return 1;
    // Nothing may unwind out of the entry point; what escapes is reported, then the program ends.
    try {
        pApp->InitApplicationState(hInstance);
        if (!pApp->InitInstance())
            return pApp->ExitInstance();
        return pApp->Run();
    } catch (...) {
        ReportException(std::current_exception());
        return 1;
    }
}

}  // namespace winui
