// Opening a file that comes from outside for reading only when it is a regular file: a FIFO, a
// device or a folder given in its place is refused at once instead of blocking the reader or
// feeding it without end.
#pragma once

#include "platform/file.h"

namespace tessaly {

// What stands at a path instead of a regular file.
enum class SpecialFile {
    none,    // a regular file, or nothing that could be looked at
    folder,  // a directory
    fifo,    // a FIFO or named pipe: opening or reading it can wait for a writer forever
    device,  // a character or block device: /dev/zero, /dev/urandom, CON, NUL...
    socket,
    other,
};

// "a folder", "a FIFO (named pipe)", "a device", ...: what a message names it.
const char* SpecialFileText(SpecialFile kind);

// Opens strPath as CFile::Open(strPath, CFile::modeRead) does, links followed, when it is a
// regular file. What stands at the path is looked at first in a way that cannot block; anything
// else than a regular file is not opened for reading: false with *pKind naming it. When the path
// cannot be looked at or opened: false with *pKind none and the cause in *pError when given.
bool OpenRegularFile(CFile& file, const WString& strPath, SpecialFile* pKind,
                     CFileException* pError = nullptr);

}  // namespace tessaly
