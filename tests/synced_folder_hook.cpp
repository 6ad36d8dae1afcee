// A stand-in for a folder that a sync client keeps (OneDrive, Dropbox, Google Drive...), linked
// into a test copy of tessaly-cli.exe: it patches the program's imports of the file calls so that
// below TESSALY_SYNCED_ROOT every file and folder that existed when the program started shows as
// a cloud placeholder (FILE_ATTRIBUTE_REPARSE_POINT with a cloud tag, in attributes, find data and
// handle queries), and what the run makes shows as a plain file, as a client that has not seen it
// yet shows it. TESSALY_SYNCED_MODE changes what the run makes: "all" shows it as a placeholder
// at once (a fast client), "links" shows the fresh files (".~" in their names) as symbolic links,
// "offline" fails every read of a placeholder as a client that cannot fetch it (no network).
// TESSALY_SYNCED_LINK names one file below the root that shows as a symbolic link.
// TESSALY_PAUSE_AT_RENAME names an event: as the program starts to put its first file in place
// (it keeps the file on close, or renames it by name) it sets the event and waits for ever, for a
// test to end it there.
#include <windows.h>

#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace {

constexpr DWORD kCloudTag = 0x9000301A;    // IO_REPARSE_TAG_CLOUD_3, OneDrive's
constexpr DWORD kSymlinkTag = 0xA000000C;  // IO_REPARSE_TAG_SYMLINK

enum class Mode { Before, All, Links, Offline };

using Identity = std::pair<DWORD, ULONGLONG>;

// The real calls, as the program's imports held them before the patch.
struct RealCalls {
    decltype(&::CreateFileW) createFile = ::CreateFileW;
    decltype(&::CloseHandle) closeHandle = ::CloseHandle;
    decltype(&::GetFileAttributesW) getAttributes = ::GetFileAttributesW;
    decltype(&::GetFileAttributesExW) getAttributesEx = ::GetFileAttributesExW;
    decltype(&::FindFirstFileW) findFirst = ::FindFirstFileW;
    decltype(&::FindFirstFileExW) findFirstEx = ::FindFirstFileExW;
    decltype(&::FindNextFileW) findNext = ::FindNextFileW;
    decltype(&::FindClose) findClose = ::FindClose;
    decltype(&::GetFileInformationByHandle) getInformation = ::GetFileInformationByHandle;
    decltype(&::GetFileInformationByHandleEx) getInformationEx = ::GetFileInformationByHandleEx;
    decltype(&::SetFileInformationByHandle) setInformation = ::SetFileInformationByHandle;
    decltype(&::MoveFileExW) moveFile = ::MoveFileExW;
    decltype(&::ReadFile) readFile = ::ReadFile;
};

RealCalls g_real;
Mode g_mode = Mode::Before;
std::wstring g_root;  // full path, lower case, with a trailing separator
std::wstring g_link;  // full path, lower case, of the file shown as a link; empty for none
std::set<Identity> g_before;
std::mutex g_mutex;
std::map<HANDLE, std::wstring> g_handlePaths;  // handles opened below the root
std::map<HANDLE, std::wstring> g_findFolders;  // searches below the root: their folder

std::wstring FullPath(const wchar_t* pszPath) {
    wchar_t buffer[4096];
    const DWORD n = ::GetFullPathNameW(pszPath, 4096, buffer, nullptr);
    return n > 0 && n < 4096 ? std::wstring(buffer, n) : std::wstring(pszPath);
}

std::wstring Lower(std::wstring text) {
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(::towlower(c));
    return text;
}

bool BelowRoot(const std::wstring& strFull) {
    return !g_root.empty() && Lower(strFull).compare(0, g_root.size(), g_root) == 0;
}

