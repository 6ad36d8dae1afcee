// Whole-file operations on paths: existence, size, delete, rename, exchange, listing.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/file_exception.h"
#include "platform/file_identity.h"
#include "platform/wide_string.h"

namespace tessaly {

// True when the path's attributes can be read; a folder counts.
bool PathExists(const WString& strPath);

// The size of the file at the path without opening it; none when it cannot be read or is a
// folder.
std::optional<uint64_t> QueryFileSize(const WString& strPath);

// True when the path, links followed, names a folder: it exists, yet has no file's size.
inline bool IsFolder(const WString& strPath) {
    return PathExists(strPath) && !QueryFileSize(strPath);
}

// Deletes a file; false when it could not be deleted.
bool RemoveFile(const WString& strPath);

// The names in a folder, without "." and "..", in no particular order; none when the folder
// cannot be listed.
std::optional<std::vector<WString>> ListDirectory(const WString& strFolder);

// The time of a file's last change in seconds since 1970-01-01 00:00 UTC; none when unknown.
std::optional<int64_t> QueryFileModifiedTime(const WString& strPath);

// The same in nanoseconds, as finely as the file system keeps it (100 ns steps on Windows): two
// writes within one second differ; none when unknown.
std::optional<int64_t> QueryFileModifiedNanoseconds(const WString& strPath);

// The absolute form of an existing path with its links resolved, so that two names of one folder
// compare equal; none when the path does not exist.
std::optional<WString> ResolvePath(const WString& strPath);

// Where a symbolic link leads, as the link holds it (a relative path is relative to the link's
// folder), whether or not anything is there; none when strPath is no link the system can read
// so (Windows: a symbolic link or junction, from its reparse data).
std::optional<WString> ReadLinkTarget(const WString& strPath);

// The path as the system resolves its name, so that two spellings of one file are one name:
// Windows' full path (GetFullPathNameW: relative made full, "/" as "\\", trailing dots and
// spaces of each name dropped), a device's name as given; elsewhere the path as it is.
WString SystemPathName(const WString& strPath);

// True when the path is a name the system keeps for a device in every folder (Windows: NUL,
// CON, COM1, con.dat...); false everywhere else.
bool IsReservedDeviceName(const WString& strPath);

// What a path names, its last component not followed when it is a symbolic link (on Windows a
// name surrogate: a symbolic link, junction or mount point; other reparse points, such as a sync
// client's placeholders, are files and folders).
enum class PathKind { Missing, File, Folder, Link, Other };
PathKind QueryPathKind(const WString& strPath);

// Which file the path names, links followed; none when it names none.
std::optional<FileIdentity> QueryFileIdentity(const WString& strPath);

// The same with the file's size and change time; none when the path names no file.
std::optional<FileState> QueryFileState(const WString& strPath);

// Puts strNew in strTarget's place in one step, replacing strTarget when it exists, and has the
// change written through to the disk; raises CFileException (opRename, naming strTarget, or
// strNew when that is what is missing).
void ReplaceFileWith(const WString& strNew, const WString& strTarget);

// Swaps the names of two files in one step, so that each name holds one of the two whole at every
// moment (Linux: renameat2 with RENAME_EXCHANGE). False, with nothing changed, where the system
// or the file system cannot (Windows, some file systems); raises CFileException (opRename, naming
// strA) for any other failure.
bool ExchangeFiles(const WString& strA, const WString& strB);

// Forces a folder's entries (new names, renames) out to the disk where the system needs that
// separately from the files. Raises CFileException (naming the folder) when the folder cannot be
// opened or the system reports that the flush failed; a file system that has no such flush is
// not a failure.
void FlushFolder(const WString& strFolder);

// True when the file exists and may not be written by this user (read-only attribute or mode).
bool IsWriteProtected(const WString& strPath);

// Lets this user write the file (clears the read-only attribute, adds the owner's write right).
bool MakeWritable(const WString& strPath);

// Creates the folder and every missing folder above it; raises CFileException (operation, naming
// the folder that could not be made) with the system's cause when it does not exist afterwards.
void MakeFolders(const WString& strFolder, CFileException::Operation operation);

}  // namespace tessaly
