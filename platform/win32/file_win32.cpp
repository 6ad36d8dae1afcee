#include "platform/file.h"
#include "platform/win32/windows_support.h"

namespace tessaly {

using win32::AsWide;

namespace {

HANDLE AsHandle(intptr_t h) {
    return reinterpret_cast<HANDLE>(h);
}

}  // namespace

CFileException::Cause FileErrorCauseFromOsError(int32_t lOsError) {
    switch (static_cast<DWORD>(lOsError)) {
        case NO_ERROR:
            return CFileException::none;
        case ERROR_FILE_NOT_FOUND:
            return CFileException::fileNotFound;
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_INVALID_DRIVE:
        case ERROR_FILENAME_EXCED_RANGE:
        case ERROR_BAD_NETPATH:
            return CFileException::badPath;
        case ERROR_TOO_MANY_OPEN_FILES:
            return CFileException::tooManyOpenFiles;
        case ERROR_WRITE_PROTECT:
            return CFileException::readOnlyFileSystem;
        case ERROR_DIRECTORY:
            return CFileException::isFolder;
        case ERROR_ACCESS_DENIED:
        case ERROR_INVALID_ACCESS:
        case ERROR_CURRENT_DIRECTORY:
            return CFileException::accessDenied;
        case ERROR_INVALID_HANDLE:
            return CFileException::invalidFile;
        case ERROR_SEEK:
        case ERROR_NEGATIVE_SEEK:
            return CFileException::badSeek;
        case ERROR_CRC:
        case ERROR_SECTOR_NOT_FOUND:
        case ERROR_WRITE_FAULT:
        case ERROR_READ_FAULT:
        case ERROR_GEN_FAILURE:
        case ERROR_IO_DEVICE:
            return CFileException::hardIO;
        case ERROR_SHARING_VIOLATION:
            return CFileException::sharingViolation;
        case ERROR_LOCK_VIOLATION:
            return CFileException::lockViolation;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return CFileException::diskFull;
        case ERROR_HANDLE_EOF:
            return CFileException::endOfFile;
        default:
            return CFileException::genericException;
    }
}

bool CFile::Open(const WString& strPath, unsigned nOpenFlags, CFileException* pError) {
    Abort();
    m_strFileName = strPath;
    const bool write = (nOpenFlags & modeWrite) != 0;
    DWORD disposition = OPEN_EXISTING;
    if (write && (nOpenFlags & modeCreateNew))
        disposition = CREATE_NEW;
    else if (write && (nOpenFlags & modeCreate))
        disposition = CREATE_ALWAYS;
    DWORD flags = FILE_ATTRIBUTE_NORMAL;
    if (nOpenFlags & modeNoFollow)
        flags |= FILE_FLAG_OPEN_REPARSE_POINT;
    // Writing into an existing name may go to a device (an output to NUL); reading and creating
    // new files are for regular files only.
    const bool anyKind = write && !(nOpenFlags & modeCreateNew);
    CFileException::Cause cause = CFileException::none;
    int32_t error = 0;
    // A device name (NUL, COM1, \\.\...) opens something that is no file; look before opening.
    const DWORD attributes = ::GetFileAttributesW(AsWide(strPath));
    if (!anyKind && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DEVICE)) {
        cause = CFileException::notAFile;
    } else {
        // Share mode 0: while the game holds a save, the step fails instead of racing it.
        win32::CHandle h(::CreateFileW(AsWide(strPath), write ? GENERIC_WRITE : GENERIC_READ, 0,
                                       nullptr, disposition, flags, nullptr));
        if (!h.IsValid()) {
            error = static_cast<int32_t>(::GetLastError());
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
                cause = CFileException::fileExists;
        } else {
            BY_HANDLE_FILE_INFORMATION info{};
            if (!anyKind && ::GetFileType(h.Get()) != FILE_TYPE_DISK) {
                cause = CFileException::notAFile;
            } else if ((nOpenFlags & modeNoFollow) &&
                       ::GetFileInformationByHandle(h.Get(), &info) &&
                       (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
                cause = CFileException::linkRefused;
            } else {
                // From here on the CFile owns the handle.
                m_hFile = reinterpret_cast<intptr_t>(h.Release());
                return true;
            }
        }
    }
    if (cause == CFileException::none)
        cause = FileErrorCauseFromOsError(error);
    if (pError)
        *pError = CFileException(cause, CFileException::opOpen, strPath, error);
    return false;
}

uint64_t CFile::GetLength() const {
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(AsHandle(m_hFile), &size))
        Throw(CFileException::opLength, static_cast<int32_t>(::GetLastError()));
    return static_cast<uint64_t>(size.QuadPart);
}

