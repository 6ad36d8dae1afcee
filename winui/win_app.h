// The application object: one per program, found by the entry point, which runs its start-up.
#pragma once

#include <windows.h>

#include "platform/file_exception.h"
#include "platform/wide_string.h"

namespace winui {

class CDialogEx;

class CWinApp {
  public:
    CWinApp();
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // The program's working life; false ends the program without an application message loop.
    virtual BOOL InitInstance();
    // Runs the application message loop when InitInstance returned true; returns the exit code.
    virtual int Run();
    // Clean-up after the working life; returns the exit code.
    virtual int ExitInstance();

    // The string resource that says a file error that escaped a handler, %1 where the path goes:
    // by its cause unless the program has words of its own for it.
    virtual UINT GetFileErrorTextId(const tessaly::CFileException& e) const;

    // Names the settings key; nothing is stored under it by this layer.
    void SetRegistryKey(const wchar_t* pszKey);

    HINSTANCE m_hInstance = nullptr;
    // The executable's file name without its extension: the caption of every message box.
    tessaly::WString m_strAppName;
    tessaly::WString m_strRegistryKey;
    CDialogEx* m_pMainWnd = nullptr;

  private:
    friend int RunApplication(HINSTANCE hInstance);
    // Fills what the application knows about its module before InitInstance.
    void InitApplicationState(HINSTANCE hInstance);
};

// The one application object, or null before it is constructed.
CWinApp* AfxGetApp();

// Runs the application object's life; the body of the entry point.
int RunApplication(HINSTANCE hInstance);

}  // namespace winui
