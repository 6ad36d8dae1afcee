#include "winui/dll_loading.h"

namespace winui {

void RestrictDllSearchToSystem32() {
    // Looked up at run time: Windows 7 without KB2533623 lacks it.
    using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
    const HMODULE hKernel = ::GetModuleHandleW(L"kernel32.dll");
    const auto pSet = reinterpret_cast<SetDefaultDllDirectoriesFn>(
        reinterpret_cast<void*>(::GetProcAddress(hKernel, "SetDefaultDllDirectories")));
    if (pSet)
        pSet(LOAD_LIBRARY_SEARCH_SYSTEM32);
    else
        ::SetDllDirectoryW(L"");  // at least drop the current folder from the search
}

HMODULE LoadSystemLibrary(const wchar_t* pszName) {
    HMODULE hModule = ::LoadLibraryExW(pszName, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (hModule || ::GetLastError() != ERROR_INVALID_PARAMETER)
        return hModule;
    // The search flag is unknown to this system: name the System32 path in full instead.
    wchar_t szPath[MAX_PATH];
    const UINT n = ::GetSystemDirectoryW(szPath, MAX_PATH);
    if (n == 0 || n + 1 + lstrlenW(pszName) >= MAX_PATH)
        return nullptr;
    lstrcatW(szPath, L"\\");
    lstrcatW(szPath, pszName);
    return ::LoadLibraryExW(szPath, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace winui
