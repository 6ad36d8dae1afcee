#include "winui/win_app.h"

#include "platform/win32/windows_support.h"
#include "winui/dialog.h"
#include "winui/dll_loading.h"
#include "winui/file_error_message.h"

namespace winui {

namespace {

CWinApp* g_pApp = nullptr;

// The file name of a module path without folder and extension.
tessaly::WString BaseName(const tessaly::WString& strPath) {
    const auto slash = strPath.find_last_of(u"\\/:");
    tessaly::WString strName =
        slash == tessaly::WString::npos ? strPath : strPath.substr(slash + 1);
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

UINT CWinApp::GetFileErrorTextId(const tessaly::CFileException& e) const {
    return FileErrorTextId(e.m_cause);
}

void CWinApp::SetRegistryKey(const wchar_t* pszKey) {
    m_strRegistryKey = tessaly::win32::FromWide(pszKey);
}

void CWinApp::InitApplicationState(HINSTANCE hInstance) {
    m_hInstance = hInstance;
    m_strAppName = BaseName(tessaly::win32::ModuleFileName(hInstance));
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
