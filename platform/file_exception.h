// The error of a failed file operation: what was done, to which file, why, and the system's code.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "platform/wide_string.h"

namespace tessaly {

class CFileException : public std::exception {
  public:
    enum Cause {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
        outOfMemory,
        notAFile,     // a FIFO, device or other special file where a regular file must be
        linkRefused,  // a symbolic link (reparse point) where none may be followed
        fileExists,
        isFolder,            // a folder where a file must be
        readOnlyFileSystem,  // the file system (or disk) may not be written at all
        readOnlyFile,        // the file's own read-only attribute keeps it from being written
        isDevice,            // a device's name (NUL, CON, COM1...) where a file must be
        cloudOnly,           // kept only in the cloud by a sync client that cannot fetch it now
        newFilesTaken,       // (a folder) every new file made there turned into another at once
    };

    enum Operation {
        opOpen,
        opLength,
        opSeek,
        opRead,
        opWrite,
        opClose,
        opBackup,
        opDelete,
        opRename,
    };

    CFileException(Cause cause, Operation operation, WString strFileName, int32_t lOsError = 0);

    // A technical line in English for logs ("open /s/save.dat: fileNotFound (system error 2)");
    // what a user reads comes from each program's own texts for the cause.
    const char* what() const noexcept override { return m_strWhat.c_str(); }

    Cause m_cause;
    Operation m_operation;
    WString m_strFileName;
    int32_t m_lOsError;  // errno on POSIX, GetLastError() on Windows; 0 when none

  private:
    std::string m_strWhat;
};

// The cause's name as the enumerator spells it ("fileNotFound", ...), for technical lines.
const char* FileCauseName(CFileException::Cause cause);

// Short name of an operation ("open", "read", ...), for technical lines.
const char* FileOperationName(CFileException::Operation operation);

}  // namespace tessaly
