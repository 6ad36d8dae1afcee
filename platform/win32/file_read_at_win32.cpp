// Reading at an offset, whatever the file's position.
#include <windows.h>

#include "platform/file.h"

namespace tessaly {

uint32_t CFile::ReadAt(void* pBuffer, uint32_t nCount, uint64_t nOffset) {
    auto* out = static_cast<char*>(pBuffer);
    uint32_t done = 0;
    while (done < nCount) {
        // On a handle opened without FILE_FLAG_OVERLAPPED, ReadFile reads at the structure's
        // offset and returns when it is done.
        OVERLAPPED at{};
        const uint64_t offset = nOffset + done;
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD n = 0;
        if (!::ReadFile(reinterpret_cast<HANDLE>(m_hFile), out + done, nCount - done, &n, &at)) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_HANDLE_EOF)
                break;
            Throw(CFileException::opRead, static_cast<int32_t>(error));
        }
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

}  // namespace tessaly
