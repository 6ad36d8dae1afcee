#include "tools/pkg/file_error_words.h"

namespace tessaly::pkg {

namespace {

const char* CauseWords(CFileException::Cause cause) {
    switch (cause) {
        case CFileException::none:
            return "no error";
        case CFileException::fileNotFound:
            return "not found";
        case CFileException::badPath:
            return "not a valid path";
        case CFileException::tooManyOpenFiles:
            return "too many open files";
        case CFileException::accessDenied:
            return "access denied";
        case CFileException::invalidFile:
            return "not a usable file";
        case CFileException::badSeek:
            return "cannot seek";
        case CFileException::hardIO:
            return "hardware I/O error";
        case CFileException::sharingViolation:
            return "in use by another program";
        case CFileException::lockViolation:
            return "locked";
        case CFileException::diskFull:
            return "disk full";
        case CFileException::endOfFile:
            return "ended early";
        case CFileException::outOfMemory:
            return "out of memory";
        case CFileException::notAFile:
            return "not a regular file";
        case CFileException::linkRefused:
            return "a symbolic link, not followed";
        case CFileException::fileExists:
            return "already exists";
        case CFileException::isFolder:
            return "a folder";
        case CFileException::readOnlyFileSystem:
            return "on a read-only file system";
        case CFileException::readOnlyFile:
            return "read-only";
        case CFileException::isDevice:
            return "a device";
        case CFileException::cloudOnly:
            return "only in the cloud, not fetched";
        case CFileException::newFilesTaken:
            return "every new file made there was taken over";
        case CFileException::genericException:
            break;
    }
    return "unknown error";
}

}  // namespace

std::string FileErrorWords(const CFileException& e) {
    std::string words =
        std::string(CauseWords(e.m_cause)) + " (" + FileOperationName(e.m_operation);
    if (e.m_lOsError != 0)
        words += ", system error " + std::to_string(e.m_lOsError);
    return words + ")";
}

}  // namespace tessaly::pkg
