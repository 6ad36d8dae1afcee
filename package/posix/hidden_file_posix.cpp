// The hidden-file writer on systems without a hidden attribute: a plain file.
#include "package/resource_writer.h"
#include "platform/file.h"

namespace tessaly {

int WriteBytesToHiddenFile(const WString& strPath, const void* pBytes, uint32_t dwSize) {
    try {
        CFile file;
        if (!file.Open(strPath, CFile::modeWrite | CFile::modeCreate))
            return 0;
        file.Write(pBytes, dwSize);
        file.Close();
        return 1;
    } catch (const CFileException&) {
        return 0;
    }
}

}  // namespace tessaly
