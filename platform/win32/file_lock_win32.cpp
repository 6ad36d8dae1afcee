#include "platform/file.h"
#include "platform/file_lock.h"
#include "platform/file_system.h"
#include "platform/win32/reparse_points_win32.h"
#include "platform/win32/windows_support.h"

namespace tessaly {

namespace {

// Opens the lock file, creating it when missing; empty while the name is on its way out (a
// holder marked it for deletion and another process still has it open).
win32::CHandle OpenLockFile(const WString& strPath) {
    win32::CHandle h(::CreateFileW(win32::AsWide(strPath), GENERIC_READ | GENERIC_WRITE | DELETE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_ALWAYS, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!h.IsValid()) {
        const auto error = static_cast<int32_t>(::GetLastError());
        // A name marked for deletion answers "access denied" until its last handle closes.
        if (error == ERROR_ACCESS_DENIED && QueryPathKind(strPath) == PathKind::File &&
            !IsWriteProtected(strPath))
            return h;
        throw CFileException(FileErrorCauseFromOsError(error), CFileException::opOpen, strPath,
                             error);
    }
    // A sync client's placeholder of a lock file left behind is a file; only a link is refused.
    const std::optional<FILE_ATTRIBUTE_TAG_INFO> info =
        ::GetFileType(h.Get()) == FILE_TYPE_DISK ? win32::AttributeTagOf(h.Get()) : std::nullopt;
    if (!info || win32::LeadsElsewhere(info->FileAttributes, info->ReparseTag) ||
        (info->FileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        throw CFileException(info && win32::LeadsElsewhere(info->FileAttributes, info->ReparseTag)
                                 ? CFileException::linkRefused
                                 : CFileException::notAFile,
                             CFileException::opOpen, strPath);
    }
    return h;
}

// True when the name still leads to the open file: the one who held it before may have removed
// it while this one waited, and a lock on a file that no name leads to keeps nobody out.
bool NameLeadsTo(const WString& strPath, HANDLE hFile) {
    const std::optional<FileIdentity> named = QueryFileIdentity(strPath);
    const std::optional<FileState> held = win32::StateOfHandle(hFile);
    return named && held && *named == held->identity;
}

}  // namespace

CFileLock::Result CFileLock::Acquire(const WString& strPath, uint32_t nWaitMillis) {
    Release();
    // Named before it is made, and each handle on it as it is opened: a stop meanwhile removes
    // it where this run holds it or nobody does, never while another run holds it.
    m_removedOnInterruption.RegisterLock(strPath, CRemovedOnInterruption::kNotOpenYet);
    win32::CHandle h;
    const auto reopen = [&] {
        m_removedOnInterruption.SetLockFile(CRemovedOnInterruption::kNotOpenYet);
        h = win32::CHandle();
        h = OpenLockFile(strPath);
        if (h.IsValid())
            m_removedOnInterruption.SetLockFile(reinterpret_cast<intptr_t>(h.Get()));
    };
    const ULONGLONG deadline = ::GetTickCount64() + nWaitMillis;
    reopen();
    for (;;) {
        OVERLAPPED at{};
        if (h.IsValid() &&
            ::LockFileEx(h.Get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                         &at)) {
            if (NameLeadsTo(strPath, h.Get())) {
                // From here on the lock owns the handle; closing it drops the lock.
                m_hFile = reinterpret_cast<intptr_t>(h.Release());
                m_strPath = strPath;
                return Result::Locked;
            }
            reopen();
            continue;
        }
        if (h.IsValid() && ::GetLastError() == ERROR_NOT_SUPPORTED) {
            FILE_DISPOSITION_INFO remove{TRUE};
            ::SetFileInformationByHandle(h.Get(), FileDispositionInfo, &remove, sizeof remove);
            m_removedOnInterruption.Unregister();
            return Result::Unguarded;
        }
        if (::GetTickCount64() >= deadline)
            break;
        ::Sleep(50);
        if (!h.IsValid())
            reopen();
    }
    m_removedOnInterruption.Unregister();
    return Result::Busy;
}

void CFileLock::Release() noexcept {
    if (m_hFile == -1)
        return;
    m_removedOnInterruption.Unregister();
    // Marked for deletion while still held: the name goes with the last handle to it.
    FILE_DISPOSITION_INFO remove{TRUE};
    ::SetFileInformationByHandle(reinterpret_cast<HANDLE>(m_hFile), FileDispositionInfo, &remove,
                                 sizeof remove);
    ::CloseHandle(reinterpret_cast<HANDLE>(m_hFile));  // closing the handle drops its lock
    m_hFile = -1;
}

}  // namespace tessaly
