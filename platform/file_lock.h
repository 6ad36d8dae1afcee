// An advisory lock on a small file, held for as long as the object lives, so that two commands on
// one save take turns. The file exists only while a command holds it: whoever holds it removes it
// before letting go, and whoever takes it checks that the name still leads to the file it locked.
#pragma once

#include <cstdint>

#include "platform/file_exception.h"
#include "platform/interruption.h"
#include "platform/wide_string.h"

namespace tessaly {

class CFileLock {
  public:
    enum class Result {
        Locked,
        Busy,       // another process held it for the whole wait
        Unguarded,  // the file system has no locks: nothing keeps two commands apart here
    };

    CFileLock() = default;
    ~CFileLock() { Release(); }
    CFileLock(const CFileLock&) = delete;
    CFileLock& operator=(const CFileLock&) = delete;

    // Locks strPath, creating it when missing, trying again for up to nWaitMillis while another
    // process holds it; Busy when it still does. Raises CFileException when the file cannot be
    // opened (a link or special file in its place is refused).
    Result Acquire(const WString& strPath, uint32_t nWaitMillis);
    // Removes the file and lets go of it.
    void Release() noexcept;

  private:
    intptr_t m_hFile = -1;  // a descriptor on POSIX, a HANDLE on Windows
    WString m_strPath;
    CRemovedOnInterruption m_removedOnInterruption;
};

}  // namespace tessaly
