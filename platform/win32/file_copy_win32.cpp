// A file copied by the system, without its bytes passing through the program.
#include <windows.h>

#include "platform/file.h"
#include "platform/file_system.h"
#include "platform/win32/windows_support.h"

namespace tessaly {

void CopyToNewFile(const WString& strFrom, const WString& strTo) {
    // CopyFileW does not tell which side failed: a source that cannot be read (held by another
    // program, a folder) is opened on its own first, so that it is named as the cause.
    {
        CFile from;
        from.OpenOrThrow(strFrom, CFile::modeRead);
    }
    // bFailIfExists: a new file only, never through whatever already has the name.
    if (!::CopyFileW(win32::AsWide(strFrom), win32::AsWide(strTo), TRUE)) {
        const auto error = static_cast<int32_t>(::GetLastError());
        throw CFileException(FileErrorCauseFromOsError(error), CFileException::opWrite, strTo,
                             error);
    }
    try {
        // The copy carries the source's attributes; it is a file of the program's own, writable.
        MakeWritable(strTo);
        CFile copy;
        copy.OpenOrThrow(strTo, CFile::modeWrite);
        copy.Flush();
        copy.Close();
    } catch (...) {
        RemoveFile(strTo);
        throw;
    }
}

}  // namespace tessaly
