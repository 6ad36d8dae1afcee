// The common-controls library, loaded from System32 when first needed.
#pragma once

#include <windows.h>
// After windows.h, whose types it uses.
#include <commctrl.h>

namespace winui {

// Registers the given common-control classes; false when the library is missing.
bool InitCommonControlClasses(DWORD dwClasses);

// Window subclassing of the common-controls library; each is false/0 when it is missing.
bool AddWindowSubclass(HWND hWnd, SUBCLASSPROC pfnSubclass, UINT_PTR uIdSubclass,
                       DWORD_PTR dwRefData);
bool DropWindowSubclass(HWND hWnd, SUBCLASSPROC pfnSubclass, UINT_PTR uIdSubclass);
LRESULT CallNextSubclassProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

}  // namespace winui