bool IdentityOfHandle(HANDLE h, Identity* pIdentity) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!g_real.getInformation(h, &info))
        return false;
    *pIdentity = {info.dwVolumeSerialNumber,
                  (static_cast<ULONGLONG>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    return true;
}

bool IdentityOfPath(const std::wstring& strPath, Identity* pIdentity) {
    const HANDLE h = g_real.createFile(
        strPath.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    const bool known = IdentityOfHandle(h, pIdentity);
    g_real.closeHandle(h);
    return known;
}

// The tag a name always shows; 0 for none.
DWORD TagOfName(const std::wstring& strFull) {
    return !g_link.empty() && Lower(strFull) == g_link ? kSymlinkTag : 0;
}

// The tag of a file this run made, by its name.
DWORD TagOfNew(const std::wstring& strFull) {
    if (g_mode == Mode::All)
        return kCloudTag;
    const size_t name = strFull.find_last_of(L"\\/");
    if (g_mode == Mode::Links &&
        strFull.find(L".~", name == std::wstring::npos ? 0 : name) != std::wstring::npos)
        return kSymlinkTag;
    return 0;
}

// The tag to show for what is at a full path below the root; 0 for a plain file.
DWORD TagOfPath(const std::wstring& strFull) {
    if (!BelowRoot(strFull))
        return 0;
    if (const DWORD tag = TagOfName(strFull))
        return tag;
    Identity identity;
    if (!IdentityOfPath(strFull, &identity))
        return 0;
    return g_before.count(identity) ? kCloudTag : TagOfNew(strFull);
}

DWORD TagOfHandle(HANDLE h) {
    std::wstring strFull;
    {
        const std::lock_guard<std::mutex> hold(g_mutex);
        const auto found = g_handlePaths.find(h);
        if (found == g_handlePaths.end())
            return 0;
        strFull = found->second;
    }
    if (const DWORD tag = TagOfName(strFull))
        return tag;
    Identity identity;
    if (IdentityOfHandle(h, &identity) && g_before.count(identity))
        return kCloudTag;
    return TagOfNew(strFull);
}

void MarkFound(const std::wstring& strFolder, WIN32_FIND_DATAW* pData) {
    if (std::wcscmp(pData->cFileName, L".") == 0 || std::wcscmp(pData->cFileName, L"..") == 0)
        return;
    if (const DWORD tag = TagOfPath(strFolder + L"\\" + pData->cFileName)) {
        pData->dwFileAttributes |= FILE_ATTRIBUTE_REPARSE_POINT;
        pData->dwReserved0 = tag;
    }
}

HANDLE WINAPI HookCreateFile(LPCWSTR pszPath, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES sa,
                             DWORD disposition, DWORD flags, HANDLE hTemplate) {
    const HANDLE h = g_real.createFile(pszPath, access, share, sa, disposition, flags, hTemplate);
    if (h != INVALID_HANDLE_VALUE && pszPath) {
        const std::wstring full = FullPath(pszPath);
        if (BelowRoot(full)) {
            const std::lock_guard<std::mutex> hold(g_mutex);
            g_handlePaths[h] = full;
        }
    }
    return h;
}

BOOL WINAPI HookCloseHandle(HANDLE h) {
    {
        const std::lock_guard<std::mutex> hold(g_mutex);
        g_handlePaths.erase(h);
    }
    return g_real.closeHandle(h);
}

DWORD WINAPI HookGetFileAttributes(LPCWSTR pszPath) {
    DWORD attributes = g_real.getAttributes(pszPath);
    if (attributes != INVALID_FILE_ATTRIBUTES && TagOfPath(FullPath(pszPath)))
        attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
    return attributes;
}

BOOL WINAPI HookGetFileAttributesEx(LPCWSTR pszPath, GET_FILEEX_INFO_LEVELS level, LPVOID pInfo) {
    if (!g_real.getAttributesEx(pszPath, level, pInfo))
        return FALSE;
    if (level == GetFileExInfoStandard && TagOfPath(FullPath(pszPath)))
        static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(pInfo)->dwFileAttributes |=
            FILE_ATTRIBUTE_REPARSE_POINT;
    return TRUE;
}

// The folder of a search's pattern, when it lies below the root.
void RememberSearch(HANDLE hFind, LPCWSTR pszPattern, WIN32_FIND_DATAW* pData) {
    if (hFind == INVALID_HANDLE_VALUE)
        return;
    std::wstring folder = FullPath(pszPattern);
    folder.erase(folder.find_last_of(L"\\/") == std::wstring::npos ? 0
                                                                   : folder.find_last_of(L"\\/"));
    if (!BelowRoot(folder + L"\\"))
        return;
    {
        const std::lock_guard<std::mutex> hold(g_mutex);
        g_findFolders[hFind] = folder;
    }
    MarkFound(folder, pData);
}

HANDLE WINAPI HookFindFirstFile(LPCWSTR pszPattern, LPWIN32_FIND_DATAW pData) {
    const HANDLE h = g_real.findFirst(pszPattern, pData);
    RememberSearch(h, pszPattern, pData);
    return h;
}

HANDLE WINAPI HookFindFirstFileEx(LPCWSTR pszPattern, FINDEX_INFO_LEVELS level, LPVOID pData,
                                  FINDEX_SEARCH_OPS op, LPVOID pFilter, DWORD flags) {
    const HANDLE h = g_real.findFirstEx(pszPattern, level, pData, op, pFilter, flags);
    RememberSearch(h, pszPattern, static_cast<WIN32_FIND_DATAW*>(pData));
    return h;
}

BOOL WINAPI HookFindNextFile(HANDLE hFind, LPWIN32_FIND_DATAW pData) {
    if (!g_real.findNext(hFind, pData))
        return FALSE;
    std::wstring folder;
    {
        const std::lock_guard<std::mutex> hold(g_mutex);
        const auto found = g_findFolders.find(hFind);
        if (found == g_findFolders.end())
            return TRUE;
        folder = found->second;
    }
    MarkFound(folder, pData);
    return TRUE;
}

BOOL WINAPI HookFindClose(HANDLE hFind) {
    {
        const std::lock_guard<std::mutex> hold(g_mutex);
        g_findFolders.erase(hFind);
    }
    return g_real.findClose(hFind);
}

BOOL WINAPI HookGetFileInformation(HANDLE h, LPBY_HANDLE_FILE_INFORMATION pInfo) {
    if (!g_real.getInformation(h, pInfo))
        return FALSE;
    if (TagOfHandle(h))
        pInfo->dwFileAttributes |= FILE_ATTRIBUTE_REPARSE_POINT;
    return TRUE;
}

BOOL WINAPI HookGetFileInformationEx(HANDLE h, FILE_INFO_BY_HANDLE_CLASS kind, LPVOID pInfo,
                                     DWORD nSize) {
    if (!g_real.getInformationEx(h, kind, pInfo, nSize))
        return FALSE;
    const DWORD tag = TagOfHandle(h);
    if (tag && kind == FileAttributeTagInfo) {
        auto* pTag = static_cast<FILE_ATTRIBUTE_TAG_INFO*>(pInfo);
        pTag->FileAttributes |= FILE_ATTRIBUTE_REPARSE_POINT;
        pTag->ReparseTag = tag;
    } else if (tag && kind == FileBasicInfo) {
        static_cast<FILE_BASIC_INFO*>(pInfo)->FileAttributes |= FILE_ATTRIBUTE_REPARSE_POINT;
    }
    return TRUE;
}

std::wstring Variable(const wchar_t* pszName) {
    wchar_t buffer[4096];
    const DWORD n = ::GetEnvironmentVariableW(pszName, buffer, 4096);
    return n > 0 && n < 4096 ? std::wstring(buffer, n) : std::wstring();
}

// Where a test asked for it: tells the test that a rename is next and waits to be ended.
void PauseBeforeRename() {
    const std::wstring event = Variable(L"TESSALY_PAUSE_AT_RENAME");
    if (event.empty())
        return;
    if (const HANDLE hEvent = ::OpenEventW(EVENT_MODIFY_STATE, FALSE, event.c_str()))
        ::SetEvent(hEvent);
    ::Sleep(INFINITE);
}

BOOL WINAPI HookSetFileInformation(HANDLE h, FILE_INFO_BY_HANDLE_CLASS kind, LPVOID pInfo,
                                   DWORD nSize) {
    if (kind == FileDispositionInfo && !static_cast<FILE_DISPOSITION_INFO*>(pInfo)->DeleteFile)
        PauseBeforeRename();
    return g_real.setInformation(h, kind, pInfo, nSize);
}

BOOL WINAPI HookReadFile(HANDLE h, LPVOID pBuffer, DWORD nBytes, LPDWORD pRead,
                         LPOVERLAPPED pOverlapped) {
    constexpr DWORD kNetworkUnavailable = 388;  // ERROR_CLOUD_FILE_NETWORK_UNAVAILABLE
    if (g_mode == Mode::Offline && TagOfHandle(h) == kCloudTag) {
        ::SetLastError(kNetworkUnavailable);
        return FALSE;
    }
    return g_real.readFile(h, pBuffer, nBytes, pRead, pOverlapped);
}

BOOL WINAPI HookMoveFile(LPCWSTR pszFrom, LPCWSTR pszTo, DWORD flags) {
    PauseBeforeRename();
    return g_real.moveFile(pszFrom, pszTo, flags);
}

// Everything below the folder, recursively, as it is before the run.
void RecordBefore(const std::wstring& strFolder) {
    Identity identity;
    if (IdentityOfPath(strFolder, &identity))
        g_before.insert(identity);
    WIN32_FIND_DATAW data{};
    const HANDLE find = g_real.findFirst((strFolder + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        if (std::wcscmp(data.cFileName, L".") == 0 || std::wcscmp(data.cFileName, L"..") == 0)
            continue;
        const std::wstring path = strFolder + L"\\" + data.cFileName;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            RecordBefore(path);
        else if (IdentityOfPath(path, &identity))
            g_before.insert(identity);
    } while (g_real.findNext(find, &data));
    g_real.findClose(find);
}

// Points the program's own imports of the named calls at the hooks; keeps the real ones.
template <typename Function>
void Patch(const char* szName, Function hook, Function* pReal) {
    auto* base = reinterpret_cast<BYTE*>(::GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* pImport = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         pImport->Name; ++pImport) {
        auto* pNames = reinterpret_cast<IMAGE_THUNK_DATA*>(base + (pImport->OriginalFirstThunk
                                                                       ? pImport->OriginalFirstThunk
                                                                       : pImport->FirstThunk));
        auto* pAddresses = reinterpret_cast<IMAGE_THUNK_DATA*>(base + pImport->FirstThunk);
        for (; pNames->u1.AddressOfData; ++pNames, ++pAddresses) {
            if (IMAGE_SNAP_BY_ORDINAL(pNames->u1.Ordinal))
                continue;
            const auto* pByName =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + pNames->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(pByName->Name), szName) != 0)
                continue;
            DWORD old = 0;
            ::VirtualProtect(&pAddresses->u1.Function, sizeof(void*), PAGE_READWRITE, &old);
            *pReal = reinterpret_cast<Function>(pAddresses->u1.Function);
            pAddresses->u1.Function = reinterpret_cast<ULONG_PTR>(hook);
            ::VirtualProtect(&pAddresses->u1.Function, sizeof(void*), old, &old);
        }
    }
}

// Before main: the folder as it is, then the patch.
const bool g_installed = [] {
    const std::wstring root = Variable(L"TESSALY_SYNCED_ROOT");
    if (root.empty())
        return false;
    const std::wstring mode = Variable(L"TESSALY_SYNCED_MODE");
    g_mode = mode == L"all"       ? Mode::All
             : mode == L"links"   ? Mode::Links
             : mode == L"offline" ? Mode::Offline
                                  : Mode::Before;
    std::wstring full = FullPath(root.c_str());
    while (!full.empty() && (full.back() == L'\\' || full.back() == L'/'))
        full.pop_back();
    RecordBefore(full);
    g_root = Lower(full) + L"\\";
    const std::wstring link = Variable(L"TESSALY_SYNCED_LINK");
    if (!link.empty())
        g_link = Lower(FullPath(link.c_str()));
    Patch("CreateFileW", &HookCreateFile, &g_real.createFile);
    Patch("CloseHandle", &HookCloseHandle, &g_real.closeHandle);
    Patch("GetFileAttributesW", &HookGetFileAttributes, &g_real.getAttributes);
    Patch("GetFileAttributesExW", &HookGetFileAttributesEx, &g_real.getAttributesEx);
    Patch("FindFirstFileW", &HookFindFirstFile, &g_real.findFirst);
    Patch("FindFirstFileExW", &HookFindFirstFileEx, &g_real.findFirstEx);
    Patch("FindNextFileW", &HookFindNextFile, &g_real.findNext);
    Patch("FindClose", &HookFindClose, &g_real.findClose);
    Patch("GetFileInformationByHandle", &HookGetFileInformation, &g_real.getInformation);
    Patch("GetFileInformationByHandleEx", &HookGetFileInformationEx, &g_real.getInformationEx);
    Patch("SetFileInformationByHandle", &HookSetFileInformation, &g_real.setInformation);
    Patch("MoveFileExW", &HookMoveFile, &g_real.moveFile);
    Patch("ReadFile", &HookReadFile, &g_real.readFile);
    return true;
}();

}  // namespace
