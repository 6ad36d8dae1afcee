#include "winui/subclassed_control.h"

#include <exception>

#include "winui/common_controls.h"
#include "winui/dialog.h"

namespace winui {

namespace {
constexpr UINT_PTR kSubclassId = 1;
}

CSubclassedControl::~CSubclassedControl() {
    Detach();
}

bool CSubclassedControl::Attach(HWND hWnd) {
    if (!AddWindowSubclass(hWnd, SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this)))
        return false;
    m_hWnd = hWnd;
    OnAttached();
    return true;
}

void CSubclassedControl::Detach() {
    if (m_hWnd) {
        DropWindowSubclass(m_hWnd, SubclassProc, kSubclassId);
        m_hWnd = nullptr;
    }
}

LRESULT CSubclassedControl::Default(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    return CallNextSubclassProc(m_hWnd, nMsg, wParam, lParam);
}

LRESULT CALLBACK CSubclassedControl::SubclassProc(HWND hWnd, UINT nMsg, WPARAM wParam,
                                                  LPARAM lParam, UINT_PTR, DWORD_PTR dwRefData) {
    auto* pThis = reinterpret_cast<CSubclassedControl*>(dwRefData);
    if (nMsg == WM_NCDESTROY) {
        // The subclass goes with the window, before the window's own clean-up runs.
        pThis->Detach();
        return CallNextSubclassProc(hWnd, nMsg, wParam, lParam);
    }
    LRESULT lResult = 0;
    try {
        if (pThis->OnMessage(nMsg, wParam, lParam, &lResult))
            return lResult;
    } catch (...) {
        ReportException(std::current_exception());
        return 0;
    }
    return CallNextSubclassProc(hWnd, nMsg, wParam, lParam);
}

}  // namespace winui
