#include <windows.h>

#include "platform/file.h"
#include "platform/file_system.h"

namespace tessaly {

namespace {

const wchar_t* AsWide(const WString& s) {
    return reinterpret_cast<const wchar_t*>(s.c_str());
}

}  // namespace

bool PathExists(const WString& strPath) {
    return ::GetFileAttributesW(AsWide(strPath)) != INVALID_FILE_ATTRIBUTES;
}

bool QueryFileSize(const WString& strPath, uint64_t* pSize) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(AsWide(strPath), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    *pSize = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return true;
}

void CopyFileReplacing(const WString& strFrom, const WString& strTo) {
    // CopyFileW does not tell which side failed. A source held by another program or that is a
    // folder must be named as such, not blamed on the copy, so it is tried first on its own.
    const HANDLE from = ::CreateFileW(AsWide(strFrom), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (from == INVALID_HANDLE_VALUE) {
        const auto error = static_cast<int32_t>(::GetLastError());
        throw CFileException(FileErrorCauseFromOsError(error), CFileException::opBackup, strFrom,
                             error);
    }
    ::CloseHandle(from);
    if (!::CopyFileW(AsWide(strFrom), AsWide(strTo), FALSE)) {
        const auto error = static_cast<int32_t>(::GetLastError());
        throw CFileException(FileErrorCauseFromOsError(error), CFileException::opBackup, strTo,
                             error);
    }
}

bool RemoveFile(const WString& strPath) {
    return ::DeleteFileW(AsWide(strPath)) != FALSE;
}

}  // namespace tessaly
