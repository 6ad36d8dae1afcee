#include <windows.h>

#include "platform/file.h"

namespace tessaly {

namespace {

HANDLE AsHandle(intptr_t h) {
    return reinterpret_cast<HANDLE>(h);
}
const wchar_t* AsWide(const WString& s) {
    return reinterpret_cast<const wchar_t*>(s.c_str());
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
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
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

CFile::~CFile() {
    Abort();
}

void CFile::Throw(CFileException::Operation operation, int32_t lOsError) const {
    throw CFileException(FileErrorCauseFromOsError(lOsError), operation, m_strFileName, lOsError);
}

bool CFile::Open(const WString& strPath, unsigned nOpenFlags, CFileException* pError) {
    Abort();
    m_strFileName = strPath;
    const bool write = (nOpenFlags & modeWrite) != 0;
    const DWORD disposition = write && (nOpenFlags & modeCreate) ? CREATE_ALWAYS : OPEN_EXISTING;
    // Share mode 0: while the game holds a save, the step fails instead of racing it.
    const HANDLE h = ::CreateFileW(AsWide(strPath), write ? GENERIC_WRITE : GENERIC_READ, 0,
                                   nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const auto error = static_cast<int32_t>(::GetLastError());
        if (pError)
            *pError = CFileException(FileErrorCauseFromOsError(error), CFileException::opOpen,
                                     strPath, error);
        return false;
    }
    m_hFile = reinterpret_cast<intptr_t>(h);
    return true;
}

void CFile::OpenOrThrow(const WString& strPath, unsigned nOpenFlags) {
    CFileException error(CFileException::none, CFileException::opOpen, strPath);
    if (!Open(strPath, nOpenFlags, &error))
        throw error;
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
