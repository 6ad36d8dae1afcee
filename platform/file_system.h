// Whole-file operations on paths: existence, size, copy, delete, rename, listing.
#pragma once

#include <cstdint>
#include <vector>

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

// Renames strFrom to strTo only while strTo does not exist, so that no file is ever replaced;
// raises CFileException (opRename, naming strFrom).
void RenameFileNoReplace(const WString& strFrom, const WString& strTo);

// The names in a folder, without "." and "..", in no particular order; false when the folder
// cannot be listed.
bool ListDirectory(const WString& strFolder, std::vector<WString>* pNames);

// The time of a file's last change in seconds since 1970-01-01 00:00 UTC; false when unknown.
bool QueryFileModifiedTime(const WString& strPath, int64_t* pSeconds);

// The absolute form of an existing path with its links resolved, so that two names of one folder
// compare equal; false when the path does not exist.
bool ResolvePath(const WString& strPath, WString* pResolved);

}  // namespace tessaly
