#include <sys/stat.h>

#include "platform/regular_file.h"

namespace tessaly {

namespace {

SpecialFile KindOf(mode_t mode) {
    if (S_ISREG(mode))
        return SpecialFile::none;
    if (S_ISDIR(mode))
        return SpecialFile::folder;
    if (S_ISFIFO(mode))
        return SpecialFile::fifo;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return SpecialFile::device;
    if (S_ISSOCK(mode))
        return SpecialFile::socket;
    return SpecialFile::other;
}

}  // namespace

bool OpenRegularFile(CFile& file, const WString& strPath, SpecialFile* pKind,
                     CFileException* pError) {
    *pKind = SpecialFile::none;
    // stat opens nothing, so a FIFO cannot hold it up; a path it cannot look at is left to the
    // open below, which fails with the system's own cause.
    struct stat st {};
    if (::stat(Utf8FromWide(strPath).c_str(), &st) == 0) {
        *pKind = KindOf(st.st_mode);
        if (*pKind != SpecialFile::none) {
            file.Abort();
            return false;
        }
    }
    return file.Open(strPath, CFile::modeRead, pError);
}

}  // namespace tessaly
