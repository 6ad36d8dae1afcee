#include "platform/file_exception.h"

#include <utility>

namespace tessaly {

namespace {

// The line that what() returns.
std::string TechnicalLine(const CFileException& e) {
    std::string line = std::string(FileOperationName(e.m_operation)) + " " +
                       Utf8FromWide(e.m_strFileName) + ": " + FileCauseName(e.m_cause);
    if (e.m_lOsError != 0)
        line += " (system error " + std::to_string(e.m_lOsError) + ")";
    return line;
}

}  // namespace

const char* FileCauseName(CFileException::Cause cause) {
    switch (cause) {
        case CFileException::none:
            return "none";
        case CFileException::genericException:
            return "genericException";
        case CFileException::fileNotFound:
            return "fileNotFound";
        case CFileException::badPath:
            return "badPath";
        case CFileException::tooManyOpenFiles:
            return "tooManyOpenFiles";
        case CFileException::accessDenied:
            return "accessDenied";
        case CFileException::invalidFile:
            return "invalidFile";
        case CFileException::badSeek:
            return "badSeek";
        case CFileException::hardIO:
            return "hardIO";
        case CFileException::sharingViolation:
            return "sharingViolation";
        case CFileException::lockViolation:
            return "lockViolation";
        case CFileException::diskFull:
            return "diskFull";
        case CFileException::endOfFile:
            return "endOfFile";
        case CFileException::outOfMemory:
            return "outOfMemory";
        case CFileException::notAFile:
            return "notAFile";
        case CFileException::linkRefused:
            return "linkRefused";
        case CFileException::fileExists:
            return "fileExists";
        case CFileException::isFolder:
            return "isFolder";
        case CFileException::readOnlyFileSystem:
            return "readOnlyFileSystem";
        case CFileException::readOnlyFile:
            return "readOnlyFile";
        case CFileException::isDevice:
            return "isDevice";
        case CFileException::cloudOnly:
            return "cloudOnly";
        case CFileException::newFilesTaken:
            return "newFilesTaken";
    }
    return "genericException";
}

const char* FileOperationName(CFileException::Operation operation) {
    switch (operation) {
        case CFileException::opOpen:
            return "open";
        case CFileException::opLength:
            return "length";
        case CFileException::opSeek:
            return "seek";
        case CFileException::opRead:
            return "read";
        case CFileException::opWrite:
            return "write";
        case CFileException::opClose:
            return "close";
        case CFileException::opBackup:
            return "backup";
        case CFileException::opDelete:
            return "delete";
        case CFileException::opRename:
            return "rename";
    }
    return "access";
}

CFileException::CFileException(Cause cause, Operation operation, WString strFileName,
                               int32_t lOsError)
    : m_cause(cause),
      m_operation(operation),
      m_strFileName(std::move(strFileName)),
      m_lOsError(lOsError),
      m_strWhat(TechnicalLine(*this)) {}

}  // namespace tessaly