uint64_t CFile::Seek(int64_t lOffset, SeekPosition from) {
    LARGE_INTEGER distance{};
    distance.QuadPart = lOffset;
    LARGE_INTEGER at{};
    const DWORD method = from == begin ? FILE_BEGIN : from == current ? FILE_CURRENT : FILE_END;
    if (!::SetFilePointerEx(AsHandle(m_hFile), distance, &at, method))
        Throw(CFileException::opSeek, static_cast<int32_t>(::GetLastError()));
    return static_cast<uint64_t>(at.QuadPart);
}

uint32_t CFile::Read(void* pBuffer, uint32_t nCount) {
    auto* out = static_cast<char*>(pBuffer);
    uint32_t done = 0;
    while (done < nCount) {
        DWORD n = 0;
        if (!::ReadFile(AsHandle(m_hFile), out + done, nCount - done, &n, nullptr))
            Throw(CFileException::opRead, static_cast<int32_t>(::GetLastError()));
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

void CFile::Write(const void* pBuffer, uint32_t nCount) {
    const auto* in = static_cast<const char*>(pBuffer);
    uint32_t done = 0;
    while (done < nCount) {
        DWORD n = 0;
        if (!::WriteFile(AsHandle(m_hFile), in + done, nCount - done, &n, nullptr))
            Throw(CFileException::opWrite, static_cast<int32_t>(::GetLastError()));
        if (n == 0)
            Throw(CFileException::opWrite, ERROR_DISK_FULL);
        done += n;
    }
}

void CFile::Flush() {
    if (!::FlushFileBuffers(AsHandle(m_hFile)))
        Throw(CFileException::opWrite, static_cast<int32_t>(::GetLastError()));
}

FileIdentity CFile::GetIdentity() const {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(AsHandle(m_hFile), &info))
        Throw(CFileException::opLength, static_cast<int32_t>(::GetLastError()));
    return FileIdentity{info.dwVolumeSerialNumber,
                        (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

FileState CFile::GetState() const {
    const std::optional<FileState> state = win32::StateOfHandle(AsHandle(m_hFile));
    if (!state)
        Throw(CFileException::opLength, static_cast<int32_t>(::GetLastError()));
    return *state;
}

CFile::Hold CFile::TryHoldAlone() {
    return Hold::Held;
}

void CFile::Reserve(uint64_t nLength) {
    if (nLength == 0)
        return;
    FILE_ALLOCATION_INFO allocation{};
    allocation.AllocationSize.QuadPart = static_cast<LONGLONG>(nLength);
    if (::SetFileInformationByHandle(AsHandle(m_hFile), FileAllocationInfo, &allocation,
                                     sizeof allocation))
        return;
    const auto error = static_cast<int32_t>(::GetLastError());
    // A file system that cannot set room aside: the writes find out instead.
    if (error != ERROR_INVALID_PARAMETER && error != ERROR_NOT_SUPPORTED &&
        error != ERROR_INVALID_FUNCTION && error != ERROR_CALL_NOT_IMPLEMENTED)
        Throw(CFileException::opWrite, error);
}

void CFile::Close() {
    if (m_hFile == kInvalid)
        return;
    const HANDLE h = AsHandle(m_hFile);
    m_hFile = kInvalid;
    if (!::CloseHandle(h))
        Throw(CFileException::opClose, static_cast<int32_t>(::GetLastError()));
}

void CFile::Abort() noexcept {
    if (m_hFile == kInvalid)
        return;
    ::CloseHandle(AsHandle(m_hFile));
    m_hFile = kInvalid;
}

}  // namespace tessaly
