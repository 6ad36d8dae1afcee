// Whole-file operations on paths: existence, size, copy, delete.
#pragma once

#include <cstdint>

#include "platform/wide_string.h"

namespace tessaly {

// True when the path's attributes can be read; a folder counts.
bool PathExists(const WString& strPath);

// The size of the file at the path without opening it; false when it cannot be read.
bool QueryFileSize(const WString& strPath, uint64_t* pSize);

// Copies strFrom over strTo, replacing it; raises CFileException (opBackup), naming strFrom when
// it cannot be read and strTo otherwise.
void CopyFileReplacing(const WString& strFrom, const WString& strTo);

// Deletes a file; false when it could not be deleted.
bool RemoveFile(const WString& strPath);

}  // namespace tessaly
