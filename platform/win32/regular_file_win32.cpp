#include <windows.h>

#include "platform/regular_file.h"

namespace tessaly {

namespace {

// A handle closed on every way out.
class ScopedHandle {
  public:
    explicit ScopedHandle(HANDLE h) : m_h(h) {}
    ~ScopedHandle() {
        if (m_h != INVALID_HANDLE_VALUE)
            ::CloseHandle(m_h);
    }
    ScopedHandle(const ScopedHandle&) = delete;
    ScopedHandle& operator=(const ScopedHandle&) = delete;
    HANDLE get() const { return m_h; }

  private:
    HANDLE m_h;
};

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
        const ScopedHandle probe(
            ::CreateFileW(reinterpret_cast<const wchar_t*>(strPath.c_str()), 0,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (probe.get() != INVALID_HANDLE_VALUE)
            *pKind = KindOf(probe.get());
    }
    if (*pKind != SpecialFile::none) {
        file.Abort();
        return false;
    }
    return file.Open(strPath, CFile::modeRead, pError);
}

}  // namespace tessaly
