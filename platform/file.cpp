// The members of CFile that are the same on every system; the system's own are in
// linux/file_linux.cpp and win32/file_win32.cpp.
#include "platform/file.h"

namespace tessaly {

CFile::~CFile() {
    Abort();
}

void CFile::Throw(CFileException::Operation operation, int32_t lOsError) const {
    throw CFileException(FileErrorCauseFromOsError(lOsError), operation, m_strFileName, lOsError);
}

void CFile::OpenOrThrow(const WString& strPath, unsigned nOpenFlags) {
    CFileException error(CFileException::none, CFileException::opOpen, strPath);
    if (!Open(strPath, nOpenFlags, &error))
        throw error;
}

}  // namespace tessaly
