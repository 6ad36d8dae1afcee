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
