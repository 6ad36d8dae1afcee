#include <vector>

#include "platform/file.h"
#include "platform/file_system.h"
#include "platform/win32/reparse_points_win32.h"
#include "platform/win32/windows_support.h"
// After windows.h, whose types it uses.
#include <winioctl.h>

namespace tessaly {

using win32::AsWide;

bool PathExists(const WString& strPath) {
    return ::GetFileAttributesW(AsWide(strPath)) != INVALID_FILE_ATTRIBUTES;
}

std::optional<uint64_t> QueryFileSize(const WString& strPath) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(AsWide(strPath), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool RemoveFile(const WString& strPath) {
    return ::DeleteFileW(AsWide(strPath)) != FALSE;
}

std::optional<std::vector<WString>> ListDirectory(const WString& strFolder) {
    WString pattern = strFolder;
    if (!pattern.empty() && pattern.back() != u'\\' && pattern.back() != u'/')
        pattern += u'\\';
    pattern += u'*';
    WIN32_FIND_DATAW data{};
    const win32::CFindHandle find(::FindFirstFileW(AsWide(pattern), &data));
    std::vector<WString> names;
    if (!find.IsValid()) {
        // Only an empty drive root has not even "." in it; anything else could not be listed.
        if (::GetLastError() == ERROR_FILE_NOT_FOUND)
            return names;
        return std::nullopt;
    }
    do {
        const WString name = win32::FromWide(data.cFileName);
        if (name != u"." && name != u"..")
            names.push_back(name);
    } while (::FindNextFileW(find.Get(), &data));
    return names;
}

std::optional<int64_t> QueryFileModifiedTime(const WString& strPath) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(AsWide(strPath), GetFileExInfoStandard, &data))
        return std::nullopt;
    return win32::UnixSecondsFromFileTime(data.ftLastWriteTime);
}

std::optional<int64_t> QueryFileModifiedNanoseconds(const WString& strPath) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(AsWide(strPath), GetFileExInfoStandard, &data))
        return std::nullopt;
    // FILETIME counts 100 ns steps since 1601.
    const int64_t nTicks =
        static_cast<int64_t>((static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                             data.ftLastWriteTime.dwLowDateTime);
    return (nTicks -
            win32::kFileTimeSecondsTo1970 * static_cast<int64_t>(win32::kFileTimeTicksPerSecond)) *
           100;
}

