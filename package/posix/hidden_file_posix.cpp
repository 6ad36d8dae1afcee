// The hidden-file writer on systems without a hidden attribute: a plain file.
#include "package/resource_writer.h"
#include "platform/file.h"

namespace tessaly {

bool WriteBytesToHiddenFile(const WString& strPath, const void* pBytes, uint32_t dwSize) {
    try {
        CFile file;
        if (!file.Open(strPath, CFile::modeWrite | CFile::modeCreate))
            return false;
        file.Write(pBytes, dwSize);
        file.Close();
        return true;
    } catch (const CFileException&) {
        return false;
    }
}

}  // namespace tessaly
