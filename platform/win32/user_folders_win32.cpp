#include <shlobj.h>
#include <windows.h>

#include <cstdlib>

#include "platform/user_folders.h"

namespace tessaly {

WString EnvironmentVariable(const char* szName) {
    const WString name = WideFromUtf8(szName);
    const wchar_t* value = ::_wgetenv(reinterpret_cast<const wchar_t*>(name.c_str()));
    return value ? WString(reinterpret_cast<const char16_t*>(value)) : WString();
}

WString HomeFolder() {
    return EnvironmentVariable("USERPROFILE");
}

WString DocumentsFolder() {
    wchar_t path[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path)))
        return WString();
    WString folder(reinterpret_cast<const char16_t*>(path));
    while (folder.size() > 3 && (folder.back() == u'\\' || folder.back() == u'/'))
        folder.pop_back();
    return folder;
}

WString AppStateFolder() {
    WString local = EnvironmentVariable("LOCALAPPDATA");
    if (local.empty()) {
        wchar_t path[MAX_PATH] = {};
        if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT,
                                      path)))
            return WString();
        local = reinterpret_cast<const char16_t*>(path);
    }
    while (!local.empty() && (local.back() == u'\\' || local.back() == u'/'))
        local.pop_back();
    return local + u"\\Tessaly";
}

}  // namespace tessaly
