#include <cstring>
#include <vector>

#include "platform/file.h"
#include "platform/win32/reparse_points_win32.h"
#include "platform/win32/windows_support.h"

namespace tessaly {

using win32::AsWide;

namespace {

HANDLE AsHandle(intptr_t h) {
    return reinterpret_cast<HANDLE>(h);
}

}  // namespace

CFileException::Cause FileErrorCauseFromOsError(int32_t lOsError) {
    if (win32::IsCloudFetchError(static_cast<DWORD>(lOsError)))
        return CFileException::cloudOnly;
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

namespace {

// Share mode 0: while the game holds a save, the step fails instead of racing it. A file created
// new (bNew) may be removed on close and renamed by its handle.
HANDLE OpenHandle(const WString& strPath, bool bWrite, bool bNew, DWORD dwDisposition,
                  DWORD dwFlags) {
    const DWORD access = (bWrite ? GENERIC_WRITE : GENERIC_READ) | (bNew ? DELETE : 0);
    return ::CreateFileW(AsWide(strPath), access, 0, nullptr, dwDisposition, dwFlags, nullptr);
}

bool SetRemovedOnClose(HANDLE hFile, bool bRemoved) {
    FILE_DISPOSITION_INFO disposition{static_cast<BOOLEAN>(bRemoved ? TRUE : FALSE)};
    return ::SetFileInformationByHandle(hFile, FileDispositionInfo, &disposition,
                                        sizeof disposition) != FALSE;
}

// Gives the open file the name strTarget, replacing what is there: POSIX semantics where the
// system has them (a target that another program has open is replaced all the same), the plain
// rename elsewhere.
bool RenameByHandle(HANDLE hFile, const WString& strTarget) {
    const size_t nNameBytes = strTarget.size() * sizeof(wchar_t);
    std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + nNameBytes);
    auto* pInfo = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    pInfo->FileNameLength = static_cast<DWORD>(nNameBytes);
    std::memcpy(pInfo->FileName, strTarget.data(), nNameBytes);
    const auto nBytes = static_cast<DWORD>(buffer.size());
    // Windows 10 1607 and later: FileRenameInfoEx, whose flags share their place with
    // ReplaceIfExists (named here: the build targets older systems, whose headers lack them).
    constexpr auto kFileRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);
    constexpr DWORD kReplaceIfExists = 0x1;  // FILE_RENAME_FLAG_REPLACE_IF_EXISTS
    constexpr DWORD kPosixSemantics = 0x2;   // FILE_RENAME_FLAG_POSIX_SEMANTICS
    const DWORD flags = kReplaceIfExists | kPosixSemantics;
    std::memcpy(buffer.data(), &flags, sizeof flags);
    if (::SetFileInformationByHandle(hFile, kFileRenameInfoEx, pInfo, nBytes))
        return true;
    const DWORD error = ::GetLastError();
    if (error != ERROR_INVALID_PARAMETER && error != ERROR_NOT_SUPPORTED &&
        error != ERROR_INVALID_FUNCTION && error != ERROR_CALL_NOT_IMPLEMENTED)
        return false;
    const DWORD none = 0;
    std::memcpy(buffer.data(), &none, sizeof none);
    pInfo->ReplaceIfExists = TRUE;
    return ::SetFileInformationByHandle(hFile, FileRenameInfo, pInfo, nBytes) != FALSE;
}

// The cause of a failed opening: a read-only attribute is named as such, not as a denial.
CFileException::Cause CauseOfFailedOpen(const WString& strPath, bool bWrite, int32_t lError) {
    if (lError == ERROR_FILE_EXISTS || lError == ERROR_ALREADY_EXISTS)
        return CFileException::fileExists;
    if (bWrite && lError == ERROR_ACCESS_DENIED) {
        const DWORD attributes = ::GetFileAttributesW(AsWide(strPath));
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
            !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            return CFileException::readOnlyFile;
    }
    return FileErrorCauseFromOsError(lError);
}

}  // namespace

