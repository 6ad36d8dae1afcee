#include "platform/file.h"
#include "platform/file_lock.h"
#include "platform/win32/windows_support.h"

namespace tessaly {

CFileLock::Result CFileLock::Acquire(const WString& strPath, uint32_t nWaitMillis) {
    Release();
    win32::CHandle h(::CreateFileW(win32::AsWide(strPath), GENERIC_READ | GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_ALWAYS, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!h.IsValid()) {
        const auto error = static_cast<int32_t>(::GetLastError());
        throw CFileException(FileErrorCauseFromOsError(error), CFileException::opOpen, strPath,
                             error);
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileType(h.Get()) != FILE_TYPE_DISK || !::GetFileInformationByHandle(h.Get(), &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY))) {
        throw CFileException((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
                                 ? CFileException::linkRefused
                                 : CFileException::notAFile,
                             CFileException::opOpen, strPath);
    }
    const ULONGLONG deadline = ::GetTickCount64() + nWaitMillis;
    for (;;) {
        OVERLAPPED at{};
        if (::LockFileEx(h.Get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                         &at)) {
            // From here on the lock owns the handle; closing it drops the lock.
            m_hFile = reinterpret_cast<intptr_t>(h.Release());
            return Result::Locked;
        }
        if (::GetTickCount64() >= deadline)
            break;
        ::Sleep(50);
    }
    return Result::Busy;
}

void CFileLock::Release() noexcept {
    if (m_hFile == -1)
        return;
    ::CloseHandle(reinterpret_cast<HANDLE>(m_hFile));  // closing the handle drops its lock
    m_hFile = -1;
}

}  // namespace tessaly
