#include <windows.h>

#include "platform/file.h"
#include "platform/file_lock.h"

namespace tessaly {

CFileLock::Result CFileLock::Acquire(const WString& strPath, uint32_t nWaitMillis) {
    Release();
    const HANDLE h = ::CreateFileW(reinterpret_cast<const wchar_t*>(strPath.c_str()),
                                   GENERIC_READ | GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_ALWAYS, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const auto error = static_cast<int32_t>(::GetLastError());
        throw CFileException(FileErrorCauseFromOsError(error), CFileException::opOpen, strPath,
                             error);
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileType(h) != FILE_TYPE_DISK || !::GetFileInformationByHandle(h, &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY))) {
        ::CloseHandle(h);
        throw CFileException((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
                                 ? CFileException::linkRefused
                                 : CFileException::notAFile,
                             CFileException::opOpen, strPath);
    }
    const ULONGLONG deadline = ::GetTickCount64() + nWaitMillis;
    for (;;) {
        OVERLAPPED at{};
        if (::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
            m_hFile = reinterpret_cast<intptr_t>(h);
            return Result::Locked;
        }
        if (::GetTickCount64() >= deadline)
            break;
        ::Sleep(50);
    }
    ::CloseHandle(h);
    return Result::Busy;
}

void CFileLock::Release() noexcept {
    if (m_hFile == -1)
        return;
    ::CloseHandle(reinterpret_cast<HANDLE>(m_hFile));  // closing the handle drops its lock
    m_hFile = -1;
}

}  // namespace tessaly