bool CFile::Open(const WString& strPath, unsigned nOpenFlags, CFileException* pError) {
    Abort();
    m_strFileName = strPath;
    const bool write = (nOpenFlags & modeWrite) != 0;
    DWORD disposition = OPEN_EXISTING;
    if (write && (nOpenFlags & modeCreateNew))
        disposition = CREATE_NEW;
    else if (write && (nOpenFlags & modeCreate))
        disposition = CREATE_ALWAYS;
    const DWORD flags = FILE_ATTRIBUTE_NORMAL;
    const bool noFollow = (nOpenFlags & modeNoFollow) != 0;
    // Writing into an existing name may go to a device (an output to NUL); reading and creating
    // new files are for regular files only.
    const bool anyKind = write && !(nOpenFlags & modeCreateNew);
    CFileException::Cause cause = CFileException::none;
    int32_t error = 0;
    // A device name (NUL, COM1, \\.\...) opens something that is no file; look before opening.
    const DWORD attributes = ::GetFileAttributesW(AsWide(strPath));
    if (!anyKind && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DEVICE)) {
        cause = CFileException::isDevice;
    } else {
        // Not followed: the reparse point itself is opened, and only one that leads elsewhere is
        // refused. Any other (a sync client's placeholder, a deduplicated or compressed file) is
        // opened again as a file, through its filter, which fetches or unpacks its content.
        const bool created = disposition == CREATE_NEW;
        win32::CHandle h(OpenHandle(strPath, write, created, disposition,
                                    flags | (noFollow ? FILE_FLAG_OPEN_REPARSE_POINT : 0)));
        const std::optional<FILE_ATTRIBUTE_TAG_INFO> tag =
            h.IsValid() && noFollow ? win32::AttributeTagOf(h.Get()) : std::nullopt;
        if (h.IsValid() && tag && (tag->FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            if (win32::LeadsElsewhere(tag->FileAttributes, tag->ReparseTag)) {
                // What this opening made goes again: it became a link at once, not this run's.
                if (created)
                    SetRemovedOnClose(h.Get(), true);
                h.Reset();
                cause = CFileException::linkRefused;
            } else {
                BY_HANDLE_FILE_INFORMATION before{};
                ::GetFileInformationByHandle(h.Get(), &before);
                h.Reset();
                h.Reset(OpenHandle(strPath, write, created, OPEN_EXISTING, flags));
                BY_HANDLE_FILE_INFORMATION after{};
                // Another file put in its place meanwhile (a link) is not taken for it.
                if (h.IsValid() && (!::GetFileInformationByHandle(h.Get(), &after) ||
                                    after.nFileIndexLow != before.nFileIndexLow ||
                                    after.nFileIndexHigh != before.nFileIndexHigh ||
                                    after.dwVolumeSerialNumber != before.dwVolumeSerialNumber)) {
                    h.Reset();
                    cause = CFileException::linkRefused;
                }
            }
        }
        if (cause == CFileException::none && !h.IsValid()) {
            error = static_cast<int32_t>(::GetLastError());
            cause = CauseOfFailedOpen(strPath, write, error);
        } else if (cause == CFileException::none && !anyKind &&
                   ::GetFileType(h.Get()) != FILE_TYPE_DISK) {
            cause = CFileException::notAFile;
        } else if (cause == CFileException::none) {
            // From here on the CFile owns the handle.
            m_hFile = reinterpret_cast<intptr_t>(h.Release());
            return true;
        }
    }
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

void CFile::RemoveOnClose() noexcept {
    SetRemovedOnClose(AsHandle(m_hFile), true);
}

void CFile::KeepOnClose() {
    if (!SetRemovedOnClose(AsHandle(m_hFile), false))
        Throw(CFileException::opRename, static_cast<int32_t>(::GetLastError()));
}

void CFile::CloseInPlaceOf(const WString& strTarget) {
    const HANDLE h = AsHandle(m_hFile);
    KeepOnClose();
    if (!RenameByHandle(h, strTarget)) {
        const auto error = static_cast<int32_t>(::GetLastError());
        SetRemovedOnClose(h, true);
        throw CFileException(FileErrorCauseFromOsError(error), CFileException::opRename, strTarget,
                             error);
    }
    // The rename is written through with the file, as MOVEFILE_WRITE_THROUGH would.
    ::FlushFileBuffers(h);
    Close();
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
