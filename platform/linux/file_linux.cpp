#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/file.h"
#include "platform/file_system.h"
#include "platform/linux/file_state_linux.h"

namespace tessaly {

namespace {

// Reads until nCount bytes are in or the file ends, calling again where the system stops short:
// call(p, n, nDone) reads up to n bytes into p, nDone being in already, and answers the count or
// -1 with errno set. Answers the count, or minus the error.
template <class Call>
int64_t ReadUntilDone(char* pOut, uint32_t nCount, Call call) {
    uint32_t done = 0;
    while (done < nCount) {
        const ssize_t n = call(pOut + done, nCount - done, done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -int64_t{errno};
        }
        if (n == 0)
            break;
        done += static_cast<uint32_t>(n);
    }
    return done;
}

}  // namespace

CFileException::Cause FileErrorCauseFromOsError(int32_t lOsError) {
    switch (lOsError) {
        case 0:
            return CFileException::none;
        case ENOENT:
            return CFileException::fileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
        case EINVAL:
            return CFileException::badPath;
        case EMFILE:
        case ENFILE:
            return CFileException::tooManyOpenFiles;
        case EACCES:
        case EPERM:
            return CFileException::accessDenied;
        case EISDIR:
            return CFileException::isFolder;
        case EROFS:
            return CFileException::readOnlyFileSystem;
        case ETXTBSY:
        case EBUSY:
            return CFileException::sharingViolation;
        case EAGAIN:
            return CFileException::lockViolation;
        case ENOSPC:
        case EFBIG:
        case EDQUOT:
            return CFileException::diskFull;
        case ESPIPE:
            return CFileException::badSeek;
        case EIO:
            return CFileException::hardIO;
        default:
            return CFileException::genericException;
    }
}

bool CFile::Open(const WString& strPath, unsigned nOpenFlags, CFileException* pError) {
    Abort();
    m_strFileName = strPath;
    const std::string path = Utf8FromWide(strPath);
    // O_NONBLOCK: opening a FIFO must not wait for its other end; the file's kind is looked at
    // right after, and only regular files are kept.
    int flags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    if (nOpenFlags & modeWrite) {
        flags |= O_WRONLY;
        if (nOpenFlags & modeCreateNew)
            flags |= O_CREAT | O_EXCL;
        else if (nOpenFlags & modeCreate)
            flags |= O_CREAT | O_TRUNC;
    } else {
        flags |= O_RDONLY;
    }
    if (nOpenFlags & modeNoFollow)
        flags |= O_NOFOLLOW;
    // Writing into an existing name may go to a device or pipe (an output to /dev/null or
    // stdout); reading and creating new files are for regular files only.
    const bool anyKind = (nOpenFlags & modeWrite) && !(nOpenFlags & modeCreateNew);
    CFileException::Cause cause = CFileException::none;
    int32_t error = 0;
    if (path.empty()) {
        error = ENOENT;
    } else {
        const int fd = ::open(path.c_str(), flags, 0666);
        if (fd < 0) {
            error = errno;
            if (error == ELOOP && (nOpenFlags & modeNoFollow))
                cause = CFileException::linkRefused;
            else if (error == EEXIST)
                cause = CFileException::fileExists;
            else if (error == ENXIO)
                cause = CFileException::notAFile;  // a FIFO with no reader
        } else {
            struct stat st {};
            if (::fstat(fd, &st) != 0) {
                error = errno;
            } else if (S_ISDIR(st.st_mode)) {
                // Windows refuses to open a folder as a file; do the same so both behave alike.
                error = EISDIR;
            } else if (!anyKind && !S_ISREG(st.st_mode)) {
                cause = CFileException::notAFile;
            } else {
                ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
                m_hFile = fd;
                return true;
            }
            ::close(fd);
        }
    }
    if (cause == CFileException::none)
        cause = FileErrorCauseFromOsError(error);
    if (pError)
        *pError = CFileException(cause, CFileException::opOpen, strPath, error);
    return false;
}

uint64_t CFile::GetLength() const {
    struct stat st {};
    if (::fstat(static_cast<int>(m_hFile), &st) != 0)
        Throw(CFileException::opLength, errno);
    return static_cast<uint64_t>(st.st_size);
}

uint64_t CFile::Seek(int64_t lOffset, SeekPosition from) {
    const int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : SEEK_END;
    const off_t at = ::lseek(static_cast<int>(m_hFile), static_cast<off_t>(lOffset), whence);
    if (at < 0)
        Throw(CFileException::opSeek, errno);
    return static_cast<uint64_t>(at);
}

uint32_t CFile::Read(void* pBuffer, uint32_t nCount) {
    const int fd = static_cast<int>(m_hFile);
    const int64_t done =
        ReadUntilDone(static_cast<char*>(pBuffer), nCount,
                      [fd](char* p, uint32_t n, uint32_t) { return ::read(fd, p, n); });
    if (done < 0)
        Throw(CFileException::opRead, static_cast<int32_t>(-done));
    return static_cast<uint32_t>(done);
}

uint32_t CFile::ReadAt(void* pBuffer, uint32_t nCount, uint64_t nOffset) {
    const int fd = static_cast<int>(m_hFile);
    const int64_t done = ReadUntilDone(
        static_cast<char*>(pBuffer), nCount, [fd, nOffset](char* p, uint32_t n, uint32_t nDone) {
            return ::pread(fd, p, n, static_cast<off_t>(nOffset + nDone));
        });
    if (done < 0)
        Throw(CFileException::opRead, static_cast<int32_t>(-done));
    return static_cast<uint32_t>(done);
}

void CFile::Write(const void* pBuffer, uint32_t nCount) {
    const auto* in = static_cast<const char*>(pBuffer);
    uint32_t done = 0;
    while (done < nCount) {
        const ssize_t n = ::write(static_cast<int>(m_hFile), in + done, nCount - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Throw(CFileException::opWrite, errno);
        }
        if (n == 0)
            Throw(CFileException::opWrite, ENOSPC);
        done += static_cast<uint32_t>(n);
    }
}

void CFile::Flush() {
    if (::fsync(static_cast<int>(m_hFile)) != 0)
        Throw(CFileException::opWrite, errno);
}

FileIdentity CFile::GetIdentity() const {
    struct stat st {};
    if (::fstat(static_cast<int>(m_hFile), &st) != 0)
        Throw(CFileException::opLength, errno);
    return FileIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

FileState CFile::GetState() const {
    struct stat st {};
    if (::fstat(static_cast<int>(m_hFile), &st) != 0)
        Throw(CFileException::opLength, errno);
    return StateOf(st);
}

CFile::Hold CFile::TryHoldAlone() {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (::fcntl(static_cast<int>(m_hFile), F_OFD_SETLK, &lock) == 0)
        return Hold::Held;
    return errno == EAGAIN || errno == EACCES ? Hold::Busy : Hold::Unguarded;
}

void CFile::Reserve(uint64_t nLength) {
    if (nLength == 0)
        return;
    // fallocate, not posix_fallocate: where the file system cannot set room aside, the latter
    // writes the whole length once more to find out.
    if (::fallocate(static_cast<int>(m_hFile), 0, 0, static_cast<off_t>(nLength)) == 0)
        return;
    const int error = errno;
    if (error != EOPNOTSUPP && error != EINVAL && error != ENOSYS)
        Throw(CFileException::opWrite, error);
}

void CFile::RemoveOnClose() noexcept {}

void CFile::KeepOnClose() {}

void CFile::CloseInPlaceOf(const WString& strTarget) {
    Close();
    ReplaceFileWith(m_strFileName, strTarget);
}

void CFile::Close() {
    if (m_hFile == kInvalid)
        return;
    const int fd = static_cast<int>(m_hFile);
    m_hFile = kInvalid;
    if (::close(fd) != 0 && errno != EINTR)
        Throw(CFileException::opClose, errno);
}

void CFile::Abort() noexcept {
    if (m_hFile == kInvalid)
        return;
    ::close(static_cast<int>(m_hFile));
    m_hFile = kInvalid;
}

}  // namespace tessaly
