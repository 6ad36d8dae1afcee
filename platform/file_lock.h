// An advisory lock on a small file, held for as long as the object lives, so that two commands on
// one save take turns.
#pragma once

#include <cstdint>

#include "platform/file_exception.h"
#include "platform/wide_string.h"

namespace tessaly {

class CFileLock {
  public:
    enum class Result { Locked, Busy };

    CFileLock() = default;
    ~CFileLock() { Release(); }
    CFileLock(const CFileLock&) = delete;
    CFileLock& operator=(const CFileLock&) = delete;

    // Locks strPath, creating it when missing, trying again for up to nWaitMillis while another
    // process holds it; Busy when it still does. Raises CFileException when the file cannot be
    // opened (a link or special file in its place is refused).
    Result Acquire(const WString& strPath, uint32_t nWaitMillis);
    void Release() noexcept;

  private:
    intptr_t m_hFile = -1;  // a descriptor on POSIX, a HANDLE on Windows
};

}  // namespace tessaly
