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

// Open-file-description locks on the first byte: they conflict with the record locks by which
// Wine carries LockFileEx over to Linux, so Tessaly.exe under Wine and tessaly-cli see each other.
bool TryLock(int fd) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

}  // namespace

CFileLock::Result CFileLock::Acquire(const WString& strPath, uint32_t nWaitMillis) {
    Release();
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
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(nWaitMillis);
    for (;;) {
        if (TryLock(fd)) {
            m_hFile = fd;
            return Result::Locked;
        }
        if ((errno != EAGAIN && errno != EACCES) || std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::close(fd);
    return Result::Busy;
}

void CFileLock::Release() noexcept {
    if (m_hFile < 0)
        return;
    ::close(static_cast<int>(m_hFile));  // closing the description drops its lock
    m_hFile = -1;
}

}  // namespace tessaly
