#include "winui/common_controls.h"

#include "winui/dll_loading.h"

namespace winui {

namespace {

// comctl32 is not among the KnownDLLs: loading it by import would search the program's folder.
struct CommonControlsApi {
    using InitFn = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    using SetSubclassFn = BOOL(WINAPI*)(HWND, SUBCLASSPROC, UINT_PTR, DWORD_PTR);
    using RemoveSubclassFn = BOOL(WINAPI*)(HWND, SUBCLASSPROC, UINT_PTR);
    using DefSubclassFn = LRESULT(WINAPI*)(HWND, UINT, WPARAM, LPARAM);

    InitFn pInit = nullptr;
    SetSubclassFn pSetSubclass = nullptr;
    RemoveSubclassFn pRemoveSubclass = nullptr;
    DefSubclassFn pDefSubclass = nullptr;

    CommonControlsApi() {
        // Loaded for the program's whole life, never freed: the subclass procedures of every
        // window run inside it until the last window is gone.
        const HMODULE hModule = LoadSystemLibrary(L"comctl32.dll");
        if (!hModule)
            return;
        pInit = Get<InitFn>(hModule, "InitCommonControlsEx");
        pSetSubclass = Get<SetSubclassFn>(hModule, "SetWindowSubclass");
        pRemoveSubclass = Get<RemoveSubclassFn>(hModule, "RemoveWindowSubclass");
        pDefSubclass = Get<DefSubclassFn>(hModule, "DefSubclassProc");
    }

    template <typename Fn>
    static Fn Get(HMODULE hModule, const char* pszName) {
        return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(hModule, pszName)));
    }
};

const CommonControlsApi& Api() {
    static const CommonControlsApi api;
    return api;
}

}  // namespace

bool InitCommonControlClasses(DWORD dwClasses) {
    if (!Api().pInit)
        return false;
    INITCOMMONCONTROLSEX init{};
    init.dwSize = sizeof(init);
    init.dwICC = dwClasses;
    return Api().pInit(&init) != FALSE;
}

bool AddWindowSubclass(HWND hWnd, SUBCLASSPROC pfnSubclass, UINT_PTR uIdSubclass,
                       DWORD_PTR dwRefData) {
    return Api().pSetSubclass && Api().pSetSubclass(hWnd, pfnSubclass, uIdSubclass, dwRefData);
}

bool DropWindowSubclass(HWND hWnd, SUBCLASSPROC pfnSubclass, UINT_PTR uIdSubclass) {
    return Api().pRemoveSubclass && Api().pRemoveSubclass(hWnd, pfnSubclass, uIdSubclass);
}

LRESULT CallNextSubclassProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (Api().pDefSubclass)
        return Api().pDefSubclass(hWnd, uMsg, wParam, lParam);
    return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

}  // namespace winui
