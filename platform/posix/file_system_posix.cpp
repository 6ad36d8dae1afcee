#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "platform/file.h"
#include "platform/file_system.h"

namespace tessaly {

bool PathExists(const WString& strPath) {
    struct stat st {};
    return !strPath.empty() && ::stat(Utf8FromWide(strPath).c_str(), &st) == 0;
}

bool QueryFileSize(const WString& strPath, uint64_t* pSize) {
    struct stat st {};
    if (strPath.empty() || ::stat(Utf8FromWide(strPath).c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    *pSize = static_cast<uint64_t>(st.st_size);
    return true;
}

void CopyFileReplacing(const WString& strFrom, const WString& strTo) {
    // Each failure names the file it happened to: a source that cannot be read is not the backup's
    // fault.
    try {
        CFile from;
        from.OpenOrThrow(strFrom, CFile::modeRead);
        CFile to;
        to.OpenOrThrow(strTo, CFile::modeWrite | CFile::modeCreate);
        std::vector<char> chunk(1 << 20);
        for (;;) {
            const uint32_t n = from.Read(chunk.data(), static_cast<uint32_t>(chunk.size()));
            if (n == 0)
                break;
            to.Write(chunk.data(), n);
        }
        to.Close();
    } catch (const CFileException& e) {
        throw CFileException(e.m_cause, CFileException::opBackup, e.m_strFileName, e.m_lOsError);
    }
}

bool RemoveFile(const WString& strPath) {
    return !strPath.empty() && ::unlink(Utf8FromWide(strPath).c_str()) == 0;
}

}  // namespace tessaly
