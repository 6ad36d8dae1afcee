#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/file.h"
#include "platform/file_lock.h"

namespace tessaly {

namespace {

enum class Attempt { Locked, Held, NoLocks };

// Open-file-description locks on the first byte: they conflict with the record locks by which
// Wine carries LockFileEx over to Linux, so Tessaly.exe under Wine and tessaly-cli see each other.
Attempt TryLock(int fd) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 1;
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
        return Attempt::Locked;
    // Some network and FUSE file systems keep no locks at all.
    if (errno == ENOLCK || errno == EINVAL || errno == EOPNOTSUPP || errno == ENOSYS)
        return Attempt::NoLocks;
    return Attempt::Held;
}

// Opens the lock file, creating it when missing; only a regular file of that name will do.
int OpenLockFile(const WString& strPath) {
    const int fd = ::open(Utf8FromWide(strPath).c_str(),
                          O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        const int error = errno;
        throw CFileException(
            error == ELOOP ? CFileException::linkRefused : FileErrorCauseFromOsError(error),
            CFileException::opOpen, strPath, error);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw CFileException(CFileException::notAFile, CFileException::opOpen, strPath);
    }
    return fd;
}

// True when the name still leads to the open file: the one who held it before may have removed
// it while this one waited, and a lock on a file that no name leads to keeps nobody out.
bool NameLeadsTo(const WString& strPath, int fd) {
    struct stat named {
    }, held{};
    return ::lstat(Utf8FromWide(strPath).c_str(), &named) == 0 && ::fstat(fd, &held) == 0 &&
           named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

}  // namespace

CFileLock::Result CFileLock::Acquire(const WString& strPath, uint32_t nWaitMillis) {
    Release();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(nWaitMillis);
    // Named for removal before it is opened, so that a stop while it waits or before it is held
    // leaves no lock file this run made (one another run holds stays: the removal checks).
    m_removedOnInterruption.RegisterLock(strPath, CRemovedOnInterruption::kNotOpenYet);
    int fd = OpenLockFile(strPath);
    m_removedOnInterruption.SetLockFile(fd);
    // A name that others keep taking away as soon as it is locked: as many tries as a wait could
    // need, then it counts as held.
    constexpr int kMostReopenings = 64;
    int nReopenings = 0;
    for (;;) {
        switch (TryLock(fd)) {
            case Attempt::Locked:
                if (NameLeadsTo(strPath, fd)) {
                    m_hFile = fd;
                    m_strPath = strPath;
                    return Result::Locked;
                }
                m_removedOnInterruption.SetLockFile(CRemovedOnInterruption::kNotOpenYet);
                ::close(fd);
                if (++nReopenings > kMostReopenings) {
                    m_removedOnInterruption.Unregister();
                    return Result::Busy;
                }
                fd = OpenLockFile(strPath);
                m_removedOnInterruption.SetLockFile(fd);
                continue;
            case Attempt::NoLocks:
                m_removedOnInterruption.Unregister();
                ::unlink(Utf8FromWide(strPath).c_str());
                ::close(fd);
                return Result::Unguarded;
            case Attempt::Held:
                break;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    m_removedOnInterruption.Unregister();
    ::close(fd);
    return Result::Busy;
}

void CFileLock::Release() noexcept {
    if (m_hFile < 0)
        return;
    // Removed while still held, so that no one can lock the name in between and then find it
    // gone; an interruption meanwhile finds the name gone or another run's file, and leaves it.
    ::unlink(Utf8FromWide(m_strPath).c_str());
    m_removedOnInterruption.Unregister();
    ::close(static_cast<int>(m_hFile));  // closing the description drops its lock
    m_hFile = -1;
}

}  // namespace tessaly
