#include "winui/ready_made_controls.h"

#include "winui/edit_browse_ctrl.h"
#include "winui/link_ctrl.h"
#include "winui/window_text.h"

namespace winui {

namespace {

bool IsRegistered(HINSTANCE hInstance, const wchar_t* pszClass) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    return ::GetClassInfoExW(hInstance, pszClass, &wc) != FALSE;
}

}  // namespace

void RegisterReadyMadeControlClasses(HINSTANCE hInstance) {
    if (!IsRegistered(hInstance, kLinkClassName)) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = ::DefWindowProcW;  // the behaviour comes with the subclass
        wc.hInstance = hInstance;
        wc.hCursor = ::LoadCursorW(nullptr, IDC_HAND);
        wc.lpszClassName = kLinkClassName;
        ::RegisterClassExW(&wc);
    }
    if (!IsRegistered(hInstance, kEditBrowseClassName)) {
        // A superclass of the system's edit, so that it edits exactly like one.
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        if (::GetClassInfoExW(nullptr, L"Edit", &wc)) {
            wc.cbSize = sizeof(wc);
            wc.hInstance = hInstance;
            wc.lpszClassName = kEditBrowseClassName;
            wc.style &= ~static_cast<UINT>(CS_GLOBALCLASS);
            ::RegisterClassExW(&wc);
        }
    }
}

std::unique_ptr<CSubclassedControl> AttachReadyMadeControl(HWND hWnd, HINSTANCE hInstance) {
    wchar_t szClass[32] = {};
    ::GetClassNameW(hWnd, szClass, 32);
    std::unique_ptr<CSubclassedControl> pControl;
    if (::lstrcmpiW(szClass, kLinkClassName) == 0) {
        const UINT nID = static_cast<UINT>(::GetDlgCtrlID(hWnd));
        auto pLink = std::make_unique<CLinkCtrl>(LoadResourceString(nID, hInstance));
        pControl = std::move(pLink);
    } else if (::lstrcmpiW(szClass, kEditBrowseClassName) == 0) {
        pControl = std::make_unique<CEditBrowseCtrl>();
    } else {
        return nullptr;
    }
    if (!pControl->Attach(hWnd))
        return nullptr;
    return pControl;
}

}  // namespace winui
