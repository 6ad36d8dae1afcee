#include "platform/path_names.h"

namespace tessaly {

namespace {

#ifdef _WIN32
constexpr char16_t kSeparator = u'\\';
bool IsSeparator(char16_t c) {
    return c == u'\\' || c == u'/';
}
#else
constexpr char16_t kSeparator = u'/';
bool IsSeparator(char16_t c) {
    return c == u'/';
}
#endif

// Where the last component starts.
size_t LastComponentStart(const WString& strPath) {
    size_t at = strPath.size();
    while (at > 0 && !IsSeparator(strPath[at - 1])) {
#ifdef _WIN32
        if (strPath[at - 1] == u':')
            break;  // "C:save.dat" names save.dat on drive C
#endif
        --at;
    }
    return at;
}

}  // namespace

WString ParentFolder(const WString& strPath) {
    size_t end = LastComponentStart(strPath);
    if (end == 0)
        return u".";
    // A root ("/", "C:\\") stays whole; elsewhere the separator before the name goes.
    bool root = end == 1;
#ifdef _WIN32
    root = root || (end <= 3 && strPath[1] == u':');
#endif
    if (!root && IsSeparator(strPath[end - 1]))
        --end;
    return strPath.substr(0, end);
}

WString FileNameOf(const WString& strPath) {
    return strPath.substr(LastComponentStart(strPath));
}

bool IsAbsolutePath(const WString& strPath) {
    if (strPath.empty())
        return false;
#ifdef _WIN32
    if (strPath.size() >= 3 && strPath[1] == u':' && IsSeparator(strPath[2]))
        return true;
#endif
    return IsSeparator(strPath[0]);
}

WString JoinPath(const WString& strFolder, const WString& strName) {
    if (strFolder.empty())
        return strName;
    if (IsSeparator(strFolder.back()))
        return strFolder + strName;
    return strFolder + kSeparator + strName;
}

}  // namespace tessaly