namespace {

// GetFullPathNameW's answer for a path; none on failure.
std::optional<WString> FullPathName(const WString& strPath) {
    const DWORD needed = ::GetFullPathNameW(AsWide(strPath), 0, nullptr, nullptr);
    if (needed == 0)
        return std::nullopt;
    std::vector<wchar_t> buffer(needed);
    const DWORD length = ::GetFullPathNameW(AsWide(strPath), needed, buffer.data(), nullptr);
    if (length == 0 || length >= needed)
        return std::nullopt;
    return win32::FromWide(buffer.data(), length);
}

// The path to the file that hFile is open on, in the form a player knows ("C:\...",
// "\\server\share\..."); none when the system cannot tell it.
std::optional<WString> FinalPathOf(HANDLE hFile) {
    const DWORD needed = ::GetFinalPathNameByHandleW(hFile, nullptr, 0, FILE_NAME_NORMALIZED);
    if (needed == 0)
        return std::nullopt;
    std::vector<wchar_t> buffer(needed + 1);
    const DWORD length =
        ::GetFinalPathNameByHandleW(hFile, buffer.data(), needed + 1, FILE_NAME_NORMALIZED);
    if (length == 0 || length > needed)
        return std::nullopt;
    WString path = win32::FromWide(buffer.data(), length);
    const WString unc = u"\\\\?\\UNC\\";
    const WString local = u"\\\\?\\";
    if (path.compare(0, unc.size(), unc) == 0)
        path.replace(0, unc.size(), u"\\\\");
    else if (path.compare(0, local.size(), local) == 0)
        path.erase(0, local.size());
    return path;
}

// What stands at the path, the reparse point itself when there is one.
win32::CHandle OpenNotFollowed(const WString& strPath) {
    return win32::CHandle(::CreateFileW(
        AsWide(strPath), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

// The reparse tag of what stands at the path: from a handle on it, or from its find data when it
// cannot be opened at all; none when neither tells.
std::optional<DWORD> ReparseTagOf(const WString& strPath) {
    const win32::CHandle h = OpenNotFollowed(strPath);
    if (h.IsValid()) {
        if (const std::optional<FILE_ATTRIBUTE_TAG_INFO> info = win32::AttributeTagOf(h.Get()))
            return info->ReparseTag;
    }
    if (strPath.find_first_of(u"*?") != WString::npos)
        return std::nullopt;
    WIN32_FIND_DATAW data{};
    const win32::CFindHandle find(::FindFirstFileW(AsWide(strPath), &data));
    if (!find.IsValid())
        return std::nullopt;
    return data.dwReserved0;
}

}  // namespace

// A link is followed to its file; any other path is only made full: the locator needs links
// resolved under Wine and Steam, where Wine shows none as a reparse point.
std::optional<WString> ResolvePath(const WString& strPath) {
    if (strPath.empty() || ::GetFileAttributesW(AsWide(strPath)) == INVALID_FILE_ATTRIBUTES)
        return std::nullopt;
    if (QueryPathKind(strPath) == PathKind::Link) {
        const win32::CHandle h(::CreateFileW(
            AsWide(strPath), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (!h.IsValid())
            return std::nullopt;
        return FinalPathOf(h.Get());
    }
    return FullPathName(strPath);
}

PathKind QueryPathKind(const WString& strPath) {
    const DWORD attributes = ::GetFileAttributesW(AsWide(strPath));
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return PathKind::Missing;
    DWORD tag = 0;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        // A tag that cannot be read is taken for a link: nothing is written through it.
        tag = ReparseTagOf(strPath).value_or(IO_REPARSE_TAG_SYMLINK);
    }
    return win32::KindOfAttributes(attributes, tag);
}

std::optional<WString> ReadLinkTarget(const WString& strPath) {
    const win32::CHandle h = OpenNotFollowed(strPath);
    if (!h.IsValid())
        return std::nullopt;
    std::vector<unsigned char> data(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
    DWORD length = 0;
    if (!::DeviceIoControl(h.Get(), FSCTL_GET_REPARSE_POINT, nullptr, 0, data.data(),
                           static_cast<DWORD>(data.size()), &length, nullptr))
        return std::nullopt;
    return win32::LinkTargetFromReparseData(data.data(), length);
}

WString SystemPathName(const WString& strPath) {
    const std::optional<WString> full = strPath.empty() ? std::nullopt : FullPathName(strPath);
    // A device's name (NUL, COM1) stays as given: "\\.\NUL" tells a player less.
    if (!full || full->compare(0, 4, u"\\\\.\\") == 0)
        return strPath;
    return *full;
}

bool IsReservedDeviceName(const WString& strPath) {
    if (strPath.empty())
        return false;
    const std::optional<WString> full = FullPathName(strPath);
    if (full && full->compare(0, 4, u"\\\\.\\") == 0)
        return true;
    const DWORD attributes = ::GetFileAttributesW(AsWide(strPath));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DEVICE);
}

std::optional<FileIdentity> QueryFileIdentity(const WString& strPath) {
    // No access rights asked for: the identity of a file that another program holds is still read.
    const win32::CHandle h(
        ::CreateFileW(AsWide(strPath), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!h.IsValid() || !::GetFileInformationByHandle(h.Get(), &info))
        return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber,
                        (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

std::optional<FileState> QueryFileState(const WString& strPath) {
    const win32::CHandle h(
        ::CreateFileW(AsWide(strPath), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!h.IsValid())
        return std::nullopt;
    return win32::StateOfHandle(h.Get());
}

void ReplaceFileWith(const WString& strNew, const WString& strTarget) {
    if (!::MoveFileExW(AsWide(strNew), AsWide(strTarget),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const auto error = static_cast<int32_t>(::GetLastError());
        // The file that is missing is the one to be put in place, not the name it goes to.
        const bool bNewMissing =
            error == ERROR_FILE_NOT_FOUND && QueryPathKind(strNew) == PathKind::Missing;
        throw CFileException(FileErrorCauseFromOsError(error), CFileException::opRename,
                             bNewMissing ? strNew : strTarget, error);
    }
}

bool ExchangeFiles(const WString&, const WString&) {
    // Windows has no exchange of two names; ReplaceFileWith never leaves the name empty either.
    return false;
}

void FlushFolder(const WString&) {
    // MOVEFILE_WRITE_THROUGH has already written the renames through.
}

bool IsWriteProtected(const WString& strPath) {
    const DWORD attributes = ::GetFileAttributesW(AsWide(strPath));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

bool MakeWritable(const WString& strPath) {
    const DWORD attributes = ::GetFileAttributesW(AsWide(strPath));
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    return !(attributes & FILE_ATTRIBUTE_READONLY) ||
           ::SetFileAttributesW(AsWide(strPath), attributes & ~FILE_ATTRIBUTE_READONLY);
}

void MakeFolders(const WString& strFolder, CFileException::Operation operation) {
    for (size_t at = 1; at <= strFolder.size(); ++at) {
        if (at != strFolder.size() && strFolder[at] != u'\\' && strFolder[at] != u'/')
            continue;
        const WString part = strFolder.substr(0, at);
        if ((part.size() == 2 && part[1] == u':') || ::CreateDirectoryW(AsWide(part), nullptr))
            continue;
        const auto error = static_cast<int32_t>(::GetLastError());
        if (error == ERROR_ALREADY_EXISTS)
            continue;
        // A share's server and name (\\server\share) cannot be made, and need not be.
        if (error == ERROR_ACCESS_DENIED || error == ERROR_BAD_NETPATH ||
            error == ERROR_INVALID_NAME) {
            const DWORD attributes = ::GetFileAttributesW(AsWide(part));
            if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
                continue;
            if (at != strFolder.size())
                continue;
        }
        throw CFileException(FileErrorCauseFromOsError(error), operation, part, error);
    }
    const DWORD attributes = ::GetFileAttributesW(AsWide(strFolder));
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        throw CFileException(CFileException::badPath, operation, strFolder);
}

}  // namespace tessaly
