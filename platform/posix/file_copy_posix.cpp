// A file copied by the kernel, without its bytes passing through the program.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/file.h"
#include "platform/file_system.h"

namespace tessaly {

namespace {

// Copies what copy_file_range would, by reading and writing: for file systems and kernels
// without it.
void CopyByReading(CFile& from, CFile& to, uint64_t nLeft) {
    std::vector<char> block(256 << 10);
    while (nLeft > 0) {
        const uint32_t n =
            from.Read(block.data(), static_cast<uint32_t>(std::min<uint64_t>(block.size(), nLeft)));
        if (n == 0)
            break;
        to.Write(block.data(), n);
        nLeft -= n;
    }
}

}  // namespace

void CopyToNewFile(const WString& strFrom, const WString& strTo) {
    CFile from;
    from.OpenOrThrow(strFrom, CFile::modeRead);
    CFile to;
    to.OpenOrThrow(strTo, CFile::modeWrite | CFile::modeCreateNew | CFile::modeNoFollow);
    try {
        const uint64_t length = from.GetLength();
        const int in = static_cast<int>(from.NativeHandle());
        const int out = static_cast<int>(to.NativeHandle());
        uint64_t done = 0;
        while (done < length) {
            const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, length - done, 0);
            if (n > 0) {
                done += static_cast<uint64_t>(n);
                continue;
            }
            if (n == 0)
                break;  // the file is shorter than it was
            if (errno == EINTR)
                continue;
            // Across file systems, on older kernels, or where the file system has no copy of its
            // own: the same by reading, from where the kernel stopped.
            if (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL) {
                CopyByReading(from, to, length - done);
                break;
            }
            throw CFileException(FileErrorCauseFromOsError(errno), CFileException::opWrite, strTo,
                                 errno);
        }
        to.Flush();
        to.Close();
    } catch (...) {
        to.Abort();
        RemoveFile(strTo);
        throw;
    }
}

}  // namespace tessaly
