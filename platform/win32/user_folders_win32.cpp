#include <cstdlib>

#include "platform/user_folders.h"
#include "platform/win32/windows_support.h"

namespace tessaly {

namespace {

// The folder without the separators at its end: every caller adds its own before a name.
WString WithoutTrailingSeparators(WString strFolder) {
    while (!strFolder.empty() && (strFolder.back() == u'\\' || strFolder.back() == u'/'))
        strFolder.pop_back();
    return strFolder;
}

// The shell's folder of the given CSIDL, through its item list; empty when it has none.
WString ShellFolder(int nFolder) {
    LPITEMIDLIST pidl = nullptr;
    if (FAILED(::SHGetSpecialFolderLocation(nullptr, nFolder, &pidl)))
        return {};
    const win32::CItemIdList itemIdList(pidl);
    wchar_t szPath[MAX_PATH] = {};
    if (!itemIdList.IsValid() || !::SHGetPathFromIDListW(itemIdList.Get(), szPath))
        return {};
    return WithoutTrailingSeparators(win32::FromWide(szPath));
}

}  // namespace

WString EnvironmentVariable(const char* szName) {
    const WString name = WideFromUtf8(szName);
    return win32::FromWide(::_wgetenv(win32::AsWide(name)));
}

WString HomeFolder() {
    return EnvironmentVariable("USERPROFILE");
}

WString DocumentsFolder() {
    return ShellFolder(CSIDL_PERSONAL);
}

WString AppStateFolder() {
    WString local = WithoutTrailingSeparators(EnvironmentVariable("LOCALAPPDATA"));
    if (local.empty())
        local = ShellFolder(CSIDL_LOCAL_APPDATA);
    return local.empty() ? WString() : local + u"\\Tessaly";
}

}  // namespace tessaly
