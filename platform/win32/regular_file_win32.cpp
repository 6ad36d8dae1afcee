#include "platform/regular_file.h"
#include "platform/win32/windows_support.h"

namespace tessaly {

namespace {

SpecialFile KindOf(HANDLE h) {
    switch (::GetFileType(h)) {
        case FILE_TYPE_DISK: {
            BY_HANDLE_FILE_INFORMATION info{};
            if (::GetFileInformationByHandle(h, &info) &&
                (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                return SpecialFile::folder;
            return SpecialFile::none;
        }
        case FILE_TYPE_CHAR:
            return SpecialFile::device;
        case FILE_TYPE_PIPE:
            return SpecialFile::fifo;
        default:
            return SpecialFile::other;
    }
}

}  // namespace

bool OpenRegularFile(CFile& file, const WString& strPath, SpecialFile* pKind,
                     CFileException* pError) {
    *pKind = SpecialFile::none;
    // No access asked, every sharing allowed: the look neither reads nor disturbs a file that
    // another program holds, and a folder opens too (backup semantics) so that it can be named.
    // A path that cannot be looked at is left to the open below, which fails with its cause.
    {
        const win32::CHandle probe(::CreateFileW(
            win32::AsWide(strPath), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (probe.IsValid())
            *pKind = KindOf(probe.Get());
    }
    if (*pKind != SpecialFile::none) {
        file.Abort();
        return false;
    }
    return file.Open(strPath, CFile::modeRead, pError);
}

}  // namespace tessaly
